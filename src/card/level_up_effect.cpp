// Decorations of a level-up: the spark effect and its rising logo, the stat
// message and the sleight information; the sleights' help texts.
#include "asset_addresses.h"
#include <cstring>

#include "card/card_services.h"
#include "card/level_up.h"
#include "card/prize_assets.h"
#include "engine_math.h"
#include "fade.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "records/battle_work.h"
#include "sprite.h"

#define SONG_LOGO 570
#define SONG_MESSAGE 202
#define GATHER_STEPS 24
#define START_RADIUS 30
#define CIRCLE_SPEED 6
// The angle grows by 6 per update from 0 and is not wrapped at 256, so spark 0 first exceeds 250
// on the 42nd circling update (42 * 6 = 252) and stays above it while the radius shrinks.
#define SHRINK_AFTER_ANGLE 250
#define SCATTER_SPEED (3 << 8)
#define SCATTER_VY (-384)
#define FALL_ACCEL 25
#define SPARK_LAST_FRAME 5
#define LOGO_FRAMES 60
#define LOGO_VY (-640)
#define LOGO_TILE_BYTES 992
#define LANGUAGE_GERMAN 2
#define LANGUAGE_SPANISH 4
#define MSG_BOX_X 72
#define MSG_BOX_START_Y 206
#define MSG_TEXT_START_Y 200
#define MSG_BOX_Y 108
#define MSG_TEXT_Y 102
#define MSG_SLIDE_STEPS 14
#define MSG_TEXT_SPAN 144
#define INFO_X 76
#define INFO_START_Y 188
#define INFO_Y 108
#define INFO_STEPS 16

u8 sLvupLogoActive;

// Indexed by the level milestone. StockInfoInit reads entries 0 to 10, so the closing 0 is not
// taught there.
constexpr u8 sLevelUpStocks[12] = {0, 2, 4, 1, 5, 3, 36, 6, 46, 7, 32, 0};
// Runs parallel to sLevelUpStocks, so both tables must keep the same order: milestone 3 teaches
// sleight 1 and shows help topic 46. 0xFFFF means no help text.
constexpr u16 sLevelUpStockHelpIndices[12] = {50, 51, 6, 46, 5, 52, 79, 47, 66, 48, 70, 0xFFFF};

// Offsets are 8.8 fixed point: the four sparks start 240 pixels left, right, above and below the
// target, a full GBA screen width away.
static constexpr s32 gLvupEffectStartOffsetX[4] = {-240 << 8, 240 << 8, 0, 0};
static constexpr s32 gLvupEffectStartOffsetY[4] = {0, 0, -240 << 8, 240 << 8};
static constexpr u16 gLvupEffectStartAngles[4] = {0, 128, 64, 192};
// Mirrored pairs: 248 is -8 and 240 is -16 on the 256-step circle, so sparks 0 and 2 drift to one
// side and 1 and 3 equally far to the other.
static constexpr u16 sScatterAngles[4] = {8, 248, 16, 240};
static constexpr u32 sLogoTiles[5] = {0x091637BAu, 0x0916F992u, 0x0917063Au, 0x09170202u, 0x0916FDCAu};
static constexpr u32 sSparkFrames[5] = {0x09163774u, 0x0916F94Cu, 0x091705F4u, 0x091701BCu, 0x0916FD84u};
#define LOGO_PALETTE AssetAddr(ASSET_CARD00_PALETTE)
#define LOGO_FRAME_TABLE 0x09F75FD4u
#define MSG_BOX_FRAME_TABLE AssetAddr(ASSET_MSG_BOX_FRAMES)
#define MSG_BOX_TILES AssetAddr(ASSET_MSG_BOX_TILES)
#define INFO_TILES 0x09166E22u
#define INFO_PALETTE 0x09546E64u
#define INFO_FRAME_TABLE 0x09F760C4u

// A full turn is 256 units and the mask wraps larger angles. Results are used as 8.8 factors, so a
// radius in whole pixels times a sine gives an 8.8 offset.
static s32 Sin(u16 a) { return gSineTable[a & 0xFF]; }
// Reads a quarter turn ahead without wrapping again, so the table needs 64 entries beyond the
// first 256 (the highest index is 319).
static s32 Cos(u16 a) { return gSineTable[(a & 0xFF) + 64]; }

