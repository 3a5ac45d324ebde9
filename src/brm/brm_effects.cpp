// The gauge on the screen, Bramble's sleep marks and the hit spark.
#include "brm/brm_effects.h"

#include "brm/brm_map.h"
#include "gba/memory.h"

// Runs three small screen tasks, each a descriptor with four callbacks that set up, update, draw
// and release one work record. The gauge follows gBrambleGauge and gBrambleGaugeTimer and picks
// its frame and palette source again on each update. The sleep marks hold no position and read
// gBramblePos at draw time, while a spark keeps the position it was given and ends after one pass
// of its row.
#define GAUGE_X 220
#define GAUGE_Y 24
#define GAUGE_WARN_TIMER 462  // the last frames of a gauge step
#define GAUGE_BLINK_FRAMES 20
#define ZZZ_ROW 7
#define ZZZ_ROW_MIRRORED 8
#define ZZZ_KEY 11
#define ZZZ_MARGIN 32
#define ZZZ_RIGHT 304
#define ZZZ_BOTTOM 224
#define SPARK_KEY 80

// ---- Gauge ----

struct BrmGaugeWork {
    BrmSprite sprite;
    u32 paletteSrc;  // the cartridge palette in the bank, 0 before the first load
    u8 warning;
    u16 blinkTimer;
};

static u32 LiveGauge() { return gBrambleGauge > BRM_GAUGE_FULL ? BRM_GAUGE_FULL : gBrambleGauge; }

// A full gauge gives frame 0, and each lost step one more. In the last frames of a step the
// picture flips to the next lower gauge in every second 20-frame stretch: a blink counter of 25
// gives 25 / 20 = 1, odd, so frame + 1. An empty gauge does not blink, which keeps the frame from
// passing BRM_GAUGE_FULL.
u32 GetBrmGaugeFrame(u32 timer) {
    u32 gauge = LiveGauge();
    u32 frame = BRM_GAUGE_FULL - gauge;
    if (gBrambleGaugeTimer < GAUGE_WARN_TIMER && gauge != 0 && (timer / GAUGE_BLINK_FRAMES) % 2 == 1) frame++;
    return frame;
}

bool IsBrmGaugeWarning() { return gBrambleGaugeTimer < GAUGE_WARN_TIMER && LiveGauge() <= 1; }

static void task_brm_gauge_0(void* work, const void*) {
    auto* w = static_cast<BrmGaugeWork*>(work);
    *w = BrmGaugeWork{};
    BrmSpriteLoadFamily(&w->sprite, BRM_ART_GAUGE, BRM_ART_TILE_BYTES);
}

static u8 task_brm_gauge_1(void* work, Task*) {
    auto* w = static_cast<BrmGaugeWork*>(work);
    w->blinkTimer++;
    w->warning = IsBrmGaugeWarning();
    BrmSpriteSetGfx(&w->sprite, u16(GetBrmGaugeFrame(w->blinkTimer)));
    const ObjPalette* palette = w->sprite.palette;
    u32 src = GetBrmFamilyPaletteSource(BRM_ART_GAUGE, w->warning ? 1 : 0);
    // The bank is written only when the source changes. While the sprite has no palette,
    // paletteSrc stays as it was, so the load is tried again on the next update.
    if (palette != nullptr && src != 0 && src != w->paletteSrc) {
        LoadObjPaletteBank(palette->index, GBA_PTR(const void, src));
        w->paletteSrc = src;
    }
    return 1;
}

static void task_brm_gauge_2(void* work) {
    BrmSpriteDrawAt(&static_cast<BrmGaugeWork*>(work)->sprite, GAUGE_X, GAUGE_Y, nullptr, BRM_DRAW_OVER_SCENERY, 0);
}

static void task_brm_gauge_3(void* work) { BrmSpriteRelease(&static_cast<BrmGaugeWork*>(work)->sprite); }

