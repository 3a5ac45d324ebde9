/*
 * Runs three tasks, each through a TaskDesc with a set-up, an update, a draw and a clean-up. The
 * two text boxes load their text, tiles and palettes once in set-up, keep them in the work struct,
 * draw from it and give them back in clean-up. The spotlight draws no sprites: it loads a
 * background layer and blends it in over 30 updates while the picture fades to black, then
 * reverses both once its end flag reads 1. A palette that set-up takes out of the fades has to be
 * put back by clean-up, since the exclusion is kept outside the task.
 */
#include "card/card_name_display.h"

#include <cstdint>

#include "bg.h"
#include "card/btl_art.h"
#include "card/card_def.h"
#include "card/deck_menu.h"
#include "engine_regs.h"
#include "engine_math.h"
#include "fade.h"
#include "gba/memory.h"
#include "main.h"
#include "pallet.h"
#include "port/port.h"
#include "port/wideview.h"
#include "sprite.h"

#define MSG_BOX_TILE_BYTES 4032
#define LARGE_BOX_TILE_BYTES 6144
#define LANGUAGE_FRENCH 1
#define LANGUAGE_SPANISH 4
#define SPANISH_SUFFIX_GAP 3
#define TEXT_PRIORITY 30
#define SPOTLIGHT_TILE_BYTES 3232
#define SPOTLIGHT_MAP_BYTES 2048
#define SPOTLIGHT_BANK 13
#define SPOTLIGHT_STEPS 30
// In the blend control register 0x41 is BG0 as first target with alpha blending on, and 0x0E00 is
// BG1 to BG3 as second targets.
#define SPOTLIGHT_BLEND 0x0E41  // BG0 over BG1-BG3
#define SPOTLIGHT_FULL 0x1000

// The fade counts background and object palettes as one row of 32 banks, so object palette 2 is
// bank 18. A palette that failed to load (null) is skipped.
static void SetTextPaletteFaded(const ObjPalette* p, u8 excluded) {
    if (p) FadeSetPaletteExcluded(16 + p->index, excluded);
}

static const u16* Frame0(AssetId table) { return BtlAssetFrame(table, 0); }

// ---- Card name display ---------------------------------------------------------------------

static void DispCardname_0(void* work, const void* arg) {
    DispCardnameWork* w = static_cast<DispCardnameWork*>(work);
    InitTextSlots(w->textSlots, CARD_NAME_SLOTS);
    w->textPalette = LoadTextPalette(TEXT_PALETTE_WHITE);
    SetTextPaletteFaded(w->textPalette, 1);
    w->textSlotCount = LoadTextSlotsBounded(static_cast<const u8*>(arg), w->textSlots, CARD_NAME_SLOTS);
    w->tiles = LoadObjTiles(BtlAsset(ASSET_MSG_BOX_TILES), MSG_BOX_TILE_BYTES);
    w->palette = LoadObjPalette(BtlAsset(ASSET_CARD00_PALETTE), 32);
    // Centres the text on the 240-pixel screen: a name 100 pixels wide starts at x = 70. The width
    // is known only once the slots are loaded.
    w->x = s16((240 - GetTextSlotsWidth(w->textSlots, w->textSlotCount)) / 2);
}

// The box has nothing to advance between draws. The CardName descriptor shares this update.
static u8 DispCardname_1(void*, Task*) { return 1; }

static void DispCardname_2(void* work) {
    DispCardnameWork* w = static_cast<DispCardnameWork*>(work);
    DrawTextSlots(w->x, 120, w->textSlots, w->textPalette, 50, w->textSlotCount);
    DrawSprite(120, 125, Frame0(ASSET_MSG_BOX_FRAMES), w->tiles, w->palette, nullptr, 0, 55);
}

// The text palette goes back into the fades before its release, because the bank number is read
// from the palette itself.
static void DispCardname_3(void* work) {
    DispCardnameWork* w = static_cast<DispCardnameWork*>(work);
    FreeTextSlots(w->textSlots, w->textSlotCount);
    ReleaseObjTiles(w->tiles);
    SetTextPaletteFaded(w->textPalette, 0);
    ReleaseObjPalette(w->textPalette);
    ReleaseObjPalette(w->palette);
}

const TaskDesc gTaskDescDispCardname = {"DispCardname", DispCardname_0, DispCardname_1,
                                        DispCardname_2, DispCardname_3, sizeof(DispCardnameWork)};

