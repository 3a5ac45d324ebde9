#pragma once
// Game globals the platform layer reads and writes. The game defines them;
// the references are weak so that the platform links before it does.
#include "gba/types.h"

typedef void (*IntrFunc)();

#define PORT_INTR_SLOTS 14

extern IntrFunc gIntrTable[PORT_INTR_SLOTS] __attribute__((weak));
extern u32 gSoftResetMarker __attribute__((weak));
extern u32 gFrameCounter __attribute__((weak));