// Leaves x and y untouched without a target or battle work, so callers must fill them with a
// fallback first. The resulting point lies 16 pixels above the projected position.
static void TargetScreen(const BtlObj* target, s16* x, s16* y) {
    if (!target || !gBtlWork) return;
    gCardServices.worldToScreen(x, y, target->x, target->y, target->z);
    *y = s16(*y - 16);
}

// ---- Spark effect ---------------------------------------------------------------------

void TrackLevelUpEffectTarget(LevelUpEffectWork* w) { TargetScreen(w->target, &w->targetX, &w->targetY); }

// Places the four sparks around the target and starts the logo as a child task in the effect's own
// pool.
static void LvupEffectInit(void* work, const void* arg) {
    LevelUpEffectWork* w = static_cast<LevelUpEffectWork*>(work);
    const LevelUpEffectArgs* a = static_cast<const LevelUpEffectArgs*>(arg);
    memset(w, 0, sizeof(*w));
    w->target = a->target;
    // The position from the arguments is the fallback; tracking replaces it when the target can be
    // projected.
    w->targetX = s16(a->x);
    w->targetY = s16(a->y);
    TrackLevelUpEffectTarget(w);
    w->radius = START_RADIUS;
    // Sparks and logo both draw from this one tile block and palette, which the effect owns. The
    // language picks the block, so PrizeLanguage must stay within 0 to 4.
    w->tiles = LoadObjTiles(PrizeRom(sLogoTiles[PrizeLanguage()]), LOGO_TILE_BYTES);
    w->palette = LoadObjPalette(PrizeRom(LOGO_PALETTE), 32);
    for (u8 i = 0; i < 4; i++) {
        w->centerX[i] = (s32(w->targetX) << 8) + gLvupEffectStartOffsetX[i];
        w->centerY[i] = (s32(w->targetY) << 8) + gLvupEffectStartOffsetY[i];
        w->angle[i] = gLvupEffectStartAngles[i];
        // Angle 0 points straight up, because the cosine is subtracted from y and screen y grows
        // downwards.
        w->x[i] = w->centerX[i] + w->radius * Sin(w->angle[i]);
        w->y[i] = w->centerY[i] - w->radius * Cos(w->angle[i]);
    }
    w->gatherSteps = GATHER_STEPS;
    TaskPoolInit(&w->pool, 4);
    if (w->target && !sLvupLogoActive) {
        // The logo borrows the tiles and palette and starts at spark 0's height. Its x is
        // corrected to the target's on its first update.
        const LevelUpEffectArgs logo = {w->x[0], w->y[0], 0, w->target, w->tiles, w->palette};
        // Marked active only if the task was really created; the logo's destroy function clears
        // the mark again.
        if (TaskCreate(&w->pool, &gTaskDescLvupLogo, &logo)) sLvupLogoActive = 1;
    }
}

