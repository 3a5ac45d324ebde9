// The transfer queue and its flush at VBlank.
#include "vtrans.h"

#include <cstring>

#include "engine_heap.h"
#include "gba/bios.h"
#include "gba/memory.h"
#include "main.h"
#include "port/irq.h"
#include "port/port.h"

// DMA 3 control: start now, 16-bit units; with a fixed source for clears.
#define DMA3_COPY16 0x80000000u
#define DMA3_FILL16 0x81000000u
// Entries are 16-bit, so a whole tilemap takes 32 x 32 x 2 = 2048 bytes.
#define TILEMAP_SIDE 32

// Null before VTransInit, after VTransFree and when the allocation failed. The request functions
// then return 0 and a flush does nothing.
Dma3Queue* gDma3Requests;

// A fixed-source fill reads this address for every unit, so the zero needs a lasting place in
// memory.
static const u16 sZero = 0;
// Each flag limits its message to the first occurrence, so a request repeated every frame does not
// flood the log. Copies and clears share this one.
static u8 sLoggedBadCopy;
static u8 sLoggedBadLz77;
static u8 sLoggedBadTilemap;

// The range has to lie within a single area. The size is compared with the bytes left rather than
// added to the address, so a huge size cannot wrap around: 16 bytes before the end of an area, 16
// passes and 17 fails.
bool IsGbaRamRange(const void* dst, u32 size) {
    static const u32 kAreas[][2] = {
        {EWRAM_START, EWRAM_SIZE}, {IWRAM_START, IWRAM_SIZE}, {PLTT_START, PLTT_SIZE},
        {VRAM_START, VRAM_SIZE},   {OAM_START, OAM_SIZE},
    };
    const uintptr_t a = reinterpret_cast<uintptr_t>(dst);
    for (const auto& area : kAreas)
        if (a >= area[0] && a < area[0] + area[1]) return size <= area[0] + area[1] - a;
    return false;
}

// Null and the BIOS area are never read or written.
static bool IsAboveLowArea(const void* p) { return reinterpret_cast<uintptr_t>(p) >= 0x10000; }

// Inside the GBA region a write must stay within its RAM area; the game's own
// buffers outside the region are sized by the code itself.
static bool IsWritable(const void* dst, u32 size) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(dst);
    if (a >= GBA_SPACE_START && a < GBA_SPACE_END) return IsGbaRamRange(dst, size);
    return IsAboveLowArea(dst);
}

// Reads the 24-bit little-endian size after the stream's first byte: 00 10 00 means 0x1000, or
// 4096 bytes. A null or low source gives 0.
u32 Lz77GetUncompSize(const void* src) {
    if (!IsAboveLowArea(src)) return 0;
    const u8* p = static_cast<const u8*>(src);
    return u32(p[1]) | u32(p[2]) << 8 | u32(p[3]) << 16;
}

// A stream whose stated size does not fit its destination would write past it.
static bool Lz77Fits(const void* src, void* dst) {
    // The source is tested first because an unusable one reports size 0, which would fit anywhere.
    // Destinations outside the GBA's RAM areas are refused here, unlike for plain copies.
    if (IsAboveLowArea(src) && IsGbaRamRange(dst, Lz77GetUncompSize(src))) return true;
    if (!sLoggedBadLz77) {
        sLoggedBadLz77 = 1;
        PortLog("vtrans: LZ77 stream at %08X does not fit its destination %08X, skipped", GbaAddr(src), GbaAddr(dst));
    }
    return false;
}

void VTransInit() {
    gDma3Requests = static_cast<Dma3Queue*>(EngineIwramAlloc("VTRANS", sizeof(Dma3Queue)));
    if (!gDma3Requests) {
        PortLog("vtrans: no memory for the transfer queue");
        return;
    }
    memset(gDma3Requests, 0, sizeof(Dma3Queue));
}

void VTransFree() {
    if (gDma3Requests) IwramFree(gDma3Requests);
    gDma3Requests = nullptr;
}

// Drops what is queued without running it. The old entries stay in the arrays, but counts of 0
// make them unreachable.
void VTransReset() {
    Dma3Queue* q = gDma3Requests;
    if (!q) return;
    q->requestCount = q->blitCount = q->fillCount = q->callbackCount = q->count = q->lz77RequestCount = 0;
    q->transferredBytes = 0;
}

static void CopyNow(const void* src, void* dst, u32 size, bool cpu) {
    // Whole 16-bit units are moved, so an odd last byte is left out: 5 bytes copy 2 units.
    const u32 units = size / 2;
    if (units == 0) return;  // a count of 0 would mean 0x10000 units to the DMA
    if (cpu)
        CpuSet(src, dst, CPU_SET_16BIT | units);
    else
        PortDmaSet(3, src, dst, DMA3_COPY16 | units);
}

