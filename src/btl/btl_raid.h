#pragma once
// The thrown weapon of the player's raid sleights (task "task_btl_raid").
#include <cstddef>

#include "anim.h"
#include "btl/btl_obj.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

struct ObjTiles;
struct ObjPalette;

enum BtlRaidState : u32 {
    BTL_RAID_STATE_THROW = 0,
    BTL_RAID_STATE_BOUNCE = 1,
    BTL_RAID_STATE_STRIKE = 2,
    BTL_RAID_STATE_RICOCHET = 3,
    BTL_RAID_STATE_HOMING = 4,
    BTL_RAID_STATE_RETURN = 5,
};

enum BtlRaidKind : u16 {
    BTL_RAID_STRIKE = 0,
    BTL_RAID_STOP = 1,
    BTL_RAID_FIRE = 2,
    BTL_RAID_BLIZZARD = 3,
    BTL_RAID_THUNDER = 4,
    BTL_RAID_GRAVITY = 5,
    BTL_RAID_REFLECT = 6,
    BTL_RAID_JUDGMENT = 7,
};

enum BtlRaidFlag : u16 {
    BTL_RAID_FLAG_STRIKE_ON_CONTACT = 1,
    BTL_RAID_FLAG_BLADE_VISIBLE = 2,
};

struct BtlRaidArgs {
    s32 x, y, z;
    s16 facingLeft;
    s16 mainSide;
    u16 variant;  // BtlRaidKind
};

struct BtlRaidWork {
    GbaPtr<ObjTiles> tiles2;  // the battle's second shared slot, not owned
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    AnimState anim;
    s32 x, y, z;
    s32 vx;  // along the throw, positive away from the thrower
    s32 bounceVx;
    s16 timer;
    s16 steps;
    u8 facingLeft;
    u8 mainSide;
    u32 state;  // BtlRaidState
    s32 scale;
    u16 variant;  // BtlRaidKind
    s32 attack;
    s16 hitHalfSize;
    u16 flags;                    // BtlRaidFlag
    u16 angle;                    // low byte indexes gSineTable
    GbaPtr<BtlObj> actor;         // the thrower
    GbaPtr<ObjTiles> tiles;       // shadow
    GbaPtr<ObjPalette> palette2;  // shadow
    u16 song;
};
static_assert(sizeof(BtlRaidWork) == 104);
static_assert(offsetof(BtlRaidWork, anim) == 12);
static_assert(offsetof(BtlRaidWork, x) == 36);
static_assert(offsetof(BtlRaidWork, state) == 64);

extern const TaskDesc gTaskDescBtlRaid;
