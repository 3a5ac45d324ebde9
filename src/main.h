#pragma once
// The game's start-up, main loop and frame state.
#include "gba/types.h"

enum FrameSyncFlag : u16 {
    FRAME_SYNC_SOUND_BUSY = 1,
    FRAME_SYNC_IN_VBLANK = 2,
    FRAME_SYNC_FRAME_READY = 4,
    FRAME_SYNC_VBLANK_OVERRUN = 8,
};

enum SystemFlag : u16 {
    SYSTEM_FLAG_LINK_ACTIVE = 1,
    SYSTEM_FLAG_DMA3_IMMEDIATE = 8,
    SYSTEM_FLAG_DMA3_FLUSH_CPU = 16,
    SYSTEM_FLAG_NO_SOFT_RESET = 32,
};

// Bit 8 of the link status word: nothing came from the partner this frame.
#define SIO_STATUS_NO_RECV 0x100

extern u16 gFrameSyncFlags;
extern u16 gSystemFlags;
extern u32 gDebugFlags;
extern u32 gFrameCounter;
extern u32 gVBlankCounter;
extern u32 gSoftResetMarker;
extern u32 gLanguage;

void InitSystem();
// Both heaps and the engine's records in them, keys, random seed and the
// shadow display registers: the part of InitSystem after sound.
void InitEngine();
void ClearSystemMemory();
// One pass of the main loop up to the wait for VBlank.
void MainLoopFrame();
