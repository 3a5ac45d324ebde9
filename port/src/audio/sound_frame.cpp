// One host frame of audio: direct sound and PSG channels mixed to stereo
// float, filtered, queued to the stream and optionally dumped.
#include <cmath>
#include <cstdlib>

#include "audio/audio_out.h"
#include "gba/io_reg.h"
#include "port/sound_glue.h"
#include "port/config.h"
#include "port/port.h"
#include "audio/sound_dump.h"
#include "audio/sound_fifo.h"
#include "audio/sound_psg.h"
#include "audio/sound_stream.h"

// Builds one frame of sound in static buffers: direct sound and the PSG voices are rendered at the
// same count and rate, routed to the sides, scaled, clamped and optionally filtered. The result
// goes to the stream and the dump, and stays in sOut for PortAudioOutput until the next frame
// overwrites it. The filter's state carries over from frame to frame.
static float sDsA[PORT_MIX_MAX_SAMPLES];
static float sDsB[PORT_MIX_MAX_SAMPLES];
static float sPsgL[PORT_MIX_MAX_SAMPLES];
static float sPsgR[PORT_MIX_MAX_SAMPLES];
static float sOut[PORT_MIX_MAX_SAMPLES * 2];
static int sOutCount;
static int sOutRate;
static int sPsgLogCount;

// Second-order Butterworth low-pass at 9 kHz, one state per side.
static struct {
    int rate;
    double b0, b1, b2, a1, a2;
    double z[2][2];
} sFilter;

const float* PortAudioOutput(int* count, int* rate) {
    *count = sOutCount;
    *rate = sOutRate;
    return sOut;
}

void PortAudioVisitState(void (*visit)(void*, size_t)) {
    PortPsgVisitState(visit);
    PortDirectSoundVisitState(visit);
}

static void LowPass(int n, int rate) {
    // The coefficients depend only on the rate, so they are worked out again just when it changes.
    // The state in z is kept, so the signal carries on.
    if (sFilter.rate != rate) {
        double w = 2.0 * M_PI * 9000.0 / rate;
        // Dividing by the square root of 2 is dividing by 2Q with Q = 0.7071, the Butterworth
        // value.
        double alpha = std::sin(w) / 1.4142;
        double a0 = 1.0 + alpha;
        double c = std::cos(w);
        sFilter.b0 = (1.0 - c) / 2.0 / a0;
        sFilter.b2 = sFilter.b0;
        sFilter.b1 = (1.0 - c) / a0;
        sFilter.a1 = -2.0 * c / a0;
        sFilter.a2 = (1.0 - alpha) / a0;
        sFilter.rate = rate;
    }
    // Both sides at once: their states are independent, and two chains run
    // faster than one after the other.
    const double b0 = sFilter.b0, b1 = sFilter.b1, b2 = sFilter.b2, a1 = sFilter.a1, a2 = sFilter.a2;
    double zl1 = sFilter.z[0][0], zl2 = sFilter.z[0][1];
    double zr1 = sFilter.z[1][0], zr2 = sFilter.z[1][1];
    for (int i = 0; i < n; i++) {
        double xl = sOut[2 * i], xr = sOut[2 * i + 1];
        double yl = b0 * xl + zl1;
        double yr = b0 * xr + zr1;
        // The order matters: this needs zl2 from the previous sample, before it is replaced two
        // lines down.
        zl1 = b1 * xl - a1 * yl + zl2;
        zr1 = b1 * xr - a1 * yr + zr2;
        zl2 = b2 * xl - a2 * yl;
        zr2 = b2 * xr - a2 * yr;
        sOut[2 * i] = float(yl);
        sOut[2 * i + 1] = float(yr);
    }
    sFilter.z[0][0] = zl1;
    sFilter.z[0][1] = zl2;
    sFilter.z[1][0] = zr1;
    sFilter.z[1][1] = zr2;
}

// Each PSG voice plays at the music gain when a music track owns it.
static void PsgGains(float music, float sfx, float gains[4]) {
    for (int v = 0; v < 4; v++) gains[v] = m4aPsgVoiceIsBgm(v) ? music : sfx;
}

void PortAudioFrame() {
    uint16_t cntH = REG16(REG_OFFSET_SOUNDCNT_H);
    float volA = (cntH & 4) ? 4.0f : 2.0f;
    float volB = (cntH & 8) ? 4.0f : 2.0f;
    float music = gPortConfig.musicVolume / 100.0f;
    float sfx = gPortConfig.sfxVolume / 100.0f;
    float master = gPortConfig.masterVolume / 100.0f;
    gPortMix.musicGain = music;
    gPortMix.sfxGain = sfx;

    DirectSoundFrame ds = PortDirectSoundFrame(sDsA, sDsB, volA, volB);
    int n = ds.count;
    int rate = ds.rate;

    // Latching takes in the channels' register triggers before rendering, and the status is
    // written afterwards, so the channel bits read below are those left by this frame.
    PortPsgLatch();
    float gains[4];
    PsgGains(music, sfx, gains);
    PortPsgRender(n, rate, gains, sPsgL, sPsgR);
    PortPsgWriteStatus();
    uint8_t nr51 = REG8(0x81);
    uint8_t on = REG8(0x84) & 15;
    // NR51 holds right routing in its low four bits and left in its high four; folding them
    // together finds a playing channel that is heard on either side.
    if ((on & (nr51 | nr51 >> 4)) && sPsgLogCount < 20) {
        const char* log = getenv("TAVRO_PSGLOG");
        if (log && *log) {
            sPsgLogCount++;
            PortLog("psg: channels %x nr50 %02x nr51 %02x", on, REG8(0x80), nr51);
        }
    }

    bool aRight = cntH & 0x100, aLeft = cntH & 0x200;
    // When FIFO B is not playing, sDsB is not filled and still holds older samples, so bPresent
    // must gate both sides.
    bool bRight = (cntH & 0x1000) && ds.bPresent, bLeft = (cntH & 0x2000) && ds.bPresent;
    // A FIFO sample of -128 at volume 4 is -512, which at full master volume becomes -0.5. Sums
    // can go past 1, hence the clamp.
    float scale = master / 1024.0f;
    for (int i = 0; i < n; i++) {
        float l = (aLeft ? sDsA[i] : 0.0f) + sPsgL[i];
        float r = (aRight ? sDsA[i] : 0.0f) + sPsgR[i];
        if (bLeft) l += sDsB[i];
        if (bRight) r += sDsB[i];
        l *= scale;
        r *= scale;
        sOut[2 * i] = l < -1.0f ? -1.0f : l > 1.0f ? 1.0f : l;
        sOut[2 * i + 1] = r < -1.0f ? -1.0f : r > 1.0f ? 1.0f : r;
    }
    // The 9 kHz cutoff must lie below half the sample rate: at 20000 half is 10000, but at 16384
    // it is only 8192.
    if (gPortConfig.smoothAudio && rate >= 20000) LowPass(n, rate);
    sOutCount = n;
    sOutRate = rate;

    PortStreamFrame(sOut, n, rate);
    PortAudioDump(sOut, n, rate);
}
