#pragma once
// The summons' shared framework: creation, appear and vanish, the camera,
// drawing and destroy, written once over the work blocks' common field names.
// Positions are 24.8, scales 8.8, angles u8, as in every battle actor.
#include "btl/btl_effect.h"
#include "btl/btl_hud.h"
#include "btl/btl_obj.h"
#include "btl/btl_smn.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "engine_math.h"
#include "lib/m4a.h"

#define SMN_PX 256
#define SMN_START_SCALE 10
#define SMN_VANISH_SCALE 25
#define SMN_APPEAR_STEPS 30
#define SMN_SONG_APPEAR 565
#define SMN_SONG_VANISH 569
#define SMN_SONG_CALL 171  // the fawn, dragon and fairy arrive with it
#define SMN_PRIORITY_BASE 4100
#define SMN_SHADOW_PRIORITY_BASE 4098

// One animation set on the cartridge (ROM addresses) and an entry of a summon's art.
struct SmnAnimSet {
    u32 gfxTable, anims, tiles;
};
struct SmnAnimEntry {
    u8 set, animId;
};
struct SmnArt {
    u32 palette;
    const SmnAnimSet* sets;
    const SmnAnimEntry* entries;
    u8 entryCount;
};

// How a summon starts: its tile slot, its own pool and its shadow.
struct SmnSetup {
    bool secondTiles;  // BtlWork.tiles2 of the main battle work, else the side's player slot
    s32 poolSize;
    bool shadow;
    u64 bodyFlags;
};

BtlWork* SmnSide(u8 mainSide);
// The summoner's body; null when the side or its actor is missing.
BtlObj* SmnSummoner(u8 mainSide);
// Plays entry `index` of the art with `flags`; `restart` starts it over even when it already runs.
void SmnPlay(const SmnArt* art, AnimState* anim, ObjTiles* tiles, u16 index, u16 flags, bool restart = true);
// The target rule: the other fighter in a versus battle, else the hittable enemies in turn.
BtlObj* SmnNextTarget(u8 mainSide, s16* targetIndex);
// False when a remembered target has left the battle since it was chosen.
bool SmnTargetAlive(u8 mainSide, const BtlObj* target);
// True on the first display frame of an animation frame (a stopped animation shows none).
inline bool SmnOnNewFrame(const AnimState* anim) {
    return anim->frames && anim->timer == 0 && !((anim->flags & ANIM_FLAG_FINISHED) && !(anim->flags & ANIM_FLAG_LOOP));
}
inline bool SmnNewFrame(const AnimState* anim, u16 frame) { return anim->frame == frame && SmnOnNewFrame(anim); }
inline s32 SmnToward(const BtlObj* body, s32 d) { return (body->flags & BTLOBJ_FLAG_FACING_LEFT) ? -d : d; }
inline bool SmnFacingLeft(const BtlObj* body) { return body->flags & BTLOBJ_FLAG_FACING_LEFT; }
inline void SmnFace(BtlObj* body, bool left) {
    body->flags = left ? (body->flags | BTLOBJ_FLAG_FACING_LEFT) : (body->flags & ~BTLOBJ_FLAG_FACING_LEFT);
}
// The summon's sprite at its body: mirrored unless facing left, scaled through an affine slot.
void SmnDrawBody(const AnimState* anim, ObjTiles* tiles, ObjPalette* palette, BtlObj* body, s32 scaleX, s32 scaleY,
                 s32 priorityBase, bool shadow, u16 spriteFlags = 0);
// Marks the work as having no summoner: its first update ends it.
#define SMN_STATE_DEAD 0xFFFFFFFFu

template <typename W>
inline s16& SmnSteps(W* w) {
    return w->steps;
}
template <>
inline s16& SmnSteps(SmnEmberlinWork* w) {
    return w->scaleSteps;
}

template <typename W>
inline void SmnSetState(W* w, u32 state) {
    w->state = state;
    w->stateTimer = -1;  // 0 on the state's first frame
}

