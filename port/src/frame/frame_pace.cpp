// Pacing to the GBA refresh rate of 59.7275 Hz, by sleeping on the monotonic
// clock, and the frame-rate measurement.
#include <SDL.h>

#include <cstdlib>
#include <ctime>

#include "frame/frame.h"
#include "machine/game_globals.h"
#include "port/port.h"

#define GBA_REFRESH_HZ 59.7275

static uint64_t sPerfFreq = 1;
static uint64_t sNextFrame;  // 0: resynchronise
static uint64_t sFpsTime;
static uint32_t sFpsFrames;
static uint32_t sLogicLast;
static float sFps, sLogicFps;
static int sFast, sFpsLog;

static uint32_t GameFrameCounter() { return PortGameFrameCounter(); }

void PortPaceInit() {
    sPerfFreq = SDL_GetPerformanceFrequency();
    sFpsTime = SDL_GetPerformanceCounter();
    sNextFrame = 0;
    sFast = getenv("TAVRO_FAST") != nullptr;
    sFpsLog = getenv("TAVRO_FPSLOG") != nullptr;
}

uint64_t PortPaceNext(uint64_t next, uint64_t now, uint64_t period) {
    // The previous pace ended at or after `next`; a counter below it went back.
    bool resync = next == 0 || next + 4 * period < now || now < next;
    return (resync ? now : next) + period;
}

void PortPaceRates(float* display, float* logic) {
    *display = sFps;
    *logic = sLogicFps;
}

// Sleeps until the counter reaches `target`; a sleep cut short by a signal
// just goes round again.
static void SleepUntil(uint64_t target) {
    for (;;) {
        uint64_t counter = SDL_GetPerformanceCounter();
        if (counter >= target) return;
        uint64_t ns = uint64_t((unsigned __int128)(target - counter) * 1000000000u / sPerfFreq);
        timespec ts = {time_t(ns / 1000000000u), long(ns % 1000000000u)};
        nanosleep(&ts, nullptr);
    }
}

static void MeasureRates(uint64_t now) {
    sFpsFrames++;
    if (now < sFpsTime + sPerfFreq) return;
    double seconds = double(now - sFpsTime) / double(sPerfFreq);
    uint32_t logic = GameFrameCounter();
    sFps = float(sFpsFrames / seconds);
    // The game's counter starts again at 0 after a soft reset.
    uint32_t updates = logic >= sLogicLast ? logic - sLogicLast : logic;
    sLogicFps = float(updates / seconds);
    sLogicLast = logic;
    sFpsTime = now;
    sFpsFrames = 0;
    if (sFpsLog) PortLog("fps: display %.2f logic %.2f", sFps, sLogicFps);
}

void PortPace() {
    uint64_t now = SDL_GetPerformanceCounter();
    if (sFast) {
        sNextFrame = 0;
        return;
    }
    uint64_t period = uint64_t(double(sPerfFreq) / GBA_REFRESH_HZ);
    sNextFrame = PortPaceNext(sNextFrame, now, period);
    SleepUntil(sNextFrame);
    MeasureRates(now);
}
