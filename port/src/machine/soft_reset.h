#pragma once
// The game's entry on its own stack, the start-up copy of its data and the
// soft reset that goes back to that entry.

// Copies the game's initialised data as it is now (before any game code ran).
void PortTakeDataSnapshot();
// Records the re-entry point, writes KEYINPUT and calls AgbMain on the game
// stack. Returns only through the quit sequence.
[[noreturn]] void PortRunGame();
// Restores the game's globals and I/O registers and re-enters at PortRunGame's
// re-entry point, leaving the current call chain.
[[noreturn]] void PortSoftReset();
// 1 when the frame whose frame pointer is callerFrame is the game's main-loop
// function itself (the function the re-entry point calls).
int PortIsMainLoopFrame(const void* callerFrame);
