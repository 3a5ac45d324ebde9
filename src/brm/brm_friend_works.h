/*
 * Lays out the memory that the tasks of the friends and props keep from one callback to the next,
 * with the enums that number their states. Several records share a core of sprite, position,
 * collider and a small task pool for helpers such as a shadow. Where colliderActive stands beside
 * a collider, it tells whether that collider is switched on, since these friends lose theirs out
 * of view.
 */
#pragma once
// The work records of the friends and their props.
#include "brm/brm_friends.h"
#include "taskpool.h"

// The order counts: the value indexes kNubbinSteps, and the timed states move on by adding one.
enum BrmNubbinState : u32 {
    BRM_NUBBIN_STATE_WAIT,
    BRM_NUBBIN_STATE_WALK_OUT,
    BRM_NUBBIN_STATE_FACE_AWAY,
    BRM_NUBBIN_STATE_FACE_FRONT,
    BRM_NUBBIN_STATE_FACE_AWAY_AGAIN,
    BRM_NUBBIN_STATE_FACE_FRONT_AGAIN,
    BRM_NUBBIN_STATE_WALK_BACK,
};

struct BrmNubbinWork {
    BrmSprite sprite;
    u8 flipped;
    BrmPos pos;
    Collider collider;
    u8 colliderActive;
    TaskPool tasks;
    u32 state;  // BrmNubbinState
    u16 timer;
    s32 speed;
    u16 interactionId;
};

enum BrmBounderMode : s32 { BRM_BOUNDER_MODE_STAND, BRM_BOUNDER_MODE_BOUNCE, BRM_BOUNDER_MODE_HOP };

struct BrmBounderWork {
    BrmSprite sprite;
    u8 flipped;
    BrmPos pos;
    Collider collider;
    u8 colliderActive;
    TaskPool tasks;
    s32 targetX, targetY, targetZ;
    u8 heading;
    // Counts down the frames of the whole hop, while stepTimer counts those of the current
    // animation frame.
    s16 hopTimer;
    u16 stepTimer;
    u16 step;
    s32 mode;                  // BrmBounderMode
    BrmShadowInfo shadowInfo;  // his platform shadow's key and floor
    u8 onCollider;
    u8 isBounder;
};

enum BrmKipState : u32 { BRM_KIP_STATE_TRAPPED, BRM_KIP_STATE_HANG, BRM_KIP_STATE_JUMP_OFF, BRM_KIP_STATE_HOME };

struct BrmKipWork {
    BrmSprite sprite;
    u8 flipped;
    BrmPos pos;
    // Followed while he hangs and jumps, so the position must stay valid that long; null when he
    // starts at home.
    GbaPtr<const BrmPos> srcPos;
    Collider collider;
    TaskPool tasks;
    // lastZ is the height at the end of the previous update and tells sinking from rising.
    s32 vz, lastZ;
    u32 state;  // BrmKipState
    u16 interactionId;
};

enum BrmCabbageState : u16 {
    // Numbered from 1, so a zero-filled record is in none of these states.
    BRM_CABBAGE_STATE_STACKED = 1,
    BRM_CABBAGE_STATE_BOUNCE = 2,
    BRM_CABBAGE_STATE_FLY_TO_STACK = 3,
    BRM_CABBAGE_STATE_LAND = 4,
};

struct BrmCabbageWork {
    BrmSprite sprite;
    BrmPos pos;
    s32 targetX, targetY, targetZ;
    Collider collider;
    s32 hopHeight;
    u16 state;  // BrmCabbageState
    TaskPool tasks;
    GbaPtr<Task> task;  // its spark
    s32 speed, vz;
    u8 angle;
    u16 moveTimer, zTimer;
    u8 colliderActive, wasOnScreen;
    u16 stackIndex;
};

enum BrmBurrowAnim : s32 {
    BRM_BURROW_ANIM_STAND,
    BRM_BURROW_ANIM_HARVEST,
    BRM_BURROW_ANIM_WALK_BACK,
    BRM_BURROW_ANIM_STAND_AWAY,
    BRM_BURROW_ANIM_CARRY_SACK,
    BRM_BURROW_ANIM_DROP_SACK,
    BRM_BURROW_ANIM_HOLD_SACK,
    BRM_BURROW_ANIM_NONE,
};

struct BrmBurrowWork {
    BrmSprite sprite;
    u8 flipped;
    BrmPos pos;
    TaskPool tasks;
    Collider collider;
    u8 colliderActive;
    s32 animIndex;  // BrmBurrowAnim
    s32 walkAnim;   // the walk to resume after a wait
    u16 timer;      // frames left of the walk
    u16 interactionId;
    u16 waitTimer;
    u8 harvests;
};

struct BrmWagonWork {
    BrmSprite parts[3];
    BrmPos pos;   // current
    BrmPos pos2;  // rest
    u8 brambleAboard;
    u16 timer;
    u16 angle;
};

struct BrmWheelWork {
    BrmSprite sprite;
    BrmPos pos;
    u16 animId;
    s32 speed;
    s32 startX;
    u8 removeWhenOffscreen;
};
void SetBrmBurrowAnimation(BrmBurrowWork* work, s32 anim, u16 flags);
