// Scenarios of the test game run as a whole program. Their state lives here,
// outside the game library, so it survives soft resets.
#include "harness.h"
#include "port/game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "gba/bios.h"
#include "gba/io_reg.h"
#include "port/config.h"
#include "port/port.h"
#include "port/ppu.h"
#include "system/startup.h"
#include "test_game.h"

TestGameHooks gTestHooks;

static int sStarts;
static int sLoopFrames;  // main-loop passes since the last start
static int sMainLoopWaits, sNestedWaits;

static void Report(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    fprintf(stderr, "frametest: ");
    vfprintf(stderr, fmt, ap);
    fputc('\n', stderr);
    va_end(ap);
}

static void Check(bool ok, const char* what) {
    if (!ok) Report("FAIL %s (start %d, loop frame %d)", what, sStarts, sLoopFrames);
}

static void EnableVBlank() {
    REG_IME = 0;
    REG_IE |= INTR_FLAG_VBLANK;
    REG_DISPSTAT |= DISPSTAT_VBLANK_INTR;
    REG_IME = 1;
}

// --- soft reset: from the main loop, then from inside the VBlank handler ---

static bool IoZeroExceptKeys() {
    const u8* io = GbaMem(IO_START);
    for (u32 i = 0; i < IO_SIZE; i++) {
        if (i == REG_OFFSET_KEYINPUT || i == REG_OFFSET_KEYINPUT + 1) continue;
        if (io[i] != 0) return false;
    }
    return true;
}

static void SoftResetStart() {
    sStarts++;
    sLoopFrames = 0;
    int local = 0;
    Report("start %d marker %08x keyinput %03x", sStarts, gSoftResetMarker, REG_KEYINPUT);
    Check(uintptr_t(&local) < 0x100000000ull, "stack below 4 GiB");
    Check(REG_KEYINPUT == KEYS_MASK, "KEYINPUT 0x3FF at start");
    if (sStarts > 1) {
        static const u16 kTable[4] = TEST_INIT_TABLE;
        Check(gSoftResetMarker == 0xFEDCBA98u, "marker kept");
        Check(gTestInitWord == TEST_INIT_WORD && memcmp(gTestInitTable, kTable, sizeof kTable) == 0,
              "initialised data restored");
        Check(gTestBssWord == 0 && gVBlankRuns == 0 && gFrameCounter == 0, "uninitialised data zeroed");
        Check(IoZeroExceptKeys(), "I/O registers zeroed");
        Check(PortFrameCount() > 0, "host frame count kept");
    }
    gTestInitWord = 0xDEADBEEF;
    gTestInitTable[2] = 0;
    gTestBssWord = 0x55;
    REG_BGHOFS(0) = 0x1234;
    REG_DMA_SAD(3) = u32(uintptr_t(&local));
    REG_WAITCNT = 0x45B6;
    EnableVBlank();
}

static void SoftResetFrame() {
    sLoopFrames++;
    if (sStarts == 1 && sLoopFrames == 3) {
        gSoftResetMarker = 0xFEDCBA98u;
        SoftReset(0xFD);
    }
    if (sStarts == 2 && sLoopFrames == 10) Check(false, "soft reset from the handler happened");
    if (sStarts == 3 && sLoopFrames == 5) {
        Check(gVBlankRuns == 4, "VBlank after a soft reset from a handler");
        Report("done");
        PortQuit();
    }
}

static void SoftResetVBlank() {
    if (sStarts == 2 && gVBlankRuns == 2) {
        gSoftResetMarker = 0xFEDCBA98u;
        SoftReset(0xFD);
    }
}

// --- main loop: the wait from AgbMain is the main-loop wait, a nested one is not ---

static void MainLoopStart() {
    EnableVBlank();
    REG_IME = 0;
    REG_IE |= INTR_FLAG_VCOUNT;
    REG_DISPSTAT = u16((REG_DISPSTAT & 0xFF) | DISPSTAT_VCOUNT_INTR | (100 << 8));
    REG_IME = 1;
}

static void MainLoopVBlank() {
    if (gPortInMainLoop)
        sMainLoopWaits++;
    else
        sNestedWaits++;
}

static void MainLoopFrame() {
    sLoopFrames++;
    if (sLoopFrames == 3) TestGameNestedWait();
    if (sLoopFrames == 6) {
        Check(sMainLoopWaits == 5 && sNestedWaits == 1, "main-loop waits told from nested ones");
        Check(gVBlankRuns == 6 && gVCountRuns == 6 && gVCountLine == 100, "VBlank and VCount once per frame");
        Check(gFrameCounter == 5, "game frame counter");
        Report("done");
        PortQuit();
    }
}

// --- quit: a quit event writes the battery save and the settings ---

static void QuitStart() { memcpy(SramBase(), "VLQT", 4); }

