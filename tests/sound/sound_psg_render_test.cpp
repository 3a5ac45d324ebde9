// The PSG render against a plain sample-by-sample reference: the same samples
// (bit for bit) and the same channel and sequencer state after them, for random
// registers, channel states, lengths, rates and gains. The frame sequencer's
// steps are pinned on their own by a table of the hardware's steps: channels
// triggered through their registers, then stepped one sequencer step a sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "audio/sound_psg.h"
#include "gba/io_reg.h"

namespace {

// The channels and the sequencer as the render keeps them, reached through the
// state visitor: four channels, the sequencer's phase, its step.
struct PsgState {
    PsgChannel ch[4];
    double seqPhase;
    int32_t seqStep;
};

// Collects the address and size of each block the state visitor reports, in order: entries 0 to 3
// are the channels, 4 the sequencer's phase, 5 its step. Note appends at count, so count must be
// zeroed before every visit.
struct Visited {
    void* at[6];
    size_t size[6];
    int count;
};
Visited sVisited;

void Note(void* bytes, size_t count) {
    sVisited.at[sVisited.count] = bytes;
    sVisited.size[sVisited.count] = count;
    sVisited.count++;
}

// Pointers to the live state.
PsgChannel* LiveChannels() { return PortPsgChannels(); }
// Visits the state again on each call and returns a reference into the live state, so an
// assignment through it changes what the next render starts from.
double& LiveSeqPhase() {
    sVisited.count = 0;
    PortPsgVisitState(Note);
    return *static_cast<double*>(sVisited.at[4]);
}
int32_t& LiveSeqStep() {
    sVisited.count = 0;
    PortPsgVisitState(Note);
    return *static_cast<int32_t*>(sVisited.at[5]);
}

// Channels are copied as raw bytes, padding included, which lets two saved states be compared with
// memcmp later.
PsgState Save() {
    PsgState s;
    memcpy(s.ch, LiveChannels(), sizeof s.ch);
    s.seqPhase = LiveSeqPhase();
    s.seqStep = LiveSeqStep();
    return s;
}

// Writes a saved state back over the live one. The reference reads and changes the same live state
// as the render, so this is how both get the same starting point. Registers are not part of it.
void Restore(const PsgState& s) {
    memcpy(LiveChannels(), s.ch, sizeof s.ch);
    LiveSeqPhase() = s.seqPhase;
    LiveSeqStep() = s.seqStep;
}

// ---- The reference: one channel and one sample at a time. ----

const int8_t kDuty[4][8] = {
    {-1, -1, -1, -1, -1, -1, -1, 1},
    {1, -1, -1, -1, -1, -1, -1, 1},
    {1, -1, -1, -1, -1, 1, 1, 1},
    {-1, 1, 1, 1, 1, 1, 1, -1},
};

// Sum of the first k steps of a duty row. Over all 8 steps the rows give -6, -4, 0 and 4, so three
// of the four waves have an offset from zero.
double DutySum(int duty, int k) {
    double s = 0;
    for (int j = 0; j < k; j++) s += kDuty[duty][j];
    return s;
}

double DutyIntegral(int duty, double x) {
    int periods = int(x * 0.125);
    double rest = x - periods * 8.0;
    int step = int(rest);
    if (step > 7) step = 7;
    return periods * DutySum(duty, 8) + DutySum(duty, step) + (rest - step) * kDuty[duty][step];
}

// Next sweep frequency, taken from the shadow value and not from the channel's current one. Bits 0
// to 2 of the register are the shift and bit 3 selects downward: 0x100 with shift 1 gives 0x180,
// or 0x080 going down. The result may exceed 2047; the caller checks that.
int SweepNext(const PsgChannel& c) {
    int shift = REG8(0x60) & 7;
    int delta = c.sweepShadow >> shift;
    return (REG8(0x60) & 8) ? c.sweepShadow - delta : c.sweepShadow + delta;
}

// The units each of the sequencer's eight steps clocks: at 512 Hz the length
// counters run at 256 Hz, the sweep at 128 Hz, the envelopes at 64 Hz.
enum : uint8_t { kLength = 1, kSweep = 2, kEnvelope = 4 };
constexpr uint8_t kSequencerSteps[8] = {kLength, 0, kLength | kSweep, 0, kLength, 0, kLength | kSweep, kEnvelope};

// Runs one of the eight sequencer steps. Lengths, sweep and envelopes are clocked even for
// channels that are off, since nothing here tests that before counting.
void RefSequencerStep(PsgChannel* psg, int t) {
    if (kSequencerSteps[t] & kLength) {
        for (int i = 0; i < 4; i++) {
            PsgChannel& c = psg[i];
            // The counter moves just when it is enabled and above zero, so a length already at 0
            // stays there and does not switch the channel off. Going from 1 to 0 does.
            if (c.lengthEnable && c.length > 0 && --c.length == 0) c.on = 0;
        }
    }
    if (kSequencerSteps[t] & kSweep) {
        PsgChannel& c = psg[0];
        if (--c.sweepTimer <= 0) {
            int period = (REG8(0x60) >> 4) & 7;
            int shift = REG8(0x60) & 7;
            // A period of 0 reloads the timer with 8 and the sweep then does nothing, so the timer
            // keeps running while the frequency stands.
            c.sweepTimer = period ? period : 8;
            if (period && c.sweepEnabled) {
                int next = SweepNext(c);
                // The overflow test comes before the shift test: with shift 0 nothing is written,
                // yet a result past 2047 still stops the channel.
                if (next > 2047) {
                    c.on = 0;
                } else if (shift) {
                    // The new value goes to both the frequency and the shadow, then the following
                    // step is tested ahead of time. From 0x500 with shift 1 the sweep writes
                    // 0x780, finds that 0xB40 would come next and turns the channel off with 0x780
                    // left in place.
                    c.freq = c.sweepShadow = uint16_t(next);
                    if (SweepNext(c) > 2047) c.on = 0;
                }
            }
        }
    }
    if (kSequencerSteps[t] & kEnvelope) {
        // The wave channel has no envelope, so channel 2 is skipped.
        for (int i : {0, 1, 3}) {
            PsgChannel& c = psg[i];
            // Period 0 freezes the envelope: neither timer nor volume moves.
            if (!c.envPeriod) continue;
            if (--c.envTimer <= 0) {
                c.envTimer = c.envPeriod;
                // Volume stops at 15 and at 0 instead of wrapping, and reaching 0 does not turn
                // the channel off.
                if (c.envDir && c.volume < 15) c.volume++;
                if (!c.envDir && c.volume > 0) c.volume--;
            }
        }
    }
}

// Produces one output sample of one channel and advances its phase, so it must be called exactly
// once per output while the channel is on.
double RefSample(PsgChannel& c, int ch, double rate, double gain) {
    if (ch < 2) {
        int duty = REG8(ch == 0 ? 0x62 : 0x68) >> 6;
        // Duty steps per output: the tone runs at 131072 / (2048 - freq) Hz with 8 steps a period.
        // Frequency 0x400 is 128 Hz, or 1024 steps a second. The divisor stays at 1 or more
        // because freq is at most 2047.
        double delta = 131072.0 * 8.0 / (2048 - c.freq) / rate;
        double phi = c.phase, end = phi + delta;
        int step = int(phi);
        double v;
        // An output that lies inside one step takes that step's level; one that crosses an edge
        // takes the average over its span. Duty 0 from phase 7.5 to 8.5 is half high and half low
        // and gives 0. The order of the multiplications matters, since another order could round
        // differently and the comparison is exact.
        if (end < step + 1)
            v = double(c.volume) * kDuty[duty][step] * gain;
        else
            v = double(c.volume) * (DutyIntegral(duty, end) - DutyIntegral(duty, phi)) * (1.0 / delta) * gain;
        // Removes all whole periods at once: at 1000 Hz output and frequency 2047 a single output
        // advances by more than 1000 steps.
        if (end >= 8.0) end -= 8.0 * int(end * 0.125);
        c.phase = end;
        return v;
    }
    if (ch == 2) {
        uint8_t nr32 = REG8(0x73);
        static const double kWaveVolume[4] = {0.0, 1.0, 0.5, 0.25};
        // Bit 7 forces three quarters volume and overrides the two-bit volume code.
        double scale = (nr32 & 0x80) ? 0.75 : kWaveVolume[(nr32 >> 5) & 3];
        // The phase moves before the wave is read, so the first output already uses the advanced
        // position. It counts samples of the 32-sample pattern, and no averaging is done.
        c.phase += 2097152.0 / (2048 - c.freq) / rate;
        if (c.phase >= 32.0) c.phase -= 32.0 * int(c.phase * (1.0 / 32.0));
        int j = int(c.phase) & 31;
        // Each byte holds two samples, high nibble first: sample 5 is the low nibble of byte 2.
        uint8_t byte = REG8(REG_OFFSET_WAVE_RAM + j / 2);
        int nibble = (j & 1) ? byte & 15 : byte >> 4;
        // Maps 0 to 15 onto the odd numbers from -15 to 15, so 7 gives -1 and 8 gives 1.
        return (nibble * 2 - 15) * scale * gain;
    }
    uint8_t nr43 = REG8(0x7C);
    double step = 0;
    // From 0xE0 up the shift code is 14 or 15 and the noise gets no clock: the step stays 0 and
    // the register holds its last bit.
    if (nr43 < 0xE0) {
        int r = nr43 & 7;
        // Noise clocks per output. A register value of 0 gives 1048576 / 2 = 524288 Hz, which at
        // an output rate of 65536 Hz is 8 clocks per output.
        step = (r == 0 ? 1048576.0 : 524288.0 / r) / double(2 << (nr43 >> 4)) / rate;
    }
    double t = c.phase + step;
    int whole = int(t);
    // The fraction is carried over to the next output, so slow clocks still add up correctly.
    c.phase = t - whole;
    for (; whole > 0; whole--) {
        // The exclusive or of the two lowest bits enters at bit 14 after the shift: 0x7FFF becomes
        // 0x3FFF. With bit 3 of the register set it also replaces bit 6, which shortens the
        // sequence.
        unsigned x = (c.lfsr ^ (c.lfsr >> 1)) & 1u;
        c.lfsr = uint16_t((c.lfsr >> 1) | (x << 14));
        if (nr43 & 8) c.lfsr = uint16_t((c.lfsr & ~0x40u) | (x << 6));
    }
    double vol = c.volume * gain;
    // The output is taken from the last state alone; states passed through within one output are
    // not averaged.
    return (c.lfsr & 1) ? -vol : vol;
}

// Renders both sides from the live channels and sequencer, leaving them advanced, so a second call
// continues where the first stopped.
void RefRender(int n, int rate, const float gains[4], float* left, float* right) {
    // Longer requests are cut to 1200 samples and the rest of the buffers stays untouched.
    if (n > 1200) n = 1200;
    PsgChannel* psg = LiveChannels();
    double& seqPhase = LiveSeqPhase();
    int32_t& seqStep = LiveSeqStep();
    uint8_t cntH = REG8(0x82), nr50 = REG8(0x80), nr51 = REG8(0x81);
    // The two low bits select the PSG volume: 2 is full, 1 is half, 0 and 3 are a quarter.
    double master = (cntH & 3) == 2 ? 1.0 : (cntH & 3) == 1 ? 0.5 : 0.25;
    // Side volumes 0 to 7 act as 1 to 8, so a side set to 0 is quiet but not silent.
    double sideL = ((nr50 >> 4) & 7) + 1, sideR = (nr50 & 7) + 1;
    double r = rate > 0 ? rate : 1;
    double seqStepSize = 512.0 / r;
    bool enabled = REG8(0x84) & 0x80;
    for (int i = 0; i < n; i++) {
        // The sequencer runs before the channels, so a length that ends on this sample already
        // silences it. At 53516 Hz a step falls about every 104.5 samples, while at 1 Hz the loop
        // runs 512 steps for one sample.
        seqPhase += seqStepSize;
        while (seqPhase >= 1.0) {
            seqPhase -= 1.0;
            RefSequencerStep(psg, seqStep);
            seqStep = (seqStep + 1) & 7;
        }
        double sumL = 0, sumR = 0;
        // With sound disabled the output is zero and channel phases stand still, but the sequencer
        // above goes on counting.
        for (int ch = 0; ch < 4 && enabled; ch++) {
            if (!psg[ch].on) continue;
            // Computed even if the channel is routed to neither side, because its phase has to
            // advance regardless.
            double v = RefSample(psg[ch], ch, r, gains[ch]);
            if (nr51 & (0x10 << ch)) sumL += v;
            if (nr51 & (1 << ch)) sumR += v;
        }
        left[i] = float(sumL * sideL * master);
        right[i] = float(sumR * sideR * master);
    }
}

// Text for a failed comparison. Seventeen digits are enough to reproduce a double exactly. The
// register values are read live and not from the saved state, so they fit it only while the
// registers are unchanged.
std::string DumpState(const PsgState& s) {
    std::ostringstream o;
    o.precision(17);
    for (int i = 0; i < 4; i++)
        o << "\nch" << i << " on " << s.ch[i].on << " vol " << s.ch[i].volume << " freq " << s.ch[i].freq << " phase "
          << s.ch[i].phase << " lfsr " << s.ch[i].lfsr << " env " << s.ch[i].envDir << "/" << s.ch[i].envPeriod << "/"
          << s.ch[i].envTimer << " len " << s.ch[i].length << "/" << s.ch[i].lengthEnable;
    o << "\nseq " << s.seqPhase << " " << s.seqStep << " nr43 " << int(REG8(0x7C)) << " nr51 " << int(REG8(0x81))
      << " duty " << (REG8(0x62) >> 6) << " " << (REG8(0x68) >> 6) << " nr32 " << int(REG8(0x73));
    return o.str();
}

// ---- Random cases. ----

struct Draw {
    std::mt19937 rng;
    uint32_t Below(uint32_t n) { return uint32_t(rng() % n); }
    bool OneIn(uint32_t n) { return Below(n) == 0; }
    // Often an end of the range, else anywhere in it.
    int Edgy(int lo, int hi) { return OneIn(3) ? (OneIn(2) ? lo : hi) : lo + int(Below(uint32_t(hi - lo + 1))); }
    // A phase in [0, end): its ends, a step's edges, or anywhere.
    double Phase(double end) {
        // Step edges and the wrap are where the averaging and phase arithmetic change path, so
        // exact edges and the largest double just below them are drawn often.
        switch (Below(5)) {
            case 0: return 0.0;
            case 1: return std::nextafter(end, 0.0);
            case 2: {
                double k = Below(uint32_t(end));
                return OneIn(2) ? k : std::nextafter(k + 1, 0.0);
            }
            default: return double(Below(1000000)) / 1000000.0 * end;
        }
    }
};

void RandomRegisters(Draw& d) {
    // Everything starts out random; the writes below then replace some registers to make the
    // interesting settings frequent.
    for (unsigned off = 0x60; off < 0x80; off++) REG8(off) = uint8_t(d.rng());
    for (unsigned off = 0; off < 16; off++) REG8(REG_OFFSET_WAVE_RAM + off) = uint8_t(d.rng());
    REG8(0x80) = uint8_t(d.rng());
    REG8(0x81) = d.OneIn(3) ? 0xFF : uint8_t(d.rng());
    // Just the volume bits of this register vary; its other bits stay clear.
    REG16(0x82) = uint16_t(d.Below(4));
    REG8(0x84) = d.OneIn(8) ? 0x00 : 0x80;
    REG8(0x62) = uint8_t(d.Below(4) << 6 | (REG8(0x62) & 63));  // every duty
    REG8(0x68) = uint8_t(d.Below(4) << 6 | (REG8(0x68) & 63));
    if (d.OneIn(4))
        REG8(0x7C) = uint8_t(0xE0 + d.Below(32));  // the noise clock stopped
    else if (d.OneIn(3))
        REG8(0x7C) = uint8_t(d.Below(16));  // the fastest clocks
}

void RandomChannels(Draw& d) {
    // Each channel's phase has its own range: 8 duty steps, 32 wave samples, or the fraction of
    // one noise clock.
    static const double kPhaseEnd[4] = {8.0, 8.0, 32.0, 1.0};
    PsgChannel* psg = LiveChannels();
    for (int i = 0; i < 4; i++) {
        PsgChannel& c = psg[i];
        c.on = !d.OneIn(5);
        c.volume = d.Edgy(0, 15);
        c.envDir = d.Below(2);
        c.envPeriod = d.Below(8);
        c.envTimer = 1 + d.Below(8);
        // A full frame at the usual rates covers about 11 sequencer steps and every second one
        // clocks the lengths, so values of 1 to 3 are short enough to run out during a render.
        c.length = d.OneIn(3) ? 1 + d.Below(3) : d.Below(257);
        c.lengthEnable = d.Below(2);
        c.freq = uint16_t(d.Edgy(0, 2047));
        c.lastRegFreq = c.freq;
        c.phase = d.Phase(kPhaseEnd[i]);
        c.sweepTimer = 1 + d.Below(8);
        c.sweepEnabled = d.Below(2);
        c.sweepShadow = c.freq;
        // Zero is excluded: the shift register would feed itself zeros and stay there for good.
        c.lfsr = uint16_t(d.OneIn(8) ? 0x7FFF : 1 + d.Below(0x7FFF));
    }
    LiveSeqPhase() = d.Phase(1.0);
    LiveSeqStep() = int32_t(d.Below(8));
}

TEST(PsgRender, MatchesThePlainReferenceBitForBit) {
    Draw d{std::mt19937(62)};
    static const int kRates[] = {53516, 65536, 48000, 32768, 26758, 13379, 1000};
    static const float kGains[] = {0.0f, 1.0f, 0.5f, 0.37f, 1.0f, 2.5f};
    std::vector<float> out[2][2], ref[2][2];
    for (int round = 0; round < 1500; round++) {
        // The reset has to come first, since the two calls after it fill in the state to be
        // tested.
        PortPsgReset();
        RandomRegisters(d);
        RandomChannels(d);
        // A rate of 0 renders as 1 Hz: a few samples of it.
        const int rate = d.OneIn(50) ? 0 : kRates[d.Below(7)];
        int n[2];
        for (int& count : n) {
            // Mixes very short requests of 0 to 2 samples, one above the 1200 limit, and ordinary
            // lengths.
            count = d.OneIn(20) ? int(d.Below(3)) : d.OneIn(20) ? 1300 : 1 + int(d.Below(1200));
            if (rate == 0) count %= 3;
        }
        float gains[4];
        for (float& g : gains) g = kGains[d.Below(6)];
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << n[0] << " then " << n[1] << " samples at "
                                        << rate << " Hz");
        // Two frames each, the second from the state the first left.
        const PsgState before = Save();
        for (int f = 0; f < 2; f++) {
            // The buffers are longer than any render and filled with 7, so a write past the
            // requested count differs from the reference and fails.
            out[f][0].assign(1300, 7.0f), out[f][1].assign(1300, 7.0f);
            PortPsgRender(n[f], rate, gains, out[f][0].data(), out[f][1].data());
        }
        const PsgState after = Save();
        // The reference starts from the very state the render started from, with the same
        // registers.
        Restore(before);
        for (int f = 0; f < 2; f++) {
            ref[f][0].assign(1300, 7.0f), ref[f][1].assign(1300, 7.0f);
            RefRender(n[f], rate, gains, ref[f][0].data(), ref[f][1].data());
        }
        const PsgState refAfter = Save();
        for (int f = 0; f < 2; f++)
            for (int side = 0; side < 2; side++)
                for (int k = 0; k < 1300; k++)
                    ASSERT_EQ(out[f][side][k], ref[f][side][k])
                        << "frame " << f << (side ? " right" : " left") << " sample " << k << " " << DumpState(before);
        // A bytewise comparison covers every field of the channels, including those that the
        // failure text does not print.
        ASSERT_EQ(memcmp(&after.ch, &refAfter.ch, sizeof after.ch), 0);
        ASSERT_EQ(after.seqPhase, refAfter.seqPhase);
        ASSERT_EQ(after.seqStep, refAfter.seqStep);
    }
}

