// Timing diagnostics of the frame cycle. Each switch is looked up every frame.
#include "frame/frame_diag.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "machine/game_globals.h"
#include "gba/io_reg.h"
#include "port/game.h"
#include "port/sound_glue.h"
#include "port/port.h"
#include "port/ppu.h"
#include "video/present.h"

// Measures the frame cycle in performance-counter ticks, which Ms turns into milliseconds, and
// reports to a CSV file or the log. The cycle calls the start, render, present, profile,
// before-pace and end hooks in that order, and stamps and sums kept in these statics carry a
// measurement from one hook to a later one. Render and present still run when profiling is off,
// just untimed.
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

// "TAVRO_TIMING": the music player, the sound engine and the sound DMA every
// 300 frames, and from the second report on the rate since the last one.
static void TimingReport(uint32_t frameCount) {
    static uint64_t sLastReport;
    if (!getenv("TAVRO_TIMING") || frameCount % 300 != 0) return;
    // Zeroed first, so the line shows zeros for the player and engine when the game offers no
    // timing reader.
    M4aTiming t = {};
    if (gPortGameCalls && gPortGameCalls->timingRead) gPortGameCalls->timingRead(&t);
    PortLog(
        "bgm: song %08x clock %u tempoD %u tempoI %u status %08x ident %08x | sound ident %08x mix freq %d "
        "spv %d | dma1 %08x cnt %08x tm0 %04x",
        t.song, t.clock, t.tempoD, t.tempoI, t.status, t.playerIdent, t.engineIdent, t.pcmFreq, t.samplesPerVBlank,
        REG_DMA_SAD(1), REG_DMA_CNT(1), REG16(REG_OFFSET_TM0CNT_H));
    uint64_t now = SDL_GetPerformanceCounter();
    if (sLastReport) {
        // At the 59.7275 Hz pace 300 frames take about 5.023 s. The first report has no earlier
        // stamp and skips this.
        double seconds = Ms(now - sLastReport) / 1000.0;
        PortLog("timing: 300 frames in %.3f s (%.2f Hz), vblanks %u, game updates %u", seconds,
                seconds > 0 ? 300.0 / seconds : 0.0, PortGameVBlankCounter(), PortGameFrameCounter());
    }
    sLastReport = now;
}

void PortDiagCycleEnd(uint32_t frameCount) {
    TimingReport(frameCount);
    const char* path = getenv("TAVRO_FRAMELOG");
    if (!path || sFrameLogFailed) return;
    uint64_t now = SDL_GetPerformanceCounter();
    if (!sFrameLog) {
        sFrameLog = fopen(path, "w");
        if (!sFrameLog) {
            sFrameLogFailed = 1;
            return;
        }
        // The first logged cycle writes only the column names, as there is no earlier cycle end to
        // measure an interval from.
        fprintf(sFrameLog, "frame,interval_ms,render_work_ms,logic,screen\n");
    } else {
        uint32_t logic = PortGameFrameCounter();
        // The interval runs from one cycle end to the next, pacing sleep included; the work time
        // stops just before that sleep.
        fprintf(sFrameLog, "%u,%.6f,%.6f,%u,%d\n", frameCount, Ms(now - sPrevEnd), Ms(sWorkEnd - sCycleStart), logic,
                0);
        // Flushed at each row, so the rows so far survive a crash.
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
    static uint64_t sWindowStart;
    if (!getenv("TAVRO_PROFILE")) return;
    const uint64_t now = SDL_GetPerformanceCounter();
    if (!sWindowStart) {  // the first window starts after this frame
        sWindowStart = now;
        sPpuMs = sPresentMs = 0;
        return;
    }
    if (++sProfileFrames < 240) return;
    // The frame figure is wall time over the window, pacing included: 240 frames in 4018 ms give
    // 16.742 ms.
    PortLog("profile: canvas %dx%d ppu %.2f ms present %.2f ms frame %.3f ms", gPortScreen.width, gPortScreen.height,
            sPpuMs / sProfileFrames, sPresentMs / sProfileFrames, Ms(now - sWindowStart) / sProfileFrames);
    sPpuMs = sPresentMs = 0;
    sProfileFrames = 0;
    sWindowStart = now;
}
