#pragma once
// Friend cards: allies that drop or run in beside the playable actor, attack
// on their own and leave. Each is a task in the actor pool created with
// FrdArgs; while one lives its side's battle work carries
// BTL_FLAG_SUMMON_ACTIVE, and BTL_FLAG_DISMISS_SUMMONS ends it at once.
#include "anim.h"
#include "btl/btl_obj.h"
#include "btl/btl_smn.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

// The creation argument: the layout of SmnArgs.
struct FrdArgs {
    u16 variant;  // tier: 0 single, 1 pair, 2 triple, 3 the duck mage's sleight
    u8 mainSide;  // non-zero: gBtlWork's side, 0: gDorranBtlWork's
};
static_assert(sizeof(FrdArgs) == sizeof(SmnArgs));

#define FRD_COMMON_FIELDS       \
    TaskPool tasks;             \
    GbaPtr<BtlObj> actor;       \
    GbaPtr<ObjTiles> tiles;     \
    GbaPtr<ObjPalette> palette; \
    BtlObj body;                \
    AnimState anim;             \
    u32 state;                  \
    u8 mainSide;                \
    u8 variant;                 \
    s16 stateTimer

enum FrdQuillanState : u32 {
    FRD_QUILLAN_STATE_ENTER = 0,
    FRD_QUILLAN_STATE_LAND = 1,
    FRD_QUILLAN_STATE_ATTACK_END = 2,
    FRD_QUILLAN_STATE_LEAVE = 3,
    FRD_QUILLAN_STATE_CAST_FIRE = 4,
    FRD_QUILLAN_STATE_CAST_BLIZZARD = 5,
    FRD_QUILLAN_STATE_CAST_THUNDER = 6,
    FRD_QUILLAN_STATE_CAST_CURE = 7,
    FRD_QUILLAN_STATE_FLAME_RUN = 8,
};
struct FrdQuillanWork {
    FRD_COMMON_FIELDS;
    s16 steps;
    s32 vz;
    s32 goalX;  // landing goal, then the leave goal; vx during the flame run
    s32 vy;     // flame run
    s16 repeatsLeft;
};
static_assert(sizeof(FrdQuillanWork) == 368);

enum FrdTumbrelState : u32 {
    FRD_TUMBREL_STATE_ENTER = 0,
    FRD_TUMBREL_STATE_LAND = 1,
    FRD_TUMBREL_STATE_ATTACK_END = 2,
    FRD_TUMBREL_STATE_LEAVE = 3,
    FRD_TUMBREL_STATE_CHARGE = 4,
    FRD_TUMBREL_STATE_TORNADO_WINDUP = 5,
    FRD_TUMBREL_STATE_TORNADO = 6,
};
struct FrdTumbrelWork {
    FRD_COMMON_FIELDS;
    s16 steps;
    s32 vz;
    s32 targetX, targetY;
    u8 angle;
};
static_assert(sizeof(FrdTumbrelWork) == 368);

enum FrdRashadelState : u32 {
    FRD_RASHADEL_STATE_ENTER = 0,
    FRD_RASHADEL_STATE_LAND = 1,
    FRD_RASHADEL_STATE_LEAVE = 2,
    FRD_RASHADEL_STATE_ATTACK = 3,
};
struct FrdRashadelWork {
    FRD_COMMON_FIELDS;
    s16 steps;
    s16 duration;  // attack frames
    s32 vz;
    s32 targetX;
};
static_assert(sizeof(FrdRashadelWork) == 360);

enum FrdLirienneState : u32 {
    FRD_LIRIENNE_STATE_ENTER = 0,
    FRD_LIRIENNE_STATE_ACCELERATE = 1,
    FRD_LIRIENNE_STATE_CHARGE = 2,
};
struct FrdLirienneWork {
    FRD_COMMON_FIELDS;
    s16 steps;
    s32 hoverZ;
    s16 passesLeft;
    s32 passSpeed;
    s32 speed;
};
static_assert(sizeof(FrdLirienneWork) == 368);

