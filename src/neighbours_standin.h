#pragma once
// Entry points of neighbouring subsystems that the runtime core calls, with
// do-nothing stand-ins (neighbours_standin.cpp) until their own code lands.
// Each owner removes its section here and in the .cpp when it does.
#include "gba/types.h"

// Story presentation: the per-scanline DMA stream and the event list.
void ScanlineDmaReset();
void ScanlineDmaUpdate();
void PortEventSelectPreset(int list, int index);

