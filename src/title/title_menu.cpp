// The title's main menu (new game, continue, link battle, resume, in one of
// five layouts) and its brightness control on L and R.
#include <cstring>

#include "game_state.h"
#include "gba/io_reg.h"
#include "key.h"
#include "main.h"
#include "port/port.h"
#include "screens_common.h"
#include "title.h"

// Runs the main menu as a task, with the brightness control as a nested task in the menu's own
// pool. The choice lives in the caller's variable, passed as the task argument; the layout is
// fixed from it once at the start. RowsOf turns the layout into matching lists of choices and
// heights, which cursor movement and drawing both use. Moves are written straight back to the
// caller's variable, where the title mode reads them on confirm. A brightness change reloads all
// colours from sTitlePaletteBuffer, so the menu adds its own palettes to that buffer.
static constexpr u32 MENU_ENTRY_TILES[5] = {0x09748BA6u, 0x0974A284u, 0x0974D47Au, 0x0974C504u, 0x0974B306u};
static constexpr u32 MENU_ENTRY_SIZES[5] = {5632, 4000, 3808, 3744, 4384};
static constexpr u32 MENU_ENTRY_PALETTE = 0x0981EEA0u;
static constexpr u32 MENU_CURSOR_TILES = 0x0973F058u;
static constexpr u32 MENU_CURSOR_ANIMS = 0x09F81A04u;
static constexpr u32 MENU_CURSOR_FRAMES = 0x09F819F0u;
static constexpr u32 MENU_HIGHLIGHT_TILES[5] = {0x09741E9Au, 0x09742A74u, 0x0974507Eu, 0x097445ACu, 0x09743812u};
static constexpr u32 MENU_HIGHLIGHT_SIZES[5] = {2848, 3296, 2656, 2592, 3296};
static constexpr u32 MENU_BAR_TILES = 0x09745B92u;
static constexpr u32 MENU_BAR_FRAMES = 0x09F81B0Cu;
static constexpr u32 MENU_CURSOR_PALETTE[2] = {0x0981EE20u, 0x0981EE40u};
static constexpr u32 MENU_BAR_PALETTE[2] = {0x0981EE60u, 0x0981EE80u};

// Other language values read as 0, English, so the tables of five are not overrun.
static u32 Lang() { return gLanguage < 5 ? gLanguage : 0; }

// Called when the menu task starts; the layout then stays the same however the cursor moves.
u8 TitleMenuLayoutFor(s16* choice) {
    switch (*choice) {
        case TITLE_MENU_RESUME: return TITLE_MENU_LAYOUT_SINGLE_RESUME;
        case TITLE_MENU_CONTINUE:
            return gGameState.flags & GAME_FLAG_KELDAN_CLEAR ? TITLE_MENU_LAYOUT_FULL : TITLE_MENU_LAYOUT_BASIC;
        default:
            // The two-story layout has no row for the plain TITLE_MENU_NEW_GAME. Without this
            // change RowOf would fall back to row 0 while the choice still named the plain new
            // game, and confirming at once would skip SetupKeldanNewGame.
            if (gGameState.flags & GAME_FLAG_KELDAN_CLEAR) {
                *choice = TITLE_MENU_NEW_GAME_KELDAN;
                return TITLE_MENU_LAYOUT_NEW_GAME;
            }
            return TITLE_MENU_LAYOUT_SINGLE_NEW_GAME;
    }
}

static const s16 BASIC_ROWS[2] = {TITLE_MENU_NEW_GAME, TITLE_MENU_CONTINUE};
static const s16 NEW_GAME_ROWS[2] = {TITLE_MENU_NEW_GAME_KELDAN, TITLE_MENU_NEW_GAME_DORRAN};
static const s16 SINGLE_NEW_GAME_ROWS[1] = {TITLE_MENU_NEW_GAME};
static const s16 SINGLE_RESUME_ROWS[1] = {TITLE_MENU_RESUME};
static const s16 BASIC_Y[2] = {48, 72};
// Runs parallel to sTitleMenuChoiceOrder: continue is third there, so it is drawn at height 64.
static const s16 FULL_Y[4] = {16, 40, 64, 88};
static const s16 SINGLE_Y[1] = {56};

