// Emulated DMA channels.
#include "port/irq.h"

void PortDmaHBlank() {}
