// The level-up screen: slides over the frozen battle, offers the story's
// three stats, applies the chosen one and repeats while levels are pending.
#include "asset_addresses.h"
#include "card/level_up.h"

#include <cstring>
#include <initializer_list>

#include "asset_addresses.h"
#include "bg.h"
#include "btl_dorran_anims.h"
#include "btl_keldan_anims.h"
#include "card/card_battle.h"
#include "card/card_services.h"
#include "card/prize_assets.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "pallet.h"
#include "fade.h"
#include "game_state.h"
#include "game_state_services.h"
#include "gba/io_reg.h"
#include "key.h"
#include "level_up_poses.h"
#include "lib/m4a.h"
#include "port/harness.h"
#include "port/port.h"
#include "port/wideview.h"
#include "records/battle_work.h"
#include "sprite.h"
#include "vtrans.h"

// Runs the level-up screen as one task on a LevelUpWork. Level_Up_0 loads what lasts for the whole
// screen, and Level_Up_1 loads the background and then the pictures before it steps through slide
// in, select, result and slide out. Motion is driven by step counters: each state passes the steps
// left to ApproachValue, counts down, and moves on at 0. Result applies the choice to the saved
// progression and takes one off the pending levels; SlideOut then either closes the screen or
// resets the layout for another round. Level_Up_2 draws from the positions the states leave
// behind, and Level_Up_3 gives everything back.
#define SONG_MOVE 101
#define SONG_CONFIRM 102
#define SONG_LEVEL_UP 148
#define LOAD_WAIT 8
#define STEPS 16
#define CURSOR_STEPS 8
#define BLINK_PERIOD 32
#define EFFECT_X 192
#define EFFECT_Y 60
#define MAX_HP_LIMIT 560
#define CP_LIMIT 1900
#define AP_LIMIT 30
#define DP_LIMIT 300
#define LABEL_UNAVAILABLE 6
#define BATTLE_LAYER0_ID 151
// The screen's background layer: tiles, overlays, palettes and maps.
#define BG_TILES 0x094D27C4u
#define BG_TILES_SIZE 11264
#define BG_OVERLAY_OFFSET 9216
#define BG_OVERLAY_SIZE 2048
#define BG_LABEL_OFFSET 2048
#define BG_LABEL_SIZE 3072
#define BG_ICON_SIZE 288
#define BG_PALETTE_BANK 10
#define MAP_BLANK AssetAddr(ASSET_DEFAULT_BG_MAP)
#define MAP_STATS 0x09532624u
#define MAP_RESULT 0x09532124u
#define PICTURE_BYTES 3200
#define LABEL_BYTES 1280
#define LANGUAGE_ITALIAN 3
#define CURSOR_TILES AssetAddr(ASSET_SMALL_HAND_CURSOR_TILES)
#define CURSOR_PALETTE AssetAddr(ASSET_SMALL_HAND_CURSOR_PALETTE)
#define CURSOR_ANIMS AssetAddr(ASSET_SMALL_HAND_CURSOR_ANIMS)
#define CURSOR_FRAMES AssetAddr(ASSET_SMALL_HAND_CURSOR_FRAMES)
#define CURSOR_ANIM 2
#define CURSOR_TILES_SIZE 960
#define CHOSEN_CURSOR_TILES_SIZE 128
#define CHOSEN_CURSOR_X 136
#define HEADER_PALETTE 0x09546DE4u
#define BAR_TILES_SIZE 960
#define BAR_X 128
#define BAR_REPEAT_X 256
#define PLAYER_HIDDEN_X 452
#define PLAYER_SHOWN_X 190
#define PLAYER_SHOWN_Y 80
#define PLAYER_GONE_X 446
#define PLAYER_GONE_Y 72
#define PALETTE_BYTES 32

// Indexed by levelMilestone, the number of AP raises already taken: at milestone 3 the next one
// needs level 15. ApplyChoice moves the milestone on after each AP raise.
constexpr s16 sLevelUpApLevels[LEVEL_UP_AP_LEVELS] = {2,  5,  10, 15, 20, 25, 30, 35, 40, 45,
                                                      50, 55, 60, 65, 70, 75, 80, 85, 90, 95};
// Also indexed by levelMilestone. At milestone 1 the row needs level 7, so level 13 passes, while
// the last entry asks for level 999.
constexpr u16 sLevelUpStockLevels[12] = {2, 7, 12, 17, 22, 27, 32, 37, 42, 47, 52, 999};
constexpr s16 sLevelUpCursorY[LEVEL_UP_ROWS] = {30, 78, 128};
static constexpr u16 sLevelUpHeaderTileSizesByLanguage[5] = {1280, 1280, 1408, 1280, 1280};
// Label frames by row: first story, second story.
static constexpr u8 sLabelFrames[2][LEVEL_UP_ROWS] = {{0, 1, 2}, {3, 4, 5}};

// Language 0 uses the base tiles as they are, so its entry is 0 and LoadScreenLayer must not copy
// from it.
static constexpr u32 sBgOverlays[5] = {0, 0x094D53C4u, 0x094D6BC4u, 0x094D63C4u, 0x094D5BC4u};
static constexpr u32 sBgLabelTiles[5] = {0x094CF704u, 0x094D72E4u, 0x094DB664u, 0x094D9FE4u, 0x094D8964u};
static constexpr u32 sBgIcons[6] = {0x094D1D84u, 0x094D2184u, 0x094D2584u, 0x094D1EA4u, 0x094D22A4u, 0x094D26A4u};
// The six icons lie end to end, 288 bytes apart, from byte 32 to 1760. They stay below the label
// tiles at 2048 and leave the first tile alone.
static constexpr u16 sBgIconOffsets[6] = {32, 320, 608, 896, 1184, 1472};
static constexpr u32 sBgPalettes[2] = {0x09546F04u, 0x09546F84u};
static constexpr u32 sOptionMaps[LEVEL_UP_ROWS] = {0x09531224u, 0x09531724u, 0x09531C24u};
// Option pictures by story: tiles and frame table (Italian has its own).
static constexpr u32 sPictureTiles[2][2] = {{0x0916C228u, 0x09172200u}, {0x09168E6Au, 0x091759BAu}};
static constexpr u32 sPictureFrames[2][2] = {{0x09F760F4u, 0x09F7626Cu}, {0x09F760D4u, 0x09F762A4u}};
static constexpr u32 sPicturePalettes[2] = {0x09546E04u, 0x09546DA4u};
static constexpr u32 sLabelPalettes[2] = {0x09546E84u, 0x09546EC4u};
static BgMapBlock sLevelUpMapBlocks[2] = {};  // the blank map, then the stats, a row's or the result map

