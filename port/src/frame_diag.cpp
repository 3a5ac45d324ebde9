// Timing diagnostics of the frame cycle. Each switch is looked up every frame.
#include "frame_diag.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "game_globals.h"
#include "port/port.h"
#include "port/ppu.h"
#include "present.h"

// Measures frame times with SDL's performance counter and reports them in two independent ways,
// each switched by its own environment variable. For the log, the cycle-start and before-pace
// calls leave timestamps that the cycle-end call turns into a CSV row. For the profile, render and
// present times are summed, then averaged.
static uint64_t sCycleStart, sWorkEnd, sPrevEnd;
static FILE* sFrameLog;
static int sFrameLogFailed;  // a file that cannot be created is not retried
static double sPpuMs, sPresentMs;
static int sProfileFrames;

static double Ms(uint64_t ticks) { return double(ticks) * 1000.0 / double(SDL_GetPerformanceFrequency()); }

void PortDiagCycleStart() {
    if (getenv("TAVRO_FRAMELOG")) sCycleStart = SDL_GetPerformanceCounter();
}

void PortDiagBeforePace() {
    if (getenv("TAVRO_FRAMELOG")) sWorkEnd = SDL_GetPerformanceCounter();
}

void PortDiagCycleEnd(uint32_t frameCount) {
    const char* path = getenv("TAVRO_FRAMELOG");
    if (!path || sFrameLogFailed) return;
    uint64_t now = SDL_GetPerformanceCounter();
    if (!sFrameLog) {
        sFrameLog = fopen(path, "w");
        if (!sFrameLog) {
            sFrameLogFailed = 1;
            return;
        }
        // The first cycle writes only the header, as there is no earlier end to measure an
        // interval from.
        fprintf(sFrameLog, "frame,interval_ms,render_work_ms,logic,screen\n");
    } else {
        uint32_t logic = &gFrameCounter ? gFrameCounter : 0;
        fprintf(sFrameLog, "%u,%.6f,%.6f,%u,%d\n", frameCount, Ms(now - sPrevEnd), Ms(sWorkEnd - sCycleStart),
                logic, 0);
        // Flushing each row keeps it if the process dies later.
        fflush(sFrameLog);
    }
    sPrevEnd = now;
}

static void Timed(void (*step)(), double* sum) {
    if (!getenv("TAVRO_PROFILE")) {
        step();
        return;
    }
    uint64_t t0 = SDL_GetPerformanceCounter();
    step();
    *sum += Ms(SDL_GetPerformanceCounter() - t0);
}

void PortDiagRender() { Timed(PortPpuRenderFrame, &sPpuMs); }
void PortDiagPresent() { Timed(PortPresent, &sPresentMs); }

void PortDiagProfileFrame() {
    // The switch is tested first, so frames count only while it is set; 480 ms over 240 frames
    // prints as 2.00.
    if (!getenv("TAVRO_PROFILE") || ++sProfileFrames < 240) return;
    PortLog("profile: canvas %dx%d ppu %.2f ms present %.2f ms", gPortScreen.width, gPortScreen.height,
            sPpuMs / sProfileFrames, sPresentMs / sProfileFrames);
    sPpuMs = sPresentMs = 0;
    sProfileFrames = 0;
}
