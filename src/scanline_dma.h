#pragma once
// The scanline DMA stream: one display register fed a value per scanline by
// DMA 0 at every horizontal blank, from a double-buffered per-line table that
// the VBlank step swaps and restarts once per frame.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"

#define SCANLINE_DMA_32BIT (1u << 26)
#define SCANLINE_DMA_SRC_FIXED (1u << 24)
#define SCANLINE_DMA_HBLANK_16 0xA2600001u  // enabled, HBlank, repeat, dest reload, 16-bit, one unit

struct DmaStream {
    u8 enabled;
    u8 swapPending;
    GbaPtr<void()> update;
    GbaPtr<vu16> dst;
    s32 srcIdx;
    GbaPtr<const void> src[2];
    GbaPtr<const void> dmaSrc;
    u32 cnt;
};
static_assert(sizeof(DmaStream) == 32);
static_assert(offsetof(DmaStream, update) == 4);
static_assert(offsetof(DmaStream, src) == 16);
static_assert(offsetof(DmaStream, cnt) == 28);

u32 ScanlineDmaInit(vu16* dst, const void* buffer, u32 cnt);
void ScanlineDmaQueueBuffer(const void* buffer);
void ScanlineDmaEnable();
void ScanlineDmaDisable();
void ScanlineDmaUpdate();
void ScanlineDmaReset();
void ScanlineDmaPrime16Bit();
void ScanlineDmaPrime32Bit();
// The stream's record, for tests.
const DmaStream* GetScanlineDmaStream();