static PlayerProgression* Progress() { return &gGameState.progression; }
static bool IsDorran() { return gGameState.flags & GAME_FLAG_DORRAN; }

// The screen's sprite palettes stay bright while the battle behind darkens.
static ObjPalette* LoadBrightPalette(const void* src) {
    ObjPalette* p = LoadObjPalette(src, PALETTE_BYTES);
    // The fade numbers the 16 background palettes first, so sprite palette n is entry n + 16.
    if (p) FadeSetPaletteExcluded(p->index + 16, 1);
    return p;
}

// The exclusion is lifted before the palette is given up; otherwise the next owner of that bank
// would not fade. The slot is cleared, so a second call finds null and does nothing.
static void ReleaseBrightPalette(GbaPtr<ObjPalette>* slot) {
    if (ObjPalette* p = *slot) {
        FadeSetPaletteExcluded(p->index + 16, 0);
        ReleaseObjPalette(p);
    }
    *slot = nullptr;
}

u8 IsLevelUpStockUnlocked() {
    const PlayerProgression* p = Progress();
    return p->levelMilestone < 12 && p->level >= sLevelUpStockLevels[p->levelMilestone];
}

// The AP table ends at milestone 19; later milestones never unlock AP.
u8 IsLevelUpApUnlocked() {
    const PlayerProgression* p = Progress();
    return p->levelMilestone < LEVEL_UP_AP_LEVELS && s16(p->level) >= sLevelUpApLevels[p->levelMilestone];
}

// The caps are tested on the value before the raise, so a max HP of 559 is still offered. Row 1 of
// the second story needs both AP below its cap and a level that has reached the next AP milestone;
// row 2 of the first story depends on milestone and level alone.
u8 IsLevelUpRowAvailable(u8 row) {
    const PlayerProgression* p = Progress();
    switch (row) {
        case 0: return p->maxHp < MAX_HP_LIMIT;
        case 1: return IsDorran() ? p->ap < AP_LIMIT && IsLevelUpApUnlocked() : p->cp < CP_LIMIT;
        case 2:
            return IsDorran() ? p->dp < DP_LIMIT
                              : p->levelMilestone < LEVEL_UP_MILESTONES_STOCK && IsLevelUpStockUnlocked();
        default: return 0;
    }
}

// ---- Digits and rows ---------------------------------------------------------------

static void SplitDigits(u16* out, u32 value, u8 n) {
    // Fills from the last digit backwards, keeping leading zeros and dropping digits that do not
    // fit: 80 in three places gives 0, 8, 0.
    for (s32 i = n - 1; i >= 0; i--) {
        out[i] = u16(value % 10);
        value /= 10;
    }
}

static void RefreshDigits(LevelUpWork* w) {
    const PlayerProgression* p = Progress();
    SplitDigits(w->levelDigits, p->level, 3);
    SplitDigits(w->maxHpDigits, u16(p->maxHp), 3);
    SplitDigits(w->cpDigits, u16(p->cp), 4);
    SplitDigits(w->dpDigits, u16(p->dp), 3);
    SplitDigits(w->apDigits, u16(p->ap), 2);
}

static void EvaluateRows(LevelUpWork* w) {
    // The cursor starts on the first available row and stays at LEVEL_UP_ROW_NONE when there is
    // none, which the later states have to allow for.
    w->cursor = LEVEL_UP_ROW_NONE;
    for (u8 r = 0; r < LEVEL_UP_ROWS; r++) {
        w->optionEnabled[r] = IsLevelUpRowAvailable(r);
        if (w->optionEnabled[r] && w->cursor == LEVEL_UP_ROW_NONE) w->cursor = s8(r);
    }
}

// The next available row in a direction, wrapping; the row itself when alone.
static s8 NextRow(const LevelUpWork* w, s8 from, s8 dir) {
    s8 r = from < 0 ? 0 : from;
    for (u8 i = 0; i < LEVEL_UP_ROWS; i++) {
        // LEVEL_UP_ROWS is added first because the remainder of a negative number is negative: up
        // from row 0 gives (0 - 1 + 3) % 3 = 2. The third try comes back to the starting row, so
        // the loop looks at each row once.
        r = s8((r + dir + LEVEL_UP_ROWS) % LEVEL_UP_ROWS);
        if (w->optionEnabled[r]) return r;
    }
    return from;
}

static u8 LabelFrameOf(const LevelUpWork* w, u8 row) {
    return w->optionEnabled[row] ? sLabelFrames[IsDorran() ? 1 : 0][row] : LABEL_UNAVAILABLE;
}

// The two maps stand side by side. At scroll 0 the blank one fills the view, and SlideIn scrolls
// by 256 to bring in the second, so changing the second map swaps the panel in place.
static void ShowMaps(const LevelUpWork* w, u32 second) {
    sLevelUpMapBlocks[0] = GBA_PTR(const u16, MAP_BLANK);
    sLevelUpMapBlocks[1] = GBA_PTR(const u16, second);
    SetBgMapBlocks(w->bgLayer, sLevelUpMapBlocks, 2, 1);
}

