#pragma once
// A cartridge movie ready to play in-process: the game's heaps and interrupt
// table, a VBlank handler that steps the movie clock as the movie mode's does,
// and the platform pieces a host frame needs without a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "intr.h"
#include "lib/m4a.h"
#include "lib/movie.h"
#include "main.h"
#include "port/config.h"
#include "port/frame.h"
#include "port/ppu.h"
#include "audio/sound_fifo.h"
#include "synthetic_movie.h"

struct MoviePlayerTest : testing::Test {
    SyntheticCart cart;

    static void SetUpTestSuite() {
        setenv("TAVRO_FAST", "1", 1);  // host frames without pacing
        PortCanvasAlloc();
        PortPaceInit();
        unsetenv("TAVRO_FAST");
    }

    void SetUp() override {
        gSoftResetMarker = 0;
        InitSystem();
        PortConfigReset();
        PortDirectSoundReset();
        gVBlankHandlerOverride = [] { MovieUpdate(); };
        EnableVBlankIntr();
        // The sound engine off, as the movie mode leaves it: DMA 1/2 and
        // timer 0 belong to the movie's stream.
        m4aSoundVSyncOff();
        MovieSetCallbacks(IwramAlloc, EwramAlloc, IwramFree, EwramFree);
    }
    void TearDown() override {
        MovieClose();
        gVBlankHandlerOverride = nullptr;
    }

    // Where a w x h movie lands in the 240 x 160 bitmap.
    static u16* Screen(uint32_t w, uint32_t h) {
        return GBA_PTR(u16, VRAM_START + (160 - h) / 2 * 480 + ((240 - w) & ~1u));
    }
    static bool ScreenShows(const MoviePicture& p) {
        const u16* s = Screen(p.w, p.h);
        for (uint32_t y = 0; y < p.h; y++)
            if (memcmp(s + y * 240, &p.px[y * p.w], p.w * 2) != 0) return false;
        return true;
    }
};
