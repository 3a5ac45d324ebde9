// The PSG channels: two squares (the first with sweep), the wave channel and
// the noise channel, driven by their registers and a 512 Hz frame sequencer.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "gba/io_reg.h"
#include "audio/sound_psg.h"

// The per-sample kernels must inline into their loops.
#define PSG_INLINE __attribute__((always_inline))

static PsgChannel sPsg[4];
static double sSeqPhase;
static int32_t sSeqStep;

// Duty patterns, +1 / -1 per step.
static constexpr int8_t kDuty[4][8] = {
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

void PortPsgVisitState(void (*visit)(void*, size_t)) {
    for (PsgChannel& c : sPsg) visit(&c, sizeof c);
    visit(&sSeqPhase, sizeof sSeqPhase);
    visit(&sSeqStep, sizeof sSeqStep);
}

static inline uint8_t Reg(unsigned offset) { return REG8(offset); }
static uint16_t RegFreq(unsigned lowOffset) { return uint16_t(Reg(lowOffset) | (Reg(lowOffset + 1) & 7) << 8); }

static const unsigned kNrx4[4] = {0x65, 0x6D, 0x75, 0x7D};
static const unsigned kFreqLow[3] = {0x64, 0x6C, 0x74};

static int SweepPeriod() {
    int period = (Reg(0x60) >> 4) & 7;
    return period ? period : 8;
}

// The next sweep frequency of channel 1.
static int SweepNext(const PsgChannel& c) {
    int shift = Reg(0x60) & 7;
    int delta = c.sweepShadow >> shift;
    return (Reg(0x60) & 8) ? c.sweepShadow - delta : c.sweepShadow + delta;
}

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
                c.length = 64 - (nrx1 & 63);
                c.freq = c.lastRegFreq = RegFreq(kFreqLow[i]);
                if (i == 0) {
                    int period = (Reg(0x60) >> 4) & 7;
                    int shift = Reg(0x60) & 7;
                    c.sweepTimer = SweepPeriod();
                    c.sweepEnabled = period || shift;
                    c.sweepShadow = c.freq;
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
                c.lfsr = 0x7FFF;
                if (c.volume == 0 && c.envDir == 0) c.on = 0;
            }
            c.lengthEnable = (nrx4 >> 6) & 1;
            REG8(kNrx4[i]) = uint8_t(nrx4 & 0x7F);
        } else {
            c.lengthEnable = (nrx4 & 0xC0) != 0;
        }
        if (i < 3) {
            uint16_t f = RegFreq(kFreqLow[i]);
            if (f != c.lastRegFreq) {
                c.freq = c.lastRegFreq = f;
                if (i == 0) c.sweepShadow = f;
            }
        }
    }
    if (!(Reg(0x70) & 0x80)) sPsg[2].on = 0;
}

