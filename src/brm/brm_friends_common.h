#pragma once
// Small steps the friends' tasks share.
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