// ---- The sequencer against the hardware's steps. ----

// A channel triggered through its registers (sound on, every other PSG
// register clear), then `steps` sequencer steps from step 0: rendered at
// 512 Hz, each sample runs one step.
struct SeqCase {
    const char* what;
    int ch;
    uint8_t nr10, nrx1, nrx2;  // sweep; length (wave: NR31); envelope (unused by the wave)
    uint16_t freq;
    bool lengthEnable;
    int steps;
    // After them:
    int32_t on, length, volume;
    // Compared for the squares and the wave; the noise rows hold 0 here. Likewise the volume of
    // the wave rows is not compared.
    uint16_t freqAfter;
};

// Steps 0, 2, 4 and 6 clock the lengths, 2 and 6 the sweep, 7 the envelopes.
const SeqCase kSeqCases[] = {
    // Length 64 - 62 = 2: clocked by steps 0 and 2.
    {"length, after step 0", 0, 0, 62, 0xF0, 0x400, true, 1, 1, 1, 15, 0x400},
    {"length, step 1 leaves it", 0, 0, 62, 0xF0, 0x400, true, 2, 1, 1, 15, 0x400},
    {"length, step 2 ends it", 0, 0, 62, 0xF0, 0x400, true, 3, 0, 0, 15, 0x400},
    {"length not enabled", 0, 0, 62, 0xF0, 0x400, false, 16, 1, 2, 15, 0x400},
    {"square 2's length", 1, 0, 63, 0xF0, 0x400, true, 1, 0, 0, 15, 0x400},
    {"wave length 256 - 253", 2, 0, 253, 0, 0x400, true, 5, 0, 0, 0, 0x400},
    {"wave length, one step short", 2, 0, 253, 0, 0x400, true, 4, 1, 1, 0, 0x400},
    {"noise length", 3, 0, 61, 0xF0, 0, true, 5, 0, 0, 15, 0},
    // Envelope period 1: one step down at step 7, then every 8 steps.
    {"envelope before step 7", 0, 0, 0, 0x51, 0x400, false, 7, 1, 64, 5, 0x400},
    {"envelope at step 7", 0, 0, 0, 0x51, 0x400, false, 8, 1, 64, 4, 0x400},
    {"envelope twice", 0, 0, 0, 0x51, 0x400, false, 16, 1, 64, 3, 0x400},
    {"envelope period 2", 0, 0, 0, 0x52, 0x400, false, 8, 1, 64, 5, 0x400},
    {"envelope period 2, twice", 0, 0, 0, 0x52, 0x400, false, 16, 1, 64, 4, 0x400},
    {"envelope up to 15", 0, 0, 0, 0xE9, 0x400, false, 16, 1, 64, 15, 0x400},
    {"envelope down to 0, still on", 0, 0, 0, 0x11, 0x400, false, 16, 1, 64, 0, 0x400},
    {"envelope period 0 stands", 0, 0, 0, 0x58, 0x400, false, 64, 1, 64, 5, 0x400},
    {"square 2's envelope", 1, 0, 0, 0x51, 0x400, false, 8, 1, 64, 4, 0x400},
    {"noise envelope", 3, 0, 0, 0x51, 0, false, 8, 1, 64, 4, 0},
    // Sweep period 1, shift 1: f + f/2 at steps 2 and 6.
    {"sweep before step 2", 0, 0x11, 0, 0xF0, 0x100, false, 2, 1, 64, 15, 0x100},
    {"sweep at step 2", 0, 0x11, 0, 0xF0, 0x100, false, 3, 1, 64, 15, 0x180},
    {"sweep at step 6", 0, 0x11, 0, 0xF0, 0x100, false, 7, 1, 64, 15, 0x240},
    {"sweep period 2", 0, 0x21, 0, 0xF0, 0x100, false, 3, 1, 64, 15, 0x100},
    {"sweep period 2, at step 6", 0, 0x21, 0, 0xF0, 0x100, false, 7, 1, 64, 15, 0x180},
    {"sweep down", 0, 0x19, 0, 0xF0, 0x100, false, 3, 1, 64, 15, 0x080},
    {"sweep past 2047 after its write", 0, 0x11, 0, 0xF0, 0x500, false, 3, 0, 64, 15, 0x780},
    {"sweep past 2047 at the trigger", 0, 0x11, 0, 0xF0, 0x600, false, 0, 0, 64, 15, 0x600},
    {"sweep shift 0 tests, writes nothing", 0, 0x10, 0, 0xF0, 0x300, false, 3, 1, 64, 15, 0x300},
    {"sweep shift 0 past 2047", 0, 0x10, 0, 0xF0, 0x500, false, 3, 0, 64, 15, 0x500},
    {"sweep period 0 stands", 0, 0x01, 0, 0xF0, 0x100, false, 64, 1, 64, 15, 0x100},
};