// Frame 0 covers gathering and circling, later frames the scatter. Gathering takes 24 updates and
// circling 71 (the radius starts to shrink on the 42nd and needs 30 to reach 0), so the scatter is
// set up on update 95, well after the 60-update logo has ended.
static u8 LvupEffectUpdate(void* work, Task*) {
    LevelUpEffectWork* w = static_cast<LevelUpEffectWork*>(work);
    TrackLevelUpEffectTarget(w);
    // Must run before the early return below, or the logo would stand still while the sparks
    // gather and circle.
    TaskPoolUpdate(&w->pool);
    const s32 px = s32(w->targetX) << 8, py = s32(w->targetY) << 8;
    if (w->frame == 0) {
        // The target can move, so the goal is computed anew on each update and the remaining step
        // count is passed along with it.
        if (w->gatherSteps > 0) {
            for (u8 i = 0; i < 4; i++) {
                ApproachValue(&w->centerX[i], px, w->gatherSteps);
                ApproachValue(&w->centerY[i], py, w->gatherSteps);
            }
            w->gatherSteps--;
        } else {
            for (u8 i = 0; i < 4; i++) {
                // From here the centres sit exactly on the target and follow it, while the sparks
                // turn around them.
                w->centerX[i] = px;
                w->centerY[i] = py;
                w->angle[i] = u16(w->angle[i] + CIRCLE_SPEED);
            }
            if (w->angle[0] > SHRINK_AFTER_ANGLE && w->radius > 0) w->radius--;
        }
        for (u8 i = 0; i < 4; i++) {
            w->x[i] = w->centerX[i] + w->radius * Sin(w->angle[i]);
            w->y[i] = w->centerY[i] - w->radius * Cos(w->angle[i]);
        }
        // Positions were just computed with radius 0, so all four sparks leave from the same
        // point. The new angles steer sideways movement only; height comes from vy.
        if (w->radius == 0) {
            for (u8 i = 0; i < 4; i++) {
                w->speed[i] = SCATTER_SPEED;
                w->vy[i] = SCATTER_VY;
                w->angle[i] = sScatterAngles[i];
            }
            w->frame = 1;
            w->timer = 0;
        }
        return 1;
    }
    for (u8 i = 0; i < 4; i++) {
        // Starting from -384, vy stays negative for 15 updates, a rise of about 11 pixels, and
        // then the sparks fall faster and faster.
        w->vy[i] += FALL_ACCEL;
        w->y[i] += w->vy[i];
        w->x[i] += (w->speed[i] * Sin(w->angle[i])) >> 8;
    }
    // The picture advances when the timer reaches 8, 16, 24 and so on: frame 1 lasts 8 updates,
    // and at 40 the frame becomes 6, which is no longer drawn. The limit of 127 keeps the signed
    // byte from turning negative.
    if (w->timer > 0 && w->timer % 8 == 0 && w->frame < 127) w->frame++;
    w->timer++;
    // Spark 0 can stand for the others because all share the same starting height and vertical
    // speed. The effect runs on, even with its sparks hidden, until they pass the bottom of the
    // 160-pixel screen.
    return w->y[0] <= (160 << 8);
}

static void LvupEffectDraw(void* work) {
    LevelUpEffectWork* w = static_cast<LevelUpEffectWork*>(work);
    if (w->frame <= SPARK_LAST_FRAME) {
        // Frame records are 10 bytes apart, so frame 2 lies 20 bytes past the language's base
        // address.
        const u16* spark = static_cast<const u16*>(PrizeRom(sSparkFrames[PrizeLanguage()] + 10 * u32(w->frame)));
        for (u8 i = 0; i < 4; i++)
            DrawSprite(s16(w->x[i] >> 8), s16(w->y[i] >> 8), spark, w->tiles, w->palette, nullptr, 0, 20);
    }
    TaskPoolDraw(&w->pool);
}

// The pool goes first because the logo in it borrows the tiles and palette released next. Clearing
// the battle flag lets CreateLevelUpEffectTask start another effect.
static void LvupEffectDestroy(void* work) {
    LevelUpEffectWork* w = static_cast<LevelUpEffectWork*>(work);
    TaskPoolDestroy(&w->pool);
    ReleaseObjGfx(&w->tiles, &w->palette);
    if (gBtlWork) gBtlWork->flags &= ~BTL_FLAG_LEVEL_UP_EFFECT;
}

extern const TaskDesc gTaskDescLVUPEFFECT = {"LVUP_EFFECT",  LvupEffectInit,    LvupEffectUpdate,
                                             LvupEffectDraw, LvupEffectDestroy, sizeof(LevelUpEffectWork)};

// Returns 1 if the effect was started, and 0 if one is already running in this battle, the pool is
// null or the task could not be created.
u8 CreateLevelUpEffectTask(BtlObj* target, TaskPool* pool) {
    sLvupLogoActive = 0;
    if (gBtlWork && (gBtlWork->flags & BTL_FLAG_LEVEL_UP_EFFECT)) return 0;
    // The zero position is a mere placeholder that LvupEffectInit replaces by projecting the
    // target.
    const LevelUpEffectArgs args = {0, 0, 0, target, nullptr, nullptr};
    if (!pool || !TaskCreate(pool, &gTaskDescLVUPEFFECT, &args)) return 0;
    // Set only after creation succeeded, since nothing but the effect's destroy function here
    // clears it; a failed start would otherwise block later ones.
    if (gBtlWork) gBtlWork->flags |= BTL_FLAG_LEVEL_UP_EFFECT;
    return 1;
}

// ---- Rising logo --------------------------------------------------------------------------