static void CopyTiles(const LevelUpWork* w, u32 src, u32 offset, u32 size) {
    RequestDma3Copy(GBA_PTR(const void, src), GetBgCharBase(w->bgLayer) + offset, size);
}

// The tiles of the language and story, the palettes in banks 10-13, the maps.
static void LoadScreenLayer(LevelUpWork* w) {
    const u32 lang = PrizeLanguage();
    CopyTiles(w, BG_TILES, 0, BG_TILES_SIZE);
    // The order matters, because the later copies overwrite parts of the base tiles. The overlay
    // replaces the last 2048 bytes, 9216 to 11264, and the labels replace 2048 to 5120.
    if (lang != 0) CopyTiles(w, sBgOverlays[lang], BG_OVERLAY_OFFSET, BG_OVERLAY_SIZE);
    CopyTiles(w, sBgLabelTiles[lang], BG_LABEL_OFFSET, BG_LABEL_SIZE);
    if (IsDorran())
        for (u8 i = 0; i < 6; i++) CopyTiles(w, sBgIcons[i], sBgIconOffsets[i], BG_ICON_SIZE);
    // The destination counts in 16-bit colours, so 16 * 10 is the start of bank 10, and 128 bytes
    // fill four banks of 32 bytes. The loop below keeps the same four out of the fade.
    LoadPalette(GBA_PTR(const void, sBgPalettes[IsDorran() ? 1 : 0]), GBA_PTR(u16, BG_PLTT) + 16 * BG_PALETTE_BANK,
                128);
    ShowMaps(w, MAP_STATS);
    for (u32 bank = BG_PALETTE_BANK; bank < BG_PALETTE_BANK + 4; bank++) FadeSetPaletteExcluded(bank, 1);
}

// Boss arenas keep their own layers: the screen borrows one by battle; an
// ordinary battle moves its stage to layer 2 and frees layers 0 and 1.
static void PrepareScreenLayer(LevelUpWork* w) {
    const u32 battle = gBtlWork ? gBtlWork->battleId : 0;
    w->bgLayer = 1;
    // Each of these battles gets its own map and tile blocks, and battle 151 uses layer 0 instead
    // of 1. Other boss battles skip SetupBg and keep the setup layer 1 already has. Every case
    // then gets a blank map, so nothing old shows when the layer is used.
    if (w->bossBattle) {
        if (battle == 148)
            SetupBg(1, 2, 26, BG_PALETTE_BANK);
        else if (battle == 152)
            SetupBg(1, 1, 24, BG_PALETTE_BANK);
        else if (battle == BATTLE_LAYER0_ID) {
            w->bgLayer = 0;
            SetupBg(0, 0, 26, BG_PALETTE_BANK);
        }
        LoadBgMap(w->bgLayer, GBA_PTR(const void, MAP_BLANK), 2048);
        DisableBg(w->bgLayer);
        return;
    }
    // Sets video mode 1, where layers 0 and 1 are text layers and layer 2 is the one that can
    // rotate and scale. Layer 3 is not shown in that mode, so its control, matrix and origin
    // registers are copied to layer 2 to keep the stage on screen.
    gDispCnt = u16((gDispCnt & ~7) | 1);
    gBg2Cnt = gBg3Cnt;
    gBg2PA = gBg3PA;
    gBg2PB = gBg3PB;
    gBg2PC = gBg3PC;
    gBg2PD = gBg3PD;
    gBg2X = gBg3X;
    gBg2Y = gBg3Y;
    SetupBg(1, 2, 24, BG_PALETTE_BANK);
    SetupBg(0, 2, 25, BG_PALETTE_BANK);
    LoadBgMap(1, GBA_PTR(const void, MAP_BLANK), 2048);
    LoadBgMap(0, GBA_PTR(const void, MAP_BLANK), 2048);
    DisableBg(0);
    DisableBg(1);
    // Bit 6 is the low bit of the blend mode field; clearing it turns alpha blending, mode 1, into
    // no effect.
    gBldCnt = u16(gBldCnt & ~0x40);
}

static const u16* LabelFrame(u8 frame) {
    const void* table = PrizeAssetByLanguage(ASSET_LEVEL_UP_OPTION_SPRITES_BY_LANGUAGE);
    return table ? static_cast<const u16*>(PrizeRomWord(u32(reinterpret_cast<uintptr_t>(table)), frame)) : nullptr;
}

// The three option pictures of the story, their palettes and the label frames.
static void LoadPictures(LevelUpWork* w) {
    const u8 story = IsDorran() ? 1 : 0, italian = PrizeLanguage() == LANGUAGE_ITALIAN;
    for (u8 r = 0; r < LEVEL_UP_ROWS; r++) {
        ObjTiles* t = AllocSpriteFrameTiles(PICTURE_BYTES);
        UpdateSpriteFrameTiles(t, static_cast<const u16*>(PrizeRomWord(sPictureFrames[story][italian], r)),
                               PrizeRom(sPictureTiles[story][italian]));
        w->tilesPalettes[r] = t;
        // The label tiles are only reserved here. Their frames depend on which rows are available,
        // so ShowLabels fills them after EvaluateRows at the end of the slide in.
        w->tiles5[r] = AllocSpriteFrameTiles(LABEL_BYTES);
    }
    // The second palette follows 32 bytes after the first and colours the chosen picture once the
    // choice is confirmed.
    for (u8 i = 0; i < 2; i++) w->picturePalettes[i] = LoadBrightPalette(PrizeRom(sPicturePalettes[story] + 32 * i));
}

