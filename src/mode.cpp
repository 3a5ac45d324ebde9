// The mode switcher: requests, the per-frame mode update, the display flush
// at VBlank, the soft-reset chord and the first mode after start-up.
#include "mode.h"

#include "engine.h"
#include "gba/bios.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "mode_table.h"
#include "port/present_hooks.h"
#include "scanline_dma.h"
#include "sio/sio_link.h"

// DISPCNT bits 8-12: the four backgrounds and sprites.
#define DISPCNT_LAYERS_MASK 0x1F00


// Switches between screens and runs the current one. ModeRequest only notes the wanted mode; a
// later ModeUpdate runs the old exit and then ModeStart, whose init builds the new screen.
// ModeUpdate does a frame's logic and ModeFlushDisplay shows the result, and the two step through
// a switch by way of gModeFlags. The flush clears MODE_FLAG_BLANK_PENDING, the next update clears
// MODE_FLAG_DISPLAY_HELD unless a transition is active, and the new mode's own update first runs
// after that.
const Mode* gCurrentMode;
ModeFunc gCurrentModeUpdate;
const Mode* gPendingMode;
s32 gPendingModeArg;
u8 gModeFlags;
u16 gModeBlankColor;
ModeFunc gModeTransitionCallback;
ModeFunc gModeVBlankCallback;
u16 gDebugModeIndex;

// clang-format off
static const Mode* const sDebugModes[DEBUG_MODE_COUNT] = {
    &gModeDebug,         &gModePipwick,       &gModePremire,           &gModeRouletteTest,
    &gModeDeck,          &gModeDorranBtlTutorial, &gModeDorranDeckTutorial, &gModeTextCheck,
    &gModeWLogo,         &gModeSioBattle,     &gModeSioBtlConnect,     &gModeSioBtlOption,
    &gModeSioBtlCardget, &gModeSioError,      &gModeSioDbgFlg,         &gModeTitle,
    &gModeCopyright1,    &gModeCopyright2,    &gModeMapChk,            &gModeWorldselect,
    &gModeWorldinspect,  &gModeWorldwarp,     &gModeMsTop,             &gModeMapinspect,
};
// clang-format on

void ModeBlankDisplay() {
    // With these layers off the hardware shows palette entry 0 over the whole screen, so writing
    // the blank colour there fills it.
    REG_DISPCNT &= u16(~DISPCNT_LAYERS_MASK);
    PlttBase()[0] = gModeBlankColor;
}

void ModeInit(u8 softReset) {
    gModeFlags = MODE_FLAG_BLANK_PENDING | MODE_FLAG_DISPLAY_HELD;
    gModeBlankColor = 0;
    gDebugModeIndex = 0;
    ModeStart(softReset ? &gModeCopyright1 : &gModeLang, 0);
    gPendingMode = nullptr;
    gModeTransitionCallback = nullptr;
    gModeVBlankCallback = nullptr;
}

void ModeRequest(const Mode* mode, s32 arg) {
    // There is one slot: a second request before the switch replaces the first.
    gPendingMode = mode;
    gPendingModeArg = arg;
}

void ModeRequestHeapReset(const Mode* mode, s32 arg) {
    ModeRequest(mode, arg);
    // The flag stays until the next switch, so it still applies if a plain ModeRequest replaces
    // this one.
    gModeFlags |= MODE_FLAG_HEAP_RESET;
}

static int SideStyleOf(const Mode* mode) {
    if (mode == &gModeAllmap) return SIDE_STYLE_ALLMAP;
    if (mode == &gModeMapinspect || mode == &gModeDeck || mode == &gModeStatus) return SIDE_STYLE_MENU;
    if (mode == &gModeRouletteTest || mode == &gModeWorldwarp) return SIDE_STYLE_BANDS;
    if (mode == &gModePipwick) return SIDE_STYLE_GROUND;
    if (mode == &gModeMenuNew || mode == &gModeMenuLoad) return SIDE_STYLE_FILE;
    return SIDE_STYLE_DEFAULT;
}

static bool IsNarrowScene(const Mode* mode) {
    static const Mode* const kNarrow[] = {
        &gModeAllmap, &gModeMsTop, &gModeMenuNew,   &gModeMenuLoad,     &gModeMapinspect,  &gModePipwick,
        &gModeStatus, &gModeDeck,  &gModeWorldwarp, &gModeRouletteTest, &gModeWorldselect, &gModeWorldinspect,
    };
    for (const Mode* m : kNarrow)
        if (m == mode) return true;
    return false;
}

void ModeResetEngine() {
    VTransReset();
    BgReset();
    SpriteReset();
    FadeReset();
    MosaicReset();
}

void ModeStart(const Mode* mode, s32 arg) {
    // A screen faded to white or black keeps that colour while blanked.
    gModeBlankColor = FadeGetColor();
    ModeBlankDisplay();
    ModeResetEngine();
    // Set before init runs, so GetModeName already gives the new name there.
    gCurrentMode = mode;

    PortMenuPanelSide(-1);
    PortMenuHeaderSource(nullptr, nullptr, nullptr);
    PortSideStyle(SideStyleOf(mode));
    PortSceneNarrow(IsNarrowScene(mode) ? 1 : 0);
    if (mode == &gModeBattle) PortCoverIntro();

    if (mode && mode->init) mode->init(arg);
    // Taken from the record after init, so an update set by init through SetModeUpdate would be
    // overwritten. A mode has to swap it later, for example from its own update.
    gCurrentModeUpdate = mode ? mode->update : nullptr;
    gModeFlags |= MODE_FLAG_STARTED;
}