// Both pointers lead to static arrays of at least count entries, so the struct can be returned by
// value and row i has choice choices[i] at height y[i].
struct LayoutRows {
    const s16* choices;
    const s16* y;
    int count;
};

static LayoutRows RowsOf(u8 layout) {
    switch (layout) {
        case TITLE_MENU_LAYOUT_BASIC: return {BASIC_ROWS, BASIC_Y, 2};
        case TITLE_MENU_LAYOUT_FULL: return {sTitleMenuChoiceOrder, FULL_Y, 4};
        case TITLE_MENU_LAYOUT_NEW_GAME: return {NEW_GAME_ROWS, BASIC_Y, 2};
        case TITLE_MENU_LAYOUT_SINGLE_RESUME: return {SINGLE_RESUME_ROWS, SINGLE_Y, 1};
        // Also catches layout values outside the enum, so callers get at least one row.
        default: return {SINGLE_NEW_GAME_ROWS, SINGLE_Y, 1};
    }
}

// A choice that the layout does not contain counts as row 0, so the result is a valid index in any
// case.
static int RowOf(const LayoutRows& rows, s16 choice) {
    for (int i = 0; i < rows.count; i++)
        if (rows.choices[i] == choice) return i;
    return 0;
}

void TitleMenuMove(u8 layout, s16* choice, u16 pressed) {
    LayoutRows rows = RowsOf(layout);
    // Layouts with one row return here, without a sound and without touching the choice.
    if (rows.count < 2 || !(pressed & (DPAD_UP | DPAD_DOWN))) return;
    int row = RowOf(rows, *choice);
    // Adding the count before the modulo keeps the left side from going negative: up from row 0 of
    // 4 gives (0 + 4 - 1) % 4 = 3. Up wins when both directions are newly pressed.
    row = pressed & DPAD_UP ? (row + rows.count - 1) % rows.count : (row + 1) % rows.count;
    *choice = rows.choices[row];
    PlaySe(SE_CURSOR);
}

static void task_title_menu_0(void* work, const void* arg) {
    auto* w = static_cast<TitleMenuWork*>(work);
    memset(w, 0, sizeof *w);
    // The argument is declared const, but the menu writes through it. It must point to a variable
    // that outlives the task, as the title mode's static sTitleMenuChoice does.
    s16* choice = const_cast<s16*>(static_cast<const s16*>(arg));
    w->choice = choice;
    w->layout = TitleMenuLayoutFor(choice);
    PortLog("title: menu layout %u on choice %d", unsigned(w->layout), int(*choice));
    int art = IsTitleSecondArt() ? 1 : 0;
    // The second art moves the whole menu right by 120 pixels, half the screen's width.
    w->x = s16(art ? 120 : 0);
    u32 lang = Lang();
    w->entryTiles = LoadObjTiles(RomPtr(MENU_ENTRY_TILES[lang]), MENU_ENTRY_SIZES[lang]);
    w->entryPalette = LoadObjPalette(RomPtr(MENU_ENTRY_PALETTE), 32);
    w->layerTiles[0] = LoadObjTiles(RomPtr(MENU_CURSOR_TILES), 640);
    w->layerTiles[1] = LoadObjTiles(RomPtr(MENU_HIGHLIGHT_TILES[lang]), MENU_HIGHLIGHT_SIZES[lang]);
    w->layerTiles[2] = LoadObjTiles(RomPtr(MENU_BAR_TILES), 1792);
    w->layerPalette[0] = LoadObjPalette(RomPtr(MENU_CURSOR_PALETTE[art]), 32);
    w->layerPalette[1] = LoadObjPalette(RomPtr(MENU_CURSOR_PALETTE[art]), 32);
    w->layerPalette[2] = LoadObjPalette(RomPtr(MENU_BAR_PALETTE[art]), 32);
    // The brightness control reloads palettes from the buffer: keep these in it.
    if (sTitlePaletteBuffer) {
        struct {
            ObjPalette* palette;
            u32 src;
        } copies[] = {{w->entryPalette, MENU_ENTRY_PALETTE},
                      {w->layerPalette[0], MENU_CURSOR_PALETTE[art]},
                      {w->layerPalette[2], MENU_BAR_PALETTE[art]}};
        // Sprite colours begin at entry 256 with 16 to a palette, so palette 3 goes to 256 + 48 =
        // 304. The mask limits the index to 15, whose last colour is 511, the end of the buffer.
        for (auto& c : copies)
            if (c.palette && RomPtr(c.src))
                memcpy(&sTitlePaletteBuffer[256 + 16 * (c.palette->index & 15)], RomPtr(c.src), 32);
    }
    AnimInit(&w->anim, static_cast<const AnimTableEntry*>(RomPtr(MENU_CURSOR_ANIMS)),
             static_cast<const AnimGfxEntry*>(RomPtr(MENU_CURSOR_FRAMES)));
    AnimStart(&w->anim, 0, ANIM_FLAG_LOOP);
    // One slot is enough: the brightness task is the only one created in this pool.
    TaskPoolInit(&w->pool, 1);
    TaskCreate(&w->pool, &gTaskDescTitleLumichange, nullptr);
}

