// The PSG channels: two squares (the first with sweep), the wave channel and
// the noise channel, driven by their registers and a 512 Hz frame sequencer.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "gba/io_reg.h"
#include "sound_psg.h"

// Synthesizes four sound channels from register values. PortPsgLatch turns register writes into
// channel state, PortPsgRender advances that state sample by sample and mixes it, and
// PortPsgWriteStatus reports which channels still sound. A trigger is heard only once PortPsgLatch
// has run, so it belongs before the render. SequencerStep changes lengths, sweep and envelopes
// between samples, on a phase that carries over from one render call to the next.
static PsgChannel sPsg[4];
static double sSeqPhase;
static int32_t sSeqStep;

// Duty patterns, +1 / -1 per step.
static const int8_t kDuty[4][8] = {
    {-1, -1, -1, -1, -1, -1, -1, 1},
    {1, -1, -1, -1, -1, -1, -1, 1},
    {1, -1, -1, -1, -1, 1, 1, 1},
    {-1, 1, 1, 1, 1, 1, 1, -1},
};

PsgChannel* PortPsgChannels() { return sPsg; }

void PortPsgReset() {
    memset(sPsg, 0, sizeof sPsg);
    sSeqPhase = 0;
    sSeqStep = 0;
}

// The visitor gets writable pointers to raw memory, so the order and sizes here fix the layout of
// whatever it stores or restores.
void PortPsgVisitState(void (*visit)(void*, size_t)) {
    for (PsgChannel& c : sPsg) visit(&c, sizeof c);
    visit(&sSeqPhase, sizeof sSeqPhase);
    visit(&sSeqStep, sizeof sSeqStep);
}

static inline uint8_t Reg(unsigned offset) { return REG8(offset); }
static uint16_t RegFreq(unsigned lowOffset) {
    return uint16_t(Reg(lowOffset) | (Reg(lowOffset + 1) & 7) << 8);
}

static const unsigned kNrx4[4] = {0x65, 0x6D, 0x75, 0x7D};
static const unsigned kFreqLow[3] = {0x64, 0x6C, 0x74};

// A period of 0 reloads the timer with 8, but SequencerStep then applies no sweep when it expires.
static int SweepPeriod() {
    int period = (Reg(0x60) >> 4) & 7;
    return period ? period : 8;
}

// The next sweep frequency of channel 1.
static int SweepNext(const PsgChannel& c) {
    // A shadow of 1024 with shift 2 gives a delta of 256, so the result is 1280 upward or 768
    // downward. Going down cannot pass below 0.
    int shift = Reg(0x60) & 7;
    int delta = c.sweepShadow >> shift;
    return (Reg(0x60) & 8) ? c.sweepShadow - delta : c.sweepShadow + delta;
}

// 0xF3 means volume 15, falling, one step per 3 envelope ticks. Period 0 holds the volume, as
// SequencerStep skips such a channel.
static void LatchEnvelope(PsgChannel& c, uint8_t nrx2) {
    c.volume = nrx2 >> 4;
    c.envDir = (nrx2 >> 3) & 1;
    c.envPeriod = nrx2 & 7;
    c.envTimer = c.envPeriod ? c.envPeriod : 8;
}