static bool SoftResetChord() {
    // All four keys must be down and Start or Select must be newly pressed: holding those two and
    // then adding A and B does not reset.
    const u16 chord = A_BUTTON | B_BUTTON | SELECT_BUTTON | START_BUTTON;
    return (GetKeysHeld() & chord) == chord && (GetKeysPressed() & (START_BUTTON | SELECT_BUTTON)) &&
           !(gSystemFlags & SYSTEM_FLAG_NO_SOFT_RESET);
}

void ModeUpdate() {
    if (SoftResetChord()) {
        if (gSystemFlags & SYSTEM_FLAG_LINK_ACTIVE) SioLinkClose();
        m4aMPlayAllStop();
        ScanlineDmaReset();
        gSoftResetMarker = SOFT_RESET_MARKER;
        SoftReset(SOFT_RESET_FLAGS);
    }
    // This also holds back a pending switch, which waits until ModeClearTransitionCallback.
    if (gModeFlags & MODE_FLAG_TRANSITION_ACTIVE) return;
    if (gModeFlags & MODE_FLAG_DISPLAY_HELD) {
        // The blank has to reach the screen first. The update after it carries out the copies
        // queued by init while the layers are still off, and then lets the display go.
        if (gModeFlags & MODE_FLAG_BLANK_PENDING) return;
        FadeUpdate();
        FlushDma3QueueWithCpu();
        gModeFlags &= u8(~MODE_FLAG_DISPLAY_HELD);
        return;
    }
    if (gPendingMode) {
        const Mode* next = gPendingMode;
        s32 arg = gPendingModeArg;
        // The exit goes first because it may free memory of the old mode, which has to happen
        // before the heap is set up anew.
        ModeCallExit();
        if (gModeFlags & MODE_FLAG_HEAP_RESET) {
            gModeFlags &= u8(~MODE_FLAG_HEAP_RESET);
            EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
        }
        // A plain assignment, so the old mode's flags, MODE_FLAG_STARTED among them, are dropped.
        // It has to come before ModeStart, whose init may set flags of its own.
        gModeFlags = MODE_FLAG_BLANK_PENDING | MODE_FLAG_DISPLAY_HELD;
        // Cleared before the start, so that a request made by the new mode's
        // init is kept for the next switch point.
        gPendingMode = nullptr;
        ModeStart(next, arg);
        return;
    }
    if (gCurrentModeUpdate) gCurrentModeUpdate();
    FadeUpdate();
    MosaicUpdate();
    SortSprites();
}

void ModeFlushDisplay() {
    if (gModeFlags & MODE_FLAG_BLANK_PENDING) {
        ModeBlankDisplay();
        gModeFlags &= u8(~MODE_FLAG_BLANK_PENDING);
    }
    // While the display is held, registers and sprites are not sent out, so a half-built screen
    // stays hidden.
    if (gModeFlags & MODE_FLAG_DISPLAY_HELD) return;
    if (gSystemFlags & SYSTEM_FLAG_DMA3_FLUSH_CPU)
        FlushDma3QueueWithCpu();
    else
        FlushDma3Queue();
    UpdateSpriteOam();
    CommitDisplayRegs();
}

void ModeRunVBlankCallbacks() {
    // The callback runs only on a held display, so it has to be set during a switch, as from a
    // mode's init. ModeUpdate then returns early, and the hold lasts until the callback is
    // cleared.
    if (gModeTransitionCallback && (gModeFlags & MODE_FLAG_DISPLAY_HELD)) gModeTransitionCallback();
    if (gModeVBlankCallback) gModeVBlankCallback();
}

void ModeSetTransitionCallback(ModeFunc init, ModeFunc update) {
    if (init) init();
    gModeTransitionCallback = update;
    gModeFlags |= MODE_FLAG_TRANSITION_ACTIVE;
}

void ModeClearTransitionCallback() {
    gModeFlags &= u8(~MODE_FLAG_TRANSITION_ACTIVE);
    gModeTransitionCallback = nullptr;
}

void ModeSetVBlankCallback(ModeFunc f) { gModeVBlankCallback = f; }
void ModeClearVBlankCallback() { gModeVBlankCallback = nullptr; }
bool IsModeStarted() { return gModeFlags & MODE_FLAG_STARTED; }
void SetModeUpdate(ModeFunc f) { gCurrentModeUpdate = f; }

void ModeCallExit() {
    if (gCurrentMode && gCurrentMode->exit) gCurrentMode->exit();
}

const char* GetModeName() { return gCurrentMode ? gCurrentMode->name : nullptr; }

void DoSoftReset() {
    gSoftResetMarker = SOFT_RESET_MARKER;
    SoftReset(SOFT_RESET_FLAGS);
}

int PortMenuBackgroundOnly() {
    return gCurrentMode == &gModeStatus || gCurrentMode == &gModeMapinspect || gCurrentMode == &gModeDeck;
}

void UpdateDebugModeSelect() {
    if (!(GetKeysHeld() & SELECT_BUTTON)) return;
    u16 pressed = GetKeysPressed();
    if (pressed & L_BUTTON) {
        // Wraps at both ends: L goes from 0 to 23, and R below goes from 23 to 0.
        gDebugModeIndex = gDebugModeIndex == 0 ? DEBUG_MODE_COUNT - 1 : gDebugModeIndex - 1;
        ModeRequest(sDebugModes[gDebugModeIndex], 0);
    }
    if (pressed & R_BUTTON) {
        gDebugModeIndex = gDebugModeIndex >= DEBUG_MODE_COUNT - 1 ? 0 : gDebugModeIndex + 1;
        ModeRequest(sDebugModes[gDebugModeIndex], 0);
    }
}