static void LvupLogoInit(void* work, const void* arg) {
    LevelUpEffectWork* w = static_cast<LevelUpEffectWork*>(work);
    const LevelUpEffectArgs* a = static_cast<const LevelUpEffectArgs*>(arg);
    memset(w, 0, sizeof(*w));
    w->x[0] = a->x;
    w->y[0] = a->y;
    w->target = a->target;
    w->tiles = a->tiles;
    w->palette = a->palette;
    w->vy[0] = LOGO_VY;
    m4aSongNumStart(SONG_LOGO);
}

// Height follows the logo's own arc while x sticks to the target. Starting at -640 and gaining 25
// per update, it climbs about 33 pixels in 26 updates and then drops. Returns 0 on the 60th
// update.
static u8 LvupLogoUpdate(void* work, Task*) {
    LevelUpEffectWork* w = static_cast<LevelUpEffectWork*>(work);
    w->y[0] += w->vy[0];
    w->vy[0] += FALL_ACCEL;
    // Seeding tx with the current x keeps the logo in place when the target cannot be projected;
    // ty is thrown away.
    s16 tx = s16(w->x[0] >> 8), ty = 0;
    TargetScreen(w->target, &tx, &ty);
    w->x[0] = s32(tx) << 8;
    return ++w->timer < LOGO_FRAMES;
}

static void LvupLogoDraw(void* work) {
    LevelUpEffectWork* w = static_cast<LevelUpEffectWork*>(work);
    DrawSprite(s16(w->x[0] >> 8), s16(w->y[0] >> 8), static_cast<const u16*>(PrizeRomWord(LOGO_FRAME_TABLE, 0)),
               w->tiles, w->palette, nullptr, 0, 10);
}

// The tiles and palette are the spark effect's.
static void LvupLogoDestroy(void*) { sLvupLogoActive = 0; }

// Reuses the spark effect's work struct, of which the logo needs only element 0 of the position
// and speed arrays.
extern const TaskDesc gTaskDescLvupLogo = {"Lvup_Logo",  LvupLogoInit,    LvupLogoUpdate,
                                           LvupLogoDraw, LvupLogoDestroy, sizeof(LevelUpEffectWork)};

// ---- Stat message ---------------------------------------------------------------------------

LvupMsgLayout LayOutLvupMsg(u32 language, s16 nameWidth, s16 amountWidth, s16 verbWidth, s16 periodWidth) {
    // Parts are first laid out from 0, then shifted together to centre them. With widths 30
    // (name), 12 (amount), 50 (verb) and 3 (period), a non-German line is 104 wide, so it shifts
    // by 20: name 20, verb 53, amount 109, period 121.
    LvupMsgLayout l = {};
    l.name = 0;
    if (language == LANGUAGE_GERMAN) {
        // German: name, amount, verb; no period.
        l.amount = s16(nameWidth + 3);
        // With the same widths, German gives amount 33, verb 51 and width 101, shifted by 21 to 54
        // and 72.
        l.verb = s16(l.amount + amountWidth + 6);
        l.period = -1;
        l.width = s16(l.verb + verbWidth);
    } else {
        l.verb = s16(nameWidth + 3);
        l.amount = s16(l.verb + verbWidth + 6);
        l.period = s16(l.amount + amountWidth);
        l.width = s16(l.period + periodWidth);
    }
    // Text wider than the span makes this negative, so it sticks out on both sides alike.
    const s16 start = s16((MSG_TEXT_SPAN - l.width) / 2);
    l.name = s16(l.name + start);
    l.amount = s16(l.amount + start);
    l.verb = s16(l.verb + start);
    // The -1 mark must not be shifted, or it would look like a real position.
    if (l.period >= 0) l.period = s16(l.period + start);
    return l;
}

// Max HP wins if both flags are set. With neither flag, the story decides between AP and CP.
static const LocalizedText* StatName(u16 flags) {
    if (flags & STAT_INCREASE_FLAG_MAX_HP) return &gLvupMsgHpTextByLanguage;
    if (flags & STAT_INCREASE_FLAG_DP) return &gLvupMsgDpTextByLanguage;
    return (gGameState.flags & GAME_FLAG_DORRAN) ? &gLvupMsgApTextByLanguage : &gLvupMsgCpTextByLanguage;
}