// Creation common to every summon; returns the summoner or null (then the
// task ends on its first frame and its destroy clears the flag again).
template <typename W>
BtlObj* SmnCreate(W* w, const void* arg, const SmnArt* art, const SmnSetup& setup) {
    const SmnArgs* a = static_cast<const SmnArgs*>(arg);
    *w = W{};
    w->mainSide = a->mainSide ? 1 : 0;
    w->variant = u8(a->variant);
    BtlWork* side = SmnSide(w->mainSide);
    BtlObj* summoner = SmnSummoner(w->mainSide);
    TaskPoolInit(&w->tasks, setup.poolSize);
    if (!side || !summoner) {
        w->state = SMN_STATE_DEAD;
        if (side) side->flags |= BTL_FLAG_SUMMON_ACTIVE;
        return nullptr;
    }
    side->flags |= BTL_FLAG_SUMMON_ACTIVE;
    w->tiles = setup.secondTiles ? gBtlWork->tiles2.get() : side->tiles.get();
    w->palette = LoadObjPalette(reinterpret_cast<const void*>(uintptr_t(art->palette)), 32);
    SmnPlay(art, &w->anim, w->tiles, 0, 0);
    w->body.x = summoner->originX;
    w->body.y = summoner->originY;
    w->body.z = summoner->originZ;
    w->body.flags = (summoner->flags & BTLOBJ_FLAG_FACING_LEFT) | setup.bodyFlags;
    w->body.self = &w->body;
    w->state = 0;
    w->stateTimer = 0;
    SmnSteps(w) = 0;
    w->animating = 0;
    if (setup.shadow) TaskCreate(&w->tasks, &gTaskDescBtlShadow, &w->body);
    return summoner;
}

// The growing start; true on the frame it is done (the first action follows).
template <typename W>
bool SmnAppear(W* w, s32* scale, s16 steps, s32* scale2 = nullptr) {
    s16& s = SmnSteps(w);
    if (w->stateTimer == 0) {
        s = steps;
        BgFxStartSummon(w->body.x, w->body.y, w->body.z);
        m4aSongNumStart(SMN_SONG_APPEAR);
    }
    ApproachValue(scale, 256, s);
    if (scale2) ApproachValue(scale2, 256, s);
    if (s > 0) s--;
    if (s != 0) return false;
    w->animating = 1;
    return true;
}

// The shrinking end; true when the task ends.
template <typename W>
bool SmnVanish(W* w, s32* scale, s16 steps, s32* scale2 = nullptr) {
    s16& s = SmnSteps(w);
    if (w->stateTimer == 0) {
        s = steps;
        BgFxStartSummon(w->body.x, w->body.y, w->body.z);
        m4aSongNumStart(SMN_SONG_VANISH);
    }
    ApproachValue(scale, SMN_VANISH_SCALE, s);
    if (scale2) ApproachValue(scale2, SMN_VANISH_SCALE, s);
    if (s > 0) s--;
    return s == 0;
}

// The tail of every frame: the animation and the own pool.
template <typename W>
void SmnEndFrame(W* w) {
    if (w->animating) AnimUpdate(&w->anim);
    TaskPoolUpdate(&w->tasks);
    w->stateTimer++;
}

template <typename W>
bool SmnDismissed(const W* w) {
    if (w->state == SMN_STATE_DEAD) return true;
    const BtlWork* side = SmnSide(w->mainSide);
    return !side || (side->flags & BTL_FLAG_DISMISS_SUMMONS);
}

template <typename W>
void SmnDestroy(W* w, u16 loopSong = 0) {
    if (BtlWork* side = SmnSide(w->mainSide)) side->flags &= ~BTL_FLAG_SUMMON_ACTIVE;
    if (loopSong) m4aSongNumStop(loopSong);
    if (w->palette) ReleaseObjPalette(w->palette);
    w->palette = nullptr;
    TaskPoolDestroy(&w->tasks);
}

template <typename W>
void SmnDraw(W* w, s32 scale, s32 priorityBase = SMN_PRIORITY_BASE, bool shadow = true) {
    if (w->state == SMN_STATE_DEAD) return;
    SmnDrawBody(&w->anim, w->tiles, w->palette, &w->body, scale, scale, priorityBase, shadow);
    TaskPoolDraw(&w->tasks);
}
