// The link battle menu: VERSUS BATTLE and LOAD between two sliding bars.
// Without a loaded file the cursor stays on LOAD.
#include <cstring>

#include "bg.h"
#include "debug/sio_dbg_flg.h"
#include "engine_math.h"
#include "fade.h"
#include "heap.h"
#include "gba/io_reg.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "mode_table.h"
#include "port/port.h"
#include "sio/sio_link.h"
#include "sio/sio_screens.h"

enum SioBattleMenu : s8 { SIO_BATTLE_MENU_VERSUS_BATTLE = 0, SIO_BATTLE_MENU_LOAD = 1 };
enum SioBattleState : u8 {
    SIO_BATTLE_STATE_SLIDE_IN_VERTICAL = 0,
    SIO_BATTLE_STATE_SLIDE_IN_HORIZONTAL = 1,
    SIO_BATTLE_STATE_SLIDE_OUT_HORIZONTAL = 2,
    SIO_BATTLE_STATE_SLIDE_OUT_VERTICAL = 3,
    SIO_BATTLE_STATE_START_MENU = 5,
    SIO_BATTLE_STATE_MENU = 6,
};

#define SIO_MENU_SLIDE_FRAMES 16
#define SIO_MENU_CURSOR_ROW_Y(row) (0x3300 + (row) * 0x1C00)

struct SioBattleWork {
    s8 cursor;
    u8 state;
    u16 slideTimer;
    u16 stateFrames;
    s32 x;
    s32 topBarY, bottomBarY;
    s32 cursorY;
    u16 modeArg;
};

u8 gSioBattleFileLoaded;
static SioBattleWork* sSioBattleWork;

void ClearSioBattleFileLoaded() { gSioBattleFileLoaded = 0; }

static void mode_sio_battle_0(s32 arg) {
    PortLog("mode: mode_sio_battle arg %d", int(arg));
    auto* w = static_cast<SioBattleWork*>(EwramAlloc(sizeof(SioBattleWork)));
    sSioBattleWork = w;
    if (!w) {
        PortLog("sio: no memory for the link menu; back to the title");
        ModeRequest(&gModeTitle, 0);
        return;
    }
    memset(w, 0, sizeof *w);
    FadeStartIn(FADE_MODE_BLACK, SIO_FADE_FRAMES);
    SetBgMode0();
    EnableBg(1);
    w->x = -128 * 256;
    w->topBarY = -8 * 256;
    w->bottomBarY = 160 * 256;
    w->state = SIO_BATTLE_STATE_SLIDE_IN_VERTICAL;
    w->modeArg = u16(arg);
    if (arg == 0) {
        if (gSioBattleFileLoaded != 1) gSioBattleFileLoaded = 0;
    } else {
        gSioBattleFileLoaded = 1;
    }
    w->cursor = gSioBattleFileLoaded ? SIO_BATTLE_MENU_VERSUS_BATTLE : SIO_BATTLE_MENU_LOAD;
    w->cursorY = SIO_MENU_CURSOR_ROW_Y(w->cursor);
    gLinkDecksAllocated = 0;
    gSioDebugMode = 0;
    SioTrace("menu cursor %d file %d", int(w->cursor), int(gSioBattleFileLoaded));
}

// A slide state: the values approach their targets over 16 frames and land
// on the last one.
static void SlideStep(SioBattleWork* w) {
    if (w->stateFrames++ == 0) w->slideTimer = SIO_MENU_SLIDE_FRAMES;
}

static void NextState(SioBattleWork* w, u8 state) {
    w->state = state;
    w->stateFrames = 0;
}

static void MenuStep(SioBattleWork* w) {
    u16 trg = GetKeysPressed();
    if (trg & (DPAD_UP | DPAD_DOWN)) {
        if (gSioBattleFileLoaded) {
            w->cursor = s8(w->cursor ^ 1);  // two items: both directions wrap
            m4aSongNumStart(SIO_SE_CURSOR);
        } else {
            m4aSongNumStart(SIO_SE_BUZZ);
        }
    }
    if (trg & (A_BUTTON | START_BUTTON)) {
        m4aSongNumStart(SIO_SE_CONFIRM);
        if (w->cursor == SIO_BATTLE_MENU_LOAD)
            ModeRequest(&gModeMenuLoad, 1);
        else
            ModeRequest(&gModeSioBtlConnect, 0);
    } else if (trg & B_BUTTON) {
        m4aSongNumStart(SIO_SE_CANCEL);
        NextState(w, SIO_BATTLE_STATE_SLIDE_OUT_HORIZONTAL);
    }
}

static void UpdateState(SioBattleWork* w) {
    switch (w->state) {
    case SIO_BATTLE_STATE_SLIDE_IN_VERTICAL:
        SlideStep(w);
        ApproachValue(&w->topBarY, 0, w->slideTimer);
        ApproachValue(&w->bottomBarY, 152 * 256, w->slideTimer);
        if (--w->slideTimer == 0) NextState(w, SIO_BATTLE_STATE_SLIDE_IN_HORIZONTAL);
        break;
    case SIO_BATTLE_STATE_SLIDE_IN_HORIZONTAL:
        SlideStep(w);
        ApproachValue(&w->x, 0, w->slideTimer);
        if (--w->slideTimer == 0) NextState(w, SIO_BATTLE_STATE_START_MENU);
        break;
    case SIO_BATTLE_STATE_START_MENU:
        NextState(w, SIO_BATTLE_STATE_MENU);
        break;
    case SIO_BATTLE_STATE_MENU:
        MenuStep(w);
        break;
    case SIO_BATTLE_STATE_SLIDE_OUT_HORIZONTAL:
        SlideStep(w);
        ApproachValue(&w->x, -128 * 256, w->slideTimer);
        if (--w->slideTimer == 0) NextState(w, SIO_BATTLE_STATE_SLIDE_OUT_VERTICAL);
        break;
    case SIO_BATTLE_STATE_SLIDE_OUT_VERTICAL:
        SlideStep(w);
        ApproachValue(&w->topBarY, -8 * 256, w->slideTimer);
        ApproachValue(&w->bottomBarY, 160 * 256, w->slideTimer);
        if (--w->slideTimer == 0) {
            NextState(w, SIO_BATTLE_STATE_MENU + 1);
            ModeRequest(&gModeTitle, 0);
        }
        break;
    default:
        break;
    }
}

// The bars, labels and cursor are sprites of the cartridge whose addresses
// are not known yet (PLACEHOLDER): only the cursor's position is kept.
static void DrawMenu(SioBattleWork* w) { ApproachValueHalf(&w->cursorY, SIO_MENU_CURSOR_ROW_Y(w->cursor)); }

static void mode_sio_battle_1() {
    SioBattleWork* w = sSioBattleWork;
    if (!w) return;
    UpdateState(w);
    DrawMenu(w);
}

static void mode_sio_battle_2() {
    SioBattleWork* w = sSioBattleWork;
    if (!w) return;
    EwramFree(w);
    sSioBattleWork = nullptr;
}

const Mode gModeSioBattle = {"mode_sio_battle", mode_sio_battle_0, mode_sio_battle_1, mode_sio_battle_2};

// For tests: the menu's cursor, or -1 without a menu.
s32 SioBattleMenuCursor() { return sSioBattleWork ? sSioBattleWork->cursor : -1; }
