// The new-game file screen: pick which of the story's two files the new
// game will use, then open the new-game wizard and start the story.
#include <cstring>
#include <initializer_list>

#include "engine_math.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "key.h"
#include "main.h"
#include "mode_table.h"
#include "port/port.h"
#include "screens_common.h"
#include "title/file_screens.h"

// Lets the player choose one of two files for the story named by GAME_FLAG_DORRAN, records the
// choice in GAME_FLAG_SECOND_FILE and starts that story. mode_menu_new_0 loads the screen and
// preselects a row, then w->update moves through slide in, input, slide out and exit.
// mode_menu_new_1 runs the current step before drawing, and mode_menu_new_2 releases the
// resources. The confirmed field carries the decision from the input step to the exit step, which
// either returns to the title or sets up the new game.
static constexpr u32 NEW_BG_TILES = 0x0996B190u;
static constexpr u32 NEW_LABEL_TILES[5] = {0, 0x0996D130u, 0x0996E930u, 0x0996E130u, 0x0996D930u};
static constexpr u32 NEW_BG_PALETTE = 0x09997D30u;
static constexpr u32 NEW_BACKDROP_MAP = 0x09992F30u;
static constexpr u32 NEW_MSGWIN_MAP = 0x09995730u;
static constexpr u32 NEW_HEADER_TILES = 0x0988740Au;
static constexpr u32 NEW_HEADER_PALETTE = 0x09997CF0u;
static constexpr u32 HEADER_FRAMES_ENGLISH = 0x09F84418u;
static constexpr u32 CHAR_WINDOW_TILES = 0x0988772Eu;
static constexpr u32 CHAR_WINDOW_PALETTE = 0x09997D10u;
static constexpr u32 CHAR_WINDOW_FRAME = 0x098876CCu;
#define SLIDE_FRAMES 16
#define EVENT_DORRAN_START 147
#define MOVIE_OPENING 1

static NewGameSlotMenuWork* sNewGameSlotMenuWork;

NewGameSlotMenuWork* GetNewGameSlotMenuWork() { return sNewGameSlotMenuWork; }

// Summaries are stored as four slots, two for each story, so row 1 of the Dorran story is slot 3.
static u8 StorySlot(const NewGameSlotMenuWork* w, u8 row) { return u8((w->isDorran ? 2 : 0) + row); }
static const SaveFileSummary* Summary(const NewGameSlotMenuWork* w, u8 row) {
    return &gGameState.fileSummaries[StorySlot(w, row)];
}

// Redraws a row; selecting it also replaces the shared world name and the BG 1 map. The old row
// must therefore be deselected before the new one is selected.
static void NewGameSlotMenuSetRowSelected(NewGameSlotMenuWork* w, u8 row, u8 selected) {
    const SaveFileSummary* s = Summary(w, row);
    DrawFileSlotSummary(1, row, s, w->isDorran, selected);
    if (!selected) return;
    w->textSlotCount = LoadFileWorldName(s, w->isDorran, w->textSlots, w->palette8);
    // The maps lie 2048 bytes apart after the backdrop: 1 and 2 for Keldan, 3 and 4 for Dorran.
    // Dorran row 1 gives 1 + 2 + 1 = 4, which is 8192 bytes past the backdrop. The next one, index
    // 5, is NEW_MSGWIN_MAP.
    u32 map = NEW_BACKDROP_MAP + 2048u * (1 + 2u * (w->isDorran ? 1 : 0) + row);
    LoadBgMap(1, RomPtr(map), 2048);
    SetBgScroll(1, 0, s16(row ? -6 : -9));
}

static void StepSlideIn(NewGameSlotMenuWork* w);
static void StepInput(NewGameSlotMenuWork* w);
static void StepSlideOut(NewGameSlotMenuWork* w);
static void StepExit(NewGameSlotMenuWork* w);