// The queue stores the pointers, not the data, so the source has to stay valid and unchanged until
// the flush. A result of 0 means nothing was copied or queued.
u8 RequestDma3Copy(const void* src, void* dst, u32 size) {
    Dma3Queue* q = gDma3Requests;
    if (size == 0 || !q) return 0;
    // The upper limit comes from the request's 16-bit size field; a larger value would be cut when
    // stored.
    if (size > 0xFFFF || !IsAboveLowArea(src) || !IsWritable(dst, size)) {
        if (!sLoggedBadCopy) {
            sLoggedBadCopy = 1;
            PortLog("vtrans: copy of %u bytes from %08X to %08X refused", size, GbaAddr(src), GbaAddr(dst));
        }
        return 0;
    }
    // In immediate mode the copy is finished on return and takes no queue slot, so a full queue
    // does not matter.
    if (gSystemFlags & SYSTEM_FLAG_DMA3_IMMEDIATE) {
        CopyNow(src, dst, size, false);
        return 1;
    }
    if (q->requestCount >= DMA3_REQUEST_MAX) return 0;
    Dma3Request& r = q->requests[q->requestCount++];
    r.src = src;
    r.dst = dst;
    r.size = u16(size);
    return 1;
}

u8 RequestLz77UnCompVram(const void* src, void* dst) {
    Dma3Queue* q = gDma3Requests;
    if (!q || !Lz77Fits(src, dst)) return 0;
    if (gSystemFlags & SYSTEM_FLAG_DMA3_IMMEDIATE) {
        LZ77UnCompVram(src, dst);
        return 1;
    }
    if (q->lz77RequestCount >= DMA3_LZ77_MAX) return 0;
    Dma3Request& r = q->lz77Requests[q->lz77RequestCount++];
    r.src = src;
    r.dst = dst;
    // The stream states its own length, so the flush does not read a size for these.
    r.size = 0;
    return 1;
}

// Room for the whole 2048-byte map is required even for a small rectangle, because coordinates
// wrap and can reach any cell.
static bool TilemapsValid(const void* src, void* dst) {
    if (IsAboveLowArea(src) && IsWritable(dst, TILEMAP_SIDE * TILEMAP_SIDE * 2)) return true;
    if (!sLoggedBadTilemap) {
        sLoggedBadTilemap = 1;
        PortLog("vtrans: tilemap copy from %08X to %08X refused", GbaAddr(src), GbaAddr(dst));
    }
    return false;
}

u8 RequestTilemapRectCopy(const void* src, void* dst, u8 x, u8 y, u8 dstX, u8 dstY, s8 w, s8 h) {
    Dma3Queue* q = gDma3Requests;
    // Width and height are signed bytes, so 0 and below are refused and 127 is the largest
    // possible.
    if (!q || q->blitCount >= DMA3_BLIT_MAX || w <= 0 || h <= 0) return 0;
    if (!TilemapsValid(src, dst)) return 0;
    Dma3Blit& b = q->blits[q->blitCount++];
    b.src = static_cast<const u16*>(src);
    b.dst = static_cast<u16*>(dst);
    b.srcX = x;
    b.srcY = y;
    b.dstX = dstX;
    b.dstY = dstY;
    b.width = u8(w);
    b.height = u8(h);
    return 1;
}

u8 RequestTilemapStripCopy(const void* src, void* dst, u8 x, u8 y, u8 vertical) {
    Dma3Queue* q = gDma3Requests;
    if (!q || q->fillCount >= DMA3_FILL_MAX) return 0;
    // The source is a run of 32 entries; the destination a whole tilemap.
    if (!TilemapsValid(src, dst)) return 0;
    Dma3Fill& f = q->fills[q->fillCount++];
    f.src = static_cast<const u16*>(src);
    f.dst = static_cast<u16*>(dst);
    // Reduced here because the flush uses one of the two as a plain index: column 33 becomes 1
    // instead of spilling into the next row.
    f.x = x % TILEMAP_SIDE;
    f.y = y % TILEMAP_SIDE;
    f.vertical = vertical;
    return 1;
}

// Has no immediate path: a clear waits for the flush whatever gSystemFlags says.
u8 RequestDma3Clear(void* dst, u32 size) {
    Dma3Queue* q = gDma3Requests;
    if (!q || q->count >= DMA3_PENDING_MAX) return 0;
    if (size > 0xFFFF || !IsWritable(dst, size)) {
        if (!sLoggedBadCopy) {
            sLoggedBadCopy = 1;
            PortLog("vtrans: clear of %u bytes at %08X refused", size, GbaAddr(dst));
        }
        return 0;
    }
    Dma3Pending& p = q->pending[q->count++];
    p.dst = dst;
    p.size = u16(size);
    return 1;
}

