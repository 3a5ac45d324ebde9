/*
 * Counts enemy defeats into a gauge from 0 to 256, lets it drain when none come, and raises the
 * victory flags when it fills. Each frame task_gulpgage_1 runs the step for the current state and
 * then eases shownValue toward value, while task_gulpgage_2 draws the bar from shownValue. The
 * steps talk to the battle through the flags in gBtlWork: they consume the defeat flag and set the
 * victory and end flags. A timer of 0 marks the first frame of a state, so a state change has to
 * reset it.
 */
#include "btl/btl_gulpgage.h"

#include "btl/btl_work.h"
#include "card/btl_art.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "sprite.h"

#define GULPGAGE_FRAME_TILE_BYTES 512
#define GULPGAGE_BAR_TILE_BYTES 128
#define GULPGAGE_BAR_TILES_OFFSET GULPGAGE_FRAME_TILE_BYTES
// Without any draining, twelve defeats give 240 and the thirteenth fills the gauge.
#define GULPGAGE_DEFEAT_VALUE 20
#define GULPGAGE_HOLD_FRAMES 120
#define GULPGAGE_END_DELAY 100
#define GULPGAGE_FLAGS 0x410

enum GulpgageFrame : u32 {
    GULPGAGE_FRAME_FRAME = 0,
    GULPGAGE_FRAME_BAR = 1,
    GULPGAGE_FRAME_BAR_DRAINING = 2,
    GULPGAGE_FRAME_BAR_FULL = 3,
    GULPGAGE_FRAME_FULL = 4,
};

// Callers log after changing the state, so the line shows the new one. The index is capped at the
// last name to keep the table read in range.
static void TraceGauge(const GulpgageWork* w, const char* what) {
    static const char* const kStates[] = {"hold", "drain", "full"};
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u acid gauge %s, %s, value %d", unsigned(gFrameCounter), what,
                kStates[w->state <= GULPGAGE_STATE_FULL ? w->state : GULPGAGE_STATE_FULL], int(w->value));
}

static const u16* Frame(GulpgageFrame f) { return BtlAssetFrame(ASSET_GULPGAGE_FRAMES, f); }

static void task_gulpgage_0(void* work, const void*) {
    GulpgageWork* w = static_cast<GulpgageWork*>(work);
    const u8* tiles = static_cast<const u8*>(BtlAsset(ASSET_GULPGAGE_TILES));
    w->tiles = LoadObjTiles(tiles, GULPGAGE_FRAME_TILE_BYTES);
    w->tiles2 = LoadObjTiles(tiles + GULPGAGE_BAR_TILES_OFFSET, GULPGAGE_BAR_TILE_BYTES);
    w->palette = LoadObjPalette(BtlAsset(ASSET_BSTATES_PALETTE), 32);
    w->value = w->shownValue = 0;
    w->gfx = Frame(GULPGAGE_FRAME_FRAME);
    w->gfx2 = Frame(GULPGAGE_FRAME_BAR);
    w->timer = 0;
    w->state = GULPGAGE_STATE_HOLD;
    w->visible = 1;
}

// One defeat a frame at most: the flag is consumed when counted.
static bool TakeDefeat(BtlWork* b) {
    if (!(b->flags & BTL_FLAG_ENEMY_DEFEATED)) return false;
    b->flags &= ~BTL_FLAG_ENEMY_DEFEATED;
    return true;
}

// Adds a defeat's value; true when that fills the gauge.
static bool AddDefeat(GulpgageWork* w) {
    w->value += GULPGAGE_DEFEAT_VALUE;
    // Reaching 256 exactly also counts as full, and anything above is cut back: 240 + 20 = 260
    // becomes 256.
    if (w->value <= 255) return false;
    w->value = GULPGAGE_VALUE_FULL;
    w->state = GULPGAGE_STATE_FULL;
    // Both callers leave the timer alone after a true result, so StepFull sees 0 and does its
    // setup.
    w->timer = 0;
    return true;
}

