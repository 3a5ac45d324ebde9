#pragma once
// Test-harness entry points that the frame-cycle developer switches call.

// The current mode's name, or "none".
const char* PortHarnessModeName();
// Carries out a named command with an argument; 1 when done, 0 when the name
// is unknown or its condition is not met.
int PortHarnessMode(const char* name, int arg);
// Starts a song.
void PortHarnessSong(int song);
// 1 when TAVRO_TRACE_BATTLE is set: the battle logs its phase changes and the
// card requests its player side handles.
int PortHarnessTraceBattle();
// TAVRO_TRACE_LINK: the link screens and driver log their steps.
int PortHarnessTraceLink();
