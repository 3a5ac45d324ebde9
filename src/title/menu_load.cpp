// The load screen: pick a saved file (two rows, or four once the first
// story is cleared) and go on where it was saved; also picks the file of a
// link battle.
#include <cstring>
#include <initializer_list>

#include "card/deck.h"
#include "engine_math.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "key.h"
#include "main.h"
#include "mode_table.h"
#include "port/port.h"
#include "save.h"
#include "screens_common.h"
#include "title/file_screens.h"

// Shows the saved files, loads the chosen one into gGameState and requests the mode that follows.
// mode_menu_load_0 builds the screen and sets w->update to the first step; each step replaces that
// pointer when it is done, going from slide in to input, slide out and exit. mode_menu_load_1 runs
// the current step and then draws, and mode_menu_load_2 releases everything. The steps share
// w->timer as a countdown, so it must be refilled before each slide.
static constexpr u32 LOAD_BG_TILES = 0x0994B3F0u;
static constexpr u32 LOAD_LABEL_TILES[5] = {0, 0x099533F0u, 0x09954BF0u, 0x099543F0u, 0x09953BF0u};
static constexpr u32 LOAD_BG_PALETTE = 0x099979B0u;
static constexpr u32 LOAD_BACKDROP_MAP = 0x0998CF30u;
static constexpr u32 LOAD_CHAR_WINDOW_MAP = 0x0998D730u;
static constexpr u32 LOAD_TWO_SLOT_MAPS[2] = {0x0998DF30u, 0x0998E730u};
static constexpr u32 LOAD_FOUR_SLOT_MAPS[4] = {0x0998EF30u, 0x0998F730u, 0x0998FF30u, 0x09990730u};
static constexpr u32 LOAD_HEADER_TILES[5] = {0x09885EEAu, 0x0988519Cu, 0x09885BA6u, 0x09885862u, 0x0988551Eu};
static constexpr u32 LOAD_HEADER_SIZES[5] = {704, 768, 704, 704, 704};
static constexpr u32 LOAD_HEADER_PALETTE = 0x09997BB0u;
static constexpr u32 LOAD_HEADER_FRAMES[5] = {0x09F84418u, 0x09F843D8u, 0x09F84408u, 0x09F843F8u, 0x09F843E8u};
#define SLIDE_FRAMES 16

static LoadGameMenuWork* sLoadGameMenuWork;

LoadGameMenuWork* GetLoadGameMenuWork() { return sLoadGameMenuWork; }

// Guards the five-entry tables here against a language out of range, without changing gLanguage
// itself.
static u32 Lang() { return gLanguage < 5 ? gLanguage : 0; }
static u8 StoryOf(u8 slot) { return slot >= 2 ? FILE_SLOT_STORY_DORRAN : FILE_SLOT_STORY_KELDAN; }

// Redraws one row and, for the selected one, also replaces the world name and the BG 1 map. There
// is a single set of name text slots, so deselect the old row first and select the new one last.
// Needs lastSlot, palette7 and the text slots set up beforehand.
static void SetRowSelected(LoadGameMenuWork* w, u8 row, u8 selected) {
    const SaveFileSummary* s = &gGameState.fileSummaries[row];
    DrawFileSlotSummary(1, row, s, StoryOf(row), selected);
    if (!selected) return;
    w->textSlotCount = LoadFileWorldName(s, StoryOf(row), w->textSlots, w->palette7);
    bool four = w->lastSlot == 3;
    LoadBgMap(1, RomPtr(four ? LOAD_FOUR_SLOT_MAPS[row] : LOAD_TWO_SLOT_MAPS[row & 1]), 2048);
    s16 scroll = four ? -1 : row == 0 ? -3 : 0;
    SetBgScroll(1, 0, scroll);
}

// Bit 0 of the slot picks the file and bit 1 the story: slot 3 is the second Dorran file and ends
// with both flags set. Returns 0 for a slot above 3 or when the repair or the load is not valid,
// and then leaves the two slot flags below untouched.
u8 LoadGameMenuLoadFile(u8 slot) {
    u8 file = slot & 1;
    if (slot < 2) {
        // The repair runs first, and a result other than valid skips the load.
        if (SaveRepairFileLarge(file) != SAVE_STATUS_VALID || SaveLoadFileLarge(file) != SAVE_STATUS_VALID) return 0;
    } else if (slot < 4) {
        if (SaveRepairFileSmall(file) != SAVE_STATUS_VALID || SaveLoadFileSmall(file) != SAVE_STATUS_VALID) return 0;
        InitDorranDeckForWorld(gGameState.world);
    } else {
        return 0;
    }
    // Both bits are cleared and rebuilt after the load, so they describe the chosen slot whatever
    // they held before.
    gGameState.flags &= ~(GAME_FLAG_DORRAN | GAME_FLAG_SECOND_FILE);
    if (slot & 1) gGameState.flags |= GAME_FLAG_SECOND_FILE;
    if (slot & 2) gGameState.flags |= GAME_FLAG_DORRAN;
    return 1;
}

