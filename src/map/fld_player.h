#pragma once
// The field player: one controller, two characters (a record of what differs
// between them). Walks in eight directions with momentum, jumps with a
// variable height, attacks on the ground and in the air, walks into open
// doors and waits while a room is created. Its body is gFieldState.actor.
#include <cstddef>

#include "anim.h"
#include "btl/btl_collider.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

struct FldAnimRef;
struct FldActor;

enum FldState : u32 {
    FLD_STATE_GROUND = 0,
    FLD_STATE_GROUND_UNUSED = 1,
    FLD_STATE_JUMP_START = 2,
    FLD_STATE_JUMP_RISE = 3,
    FLD_STATE_FALL = 4,
    FLD_STATE_LAND = 5,
    FLD_STATE_CLIMB = 6,
    FLD_STATE_CLIMB_OVER = 7,
    FLD_STATE_LEDGE_CATCH = 8,
    FLD_STATE_LEDGE_HANG = 9,
    FLD_STATE_LEDGE_CLIMB = 10,
    FLD_STATE_ATTACK = 11,
    FLD_STATE_AIR_ATTACK = 12,
    FLD_STATE_GMK_JUMP_START = 13,
    FLD_STATE_GMK_JUMP = 14,
    FLD_STATE_WALK_OUT = 15,
    FLD_STATE_WALK_OUT_TO_WORLD_SELECT = 16,
    FLD_STATE_WALK_OUT_TO_EXIT = 17,
    FLD_STATE_WORLD_SELECT_POSE = 18,
    FLD_STATE_WALK_OUT_END = 19,
};

enum FldFlag : u16 {
    FLD_FLAG_HFLIP = 2,
    FLD_FLAG_NO_AIR_TURN = 4,
    FLD_FLAG_RESTORE_STATE = 8,
    FLD_FLAG_WALK_OUT = 16,
    FLD_FLAG_TO_WORLD_SELECT = 32,
};

enum FldAngle : u8 {
    FLD_ANGLE_UP = 0,
    FLD_ANGLE_UP_RIGHT = 45,
    FLD_ANGLE_RIGHT = 64,
    FLD_ANGLE_DOWN_RIGHT = 83,
    FLD_ANGLE_DOWN = 128,
    FLD_ANGLE_DOWN_LEFT = 173,
    FLD_ANGLE_LEFT = 192,
    FLD_ANGLE_UP_LEFT = 211,
};

enum FldAnimAction : u8 {
    FLD_ACTION_STAND = 0,
    FLD_ACTION_AUTO_WALK = 1,
    FLD_ACTION_WALK = 2,
    FLD_ACTION_CROUCH = 3,
    FLD_ACTION_RISE = 4,
    FLD_ACTION_APEX = 5,
    FLD_ACTION_FALL_FAST = 6,
    FLD_ACTION_LAND = 7,
    FLD_ACTION_CLIMB = 8,
    FLD_ACTION_LEDGE_CATCH = 9,
    FLD_ACTION_LEDGE_HANG = 10,
    FLD_ACTION_LEDGE_CLIMB = 11,  // also the climb-over and the jump-pad glide
    FLD_ACTION_CARD_POSE = 12,
    FLD_ACTION_ATTACK = 13,
    FLD_ACTION_AIR_ATTACK = 14,
};

// What differs between the two characters.
struct FldPlayerDef {
    const char* name;
    const FldAnimRef (*anims)[5];
    u32 palette;  // cartridge address, 32 bytes
    u32 tileBytes;
    s32 speedCap;
    s32 takeoffVz;
    u16 voice;  // the jump voice is voice or voice + 1
    u16 attackSong;
    u8 attackFrame;  // animation frame of the ground attack that publishes its point
};

struct FldWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    GbaPtr<const u16> gfx;
    TaskPool tasks;  // the shadow
    Collider collider;
    u32 state;  // FldState
    s16 timer;
    s16 steps;
    s32 vz;
    u16 flags;  // FldFlag
    s32 animAction;
    GbaPtr<const u16> sounds;
    s32 targetX, targetY, targetZ;
    u8 onCollider;
    GbaPtr<const FldPlayerDef> def;
};
static_assert(offsetof(FldWork, anim) == 8);
static_assert(offsetof(FldWork, tasks) == 36);
static_assert(offsetof(FldWork, collider) == 56);
static_assert(offsetof(FldWork, state) == 148);
static_assert(offsetof(FldWork, def) == 188);
static_assert(sizeof(FldWork) == 192);

extern const TaskDesc gTaskDescFldKeldan;
extern const TaskDesc gTaskDescFldDorran;
extern const FldPlayerDef gFldKeldanDef;
extern const FldPlayerDef gFldDorranDef;

// Songs of the footsteps, take-off, landing and climb by row; the row of a world.
extern const u16 gFldPlayerSounds[8][8];
u8 FldPlayerSoundRow(u8 world);
// The character's animation rows: the cartridge's table when it was found, else the data layer's.
const FldAnimRef (*FldPlayerAnimRows(const FldPlayerDef* def))[5];
extern const struct RomTableShape gFldKeldanAnimTableShape;
extern const struct RomTableShape gFldDorranAnimTableShape;

void FldKeldanSetAngleFromDpad(FldActor* actor);
void FldKeldanTurn(FldActor* actor);
u8 FldKeldanCheckBlocked(FldPos* pos);
s32 FldKeldanProbeGround(const FldPos* pos);
u8 FldKeldanCheckDoorAhead(const FldActor* actor);
s32 FldKeldanGetGround(FldWork* w);
void FldKeldanSetAnim(FldWork* w, s32 action, u16 animFlags);
// The update function installed now, for tests and the trace.
u8 FldPlayerGround(void* work, Task* task);
u8 FldPlayerJump(void* work, Task* task);
u8 FldPlayerAttack(void* work, Task* task);
u8 FldPlayerWaitRoomCreate(void* work, Task* task);
// Climbing stair walls, ledges, jump-pad flights and the halls' walk-out.
u8 FldPlayerClimb(void* work, Task* task);
u8 FldPlayerHangLedge(void* work, Task* task);
u8 FldKeldanLedgeInput(FldWork* w, Task* task);
u8 FldPlayerGmkJump(void* work, Task* task);
u8 FldPlayerWalkOut(void* work, Task* task);
// The climb direction of the wall 6 pixels above or below pos; the probe
// that found one is stored as the climb's target.
u8 FldKeldanCheckClimb(FldPos* pos, FldWork* w);

// The field shadow, attack-area marker and stun stars.
extern const TaskDesc gTaskDescFldShadow;
extern const TaskDesc gTaskDescMapDmg;
extern const TaskDesc gTaskDescMapFaint;
// The shadow's scale for a body d units above its shadow (256 full size), 0
// for none (d <= 0 draws unscaled).
s32 FldShadowScale(s32 d);