// Returns null when the pool has no room, after logging it, so the caller has to cope with a
// missing display.
Task* CreateCardNameDisplay(TaskPool* pool, const void* name) {
    Task* t = TaskCreate(pool, &gTaskDescDispCardname, name);
    if (!t) PortLog("card: no room for the card name display");
    return t;
}

// ---- Premium result message ------------------------------------------------------------------

static const u8* CardNameText(const CardDef* def) {
    // The name is stored as a console address and is turned into a pointer only if it lies in ROM,
    // end excluded. No card, or a name outside that range, gives null.
    return def && def->name >= ROM_START && def->name < ROM_END ? GBA_PTR(const u8, def->name) : nullptr;
}

static void CardName_0(void* work, const void*) {
    CardNameWork* w = static_cast<CardNameWork*>(work);
    InitTextSlots(w->textSlots, CARD_NAME_SLOTS);
    InitTextSlots(w->textSlots2, CARD_NAME_SLOTS);
    InitTextSlots(w->textSlots3, CARD_NAME_SLOTS);
    w->textPalette = LoadTextPalette(TEXT_PALETTE_WHITE);
    w->palette = LoadTextPalette(TEXT_PALETTE_YELLOW);
    const u8* message = reinterpret_cast<const u8*>(GetLocalizedString(&gPremiumCardMessageTextByLanguage));
    const u8* suffix = reinterpret_cast<const u8*>(GetLocalizedString(&gPremiumCardNameSuffixByLanguage));
    w->textSlotCount = LoadTextSlotsBounded(CardNameText(GetPremireSelectedCardDef()), w->textSlots, CARD_NAME_SLOTS);
    w->textSlotCount2 = LoadTextSlotsBounded(message, w->textSlots2, CARD_NAME_SLOTS);
    w->textSlotCount3 = LoadTextSlotsBounded(suffix, w->textSlots3, CARD_NAME_SLOTS);
    s32 nameWidth = GetTextSlotsWidth(w->textSlots, w->textSlotCount);
    // The name is centred in 230 pixels, not 240, so it sits 5 pixels left of the message's
    // centre. A name 80 wide gets nameX 75; the suffix then starts at 155, or at 72 in Spanish.
    w->nameX = s16((230 - nameWidth) / 2);
    w->messageX = s16((240 - GetTextSlotsWidth(w->textSlots2, w->textSlotCount2)) / 2);
    // French follows the name with its suffix, Spanish puts its mark in front.
    w->suffixX = gLanguage == LANGUAGE_SPANISH ? s16(w->nameX - SPANISH_SUFFIX_GAP) : s16(w->nameX + nameWidth);
    w->tiles = LoadObjTiles(BtlAsset(ASSET_LARGE_DIALOG_BOX_TILES), LARGE_BOX_TILE_BYTES);
    w->palette2 = LoadObjPalette(BtlAsset(ASSET_CARD00_PALETTE), 32);
    // Only the box palette and the white text palette are taken out of the fades; CardName_3
    // undoes exactly these two.
    SetTextPaletteFaded(w->palette2, 1);
    SetTextPaletteFaded(w->textPalette, 1);
}

static void CardName_2(void* work) {
    CardNameWork* w = static_cast<CardNameWork*>(work);
    DrawSprite(120, 126, Frame0(ASSET_LARGE_DIALOG_BOX_FRAMES), w->tiles, w->palette2, nullptr, 0, 50);
    // The name uses the yellow palette, the suffix beside it and the message below the white one.
    // Both boxes give their text a lower priority number than the box sprite.
    DrawTextSlots(w->nameX, 115, w->textSlots, w->palette, TEXT_PRIORITY, w->textSlotCount);
    DrawTextSlots(w->suffixX, 115, w->textSlots3, w->textPalette, TEXT_PRIORITY, w->textSlotCount3);
    DrawTextSlots(w->messageX, 130, w->textSlots2, w->textPalette, TEXT_PRIORITY, w->textSlotCount2);
}

