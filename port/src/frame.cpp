// Host frame cycle: renders, delivers VBlank, handles events and paces.
#include <SDL.h>

#include "frame.h"
#include "gba/io_reg.h"
#include "port/irq.h"
#include "port/memory.h"
#include "port/port.h"
#include "port/ppu.h"
#include "port/sram.h"

static unsigned sFrameCount;

unsigned PortFrameCount() { return sFrameCount; }

void PortRaiseIrq(int flag) { REG_IF |= u16(flag); }

static void HandleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) PortQuit();
    }
}

void PortFrameCycle() {
    PortBiosAreaRefresh();
    PortPpuRenderFrame();
    PortPpuVBlankLines();
    HandleEvents();
    REG_KEYINPUT = KEYS_MASK;
    SDL_Delay(16);
    if (++sFrameCount % 60 == 0) PortSramSyncIfDirty();
}
