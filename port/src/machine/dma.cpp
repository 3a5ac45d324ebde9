// Emulated DMA channels.
//
// Immediate transfers run inside PortDmaSet; VBlank and HBlank transfers run
// when the frame cycle and the renderer reach those points. Channels with the
// special timing (sound FIFO feeds) are left to the sound hardware.
#include "machine/dma.h"

#include <cstring>

#include "gba/io_reg.h"
#include "gba/ptr.h"
#include "machine/low_area.h"
#include "port/irq.h"

static DmaChannel sDma[4];
static_assert(sizeof sDma == 96);

static void Arm(u32 ch) {
    DmaChannel& c = sDma[ch];
    c.regSad = REG_DMA_SAD(ch);
    c.regDad = REG_DMA_DAD(ch);
    c.regCnt = REG_DMA_CNT(ch);
    c.src = c.regSad;
    c.dst = c.regDad;
    c.armed = 1;
}

static void CopyUnit(u32 dst, u32 src, u32 unit) {
    if (unit == 4)
        *GbaPtrFrom<vu32>(dst) = *GbaPtrFrom<vu32>(src);
    else
        *GbaPtrFrom<vu16>(dst) = *GbaPtrFrom<vu16>(src);
}

static void ZeroUnit(u32 dst, u32 unit) {
    if (unit == 4)
        *GbaPtrFrom<vu32>(dst) = 0;
    else
        *GbaPtrFrom<vu16>(dst) = 0;
}

static void Transfer(u32 ch, u32 cnt) {
    DmaChannel& c = sDma[ch];
    const u32 unit = (cnt & DMA_32BIT) ? 4 : 2;
    u32 srcStep = 0;
    switch (cnt & DMA_SRC_MASK) {
        case DMA_SRC_INC: srcStep = unit; break;
        case DMA_SRC_DEC: srcStep = 0u - unit; break;
    }
    u32 dstStep = 0;
    switch (cnt & DMA_DEST_MASK) {
        case DMA_DEST_INC:
        case DMA_DEST_RELOAD: dstStep = unit; break;
        case DMA_DEST_DEC: dstStep = 0u - unit; break;
    }
    u32 count = cnt & 0xFFFF;
    if (count == 0) count = ch == 3 ? 0x10000 : 0x4000;

    if (PortInLowArea(c.dst)) {
        c.src += count * srcStep;
        c.dst += count * dstStep;
    } else if (PortInLowArea(c.src)) {
        for (u32 i = 0; i < count; i++, c.src += srcStep, c.dst += dstStep) ZeroUnit(c.dst, unit);
    } else if (srcStep == unit && dstStep == unit) {
        memmove(GbaPtrFrom(c.dst), GbaPtrFrom(c.src), size_t(count) * unit);
        c.src += count * unit;
        c.dst += count * unit;
    } else {
        for (u32 i = 0; i < count; i++, c.src += srcStep, c.dst += dstStep) CopyUnit(c.dst, c.src, unit);
    }
    // Reload after every kind of transfer, as the hardware does: a repeating
    // channel must never march its destination past the register.
    if ((cnt & DMA_DEST_MASK) == DMA_DEST_RELOAD) c.dst = REG_DMA_DAD(ch);
}

void PortDmaSet(u32 channel, const void* src, void* dst, u32 cnt) {
    const u32 ch = channel & 3;
    REG_DMA_SAD(ch) = GbaAddr(src);
    REG_DMA_DAD(ch) = GbaAddr(dst);
    REG_DMA_CNT(ch) = cnt;
    sDma[ch].armed = 0;
    if (!(cnt & DMA_ENABLE)) return;
    Arm(ch);
    if ((cnt & DMA_START_MASK) != DMA_START_NOW) return;
    Transfer(ch, cnt);
    // Enable and timing cleared, also for a repeating channel; the count stays.
    REG_DMA_CNT(ch) = cnt & 0x4FFFFFFFu;
    sDma[ch].armed = 0;
}

// Runs the channels of one start timing. Every run disarms the channels of the
// other timings, so a repeating transfer starts again from its registers at
// the first run after the other timing's.
static void RunTimed(u32 timing) {
    for (u32 ch = 0; ch < 4; ch++) {
        DmaChannel& c = sDma[ch];
        u32 cnt = REG_DMA_CNT(ch);
        if (!(cnt & DMA_ENABLE) || (cnt & DMA_START_MASK) != timing) {
            c.armed = 0;
            continue;
        }
        if (!c.armed || REG_DMA_SAD(ch) != c.regSad || REG_DMA_DAD(ch) != c.regDad || cnt != c.regCnt) Arm(ch);
        Transfer(ch, cnt);
        if (!(cnt & DMA_REPEAT)) {
            REG_DMA_CNT(ch) = REG_DMA_CNT(ch) & 0x7DFFFFFFu;
            c.armed = 0;
        }
    }
}

void PortDmaHBlank() { RunTimed(DMA_START_HBLANK); }

void PortDmaVBlank() { RunTimed(DMA_START_VBLANK); }

void PortDmaVisitState(PortStateVisitor visit) { visit(sDma, sizeof sDma); }