// The selection cursor, or once a row is chosen the chosen-row cursor; both
// play their animation from the start.
static void LoadCursor(LevelUpWork* w, bool chosen) {
    ReleaseObjTiles(w->tiles);
    w->tiles = nullptr;
    ReleaseBrightPalette(&w->palette3);
    if (chosen) {
        w->tiles = LoadObjTiles(PrizeAsset(ASSET_LEVEL_UP_CHOSEN_CURSOR_TILES), CHOSEN_CURSOR_TILES_SIZE);
        w->palette3 = LoadBrightPalette(PrizeAsset(ASSET_LEVEL_UP_CHOSEN_CURSOR_PALETTE));
        AnimInit(&w->anim, static_cast<const AnimTableEntry*>(PrizeAsset(ASSET_LEVEL_UP_CHOSEN_CURSOR_ANIMS)),
                 static_cast<const AnimGfxEntry*>(PrizeAsset(ASSET_LEVEL_UP_CHOSEN_CURSOR_FRAMES)));
    } else {
        w->tiles = LoadObjTiles(PrizeRom(CURSOR_TILES), CURSOR_TILES_SIZE);
        w->palette3 = LoadBrightPalette(PrizeRom(CURSOR_PALETTE));
        AnimInit(&w->anim, static_cast<const AnimTableEntry*>(PrizeRom(CURSOR_ANIMS)),
                 static_cast<const AnimGfxEntry*>(PrizeRom(CURSOR_FRAMES)));
    }
    if (w->anim.anims) AnimStart(&w->anim, chosen ? 0 : CURSOR_ANIM, 0);
    // The first frame is fetched at once, so the draw has a sprite before the next AnimUpdate.
    w->gfx2 = AnimGetGfx(&w->anim);
}

static void ReleaseCursor(LevelUpWork* w) {
    ReleaseObjTiles(w->tiles);
    w->tiles = nullptr;
    ReleaseBrightPalette(&w->palette3);
    // With null tables Level_Up_1 finds no frames and leaves the animation alone until LoadCursor
    // sets it up again.
    AnimInit(&w->anim, nullptr, nullptr);
    w->gfx2 = nullptr;
}

// The character's battle sprite in its stand pose or its cheer, streamed
// into the screen's own tile slot.
static void SetPlayerPose(LevelUpWork* w, bool cheer) {
    u32 frames, anims, tiles;
    u8 id;
    if (IsDorran()) {
        const DorranAnimSet& a = gDorranAnims[cheer ? LEVEL_UP_DORRAN_CHEER_ANIM : LEVEL_UP_DORRAN_POSE_ANIM];
        frames = a.frames, anims = a.anims, tiles = a.tiles, id = a.animId;
    } else {
        const KeldanAnimRef& r = gKeldanAnims[cheer ? LEVEL_UP_KELDAN_CHEER_ANIM : LEVEL_UP_KELDAN_POSE_ANIM];
        const KeldanAnimSet& a = gKeldanAnimSets[r.set];
        frames = a.frames, anims = a.anims, tiles = a.tiles, id = r.animId;
    }
    // The pose loops, while the cheer plays once. The Dorran table holds the animation id with the
    // tables; the Keldan one names a shared set and an id within it. LoadPlayer must have reserved
    // tiles4 and initialized anim2 before this is called.
    AnimChangeWithTables(&w->anim2, id, cheer ? 0 : ANIM_FLAG_LOOP, static_cast<const AnimTableEntry*>(PrizeRom(anims)),
                         static_cast<const AnimGfxEntry*>(PrizeRom(frames)));
    if (ObjTiles* t = w->tiles4) SetObjTileSource(t, PrizeRom(tiles));
    w->gfx = AnimGetGfx(&w->anim2);
}

static void LoadPlayer(LevelUpWork* w) {
    w->tiles4 = AllocObjTiles(IsDorran() ? BTL_TILES_DORRAN : BTL_TILES_KELDAN, nullptr);
    w->palette5 = LoadBrightPalette(PrizeRom(IsDorran() ? DORRAN_PALETTE_ADDR : KELDAN_PALETTE_ADDR));
    AnimInit(&w->anim2, nullptr, nullptr);
    SetPlayerPose(w, false);
}

// Runs between two levels and again when the task ends, so every slot is cleared after its
// release. Level_Up_1 also relies on the null in tilesPalettes[0] to load the pictures again. The
// header tiles in slot 6 are not touched, as they last for the whole screen.
static void ReleasePictures(LevelUpWork* w) {
    for (u8 r = 0; r < LEVEL_UP_ROWS; r++) {
        if (ObjTiles* t = w->tilesPalettes[r]) ReleaseObjTiles(t);
        if (ObjTiles* t = w->tiles5[r]) ReleaseObjTiles(t);
        w->tilesPalettes[r] = nullptr;
        w->tiles5[r] = nullptr;
    }
    for (GbaPtr<ObjPalette>* p : {&w->picturePalettes[0], &w->picturePalettes[1], &w->palette, &w->palette2})
        ReleaseBrightPalette(p);
}

// The rows' labels (frame 6 where unavailable) and the story's label palettes.
static void ShowLabels(LevelUpWork* w) {
    const u8 story = IsDorran() ? 1 : 0;
    const void* tiles = PrizeAssetByLanguage(ASSET_LEVEL_UP_OPTION_TILES_BY_LANGUAGE);
    for (u8 r = 0; r < LEVEL_UP_ROWS; r++)
        if (ObjTiles* t = w->tiles5[r]) UpdateSpriteFrameTiles(t, LabelFrame(LabelFrameOf(w, r)), tiles);
    if (!w->palette) w->palette = LoadBrightPalette(PrizeRom(sLabelPalettes[story]));
    if (!w->palette2) w->palette2 = LoadBrightPalette(PrizeRom(sLabelPalettes[story] + 32));
}