static u8 task_title_menu_1(void* work, Task*) {
    auto* w = static_cast<TitleMenuWork*>(work);
    TitleMenuMove(w->layout, w->choice, GetKeysPressed());
    TaskPoolUpdate(&w->pool);
    return 1;
}

static void task_title_menu_2(void* work) {
    auto* w = static_cast<TitleMenuWork*>(work);
    LayoutRows rows = RowsOf(w->layout);
    u32 lang = Lang();
    s16 choice = *w->choice.get();
    for (int i = 0; i < rows.count; i++) {
        // The frame table is indexed by the choice's value, not by its row. In the full layout row
        // 0 is TITLE_MENU_NEW_GAME_KELDAN and takes frame 4.
        const u16* entry = RomTableEntry(gTitleMenuEntryFrameTables[lang], u32(rows.choices[i]));
        if (entry && w->entryTiles)
            DrawSprite(w->x, rows.y[i], entry, w->entryTiles, w->entryPalette, nullptr, 0x400, u16(100 + i));
    }
    // The three layers share the height of the selected row, so the cursor, highlight and bar move
    // together.
    s16 y = rows.y[RowOf(rows, choice)];
    // The cursor's animation advances here, so it also runs while the menu blends in and task
    // updates are held back. The other two frames follow from the choice alone.
    const u16* layers[3] = {AnimUpdate(&w->anim), RomTableEntry(gTitleMenuHighlightFrameTables[lang], u32(choice)),
                            RomTableEntry(MENU_BAR_FRAMES, u32(choice))};
    for (int i = 0; i < 3; i++)
        if (layers[i] && w->layerTiles[i])
            DrawSprite(w->x, y, layers[i], w->layerTiles[i], w->layerPalette[i], nullptr, 0, u16(i));
    TaskPoolDraw(&w->pool);
}

static void task_title_menu_3(void* work) {
    auto* w = static_cast<TitleMenuWork*>(work);
    // The nested pool lies inside this work area, so its task must be ended before the area goes
    // away.
    TaskPoolDestroy(&w->pool);
    ReleaseObjGfx(&w->entryTiles, &w->entryPalette);
    for (int i = 0; i < 3; i++) {
        ReleaseObjGfx(&w->layerTiles[i], &w->layerPalette[i]);
    }
}

const TaskDesc gTaskDescTitleMenu = {"task_title_menu", task_title_menu_0, task_title_menu_1,
                                     task_title_menu_2, task_title_menu_3, sizeof(TitleMenuWork)};

// Brightness sprite by art and language, and its frame tables.
static constexpr u32 LUMI_TILES[2][5] = {{0x097462F2u, 0x09746CA4u, 0x097483B4u, 0x09747C04u, 0x09747454u},
                                         {0x0974E3CCu, 0x0974EC7Cu, 0x0975038Cu, 0x0974FBDCu, 0x0974F42Cu}};