static void SequencerStep(int t) {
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

// Prefix sums of the duty patterns: kDutySum[d][k] = sum of steps 0..k-1.
struct DutySums {
    double sum[4][9];
    constexpr DutySums() : sum() {
        for (int d = 0; d < 4; d++)
            for (int k = 0; k < 8; k++) sum[d][k + 1] = sum[d][k] + kDuty[d][k];
    }
};
static constexpr DutySums kDutySums;

// Integral of a duty pattern from 0 to x (in steps, x >= 0).
static inline double DutyIntegral(int duty, double x) {
    int periods = int(x * 0.125);
    double rest = x - periods * 8.0;
    int step = int(rest);
    if (step > 7) step = 7;
    return periods * kDutySums.sum[duty][8] + kDutySums.sum[duty][step] + (rest - step) * kDuty[duty][step];
}

// Per-channel phase steps at this frame's rate, redone when a frequency changes.
struct PhaseStep {
    uint16_t freq;
    double rate;
    double delta;
    double invDelta;
};
static PhaseStep sStep[4];

static inline const PhaseStep& StepOf(int ch, const PsgChannel& c, double rate, double periodSteps) {
    PhaseStep& s = sStep[ch];
    if (s.freq != c.freq || s.rate != rate) {
        s.freq = c.freq;
        s.rate = rate;
        s.delta = periodSteps / (2048 - c.freq) / rate;
        s.invDelta = 1.0 / s.delta;
    }
    return s;
}

// Register values that stay fixed while a frame is rendered.
struct FrameRegs {
    int duty[2];
    uint8_t nr51;
    uint8_t nr52;
    double wave[32];   // wave samples at the channel's output volume
    double noiseStep;  // noise clocks per output sample, 0 = stopped
    bool noise7;
};

static void ReadFrameRegs(FrameRegs& f, double rate) {
    f.duty[0] = Reg(0x62) >> 6;
    f.duty[1] = Reg(0x68) >> 6;
    f.nr51 = Reg(0x81);
    f.nr52 = Reg(0x84);
    uint8_t nr32 = Reg(0x73);
    static const double kWaveVolume[4] = {0.0, 1.0, 0.5, 0.25};
    double scale = (nr32 & 0x80) ? 0.75 : kWaveVolume[(nr32 >> 5) & 3];
    for (int j = 0; j < 32; j++) {
        uint8_t byte = Reg(REG_OFFSET_WAVE_RAM + j / 2);
        int nibble = (j & 1) ? byte & 15 : byte >> 4;
        f.wave[j] = (nibble * 2 - 15) * scale;
    }
    uint8_t nr43 = Reg(0x7C);
    f.noise7 = nr43 & 8;
    f.noiseStep = 0;
    if (nr43 < 0xE0) {
        int r = nr43 & 7;
        int shift = nr43 >> 4;
        double clock = (r == 0 ? 1048576.0 : 524288.0 / r) / double(2 << shift);
        f.noiseStep = clock / rate;
    }
}

// k steps of the 15-bit register at once (k <= 14): each new bit is the
// xor of two bits that are still the original ones.
static inline uint16_t Lfsr15Steps(uint16_t lfsr, int k) {
    unsigned bits = (lfsr ^ (lfsr >> 1)) & ((1u << k) - 1);
    return uint16_t((lfsr >> k) | (bits << (15 - k)));
}

static inline PSG_INLINE uint16_t NoiseSteps(uint16_t lfsr, int steps, bool sevenBit) {
    if (sevenBit) {
        for (; steps > 0; steps--) {
            unsigned x = (lfsr ^ (lfsr >> 1)) & 1;
            lfsr = uint16_t((lfsr >> 1) | (x << 14));
            lfsr = uint16_t((lfsr & ~0x40u) | (x << 6));
        }
        return lfsr;
    }
    for (; steps > 14; steps -= 14) lfsr = Lfsr15Steps(lfsr, 14);
    if (steps > 0) lfsr = Lfsr15Steps(lfsr, steps);
    return lfsr;
}

// Each channel's samples of the frame. A channel adds nothing to a sample it
// does not play: -0.0 there, which leaves any sum as it is.
static double sVoice[4][1200];
struct Silence {
    double v[1200];
    constexpr Silence() : v() {
        for (double& x : v) x = -0.0;
    }
};
static constexpr Silence kSilence;

// One channel's output over samples [from, to) of its buffer. The channel's
// frequency and volume are constant between sequencer steps.
static void RenderChannel(int ch, int from, int to, const FrameRegs& f, double rate, double gain) {
    PsgChannel& c = sPsg[ch];
    double* out = sVoice[ch];
    if (ch < 2) {
        // A sample inside one duty step is that step's level; one that crosses
        // a step's end takes the pattern's mean over its span. Between
        // crossings only the phase moves, against the step's end.
        const PhaseStep& st = StepOf(ch, c, rate, 131072.0 * 8.0);
        const int duty = f.duty[ch];
        const int8_t* pattern = kDuty[duty];
        const double vol = c.volume;
        const double delta = st.delta, invDelta = st.invDelta;
        double phi = c.phase;
        int step = int(phi);
        double bound = step + 1;
        double level = vol * pattern[step] * gain;
        for (int i = from; i < to; i++) {
            double end = phi + delta;
            if (end < bound) {
                out[i] = level;
                phi = end;
                continue;
            }
            out[i] = vol * (DutyIntegral(duty, end) - DutyIntegral(duty, phi)) * invDelta * gain;
            if (end >= 8.0) end -= 8.0 * int(end * 0.125);
            phi = end;
            step = int(phi);
            bound = step + 1;
            level = vol * pattern[step] * gain;
        }
        c.phase = phi;
    } else if (ch == 2) {
        // The level changes only when the phase reaches the next wave sample.
        const double delta = StepOf(2, c, rate, 2097152.0).delta;
        double phase = c.phase;
        int index = int(phase);
        double bound = index + 1;
        double level = f.wave[index & 31] * gain;
        for (int i = from; i < to; i++) {
            phase += delta;
            if (phase >= bound) {
                if (phase >= 32.0) phase -= 32.0 * int(phase * (1.0 / 32.0));
                index = int(phase);
                bound = index + 1;
                level = f.wave[index & 31] * gain;
            }
            out[i] = level;
        }
        c.phase = phase;
    } else {
        double phase = c.phase;
        uint16_t lfsr = c.lfsr;
        const double step = f.noiseStep;
        const double vol = c.volume * gain;
        // The output bit is random: a load, not a branch.
        const double level[2] = {vol, -vol};
        const bool sevenBit = f.noise7;
        const double lo = int(step), lo1 = lo + 1;
        const int loSteps = int(lo);
        for (int i = from; i < to; i++) {
            double t = phase + step;
            // int(t) is lo or lo + 1 while the phase is in [0, 1) (short of a
            // rounding up to lo + 2): both differences are taken while the
            // compare picks one, which keeps the conversions off the chain.
            bool carry = t >= lo1;
            double rest = carry ? t - lo1 : t - lo;
            int whole = loSteps + carry;
            if (t < lo || t >= lo + 2) {
                whole = int(t);
                rest = t - whole;
            }
            phase = rest;
            lfsr = NoiseSteps(lfsr, whole, sevenBit);
            out[i] = level[lfsr & 1];
        }
        c.phase = phase;
        c.lfsr = lfsr;
    }
}

// One side's sum in channel order, scaled: the channels not routed to the side
// read the silent buffer.
static void MixSide(const double* const voices[4], double scale, double master, int n, float* side) {
    const double *v0 = voices[0], *v1 = voices[1], *v2 = voices[2], *v3 = voices[3];
    for (int k = 0; k < n; k++) {
        double sum = 0.0;
        sum += v0[k];
        sum += v1[k];
        sum += v2[k];
        sum += v3[k];
        side[k] = float(sum * scale * master);
    }
}

void PortPsgRender(int n, int rate, const float gains[4], float* left, float* right) {
    if (n > 1200) n = 1200;
    uint8_t cntH = Reg(0x82);
    double master = (cntH & 3) == 2 ? 1.0 : (cntH & 3) == 1 ? 0.5 : 0.25;
    uint8_t nr50 = Reg(0x80);
    double sideL = ((nr50 >> 4) & 7) + 1;
    double sideR = (nr50 & 7) + 1;
    double r = rate > 0 ? rate : 1;
    double seqStep = 512.0 / r;
    FrameRegs f;
    ReadFrameRegs(f, r);
    // Runs of samples between two sequencer steps are rendered channel by
    // channel; the channels' state only changes at those steps.
    int i = 0;
    while (i < n) {
        sSeqPhase += seqStep;
        while (sSeqPhase >= 1.0) {
            sSeqPhase -= 1.0;
            SequencerStep(sSeqStep);
            sSeqStep = (sSeqStep + 1) & 7;
        }
        int end = i + 1;
        while (end < n && sSeqPhase + seqStep < 1.0) {
            sSeqPhase += seqStep;
            end++;
        }
        for (int ch = 0; ch < 4; ch++) {
            if ((f.nr52 & 0x80) && sPsg[ch].on)
                RenderChannel(ch, i, end, f, r, gains[ch]);
            else
                for (int k = i; k < end; k++) sVoice[ch][k] = -0.0;
        }
        i = end;
    }
    const double* toLeft[4];
    const double* toRight[4];
    for (int ch = 0; ch < 4; ch++) {
        toLeft[ch] = (f.nr51 & (0x10 << ch)) ? sVoice[ch] : kSilence.v;
        toRight[ch] = (f.nr51 & (1 << ch)) ? sVoice[ch] : kSilence.v;
    }
    MixSide(toLeft, sideL, master, n, left);
    MixSide(toRight, sideR, master, n, right);
}

void PortPsgWriteStatus() {
    uint8_t on = 0;
    for (int i = 0; i < 4; i++)
        if (sPsg[i].on) on |= uint8_t(1 << i);
    REG8(0x84) = uint8_t((Reg(0x84) & 0x80) | on);
}

static bool Within(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v < hi; }

int PortPsgCheckState() {
    static const double kPhaseEnd[4] = {8.0, 8.0, 32.0, 1.0};  // duty steps, wave samples, noise fraction
    for (int i = 0; i < 4; i++) {
        const PsgChannel& c = sPsg[i];
        if ((c.on != 0 && c.on != 1) || c.volume < 0 || c.volume > 15 || c.freq > 2047 || c.lastRegFreq > 2047)
            return 0;
        if (!Within(c.phase, 0.0, kPhaseEnd[i])) return 0;
    }
    return Within(sSeqPhase, -1e9, 1e9) && sSeqStep >= 0 && sSeqStep < 8;
}
