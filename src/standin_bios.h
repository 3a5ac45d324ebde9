#pragma once
// BIOS fill and reset routines until the BIOS emulation lands (standin_bios.cpp).
#include "gba/types.h"

#define CPU_SET_COUNT_MASK 0x001FFFFFu
#define CPU_SET_FILL (1u << 24)
#define CPU_SET_32BIT (1u << 26)
#define CPU_SET_16BIT 0u

void CpuSet(const void* src, void* dst, u32 ctrl);
void RegisterRamReset(u32 flags);
