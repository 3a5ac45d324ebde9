// Stand-ins for neighbouring subsystems (see neighbours_standin.h).
#include "neighbours_standin.h"

void ScanlineDmaReset() {}
void ScanlineDmaUpdate() {}
void PortEventSelectPreset(int, int) {}