u8 QueueVTransCallback(VTransCallback f) {
    Dma3Queue* q = gDma3Requests;
    if (!q || q->callbackCount >= DMA3_CALLBACK_MAX) return 0;
    q->callbacks[q->callbackCount++] = f;
    return 1;
}

u32 GetVTransTransferredBytes() { return gDma3Requests ? gDma3Requests->transferredBytes : 0; }

// Bounds the flush loops by the array sizes, whatever value a counter holds.
static u32 Clamp(u32 count, u32 max) { return count < max ? count : max; }

// The order of the kinds decides which write lasts: callbacks, copies, LZ77 streams, strips,
// rectangles, then clears. A clear therefore wipes a copy to the same place in the same flush,
// even if the copy was requested later.
static void Flush(bool cpu) {
    Dma3Queue* q = gDma3Requests;
    if (!q) return;
    q->transferredBytes = 0;

    // Callbacks run first, so transfers they queue are still done in this flush. The number to run
    // is fixed before the loop and the counter is zeroed after it, so a callback queued by another
    // callback is not run.
    for (u32 i = 0, n = Clamp(q->callbackCount, DMA3_CALLBACK_MAX); i < n; i++)
        if (q->callbacks[i]) q->callbacks[i].get()();
    q->callbackCount = 0;

    for (u32 i = 0, n = Clamp(q->requestCount, DMA3_REQUEST_MAX); i < n; i++) {
        const Dma3Request& r = q->requests[i];
        CopyNow(r.src, r.dst, r.size, cpu);
        // The total covers copies and clears; LZ77 streams, strips and rectangles are not counted.
        q->transferredBytes += r.size;
    }
    q->requestCount = 0;

    for (u32 i = 0, n = Clamp(q->lz77RequestCount, DMA3_LZ77_MAX); i < n; i++)
        LZ77UnCompVram(q->lz77Requests[i].src, q->lz77Requests[i].dst);
    q->lz77RequestCount = 0;

    for (u32 i = 0, n = Clamp(q->fillCount, DMA3_FILL_MAX); i < n; i++) {
        const Dma3Fill& f = q->fills[i];
        const u16* src = f.src;
        u16* dst = f.dst;
        // Writes 32 entries down a column or along a row, wrapping at the edge: a horizontal strip
        // from x = 30 fills columns 30 and 31, then 0 to 29 of the same row.
        for (u32 k = 0; k < TILEMAP_SIDE; k++) {
            if (f.vertical)
                dst[((f.y + k) % TILEMAP_SIDE) * TILEMAP_SIDE + f.x] = src[k];
            else
                dst[f.y * TILEMAP_SIDE + (f.x + k) % TILEMAP_SIDE] = src[k];
        }
    }
    q->fillCount = 0;

    for (u32 i = 0, n = Clamp(q->blitCount, DMA3_BLIT_MAX); i < n; i++) {
        const Dma3Blit& b = q->blits[i];
        const u16* src = b.src;
        u16* dst = b.dst;
        // Source and destination wrap separately in both directions. With dstX = 30 and a width of
        // 4, the columns written are 30, 31, 0 and 1.
        for (u32 r = 0; r < b.height; r++) {
            const u16* srow = src + ((b.srcY + r) % TILEMAP_SIDE) * TILEMAP_SIDE;
            u16* drow = dst + ((b.dstY + r) % TILEMAP_SIDE) * TILEMAP_SIDE;
            for (u32 c = 0; c < b.width; c++) drow[(b.dstX + c) % TILEMAP_SIDE] = srow[(b.srcX + c) % TILEMAP_SIDE];
        }
    }
    q->blitCount = 0;

    for (u32 i = 0, n = Clamp(q->count, DMA3_PENDING_MAX); i < n; i++) {
        const Dma3Pending& p = q->pending[i];
        const u32 units = p.size / 2;
        // Sizes 0 and 1 give no units and are skipped, for the same reason as in CopyNow.
        if (units) {
            if (cpu)
                CpuSet(&sZero, p.dst, CPU_SET_FILL | CPU_SET_16BIT | units);
            else
                PortDmaSet(3, &sZero, p.dst, DMA3_FILL16 | units);
        }
        q->transferredBytes += p.size;
    }
    q->count = 0;
}

// The two variants differ in who moves copies and clears, DMA 3 or the CPU; the other kinds take
// the same path in both.
void FlushDma3Queue() { Flush(false); }
void FlushDma3QueueWithCpu() { Flush(true); }
