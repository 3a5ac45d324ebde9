// The title screen: an intro zoom of the backdrop, a white-out into the
// logo, a cross-fade to the press-start picture, then the main menu. Start
// or A skips the intro at any point before press-start.
#include "title.h"

#include <cstring>

#include "card/map_card.h"
#include "engine_math.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "intr.h"
#include "key.h"
#include "main.h"
#include "mode_table.h"
#include "port/port.h"
#include "port/present_hooks.h"
#include "save.h"
#include "screens_common.h"

// Runs the title screen as one mode: the first handler loads the art and starts a fade-in, the
// second runs the state machine in sTitleState, and the third tears everything down. TitleStep
// advances the states by fades and by the shared countdown sTitleTimer, and a skip jumps straight
// to TitleFinishIntro. Sprites are drawn by tasks in sTitleTaskPool, which read the state through
// IsTitleLogoShown and IsTitleIntroDone and report back through flags such as sTitleObjSlideDone.
// The menu task writes the player's pick into sTitleMenuChoice, and TitleExitToChoice turns it
// into a mode request once the final fade has ended.
static constexpr u32 TITLE_INTRO_MAP[2] = {0x098272D0u, 0x09827920u};
static constexpr u32 TITLE_BG1_TILES[2] = {0x0981F960u, 0x09823D9Cu};
static constexpr u32 TITLE_BG1_MAP[2] = {0x0982761Cu, 0x09827C34u};
static constexpr u32 TITLE_ZOOM_TILES = 0x097ADE00u;
static constexpr u32 TITLE_ZOOM_PALETTE = 0x0981ECC0u;
static constexpr u32 TITLE_ZOOM_MAP = 0x09814A40u;
static constexpr u32 TITLE_BG_PALETTE[2] = {0x0981EAC0u, 0x0981EEC0u};
static constexpr u32 TITLE_PRESS_START_MAP_GERMAN = 0x09814E40u;
static constexpr u32 TITLE_PRESS_START_MAP = 0x09815640u;

#define LANGUAGE_GERMAN 2
// At 5 frames a step, 16 steps make a cross-fade of 80 frames.
#define TITLE_BLEND_STEPS 16
#define TITLE_BLEND_PERIOD 4  // a step every 5 frames

u8 sTitleState;
// Its meaning changes with the state, so each transition that relies on it has to load it first.
u16 sTitleTimer;
u16 sTitleBlendStep;
s16 sTitleMenuChoice;
u8 sTitleCancelled;
u8 sTitleLogoScaleDone;
// Set by the object task when the press-start sprite has arrived; until then Start and A do not
// open the menu.
u8 sTitleObjSlideDone;
TaskPool sTitleTaskPool;
Task* sTitleLogoTask;
Task* sTitleObjTask;
Task* sTitleMenuTask;
// Holds 512 colours, background first and sprites from colour 256 on. It is null when the
// allocation failed, so users test it before reading or writing.
u16* sTitlePaletteBuffer;
// The scale carries four more fraction bits than SetBgAffine is given: 0x1000 / 16 = 256 at the
// start of the zoom and 0x0BD0 / 16 = 189 at its end.
s32 gTitleBgX, gTitleBgY, gTitleBgScale;
const s16 sTitleMenuChoiceOrder[4] = {TITLE_MENU_NEW_GAME_KELDAN, TITLE_MENU_NEW_GAME_DORRAN, TITLE_MENU_CONTINUE,
                                      TITLE_MENU_LINK_BATTLE};

bool IsTitleSecondArt() { return gGameState.flags & GAME_FLAG_DORRAN_TITLE; }
// This test, the next one and the skip check compare states by order, so the numbers of the intro
// states must keep rising in the order they are played.
bool IsTitleLogoShown() { return sTitleState > TITLE_STATE_WHITE_OUT; }
bool IsTitleIntroDone() { return sTitleState > TITLE_STATE_CROSSFADE_BG; }
static int Art() { return IsTitleSecondArt() ? 1 : 0; }

