// What the card battle reports in words: the sleight-name banner of each side
// (the two alternate every 32 frames), the enemy-card effect banner with its
// remaining count (blinking faster as it runs out; clears a spent effect), and
// the value popup over a raised card.
#include <cstring>

#include "card/btl_hud_art.h"
#include "card/card_battle.h"
#include "card/card_hud.h"
#include "card/card_play.h"
#include "engine_math.h"
#include "gba/divide.h"
#include "main.h"
#include "msg/text.h"
#include "port/wideview.h"
#include "records/battle_work.h"

// Runs short-lived tasks that put battle events on screen: a sleight name for each side, the
// enemy-card effect in force and a number that rises from a point. Each task loads its graphics
// when it starts, is checked every frame and ends itself by returning 0 from its update. The
// banners compare what they were started with against the shared card battle state, so a change
// there is what closes them. The effect banner also writes back, clearing an effect whose count
// has run out. Its two update functions hand the task to each other while a random effect is being
// drawn.
#define BANNER_TILES 960
#define UNIT_TILES 32
#define EXP_DIGIT_TILES 864
#define BANNER_WORD_START 0x100
#define EXP_GLYPH_LEFT 15
#define EXP_GLYPH_RIGHT 14
#define EXP_GLYPH_DIGIT 4

// Both assets are tables with one entry per language: one leads to the language's tiles, the other
// to its list of frames, from which index picks one. The chosen frame's tiles are copied into the
// block the caller allocated.
static void StreamLanguageFrame(ObjTiles* tiles, AssetId tileTables, AssetId frameTables, u32 index) {
    const void* src = HudLanguageTable(tileTables, gLanguage);
    const u16* frame = HudTableFrame(HudLanguageTable(frameTables, gLanguage), index);
    UpdateSpriteFrameTiles(tiles, frame, src);
}

// ---- Sleight name banner ---------------------------------------------------------------

static u16 SideStockName(u8 side) {
    const CardBattleState* s = gCardBattleState;
    return side == CARD_SIDE_DORRAN ? s->dorranStockName : s->keldanStockName;
}

static u8 SideStockNameShown(u8 side) {
    const CardBattleState* s = gCardBattleState;
    return side == CARD_SIDE_DORRAN ? s->dorranStockNameShown : s->keldanStockNameShown;
}

static void StockNameInit(StockNameWork* b, u8 side) {
    memset(b, 0, sizeof *b);
    b->tiles = AllocSpriteFrameTiles(BANNER_TILES);
    // Without the shared state the name is STOCK_NONE, so the tile block stays unfilled and the
    // first update ends the task.
    const u16 name = gCardBattleState ? SideStockName(side) : u16(STOCK_NONE);
    if (name < STOCK_NONE)  // sleights 0-105 have a banner
        StreamLanguageFrame(b->tiles, ASSET_STOCK_NAME_TILES_BY_LANGUAGE, ASSET_STOCK_NAME_FRAMES_BY_LANGUAGE, name);
    b->palette = LoadObjPalette(HudAsset(ASSET_BSTATES_PALETTE), 32);
    b->visible = 1;
    // Remembered so that the update can tell when the side moves on to another sleight.
    b->stockName = name;
}

// Ends the banner when its side's flag drops or the name changes. A new sleight therefore needs a
// new task; this one does not reload its tiles.
static u8 StockNameUpdate(StockNameWork* b, u8 side) {
    if (!gCardBattleState || !SideStockNameShown(side) || SideStockName(side) != b->stockName) return 0;
    // Bit 5 flips every 32 frames. In frames 32-63 it is 1, so the Keldan banner shows and the
    // Dorran one hides. Both read the same counter, which keeps them opposite without any contact
    // between the tasks.
    const bool bit = (gFrameCounter >> 5) & 1;
    b->visible = side == CARD_SIDE_DORRAN ? !bit : bit;
    return 1;
}

static void StockNameDestroy(StockNameWork* b, u8 side) {
    ReleaseSpriteFrameTiles(b->tiles);
    ReleaseObjPalette(b->palette);
    b->tiles = nullptr;
    b->palette = nullptr;
    b->visible = 0;
    // The state may already be freed by the time the banner goes, so it is tested before the
    // side's entries are put back to their starting values.
    if (CardBattleState* s = gCardBattleState) {
        const int i = side == CARD_SIDE_DORRAN ? 1 : 0;
        s->bannerWords[i] = BANNER_WORD_START;
        s->bannerBytes[i] = 0;
    }
}