// Puts everything at its starting place for a slide in. With bars false the two bars stay where
// they are, which is how a further level starts while the screen is still up.
static void ResetLayout(LevelUpWork* w, bool bars) {
    w->slideSteps = 24;
    w->headerSteps = STEPS;
    for (s8& s : w->optionSteps) s = STEPS;
    w->playerSteps = STEPS;
    if (bars) {
        w->barSteps = STEPS;
        w->topBarX = w->bottomBarX = 128;
        w->topBarY = -8 << 8;
        w->bottomBarY = 160 << 8;
    }
    for (u8 r = 0; r < LEVEL_UP_ROWS; r++) {
        w->bonusX[r] = -128;
        w->bonusY[r] = s16(16 + 48 * r);
        w->textX[r] = 8;
        w->textY[r] = s16(31 + 48 * r);
    }
    w->statsOffsetX = 256;
    w->cursorX = 132;
    w->cursorY = 30;
    w->headerX = -128;
    w->bgScrollX = 0;
    w->state = LEVEL_UP_STATE_SLIDE_IN;
    w->timer = 0;
    w->applied = 0;
    w->effectShown = 0;
    w->closing = 0;
    w->nextStep = 0;
    // Only the second load is asked for again. The background tiles stay in place, but Level_Up_1
    // waits and then reloads the pictures and the cursor.
    w->loaded[1] = 0;
    for (u8& e : w->optionEnabled) e = 1;
    RefreshDigits(w);
}

// ApproachValue works on an s32, so the 16-bit field goes through a wider copy.
static void Move16(s16* v, s32 target, s8 steps) {
    s32 x = *v;
    ApproachValue(&x, target, steps);
    *v = s16(x);
}

// ---- States --------------------------------------------------------------------------

static void SlideIn(LevelUpWork* w) {
    if (w->playerSteps > 0) {
        ApproachValue(&w->playerX, PLAYER_SHOWN_X << 8, w->playerSteps);
        ApproachValue(&w->playerY, PLAYER_SHOWN_Y << 8, w->playerSteps);
        w->playerSteps--;
    }
    // The bars hold up the rest: the panel starts to move only once their 16 steps are done. The
    // player moves alongside them.
    if (w->barSteps > 0) {
        ApproachValue(&w->topBarY, 0, w->barSteps);
        ApproachValue(&w->bottomBarY, 152 << 8, w->barSteps);
        w->barSteps--;
        return;
    }
    if (w->slideSteps > 0) {
        Move16(&w->bgScrollX, 256, w->slideSteps);
        Move16(&w->statsOffsetX, 0, w->slideSteps);
        w->slideSteps--;
        // The stages overlap. The header joins on the 12th of the panel's 24 frames, when 12 steps
        // are left, and the pictures join on the header's 9th, when 7 are left.
        if (w->slideSteps > 12) return;
    }
    if (w->headerSteps > 0) {
        Move16(&w->headerX, 0, w->headerSteps);
        w->headerSteps--;
        if (w->headerSteps > 7) return;
    }
    // The pictures come in one after another, each starting when the one
    // before has fewer than 8 steps left.
    for (u8 r = 0; r < LEVEL_UP_ROWS; r++) {
        // Row 0 reaches 7 steps on its 9th frame and row 1 starts in that same pass, so the rows
        // begin 8 frames apart and all three take 32 frames.
        if (r > 0 && w->optionSteps[r - 1] >= 8) break;
        if (w->optionSteps[r] > 0) {
            Move16(&w->bonusX[r], 16, w->optionSteps[r]);
            w->optionSteps[r]--;
        }
    }
    if (w->optionSteps[LEVEL_UP_ROWS - 1] > 0) return;
    w->state = LEVEL_UP_STATE_SELECT;
    // The rows are evaluated first, since both the labels and the cursor's place follow from the
    // result. Without an available row the stats map stays up.
    EvaluateRows(w);
    ShowLabels(w);
    w->cursorSteps = 0;
    if (w->cursor != LEVEL_UP_ROW_NONE) {
        w->cursorY = sLevelUpCursorY[w->cursor];
        ShowMaps(w, sOptionMaps[w->cursor]);
    }
}

static void Select(LevelUpWork* w) {
    const u16 repeat = GetKeysRepeat();
    s8 row = w->cursor;
    // Key repeat lets a held direction walk on through the rows, and down wins when both are held.
    // The step is taken before the A test below, so A in the same frame confirms the new row.
    if (repeat & DPAD_DOWN)
        row = NextRow(w, w->cursor, 1);
    else if (repeat & DPAD_UP)
        row = NextRow(w, w->cursor, -1);
    if (row != w->cursor) {
        m4aSongNumStart(SONG_MOVE);
        w->cursor = row;
        w->cursorSteps = CURSOR_STEPS;
        ShowMaps(w, sOptionMaps[row]);
    }
    if (w->cursorSteps > 0 && w->cursor != LEVEL_UP_ROW_NONE) {
        Move16(&w->cursorY, sLevelUpCursorY[w->cursor], w->cursorSteps);
        w->cursorSteps--;
    }
    if (++w->blinkTimer >= BLINK_PERIOD) {
        w->blinkTimer = 0;
        w->blinkOn ^= 1;
    }
    // With no row available, A goes on without a raise.
    if (repeat & A_BUTTON) {
        m4aSongNumStart(SONG_CONFIRM);
        ShowMaps(w, MAP_RESULT);
        // Prepares what Result expects: all rows with the same 16 steps, a timer at 0, and both
        // one-time flags cleared.
        for (s8& s : w->optionSteps) s = STEPS;
        LoadCursor(w, true);
        w->cursorX = CHOSEN_CURSOR_X;
        w->cursorSteps = STEPS;
        SetPlayerPose(w, true);
        w->state = LEVEL_UP_STATE_RESULT;
        w->timer = 0;
        w->effectShown = 0;
        w->applied = 0;
    }
}

