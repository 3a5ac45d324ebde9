#pragma once
// Bramble, the bear companion: his work record, his 40 actions and the rules
// his task and the objects around him share.
#include "anim.h"
#include "brm/brm_node.h"
#include "brm/brm_state.h"
#include "brm/brm_tasks.h"
#include "btl/btl_collider.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

enum BrambleAction : s32 {
    BRAMBLE_ACTION_IDLE = 0,
    BRAMBLE_ACTION_FALL = 1,
    BRAMBLE_ACTION_WAGON_DROP = 2,
    BRAMBLE_ACTION_WALK = 3,
    BRAMBLE_ACTION_WALK_AWAY = 4,
    BRAMBLE_ACTION_FLEE_BEES_1 = 5,
    BRAMBLE_ACTION_FLEE_BEES_2 = 6,
    BRAMBLE_ACTION_STUMP_WALK = 7,
    BRAMBLE_ACTION_STUMP_WAIT = 8,
    BRAMBLE_ACTION_LOOK = 9,
    BRAMBLE_ACTION_BLOCKED = 10,
    BRAMBLE_ACTION_LOOK_AT_HONEYCOMB_DONE = 11,
    BRAMBLE_ACTION_LOOK_AT_HONEYCOMB = 12,
    BRAMBLE_ACTION_WAGON_WAIT = 13,
    BRAMBLE_ACTION_BEE_CHASE_OVER = 14,
    BRAMBLE_ACTION_JUMP_SCARED = 15,
    BRAMBLE_ACTION_TRAP_FALL = 16,
    BRAMBLE_ACTION_TRIP = 17,
    BRAMBLE_ACTION_GET_UP = 18,
    BRAMBLE_ACTION_STUMP_JUMP = 19,
    BRAMBLE_ACTION_STUMP_CLIMB = 20,
    BRAMBLE_ACTION_WAGON_CLIMB = 21,
    BRAMBLE_ACTION_STRIX_DESCENT = 22,
    BRAMBLE_ACTION_SIT_DOWN = 23,
    BRAMBLE_ACTION_SIT = 24,
    BRAMBLE_ACTION_LIE_DOWN = 25,
    BRAMBLE_ACTION_SLEEP = 26,
    BRAMBLE_ACTION_WAKE_UP = 27,
    BRAMBLE_ACTION_STAND_UP = 28,
    BRAMBLE_ACTION_THINK_START = 29,
    BRAMBLE_ACTION_THINK = 30,
    BRAMBLE_ACTION_THINK_END = 31,
    BRAMBLE_ACTION_SIT_FOR_HONEY = 32,
    BRAMBLE_ACTION_EAT_HONEY_1 = 33,
    BRAMBLE_ACTION_EAT_HONEY_2 = 34,
    BRAMBLE_ACTION_EAT_HONEY_3 = 35,
    BRAMBLE_ACTION_TRAPPED = 36,
    BRAMBLE_ACTION_TRAPPED_WITH_KIP = 37,
    BRAMBLE_ACTION_BALLOON = 38,
    BRAMBLE_ACTION_STRIX_BALLOON = 39,
    BRAMBLE_ACTION_COUNT = 40,
};

enum BramblePalette : u32 {
    BRAMBLE_PALETTE_NORMAL,
    BRAMBLE_PALETTE_TRAP_FALL,
    BRAMBLE_PALETTE_TRAPPED,
    BRAMBLE_PALETTE_BALLOON,
};

#define BRAMBLE_NO_ROW 0xFFFF
#define BRAMBLE_SUB_TASKS 10

struct BrambleWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    AnimState anim;
    u8 flipped;
    u16 animAction;  // the row shown, BRAMBLE_NO_ROW before the first
    u32 paletteId;   // BramblePalette loaded
    BrmPos pos;
    s32 action;  // BrambleAction
    u8 angle;
    u8 lookTarget;
    u8 lookAngle;
    u8 lookColumn;
    s32 speed;  // 8.8 per frame
    s32 targetX, targetY;
    s32 vz;
    Collider collider;
    s32 dirIndex;
    u16 balloonTimer;
    TaskPool tasks;
    GbaPtr<Task> task;     // his balloon
    GbaPtr<Task> zzzTask;  // his sleep marks
    GbaPtr<BrmNode> targetNode;
    u16 lookTimer;
    u16 sleepTimer;
    s16 actionTimer;
    u16 callTimer;
    BrmShadowInfo shadowInfo;
    u8 onCollider;
    s32 groundZ;
    s32 stumpIndex;  // the ring stump he stands on, 4 for none
    u16 stumpCount;  // successive ring advances
    u8 leavingWagon;
    u16 callCount;
    u8 hideShadow;
    u8 hopAngle;
};

// The live work, null outside the world.
void SetBrmBrambleWork(BrambleWork* work);
BrambleWork* GetBrmBrambleWork();
extern const s8 sBrambleLookOffsets[8][8];

// Direction folding: the row column for the body's facing, and the mirror.
struct BrambleDir {
    s32 column;
    u8 flipped;
};
BrambleDir SetBrambleDir8(u8 angle);
BrambleDir SetBrambleDir5Right(u8 angle);
BrambleDir SetBrambleDir5Left(u8 angle);
BrambleDir SetBrambleDir2(u8 angle);
BrambleDir SetBrambleDir3(u8 angle);
bool IsAngleFacingRight(u8 angle);
u8 GetBrambleLookColumn(BrambleWork* work);

// The action machine.
void SetBrambleAction(BrambleWork* work, s32 action);
void SetBramblePalette(BrambleWork* work, s32 action);
void SetBrambleAnimation(BrambleWork* work, s32 action);
void UpdateBrambleAction(BrambleWork* work, BrmNode* node);
void UpdateBrambleGauge(BrambleWork* work);
void MoveBramble(BrambleWork* work, s32 maxSpeed, bool faceTarget);
void CreateBrambleBalloon(BrambleWork* work);
// Trip and get-up steps: (x, y, z) pixels per row frame and column.
struct BrambleStep {
    s8 x, y, z;
};
void ApplyBrambleFrameOffset(BrambleWork* work, const BrambleStep* offsets, s32 frameCount);
void ApplyBramble04FrameOffset(BrambleWork* work);
void ApplyBramble04aFrameOffset(BrambleWork* work);
bool IsBrambleTripCheck(BrambleWork* work);  // the walk's trip roll on this frame

// Queries.
bool IsWithinBrambleRadius(s32 x, s32 y, s32 px, s32 py);
s32 GetBrmManhattanDistance(const BrmPos* a, const BrmPos* b);
s32 GetBrmGroundZ(const Collider* collider, const BrmPos* pos, u8* onCollider);
bool IsBrambleNearScreenEdge();
bool IsBrambleWalkingToTarget();
bool IsBrambleWaitingOnWagon();
bool IsBrambleBeeChaseOver();
bool IsBrambleLookingAtHoneycomb();
bool IsBrambleDescendingWithStrix();
bool IsBrambleRidingStrixBalloon();
bool IsBrambleWorkOnWagon(const BrambleWork* work);
void LoadBramblePaletteColours(BrambleWork* work);
s32 GetBrambleAction();
u8 GetBrambleHoneyAnim();