static void LvupMsgInit(void* work, const void* arg) {
    LvupMsgWork* w = static_cast<LvupMsgWork*>(work);
    const StatIncreaseDisplayArgs* a = static_cast<const StatIncreaseDisplayArgs*>(arg);
    memset(w, 0, sizeof(*w));
    // For example 0x000F8000 splits into flag 0x8000, max HP, and an amount of 15.
    const u16 flags = u16(a->flagsAndAmount);
    w->amount = u16(a->flagsAndAmount >> 16);
    w->active = a->done;
    const u32 lang = PrizeLanguage();
    const bool spanishHp = lang == LANGUAGE_SPANISH && (flags & STAT_INCREASE_FLAG_MAX_HP);
    const LocalizedText* verb = spanishHp ? &gLvupMsgHpIncreasedTextByLanguage : &gLvupMsgIncreasedTextByLanguage;
    static const u8 kPeriod[] = ".";
    w->counts[0] = LoadTextSlots(GetLocalizedString(StatName(flags)), w->slots[0]);
    // The cast keeps just the low 8 bits of the amount.
    w->counts[1] = LoadTwoDigitTextSlots(u8(w->amount), w->slots[1]);
    w->counts[2] = LoadTextSlots(GetLocalizedString(verb), w->slots[2]);
    // A count of 0 makes the draw function skip the period, so its position of -1 is never used in
    // German.
    w->counts[3] = lang == LANGUAGE_GERMAN ? 0 : LoadTextSlots(kPeriod, w->slots[3]);
    w->textPalette = LoadTextPalette(1);
    w->tiles = LoadObjTiles(PrizeRom(MSG_BOX_TILES), 1920);
    // Needs the slots loaded above, because the widths are measured from them.
    const LvupMsgLayout l = LayOutLvupMsg(
        lang, s16(GetTextSlotsWidth(w->slots[0], w->counts[0])), s16(GetTextSlotsWidth(w->slots[1], w->counts[1])),
        s16(GetTextSlotsWidth(w->slots[2], w->counts[2])), s16(GetTextSlotsWidth(w->slots[3], w->counts[3])));
    w->x = s32(l.name) << 8;
    w->x2 = s32(l.amount) << 8;
    w->x3 = s32(l.verb) << 8;
    w->x4 = s32(l.period) << 8;
    w->y = MSG_BOX_START_Y << 8;
    w->y2 = MSG_TEXT_START_Y << 8;
    w->slideSteps = MSG_SLIDE_STEPS;
}

// Box and text both travel 98 pixels in 14 updates, which keeps the text 6 pixels above the box's
// position. The sound plays once, on the update after the slide.
static u8 LvupMsgUpdate(void* work, Task*) {
    LvupMsgWork* w = static_cast<LvupMsgWork*>(work);
    if (w->slideSteps > 0) {
        ApproachValue(&w->y, MSG_BOX_Y << 8, w->slideSteps);
        ApproachValue(&w->y2, MSG_TEXT_Y << 8, w->slideSteps);
        w->slideSteps--;
    } else if (!w->soundPlayed) {
        w->soundPlayed = 1;
        m4aSongNumStart(SONG_MESSAGE);
    }
    // The message lives while the owner's byte is nonzero; clearing the byte, or passing a null
    // pointer, ends it even during the slide.
    const u8* done = w->active;
    return done && *done != 0;
}

static void LvupMsgDraw(void* work) {
    LvupMsgWork* w = static_cast<LvupMsgWork*>(work);
    DrawSprite(MSG_BOX_X, s16(w->y >> 8), static_cast<const u16*>(PrizeRomWord(MSG_BOX_FRAME_TABLE, 0)), w->tiles,
               w->textPalette, nullptr, 0, 41);
    const s16 y = s16(w->y2 >> 8);
    const s32 xs[4] = {w->x, w->x2, w->x3, w->x4};
    for (u8 i = 0; i < 4; i++)
        if (w->counts[i]) DrawTextSlots(s16(xs[i] >> 8), y, w->slots[i], w->textPalette, 40, w->counts[i]);
}

static void LvupMsgDestroy(void* work) {
    LvupMsgWork* w = static_cast<LvupMsgWork*>(work);
    for (u8 i = 0; i < 4; i++) FreeTextSlots(w->slots[i], w->counts[i]);
    // Box and text share the text palette, so it is released here together with the box tiles,
    // after the text slots.
    ReleaseObjGfx(&w->tiles, &w->textPalette);
}

extern const TaskDesc gTaskDescLvupMsg = {"Lvup msg",  LvupMsgInit,    LvupMsgUpdate,
                                          LvupMsgDraw, LvupMsgDestroy, sizeof(LvupMsgWork)};

