#pragma once
// Small steps the friends' and the luring objects' tasks share.
#include "brm/brm_effects.h"
#include "brm/brm_friends.h"
#include "brm/brm_map.h"
#include "brm/brm_mode.h"
#include "brm/brm_node.h"
#include "brm/brm_tasks.h"
#include "engine_math.h"
#include "lib/m4a.h"
#include "port/port.h"

#define PX(v) ((v) << 8)
#define BRM_KEY(ypx, base) u16(-4 * (ypx) - (base))

// Registers the collider on entering the view and removes it on leaving.
inline void SetBrmColliderInView(Collider* c, u8* active, bool inView, s32 type, u16 radius, u16 height) {
    if (inView && !*active) {
        ColliderInit(c, type, radius, height);
        *active = 1;
    } else if (!inView && *active) {
        ColliderUnregister(c);
        *active = 0;
    }
}

inline bool IsTouchedByBramble(const Collider* c, u8 active) {
    return active && ColliderIsTouchingType(c, COLLIDER_TYPE_BRAMBLE);
}


// The view step of a friend with a collider: in view the collider is
// registered and placed at (x, y, z); out of view it goes and the sprite is
// released. True in view.
inline bool PlaceBrmFriendInView(BrmSprite* s, Collider* c, u8* active, bool inView, s32 type, u16 radius, u16 height,
                                 s32 x, s32 y, s32 z) {
    SetBrmColliderInView(c, active, inView, type, radius, height);
    if (!inView) {
        BrmSpriteRelease(s);
        return false;
    }
    ColliderSetPosition(c, x, y, z);
    return true;
}

// The draw tail: tiles and palette loaded when missing, the sprite drawn at a
// map point (8.8), then the pool's tasks over it.
inline void DrawBrmFriend(BrmSprite* s, s32 x, s32 y, u16 flags, u16 key, TaskPool* pool = nullptr) {
    BrmSpriteLoadTiles(s);
    BrmSpriteLoadPalette(s);
    BrmSpriteDraw(s, x, y, flags, key);
    if (pool) TaskPoolDraw(pool);
}

// The destroy tail: the sprite, the collider while registered, the pool.
inline void DestroyBrmFriend(BrmSprite* s, Collider* c, u8 colliderActive, TaskPool* pool = nullptr) {
    BrmSpriteRelease(s);
    if (c && colliderActive) ColliderUnregister(c);
    if (pool) TaskPoolDestroy(pool);
}
