#pragma once
// Brings the display engine to the state of a fresh game start, on empty
// I/O registers, VRAM, palette and OAM: both heaps, the transfer queue, sprites,
// backgrounds, fades, palettes and the shadow registers.
void ResetDisplayEngineForTest();
