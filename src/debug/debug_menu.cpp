// The developer menu. It starts from a fresh game state with the developer
// flag set; L and R change the palette effect and restart the menu so that
// everything it loads takes the new brightness.
#include "debug_menu.h"

#include "asset_addresses.h"
#include "bg.h"
#include "card/deck.h"
#include "debug_flags.h"
#include "debug_screen.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "mode_table.h"
#include "pallet.h"
#include "player_progression.h"
#include "port/port.h"
#include "save.h"

// Runs the developer menu as a mode of three functions that share the heap block behind
// sDebugWork. The start function resets the game state, draws the first page and allocates the
// block; the per-frame function moves the cursor and requests the chosen mode; the end function
// frees everything. Labels stay in video memory, so they are printed again only when the page
// changes, while the cursor is a sprite drawn anew each frame.
#define DEBUG_MENU_LABEL_X 24
#define DEBUG_MENU_CURSOR_X 9
#define DEBUG_MENU_NOTE_Y 150
#define DEBUG_CURSOR_TILE_BYTES 128  // placeholder size of the cursor sprite's tiles
#define DEBUG_CURSOR_PALETTE_BYTES 32
#define DEBUG_MENU_BG_PALETTE_BYTES 512
#define SE_CURSOR 101

static DebugWork* sDebugWork;

const DebugWork* GetDebugWork() { return sDebugWork; }

const char gVersionString[12] = "E041220b";

// Built from its own literal, so a new version tag has to be written both here and in
// gVersionString.
static constexpr auto kVersionTag = FullWidth("E041220b");
static constexpr auto kDarker = FullWidth("DARKER");
static constexpr auto kLighter = FullWidth("LIGHTER");
static constexpr auto kBrightness = FullWidth("BRIGHTNESS");
static constexpr auto kBlankLabel = FullWidth("        ");

// Clears the flag that mode_debug_0 set, as StartMap does; the other items leave it set for the
// mode they start.
static void StartMain() {
    gDebugFlags &= ~DEBUG_FLAG_DEBUG_MENU;
    ModeRequest(&gModeCopyright1, 0);
}
static void StartMap() {
    gDebugFlags &= ~DEBUG_FLAG_DEBUG_MENU;
    ModeRequest(&gModeMapChk, 0);
}
static void StartLink() {
    InitKeldanDecks();
    ModeRequest(&gModeSioBattle, 0);
}
// Wipes the header, both large and both small files and the system data as soon as the item is
// chosen. The menu then starts again and reads the header anew.
static void DeleteSave() {
    SaveClearHeader();
    SaveClearFileLarge(0);
    SaveClearFileLarge(1);
    SaveClearFileSmall(0);
    SaveClearFileSmall(1);
    SaveClearSystem();
    ModeRequest(&gModeDebug, 0);
}
static void StartBackupStat() {
    SetPipwickFlag(0);
    for (u32 flag = 17; flag <= 22; flag++) SetPipwickFlag(flag);
    ModeRequest(&gModeBackupstat, 0);
}
static void StartJournal() {
    SetPipwickFlag(PIPWICK_FLAG_ALL);
    ModeRequest(&gModePipwick, 0);
}
static void StartWorldSelect() {
    gGameState.availableWorlds = 0xFFFF;
    gGameState.progression.tutorialFlags = 0xFFFF;
    ModeRequest(&gModeWorldselect, 0);
}

// An item either requests its mode or runs its own start.
struct DebugMenuEntry {
    // Nine counts the terminator: a label needs exactly eight characters, padded with blanks, or
    // its initializer has another type and does not compile.
    FullWidthText<9> label;
    const Mode* mode;
    // Checked first, so mode is used only when this is null; an entry needs one of the two.
    void (*start)();
};