static void StepSlideInY(LoadGameMenuWork* w);
static void StepSlideInX(LoadGameMenuWork* w);
static void StepInput(LoadGameMenuWork* w);
static void StepSlideOutX(LoadGameMenuWork* w);
static void StepSlideOutY(LoadGameMenuWork* w);
static void StepExit(LoadGameMenuWork* w);

static void mode_menu_load_0(s32 arg) {
    ScreenLogStart("Mode_MenuLoad", arg);
    auto* w = static_cast<LoadGameMenuWork*>(AllocFileScreenWork(sizeof(LoadGameMenuWork), "menu_load"));
    sLoadGameMenuWork = w;
    if (!w) return;
    w->forSioBattle = arg == 1;
    // A link battle gets the two-row layout even when the first story is cleared. Two rows sit at
    // y 43 and 88; four sit at 17, 49, 81 and 113.
    if (w->forSioBattle || !(gGameState.flags & GAME_FLAG_KELDAN_CLEAR)) {
        w->slotBaseY = 43;
        w->rowStep = 45;
        w->lastSlot = 1;
    } else {
        w->slotBaseY = 17;
        w->rowStep = 32;
        w->lastSlot = 3;
        w->showDorranSlots = 1;
    }
    SetBgMode0();
    ScreenSetBg(3, 0, 28, 3);
    ScreenSetBg(2, 0, 29, 2);
    ScreenSetBg(1, 0, 30, 1);
    ScreenSetBg(0, 3, 31, 0);
    LoadBgTiles(1, RomPtr(LOAD_BG_TILES), 32768);
    u32 lang = Lang();
    // Language 0 uses the labels already in the main sheet and has no table entry. The others
    // overwrite bytes 3072 to 5119 of that sheet, so this has to follow its load.
    if (lang) RequestDma3Copy(RomPtr(LOAD_LABEL_TILES[lang]), GetBgCharBase(1) + 3072, 2048);
    LoadBgPalette(1, RomPtr(LOAD_BG_PALETTE), 512);
    LoadBgMap(3, RomPtr(LOAD_BACKDROP_MAP), 2048);
    LoadBgMap(2, RomPtr(LOAD_CHAR_WINDOW_MAP), 2048);
    for (u8 bg : {1, 2, 3}) EnableBg(bg);
    w->y = -8 * 256;
    w->y2 = 160 * 256;
    w->x = -128 * 256;
    w->tiles2 = LoadObjTiles(RomPtr(LOAD_HEADER_TILES[lang]), LOAD_HEADER_SIZES[lang]);
    w->palette2 = LoadObjPalette(RomPtr(LOAD_HEADER_PALETTE), 32);
    LoadFileSlotCursor(&w->anim, &w->tiles, &w->palette);
    w->palette7 = LoadFileWorldNamePalette(FILE_SLOT_STORY_KELDAN);
    LoadFileCharacters(&w->characters);
    InitTextSlots(w->textSlots, 36);
    // Draws every row as unselected before row 0 is selected, so exactly one row is highlighted at
    // the start.
    for (u8 row = 0; row <= w->lastSlot; row++) SetRowSelected(w, row, 0);
    w->selectedSlot = 0;
    SetRowSelected(w, 0, 1);
    // Starts the cursor at its target for row 0, so there is no distance to travel on the first
    // draw.
    w->y3 = w->slotBaseY * 256;
    FadeStartIn(FADE_MODE_BLACK, 16);
    w->timer = SLIDE_FRAMES;
    w->update = StepSlideInY;
}

static void StepSlideInY(LoadGameMenuWork* w) {
    if (!SlideFileHeaderBars(&w->y, &w->y2, &w->timer, true)) return;
    w->timer = SLIDE_FRAMES;
    w->update = StepSlideInX;
}

static void StepSlideInX(LoadGameMenuWork* w) {
    // The timer is the number of passes left, 16 down to 1, and input opens on the pass that
    // brings it to 0.
    ApproachValue(&w->x, 0, w->timer);
    if (--w->timer == 0) w->update = StepInput;
}