// ---- Sleight information --------------------------------------------------------------------

static void StockInfoInit(void* work, const void* arg) {
    StockInfoWork* w = static_cast<StockInfoWork*>(work);
    memset(w, 0, sizeof(*w));
    w->active = static_cast<const StatIncreaseDisplayArgs*>(arg)->done;
    TaskPoolInit(&w->pool, 1);
    w->tiles = LoadObjTiles(PrizeRom(INFO_TILES), 4768);
    w->palette = LoadObjPalette(PrizeRom(INFO_PALETTE), 32);
    // These palettes stay out of fades for as long as the panel exists; StockInfoDestroy includes
    // them again.
    for (u32 slot = 16; slot < 32; slot++) FadeSetPaletteExcluded(slot, 1);
    w->x = INFO_X << 8;
    w->y = INFO_START_Y << 8;
    w->timer = INFO_STEPS;
    const u16 milestone = gGameState.progression.levelMilestone;
    // The sleight is learned as soon as the panel is created, before its help text appears.
    // Milestones above 10 teach nothing.
    if (milestone <= 10) LearnStock(sLevelUpStocks[milestone]);
}

// The owner's byte is not checked until the 16-step slide is over, so clearing it early does not
// cut the slide short.
static u8 StockInfoUpdate(void* work, Task*) {
    StockInfoWork* w = static_cast<StockInfoWork*>(work);
    if (w->timer > 0) {
        ApproachValue(&w->y, INFO_Y << 8, w->timer);
        if (--w->timer == 0) {
            m4aSongNumStart(SONG_MESSAGE);
            // Still the milestone that StockInfoInit taught from, because it is raised only when
            // the panel is destroyed. Sleight and help text therefore match.
            const u16 milestone = gGameState.progression.levelMilestone;
            const u16 help = milestone < 12 ? sLevelUpStockHelpIndices[milestone] : 0xFFFF;
            // Runs once, on the update that ends the slide, and fills the pool's single place.
            if (help != 0xFFFF) gCardServices.createStockHelp(&w->pool, help, 0, 0, 80);
        }
        return 1;
    }
    const u8* active = w->active;
    if (!active || *active == 0) return 0;
    TaskPoolUpdate(&w->pool);
    return 1;
}

static void StockInfoDraw(void* work) {
    StockInfoWork* w = static_cast<StockInfoWork*>(work);
    DrawSprite(s16(w->x >> 8), s16(w->y >> 8), static_cast<const u16*>(PrizeRomWord(INFO_FRAME_TABLE, 0)), w->tiles,
               w->palette, nullptr, 0, 50);
    TaskPoolDraw(&w->pool);
}

static void StockInfoDestroy(void* work) {
    StockInfoWork* w = static_cast<StockInfoWork*>(work);
    TaskPoolDestroy(&w->pool);
    ReleaseObjGfx(&w->tiles, &w->palette);
    for (u32 slot = 16; slot < 32; slot++) FadeSetPaletteExcluded(slot, 0);
    // Moves on to the next sleight last; raising it earlier would make the update function pick
    // the wrong help topic.
    gGameState.progression.levelMilestone++;
}

extern const TaskDesc gTaskDescStockInfo = {"StockInfo",   StockInfoInit,    StockInfoUpdate,
                                            StockInfoDraw, StockInfoDestroy, sizeof(StockInfoWork)};

// ---- Help texts ---------------------------------------------------------------------------

const char* GetCardHelpText(u16 helpIndex, u8 line) {
    // Returns null for a topic of 85 or more (0xFFFF included), an empty topic entry, a line past
    // the topic's count or a missing text, so callers must check the result.
    const CardHelpDef* def = helpIndex < CARD_HELP_TOPICS ? gCardHelpDefs[helpIndex] : nullptr;
    if (!def || line >= def->textCount) return nullptr;
    const LocalizedText* text = def->texts[line];
    return text ? text->strings[PrizeLanguage()] : nullptr;
}

// Gives 0 for an unknown or empty topic, so a loop over its lines simply does nothing.
u8 GetCardHelpTextCount(u16 helpIndex) {
    const CardHelpDef* def = helpIndex < CARD_HELP_TOPICS ? gCardHelpDefs[helpIndex] : nullptr;
    return def ? def->textCount : 0;
}