// clang-format off
static constexpr DebugMenuEntry sDebugMenuEntries[DEBUG_MENU_ITEM_COUNT] = {
    {FullWidth("MAIN    "), nullptr, StartMain},
    {FullWidth("OBJECT  "), &gModeChkobj, nullptr},
    {FullWidth("MAP     "), nullptr, StartMap},
    {FullWidth("EFFECT  "), &gModeChkeff, nullptr},
    {FullWidth("SOUND   "), &gModeChksnd, nullptr},
    {FullWidth("EVENT   "), &gModeEventselect, nullptr},
    {FullWidth("LINK    "), nullptr, StartLink},
    {FullWidth("BATTLE  "), &gModeChkbtl, nullptr},
    {FullWidth("BRAMBLE "), &gModeBramble, nullptr},
    {FullWidth("FLAG    "), &gModeDebflag, nullptr},
    {FullWidth("LOGO    "), &gModeWLogo, nullptr},
    {FullWidth("DEL SAVE"), nullptr, DeleteSave},
    {FullWidth("OPE SAVE"), nullptr, StartBackupStat},
    {FullWidth("MOVIE   "), &gModeMovieDebugEu, nullptr},
    {FullWidth("ENDROLL "), &gModeStaffRoll, nullptr},
    {FullWidth("LANGUAGE"), &gModeLang, nullptr},
    {FullWidth("JOURNAL "), nullptr, StartJournal},
    {FullWidth("WORLDSEL"), nullptr, StartWorldSelect},
    {FullWidth("CONTINUE"), &gModeContinue, nullptr},
};
// clang-format on

static void PrintPage(s32 page) {
    for (s32 row = 0; row < DEBUG_MENU_PAGE_ROWS; row++) {
        // Page 2 begins at item 18, the last one, so its other eight rows take the blank label,
        // which wipes what the previous page left there.
        s32 item = page * DEBUG_MENU_PAGE_ROWS + row;
        const char* label = item < DEBUG_MENU_ITEM_COUNT ? sDebugMenuEntries[item].label.c_str() : kBlankLabel.c_str();
        DebugPrint(DEBUG_MENU_LABEL_X, u8(12 + 16 * row), label);
    }
}

static void PrintBrightnessNote() {
    s32 effect = GetPaletteEffect();
    if (effect < 0)
        DebugPrint(168, DEBUG_MENU_NOTE_Y, kDarker);
    else if (effect > 0)
        DebugPrint(168, DEBUG_MENU_NOTE_Y, kLighter);
    else
        DebugPrint(144, DEBUG_MENU_NOTE_Y, kBrightness);
}

static const void* RomAsset(AssetId id) { return GBA_PTR(const void, AssetAddr(id)); }

static void LoadBackdrop() {
    // The text layer's 0x5400 bytes of tiles run past character block 0 into block 1, so the
    // picture's tiles go to block 2 and its map to screen block 31, next to the text's 30.
    SetupBg(1, 2, 31, 0);
    SetBgPriority(1, 1);
    SetBgColorMode(1, BGCNT_256COLOR);
    LoadBgTilesLz77(1, RomAsset(ASSET_DEBUG_MENU_BG_TILES));
    LoadBgMapLz77(1, RomAsset(ASSET_DEBUG_MENU_BG_MAP));
    LoadBgPalette(1, RomAsset(ASSET_DEBUG_MENU_BG_PALETTE), DEBUG_MENU_BG_PALETTE_BYTES);
    SetBackdropColor(31, 31, 31);
    EnableBg(1);
    // The 256-colour palette covers every bank; the text keeps the font's.
    DebugScreenLoadPalette();
}

static void mode_debug_0(s32 arg) {
    DebugScreenLogStart(arg);
    m4aMPlayAllStop();
    SaveLoadHeader();
    ResetGameState();
    gDebugFlags |= DEBUG_FLAG_DEBUG_MENU;
    FadeStartIn(FADE_MODE_BLACK, 16);
    DebugScreenInit();
    LoadBackdrop();
    DebugPrint(0, 0, kVersionTag);
    PrintBrightnessNote();
    // Page 0 has to match the zeroed work below, because SetCursor prints labels only when the
    // page differs.
    PrintPage(0);
    DebugScreenFlush();

    // The text is already drawn here. If the allocation fails, the labels stay visible, but
    // mode_debug_1 returns at once on the null pointer.
    DebugWork* w = static_cast<DebugWork*>(EwramAlloc(sizeof(DebugWork)));
    sDebugWork = w;
    if (!w) {
        PortLog("debug: no memory for the developer menu");
        return;
    }
    *w = {};
    w->cursorTiles = LoadObjTiles(RomAsset(ASSET_DEBUG_CURSOR_TILES), DEBUG_CURSOR_TILE_BYTES);
    w->cursorPalette = LoadObjPalette(RomAsset(ASSET_DEBUG_CURSOR_PALETTE), DEBUG_CURSOR_PALETTE_BYTES);
    AnimInit(&w->cursorAnim, static_cast<const AnimTableEntry*>(RomAsset(ASSET_DEBUG_CURSOR_ANIMS)),
             static_cast<const AnimGfxEntry*>(RomAsset(ASSET_DEBUG_CURSOR_GFX)));
    AnimStart(&w->cursorAnim, 0, ANIM_FLAG_LOOP);
}