// Earlier checks win: a valid suspend record gives resume even when files exist. The || stops at
// the first valid file, so file 1 is not looked at when file 0 is valid. Small files count only
// once GAME_FLAG_KELDAN_CLEAR is set.
s16 TitleFirstMenuChoice() {
    if (SaveRepairSystem() == SAVE_STATUS_VALID) return TITLE_MENU_RESUME;
    if (SaveRepairFileLarge(0) == SAVE_STATUS_VALID || SaveRepairFileLarge(1) == SAVE_STATUS_VALID)
        return TITLE_MENU_CONTINUE;
    if ((gGameState.flags & GAME_FLAG_KELDAN_CLEAR) &&
        (SaveRepairFileSmall(0) == SAVE_STATUS_VALID || SaveRepairFileSmall(1) == SAVE_STATUS_VALID))
        return TITLE_MENU_CONTINUE;
    return TITLE_MENU_NEW_GAME;
}

// Called at the end of the white-out and again by a skip, possibly after the logo is already up.
// The IsTaskActive tests keep the second call from creating the tasks twice.
static void TitleShowLogo(u16 frames) {
    const void* palette = RomPtr(TITLE_BG_PALETTE[Art()]);
    if (palette) {
        LoadPalette(palette, GBA_PTR(void, PLTT_START), 512);
        // The brightness control later reloads palette memory from this buffer, so the background
        // colours must be in it too.
        if (sTitlePaletteBuffer) memcpy(sTitlePaletteBuffer, palette, 512);
    }
    EnableBg(0);
    DisableBg(1);
    DisableBg(2);
    if (!IsTaskActive(sTitleLogoTask)) sTitleLogoTask = TaskCreate(&sTitleTaskPool, &gTaskDescTitleLogo, nullptr);
    if (!IsTaskActive(sTitleObjTask)) sTitleObjTask = TaskCreate(&sTitleTaskPool, &gTaskDescTitleObj, nullptr);
    FadeStartIn(FADE_MODE_ADD_WHITE, frames);
}

// Shared end of the intro for the finished cross-fade and for a skip; both callers clear gBldCnt
// first. The title song starts here, so it begins with press-start on either route.
static void TitleFinishIntro() {
    LoadBgMap(0, RomPtr(gLanguage == LANGUAGE_GERMAN ? TITLE_PRESS_START_MAP_GERMAN : TITLE_PRESS_START_MAP), 2048);
    SetBgBlend(0, 5, 16);
    EnableBg(1);
    m4aSongNumStart(SONG_TITLE);
    sTitleState = TITLE_STATE_PRESS_START;
}