static void mode_menu_new_0(s32 arg) {
    ScreenLogStart("Mode_MenuNew", arg);
    auto* w = static_cast<NewGameSlotMenuWork*>(AllocFileScreenWork(sizeof(NewGameSlotMenuWork), "menu_new"));
    sNewGameSlotMenuWork = w;
    if (!w) return;
    // The story must already be chosen in the game flags when this mode starts; the screen reads
    // it once here and does not change it.
    w->isDorran = (gGameState.flags & GAME_FLAG_DORRAN) ? 1 : 0;
    w->slotBaseY = 33;
    SetBgMode0();
    ScreenSetBg(3, 0, 28, 3);
    ScreenSetBg(1, 0, 29, 0);
    ScreenSetBg(0, 0, 30, 0);
    SetBgScroll(0, 0, -4);
    LoadBgTiles(3, RomPtr(NEW_BG_TILES), 8096);
    u32 lang = gLanguage < 5 ? gLanguage : 0;
    // The main sheet serves language 0. Other languages replace 2048 bytes in the middle of it, so
    // this must come after the sheet is loaded.
    if (lang) RequestDma3Copy(RomPtr(NEW_LABEL_TILES[lang]), GetBgCharBase(3) + 2048, 2048);
    LoadBgPalette(3, RomPtr(NEW_BG_PALETTE), 512);
    LoadBgMap(3, RomPtr(NEW_BACKDROP_MAP), 2048);
    LoadBgMap(0, RomPtr(NEW_MSGWIN_MAP), 2048);
    for (u8 bg : {0, 1, 3}) EnableBg(bg);
    // In 1/256 pixel: one bar starts 8 pixels above the screen and the other just below its 160
    // lines.
    w->y = -8 * 256;
    w->y2 = 160 * 256;
    w->tiles2 = LoadObjTiles(RomPtr(NEW_HEADER_TILES), 704);
    w->palette2 = LoadObjPalette(RomPtr(NEW_HEADER_PALETTE), 32);
    w->tiles3 = LoadObjTiles(RomPtr(CHAR_WINDOW_TILES), 1216);
    w->palette3 = LoadObjPalette(RomPtr(CHAR_WINDOW_PALETTE), 32);
    LoadFileSlotCursor(&w->anim, &w->tiles, &w->palette);
    w->palette8 = LoadFileWorldNamePalette(w->isDorran);
    w->palette9 = LoadTextPalette(TEXT_PALETTE_WHITE);
    LoadFileCharacters(&w->characters);
    InitTextSlots(w->textSlots, 36);
    InitTextSlots(w->textSlots2, 54);
    // The prompt is laid out once here, and its slot count is kept for the centring and drawing
    // done on every update.
    w->textSlotCount2 = LoadFileTextSlots(GetLocalizedString(&gNewGameSlotMenuTextByLanguage), w->textSlots2, 54);
    for (u8 row = 0; row < 2; row++) NewGameSlotMenuSetRowSelected(w, row, 0);
    // The first empty file, or the first file when both are used.
    w->selectedSlot = Summary(w, 0)->level == 0 ? 0 : Summary(w, 1)->level == 0 ? 1 : 0;
    NewGameSlotMenuSetRowSelected(w, w->selectedSlot, 1);
    // Places the cursor directly on the preselected row, in 1/256 pixel. Row 0 gives 33 * 256.
    w->y3 = (w->slotBaseY + FILE_SLOT_ROW_STEP * w->selectedSlot) * 256;
    FadeStartIn(FADE_MODE_BLACK, 8);
    w->timer = SLIDE_FRAMES;
    w->update = StepSlideIn;
}

static void StepSlideIn(NewGameSlotMenuWork* w) {
    // Keys are not read until the bars have arrived, since StepInput is the step that polls them.
    if (SlideFileHeaderBars(&w->y, &w->y2, &w->timer, true)) w->update = StepInput;
}

static void StartSlideOut(NewGameSlotMenuWork* w) {
    w->timer = SLIDE_FRAMES;
    w->update = StepSlideOut;
}