static void StepHold(GulpgageWork* w, BtlWork* b) {
    // Undoes the look of a drain, which may have ended while the blinking bar was hidden.
    if (w->timer == 0) {
        w->visible = 1;
        w->gfx2 = Frame(GULPGAGE_FRAME_BAR);
    }
    if (TakeDefeat(b)) {
        // A defeat does not restart the hold.
        if (!AddDefeat(w)) w->timer++;
        TraceGauge(w, "defeat");
    } else if (w->timer <= GULPGAGE_HOLD_FRAMES) {
        w->timer++;
    } else {
        w->state = GULPGAGE_STATE_DRAIN;
        w->timer = 0;
        TraceGauge(w, "no defeat");
    }
}

static void StepDrain(GulpgageWork* w, BtlWork* b) {
    if (w->timer == 0) {
        w->gfx2 = Frame(GULPGAGE_FRAME_BAR_DRAINING);
        w->visible = 1;
    } else {
        w->visible = (w->timer % 8) < 4;
    }
    // One point goes every fourth frame, starting with the first, so the 20 points of one defeat
    // last 80 frames. The drain comes before a defeat in the same frame: 50 becomes 49, then 69.
    if (w->timer % 4 == 0 && w->value > 0) w->value--;
    if (TakeDefeat(b)) {
        w->timer = 0;
        if (!AddDefeat(w)) w->state = GULPGAGE_STATE_HOLD;
        TraceGauge(w, "defeat");
    } else {
        w->timer++;
    }
}

static void StepFull(GulpgageWork* w, BtlWork* b) {
    if (w->timer == 0) {
        w->gfx2 = Frame(GULPGAGE_FRAME_BAR_FULL);
        w->gfx = Frame(GULPGAGE_FRAME_FULL);
        // Victory is flagged at once, but the end request below waits for frame 100 and an empty
        // field.
        b->flags |= BTL_FLAG_BONUS_CONDITION | BTL_FLAG_VICTORY;
    }
    w->visible = (w->timer % 8) < 4;
    if (w->timer >= GULPGAGE_END_DELAY && b->enemyCount == 0) b->flags |= BTL_FLAG_END_REQUESTED;
    w->timer++;
}

static u8 task_gulpgage_1(void* work, Task*) {
    GulpgageWork* w = static_cast<GulpgageWork*>(work);
    BtlWork* b = gBtlWork;
    if (b->phase == BTL_PHASE_END) return 0;
    if (b->phase == BTL_PHASE_START) return 1;
    switch (w->state) {
        case GULPGAGE_STATE_HOLD: StepHold(w, b); break;
        case GULPGAGE_STATE_DRAIN: StepDrain(w, b); break;
        default: StepFull(w, b); break;
    }
    // Moves a quarter of the gap each frame. The shift rounds down, so a rising bar rests 3 short
    // (for a value of 20 it stops at 17), while a falling one reaches the value exactly.
    w->shownValue += (w->value - w->shownValue) >> 2;
    return 1;
}

static void task_gulpgage_2(void* work) {
    GulpgageWork* w = static_cast<GulpgageWork*>(work);
    if (gBtlWork->phase == BTL_PHASE_START) return;
    DrawSprite(172, 12, w->gfx, w->tiles, w->palette, nullptr, GULPGAGE_FLAGS, 3);
    s32 width = 2 * w->shownValue;
    // A scale of 256 is the bar's natural width. Below a shownValue of 3 nothing is drawn, and
    // from 129 up the scale exceeds 256 and the last affine argument is set.
    if (w->visible && width >= 5) {
        ObjAffine* affine = AllocObjAffine(0, width, 256, width >= 257);
        DrawSprite(174, 16, w->gfx2, w->tiles2, w->palette, affine, GULPGAGE_FLAGS, 2);
    }
}

static void task_gulpgage_3(void* work) {
    GulpgageWork* w = static_cast<GulpgageWork*>(work);
    ReleaseObjTiles(w->tiles);
    ReleaseObjGfx(&w->tiles2, &w->palette);
}

const TaskDesc gTaskDescGulpgage = {"task_gulpgage", task_gulpgage_0, task_gulpgage_1,
                                    task_gulpgage_2, task_gulpgage_3, sizeof(GulpgageWork)};