static void StartStatMessage(LevelUpWork* w, u16 flags, u16 amount) {
    // The flags go in the low half and the amount in the high half: 15 HP gives 0x000F0000 plus
    // the flag. The task also gets the address of messageActive, which Result clears when the
    // player goes on.
    const StatIncreaseDisplayArgs args = {&w->messageActive, u32(flags) | (u32(amount) << 16)};
    TaskCreate(&w->pool, &gTaskDescLvupMsg, &args);
}

static void ApplyChoice(LevelUpWork* w) {
    // Set before a task is created, because the task is given a pointer to it; the default case
    // takes it back.
    w->messageActive = 1;
    switch (w->cursor) {
        case 0:
            LevelUpMaxHp();
            StartStatMessage(w, STAT_INCREASE_FLAG_MAX_HP, 15);
            break;
        case 1:
            if (IsDorran()) {
                LevelUpAp();
                // Moves on to the next entry of the AP table. After a first raise at level 2 the
                // row needs level 5; without this step the same entry would unlock AP at every
                // level.
                Progress()->levelMilestone++;
                StartStatMessage(w, 0, 1);
            } else {
                LevelUpCp();
                StartStatMessage(w, 0, 25);
            }
            break;
        case 2:
            if (IsDorran()) {
                LevelUpDp();
                StartStatMessage(w, STAT_INCREASE_FLAG_DP, 2);
            } else {
                const StatIncreaseDisplayArgs args = {&w->messageActive, 0};
                TaskCreate(&w->pool, &gTaskDescStockInfo, &args);
            }
            break;
        default: w->messageActive = 0; break;  // nothing was available
    }
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u level up row %d level %d", unsigned(gFrameCounter), int(w->cursor),
                int(Progress()->level));
    RefreshDigits(w);
}

static void Result(LevelUpWork* w) {
    if (!w->effectShown) {
        w->effectShown = 1;
        const LevelUpEffectArgs args = {EFFECT_X, EFFECT_Y, 0, nullptr, nullptr, nullptr};
        // In a battle the flag keeps the effect from being created twice, and it is set only when
        // the task was really created. Without a battle record there is nowhere to keep it, so
        // effectShown alone decides. The sound plays either way.
        if (gBtlWork && !(gBtlWork->flags & BTL_FLAG_LEVEL_UP_EFFECT)) {
            if (TaskCreate(&w->pool, &gTaskDescLVUPEFFECT, &args)) gBtlWork->flags |= BTL_FLAG_LEVEL_UP_EFFECT;
        } else if (!gBtlWork) {
            TaskCreate(&w->pool, &gTaskDescLVUPEFFECT, &args);
        }
        m4aSongNumStart(SONG_LEVEL_UP);
    }
    for (u8 r = 0; r < LEVEL_UP_ROWS; r++) {
        if (w->optionSteps[r] <= 0) continue;
        // With no row chosen the cursor is negative and matches none, so all three rows leave to
        // the left.
        const bool chosen = r == w->cursor;
        Move16(&w->bonusX[r], chosen ? 32 : -256, w->optionSteps[r]);
        Move16(&w->textX[r], chosen ? 49 : -248, w->optionSteps[r]);
        w->optionSteps[r]--;
    }
    // All rows started with the same count, so row 0 stands for the three. The raise comes once
    // they are in place, and applied keeps later frames from raising the stat again.
    if (w->optionSteps[0] == 0 && !w->applied) {
        w->applied = 1;
        ApplyChoice(w);
        w->cursorSteps = STEPS;
    }
    if (w->cursorSteps > 0) {
        Move16(&w->cursorY, 48, w->cursorSteps);
        w->cursorSteps--;
    }
    // The wait counts from the start of this state, slide included. After it a fresh press is
    // needed; holding A from the selection is not enough.
    if (w->timer < LEVEL_UP_RESULT_FRAMES) {
        w->timer++;
        return;
    }
    if (!(GetKeysPressed() & A_BUTTON)) return;
    m4aSongNumStart(SONG_CONFIRM);
    ShowMaps(w, MAP_STATS);
    w->headerSteps = w->slideSteps = STEPS;
    // Only the chosen row still has to leave, as the others are already off to the left.
    if (w->cursor >= 0) w->optionSteps[w->cursor] = STEPS;
    w->barSteps = STEPS;
    w->state = LEVEL_UP_STATE_SLIDE_OUT;
    w->messageActive = 0;
    u8* pending = BtlPendingLevelUps();
    // The count includes the level just handled. With 2 pending, one is left and closing becomes 2
    // for another round; with 1 it becomes 1 and the screen closes. A null pointer closes as well,
    // and a count of 0 is not lowered, as the u8 would wrap to 255.
    const u8 left = pending ? *pending : 1;
    if (pending && *pending > 0) --*pending;
    w->closing = left <= 1 ? 1 : 2;
    w->nextStep = 0;
}

