// The roulette's three sparkles: a spiral into the centre, a falling spark
// and a spark converging on the centre.
#include "card/premire_chance.h"
#include "card/prize_assets.h"
#include "engine_math.h"
#include "random.h"
#include "sprite.h"

// Moves three kinds of short-lived sparkle, each a task of its own. SparkleInit places one on the
// caller's circle, loads its graphics, starts a random looping animation and adds one to the
// shared effectCount. An update then moves it once a frame until it returns 0, and SparkleDestroy
// gives back the graphics and the count. Angles are bytes, so they wrap by themselves at 256.
#define SPARKLE_TILES 128
#define SPARKLE_ANIMS 3
#define SPIRAL_ANGLE_STEP 8
#define SPIRAL_RADIUS_STEP 384  // 1.5 px
#define FALL_SPEED_MIN 256
#define FALL_SPEED_SPAN 385  // 256 to 640
#define FALL_VY_MIN 512
#define FALL_VY_SPAN 129  // -(512 to 640)
#define FALL_GRAVITY 30
#define FALL_END_Y (180 << 8)
#define CONVERGE_SLOWDOWN 2
#define CONVERGE_SPEED_DIVISOR 16  // the first step: a sixteenth of the radius
#define CONVERGE_NEAR (8 << 8)

static s32 Sin(u8 a) { return gSineTable[a]; }
// Cosine is sine a quarter turn on. The index is not wrapped, so the table has to reach entry 255
// + 64 = 319.
static s32 Cos(u8 a) { return gSineTable[a + 64]; }

static void OnCircle(PremireEffectWork* w) {
    w->x = w->centerX + ((Cos(w->angle) * w->radius) >> 8);
    w->y = w->centerY + ((Sin(w->angle) * w->radius) >> 8);
}

static void SparkleInit(PremireEffectWork* w, const PremireEffectArgs* a) {
    *w = PremireEffectWork{};
    if (a) {
        w->centerX = a->x;
        w->centerY = a->y;
        // A negative radius counts as 0, which makes the spiral and the converging spark end on
        // their first update.
        w->radius = a->radius > 0 ? a->radius : 0;
        w->angle = a->angle;
    }
    w->tiles = LoadObjTiles(PrizeAsset(ASSET_CARD_SPARKLE_TILES), SPARKLE_TILES);
    w->palette = LoadObjPalette(PrizeAsset(ASSET_CARD_SPARKLE_PALETTE), 32);
    AnimInit(&w->anim, static_cast<const AnimTableEntry*>(PrizeAsset(ASSET_CARD_SPARKLE_ANIMS)),
             static_cast<const AnimGfxEntry*>(PrizeAsset(ASSET_CARD_SPARKLE_FRAMES)));
    const u16 which = u16(GetRandom() % SPARKLE_ANIMS);
    if (w->anim.anims) AnimStart(&w->anim, which, ANIM_FLAG_LOOP);
    if (gCardListWork) gCardListWork->effectCount++;
    OnCircle(w);
}

void PremireEffectInit(void* work, const void* arg) {
    PremireEffectWork* w = static_cast<PremireEffectWork*>(work);
    SparkleInit(w, static_cast<const PremireEffectArgs*>(arg));
    w->speed = FALL_SPEED_MIN + s32(GetRandom() % FALL_SPEED_SPAN);
    // Negative is upward: gravity uses up this lift of 2 to 2.5 px a frame after 18 to 22 frames.
    w->vy = -(FALL_VY_MIN + s32(GetRandom() % FALL_VY_SPAN));
}

void PremireEffectConvergeInit(void* work, const void* arg) {
    PremireEffectWork* w = static_cast<PremireEffectWork*>(work);
    SparkleInit(w, static_cast<const PremireEffectArgs*>(arg));
    w->speed = w->radius / CONVERGE_SPEED_DIVISOR;
}

static void Animate(PremireEffectWork* w) {
    // gfx stays null until the first update fills it, and SparkleDraw draws nothing while it is
    // null.
    if (w->anim.frames) w->gfx = AnimUpdate(&w->anim);
}

static u8 SpiralUpdate(void* work, Task*) {
    PremireEffectWork* w = static_cast<PremireEffectWork*>(work);
    w->angle = u8(w->angle + SPIRAL_ANGLE_STEP);
    w->radius -= SPIRAL_RADIUS_STEP;
    // A 32 px radius (8192) lasts 21 steps, down to 128; the 22nd makes it negative and ends the
    // task.
    if (w->radius <= 0) return 0;
    OnCircle(w);
    Animate(w);
    return 1;
}

static u8 FallUpdate(void* work, Task*) {
    PremireEffectWork* w = static_cast<PremireEffectWork*>(work);
    w->x += (Cos(w->angle) * w->speed) >> 8;
    w->y += ((Sin(w->angle) * w->speed) >> 8) + w->vy;
    w->vy += FALL_GRAVITY;
    if (w->y > FALL_END_Y) return 0;
    Animate(w);
    return 1;
}

static u8 ConvergeUpdate(void* work, Task*) {
    PremireEffectWork* w = static_cast<PremireEffectWork*>(work);
    const s32 dx = w->centerX - w->x, dy = w->centerY - w->y;
    // The test is a box around the centre. With a radius of 64 px (16384) at angle 0 the speed
    // starts at 1024; 15 steps cover 15150 and leave 1234, less than 2048, so the 16th update ends
    // it.
    if (dx > -CONVERGE_NEAR && dx < CONVERGE_NEAR && dy > -CONVERGE_NEAR && dy < CONVERGE_NEAR) return 0;
    if (w->speed <= 0) return 0;  // it stopped short: nothing more to show
    // Toward the centre: the opposite of the starting angle.
    const u8 in = u8(w->angle + 128);
    w->x += (Cos(in) * w->speed) >> 8;
    w->y += (Sin(in) * w->speed) >> 8;
    w->speed -= CONVERGE_SLOWDOWN;
    Animate(w);
    return 1;
}

static void SparkleDraw(void* work) {
    PremireEffectWork* w = static_cast<PremireEffectWork*>(work);
    if (w->gfx) DrawSprite(s16(w->x >> 8), s16(w->y >> 8), w->gfx, w->tiles, w->palette, nullptr, 0, 0);
}

static void SparkleDestroy(void* work) {
    PremireEffectWork* w = static_cast<PremireEffectWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
    // The test for zero keeps the byte count from wrapping to 255.
    if (gCardListWork && gCardListWork->effectCount > 0) gCardListWork->effectCount--;
}

const TaskDesc gTaskDescPremireEffectSpiral = {
    "premire_effect_spiral", PremireEffectInit, SpiralUpdate, SparkleDraw, SparkleDestroy, sizeof(PremireEffectWork)};
const TaskDesc gTaskDescPremireEffectFall = {"premire_effect_fall", PremireEffectInit, FallUpdate,
                                             SparkleDraw,           SparkleDestroy,    sizeof(PremireEffectWork)};
const TaskDesc gTaskDescPremireEffectConverge = {
    "premire_effect_converge", PremireEffectConvergeInit, ConvergeUpdate, SparkleDraw, SparkleDestroy,
    sizeof(PremireEffectWork)};
