#pragma once
// The player in the picture-book world: his motion record, his work and the
// questions Bramble asks of him.
#include "anim.h"
#include "brm/brm_map.h"
#include "brm/brm_node.h"
#include "btl/btl_collider.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

enum BrmKeldanState : u32 {
    BRM_KELDAN_STATE_STAND = 0,
    BRM_KELDAN_STATE_WALK = 1,
    BRM_KELDAN_STATE_JUMP_START = 2,
    BRM_KELDAN_STATE_JUMP_RISE = 3,
    BRM_KELDAN_STATE_JUMP_FALL = 4,
    BRM_KELDAN_STATE_JUMP_LAND = 5,
    BRM_KELDAN_STATE_ATTACK = 6,
    BRM_KELDAN_STATE_AIR_ATTACK = 7,
    BRM_KELDAN_STATE_CALL = 8,
};

enum BrmKeldanRow : s32 {
    BRM_KELDAN_ROW_STAND = 0,
    BRM_KELDAN_ROW_WALK = 2,
    BRM_KELDAN_ROW_JUMP_START = 3,
    BRM_KELDAN_ROW_RISE = 4,
    BRM_KELDAN_ROW_TOP = 5,  // the top of the jump and the fall
    BRM_KELDAN_ROW_FAST_FALL = 6,
    BRM_KELDAN_ROW_LAND = 7,
    BRM_KELDAN_ROW_CALL = 8,
    BRM_KELDAN_ROW_SWIPE = 9,
    BRM_KELDAN_ROW_AIR_SWIPE = 10,
    BRM_KELDAN_ROW_NONE = 12,
};

#define BRM_KELDAN_FLAG_FLIP_X 2

struct BrmKeldanWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    GbaPtr<const u16> gfx;
    TaskPool tasks;  // the ground shadow
    Collider collider;
    u32 state;  // BrmKeldanState
    s16 timer;
    s32 vz;          // 8.8 per frame, negative upward
    u16 flags;       // BRM_KELDAN_FLAG_*
    s32 animAction;  // BrmKeldanRow shown
    GbaPtr<const u16> sounds;
    u8 onCollider;
    BrmNode node;
};

extern BrmActor gBrmActor;
extern BrmKeldanWork* gBrmKeldanWork;  // the live work, null outside the world
extern Collider* gBrmKeldanCollider;
extern const u16 gBrmKeldanSounds[8];
// The player's task and its updates, swapped in as his state changes.
extern const TaskDesc gTaskDescBrmKeldan;
u8 task_brm_keldan_1(void* work, Task* task);  // walk and stand
u8 BrmKeldanUpdateJump(void* work, Task* task);
u8 BrmKeldanUpdateAttack(void* work, Task* task);
u8 BrmKeldanUpdateCall(void* work, Task* task);
void SetBrmKeldanAnimation(BrmKeldanWork* work, s32 row, u16 flags);
s32 GetBrmKeldanGroundZ(BrmKeldanWork* work);
bool ApplyBrmKeldanPushOut(BrmKeldanWork* work, BrmPos* pos);
u16 GetBrmKeldanPriority();

#define BRM_KELDAN_WALK_SPEED_MAX 614
#define BRM_KELDAN_AIR_SPEED_MAX 512
#define BRM_KELDAN_JUMP_VZ (-1331)
#define BRM_KELDAN_GRAVITY 66
#define BRM_KELDAN_SHORT_JUMP_GRAVITY 64  // more, while rising with B let go
#define BRM_KELDAN_CALL_FRAMES 30
#define BRM_LUNGE_END 4  // the step after the swipe's row

// Steering from the direction keys; the turn penalty on top.
void SetBrmActorAngleFromDpad(BrmActor* actor);
void UpdateBrmActorAngle(BrmActor* actor);
// The speed's ramp on the ground and in the air.
void StepBrmKeldanWalkSpeed(BrmActor* actor, bool steering);
void StepBrmKeldanAirSpeed(BrmActor* actor, bool steering);
void MoveBrmActor(BrmActor* actor);
// One frame of rising: z moves, gravity (more with B let go).
void StepBrmKeldanRise(BrmActor* actor, BrmKeldanWork* work, bool jumpHeld);
// The swipe's lunge for an angle and a row frame (0-3, or BRM_LUNGE_END), pixels.
bool GetBrmKeldanLunge(u8 angle, u32 frame, s32* dx, s32* dy);
void SetBrmKeldanAttackPoint(const BrmActor* actor);
// One call frame; true when the call is over (R let go at a call's end).
bool StepBrmKeldanCall(BrmKeldanWork* work, bool callHeld);
u32 CheckBrmKeldanExit(const BrmPos* pos);
u8 GetBrmAngleToBramble(const BrmPos* pos);
bool IsBrambleOffScreen();
// The deck cannot be walked onto from the ground: back to the old place.
bool RefuseBrmWagonDeck(BrmActor* actor, s32 ox, s32 oy);
bool IsBrmKeldanCalling();
