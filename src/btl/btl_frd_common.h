#pragma once
// The friends' shared framework: the common start, the world binding and
// dismiss, gravity, the drop-in and the leave, drawing and destroy, written
// once over the work blocks' common field names.
#include "btl/btl_attack.h"
#include "btl/btl_frd.h"
#include "btl/btl_hud.h"
#include "btl/btl_obj.h"
#include "btl/btl_smn_common.h"
#include "btl/btl_work.h"
#include "btl_frd_anims.h"
#include "game_state.h"

#define FRD_PX 256
#define FRD_ENTRY_OUTSIDE 0x3000
#define FRD_LEAVE_OUTSIDE 0x4000
#define FRD_DROP_Z (-20480)
#define FRD_GRAVITY 51
#define FRD_LEAVE_VZ (-1280)
#define FRD_LEAVE_STEPS 30
#define FRD_ANY_WORLD 0

// What differs in the common start.
struct FrdSetup {
    const FrdAnimSet* anims;
    u32 palette;
    u16 voice;
    u8 world;  // FRD_ANY_WORLD or the only world the friend stays in
    u16 firstAnim;
    s32 z;  // start height
    s32 poolSize;
    u64 bodyFlags;
};

BtlWork* FrdSide(u8 mainSide);
// Plays animation `id` of the set; `restart` starts it over when it already runs.
void FrdPlay(const FrdAnimSet* set, AnimState* anim, ObjTiles* tiles, u16 id, u16 flags, bool restart = true);
// The lock-on target of the friend's side, or null.
BtlObj* FrdLockonTarget(u8 mainSide);
void FrdDrawBody(const AnimState* anim, ObjTiles* tiles, ObjPalette* palette, BtlObj* body);
// Edge x (24.8) of the arena plus `outside` beyond it, on the left or right.
s32 FrdEdgeX(bool left, s32 outside);
u16 FrdTier(u8 variant);

template <typename W>
inline void FrdSetState(W* w, u32 state) {
    w->state = state;
    w->stateTimer = -1;  // 0 on the state's first frame
}

// The common start; false when there is no owner (the task then ends at once).
template <typename W>
bool FrdCreate(W* w, const void* arg, const FrdSetup& s) {
    const FrdArgs* a = static_cast<const FrdArgs*>(arg);
    *w = W{};
    m4aSongNumStart(s.voice);
    w->mainSide = a->mainSide ? 1 : 0;
    w->variant = u8(a->variant);
    TaskPoolInit(&w->tasks, s.poolSize);
    BtlWork* side = FrdSide(w->mainSide);
    if (!side) {
        w->state = SMN_STATE_DEAD;
        return false;
    }
    side->flags |= BTL_FLAG_SUMMON_ACTIVE;
    w->actor = side->actor;
    w->tiles = gBtlWork->tiles2;
    const BtlObj* owner = w->actor;
    if (!owner) {
        w->state = SMN_STATE_DEAD;
        return false;
    }
    BtlObj* b = &w->body;
    const bool left = owner->flags & BTLOBJ_FLAG_FACING_LEFT;
    b->flags = (left ? u64(BTLOBJ_FLAG_FACING_LEFT) : 0) | s.bodyFlags;
    b->x = FrdEdgeX(!left, FRD_ENTRY_OUTSIDE);
    b->y = owner->y;
    b->z = s.z;
    b->self = b;
    w->palette = LoadObjPalette(reinterpret_cast<const void*>(uintptr_t(s.palette)), 32);
    FrdPlay(s.anims, &w->anim, w->tiles, s.firstAnim, 0);
    TaskCreate(&w->tasks, &gTaskDescBtlShadow, b);
    return true;
}

// Ends the task on the dismiss flag, or outside the friend's world.
template <typename W>
bool FrdDismissed(const W* w, u8 world) {
    if (w->state == SMN_STATE_DEAD) return true;
    const BtlWork* side = FrdSide(w->mainSide);
    if (!side || (side->flags & BTL_FLAG_DISMISS_SUMMONS)) return true;
    return world != FRD_ANY_WORLD && gGameState.world != world;
}

// The landing goal beside the owner, on its facing side.
template <typename W>
s32 FrdLandingGoal(const W* w) {
    const BtlObj* owner = w->actor;
    return owner->x + ((owner->flags & BTLOBJ_FLAG_FACING_LEFT) ? -FRD_ENTRY_OUTSIDE : FRD_ENTRY_OUTSIDE);
}

// Bounds, then z += vz, vz += 51; true when the body landed this frame.
template <typename W>
bool FrdApplyGravity(W* w) {
    BtlObj* b = &w->body;
    ApplyBattleBounds(&b->x, &b->y, &b->z, &b->groundZ);
    b->z += w->vz;
    w->vz += FRD_GRAVITY;
    if (b->z <= b->groundZ) return false;
    b->z = b->groundZ;
    w->vz = 0;
    return true;
}

// The leave: a jump off past an arena edge over 30 frames; true when it is over.
template <typename W>
bool FrdLeave(W* w, const FrdAnimSet* set, u16 anim, bool towardLeft, s32* goal) {
    if (w->stateTimer == 0) {
        FrdPlay(set, &w->anim, w->tiles, anim, 0);
        *goal = FrdEdgeX(towardLeft, FRD_LEAVE_OUTSIDE);
        w->vz = FRD_LEAVE_VZ;
        w->steps = FRD_LEAVE_STEPS;
    }
    ApproachValue(&w->body.x, *goal, w->steps);
    FrdApplyGravity(w);
    return --w->steps <= 0;
}

template <typename W>
void FrdEndFrame(W* w) {
    AnimUpdate(&w->anim);
    TaskPoolUpdate(&w->tasks);
    w->stateTimer++;
}

template <typename W>
void FrdDraw(W* w) {
    if (w->state == SMN_STATE_DEAD) return;
    FrdDrawBody(&w->anim, w->tiles, w->palette, &w->body);
    TaskPoolDraw(&w->tasks);
}

template <typename W>
void FrdDestroy(W* w) {
    if (BtlWork* side = FrdSide(w->mainSide)) side->flags &= ~BTL_FLAG_SUMMON_ACTIVE;
    if (w->palette) ReleaseObjPalette(w->palette);
    w->palette = nullptr;
    TaskPoolDestroy(&w->tasks);
}

// The spell casters' shared cast (duck mage and skeleton).
enum FrdSpell : u8 {
    FRD_SPELL_FIRE,
    FRD_SPELL_BLIZZARD,
    FRD_SPELL_THUNDER,
    FRD_SPELL_CURE,     // duck mage
    FRD_SPELL_GRAVITY,  // skeleton
};
struct FrdCaster {
    s16 castFrame;
    s16 zoomFrame;     // thunder's zoom-out
    s32 ahead;         // fire and blizzard start, px
    s32 lift;          // fire, blizzard start height, px
    s32 thunderAhead;  // px
    s32 thunderLift;   // px
    s32 fireAttack[3], blizzardAttack[3], thunderAttack[3], gravityAttack[3];
};
// One frame of a cast state; true when the cast is over.
bool FrdCastStep(BtlObj* body, const BtlObj* owner, u8 mainSide, const FrdCaster* c, FrdSpell spell, u16 tier,
                 s16 timer);
