// The mixer's block loops against a sample-by-sample reference: the same
// sums, positions and end of sample for random samples, positions, steps and
// volumes, in both interpolations.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "lib/sound_mix.h"

namespace {

// One output sample at a time, in 64-bit products.
bool ReferenceResample(SoundMixVoice& p, int count, u64 step, bool cubic, s32* right, s32* left) {
    for (int k = 0; k < count; k++) {
        s32 p1 = *p.cur;
        s32 p2 = p.rem > 1 ? p.cur[1] : p.loopLen ? p.loop[0] : p1;
        s32 v;
        if (cubic) {
            s32 p0 = p.cur == p.start ? p1 : p.cur[-1];
            s32 p3 = p.rem >= 3 ? p.cur[2] : p.loopLen ? p.loop[(2 - p.rem) % p.loopLen] : p2;
            float f0 = float(p0), f1 = float(p1), f2 = float(p2), f3 = float(p3);
            float t = float(s32(p.fw)) * (1.0f / 8388608.0f);
            float a = f2 - f0;
            float b = 2.0f * f0 - 5.0f * f1 + 4.0f * f2 - f3;
            float c = 3.0f * (f1 - f2) + f3 - f0;
            v = s32(256.0f * (f1 + (t * 0.5f) * (a + t * (b + t * c))));
        } else {
            v = p1 * 256 + s32((s64(p2 - p1) * s64(p.fw)) >> 15);
        }
        right[k] += s32((s64(v) * s32(p.accR >> 16)) >> 16);
        left[k] += s32((s64(v) * s32(p.accL >> 16)) >> 16);
        p.accR += p.stepR;
        p.accL += p.stepL;
        p.fw += step;
        u64 advance = p.fw >> 23;
        p.fw &= 0x7FFFFF;
        if (advance < p.rem) {
            p.cur += advance;
            p.rem -= u32(advance);
        } else if (p.loopLen == 0) {
            return false;
        } else {
            u64 over = advance - p.rem;
            p.rem = p.loopLen - u32(over % p.loopLen);
            p.cur = p.start + p.size - p.rem;
        }
    }
    return true;
}

struct Draw {
    std::mt19937 rng;
    u32 Below(u32 n) { return u32(rng() % n); }
    bool OneIn(u32 n) { return Below(n) == 0; }
};

// A random voice over `samples`: loop or not, anywhere in the sample (its
// first sample and its last ones included), volumes steady or ramped,
// near zero or at their largest.
SoundMixVoice RandomVoice(Draw& d, const std::vector<s8>& samples, int count) {
    SoundMixVoice v = {};
    v.start = samples.data();
    v.size = u32(samples.size());
    v.loop = v.start;
    if (d.OneIn(2)) {
        u32 loopStart = d.OneIn(4) ? v.size - 1 : d.Below(v.size);
        v.loop = v.start + loopStart;
        v.loopLen = v.size - loopStart;
    }
    u32 at = d.OneIn(4) ? 0 : d.OneIn(3) ? v.size - 1 - d.Below(v.size < 4 ? v.size : 4) : d.Below(v.size);
    v.cur = v.start + at;
    v.rem = v.size - at;
    v.fw = d.OneIn(8) ? 0 : d.OneIn(8) ? 0x7FFFFF : d.Below(0x800000);
    static const s32 kVolumes[] = {0, 1, 255, 256, 65280, 65535, 131071, 131072, 400000};
    auto volume = [&] { return d.OneIn(2) ? kVolumes[d.Below(9)] : s32(d.Below(65281)); };
    s32 fromR = volume(), toR = d.OneIn(2) ? fromR : volume();
    s32 fromL = volume(), toL = d.OneIn(2) ? fromL : volume();
    v.accR = s64(fromR) * 65536;
    v.stepR = (s64(toR - fromR) * 65536) / count;
    v.accL = s64(fromL) * 65536;
    v.stepL = (s64(toL - fromL) * 65536) / count;
    return v;
}

TEST(MixLoops, MatchTheReferenceSampleForSample) {
    Draw d{std::mt19937(62)};
    // Steps: a crawl, about the note rates, several samples per output sample,
    // and more than a whole short loop at once.
    static const u64 kSteps[] = {1, 0x1000, 0x200000, 0x7FFFFF, 0x800000, 0x1234567, 0x10000000};
    for (int round = 0; round < 3000; round++) {
        const bool cubic = round & 1;
        std::vector<s8> samples(d.OneIn(4) ? 1 + d.Below(5) : 1 + d.Below(2000));
        for (s8& s : samples) s = d.OneIn(6) ? (d.OneIn(2) ? -128 : 127) : s8(d.Below(256));
        const int count = d.OneIn(4) ? 1 + int(d.Below(9)) : 1 + int(d.Below(1200));
        const u64 step = d.OneIn(2) ? kSteps[d.Below(7)] : 1 + d.Below(0x3000000);
        SoundMixVoice want = RandomVoice(d, samples, count);
        SoundMixVoice got = want;
        std::vector<s32> wantR(count), wantL(count);
        for (int k = 0; k < count; k++) wantR[k] = wantL[k] = s32(d.rng()) >> 8;
        std::vector<s32> gotR = wantR, gotL = wantL;
        SCOPED_TRACE(testing::Message() << "round " << round << (cubic ? " cubic" : " linear") << ", " << count
                                        << " of " << samples.size() << " samples from " << (want.cur - want.start)
                                        << ", loop " << want.loopLen << ", step " << step);
        bool wantAlive = ReferenceResample(want, count, step, cubic, wantR.data(), wantL.data());
        bool gotAlive = SoundMixResample(&got, count, step, cubic, gotR.data(), gotL.data());
        ASSERT_EQ(gotAlive, wantAlive);
        ASSERT_EQ(gotR, wantR);
        ASSERT_EQ(gotL, wantL);
        ASSERT_EQ(got.cur, want.cur);
        ASSERT_EQ(got.rem, want.rem);
        ASSERT_EQ(got.fw, want.fw);
    }
}

// The frame kept for the reverb: every value clamped to 16 bits, at the
// limits, just past them, far past them, for any length.
TEST(MixLoops, ClampToSixteenBitsMatchesTheScalarRule) {
    Draw d{std::mt19937(16)};
    static const s32 kEdges[] = {-32769, -32768, -32767, -1, 0, 1, 32766, 32767, 32768, INT32_MIN, INT32_MAX};
    for (int round = 0; round < 200; round++) {
        const int n = d.OneIn(4) ? int(d.Below(17)) : int(d.Below(1201));
        std::vector<s32> in(n), out(n + 1, 12345);
        for (s32& v : in)
            v = d.OneIn(3) ? kEdges[d.Below(11)] : d.OneIn(2) ? s32(d.rng()) : s32(d.Below(131072)) - 65536;
        SoundMixClamp16(in.data(), out.data(), n);
        for (int k = 0; k < n; k++)
            ASSERT_EQ(out[k], in[k] < -32768  ? -32768
                              : in[k] > 32767 ? 32767
                                              : in[k])
                << "round " << round << " at " << k;
        ASSERT_EQ(out[n], 12345) << "nothing past the end";
    }
}

// A sample that ends where readable memory ends: the block loops read no byte
// past its last sample (a stray read faults on the guard page).
TEST(MixLoops, ReadNothingPastTheSamplesEnd) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    void* map = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    s8* end = static_cast<s8*>(map) + page;
    ASSERT_EQ(mprotect(end, page, PROT_NONE), 0);
    Draw d{std::mt19937(7)};
    static const u64 kSteps[] = {0x200000, 0x7FFFFF, 0x800000, 0x1FFFFFF, 0x2000000, 0x2000001};
    std::vector<s32> right(1200), left(1200);
    for (int round = 0; round < 3000; round++) {
        const u32 size = d.OneIn(3) ? 1 + d.Below(80) : 1 + d.Below(u32(page));
        s8* start = end - size;
        for (u32 i = 0; i < size; i++) start[i] = s8(d.rng());
        SoundMixVoice v = {};
        v.start = v.loop = start;
        v.size = size;
        const u32 at = d.OneIn(4) ? d.Below(size) : size - 1 - d.Below(size < 80 ? size : 80);
        v.cur = start + at;
        v.rem = size - at;
        v.fw = d.Below(0x800000);
        v.accR = v.accL = s64(256) << 16;
        const int count = d.OneIn(4) ? 1 + int(d.Below(1200)) : 64 * (1 + int(d.Below(4)));
        SoundMixResample(&v, count, kSteps[d.Below(6)], round & 1, right.data(), left.data());
    }
    munmap(map, 2 * page);
}

}  // namespace
