// The escape gauge: pushing against the arena's left or right edge on the
// ground fills it, and a full gauge leaves the battle.
#include "btl/btl_hud_tasks.h"
#include "btl/btl_obj.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "card/btl_art.h"
#include "game_state.h"
#include "gba/divide.h"
#include "sprite.h"

// Times how long the push flag stays set and turns the progress made after a delay into a ratio in
// which 256 is a full gauge. The draw function scales the bar by that ratio and shows nothing
// until the step function marks the gauge visible. A full gauge only sets flags; ExitBattle later
// tests the escaped flag on one of its routes.
#define ESCAPE_TILE_BYTES 576
#define ESCAPE_STEP 256
#define ESCAPE_FLAGS 0x410
#define ESCAPE_LABEL_DEPTH 2
#define ESCAPE_BAR_DEPTH 1

static void task_btl_escape_0(void* work, const void*) {
    BtlEscapeWork* w = static_cast<BtlEscapeWork*>(work);
    *w = {};
    w->progressMax = BTL_ESCAPE_PROGRESS_MAX;
    w->tiles = LoadObjTiles(BtlAssetByLanguage(ASSET_BTL_ESCAPE_TILES_BY_LANGUAGE), ESCAPE_TILE_BYTES);
    w->palette = LoadObjPalette(BtlAsset(ASSET_BSTATES_PALETTE), 32);
    w->gfx = BtlAssetFrame(ASSET_BTL_ESCAPE_FRAMES, 0);
    w->gfx2 = BtlAssetFrame(ASSET_BTL_ESCAPE_FRAMES, 1);
    w->gfx3 = BtlAssetFrame(ASSET_BTL_ESCAPE_FRAMES, 2);
}

static void Escape(BtlWork* b) {
    gGameState.flags |= GAME_FLAG_BATTLE_NOT_WON;
    b->flags |= BTL_FLAG_ESCAPED | BTL_FLAG_END_REQUESTED;
}

static u8 task_btl_escape_1(void* work, Task*) {
    BtlEscapeWork* w = static_cast<BtlEscapeWork*>(work);
    BtlWork* b = gBtlWork;
    if (b->flags & BTL_FLAG_VICTORY) return 0;
    if (!(b->flags & BTL_FLAG_PUSHING_EDGE)) {
        // A push shorter than the delay keeps its count.
        if (w->visible) w->progress = w->timer = 0;
        w->visible = 0;
        w->progressRatio = 0;
        return 1;
    }
    // Until the count reaches BTL_ESCAPE_DELAY the gauge stays hidden and progress stands still.
    if (w->timer < BTL_ESCAPE_DELAY) {
        w->timer++;
        return 1;
    }
    w->visible = 1;
    // Taken before progress grows, so the first visible step gives 0. Progress at half of
    // progressMax gives 128.
    w->progressRatio = DivS32(w->progress * 256, w->progressMax);
    w->progress += ESCAPE_STEP;
    // The escaped flag keeps Escape from running again if the push goes on after the gauge is
    // full.
    if (w->progress >= w->progressMax && !(b->flags & BTL_FLAG_ESCAPED)) Escape(b);
    return 1;
}

static void task_btl_escape_2(void* work) {
    const BtlEscapeWork* w = static_cast<BtlEscapeWork*>(work);
    const BtlObj* player = gBtlWork->actor;
    if (!w->visible || !player) return;
    bool left = player->flags & BTLOBJ_FLAG_FACING_LEFT;
    s16 sx, sy;
    // Positions carry 8 fraction bits, so the shifts convert pixels.
    WorldToScreen(&sx, &sy, player->x - ((left ? 3 : 12) << 8), player->y, player->z - (40 << 8));
    DrawSprite(sx, sy, left ? w->gfx : w->gfx2, w->tiles, w->palette, nullptr, ESCAPE_FLAGS, ESCAPE_LABEL_DEPTH);
    // Skipping a ratio of 0 avoids asking for a scale of 0. A ratio of 128 gives scale 256, and
    // 256 gives 512.
    if (w->progressRatio > 0) {
        s32 scale = 2 * w->progressRatio;
        ObjAffine* affine = AllocObjAffine(0, scale, 256, scale > 256);
        DrawSprite(sx, sy, w->gfx3, w->tiles, w->palette, affine, ESCAPE_FLAGS, ESCAPE_BAR_DEPTH);
    }
}

static void task_btl_escape_3(void* work) {
    BtlEscapeWork* w = static_cast<BtlEscapeWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

const TaskDesc gTaskDescBtlEscape = {"task_btl_escape", task_btl_escape_0, task_btl_escape_1,
                                     task_btl_escape_2, task_btl_escape_3, sizeof(BtlEscapeWork)};