static void QuitFrame() {
    sLoopFrames++;
    if (sLoopFrames == 3) {
        SDL_Event e = {};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
    if (sLoopFrames == 10) {
        Check(false, "quit event ended the run");
        exit(3);
    }
}

// --- presentation: the window shows the canvas ---

static uint32_t OutputPixel(const char* path) {
    SDL_Surface* bmp = SDL_LoadBMP(path);
    if (!bmp) return 0xDEAD;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(bmp, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(bmp);
    if (!s) return 0xDEAD;
    uint32_t p = static_cast<uint32_t*>(s->pixels)[(s->h / 2) * (s->pitch / 4) + s->w / 2];
    SDL_FreeSurface(s);
    return p & 0xFFFFFF;
}

static void PresentStart() {
    PlttBase()[0] = 0x7C1F;  // backdrop
    REG_DISPCNT = 0x0100;    // BG0 on, nothing in it
}

static void PresentFrame() {
    sLoopFrames++;
    if (sLoopFrames < 6) return;
    uint32_t canvas = gPortFrame[size_t(gPortScreen.height / 2) * gPortScreen.width + gPortScreen.width / 2];
    uint32_t shown = OutputPixel(PortConfigPath("out_00003.bmp"));
    Report("canvas %06x shown %06x", canvas & 0xFFFFFF, shown);
    Check(shown == (canvas & 0xFFFFFF) && shown != 0, "window shows the canvas");
    Report("done");
    PortQuit();
}

// --- window modes: the picture stays placed after a resize and a fullscreen toggle ---

struct Box {
    int x0, y0, x1, y1, w, h;
};

// The bounding box of the white pixels of an output shot.
static Box WhiteBox(const char* path) {
    Box b = {1 << 30, 1 << 30, -1, -1, 0, 0};
    SDL_Surface* bmp = SDL_LoadBMP(path);
    if (!bmp) return b;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(bmp, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(bmp);
    if (!s) return b;
    b.w = s->w;
    b.h = s->h;
    for (int y = 0; y < s->h; y++) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; x++) {
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF) continue;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
    }
    SDL_FreeSurface(s);
    return b;
}

// Forced blank shows white on the GBA picture and black around it; with the
// whole canvas placed in the window, the white box must sit where the
// canvas placement puts the GBA picture.
static void CheckPlacement(unsigned frame, int expectW, int expectH) {
    char name[32];
    snprintf(name, sizeof name, "out_%05u.bmp", frame);
    Box b = WhiteBox(PortConfigPath(name));
    int W, H;
    SDL_GetRendererOutputSize(PortRenderer(), &W, &H);
    float a = gPortAutoScaleF;
    int cw = gPortScreen.width, ch = gPortScreen.height;
    float x = float((W - int(std::round(a * cw))) / 2) + a * gPortScreen.originX;
    float y = float((H - int(std::round(a * ch))) / 2) + a * gPortScreen.originY;
    Report("frame %u output %dx%d white %d,%d-%d,%d expect %.0f,%.0f %.0fx%.0f", frame, b.w, b.h, b.x0, b.y0, b.x1,
           b.y1, x, y, 240 * a, 160 * a);
    Check(b.w == W && b.h == H, "shot has the output size");
    if (expectW) Check(W == expectW && H == expectH, "output has the expected size");
    Check(std::abs(b.x0 - x) <= 1 && std::abs(b.y0 - y) <= 1, "picture placed at the canvas origin");
    Check(std::abs(b.x1 + 1 - (x + 240 * a)) <= 1 && std::abs(b.y1 + 1 - (y + 160 * a)) <= 1,
          "picture has the scaled size");
}

static void PushKey(SDL_Keycode key, Uint16 mod) {
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.windowID = SDL_GetWindowID(PortWindow());
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
}

static void WindowModesStart() { REG_DISPCNT = 0x0080; }

static void WindowModesFrame() {
    sLoopFrames++;
    unsigned f = PortFrameCount();
    // Each shot is written by its frame's presentation: check it a frame later.
    if (f == 11) {
        CheckPlacement(10, 800, 600);
        PushKey(SDLK_F11, 0);
    }
    if (f == 31) {
        Check((SDL_GetWindowFlags(PortWindow()) & SDL_WINDOW_FULLSCREEN) != 0, "F11 made the window fullscreen");
        Check(gPortConfig.fullscreen == 1, "fullscreen setting on");
        CheckPlacement(30, 0, 0);
        PushKey(SDLK_RETURN, KMOD_LALT);
    }
    if (f == 51) {
        // Without a window manager the window may keep the screen's size.
        Check((SDL_GetWindowFlags(PortWindow()) & SDL_WINDOW_FULLSCREEN) == 0, "Alt+Enter left fullscreen");
        Check(gPortConfig.fullscreen == 0, "fullscreen setting off");
        CheckPlacement(50, 0, 0);
        Report("done");
        PortQuit();
    }
}

// --- scripted input: the keys the game reads on each frame ---

// KEYINPUT holds the keys written by the last cycle, the one of frame count - 1.
static void KeysFrame() {
    sLoopFrames++;
    unsigned f = PortFrameCount() - 1;
    static const unsigned kFrames[] = {99, 100, 110, 111, 200, 201};
    for (unsigned k : kFrames)
        if (f == k) Report("keys %u %03x", f, REG_KEYINPUT & KEYS_MASK);
    if (f == 202) Report("done");
}

int FrameGameMain(int argc, char** argv) {
    const char* s = getenv("FRAMETEST_SCENARIO");
    s = s ? s : "";
    if (strcmp(s, "softreset") == 0) {
        gTestHooks = {SoftResetStart, SoftResetFrame, SoftResetVBlank, nullptr, nullptr};
    } else if (strcmp(s, "mainloop") == 0) {
        gTestHooks = {MainLoopStart, MainLoopFrame, MainLoopVBlank, nullptr, nullptr};
    } else if (strcmp(s, "present") == 0) {
        gTestHooks = {PresentStart, PresentFrame, nullptr, nullptr, nullptr};
    } else if (strcmp(s, "windowmodes") == 0) {
        gTestHooks = {WindowModesStart, WindowModesFrame, nullptr, nullptr, nullptr};
    } else if (strcmp(s, "keys") == 0) {
        gTestHooks = {nullptr, KeysFrame, nullptr, nullptr, nullptr};
    } else if (strcmp(s, "quit") == 0) {
        gTestHooks = {QuitStart, QuitFrame, nullptr, nullptr, nullptr};
    } else {
        Report("FAIL unknown scenario '%s'", s);
        return 2;
    }
    return PortMain(argc, argv, &gTestGame);
}
