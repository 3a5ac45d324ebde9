// The lock-on cursor: it picks the player's target every frame and marks it;
// the versus twin marks the other side's playable body.
#include "btl/btl_hud_tasks.h"
#include "btl/btl_obj.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "card/btl_art.h"
#include "sprite.h"

// Keeps gBtlWork->actor2 pointing at the current target and draws an animated cursor over it. The
// update callback settles the target, and the draw callback reads it back from the work record, so
// a null actor2 means no cursor. The ordinary task searches the object pool by distance, while the
// versus task takes the opposing work record's actor; both share the loading, drawing and release
// code.
#define LOCKON_TILE_BYTES 384
#define LOCKON_REACH_Y (24 << 8)
#define LOCKON_REACH_Z (100 << 8)
#define LOCKON_AHEAD (150 << 8)
#define LOCKON_BEHIND (90 << 8)
#define LOCKON_FLAGS SPRITE_FLAG_NO_MOSAIC
#define LOCKON_DEPTH 16
#define VSLOCKON_DEPTH 256
#define UC_EFFECT_UNTARGETABLE 19

static s32 Abs(s32 v) { return v < 0 ? -v : v; }

// Takes the nearest object ahead and falls back on the nearest one behind when nothing ahead is in
// reach: a target 140 px ahead wins over one 10 px behind. actor2 is cleared first, so a missing
// player leaves no stale target.
void SelectLockonTarget() {
    BtlWork* w = gBtlWork;
    w->actor2 = nullptr;
    const BtlObj* player = w->actor;
    if (!player) return;
    bool left = player->flags & BTLOBJ_FLAG_FACING_LEFT;
    BtlObj* ahead = nullptr;
    BtlObj* behind = nullptr;
    s32 aheadDist = 0, behindDist = 0;
    for (auto* b = static_cast<BtlObj*>(ListPoolFirst(&w->pool)); b; b = static_cast<BtlObj*>(ListPoolNext(&b->node))) {
        if (b->flags & BTLOBJ_FLAG_UNHITTABLE) continue;
        if (Abs(b->y - player->y) > LOCKON_REACH_Y || Abs(b->z - player->z) > LOCKON_REACH_Z) continue;
        // Facing left with the player at 200 and the object at 150, d is 50 and the object counts
        // as ahead. A d of 0 also goes to the ahead side, and the strict comparisons below keep
        // the earlier of two equally distant objects.
        s32 d = left ? player->x - b->x : b->x - player->x;  // > 0 in the facing direction
        if (d >= 0) {
            if (d <= LOCKON_AHEAD && (!ahead || d < aheadDist)) ahead = b, aheadDist = d;
        } else if (-d <= LOCKON_BEHIND && (!behind || -d < behindDist)) {
            behind = b, behindDist = -d;
        }
    }
    w->actor2 = ahead ? ahead : behind;
}

// Fetches the first frame's gfx at once, so a draw that comes before any update already has
// something to show.
static void LoadCursor(BtlLockonWork* w) {
    w->tiles = LoadObjTiles(BtlAsset(ASSET_BTL_LOCKON_TILES), LOCKON_TILE_BYTES);
    w->palette = LoadObjPalette(BtlAsset(ASSET_BSTATES_PALETTE), 32);
    BtlAnimInit(&w->anim, ASSET_BTL_LOCKON_ANIMS, ASSET_BTL_LOCKON_FRAMES);
    AnimStart(&w->anim, 0, ANIM_FLAG_LOOP);
    w->gfx = AnimGetGfx(&w->anim);
    w->timer = 0;
}

static void task_btl_lockon_0(void* work, const void*) {
    LoadCursor(static_cast<BtlLockonWork*>(work));
    gBtlWork->actor2 = nullptr;
}

static u8 task_btl_lockon_1(void* work, Task*) {
    BtlLockonWork* w = static_cast<BtlLockonWork*>(work);
    BtlWork* b = gBtlWork;
    // The target stays fixed while the player's card action runs.
    if (!(b->flags & BTL_FLAG_PLAYER_CARD_ACTION)) SelectLockonTarget();
    if (BtlObj* target = b->actor2) {
        w->gfx = AnimUpdate(&w->anim);
        // Matters during a card action: the search was skipped, so a held target that has become
        // unhittable has to be dropped here.
        if (target->flags & BTLOBJ_FLAG_UNHITTABLE) b->actor2 = nullptr;
    }
    return 1;
}

// The centre offsets are whole pixels and are shifted to the 1/256 px units of the world position.
// Height is subtracted because a smaller z is higher up.
static void DrawCursorOver(const BtlLockonWork* w, const BtlObj* target, u16 depth) {
    s16 sx, sy;
    WorldToScreen(&sx, &sy, target->x + (s32(target->centerOffsetX) << 8), target->y,
                  target->z - (s32(target->centerHeight) << 8));
    DrawSprite(sx, sy, w->gfx, w->tiles, w->palette, nullptr, LOCKON_FLAGS, depth);
}

static void task_btl_lockon_2(void* work) {
    if (const BtlObj* target = gBtlWork->actor2)
        DrawCursorOver(static_cast<BtlLockonWork*>(work), target, LOCKON_DEPTH);
}

static void task_btl_lockon_3(void* work) {
    BtlLockonWork* w = static_cast<BtlLockonWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

const TaskDesc gTaskDescBtlLockon = {"task_btl_lockon", task_btl_lockon_0, task_btl_lockon_1,
                                     task_btl_lockon_2, task_btl_lockon_3, sizeof(BtlLockonWork)};

// ---- Versus lock-on ------------------------------------------------------------------

static void task_btl_vslockon_0(void* work, const void*) { LoadCursor(static_cast<BtlLockonWork*>(work)); }

// Each side's target depends on the other side's effect, so one side can lose its target while the
// other keeps its own. Distance and facing play no part. Without a second work record both targets
// stay untouched.
static u8 task_btl_vslockon_1(void* work, Task*) {
    BtlLockonWork* w = static_cast<BtlLockonWork*>(work);
    BtlWork* a = gBtlWork;
    BtlWork* b = gDorranBtlWork;
    if (!b) return 1;
    // A side under the wandering-aim effect cannot be targeted.
    a->actor2 = b->ucEffect == UC_EFFECT_UNTARGETABLE ? nullptr : b->actor.get();
    b->actor2 = a->ucEffect == UC_EFFECT_UNTARGETABLE ? nullptr : a->actor.get();
    w->gfx = AnimUpdate(&w->anim);
    return 1;
}

static void task_btl_vslockon_2(void* work) {
    if (const BtlObj* target = gBtlWork->actor2)
        DrawCursorOver(static_cast<BtlLockonWork*>(work), target, VSLOCKON_DEPTH);
}

// Shares the release callback with the ordinary cursor, since both fill the same work type through
// LoadCursor.
const TaskDesc gTaskDescBtlVslockon = {"task_btl_vslockon", task_btl_vslockon_0, task_btl_vslockon_1,
                                       task_btl_vslockon_2, task_btl_lockon_3,   sizeof(BtlLockonWork)};