enum FrdGrimsbyState : u32 {
    FRD_GRIMSBY_STATE_ENTER = 0,
    FRD_GRIMSBY_STATE_LAND = 1,
    FRD_GRIMSBY_STATE_ATTACK_END = 2,
    FRD_GRIMSBY_STATE_LEAVE = 3,
    FRD_GRIMSBY_STATE_CAST_FIRE = 4,
    FRD_GRIMSBY_STATE_CAST_BLIZZARD = 5,
    FRD_GRIMSBY_STATE_CAST_THUNDER = 6,
    FRD_GRIMSBY_STATE_CAST_GRAVITY = 7,
    FRD_GRIMSBY_STATE_FLIP_WINDUP = 8,
    FRD_GRIMSBY_STATE_FLIP = 9,
    FRD_GRIMSBY_STATE_FLIP_LAND = 10,
};
struct FrdGrimsbyWork {
    FRD_COMMON_FIELDS;
    s16 steps;
    s32 vz;
    s32 targetX, targetY;
    s32 rotation;  // u8 angle in its low byte
    s32 rotationTarget;
    s16 repeatsLeft;
};
static_assert(sizeof(FrdGrimsbyWork) == 376);

enum FrdLarkState : u32 {
    FRD_LARK_STATE_ENTER = 0,
    FRD_LARK_STATE_HOVER = 1,
    FRD_LARK_STATE_LEAVE = 2,
    FRD_LARK_STATE_ATTACK_WINDUP = 3,
    FRD_LARK_STATE_ATTACK = 4,
    FRD_LARK_STATE_ATTACK_END = 5,
};
struct FrdLarkWork {
    FRD_COMMON_FIELDS;
    s16 steps;
    s16 duration;
    s32 vz;
    s32 targetX;
    s32 hoverZ;
    s32 vx;
    u8 flyLeft;
};
static_assert(sizeof(FrdLarkWork) == 368);

enum FrdGrawlState : u32 {
    FRD_GRAWL_STATE_CHARGE = 1,
    FRD_GRAWL_STATE_POUNCE = 2,
};
struct FrdGrawlWork {
    FRD_COMMON_FIELDS;
    s32 targetX, targetY;
    s32 vz;
    s32 attack;  // the charge's attack id
};
static_assert(sizeof(FrdGrawlWork) == 360);

// The bear reads the creation argument under its own names.
struct FrdBrambleArgs {
    u16 card;
    u8 side;
};
static_assert(sizeof(FrdBrambleArgs) == sizeof(FrdArgs));

enum FrdBrambleState : u32 {
    FRD_BRAMBLE_STATE_WANDER = 0,
    FRD_BRAMBLE_STATE_APPROACH = 1,
    FRD_BRAMBLE_STATE_RIDE = 2,
    FRD_BRAMBLE_STATE_JUMP_OFF = 3,
    FRD_BRAMBLE_STATE_RECOVER = 4,
    FRD_BRAMBLE_STATE_BEAM_CHARGE = 5,
    FRD_BRAMBLE_STATE_BEAM = 6,
};
// The bear's smaller body: no enemy list, no hits taken.
struct FrdBrambleBody {
    s32 kind;
    s32 x, y, z;
    s32 ground;
    u64 flags;  // BtlObjFlag
    Collider collider;
    u16 depth;  // its shadow priority
};
struct FrdBrambleWork {
    TaskPool tasks;
    GbaPtr<BtlObj> actor;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    FrdBrambleBody body;
    AnimState anim;
    u32 state;
    u8 side;
    u8 card;
    s16 counter;
    s32 targetX, targetY;
    s32 velocity;  // vertical
    s32 speed;
    u8 bounce;
    s32 bob;
    s32 animcounter;
    s32 scale;
};
static_assert(sizeof(FrdBrambleWork) == 224);

extern const TaskDesc gTaskDescFrdBrambleEu;  // nothing creates it
extern const TaskDesc gTaskDescFrdQuillan;
extern const TaskDesc gTaskDescFrdTumbrel;
extern const TaskDesc gTaskDescFrdRashadel;
extern const TaskDesc gTaskDescFrdLirienne;
extern const TaskDesc gTaskDescFrdGrimsby;
extern const TaskDesc gTaskDescFrdLark;
extern const TaskDesc gTaskDescFrdGrawl;

// The flying boy's sparkle trail: one every third frame of its state.
void FrdLarkSpawnSparkle(FrdLarkWork* w);
// The duck mage's running flame: dx px behind the body and dz px up, hurting when attacking.
void UpdateQuillanFlame(const BtlObj* body, u8 attacking, s32 dx, s32 dz);