// 0 when the screen has closed.
static u8 SlideOut(LevelUpWork* w) {
    // With no row chosen row 0 stands in, so the index stays in range.
    const s8 row = w->cursor >= 0 ? w->cursor : 0;
    if (w->optionSteps[row] > 0) {
        Move16(&w->bonusX[row], -128, w->optionSteps[row]);
        Move16(&w->textX[row], -248, w->optionSteps[row]);
        w->optionSteps[row]--;
    }
    if (w->closing == 2) {
        if (w->optionSteps[row] > 0) return 1;
        // The next level: everything but the bars starts over, rows re-evaluated.
        ReleasePictures(w);
        ReleaseCursor(w);
        ResetLayout(w, false);
        // Result set 16 bar steps for a closing that does not happen here, and ResetLayout leaves
        // them alone when bars is false. Left standing, they would delay the next slide in by 16
        // frames.
        w->barSteps = 0;
        SetPlayerPose(w, false);
        return 1;
    }
    // The header leaves together with the panel and the player, as this block does not return. The
    // bars wait until the panel is gone.
    if (w->headerSteps > 0) {
        Move16(&w->headerX, -128, w->headerSteps);
        w->headerSteps--;
    }
    if (w->slideSteps > 0) {
        Move16(&w->bgScrollX, 0, w->slideSteps);
        Move16(&w->statsOffsetX, 256, w->slideSteps);
        ApproachValue(&w->playerX, PLAYER_GONE_X << 8, w->slideSteps);
        ApproachValue(&w->playerY, PLAYER_GONE_Y << 8, w->slideSteps);
        w->slideSteps--;
        return 1;
    }
    if (w->barSteps > 0) {
        ApproachValue(&w->topBarY, -8 << 8, w->barSteps);
        ApproachValue(&w->bottomBarY, 160 << 8, w->barSteps);
        w->barSteps--;
        return 1;
    }
    // The task stays alive while a fade is still running.
    return FadeIsActive();
}

// ---- Task functions --------------------------------------------------------------------

static void Level_Up_0(void* work, const void*) {
    LevelUpWork* w = static_cast<LevelUpWork*>(work);
    memset(w, 0, sizeof(*w));
    PortBgSplit(0, 146);
    PortBgSplit(1, 146);
    PortBgSplitBands(0, 1);
    PortBgSplitBands(1, 1);
    PortBgClip(gBtlWork && gBtlWork->battleId == BATTLE_LAYER0_ID ? 0 : 1, 1);
    if (gCardBattleState) gCardBattleState->levelUpShown = 1;
    w->tilesPalettes[6] = LoadObjTiles(PrizeAssetByLanguage(ASSET_LEVEL_UP_HEADER_TILES_BY_LANGUAGE),
                                       sLevelUpHeaderTileSizesByLanguage[PrizeLanguage()]);
    w->palette4 = LoadBrightPalette(PrizeRom(HEADER_PALETTE));
    w->tiles2 = LoadObjTiles(PrizeAsset(ASSET_LEVEL_UP_BAR_TILES), BAR_TILES_SIZE);
    TaskPoolInit(&w->pool, 10);
    LoadPlayer(w);
    const BtlObj* body = gBtlWork ? static_cast<const BtlObj*>(gBtlWork->actor) : nullptr;
    // The sprite starts where the battle shows the character, so it seems to walk out of the
    // scene. With no actor, or with the field hidden, it comes in from beyond the right edge.
    if (body && !(gBtlWork->flags & BTL_FLAG_FIELD_HIDDEN)) {
        s16 sx, sy;
        gCardServices.worldToScreen(&sx, &sy, body->x, body->y, body->z);
        w->playerX = s32(sx) << 8;
        w->playerY = s32(sy) << 8;
    } else {
        w->playerX = PLAYER_HIDDEN_X << 8;
        w->playerY = PLAYER_SHOWN_Y << 8;
    }
    w->bossBattle = gBtlWork && (gBtlWork->flags & BTL_FLAG_BOSS_BATTLE);
    PrepareScreenLayer(w);
    ResetLayout(w, true);
}

static u8 Level_Up_1(void* work, Task*) {
    LevelUpWork* w = static_cast<LevelUpWork*>(work);
    TaskPoolUpdate(&w->pool);
    // Each load waits for 8 updates, which spreads the work: the background comes on the 8th, the
    // pictures and cursor on the 16th, and the states start on the 17th. For a further level
    // loaded[0] is still set, so only the second wait runs.
    if (!w->loaded[0] || !w->loaded[1]) {
        if (++w->timer < LOAD_WAIT) return 1;
        w->timer = 0;
        if (!w->loaded[0]) {
            w->loaded[0] = 1;
            LoadScreenLayer(w);
        } else {
            w->loaded[1] = 1;
            if (!w->tilesPalettes[0]) LoadPictures(w);
            LoadCursor(w, false);
            FadeToAmount(0, 8, 16);
        }
        return 1;
    }
    if (w->anim.frames) w->gfx2 = AnimUpdate(&w->anim);
    if (w->anim2.frames) w->gfx = AnimUpdate(&w->anim2);
    if (w->loaded[0]) SetBgScroll(w->bgLayer, w->bgScrollX, 0);
    switch (w->state) {
        case LEVEL_UP_STATE_SLIDE_IN: SlideIn(w); break;
        case LEVEL_UP_STATE_SELECT: Select(w); break;
        case LEVEL_UP_STATE_RESULT: Result(w); break;
        case LEVEL_UP_STATE_SLIDE_OUT: return SlideOut(w);
        default: break;
    }
    return 1;
}

#define HEADER_FRAME 10
// One frame table serves both uses: frames 0 to 9 are the digits, and HEADER_FRAME is the heading.
static const u16* HeaderFrame(u32 i) {
    const void* table = PrizeAssetByLanguage(ASSET_LEVEL_UP_HEADER_SPRITES_BY_LANGUAGE);
    return table ? static_cast<const u16*>(PrizeRomWord(u32(reinterpret_cast<uintptr_t>(table)), i)) : nullptr;
}

// Digits 8 pixels apart, ending at x 230, shifted with the stats panel.
static void DrawNumber(const LevelUpWork* w, const u16* digits, u8 n, s16 y, s16 m) {
    for (u8 i = 0; i < n; i++) {
        // Three digits land at x 214, 222 and 230. While the panel is away statsOffsetX is 256,
        // which puts them past the right edge.
        const s16 x = s16(230 - 8 * (n - 1 - i) + w->statsOffsetX + m);
        DrawSprite(x, y, HeaderFrame(digits[i]), w->tilesPalettes[6], w->palette4, nullptr, 0, 50);
    }
}

