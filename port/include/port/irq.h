#pragma once
// Interrupt delivery and the emulated DMA channels.

// Raises the interrupt of the given IF bit (VBlank 1, HBlank 2, VCount 4).
void PortRaiseIrq(int flag);
// Runs the channels whose timing is HBlank (after each visible line).
void PortDmaHBlank();

#include <cstddef>

#include "gba/types.h"
#include "port/state_visitor.h"

// Runs the channels whose timing is VBlank (once per frame cycle).
void PortDmaVBlank();
// Programs DMA channel (channel & 3): writes its registers and, when enabled,
// arms it; an immediate transfer runs at once.
void PortDmaSet(u32 channel, const void* src, void* dst, u32 cnt);

// Hands the four DMA channel records (96 bytes) to a save-state visitor.
void PortDmaVisitState(PortStateVisitor visit);
// 1 when the channels' state (as a state file restored it) can be run.
int PortDmaCheckState();
