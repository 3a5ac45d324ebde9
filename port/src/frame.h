#pragma once
// The host frame cycle: one whole frame each time the game waits for VBlank.

void PortFrameCycle();
unsigned PortFrameCount();
