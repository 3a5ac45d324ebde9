#pragma once
// The transfer queue: every VRAM, palette and OAM write of a frame is queued
// here and carried out at VBlank, so the picture never shows half a change.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"

#define DMA3_REQUEST_MAX 256
#define DMA3_BLIT_MAX 64
#define DMA3_FILL_MAX 8
#define DMA3_CALLBACK_MAX 8
#define DMA3_PENDING_MAX 4
#define DMA3_LZ77_MAX 32

typedef void (*VTransCallback)();

struct Dma3Request {
    GbaPtr<const void> src;
    GbaPtr<void> dst;
    u16 size;  // bytes
};
static_assert(sizeof(Dma3Request) == 12);

// Rectangle copy between two 32x32-entry tilemaps.
struct Dma3Blit {
    GbaPtr<const u16> src;
    GbaPtr<u16> dst;
    u8 srcX, srcY, dstX, dstY, width, height;
};
static_assert(sizeof(Dma3Blit) == 16);

// One 32-entry row or column of a 32x32-entry tilemap.
struct Dma3Fill {
    GbaPtr<const u16> src;
    GbaPtr<u16> dst;
    u8 x, y, vertical;
};
static_assert(sizeof(Dma3Fill) == 12);

struct Dma3Pending {
    GbaPtr<void> dst;
    u16 size;
};
static_assert(sizeof(Dma3Pending) == 8);

struct Dma3Queue {
    Dma3Request requests[DMA3_REQUEST_MAX];
    Dma3Blit blits[DMA3_BLIT_MAX];
    Dma3Fill fills[DMA3_FILL_MAX];
    GbaPtr<void()> callbacks[DMA3_CALLBACK_MAX];
    Dma3Pending pending[DMA3_PENDING_MAX];
    Dma3Request lz77Requests[DMA3_LZ77_MAX];
    u16 requestCount;
    u16 blitCount;
    u16 fillCount;
    u16 callbackCount;
    u16 count;  // clears
    u16 lz77RequestCount;
    u32 transferredBytes;
};
static_assert(offsetof(Dma3Queue, blits) == 3072);
static_assert(offsetof(Dma3Queue, requestCount) == 4640);
static_assert(sizeof(Dma3Queue) == 4656);

extern Dma3Queue* gDma3Requests;

void VTransInit();
void VTransFree();
void VTransReset();

// Each returns 1 when queued (or done at once), 0 when refused.
u8 RequestDma3Copy(const void* src, void* dst, u32 size);
u8 RequestLz77UnCompVram(const void* src, void* dst);
u8 RequestTilemapRectCopy(const void* src, void* dst, u8 x, u8 y, u8 dstX, u8 dstY, s8 w, s8 h);
u8 RequestTilemapStripCopy(const void* src, void* dst, u8 x, u8 y, u8 vertical);
u8 RequestDma3Clear(void* dst, u32 size);
u8 QueueVTransCallback(VTransCallback f);
u32 GetVTransTransferredBytes();

void FlushDma3Queue();
void FlushDma3QueueWithCpu();

// 1 when [dst, dst + size) lies inside one RAM area of the GBA (EWRAM, IWRAM,
// palette, VRAM, OAM).
bool IsGbaRamRange(const void* dst, u32 size);
// Output size of an LZ77 stream (header word >> 8).
u32 Lz77GetUncompSize(const void* src);