static void DrawDigits(const LevelUpWork* w, s16 m) {
    // The level is split into three digits but shown with two, so the hundreds place is skipped.
    DrawNumber(w, w->levelDigits + 1, 2, 17, m);
    if (IsDorran()) {
        DrawNumber(w, w->maxHpDigits, 3, 106, m);
        DrawNumber(w, w->apDigits, 2, 122, m);
        DrawNumber(w, w->dpDigits, 3, 137, m);
    } else {
        DrawNumber(w, w->maxHpDigits, 3, 111, m);
        DrawNumber(w, w->cpDigits, 4, 132, m);
    }
}

static void Level_Up_2(void* work) {
    LevelUpWork* w = static_cast<LevelUpWork*>(work);
    PortScreenBegin();
    // The margin keeps both sides at the edges of a widened view: the header, cursor and rows on
    // the left subtract it, and the digits and the player on the right add it.
    const s16 m = s16(PortScreenMarginX());
    if (w->state == LEVEL_UP_STATE_SLIDE_IN || w->state == LEVEL_UP_STATE_SLIDE_OUT)
        DrawSprite(s16(w->headerX - m), 0, HeaderFrame(HEADER_FRAME), w->tilesPalettes[6], w->palette4, nullptr, 0, 50);
    if ((w->state == LEVEL_UP_STATE_SELECT || w->state == LEVEL_UP_STATE_RESULT) && w->cursor != LEVEL_UP_ROW_NONE)
        DrawSprite(s16(w->cursorX - m), w->cursorY, w->gfx2, w->tiles, w->palette3, nullptr, 0, 40);
    DrawDigits(w, m);
    const bool picked = w->state == LEVEL_UP_STATE_RESULT || w->state == LEVEL_UP_STATE_SLIDE_OUT;
    for (u8 r = 0; r < LEVEL_UP_ROWS; r++) {
        const bool chosen = picked && r == w->cursor;
        DrawSpriteFrameTiles(s16(w->bonusX[r] - m), w->bonusY[r], w->tilesPalettes[r],
                             w->picturePalettes[chosen ? 1 : 0], nullptr, 0, 50);
        const bool lit = (w->state == LEVEL_UP_STATE_SELECT && r == w->cursor) || chosen;
        // The lit label is drawn further right and higher than the rest. In the selection row 0
        // goes from (11, 29) to (13, 27) when the cursor is on it.
        const s16 dx = w->state == LEVEL_UP_STATE_SELECT ? (lit ? 5 : 3) : (chosen ? 4 : 2);
        const s16 dy = w->state == LEVEL_UP_STATE_SELECT ? (lit ? 4 : 2) : (chosen ? 3 : 1);
        DrawSpriteFrameTiles(s16(w->textX[r] + dx - m), s16(w->textY[r] - dy), w->tiles5[r],
                             lit ? w->palette : w->palette2, nullptr, 0, 40);
    }
    // A widened view shows the bars again on each side.
    const s16 repeats = m > 0 ? 1 : 0;
    // In a widened view k runs from -1 to 1 and the bars stand at x -128, 128 and 384; otherwise
    // only at 128.
    for (s16 k = s16(-repeats); k <= repeats; k++) {
        const s16 x = s16(BAR_X + k * BAR_REPEAT_X);
        DrawSprite(x, s16(w->topBarY >> 8), PrizeFrame(ASSET_LEVEL_UP_BAR_FRAMES, 0), w->tiles2, w->palette4, nullptr,
                   0x400, 51);
        DrawSprite(x, s16(w->bottomBarY >> 8), PrizeFrame(ASSET_LEVEL_UP_BAR_FRAMES, 1), w->tiles2, w->palette4,
                   nullptr, 0x400, 51);
    }
    DrawSprite(s16((w->playerX >> 8) + m), s16(w->playerY >> 8), w->gfx, w->tiles4, w->palette5, nullptr, 0x400, 40);
    // The effect, message and sleight window belong to the panel too: drawn
    // outside it they sit under its layers, which a boss's kept stage fills.
    TaskPoolDraw(&w->pool);
    PortScreenEnd();
}

static void Level_Up_3(void* work) {
    LevelUpWork* w = static_cast<LevelUpWork*>(work);
    PortBgSplit(0, 0);
    PortBgSplit(1, 0);
    PortBgSplitBands(0, 0);
    PortBgSplitBands(1, 0);
    // The pool goes first, since its message tasks hold a pointer into this work record.
    TaskPoolDestroy(&w->pool);
    ReleasePictures(w);
    // ReleasePictures has already cleared the picture slots, so this frees only what is left, such
    // as the header tiles in slot 6, and nothing twice.
    for (GbaPtr<ObjTiles>& t : w->tilesPalettes)
        if (ObjTiles* p = t) ReleaseObjTiles(p), t = nullptr;
    if (ObjTiles* p = w->tiles2) ReleaseObjTiles(p);
    ReleaseCursor(w);
    ReleaseBrightPalette(&w->palette4);
    ReleaseObjTiles(w->tiles4);
    w->tiles4 = nullptr;
    ReleaseBrightPalette(&w->palette5);
    // Lets banks 10 to 13 fade again, undoing what LoadScreenLayer set.
    for (u32 bank = 10; bank < 14; bank++) FadeSetPaletteExcluded(bank, 0);
}

// A const at namespace scope is private to its source file by default; extern makes the descriptor
// visible to the others.
extern const TaskDesc gTaskDescLevelUp = {"Level_Up", Level_Up_0, Level_Up_1,
                                          Level_Up_2, Level_Up_3, sizeof(LevelUpWork)};
