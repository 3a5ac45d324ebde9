#pragma once
// Timing diagnostics of the frame cycle: "TAVRO_PROFILE" (average render and
// present times every 240 frames) and "TAVRO_FRAMELOG" (one CSV line a frame).
#include <cstdint>

// Cycle start, just before pacing, and cycle end (with the new frame count).
void PortDiagCycleStart();
void PortDiagBeforePace();
void PortDiagCycleEnd(uint32_t frameCount);

// Runs the canvas render and the presentation, timed when profiling.
void PortDiagRender();
void PortDiagPresent();
// Counts a profiled frame; logs the averages every 240 frames.
void PortDiagProfileFrame();