static void StartSlideOut(LoadGameMenuWork* w) {
    w->timer = SLIDE_FRAMES;
    w->update = StepSlideOutX;
}

static void StepInput(LoadGameMenuWork* w) {
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    u8 row = w->selectedSlot;
    if (rep & DPAD_UP)
        row = row == 0 ? w->lastSlot : u8(row - 1);
    else if (rep & DPAD_DOWN)
        row = row == w->lastSlot ? 0 : u8(row + 1);
    // The row changes before the buttons are read, so A pressed in the same update loads the new
    // row.
    if (row != w->selectedSlot) {
        PlaySe(SE_CURSOR);
        SetRowSelected(w, w->selectedSlot, 0);
        w->selectedSlot = row;
        SetRowSelected(w, row, 1);
    }
    if (trg & B_BUTTON) {
        PlaySe(SE_CANCEL);
        StartSlideOut(w);
    } else if (trg & (A_BUTTON | START_BUTTON)) {
        if (!LoadGameMenuLoadFile(w->selectedSlot)) {
            PlaySe(SE_ERROR);  // an empty or damaged file: stay
            return;
        }
        PlaySe(SE_FILE_CHOSEN);
        w->loaded = 1;
        StartSlideOut(w);
    }
}

static void StepSlideOutX(LoadGameMenuWork* w) {
    ApproachValue(&w->x, -128 * 256, w->timer);
    // The title has to be fully out before the bars start to leave, the reverse of the way in.
    if (--w->timer) return;
    w->timer = SLIDE_FRAMES;
    w->update = StepSlideOutY;
}

static void StepSlideOutY(LoadGameMenuWork* w) {
    if (!SlideFileHeaderBars(&w->y, &w->y2, &w->timer, false)) return;
    FadeStartOut(FADE_MODE_BLACK, 16);
    w->update = StepExit;
}

static void StepExit(LoadGameMenuWork* w) {
    if (FadeIsActive()) return;
    // With no step set, later updates just draw, so the mode request below is made once.
    w->update = nullptr;
    if (w->forSioBattle) {
        // The battle mode is entered either way; its argument is 1 with a file loaded and 0 after
        // a cancel.
        ModeRequest(&gModeSioBattle, w->loaded ? 1 : 0);
    } else if (!w->loaded) {
        ModeRequest(&gModeTitle, 0);
    } else if (gGameState.fileSummaries[w->selectedSlot].world == FILE_WORLD_PICTURE_BOOK) {
        ModeRequest(&gModeBramble, 2);
    } else {
        RequestMapMode();
    }
}

static void DrawLoadGameMenu(LoadGameMenuWork* w) {
    u32 lang = Lang();
    DrawFileHeaderBars(LOAD_HEADER_FRAMES[lang], w->tiles2, w->palette2, w->y, w->y2);
    const u16* title = RomTableEntry(LOAD_HEADER_FRAMES[lang], 0);
    if (title && w->tiles2) DrawMenuHeader(s16(w->x / 256), 0, title, w->tiles2, w->palette2, nullptr, 0x0C00, 80);
    DrawFileCharacters(&w->characters, w->selectedSlot >= 2);
    DrawFileSlotCursor(&w->anim, &w->y3, w->slotBaseY + w->rowStep * w->selectedSlot, w->tiles, w->palette, 0x400,
                       w->textSlots, w->palette7, w->textSlotCount);
}

static void mode_menu_load_1() {
    LoadGameMenuWork* w = sLoadGameMenuWork;
    if (!w) return;
    // The step runs before the draw, so the positions drawn are the ones just computed.
    if (w->update) w->update.get()(w);
    DrawLoadGameMenu(w);
}

static void mode_menu_load_2() {
    LoadGameMenuWork* w = sLoadGameMenuWork;
    if (!w) return;
    ReleaseObjGfx(&w->tiles2, &w->palette2);
    ReleaseObjGfx(&w->tiles, &w->palette);
    ReleaseObjPalette(w->palette7);
    ReleaseFileCharacters(&w->characters);
    // The text slots, like the handles above, are stored in the work block and must be released
    // before it is freed. The count has to match the one given to InitTextSlots.
    FreeTextSlots(w->textSlots, 36);
    EwramFree(w);
    sLoadGameMenuWork = nullptr;
}

const Mode gModeMenuLoad = {"Mode_MenuLoad", mode_menu_load_0, mode_menu_load_1, mode_menu_load_2};
