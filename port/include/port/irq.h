#pragma once
// Interrupt delivery and the emulated DMA channels.

// Raises the interrupt of the given IF bit (VBlank 1, HBlank 2, VCount 4).
void PortRaiseIrq(int flag);
// Runs the channels whose timing is HBlank (after each visible line).
void PortDmaHBlank();
