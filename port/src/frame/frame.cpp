// Host frame cycle: renders the frame with its line interrupts, delivers
// VBlank, presents, handles events, writes the keys and paces.
#include "frame/frame.h"

#include <cstdlib>

#include "audio/audio_out.h"
#include "bot/bot.h"
#include "frame/dev_switches.h"
#include "frame/frame_diag.h"
#include "gba/io_reg.h"
#include "input/input.h"
#include "port/config.h"
#include "port/irq.h"
#include "port/memory.h"
#include "port/ppu.h"
#include "port/sram.h"
#include "port/wideview.h"
#include "video/present.h"
#include "frame/state.h"
#include "ui/ui.h"
#include "video/window.h"

int gPortInMainLoop;
static uint32_t sFrameCount;

uint32_t PortFrameCount() { return sFrameCount; }

// The GBA enters VBlank at line 160: flags for that line, no VCount interrupt.
static void EnterVBlank() {
    REG_VCOUNT = 160;
    u16 stat = REG_DISPSTAT & u16(~(DISPSTAT_VBLANK | DISPSTAT_HBLANK | DISPSTAT_VCOUNT));
    stat |= DISPSTAT_VBLANK;
    if ((stat >> 8) == 160) stat |= DISPSTAT_VCOUNT;
    REG_DISPSTAT = stat;
}

// While the options overlay is open the game is held: only the picture,
// events and pacing go on.
static void OptionsLoop() {
    while (PortUiActive()) {
        int w = gPortScreen.width, h = gPortScreen.height;
        UpdateResolution();
        if (w != gPortScreen.width || h != gPortScreen.height) PortPpuRenderFrame();
        PortPresent();
        PortPumpEvents();
        PortPace();
        if (getenv("TAVRO_VPAD")) {  // the virtual pad and frame-numbered scripts go on
            PortInputKeys();
            sFrameCount++;
        }
    }
}

// KEYINPUT from the host, scripted and automatic-player keys (a 0 bit is a
// held key).
static void WriteKeys() {
    uint16_t keys = uint16_t(PortInputKeys() | PortScriptKeys(sFrameCount) | PortBotKeys(sFrameCount));
    REG_KEYINPUT = u16(~PortInputResolve(keys) & KEYS_MASK);
}

// The panel overlay is drawn in the automatic view while a panel scope was
// opened in this cycle or the one before.
static void TakeScreenMark() {
    static int prevMark;
    int mark = PortTakeScreenMark();
    gPortScreenLayer = gPortConfig.viewMode == PORT_VIEW_AUTO && (mark || prevMark);
    prevMark = mark;
}

static void VBlankCycle() {
    PortDiagCycleStart();
    *GBA_PTR(vu16, INTR_CHECK_ADDR) &= u16(~1u);
    PortBiosAreaRefresh();
    TakeScreenMark();
    UpdateResolution();
    PortPresentBeforeRender();
    PortDiagRender();
    EnterVBlank();
    PortDmaVBlank();
    if (REG_DISPSTAT & DISPSTAT_VBLANK_INTR) PortRaiseIrq(INTR_FLAG_VBLANK);
    PortPpuVBlankLines();
    REG_DISPSTAT &= u16(~DISPSTAT_VBLANK);
    PortAudioFrame();
    PortDiagPresent();
    PortMenuLatch();
    PortDiagProfileFrame();
    PortPumpEvents();
    OptionsLoop();
    WriteKeys();
    PortFrameActions(sFrameCount);
    PortDiagBeforePace();
    PortPace();
    if (++sFrameCount % 60 == 0) PortSramSyncIfDirty();
    PortDiagCycleEnd(sFrameCount);
}

void PortFrame() {
    PortStateService();
    VBlankCycle();
}

void PortMovieFrame() { VBlankCycle(); }