static void mode_title_0(s32 arg) {
    ScreenLogStart("mode_title", arg);
    PortSideStyle(SIDE_STYLE_NOTICE);
    sTitleCancelled = 0;
    ResetGameState();
    SaveLoadHeader();
    InitMapCardInventory();
    ResetSelectedMapCard();
    sTitleMenuChoice = TITLE_MENU_NEW_GAME;
    sTitleLogoTask = sTitleObjTask = sTitleMenuTask = nullptr;
    sTitleLogoScaleDone = sTitleObjSlideDone = 0;
    sTitleBlendStep = 0;
    // Cleared because a brightness change uploads the whole buffer: colours not copied in yet then
    // come out black instead of as leftover memory.
    sTitlePaletteBuffer = static_cast<u16*>(EwramAlloc(TITLE_PALETTE_BUFFER_SIZE));
    if (sTitlePaletteBuffer)
        memset(sTitlePaletteBuffer, 0, TITLE_PALETTE_BUFFER_SIZE);
    else
        PortLog("title: no memory for the palette buffer");
    // The art depends on gGameState.flags, so it is picked after the calls above that work on the
    // game state.
    int art = Art();
    SetBgMode1();
    ScreenSetBg(0, 0, 29, 3);
    LoadBgMapLz77(0, RomPtr(TITLE_INTRO_MAP[art]));
    DisableBg(0);
    ScreenSetBg(1, 0, 30, 3);
    // Layers 0 and 1 both use character base 0, so this one tile load serves both maps.
    LoadBgTilesLz77(1, RomPtr(TITLE_BG1_TILES[art]));
    LoadBgMapLz77(1, RomPtr(TITLE_BG1_MAP[art]));
    DisableBg(1);
    BackdropFadeReset();
    BackdropFadeSetColor(0, 0, 0);
    ScreenSetBg(2, 2, 31, 2, 11);
    LoadBgTiles(2, RomPtr(TITLE_ZOOM_TILES), 16128);
    // Layer 2 was given palette bank 11. 160 bytes are five banks of 32, so this fills banks 11 to
    // 15 and leaves 0 to 10 alone.
    LoadPalette(RomPtr(TITLE_ZOOM_PALETTE), GBA_PTR(void, PLTT_START + 11 * 32), 160);
    // An affine map has one byte per entry, so 32 x 32 entries take 1024 bytes, against 2048 for
    // the two-byte entries of layer 0.
    LoadBgMap(2, RomPtr(TITLE_ZOOM_MAP), 1024);
    EnableBg(2);
    gTitleBgX = 0x7800;
    gTitleBgY = 0x5A00;
    gTitleBgScale = 0x1000;
    SetBgAffine(2, 0, 256, 256, gTitleBgX, gTitleBgY);
    TaskPoolInit(&sTitleTaskPool, 4);
    FadeStartIn(FADE_MODE_BLACK, 76);
    sTitleState = TITLE_STATE_FADE_IN;
    m4aSongNumStart(SONG_SILENCE);
    // Counted down only after the fade-in has ended, so the backdrop stands still for a while
    // before the zoom.
    sTitleTimer = 30;
}

// One blend step every 5 frames; true when the 16th step is reached.
static bool BlendTick() {
    // Entered with the timer at 4, four calls count down and the fifth steps, so step 16 falls on
    // call 80. Callers must zero sTitleBlendStep and load the timer beforehand.
    if (sTitleTimer) {
        sTitleTimer--;
        return false;
    }
    sTitleTimer = TITLE_BLEND_PERIOD;
    return ++sTitleBlendStep >= TITLE_BLEND_STEPS;
}

static void StartMenu() {
    PlaySe(SE_CONFIRM);
    // Has to be set before the menu task is created, because that task picks its layout from this
    // value and may change it.
    sTitleMenuChoice = TitleFirstMenuChoice();
    TaskKill(&sTitleTaskPool, sTitleLogoTask);
    TaskKill(&sTitleTaskPool, sTitleObjTask);
    sTitleLogoTask = sTitleObjTask = nullptr;
    sTitleMenuTask = TaskCreate(&sTitleTaskPool, &gTaskDescTitleMenu, &sTitleMenuChoice);
    DisableBg(0);
    // Sprites are the first blend target and layer 1 the second. The weights in 0x1000 are 0 for
    // sprites and 16 for the layer, so the menu starts invisible.
    gBldCnt = 0x0250;
    gBldAlpha = 0x1000;
    sTitleBlendStep = 0;
    sTitleTimer = TITLE_BLEND_PERIOD;
    sTitleState = TITLE_STATE_MENU_IN;
}

// Confirm and cancel both leave through here. The mode request itself waits in
// TITLE_STATE_FADE_OUT until the screen is black.
static void LeaveMenu(u16 se) {
    PlaySe(se);
    FadeOutSong(SONG_TITLE, 5);
    FadeStartOut(FADE_MODE_BLACK, 90);
    BackdropFadeStartOut(FADE_MODE_BLACK, 90);
    sTitleState = TITLE_STATE_FADE_OUT;
}

