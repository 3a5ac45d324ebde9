// The link battle menu: VERSUS BATTLE and LOAD between two sliding bars.
// Without a loaded file the cursor stays on LOAD.
#include <cstring>

#include "bg.h"
#include "engine_math.h"
#include "fade.h"
#include "gba/io_reg.h"
#include "gba/ptr.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "mode_table.h"
#include "port/port.h"
#include "sio/sio_art.h"
#include "sio/sio_dbg_flg.h"
#include "sio/sio_link.h"
#include "sio/sio_screens.h"
#include "sprite.h"
#include "title/file_screens.h"

// Runs the two-item link menu as a state machine over one heap block. The init function loads the
// art, puts the bars and panel off screen and picks the starting item; each update advances the
// state and then draws from the same work. The bars slide in first, then the panel, and after one
// idle frame the keys are read. B plays the slides in reverse order and requests the title, while
// confirming requests the next mode at once. The exit function releases the sprites and the work.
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
// Cursor heights are in 1/256 pixel: row 0 is 0x3300 / 256 = 51 and row 1 is 0x4F00 / 256 = 79.
#define SIO_MENU_CURSOR_ROW_Y(row) (0x3300 + (row)*0x1C00)
#define SIO_LANGUAGE_GERMAN 2

struct SioBattleWork {
    s8 cursor;
    u8 state;
    u16 slideTimer;
    // Frames spent in the current slide; zero makes SlideStep load slideTimer, so a state change
    // must reset it.
    u16 stateFrames;
    s32 x;
    s32 topBarY, bottomBarY;
    GbaPtr<ObjTiles> barTiles;
    GbaPtr<ObjPalette> barPalette;
    GbaPtr<ObjTiles> labelTiles;
    GbaPtr<ObjPalette> labelPalette;
    GbaPtr<ObjTiles> cursorTiles;
    GbaPtr<ObjPalette> cursorPalette;
    AnimState anim;
    s32 cursorY;
    u16 modeArg;
    u8 language;  // row of the label sets
};
static_assert(sizeof(SioBattleWork) == 76);

// Kept outside the work so that the answer outlives the menu: entering with argument 0 keeps a
// stored 1.
u8 gSioBattleFileLoaded;
static SioBattleWork* sSioBattleWork;

void RequestSioBattleWithoutFile() {
    // The flag must be cleared before the request, as argument 0 alone would leave an earlier 1 in
    // place.
    gSioBattleFileLoaded = 0;
    ModeRequest(&gModeSioBattle, 0);
}

// The labels and their highlights come in a set per language; another
// language takes the German set.
static void LoadMenuSprites(SioBattleWork* w) {
    w->language = u8(SioArtLanguage(SIO_LANGUAGE_GERMAN));
    w->barTiles = SioLoadObjTiles(SIO_ART_MENU_BAR_TILES);
    w->barPalette = SioLoadObjPalette(SIO_ART_MENU_BAR_PALETTE);
    w->labelTiles = SioLoadObjTiles(SIO_ART_MENU_LABEL_TILES, w->language);
    w->labelPalette = SioLoadObjPalette(SIO_ART_MENU_LABEL_PALETTE);
    w->cursorTiles = SioLoadObjTiles(SIO_ART_MENU_CURSOR_TILES);
    w->cursorPalette = SioLoadObjPalette(SIO_ART_MENU_CURSOR_PALETTE);
    if (SioArtAnimInit(&w->anim, SIO_ART_MENU_CURSOR_ANIMS, SIO_ART_MENU_CURSOR_FRAMES, 0))
        AnimStart(&w->anim, 0, ANIM_FLAG_LOOP);
}

