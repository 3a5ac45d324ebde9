// The movie's audio rings: one per channel of 30 frames, written a block at a
// time through lock/unlock and fed to FIFO A (and B in stereo) by DMA 1 (and
// 2), whose source moves on by one frame of samples each VBlank.
#include <cstring>

#include "gba/io_reg.h"
#include "movie.h"

// All state sits in this one object, so one stream exists at a time. SndStreamInit allocates and
// silences the rings and arms the DMA, SndStreamStart runs timer 0, and SndStreamUpdate moves
// playback on while the stream plays. A writer locks a stretch, fills its spans, then unlocks to
// publish the new write position. The callbacks must be set before SndStreamInit, which takes the
// rings from `ewramAlloc`.
SndStream gSndStream;

#define FIFO_A_ADDR (IO_START + REG_OFFSET_FIFO_A)
#define FIFO_B_ADDR (IO_START + REG_OFFSET_FIFO_B)
#define GBA_CPU_HZ 16780000.0
#define GBA_FRAME_HZ 59.727

void SndStreamSetCallbacks(MovieAllocFunc* iwramAlloc, MovieAllocFunc* ewramAlloc, MovieFreeFunc* iwramFree,
                           MovieFreeFunc* ewramFree) {
    gSndStream.iwramAlloc = iwramAlloc;
    gSndStream.ewramAlloc = ewramAlloc;
    gSndStream.iwramFree = iwramFree;
    gSndStream.ewramFree = ewramFree;
}

static void FreeRings() {
    for (GbaPtr<s8>& ring : gSndStream.buffers) {
        if (ring && gSndStream.ewramFree) gSndStream.ewramFree(ring);
        // Once cleared, a second call frees nothing and SndStreamLock refuses the channel.
        ring = nullptr;
    }
}

static void StartDma(int ch, const s8* source, u32 fifo) {
    // The DMA latches its source when the enable bit goes from 0 to 1, so without this clear a
    // running channel would ignore the new address.
    REG_DMA_CNT(ch) = 0;
    REG_DMA_SAD(ch) = GbaAddr(source);
    REG_DMA_DAD(ch) = fifo;
    REG_DMA_CNT(ch) = SND_STREAM_DMA_CONTROL;
}

int SndStreamInit(u32 rate, u32 channels) {
    SndStream& s = gSndStream;
    s.sampleRate = rate;
    // The timer counts up from the reload and overflows once per sample: 10000 Hz gives 1678
    // cycles, so a reload of 63858.
    s.timerReload = u32(0x10000 - s32(GBA_CPU_HZ / rate + 0.5)) & 0xFFFF;
    s.samplesPerFrame = u32(rate / GBA_FRAME_HZ + 0.5);
    // A whole number of frames, so the DMA offset lands exactly on the ring's end before it wraps:
    // 167 samples a frame give 5010.
    s.bufferSize = SND_STREAM_RING_FRAMES * s.samplesPerFrame;
    s.channels = channels;
    s.playing = 0;
    s.dmaOffset = s.playedTotal = 0;
    for (u32 ch = 0; ch < 2; ch++) {
        // Old rings are forgotten here, not freed, so close an earlier stream first. The nulls
        // also let FreeRings release just what this call allocated.
        s.buffers[ch] = nullptr;
        s.writePos[ch] = s.totalWritten[ch] = s.lockPos[ch] = s.lockTotal[ch] = 0;
    }
    // The block copies move whole 8-word units, hence the slack.
    u32 bytes = ((s.bufferSize + 3) & ~3u) + SND_STREAM_SLACK;
    for (u32 ch = 0; ch < channels && ch < 2; ch++) {
        s8* ring = s.ewramAlloc ? static_cast<s8*>(s.ewramAlloc(bytes)) : nullptr;
        if (!ring) {
            FreeRings();
            return 0;
        }
        memset(ring, 0, s.bufferSize);
        s.buffers[ch] = ring;
    }
    REG16(REG_OFFSET_SOUNDCNT_X) = 0x80;
    if (channels == 2) {
        REG16(REG_OFFSET_SOUNDCNT_H) = SND_STREAM_SOUNDCNT_STEREO;
        StartDma(1, s.buffers[0], FIFO_A_ADDR);
        StartDma(2, s.buffers[1], FIFO_B_ADDR);
    } else {
        REG16(REG_OFFSET_SOUNDCNT_H) = SND_STREAM_SOUNDCNT_MONO;
        StartDma(1, s.buffers[0], FIFO_A_ADDR);
        // FIFO B is silent in mono; its DMA must not keep reading an old
        // source at the stream's timer rate.
        REG_DMA_CNT(2) = 0;
    }
    return 1;
}

void SndStreamStart() {
    // The reload goes in before the enable bit, which loads it into the counter.
    REG16(REG_OFFSET_TM0CNT_L) = u16(gSndStream.timerReload);
    REG16(REG_OFFSET_TM0CNT_H) = 0x80;
    gSndStream.playing = 1;
}

void SndStreamStop() {
    if (!gSndStream.playing) return;
    REG16(REG_OFFSET_TM0CNT_H) = 0;
    gSndStream.playing = 0;
    REG_DMA_CNT(1) = 0;
    if (gSndStream.channels == 2) REG_DMA_CNT(2) = 0;
}

void SndStreamUpdate() {
    SndStream& s = gSndStream;
    if (!s.playing) return;
    s.dmaOffset += s.samplesPerFrame;
    if (s.dmaOffset >= s.bufferSize) s.dmaOffset = 0;
    s.playedTotal += s.samplesPerFrame;
    StartDma(1, s.buffers[0] + s.dmaOffset, FIFO_A_ADDR);
    if (s.channels == 2) StartDma(2, s.buffers[1] + s.dmaOffset, FIFO_B_ADDR);
    // Changes only the top two bits, to 01, and keeps the bias level below them.
    REG16(REG_OFFSET_SOUNDBIAS) = u16((REG16(REG_OFFSET_SOUNDBIAS) & 0x3FFF) | 0x4000);
}

int SndStreamLock(u32 channel, u32 length, SndStreamSpan* span) {
    SndStream& s = gSndStream;
    *span = {};
    if (channel >= 2 || !s.buffers[channel] || length > s.bufferSize) return 0;
    s8* ring = s.buffers[channel];
    u32 at = s.writePos[channel];
    span->first = ring + at;
    if (at + length <= s.bufferSize) {
        span->firstLength = length;
    } else {
        // In a ring of 5010 at position 4900, 300 samples split into 110 and 190, and the next
        // position is 190.
        span->firstLength = s.bufferSize - at;
        span->second = ring;
        span->secondLength = length - span->firstLength;
    }
    u32 next = at + length;
    s.lockPos[channel] = next >= s.bufferSize ? next - s.bufferSize : next;
    s.lockTotal[channel] = s.totalWritten[channel] + length;
    return 1;
}

void SndStreamUnlock(u32 channel) {
    if (channel >= 2) return;
    gSndStream.writePos[channel] = gSndStream.lockPos[channel];
    gSndStream.totalWritten[channel] = gSndStream.lockTotal[channel];
}

void SndStreamClose() {
    // Playback stops first so that the DMA no longer reads rings being freed.
    SndStreamStop();
    FreeRings();
}