static void TitleExitToChoice() {
    // Cancel overrides the highlighted choice and restarts the title from its first handler, intro
    // included.
    if (sTitleCancelled) {
        ModeRequest(&gModeTitle, 0);
        return;
    }
    switch (sTitleMenuChoice) {
        case TITLE_MENU_CONTINUE: ModeRequest(&gModeMenuLoad, 0); break;
        case TITLE_MENU_LINK_BATTLE: RequestSioBattleWithoutFile(); break;
        case TITLE_MENU_RESUME:
            // The load has to come before the clear, which discards the record.
            SaveLoadSystem();
            SaveClearSystem();  // the suspend record is used once
            RequestMapMode();
            break;
        case TITLE_MENU_NEW_GAME_KELDAN:
            SetupKeldanNewGame();
            ModeRequest(&gModeMenuNew, 0);
            break;
        case TITLE_MENU_NEW_GAME_DORRAN:
            SetupDorranNewGame();
            ModeRequest(&gModeMenuNew, 0);
            break;
        default: ModeRequest(&gModeMenuNew, 0); break;
    }
}

static void TitleStep() {
    u16 trg = GetKeysPressed();
    switch (sTitleState) {
        case TITLE_STATE_FADE_IN:
            if (FadeIsActive()) break;
            if (sTitleTimer) {
                sTitleTimer--;
                break;
            }
            sTitleState = TITLE_STATE_ZOOM;
            sTitleTimer = 100;
            break;
        case TITLE_STATE_ZOOM:
            // The timer is passed before it is decremented, so the count of steps left runs from
            // 100 down to 1. The two horizontal targets mirror each other: both lie 0x38C1 away
            // from the start at 0x7800.
            ApproachValue(&gTitleBgX, IsTitleSecondArt() ? 0x3F3F : 0xB0C1, sTitleTimer);
            ApproachValue(&gTitleBgY, 0x6A37, sTitleTimer);
            ApproachValue(&gTitleBgScale, 0x0BD0, sTitleTimer);
            SetBgAffine(2, 0, gTitleBgScale / 16, gTitleBgScale / 16, gTitleBgX, gTitleBgY);
            sTitleTimer--;
            // After 30 zoom steps a 70-frame fade starts, so the picture turns white while the
            // zoom is still moving.
            if (sTitleTimer == 70) {
                BackdropFadeStartOut(FADE_MODE_WHITE, 70);
                FadeStartOut(FADE_MODE_WHITE, 70);
            } else if (sTitleTimer == 0) {
                sTitleState = TITLE_STATE_WHITE_OUT;
                sTitleTimer = 2;
            }
            break;
        case TITLE_STATE_WHITE_OUT:
            if (FadeIsActive()) break;
            if (sTitleTimer) {
                sTitleTimer--;
                break;
            }
            TitleShowLogo(15);
            sTitleState = TITLE_STATE_LOGO_IN;
            sTitleTimer = 40;
            break;
        case TITLE_STATE_LOGO_IN:
            if (FadeIsActive()) break;
            if (sTitleTimer) {
                sTitleTimer--;
                break;
            }
            sTitleBlendStep = 0;
            // Layers 0 and 1 are both first and second targets. They share priority 3, where the
            // lower number lies in front, so layer 0 blends over layer 1. The weights start at 16
            // for layer 0 and 0 for layer 1.
            gBldCnt = 0x1343;
            gBldAlpha = 0x0010;
            sTitleTimer = TITLE_BLEND_PERIOD;
            EnableBg(1);
            sTitleState = TITLE_STATE_CROSSFADE_BG;
            break;
        case TITLE_STATE_CROSSFADE_BG: {
            bool done = BlendTick();
            u16 n = sTitleBlendStep;
            // The low byte is 16 - n and the high byte n. At n = 4 this gives 0x040C, and at n =
            // 16 it gives 0x1000, with layer 1 alone visible.
            gBldAlpha = u16((15 - (n - 1)) | n << 8);
            if (done) {
                gBldCnt = 0;
                TitleFinishIntro();
            }
            break;
        }
        case TITLE_STATE_PRESS_START:
            if (sTitleObjSlideDone && (trg & (START_BUTTON | A_BUTTON))) StartMenu();
            break;
        case TITLE_STATE_MENU_IN: {
            bool done = BlendTick();
            u16 n = sTitleBlendStep;
            // The reverse of the layer cross-fade: the sprites' weight n rises in the low byte. At
            // n = 4 the value is 0x0C04.
            gBldAlpha = u16(((16 - n) << 8) | n);
            if (done) {
                gBldCnt = 0;
                sTitleState = TITLE_STATE_MENU;
            }
            break;
        }
        case TITLE_STATE_MENU:
            if (trg & (START_BUTTON | A_BUTTON)) {
                bool newGame = sTitleMenuChoice == TITLE_MENU_NEW_GAME ||
                               sTitleMenuChoice == TITLE_MENU_NEW_GAME_KELDAN ||
                               sTitleMenuChoice == TITLE_MENU_NEW_GAME_DORRAN;
                LeaveMenu(newGame ? SE_NEW_GAME : SE_CONFIRM);
            } else if (trg & B_BUTTON) {
                sTitleCancelled = 1;
                LeaveMenu(SE_CANCEL);
            }
            break;
        case TITLE_STATE_FADE_OUT:
            if (FadeIsActive()) break;
            TitleExitToChoice();
            // TITLE_STATE_MENU_OUT has no case above, so later calls do nothing and the request is
            // made once.
            sTitleState = TITLE_STATE_MENU_OUT;  // requested: nothing more to do
            break;
        default: break;
    }
}