// L darkens and R brightens; a change restarts the menu. True when it did.
static bool UpdateBrightness(u16 trg) {
    s32 effect = GetPaletteEffect();
    s32 next = effect;
    // Pressing both buttons cancels out, and at -24 or 24 a further press changes nothing, so the
    // menu does not restart.
    if ((trg & L_BUTTON) && !(trg & R_BUTTON) && effect > -DEBUG_MENU_EFFECT_LIMIT) next = effect - 1;
    if ((trg & R_BUTTON) && !(trg & L_BUTTON) && effect < DEBUG_MENU_EFFECT_LIMIT) next = effect + 1;
    if (next == effect) return false;
    SetPaletteEffect(s16(next));
    ModeRequest(&gModeDebug, 0);
    return true;
}

static void SetCursor(DebugWork* w, s32 cursor) {
    w->cursor = s8(cursor);
    // Moving from item 8 to 9 turns page 0 into 1; wrapping from 0 to 18 gives page 2. PrintPage
    // only queues the labels, and the flush in mode_debug_1 draws them.
    s8 page = s8(cursor / DEBUG_MENU_PAGE_ROWS);
    if (page != w->page) {
        w->page = page;
        PrintPage(page);
    }
}

static void mode_debug_1() {
    DebugWork* w = sDebugWork;
    if (!w) return;
    u16 trg = GetKeysPressed();
    u16 rep = GetKeysRepeat();
    // A restart has been requested, so the frame ends before another mode can be requested over
    // it.
    if (UpdateBrightness(trg)) return;
    if (rep & DPAD_UP) {
        SetCursor(w, DebugWrap(w->cursor, -1, 0, DEBUG_MENU_ITEM_COUNT - 1));
        m4aSongNumStart(SE_CURSOR);
    } else if (rep & DPAD_DOWN) {
        SetCursor(w, DebugWrap(w->cursor, 1, 0, DEBUG_MENU_ITEM_COUNT - 1));
        m4aSongNumStart(SE_CURSOR);
    } else if (trg & DPAD_LEFT) {
        // Goes to the first item of the page: from page 0 this wraps to page 2 and item 18. The
        // row is not kept, since page 2 has just one item.
        SetCursor(w, DebugWrap(w->page, -1, 0, DEBUG_MENU_PAGE_COUNT - 1) * DEBUG_MENU_PAGE_ROWS);
    } else if (trg & DPAD_RIGHT) {
        SetCursor(w, DebugWrap(w->page, 1, 0, DEBUG_MENU_PAGE_COUNT - 1) * DEBUG_MENU_PAGE_ROWS);
    }
    if (const u16* frame = AnimUpdate(&w->cursorAnim); frame && w->cursorTiles)
        DrawSprite(DEBUG_MENU_CURSOR_X, s16(13 + 16 * (w->cursor % DEBUG_MENU_PAGE_ROWS)), frame, w->cursorTiles,
                   w->cursorPalette, nullptr, 0, 0);
    // Select opens the flag screen wherever the cursor is, and wins over A and Start.
    if (trg & SELECT_BUTTON) {
        ModeRequest(&gModeDebflag, 0);
    } else if (trg & (A_BUTTON | START_BUTTON)) {
        const DebugMenuEntry& e = sDebugMenuEntries[w->cursor];
        if (e.start)
            e.start();
        else
            ModeRequest(e.mode, 0);
    }
    DebugScreenFlush();
}

static void mode_debug_2() {
    DebugTextDestroy();
    if (DebugWork* w = sDebugWork) {
        // The handles live inside the block, so they are released before it is freed.
        ReleaseObjGfx(&w->cursorTiles, &w->cursorPalette);
        EwramFree(w);
    }
    sDebugWork = nullptr;
}

const Mode gModeDebug = {"mode_debug", mode_debug_0, mode_debug_1, mode_debug_2};
