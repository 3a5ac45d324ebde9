#pragma once
// The collider record: an upright cylinder on one of the collision pools
// (btl/btl_collider.h runs them). x, y, z, radius and height are 24.8. Records
// only: the battle body record (records/battle_obj.h) embeds one.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "listpool.h"

enum ColliderType : s32 {
    COLLIDER_TYPE_NONE = 0,
    COLLIDER_TYPE_PLAYER = 1,
    COLLIDER_TYPE_OPPONENT = 2,
    COLLIDER_TYPE_ENEMY = 3,
    COLLIDER_TYPE_NPC = 4,
    COLLIDER_TYPE_PICKUP = 5,
    COLLIDER_TYPE_SOLID = 6,
    COLLIDER_TYPE_PLATFORM = 7,
    COLLIDER_TYPE_BOSS = 8,
    COLLIDER_TYPE_BRAMBLE = 9,
    COLLIDER_TYPE_BRAMBLE_OBJECT = 10,
    COLLIDER_TYPE_ENEMY_NO_ENEMY_COLLISION = 11,
    COLLIDER_TYPE_SLIPPERY = 12,
};

enum ColliderStandFlag : u16 {
    COLLIDER_STAND_OVER_PLATFORM = 1,  // above a platform it overlaps in plan
    COLLIDER_STAND_STOOD_ON = 2,       // something stands exactly on this platform
};

enum ColliderFlag : u16 {
    COLLIDER_FLAG_IS_PLATFORM = 1,
    COLLIDER_FLAG_PASS_THROUGH = 2,
};

struct Collider {
    s32 type;  // ColliderType
    s32 x, y, z;
    s32 radius;
    s32 height;  // upward from z
    ListNode node;
    u8 colliding;
    u16 standFlags;  // ColliderStandFlag
    u16 flags;       // ColliderFlag
    u32 otherType;
    s32 pushX, pushY;
    s32 platformZ;
    s32 platformX, platformY;
    s32 penetration;
    GbaPtr<Collider> other;
    GbaPtr<Collider> self;  // set while registered
    u32 touchedTypes;
};
static_assert(offsetof(Collider, node) == 24);
static_assert(offsetof(Collider, colliding) == 44);
static_assert(offsetof(Collider, otherType) == 52);
static_assert(offsetof(Collider, other) == 80);
static_assert(sizeof(Collider) == 92);