extern const TaskDesc gTaskDescBrmGauge = {"task_brm_gauge", task_brm_gauge_0, task_brm_gauge_1,
                                           task_brm_gauge_2, task_brm_gauge_3, s32(sizeof(BrmGaugeWork))};

// ---- Sleep marks ----

struct BrmZzzWork {
    BrmSprite sprite;
};

static void task_brm_zzz_0(void* work, const void* arg) {
    auto* w = static_cast<BrmZzzWork*>(work);
    // A null argument counts as not mirrored.
    bool mirrored = arg != nullptr && *static_cast<const u8*>(arg) != 0;
    BrmSpriteLoadFamily(&w->sprite, BRM_ART_ZZZ, BRM_ART_TILE_BYTES);
    BrmSpriteRestartRow(&w->sprite, mirrored ? ZZZ_ROW_MIRRORED : ZZZ_ROW, ANIM_FLAG_LOOP);
}

static u8 task_brm_zzz_1(void* work, Task*) {
    BrmSpriteAnimate(&static_cast<BrmZzzWork*>(work)->sprite);
    return 1;
}

static void task_brm_zzz_2(void* work) {
    const BrmPos* p = gBramblePos;
    if (p == nullptr) return;
    // Heights are negative upwards, so adding z to y lifts the marks on the screen.
    s32 x = BrmScreenX(p->x), y = BrmScreenY(p->y + p->z);
    // With the margin added, x may run from -32 to 272 and y from -32 to 192, which is 32 pixels
    // past each edge of the 240 by 160 screen.
    if (x + ZZZ_MARGIN < 0 || x + ZZZ_MARGIN > ZZZ_RIGHT || y + ZZZ_MARGIN < 0 || y + ZZZ_MARGIN > ZZZ_BOTTOM) return;
    BrmSpriteDrawAt(&static_cast<BrmZzzWork*>(work)->sprite, x, y, nullptr, BRM_DRAW_OVER_SCENERY, ZZZ_KEY);
}

static void task_brm_zzz_3(void* work) { BrmSpriteRelease(&static_cast<BrmZzzWork*>(work)->sprite); }

extern const TaskDesc gTaskDescBrmZzz = {"task_brm_zzz", task_brm_zzz_0, task_brm_zzz_1,
                                         task_brm_zzz_2, task_brm_zzz_3, s32(sizeof(BrmZzzWork))};

// ---- Spark ----

struct BrmSparkWork {
    BrmPos pos;
    BrmSprite sprite;
};

static void task_brm_spark_0(void* work, const void* arg) {
    auto* w = static_cast<BrmSparkWork*>(work);
    // arg must not be null. The copy keeps the spark in place when its owner moves on.
    w->pos = *static_cast<const BrmPos*>(arg);
    BrmSpriteLoadFamily(&w->sprite, BRM_ART_SPARK, BRM_ART_TILE_BYTES);
    BrmSpriteRestartRow(&w->sprite, 0, 0);
}

// A spark without its row on the cartridge ends at once.
static u8 task_brm_spark_1(void* work, Task*) {
    auto* w = static_cast<BrmSparkWork*>(work);
    if (BrmSpriteRowEnded(&w->sprite)) return 0;
    BrmSpriteAnimate(&w->sprite);
    return 1;
}

static void task_brm_spark_2(void* work) {
    auto* w = static_cast<BrmSparkWork*>(work);
    BrmSpriteDrawAt(&w->sprite, BrmScreenX(w->pos.x), BrmScreenY(w->pos.y + w->pos.z), nullptr, BRM_DRAW_OVER_SCENERY,
                    SPARK_KEY);
}

static void task_brm_spark_3(void* work) { BrmSpriteRelease(&static_cast<BrmSparkWork*>(work)->sprite); }

extern const TaskDesc gTaskDescBrmSpark = {"task_brm_spark", task_brm_spark_0, task_brm_spark_1,
                                           task_brm_spark_2, task_brm_spark_3, s32(sizeof(BrmSparkWork))};
