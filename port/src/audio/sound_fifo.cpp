// Direct sound: the engine's mix when it owns the sound DMA, else the bytes
// that DMA 1 and 2 would feed to FIFO A and B at their timers' rates.
#include <cmath>
#include <cstring>

#include "gba/io_reg.h"
#include "gba/memory.h"
#include "gba/ptr.h"
#include "port/game.h"
#include "port/sound_glue.h"
#include "audio/sound_fifo.h"
#include "audio/sound_stream.h"

#define FIFO_A_ADDR (IO_START + REG_OFFSET_FIFO_A)
#define FIFO_B_ADDR (IO_START + REG_OFFSET_FIFO_B)
#define DMA_FIFO_BITS 0xB0000000u

static Fifo sFifo[2];
static double sStreamFrac;

void PortDirectSoundReset() {
    memset(sFifo, 0, sizeof sFifo);
    sStreamFrac = 0;
}

void PortDirectSoundVisitState(void (*visit)(void*, size_t)) {
    visit(&sFifo[0], sizeof sFifo[0]);
    visit(&sFifo[1], sizeof sFifo[1]);
    visit(&sStreamFrac, sizeof sStreamFrac);
}

// True when the engine mixed a frame and its PCM ring feeds DMA 1.
static bool EngineOwnsDma() {
    uint32_t ring, end;
    auto pcmRing = gPortGameCalls ? gPortGameCalls->pcmRing : nullptr;
    if (!gPortMix.ready || !pcmRing || !pcmRing(&ring, &end)) return false;
    uint32_t sad = REG_DMA_SAD(1);
    return sad >= ring && sad < end;
}

// The timer's sample rate, 0 when it is stopped.
static double TimerRate(int timer) {
    if (!(REG16(REG_OFFSET_TM0CNT_H + 4 * timer) & 0x80)) return 0;
    return 16777216.0 / (65536 - REG16(REG_OFFSET_TM0CNT_L + 4 * timer));
}

// The DMA channel (1 or 2) that feeds the FIFO at this address, or 0.
static int FeedingDma(uint32_t fifo) {
    for (int ch = 1; ch <= 2; ch++) {
        if ((REG_DMA_CNT(ch) & DMA_FIFO_BITS) == DMA_FIFO_BITS && REG_DMA_DAD(ch) == fifo) return ch;
    }
    return 0;
}

// Bounds of the program image from the linker: streams may play from the
// program's own buffers as well as from the GBA region.
extern "C" char __executable_start[] __attribute__((weak));
extern "C" char _end[] __attribute__((weak));

static bool InGameData(uint32_t a) {
    if (a >= GBA_SPACE_START && a < GBA_SPACE_END) return true;
    return __executable_start && _end && a >= reinterpret_cast<uintptr_t>(__executable_start) &&
           a < reinterpret_cast<uintptr_t>(_end);
}

// Reads count bytes of a FIFO's stream, stepping `advance` bytes per sample.
// A stream that the game leaves running past the end of its memory plays
// silence there instead of reading whatever follows.
static void ReadFifo(Fifo& f, uint32_t sad, float* out, int count, float vol, double advance) {
    if (sad != f.lastSad) {
        f.lastSad = sad;
        f.pos = sad;
        f.frac = 0;
    }
    // A stream in the engine's PCM ring that the engine did not restart this
    // frame ends at the ring's end: past it lies the rest of the engine's state.
    uint32_t ring = 0, end = 0;
    auto pcmRing = gPortGameCalls ? gPortGameCalls->pcmRing : nullptr;
    const bool inRing = pcmRing && pcmRing(&ring, &end) && f.lastSad >= ring && f.lastSad < end;
    for (int i = 0; i < count; i++) {
        if (!InGameData(f.pos) || (inRing && f.pos >= end)) {
            out[i] = 0;
            continue;
        }
        out[i] = float(*GbaPtrFrom<const int8_t>(f.pos)) * vol;
        f.frac += advance;
        while (f.frac >= 1.0) {
            f.pos++;
            f.frac -= 1.0;
        }
    }
}

DirectSoundFrame PortDirectSoundFrame(float* a, float* b, float volA, float volB) {
    DirectSoundFrame out = {0, 0, 0, 0};
    uint16_t cntH = REG16(REG_OFFSET_SOUNDCNT_H);
    if (EngineOwnsDma()) {
        gPortMix.ready = 0;
        out.count = gPortMix.count;
        out.rate = gPortMix.rate;
        out.bPresent = 1;
        out.fromEngine = 1;
        for (int i = 0; i < out.count; i++) {
            a[i] = float(gPortMix.right[i]) / 256.0f * volA;
            b[i] = float(gPortMix.left[i]) / 256.0f * volB;
        }
        return out;
    }
    gPortMix.ready = 0;
    int dmaA = FeedingDma(FIFO_A_ADDR);
    int dmaB = FeedingDma(FIFO_B_ADDR);
    double rateA = dmaA ? TimerRate((cntH >> 10) & 1) : 0;
    double rateB = dmaB ? TimerRate((cntH >> 14) & 1) : 0;
    bool activeA = rateA > 0;
    bool activeB = rateB > 0;
    if (!activeA && !activeB) {
        out.count = 1097;
        out.rate = 65536;
        memset(a, 0, sizeof(float) * 1097);
        return out;
    }
    double r = activeA ? rateA : rateB;
    sStreamFrac += r / PORT_AUDIO_FRAME_RATE;
    int k = int(sStreamFrac);
    sStreamFrac -= k;
    out.count = k > PORT_MIX_MAX_SAMPLES ? PORT_MIX_MAX_SAMPLES : k;
    out.rate = int(r + 0.5);
    if (activeA)
        ReadFifo(sFifo[0], REG_DMA_SAD(dmaA), a, out.count, volA, 1.0);
    else
        memset(a, 0, sizeof(float) * out.count);
    if (activeB) {
        ReadFifo(sFifo[1], REG_DMA_SAD(dmaB), b, out.count, volB, rateB / r);
        out.bPresent = 1;
    }
    return out;
}

int PortDirectSoundCheckState() {
    for (const Fifo& f : sFifo) {
        if (!std::isfinite(f.frac) || f.frac < 0 || f.frac >= 1) return 0;
        bool idle = f.lastSad == 0 && f.pos == 0;
        if (!idle && (f.pos < f.lastSad || !InGameData(f.pos))) return 0;
    }
    return std::isfinite(sStreamFrac) && sStreamFrac >= 0 && sStreamFrac < 1;
}
