#pragma once
// The host frame cycle: one whole frame each time the game waits for VBlank.
#include <cstdint>

#include "port/frame.h"

// 1 while the frame cycle was entered from the game's main loop itself.
extern int gPortInMainLoop;

// The save-state point, then one host frame.
void PortFrame();

// Interrupt delivery: forgets the "inside a handler" state (soft reset).
void PortIrqReset();

// Pacing to 59.7275 Hz.
void PortPaceInit();
void PortPace();
// The pacing target after `next` for a cycle at `now`: resynchronises when
// there is none, when the loop is more than four periods behind, or when the
// counter went backwards.
uint64_t PortPaceNext(uint64_t next, uint64_t now, uint64_t period);
// The last measured display and game-update rates.
void PortPaceRates(float* display, float* logic);

// Takes every pending window and input event.
void PortPumpEvents();
