#pragma once
// The emulated DMA channels: control bits and the per-channel record.
#include "gba/types.h"

#define DMA_DEST_MASK (3u << 21)
#define DMA_DEST_INC (0u << 21)
#define DMA_DEST_DEC (1u << 21)
#define DMA_DEST_FIXED (2u << 21)
#define DMA_DEST_RELOAD (3u << 21)
#define DMA_SRC_MASK (3u << 23)
#define DMA_SRC_INC (0u << 23)
#define DMA_SRC_DEC (1u << 23)
#define DMA_SRC_FIXED (2u << 23)
#define DMA_REPEAT (1u << 25)
#define DMA_32BIT (1u << 26)
#define DMA_INTR (1u << 30)
#define DMA_ENABLE (1u << 31)
#define DMA_START_SHIFT 28
#define DMA_START_MASK (3u << DMA_START_SHIFT)
#define DMA_START_NOW (0u << DMA_START_SHIFT)
#define DMA_START_VBLANK (1u << DMA_START_SHIFT)
#define DMA_START_HBLANK (2u << DMA_START_SHIFT)
#define DMA_START_SPECIAL (3u << DMA_START_SHIFT)

// One channel. src and dst continue a running timed transfer; the reg fields
// hold the registers as they were when the channel was armed.
struct DmaChannel {
    u32 src;
    u32 dst;
    u32 regSad;
    u32 regDad;
    u32 regCnt;
    s32 armed;
};
static_assert(sizeof(DmaChannel) == 24);
