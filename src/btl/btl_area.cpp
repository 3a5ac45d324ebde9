// The developer attack-area marker: points over the last attack box and the
// hit boxes of the bodies it may hit.
#include <initializer_list>

#include "btl/btl_hud_tasks.h"
#include "btl/btl_obj.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "card/btl_art.h"
#include "listpool.h"
#include "sprite.h"

#define AREA_TILE_BYTES 128
#define AREA_DEPTH 0

static void task_btl_area_0(void* work, const void*) {
    BtlAreaWork* w = static_cast<BtlAreaWork*>(work);
    *w = {};
    w->tiles = LoadObjTiles(BtlAsset(ASSET_BTL_AREA_TILES), AREA_TILE_BYTES);
    w->palette = LoadObjPalette(BtlAsset(ASSET_BSTATES_PALETTE), 32);
    w->enabled = 1;
}

// The update takes the areaUpdated signal and clears it, so each newly recorded box restarts the
// countdown once, even while an older one is still showing.
static u8 task_btl_area_1(void* work, Task*) {
    BtlAreaWork* w = static_cast<BtlAreaWork*>(work);
    BtlWork* b = gBtlWork;
    if (b->areaUpdated) {
        b->areaUpdated = 0;
        w->timer = BTL_AREA_FRAMES;
    }
    // Set before the countdown steps, so a fresh box stays visible for exactly BTL_AREA_FRAMES
    // updates.
    w->visible = w->timer > 0;
    if (w->timer > 0) w->timer--;
    return 1;
}

static void Point(const BtlAreaWork* w, s32 x, s32 y, s32 z) {
    s16 sx, sy;
    WorldToScreen(&sx, &sy, x, y, z);
    DrawSprite(sx, sy, BtlAssetFrame(ASSET_BTL_AREA_FRAMES, 0), w->tiles, w->palette, nullptr, 0, AREA_DEPTH);
}

static void MarkBody(const BtlAreaWork* w, const BtlObj* o) {
    // Radii are whole pixels while positions carry eight fraction bits, hence the shift. Four
    // points mark the footprint at the feet; the two after them sit above it, since up is towards
    // smaller z.
    const s32 rx = s32(o->radiusX) << 8, ry = s32(o->radiusY) << 8;
    for (s32 sx : {-1, 1})
        for (s32 sy : {-1, 1}) Point(w, o->x + sx * rx, o->y + sy * ry, o->z);
    Point(w, o->x, o->y, o->z - (s32(o->centerHeight) << 8));
    Point(w, o->x, o->y, o->z - (s32(o->height) << 8));
}

static void task_btl_area_2(void* work) {
    const BtlAreaWork* w = static_cast<BtlAreaWork*>(work);
    const BtlWork* b = gBtlWork;
    if (!w->enabled || !w->visible) return;
    // The half sizes are whole pixels too. The four corners are drawn only on the lower face, at z
    // + hz; the centre and the middles of the upper and lower faces follow.
    const s32 hx = s32(b->areaHalfX) << 8, hy = s32(b->areaHalfY) << 8, hz = s32(b->areaHalfZ) << 8;
    for (s32 sx : {-1, 1})
        for (s32 sy : {-1, 1}) Point(w, b->x3 + sx * hx, b->y3 + sy * hy, b->z3 + hz);
    Point(w, b->x3, b->y3, b->z3);
    Point(w, b->x3, b->y3, b->z3 - hz);
    Point(w, b->x3, b->y3, b->z3 + hz);
    // Either every body in the pool is marked or just the one actor, and nothing when there is no
    // actor.
    if (b->keldanOwnsPlay) {
        for (auto* o = static_cast<const BtlObj*>(ListPoolFirst(&gBtlWork->pool)); o;
             o = static_cast<const BtlObj*>(ListPoolNext(&o->node)))
            MarkBody(w, o);
    } else if (const BtlObj* a = b->actor) {
        MarkBody(w, a);
    }
}

static void task_btl_area_3(void* work) {
    // Gives back the tiles and palette that the init step loaded.
    BtlAreaWork* w = static_cast<BtlAreaWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

const TaskDesc gTaskDescBtlArea = {"task_btl_area", task_btl_area_0, task_btl_area_1,
                                   task_btl_area_2, task_btl_area_3, sizeof(BtlAreaWork)};