// English has a size for each art, while the other languages share the one below.
static constexpr u32 LUMI_ENGLISH_SIZE[2] = {2368, 2112};
static constexpr u32 LUMI_OTHER_SIZE = 1856;
static constexpr u32 LUMI_FRAMES[2][5] = {{0x09F81B28u, 0x09F81B38u, 0x09F81B68u, 0x09F81B58u, 0x09F81B48u},
                                          {0x09F81C04u, 0x09F81C14u, 0x09F81C44u, 0x09F81C34u, 0x09F81C24u}};
#define BRIGHTNESS_MIN -7
#define BRIGHTNESS_MAX 3

struct TitleLumiChangeWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;  // the frame table
};
static_assert(sizeof(TitleLumiChangeWork) == 12);

// Moves to the next of the three stops, also from a value between them: up from -4 gives 0, up
// from 2 gives 3, and down from 2 gives 0. At an end stop it returns the same stop.
s32 TitleNextBrightness(s32 effect, s32 direction) {
    if (effect < BRIGHTNESS_MIN) effect = BRIGHTNESS_MIN;
    if (effect > BRIGHTNESS_MAX) effect = BRIGHTNESS_MAX;
    if (direction > 0) return effect < 0 ? 0 : BRIGHTNESS_MAX;
    return effect > 0 ? 0 : BRIGHTNESS_MIN;
}

static void task_title_lumichange_0(void* work, const void*) {
    auto* w = static_cast<TitleLumiChangeWork*>(work);
    memset(w, 0, sizeof *w);
    int art = IsTitleSecondArt() ? 1 : 0;
    u32 lang = Lang();
    w->tiles = LoadObjTiles(RomPtr(LUMI_TILES[art][lang]), lang == 0 ? LUMI_ENGLISH_SIZE[art] : LUMI_OTHER_SIZE);
    w->palette = LoadObjPalette(RomPtr(MENU_CURSOR_PALETTE[art]), 32);
    w->gfx = RomSprite(LUMI_FRAMES[art][lang]);
}

static u8 task_title_lumichange_1(void*, Task*) {
    u16 trg = GetKeysPressed();
    u16 held = GetKeysHeld();
    s32 direction = 0;
    // Pressing one shoulder button while the other is held is ignored, so holding both does not
    // change the brightness.
    if ((trg & R_BUTTON) && !(held & L_BUTTON)) direction = 1;
    if ((trg & L_BUTTON) && !(held & R_BUTTON)) direction = -1;
    if (!direction) return 1;
    s32 effect = GetPaletteEffect();
    s32 next = TitleNextBrightness(effect, direction);
    // At an end stop there is no sound, though the effect is still set and the palette reloaded.
    if (next != effect) PlaySe(SE_BACK);
    SetPaletteEffect(next);
    // Reload everything through the new effect so the change shows at once.
    if (sTitlePaletteBuffer) LoadPalette(sTitlePaletteBuffer, GBA_PTR(void, PLTT_START), TITLE_PALETTE_BUFFER_SIZE);
    return 1;
}

static void task_title_lumichange_2(void* work) {
    auto* w = static_cast<TitleLumiChangeWork*>(work);
    s32 effect = GetPaletteEffect();
    // Three frames show the three ranges: -7 gives frame 0, 0 gives frame 1 and 3 gives frame 2.
    u32 frame = effect < 0 ? 0 : effect == 0 ? 1 : 2;
    // Since gfx holds the table and not a frame, it is turned back into a cartridge address for
    // RomTableEntry to look up.
    const u16* gfx = w->gfx ? RomTableEntry(GbaAddr(w->gfx.get()), frame) : nullptr;
    if (gfx && w->tiles)
        DrawSprite(s16(IsTitleSecondArt() ? 240 : 0), 143, gfx, w->tiles, w->palette, nullptr, 0x400, 100);
}

static void task_title_lumichange_3(void* work) {
    auto* w = static_cast<TitleLumiChangeWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

const TaskDesc gTaskDescTitleLumichange = {"task_title_lumichange", task_title_lumichange_0,
                                           task_title_lumichange_1, task_title_lumichange_2,
                                           task_title_lumichange_3, sizeof(TitleLumiChangeWork)};