static void StepInput(NewGameSlotMenuWork* w) {
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    // With two rows, up and down both mean the other row, so one toggle covers moving and
    // wrapping. Holding the key keeps toggling at the repeat rate.
    if (rep & (DPAD_UP | DPAD_DOWN)) {
        PlaySe(SE_CURSOR);
        NewGameSlotMenuSetRowSelected(w, w->selectedSlot, 0);
        w->selectedSlot ^= 1;
        NewGameSlotMenuSetRowSelected(w, w->selectedSlot, 1);
    }
    if (trg & B_BUTTON) {
        PlaySe(SE_CANCEL);
        StartSlideOut(w);
    } else if (trg & (A_BUTTON | START_BUTTON)) {
        // A used file may be chosen too; nothing is written to the save here.
        if (w->selectedSlot)
            gGameState.flags |= GAME_FLAG_SECOND_FILE;
        else
            gGameState.flags &= ~GAME_FLAG_SECOND_FILE;
        PlaySe(SE_FILE_CHOSEN);
        // StepExit tells a chosen file from a cancel by this field alone. A cancel leaves it unset
        // and the second-file flag as it was.
        w->confirmed = 1;
        StartSlideOut(w);
    }
}

static void StepSlideOut(NewGameSlotMenuWork* w) {
    if (!SlideFileHeaderBars(&w->y, &w->y2, &w->timer, false)) return;
    FadeStartOut(FADE_MODE_BLACK, 90);
    w->update = StepExit;
}

static void StepExit(NewGameSlotMenuWork* w) {
    if (FadeIsActive()) return;
    // Clearing the step first makes the exit run once, while mode_menu_new_1 can go on drawing.
    w->update = nullptr;
    // A cancel leaves before any of the new-game setup below, so the current game state is not
    // replaced by a fresh one.
    if (!w->confirmed) {
        ModeRequest(&gModeTitle, 0);
        return;
    }
    PortUiOpenNewGame();
    // Each story is set up before its first mode is requested: Dorran begins with an event, Keldan
    // with the opening movie.
    if (w->isDorran) {
        SetupDorranNewGame();
        RequestEventMode(EVENT_DORRAN_START);
    } else {
        SetupKeldanNewGame();
        ModeRequestHeapReset(&gModeMovie, MOVIE_OPENING);
    }
}

static void DrawNewGameSlotMenu(NewGameSlotMenuWork* w) {
    // The English frame table is used for every language here, together with the one tile set
    // loaded for it.
    DrawFileHeaderBars(HEADER_FRAMES_ENGLISH, w->tiles2, w->palette2, w->y, w->y2);
    DrawFileCharacters(&w->characters, w->isDorran);
    if (w->tiles3 && RomSprite(CHAR_WINDOW_FRAME))
        DrawSprite(0, 16, RomSprite(CHAR_WINDOW_FRAME), w->tiles3, w->palette3, nullptr, 0, 90);
    DrawFileSlotCursor(&w->anim, &w->y3, w->slotBaseY + FILE_SLOT_ROW_STEP * w->selectedSlot, w->tiles, w->palette, 0,
                       w->textSlots, w->palette8, w->textSlotCount);
    // Centres the prompt on the 240-pixel screen: a width of 180 puts it at x = 30.
    s32 width = GetTextSlotsWidth(w->textSlots2, w->textSlotCount2);
    DrawTextSlots(s16((240 - width) / 2), 134, w->textSlots2, w->palette9, 50, w->textSlotCount2);
}

static void mode_menu_new_1() {
    NewGameSlotMenuWork* w = sNewGameSlotMenuWork;
    if (!w) return;
    if (w->update) w->update.get()(w);
    DrawNewGameSlotMenu(w);
}

static void mode_menu_new_2() {
    NewGameSlotMenuWork* w = sNewGameSlotMenuWork;
    if (!w) return;
    // The handles and text slots are fields of the work block, so they go first and the block
    // last. Clearing the pointer afterwards makes a late update or a second call return at once.
    ReleaseObjGfx(&w->tiles2, &w->palette2);
    ReleaseObjGfx(&w->tiles3, &w->palette3);
    ReleaseObjGfx(&w->tiles, &w->palette);
    ReleaseObjPalette(w->palette8);
    ReleaseObjPalette(w->palette9);
    ReleaseFileCharacters(&w->characters);
    FreeTextSlots(w->textSlots, 36);
    FreeTextSlots(w->textSlots2, 54);
    EwramFree(w);
    sNewGameSlotMenuWork = nullptr;
}

const Mode gModeMenuNew = {"Mode_MenuNew", mode_menu_new_0, mode_menu_new_1, mode_menu_new_2};
