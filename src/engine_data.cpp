// Pointer checks for data read from the cartridge.
#include "engine_data.h"

#include "port/state_check.h"

bool IsGameDataRange(const void* p, u32 size, u32 align) { return PortIsHandheldRange(p, size, align); }
