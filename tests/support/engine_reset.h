#pragma once
// Brings the display engine to the state of a fresh game start, on empty
// I/O registers, VRAM, palette and OAM, through the game's own start-up
// (InitEngine) and mode-start clearing (ModeResetEngine).
void ResetDisplayEngineForTest();