TEST(PsgSequencer, ClocksLengthsSweepAndEnvelopesOnTheHardwaresSteps) {
    // Register offsets indexed by channel. The 0 in the envelope table belongs to the wave, which
    // takes the other branch and does not use it.
    static const unsigned kNrx1[4] = {0x62, 0x68, 0x72, 0x78}, kNrx2[4] = {0x63, 0x69, 0, 0x79};
    static const unsigned kFreqLow[3] = {0x64, 0x6C, 0x74}, kNrx4[4] = {0x65, 0x6D, 0x75, 0x7D};
    const float gains[4] = {1, 1, 1, 1};
    std::vector<float> left(64), right(64);
    for (const SeqCase& c : kSeqCases) {
        SCOPED_TRACE(c.what);
        PortPsgReset();
        for (unsigned off = 0x60; off < 0x86; off++) REG8(off) = 0;
        REG8(0x84) = 0x80;
        REG8(0x60) = c.nr10;
        REG8(kNrx1[c.ch]) = c.nrx1;
        if (c.ch == 2)
            REG8(0x70) = 0x80;  // the wave DAC on
        else
            REG8(kNrx2[c.ch]) = c.nrx2;
        if (c.ch < 3) REG8(kFreqLow[c.ch]) = uint8_t(c.freq);
        // Bit 7 triggers, bit 6 enables the length and the low bits hold the top of the frequency:
        // 0x400 with length enabled writes 0xC4. It is written after the other registers, so the
        // trigger finds them all set.
        REG8(kNrx4[c.ch]) = uint8_t(0x80 | (c.lengthEnable ? 0x40 : 0) | (c.ch < 3 ? c.freq >> 8 : 0));
        // The trigger has to be taken in before rendering starts. In the row with 0 steps nothing
        // is rendered, so this call alone must stop the channel: 0x600 + 0x300 is past 2047.
        PortPsgLatch();
        PortPsgRender(c.steps, 512, gains, left.data(), right.data());
        const PsgChannel& ch = LiveChannels()[c.ch];
        EXPECT_EQ(ch.on, c.on);
        EXPECT_EQ(ch.length, c.length);
        if (c.ch != 2) {
            EXPECT_EQ(ch.volume, c.volume);
        }
        if (c.ch < 3) {
            EXPECT_EQ(ch.freq, c.freqAfter);
        }
        // The step counter wraps after eight, so 7 steps leave 7 and 64 leave 0.
        EXPECT_EQ(LiveSeqStep(), c.steps % 8);
    }
}

}  // namespace
