// The scanline DMA stream.
#include "scanline_dma.h"

#include "gba/io_reg.h"
#include "gba/memory.h"
#include "port/irq.h"

// Feeds a display register from a table through DMA 0, restarting the transfer at each update
// while enabled. ScanlineDmaInit records the target, control word and first table but leaves the
// stream off until ScanlineDmaEnable. A queued table waits in the idle one of two slots until
// ScanlineDmaUpdate swaps it in, so the table in use does not change in mid-frame.
#define DMA0CNT_H REG_DMA_CNT_H(0)

static DmaStream sDmaStream;

// Takes two writes: the first removes repeat and start timing while the channel is still enabled,
// the second clears the enable bit. A high half of 0xA260 becomes 0x8060, then 0x0060.
static void StopDma0() {
    DMA0CNT_H = u16(DMA0CNT_H & 0xC5FF);
    DMA0CNT_H = u16(DMA0CNT_H & 0x7FFF);
    (void)DMA0CNT_H;
}

static u32 ElementSize(u32 cnt) { return cnt & SCANLINE_DMA_32BIT ? 4 : 2; }

// The prime function writes element 0 itself, so DMA starts at element 1, 2 or 4 bytes in. A fixed
// source has no next element and stays put.
static const void* DmaSource(const void* buffer, u32 cnt) {
    if (cnt & SCANLINE_DMA_SRC_FIXED) return buffer;
    return static_cast<const u8*>(buffer) + ElementSize(cnt);
}

u32 ScanlineDmaInit(vu16* dst, const void* buffer, u32 cnt) {
    StopDma0();
    DmaStream& s = sDmaStream;
    s.enabled = 0;
    s.swapPending = 0;
    s.update = nullptr;
    s.dst = nullptr;
    s.srcIdx = 0;
    s.src[0] = s.src[1] = s.dmaSrc = buffer;
    s.update = cnt & SCANLINE_DMA_32BIT ? ScanlineDmaPrime32Bit : ScanlineDmaPrime16Bit;
    if (!(cnt & SCANLINE_DMA_SRC_FIXED)) s.dmaSrc = DmaSource(buffer, cnt);
    s.dst = dst;
    s.cnt = cnt;
    return cnt;
}

// Queueing twice before an update replaces the waiting table; the later one wins.
void ScanlineDmaQueueBuffer(const void* buffer) {
    sDmaStream.src[sDmaStream.srcIdx ^ 1] = buffer;
    sDmaStream.swapPending = 1;
}

void ScanlineDmaEnable() { sDmaStream.enabled = 1; }
void ScanlineDmaDisable() { sDmaStream.enabled = 0; }

void ScanlineDmaUpdate() {
    DmaStream& s = sDmaStream;
    StopDma0();
    // The channel is already stopped here, so disabling takes effect at the next update.
    if (!s.enabled) return;
    if (s.swapPending) {
        s.srcIdx ^= 1;
        s.dmaSrc = s.src[s.srcIdx] ? DmaSource(s.src[s.srcIdx], s.cnt) : nullptr;
        s.swapPending = 0;
    }
    const void* current = s.src[s.srcIdx];
    if (current && s.dst && s.cnt) PortDmaSet(0, s.dmaSrc, const_cast<u16*>(s.dst.get()), s.cnt);
    if (s.update) s.update.get()();
}

void ScanlineDmaReset() {
    StopDma0();
    DmaStream& s = sDmaStream;
    s.enabled = 0;
    s.swapPending = 0;
    s.cnt = 0;
    s.update = nullptr;
    s.dst = nullptr;
    s.srcIdx = 0;
    s.src[0] = s.src[1] = nullptr;
}

void ScanlineDmaPrime16Bit() {
    const DmaStream& s = sDmaStream;
    const void* current = s.src[s.srcIdx];
    if (current && s.dst) *s.dst = *static_cast<const u16*>(current);
}

void ScanlineDmaPrime32Bit() {
    const DmaStream& s = sDmaStream;
    const void* current = s.src[s.srcIdx];
    if (current && s.dst) *reinterpret_cast<vu32*>(const_cast<u16*>(s.dst.get())) = *static_cast<const u32*>(current);
}

const DmaStream* GetScanlineDmaStream() { return &sDmaStream; }