static void mode_title_1() {
    TitleStep();
    // Updates stop during fades and while the menu blends in, but drawing goes on. The logo's
    // growth, the press-start slide and the menu cursor therefore wait without vanishing.
    if (!FadeIsActive() && sTitleState != TITLE_STATE_MENU_IN) TaskPoolUpdate(&sTitleTaskPool);
    TaskPoolDraw(&sTitleTaskPool);
    BackdropFadeUpdate();
    u16 trg = GetKeysPressed();
    // Tested after TitleStep, so a cross-fade that has just finished by itself is already in
    // press-start and TitleFinishIntro does not run twice.
    if (sTitleState <= TITLE_STATE_CROSSFADE_BG && (trg & (START_BUTTON | A_BUTTON))) {
        PlaySe(SE_CURSOR);
        // During the layer cross-fade the logo is already up, and only the blend has to be cut
        // short.
        if (sTitleState <= TITLE_STATE_LOGO_IN) TitleShowLogo(2);
        gBldCnt = 0;
        TitleFinishIntro();
    }
    if (sTitleState == TITLE_STATE_PRESS_START || sTitleState == TITLE_STATE_MENU) {
        PortUiTitleHint();
        if (trg & SELECT_BUTTON) PortUiOpenOptions();
    }
}

static void mode_title_2() {
    // The pool goes first because its tasks use sTitlePaletteBuffer, which is freed below.
    TaskPoolDestroy(&sTitleTaskPool);
    sTitleLogoTask = sTitleObjTask = sTitleMenuTask = nullptr;
    // Interrupts are held off so that none arrives between the two register changes. The old value
    // is put back, so a caller that had them disabled keeps them disabled.
    u16 ime = REG_IME;
    REG_IME = 0;
    REG_IE &= u16(~INTR_FLAG_VCOUNT);
    REG_DISPSTAT &= u16(~DISPSTAT_VCOUNT_INTR);
    REG_IME = ime;
    ResetVCountCallback();
    EwramFree(sTitlePaletteBuffer);
    sTitlePaletteBuffer = nullptr;
}

const Mode gModeTitle = {"mode_title", mode_title_0, mode_title_1, mode_title_2};