static void StockNameKeldan_0(void* w, const void*) { StockNameInit(static_cast<StockNameWork*>(w), CARD_SIDE_KELDAN); }
static u8 StockNameKeldan_1(void* w, Task*) {
    return StockNameUpdate(static_cast<StockNameWork*>(w), CARD_SIDE_KELDAN);
}
static void StockNameKeldan_2(void* w) {
    const StockNameWork* b = static_cast<StockNameWork*>(w);
    // The tiles are tested because the draw call below reads their sprite.
    if (!b->visible || !b->tiles) return;
    PortHudBegin(-1, -1);
    DrawSprite(64, 14, b->tiles->sprite, b->tiles, b->palette, nullptr, 0x410, 10);
    PortHudEnd();
}
static void StockNameKeldan_3(void* w) { StockNameDestroy(static_cast<StockNameWork*>(w), CARD_SIDE_KELDAN); }

static void StockNameDorran_0(void* w, const void*) { StockNameInit(static_cast<StockNameWork*>(w), CARD_SIDE_DORRAN); }
static u8 StockNameDorran_1(void* w, Task*) {
    return StockNameUpdate(static_cast<StockNameWork*>(w), CARD_SIDE_DORRAN);
}
static void StockNameDorran_2(void* w) {
    const StockNameWork* b = static_cast<StockNameWork*>(w);
    if (!b->visible || !b->tiles) return;
    // This skips only the drawing. The task lives on, so the banner comes back if the effect ends
    // first.
    if (gDorranBtlWork && gDorranBtlWork->ucEffect == UC_EFFECT_HIDE_SLEIGHTS) return;
    PortHudBegin(0, -1);
    DrawSprite(120, 14, b->tiles->sprite, b->tiles, b->palette, nullptr, 0, 10);
    PortHudEnd();
}
static void StockNameDorran_3(void* w) { StockNameDestroy(static_cast<StockNameWork*>(w), CARD_SIDE_DORRAN); }

const TaskDesc gTaskDescStockNameKeldan = {"StockNameKeldan", StockNameKeldan_0, StockNameKeldan_1,
                                           StockNameKeldan_2, StockNameKeldan_3, sizeof(StockNameWork)};
const TaskDesc gTaskDescStockNameDorran = {"StockNameDorran", StockNameDorran_0, StockNameDorran_1,
                                           StockNameDorran_2, StockNameDorran_3, sizeof(StockNameWork)};

// ---- Enemy-card effect banner --------------------------------------------------------------

static constexpr u8 kUcEffectCountUnits[54] = {6, 6, 0, 6, 6, 6, 6, 6, 0, 6, 6, 6, 6, 6, 6, 5, 6, 6,
                                               3, 6, 6, 6, 0, 4, 6, 6, 4, 4, 5, 6, 6, 6, 0, 0, 0, 6,
                                               6, 6, 6, 6, 6, 2, 6, 0, 0, 2, 3, 5, 1, 0, 2, 6, 0, 6};

// Effects past the table get unit 0, and the work pointer is not used.
u8 GetUcEffectCountUnit(void*, u16 effect) { return effect < 54 ? kUcEffectCountUnits[effect] : 0; }

// Looks at the effect stored in the banner, not the shared one, so it stays true until the shuffle
// update stores the effect that was drawn.
u8 IsUcEffectNameShuffling(void* w) {
    const UcEffectNameWork* b = static_cast<UcEffectNameWork*>(w);
    return (b->side == CARD_SIDE_KELDAN || b->side == CARD_SIDE_DORRAN) && b->effect == UC_EFFECT_RANDOM;
}

u16 GetUcEffectBlinkInterval(u16 count, s32 effectInForce) {
    const u16 start = effectInForce >= 0 && effectInForce < UC_EFFECT_COUNT ? gUcEffectDefs[effectInForce].count : 0;
    // The share of the count that is left, as a fraction of 256, divided by 8. A full count gives
    // 256 >> 3 = 32 frames; 10 left of 20 gives 655360 / 5120 = 128, so 16 frames.
    return u16(u32(DivS32(s32(count) << 16, s32(start) << 8)) >> 3);
}

static void StreamEffectName(UcEffectNameWork* b, u16 effect) {
    const u16 index = effect < UC_EFFECT_COUNT ? gUcEffectDefs[effect].spriteIndex : 0;
    StreamLanguageFrame(b->tiles2, ASSET_UC_EFFECT_NAME_TILES_BY_LANGUAGE, ASSET_UC_EFFECT_NAME_FRAMES_BY_LANGUAGE,
                        index);
}

static void StreamEffectNameAndUnit(UcEffectNameWork* b) {
    StreamEffectName(b, b->effect);
    b->countUnit = GetUcEffectCountUnit(b, b->effect);
    StreamLanguageFrame(b->tiles3, ASSET_UC_EFFECT_COUNT_UNIT_TILES_BY_LANGUAGE,
                        ASSET_UC_EFFECT_COUNT_UNIT_SPRITES_BY_LANGUAGE, b->countUnit);
}

