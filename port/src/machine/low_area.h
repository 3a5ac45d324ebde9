#pragma once
// The lowest 64 KiB of the GBA address space (null and the BIOS area): BIOS
// routines and DMA never write there, and a source there reads as zeros.
#include <cstdint>

#define PORT_LOW_AREA_END 0x10000u

static inline bool PortInLowArea(uintptr_t address) { return address < PORT_LOW_AREA_END; }
static inline bool PortInLowArea(const volatile void* p) { return PortInLowArea(reinterpret_cast<uintptr_t>(p)); }