void PortPsgLatch() {
    for (int i = 0; i < 4; i++) {
        PsgChannel& c = sPsg[i];
        uint8_t nrx4 = Reg(kNrx4[i]);
        if (nrx4 & 0x80) {
            c.on = 1;
            if (i < 2) {
                uint8_t nrx1 = Reg(i == 0 ? 0x62 : 0x68);
                uint8_t nrx2 = Reg(i == 0 ? 0x63 : 0x69);
                LatchEnvelope(c, nrx2);
                // The register counts up to the end, so 0 gives the longest note, 64 ticks, and 63
                // the shortest, 1 tick.
                c.length = 64 - (nrx1 & 63);
                c.freq = c.lastRegFreq = RegFreq(kFreqLow[i]);
                if (i == 0) {
                    int period = (Reg(0x60) >> 4) & 7;
                    int shift = Reg(0x60) & 7;
                    c.sweepTimer = SweepPeriod();
                    c.sweepEnabled = period || shift;
                    c.sweepShadow = c.freq;
                    // An overflowing first sweep silences the note at once: 1500 with shift 1
                    // would rise to 2250, above 2047.
                    if (shift && SweepNext(c) > 2047) c.on = 0;
                }
                if (c.volume == 0 && c.envDir == 0) c.on = 0;
            } else if (i == 2) {
                c.length = 256 - Reg(0x72);
                c.freq = c.lastRegFreq = RegFreq(0x74);
                c.phase = 0;
                if (!(Reg(0x70) & 0x80)) c.on = 0;
            } else {
                LatchEnvelope(c, Reg(0x79));
                c.length = 64 - (Reg(0x78) & 63);
                // The register must start nonzero: from 0 the feedback bit would stay 0 and the
                // noise would never change.
                c.lfsr = 0x7FFF;
                if (c.volume == 0 && c.envDir == 0) c.on = 0;
            }
            c.lengthEnable = (nrx4 >> 6) & 1;
            // Clearing bit 7 consumes the trigger; left set, it would restart the note on every
            // call.
            REG8(kNrx4[i]) = uint8_t(nrx4 & 0x7F);
        } else {
            // Bit 7 is clear on this path, so the test comes down to bit 6.
            c.lengthEnable = (nrx4 & 0xC0) != 0;
        }
        if (i < 3) {
            uint16_t f = RegFreq(kFreqLow[i]);
            // Compared with the last register value, not with c.freq: the sweep moves c.freq
            // without writing the register, and an unchanged register must not undo it.
            if (f != c.lastRegFreq) {
                c.freq = c.lastRegFreq = f;
                if (i == 0) c.sweepShadow = f;
            }
        }
    }
    if (!(Reg(0x70) & 0x80)) sPsg[2].on = 0;
}

static void SequencerStep(int t) {
    // Even steps clock the lengths at 256 Hz, steps 2 and 6 the sweep at 128 Hz, and step 7 the
    // envelopes at 64 Hz.
    if ((t & 1) == 0) {
        for (PsgChannel& c : sPsg) {
            if (c.lengthEnable && c.length > 0 && --c.length == 0) c.on = 0;
        }
    }
    if (t == 2 || t == 6) {
        PsgChannel& c = sPsg[0];
        if (--c.sweepTimer <= 0) {
            c.sweepTimer = SweepPeriod();
            int period = (Reg(0x60) >> 4) & 7;
            int shift = Reg(0x60) & 7;
            if (period && c.sweepEnabled) {
                int next = SweepNext(c);
                if (next > 2047) {
                    c.on = 0;
                } else if (shift) {
                    c.freq = c.sweepShadow = uint16_t(next);
                    // The value after the new one is tested too: 1400 with shift 2 becomes 1750,
                    // whose successor 2187 already turns the channel off.
                    if (SweepNext(c) > 2047) c.on = 0;
                }
            }
        }
    }
    if (t == 7) {
        for (int i : {0, 1, 3}) {
            PsgChannel& c = sPsg[i];
            if (!c.envPeriod) continue;
            if (--c.envTimer <= 0) {
                c.envTimer = c.envPeriod;
                if (c.envDir && c.volume < 15) c.volume++;
                if (!c.envDir && c.volume > 0) c.volume--;
            }
        }
    }
}

// Integral of a duty pattern from 0 to x (in steps).
static double DutyIntegral(const int8_t* pattern, const double* prefix, double x) {
    // Whole periods use the pattern's total, the rest its running sums. Duty 0 at x 10.5 gives -6
    // for one period, -2 for two steps and -0.5 for the half step: -8.5.
    double periods = std::floor(x / 8.0);
    double rest = x - periods * 8.0;
    int step = int(rest);
    if (step > 7) step = 7;
    return periods * prefix[8] + prefix[step] + (rest - step) * pattern[step];
}

// Box-filtered square: the wave's average over the sample's interval.
static double Square(PsgChannel& c, int duty, double rate) {
    const int8_t* pattern = kDuty[duty];
    double prefix[9];
    prefix[0] = 0;
    for (int k = 0; k < 8; k++) prefix[k + 1] = prefix[k] + pattern[k];
    // Duty steps per output sample. Frequency 1792 is 512 Hz, or 4096 steps a second, which is
    // 0.125 at a rate of 32768. The 11-bit frequency keeps the divisor at 1 or more.
    double delta = (131072.0 / (2048 - c.freq)) * 8.0 / rate;
    double phi = c.phase;
    double v = c.volume * (DutyIntegral(pattern, prefix, phi + delta) - DutyIntegral(pattern, prefix, phi)) / delta;
    phi += delta;
    if (phi >= 8.0) phi -= 8.0 * std::floor(phi / 8.0);
    c.phase = phi;
    return v;
}