static void mode_sio_battle_0(s32 arg) {
    PortLog("mode: mode_sio_battle arg %d", int(arg));
    auto* w = static_cast<SioBattleWork*>(EwramAlloc(sizeof(SioBattleWork)));
    sSioBattleWork = w;
    // With no work the pointer stays null, and the update and exit functions return at once until
    // the title takes over.
    if (!w) {
        PortLog("sio: no memory for the link menu; back to the title");
        ModeRequest(&gModeTitle, 0);
        return;
    }
    memset(w, 0, sizeof *w);
    FadeStartIn(FADE_MODE_BLACK, SIO_FADE_FRAMES);
    SetBgMode0();
    SioLoadBgTiles(1, SIO_ART_MENU_BG_TILES);
    SioLoadBgMap(1, SIO_ART_MENU_BG_MAP);
    SioLoadBgPalette(1, SIO_ART_MENU_BG_PALETTE);
    SetBgPriority(1, 3);  // behind the bars and the panel
    EnableBg(1);
    LoadMenuSprites(w);
    // Start positions in 1/256 pixel: the panel 128 pixels left of its place, the top bar 8 above
    // the screen, the bottom bar at 160, just below the 160-line screen.
    w->x = -128 * 256;
    w->topBarY = -8 * 256;
    w->bottomBarY = 160 * 256;
    w->state = SIO_BATTLE_STATE_SLIDE_IN_VERTICAL;
    w->modeArg = u16(arg);
    // Any nonzero argument means a file is loaded; the connect screen passes 2 when it comes back
    // here. Argument 0 keeps the flag but turns any value other than 1 into 0.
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
    // The timer is set on the first frame alone. The caller uses 16 on that frame, 15 on the next,
    // and its decrement reaches 0 on the 16th, which ends the state.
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
    // A or START wins when B is pressed in the same frame.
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
        case SIO_BATTLE_STATE_START_MENU: NextState(w, SIO_BATTLE_STATE_MENU); break;
        case SIO_BATTLE_STATE_MENU: MenuStep(w); break;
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
                // The value after MENU matches no case, so the keys are no longer read and the
                // title is requested once.
                NextState(w, SIO_BATTLE_STATE_MENU + 1);
                ModeRequest(&gModeTitle, 0);
            }
            break;
        default: break;
    }
}

// The panel slides in from the left between the two bars; the labels show
// the current item with its highlight over them, and the cursor eases to
// its row.
static void DrawMenu(SioBattleWork* w) {
    if (const void* bars = SioArt(SIO_ART_MENU_BAR_FRAMES))
        DrawFileHeaderBars(GbaAddr(bars), w->barTiles, w->barPalette, w->topBarY, w->bottomBarY);
    if (const u16* panel = SioArtFrame(SIO_ART_MENU_BAR_FRAMES, 0, 0); panel && w->barTiles)
        DrawMenuHeader(s16(w->x / 256), 0, panel, w->barTiles, w->barPalette, nullptr, 0x0C00, 80);
    // Masked so that the frame index stays 0 or 1.
    const u32 item = u32(w->cursor) & 1;
    DrawSprite(72, 48, SioArtFrame(SIO_ART_MENU_FRAMES, w->language, item), w->labelTiles, w->labelPalette, nullptr,
               0x0400, 61);
    DrawSprite(72, 48, SioArtFrame(SIO_ART_MENU_SELECTED_FRAMES, w->language, item), w->labelTiles, w->labelPalette,
               nullptr, 0x0400, 60);
    // Moves the drawn height towards the row of the cursor, from 51 towards 79 after a step down;
    // the choice itself has already changed in MenuStep.
    ApproachValueHalf(&w->cursorY, SIO_MENU_CURSOR_ROW_Y(w->cursor));
    const u16* cursor = AnimUpdate(&w->anim);
    DrawSprite(64, s16(w->cursorY / 256), cursor, w->cursorTiles, w->cursorPalette, nullptr, 0x0400, 50);
}

static void mode_sio_battle_1() {
    SioBattleWork* w = sSioBattleWork;
    if (!w) return;
    UpdateState(w);
    DrawMenu(w);
}

static void mode_sio_battle_2() {
    SioBattleWork* w = sSioBattleWork;
    if (!w) return;
    // The handles live in the work, so they are released before it is freed; clearing the pointer
    // makes later calls see no menu.
    ReleaseObjTiles(w->barTiles);
    ReleaseObjPalette(w->barPalette);
    ReleaseObjTiles(w->labelTiles);
    ReleaseObjPalette(w->labelPalette);
    ReleaseObjTiles(w->cursorTiles);
    ReleaseObjPalette(w->cursorPalette);
    EwramFree(w);
    sSioBattleWork = nullptr;
}

const Mode gModeSioBattle = {"mode_sio_battle", mode_sio_battle_0, mode_sio_battle_1, mode_sio_battle_2};

// For tests: the menu's cursor, or -1 without a menu.
s32 SioBattleMenuCursor() { return sSioBattleWork ? sSioBattleWork->cursor : -1; }