// One side's battle record together with pointers to its live fields in the shared state, so that
// a write through them ends or clears the effect for everyone who reads that state.
struct EffectSide {
    BtlWork* btl;
    u16* effect;
    u8* replaced;
};

// Callers must have checked gCardBattleState first, since the addresses are taken inside it. The
// battle record it returns may be null.
static EffectSide SideOf(const UcEffectNameWork* b) {
    CardBattleState* s = gCardBattleState;
    if (b->side == CARD_SIDE_DORRAN) return {gDorranBtlWork, &s->dorranUcEffect, &s->dorranUcEffectReplaced};
    return {gBtlWork, &s->keldanUcEffect, &s->keldanUcEffectReplaced};
}

// The digits drawn later are filled through this one pointer, so the digit fields must keep their
// order after countThousands. The mask drops the top bit of the count.
static void SplitCount(UcEffectNameWork* b, u16 count) { SplitFourDigits(count & 0x7FFF, &b->countThousands); }

static u8 UCEffectName_1(void* w, Task* task);

// Shows another effect name each frame while the shared effect is still the random one. When a
// real effect takes its place, the banner adopts it and returns to the normal update; an effect of
// 0 ends the banner.
static u8 UpdateUcEffectNameShuffle(void* w, Task* task) {
    UcEffectNameWork* b = static_cast<UcEffectNameWork*>(w);
    if (!gCardBattleState) return 0;
    const EffectSide side = SideOf(b);
    if (*side.effect == UC_EFFECT_RANDOM) {
        StreamEffectName(b, GetNextRandomUcEffect(&b->randomIndex));
        return 1;
    }
    if (*side.effect == 0) {
        *side.replaced = 0;
        return 0;
    }
    // Must be stored before the switch back: UCEffectName_1 would otherwise still see the random
    // effect and return to shuffling.
    b->effect = *side.effect;
    StreamEffectNameAndUnit(b);
    SetTaskUpdate(task, UCEffectName_1);
    return 1;
}

static void UCEffectName_0(void* w, const void* arg) {
    UcEffectNameWork* b = static_cast<UcEffectNameWork*>(w);
    memset(b, 0, sizeof *b);
    // Here arg points to a byte holding the side, which is read during the call and not kept.
    b->side = *static_cast<const u8*>(arg);
    b->blinkInterval = 32;
    b->palette = LoadObjPalette(HudAsset(ASSET_BSTATES_PALETTE), 32);
    b->tiles2 = AllocSpriteFrameTiles(BANNER_TILES);
    b->tiles3 = AllocSpriteFrameTiles(UNIT_TILES);
    b->visible = 1;
    const CardBattleState* s = gCardBattleState;
    if (b->side == CARD_SIDE_DORRAN) {
        b->x = 162;
        b->effect = s ? s->dorranUcEffect : 0;
    } else {
        b->x = 48;
        b->effect = s ? s->keldanUcEffect : 0;
    }
    StreamEffectNameAndUnit(b);
    // With no effect there is nothing to show, and the next update ends the task.
    if (b->effect == 0) b->visible = 0;
    b->tiles = LoadObjTiles(HudAsset(ASSET_BTL_EXP_NEXT_TILES), EXP_DIGIT_TILES);
}

static u8 UCEffectName_1(void* w, Task* task) {
    UcEffectNameWork* b = static_cast<UcEffectNameWork*>(w);
    if (!gCardBattleState) return 0;
    if (IsUcEffectNameShuffling(b)) {
        SplitCount(b, gBtlWork->ucEffectCount);
        SetTaskUpdate(task, UpdateUcEffectNameShuffle);
        return 1;
    }
    const EffectSide side = SideOf(b);
    if (!side.btl) return 0;
    b->blinkInterval = GetUcEffectBlinkInterval(side.btl->ucEffectCount, side.btl->ucEffect);
    // The replaced flag ends the banner even when the effect number is unchanged. It is cleared on
    // the way out so that it does not also end the next banner.
    if (*side.effect == 0 || *side.effect != b->effect || *side.replaced == 1) {
        *side.replaced = 0;
        return 0;
    }
    // The count is spent, so the effect is cleared both in the shared state and in the side's
    // battle record.
    if (side.btl->ucEffectCount == 0) {
        *side.effect = 0;
        side.btl->ucEffect = 0;
        *side.replaced = 0;
        return 0;
    }
    SplitCount(b, side.btl->ucEffectCount);
    b->timer++;
    // The interval reaches 1 or 0 near the end: 1 left of 20 gives 12 >> 3 = 1. The floor keeps
    // each phase at two frames.
    if (b->blinkInterval <= 2) b->blinkInterval = 2;
    // The interval shrinks while the timer runs, so the timer may already be past it; an equality
    // test could miss it.
    if (b->timer >= b->blinkInterval) {
        b->visible ^= 1;
        b->timer = 0;
    }
    return 1;
}