static double Wave(PsgChannel& c, double rate) {
    c.phase += (2097152.0 / (2048 - c.freq)) / rate;
    if (c.phase >= 32.0) c.phase -= 32.0 * std::floor(c.phase / 32.0);
    int j = int(c.phase);
    uint8_t byte = Reg(REG_OFFSET_WAVE_RAM + j / 2);
    // The high nibble of each byte plays first; the next line maps 0 to 15 onto -15 to 15.
    int nibble = (j & 1) ? byte & 15 : byte >> 4;
    double v = nibble * 2 - 15;
    uint8_t nr32 = Reg(0x73);
    if (nr32 & 0x80) return v * 0.75;
    switch ((nr32 >> 5) & 3) {
    case 0: return 0;
    case 1: return v;
    case 2: return v * 0.5;
    default: return v * 0.25;
    }
}

static double Noise(PsgChannel& c, double rate) {
    uint8_t nr43 = Reg(0x7C);
    // From 0xE0 up the shift register gets no clock, so the output holds its level.
    if (nr43 < 0xE0) {
        int r = nr43 & 7;
        int s = nr43 >> 4;
        // 0x21 has r 1 and s 2, giving 524288 / 8 = 65536 shifts a second, or two per sample at a
        // rate of 32768.
        double clock = (r == 0 ? 1048576.0 : 524288.0 / r) / double(2 << s);
        c.phase += clock / rate;
        while (c.phase >= 1.0) {
            c.phase -= 1.0;
            unsigned x = (c.lfsr ^ (c.lfsr >> 1)) & 1;
            c.lfsr = uint16_t((c.lfsr >> 1) | (x << 14));
            // Copying the feedback into bit 6 as well shortens the sequence to that of a 7-bit
            // register.
            if (nr43 & 8) c.lfsr = uint16_t((c.lfsr & ~0x40u) | (x << 6));
        }
    }
    return (c.lfsr & 1) ? -c.volume : c.volume;
}

void PortPsgRender(int n, int rate, const float gains[4], float* left, float* right) {
    uint8_t cntH = Reg(0x82);
    double master = (cntH & 3) == 2 ? 1.0 : (cntH & 3) == 1 ? 0.5 : 0.25;
    uint8_t nr50 = Reg(0x80);
    double sideL = ((nr50 >> 4) & 7) + 1;
    double sideR = (nr50 & 7) + 1;
    double r = rate > 0 ? rate : 1;
    for (int i = 0; i < n; i++) {
        // The sequencer runs ahead of the master switch test, so lengths and envelopes go on
        // through silence while the waveform phases stand still.
        sSeqPhase += 512.0 / r;
        while (sSeqPhase >= 1.0) {
            sSeqPhase -= 1.0;
            SequencerStep(sSeqStep);
            sSeqStep = (sSeqStep + 1) & 7;
        }
        if (!(Reg(0x84) & 0x80)) {
            left[i] = right[i] = 0;
            continue;
        }
        uint8_t nr51 = Reg(0x81);
        double sumL = 0, sumR = 0;
        for (int ch = 0; ch < 4; ch++) {
            PsgChannel& c = sPsg[ch];
            if (!c.on) continue;
            double v;
            if (ch < 2)
                v = Square(c, Reg(ch == 0 ? 0x62 : 0x68) >> 6, r);
            else if (ch == 2)
                v = Wave(c, r);
            else
                v = Noise(c, r);
            v *= gains[ch];
            if (nr51 & (0x10 << ch)) sumL += v;
            if (nr51 & (1 << ch)) sumR += v;
        }
        // The result is not normalized: one channel at volume 15, side level 8, full master and
        // gain 1 peaks at 120.
        left[i] = float(sumL * sideL * master);
        right[i] = float(sumR * sideR * master);
    }
}

// Bit 7 is kept as the master switch. Called after the render, this also shows channels that ended
// during it.
void PortPsgWriteStatus() {
    uint8_t on = 0;
    for (int i = 0; i < 4; i++)
        if (sPsg[i].on) on |= uint8_t(1 << i);
    REG8(0x84) = uint8_t((Reg(0x84) & 0x80) | on);
}
