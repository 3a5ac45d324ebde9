#pragma once
// The player in the picture-book world: his motion record, his work and the
// questions Bramble asks of him.
#include "brm/brm_map.h"
#include "brm/brm_node.h"
#include "gba/ptr.h"
#include "gba/types.h"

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

struct BrmKeldanWork {
    u32 state;  // BrmKeldanState
    s16 timer;
    s32 vz;
    u16 flags;
    s32 animAction;
    u8 onCollider;
    BrmNode node;
};

extern BrmActor gBrmActor;
extern BrmKeldanWork* gBrmKeldanWork;  // the live work, null outside the world