static void CardName_3(void* work) {
    CardNameWork* w = static_cast<CardNameWork*>(work);
    FreeTextSlots(w->textSlots, w->textSlotCount);
    FreeTextSlots(w->textSlots2, w->textSlotCount2);
    FreeTextSlots(w->textSlots3, w->textSlotCount3);
    ReleaseObjTiles(w->tiles);
    SetTextPaletteFaded(w->palette2, 0);
    SetTextPaletteFaded(w->textPalette, 0);
    ReleaseObjPalette(w->palette2);
    ReleaseObjPalette(w->textPalette);
    ReleaseObjPalette(w->palette);
}

const TaskDesc gTaskDescCardName = {"CardName", CardName_0, DispCardname_1,
                                    CardName_2, CardName_3, sizeof(CardNameWork)};

// ---- Spotlight ---------------------------------------------------------------------------

static void SetSpotlightAlpha(SpotlightWork* w) {
    // Drops the fraction of both 8.8 weights and packs them as the register wants: first target in
    // the low byte, second in the high byte. Full weight is 16, so 0x1000 and 0x1000 give 0x1010.
    w->bldAlpha = u16((w->blendA >> 8) | ((w->blendB >> 8) & 0xFF) << 8);
    gBldAlpha = w->bldAlpha;
}

static void SpotLight_0(void* work, const void* arg) {
    SpotlightWork* w = static_cast<SpotlightWork*>(work);
    PortSetSpotlight(1);
    w->ownEndFlag = 0;
    // `arg` is the owner's end flag, polled on later updates, so it must outlive the task. Without
    // one the flag is the work's own byte, set to 0 here.
    w->endFlag = arg ? static_cast<u8*>(const_cast<void*>(arg)) : &w->ownEndFlag;
    LoadBgTiles(0, BtlAsset(ASSET_SPOT_LIGHT_TILES), SPOTLIGHT_TILE_BYTES);
    LoadPalette(BtlAsset(ASSET_SPOT_LIGHT_PALETTE), GBA_PTR(void, PLTT_START + 32u * SPOTLIGHT_BANK), 32);
    // Excluded before the fade to black starts, so the spotlight layer keeps its colours while the
    // rest darkens.
    FadeSetPaletteExcluded(SPOTLIGHT_BANK, 1);
    LoadBgMap(0, BtlAsset(ASSET_SPOT_LIGHT_MAP), SPOTLIGHT_MAP_BYTES);
    SetBgScroll(0, 0, 0);
    w->steps = SPOTLIGHT_STEPS;
    // The second target keeps full weight throughout; only blendA moves, from 0 up and later back
    // to 0.
    w->blendB = SPOTLIGHT_FULL;
    w->blendA = 0;
    FadeStartOut(FADE_MODE_BLACK, SPOTLIGHT_STEPS);
    gBldCnt = SPOTLIGHT_BLEND;
}

// Takes over as the update once the end flag was seen. `steps` is passed on before it is lowered,
// so successive calls hand over 30, 29 and so on down to 1, then 0.
static u8 SpotLightFadeOut(void* work, Task*) {
    SpotlightWork* w = static_cast<SpotlightWork*>(work);
    ApproachValue(&w->blendA, 0, w->steps);
    if (w->steps > 0) w->steps--;
    SetSpotlightAlpha(w);
    return 1;
}

static u8 SpotLight_1(void* work, Task* task) {
    SpotlightWork* w = static_cast<SpotlightWork*>(work);
    // Only the exact value 1 ends the light. The way back starts from whatever blendA has reached,
    // so ending it halfway through the rise causes no jump.
    if (*w->endFlag.get() == 1) {
        FadeStartIn(FADE_MODE_BLACK, SPOTLIGHT_STEPS);
        w->steps = SPOTLIGHT_STEPS;
        gBldCnt = SPOTLIGHT_BLEND;
        // From the next update on SpotLightFadeOut runs instead, and the end flag is no longer
        // read.
        SetTaskUpdate(task, SpotLightFadeOut);
        return 1;
    }
    ApproachValue(&w->blendA, SPOTLIGHT_FULL, w->steps);
    // Once the 30 steps are used up this update stops writing gBldAlpha.
    if (w->steps > 0) {
        w->steps--;
        SetSpotlightAlpha(w);
    }
    return 1;
}

static void SpotLight_3(void*) {
    PortSetSpotlight(0);
    FadeSetPaletteExcluded(SPOTLIGHT_BANK, 0);
}

const TaskDesc gTaskDescSpotLight = {"SpotLight", SpotLight_0, SpotLight_1,
                                     nullptr,     SpotLight_3, sizeof(SpotlightWork)};