static void UCEffectName_2(void* w) {
    const UcEffectNameWork* b = static_cast<UcEffectNameWork*>(w);
    if (b->visible != 1) return;
    const s16 x = b->x;
    if (b->tiles2) DrawSprite(x, 144, b->tiles2->sprite, b->tiles2, b->palette, nullptr, 0x410, 10);
    // The pieces stand 8 pixels apart from x: left glyph, tens, ones, unit, right glyph.
    DrawSprite(x, 138, HudAssetFrame(ASSET_BTL_EXP_NEXT_FRAMES, EXP_GLYPH_LEFT), b->tiles, b->palette, nullptr, 0x410,
               10);
    // Digit frames start at 4, so a 7 uses frame 11.
    DrawSprite(s16(x + 8), 138, HudAssetFrame(ASSET_BTL_EXP_NEXT_FRAMES, EXP_GLYPH_DIGIT + b->countTens), b->tiles,
               b->palette, nullptr, 0x410, 10);
    DrawSprite(s16(x + 16), 138, HudAssetFrame(ASSET_BTL_EXP_NEXT_FRAMES, EXP_GLYPH_DIGIT + b->countOnes), b->tiles,
               b->palette, nullptr, 0x410, 10);
    if (b->tiles3) DrawSprite(s16(x + 24), 138, b->tiles3->sprite, b->tiles3, b->palette, nullptr, 0x410, 10);
    DrawSprite(s16(x + 32), 138, HudAssetFrame(ASSET_BTL_EXP_NEXT_FRAMES, EXP_GLYPH_RIGHT), b->tiles, b->palette,
               nullptr, 0x410, 10);
}

static void UCEffectName_3(void* w) {
    UcEffectNameWork* b = static_cast<UcEffectNameWork*>(w);
    ReleaseSpriteFrameTiles(b->tiles2);
    ReleaseSpriteFrameTiles(b->tiles3);
    ReleaseObjGfx(&b->tiles, &b->palette);
    b->tiles = b->tiles2 = b->tiles3 = nullptr;
    b->palette = nullptr;
    if (CardBattleState* s = gCardBattleState) {
        s->bannerWords[0] = BANNER_WORD_START;
        s->bannerBytes[0] = 0;
        s->keldanReloadCharging = 0;  // the byte after the two stock-name flags
    }
}

const TaskDesc gTaskDescUCEffectName = {"UCEffectName", UCEffectName_0, UCEffectName_1,
                                        UCEffectName_2, UCEffectName_3, sizeof(UcEffectNameWork)};

// ---- Value popup ----------------------------------------------------------------------------

#define NUMBER_PLUS_STEPS 16

static void NumberPlus_0(void* w, const void* arg) {
    NumberPlusWork* n = static_cast<NumberPlusWork*>(w);
    memset(n, 0, sizeof *n);
    // The arguments are copied after the clear, so the caller's record need not outlive this call.
    memcpy(&n->args, arg, sizeof n->args);
    n->tiles = LoadObjTiles(HudAsset(ASSET_NUMBER_PLUS_TILES), 128);
    n->palette = LoadObjPalette(HudAsset(ASSET_BSTATES_PALETTE), 32);
    n->x = s16(n->args.x >> 8);
    // Positions come in 1/256 pixel. The popup starts 20 pixels above the given point.
    n->y = s16((n->args.y >> 8) - 20);
    n->steps = NUMBER_PLUS_STEPS;
}

static u8 NumberPlus_1(void* w, Task*) {
    NumberPlusWork* n = static_cast<NumberPlusWork*>(w);
    if (n->steps == 0) return 0;
    s32 y = s32(n->y) << 8;
    // The goal is 10240 / 256 = 40 pixels above the given point. With args.y at 100 pixels the
    // popup starts at 80 and heads for 60. The goal is worked out from the untouched arguments, so
    // it does not move with n->y.
    ApproachValue(&y, n->args.y - 10240, n->steps);
    n->y = s16(y >> 8);
    n->steps--;
    return 1;
}

static void NumberPlus_2(void* w) {
    const NumberPlusWork* n = static_cast<NumberPlusWork*>(w);
    DrawSprite(n->x, n->y, HudAssetFrame(ASSET_NUMBER_PLUS_FRAMES, 0), n->tiles, n->palette, nullptr, 0x10, 0);
}

static void NumberPlus_3(void* w) {
    NumberPlusWork* n = static_cast<NumberPlusWork*>(w);
    ReleaseObjGfx(&n->tiles, &n->palette);
}

const TaskDesc gTaskDescNumberPlus = {"NumberPlus", NumberPlus_0, NumberPlus_1,
                                      NumberPlus_2, NumberPlus_3, sizeof(NumberPlusWork)};
