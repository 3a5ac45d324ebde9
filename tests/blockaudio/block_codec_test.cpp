// The block decoder: transform kernels, unit headers, the period predictor,
// the ring's mirror and reading past the end of the data.
#include "lib/block_codec.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "block_encoder.h"
#include "gba/memory.h"
#include "lib/block_audio.h"
#include "synthetic_cart.h"

namespace {

using Vec8 = std::array<s32, 8>;
// Left shift given to each of the eight coefficients before the kernel runs. The kernel's result
// is then divided by 8, so a first coefficient of 1 becomes 1 << 13 = 8192 and 1024 in every
// sample.
const s32 kShiftsA[8] = {13, 13, 13, 13, 13, 13, 13, 13};
// The set for long units: 1 << 11 = 2048 gives 256 per sample. The last three coefficients are
// shifted one bit further, which doubles their weight against a shift of 11.
const s32 kShiftsC[8] = {11, 11, 11, 11, 11, 12, 12, 12};
// Without a shift the final division shows its rounding: -10 / 8 must give -1, where an arithmetic
// right shift by 3 would give -2.
const s32 kNoShift[8] = {};

TEST(BlockCodecTransforms, InverseTransform) {
    struct {
        const char* name;
        Vec8 in;
        const s32* shifts;
        Vec8 out;
    } cases[] = {
        {"DC", {1, 0, 0, 0, 0, 0, 0, 0}, kShiftsA, {1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024}},
        {"DC is linear", {-3, 0, 0, 0, 0, 0, 0, 0}, kShiftsA, {-3072, -3072, -3072, -3072, -3072, -3072, -3072, -3072}},
        {"first odd basis", {0, 1, 0, 0, 0, 0, 0, 0}, kShiftsA, {2048, 1664, 1024, 256, -256, -1024, -1664, -2048}},
        {"long-unit shifts", {1, 0, 0, 0, 0, 0, 0, 0}, kShiftsC, {256, 256, 256, 256, 256, 256, 256, 256}},
        {"divides toward zero", {-10, 0, 0, 0, 0, 0, 0, 0}, kNoShift, {-1, -1, -1, -1, -1, -1, -1, -1}},
        {"small odd term rounds to 0", {0, 1, 0, 0, 0, 0, 0, 0}, kNoShift, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Vec8 out{};
        AudioInverseTransform(c.in.data(), out.data(), c.shifts);
        EXPECT_EQ(out, c.out) << c.name;
    }
}

// Expansion squares the magnitude and keeps the sign: -2 becomes -4 and each sample -4 * 32 =
// -128, while 3 becomes 9 * 32 = 288. The last case shows that weights differ by index, since a 1
// at index 7 reaches 2048.
TEST(BlockCodecTransforms, ExpandSquaresTheCoefficients) {
    struct {
        Vec8 in;
        Vec8 out;
    } cases[] = {
        {{1, 0, 0, 0, 0, 0, 0, 0}, {32, 32, 32, 32, 32, 32, 32, 32}},
        {{-2, 0, 0, 0, 0, 0, 0, 0}, {-128, -128, -128, -128, -128, -128, -128, -128}},
        {{3, 0, 0, 0, 0, 0, 0, 0}, {288, 288, 288, 288, 288, 288, 288, 288}},
        {{0, 0, 0, 0, 0, 0, 0, 1}, {0, 768, -2048, 2048, -2048, 2048, -768, 0}},
    };
    for (const auto& c : cases) {
        Vec8 out{};
        AudioExpandTransform(c.in.data(), out.data());
        EXPECT_EQ(out, c.out);
    }
}

// The forward kernel takes a signed square root, the inverse of the squaring above. For flat input
// the first coefficient is the root of sum / 256, switching from 1 to 2 halfway between their
// squares, at (1 + 4) / 2 = 2.5. Eight samples of 80 give 640 / 256 = 2.5 and so 2; one unit less
// in the sum gives 1.
TEST(BlockCodecTransforms, ForwardCompandsAtTheMidpointOfSquares) {
    struct {
        const char* name;
        Vec8 in;
        Vec8 out;
    } cases[] = {
        {"sum 800: 3.125 above 2.5 rounds up", {100, 100, 100, 100, 100, 100, 100, 100}, {2, 0, 0, 0, 0, 0, 0, 0}},
        {"negative is symmetric", {-100, -100, -100, -100, -100, -100, -100, -100}, {-2, 0, 0, 0, 0, 0, 0, 0}},
        {"exactly the midpoint rounds up", {80, 80, 80, 80, 80, 80, 80, 80}, {2, 0, 0, 0, 0, 0, 0, 0}},
        {"just below the midpoint", {80, 80, 80, 80, 80, 80, 80, 79}, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"zero", {}, {}},
        {"beyond the table: exact root",
         {200000, 200000, 200000, 200000, 200000, 200000, 200000, 200000},
         {79, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Vec8 out{};
        AudioForwardTransform(c.in.data(), out.data());
        EXPECT_EQ(out, c.out) << c.name;
    }
    // Entries are roots rounded down: 3 still gives 1, and 4095 gives 63 because 64 * 64 is 4096.
    // Rounding at the midpoint therefore has to come on top of the lookup. The 200000 case needs
    // the root of 6250, past the last index checked here.
    EXPECT_EQ(gAudioCodecSqrtTable[0], 0);
    EXPECT_EQ(gAudioCodecSqrtTable[3], 1);
    EXPECT_EQ(gAudioCodecSqrtTable[4], 2);
    EXPECT_EQ(gAudioCodecSqrtTable[4095], 63);
}

// Unit-level tests read their bits from EWRAM and write the stream's ring.
constexpr u32 kBitsAddr = 0x02030000;

// Runs single units without a block around them. Load() must come before a decode call because it
// sets every reader global, and successive units then continue from the same bit position.
struct BlockCodecUnits : testing::Test {
    s32* ring = GetDecodedAudioBuffer();

    // Clears the mirror together with the ring, so a value found in either was written by the test
    // or the unit under test.
    void SetUp() override { memset(ring, 0, (AUDIO_RING_SAMPLES + AUDIO_RING_MIRROR) * sizeof(s32)); }

    // Loads the reader with the bits followed by the sentinel byte 0xA5.
    void Load(BlockBits bits) {
        // The sentinel follows the last header bit directly, with no byte alignment. Reading 0xA5
        // after a decode thus proves that exactly the header's bits were consumed; one bit more or
        // less would shift the pattern.
        bits.Put(0xA5, 8);
        u8* at = GBA_PTR(u8, kBitsAddr);
        memcpy(at, bits.bytes.data(), bits.bytes.size());
        gAudioCodecSrc = at;
        gAudioCodecSrcEnd = at + bits.bytes.size();
        gAudioCodecBitBuffer = 0;
        gAudioCodecBitCount = 0;
        gAudioCodecOverrun = 0;
        gAudioCodecSamples = ring;
    }
    // Copies the shared residual array, which the next unit overwrites, so call it straight after
    // the decode being checked.
    Vec8 Residuals() const {
        Vec8 r;
        std::copy(gAudioCodecResiduals, gAudioCodecResiduals + 8, r.begin());
        return r;
    }
};

// An optional coefficient is either absent, meaning 0, or present with a code that skips 0: codes
// from 0 up mean code + 1, negative codes stand for themselves. Four bits therefore cover -8 to -1
// and 1 to 8, three bits -4 to -1 and 1 to 4. c0 has no absent form and is stored as is.
TEST_F(BlockCodecUnits, HeadersReadExactlyTheirBits) {
    const int A = BlockBits::kAbsent;
    enum Kind { SHORT, TRANSFORM, LONG };
    struct {
        const char* name;
        Kind kind;
        int c0;
        std::vector<int> optional;  // raw codes
        Vec8 residuals;
    } cases[] = {
        {"f = 1: only L, f and c0", SHORT, -8, {}, {-8, 0, 0, 0, 0, 0, 0, 0}},
        {"c0 may be 0", TRANSFORM, 0, {}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"c1 is 4 bits, never 0", SHORT, 7, {0}, {7, 1, 0, 0, 0, 0, 0, 0}},
        {"c1 negative", SHORT, 1, {-8}, {1, -8, 0, 0, 0, 0, 0, 0}},
        {"c2 code 0 is +1, code -4 is -4", SHORT, 2, {A, 0, -4}, {2, 0, 1, -4, 0, 0, 0, 0}},
        {"c2-c4 3 bits: 3 is +4", TRANSFORM, -1, {7, 3, -1, 2}, {-1, 8, 4, -1, 3, 0, 0, 0}},
        {"all absent", TRANSFORM, 3, {A, A, A, A}, {3, 0, 0, 0, 0, 0, 0, 0}},
        {"long: c2-c4 are 4 bits", LONG, 5, {A, 7, -8, 4}, {5, 0, 8, -8, 5, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        BlockBits bits;
        // Long units have a 10-bit L and 4-bit c2 to c4; short and transform units share a layout
        // with a 6-bit L and 3-bit c2 to c4.
        bits.Header(c.kind == LONG ? 10 : 6, c.kind == LONG ? 1000 : 60, c.c0, c.optional, c.kind == LONG ? 4 : 3);
        Load(bits);
        const int p = 256;
        if (c.kind == SHORT) DecodeAudioUnitShort(p);
        if (c.kind == TRANSFORM) DecodeAudioUnitTransform(p);
        if (c.kind == LONG) DecodeAudioUnitLong(p);
        EXPECT_EQ(Residuals(), c.residuals) << c.name;
        EXPECT_EQ(PeekAudioBits8(), 0xA5u) << c.name;
    }
}

// The first bit of a sub-block picks one long unit (1) or two units of 8 samples (0). In the
// second form a kind bit stands before each unit's header, not both bits up front.
TEST_F(BlockCodecUnits, SubblockSelectionBits) {
    struct {
        const char* name;
        std::vector<int> select;  // unit kinds in order: 0 short, 1 transform
        bool isLong;
    } cases[] = {
        {"long unit reads no further selection bit", {}, true},
        {"short, short", {0, 0}, false},
        {"transform, short", {1, 0}, false},
        {"short, transform", {0, 1}, false},
    };
    for (const auto& c : cases) {
        BlockBits bits;
        if (c.isLong) {
            bits.Put(1, 1);
            bits.Header(10, 1023, 1);
        } else {
            bits.Put(0, 1);
            for (int kind : c.select) {
                bits.Put(uint32_t(kind), 1);
                bits.Header(6, 63, 1);
            }
        }
        Load(bits);
        DecodeAudioSubblock(512);
        EXPECT_EQ(PeekAudioBits8(), 0xA5u) << c.name;
    }
}

// A ramp continues through the predictor whatever the period, when the
// corrections are 0; c0 adds its flat transform on top.
TEST_F(BlockCodecUnits, PeriodPredictorContinuesTheSignal) {
    // clang-format off
    struct {
        const char* name;
        bool isLong;
        uint32_t L;
        int c0;
        int p;
        s32 offset;  // what c0 adds to each sample
    } cases[] = {
        {"short, T = 72", false, 0, 0, 512, 0},
        {"short, T = 9", false, 63, 0, 512, 0},
        {"short, c0 = 1", false, 30, 1, 512, 1024},
        {"short, reads across the wrap", false, 63, 0, 0, 0},
        {"long, T = 1040", true, 0, 0, 1536, 0},
        {"long, T = 17", true, 1023, 0, 1536, 0},
        {"long, c0 = -2", true, 500, -2, 1536, -512},
        {"long, reads across the wrap", true, 100, 0, 0, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The fixture clears the ring only once per test, so each case has to drop the previous
        // ramp itself; the check past the unit's end relies on zeros there.
        SetUp();
        // Ramp 10 * i before p (taken mod 2048 for the wrap cases).
        for (int i = 1; i <= 1100; i++) ring[(c.p - i) & 2047] = 10 * (c.p - i);
        BlockBits bits;
        bits.Header(c.isLong ? 10 : 6, c.L, c.c0);
        Load(bits);
        // The period is T = 72 - L for short units and 1040 - L for long ones. With p = 512 and T
        // = 9 the source starts at 503, value 5030, yet 5120 is expected: a plain copy is not
        // enough, and the level difference over one period, 10 * 9 = 90, has to be added.
        if (c.isLong)
            DecodeAudioUnitLong(c.p);
        else
            DecodeAudioUnitShort(c.p);
        int n = c.isLong ? 16 : 8;
        for (int k = 0; k < n; k++) EXPECT_EQ(ring[c.p + k], 10 * (c.p + k) + c.offset) << c.name << " k=" << k;
        EXPECT_EQ(ring[c.p + n], 0) << c.name;  // nothing beyond the unit
    }
}

TEST_F(BlockCodecUnits, TransformUnitRecodesTheSourceRun) {
    struct {
        int c0;
        s32 expected;
    } cases[] = {{0, 128}, {1, 288}, {-2, 0}};
    // The correction is added to the square-rooted coefficient, not to the samples. Eight samples
    // of 100 give 800 / 256 = 3.125 and so 2; c0 = 1 makes it 3, which expands to 9 * 32 = 288,
    // and c0 = -2 cancels it to 0.
    for (const auto& c : cases) {
        SetUp();
        // Source run p - 72 + L .. + 7 = 100..107 for p = 160, L = 12.
        for (int i = 100; i < 108; i++) ring[i] = 100;
        BlockBits bits;
        bits.Header(6, 12, c.c0);
        Load(bits);
        DecodeAudioUnitTransform(160);
        for (int k = 0; k < 8; k++) EXPECT_EQ(ring[160 + k], c.expected) << c.c0;
    }
}

// A 16-sample run starting at index 2047 ends at 2062, so the mirror of 16 lets it be read without
// wrapping.
TEST_F(BlockCodecUnits, SamplesZeroToFifteenAreMirroredAfterTheEnd) {
    BlockBits bits;
    bits.Header(6, 0, 1);   // short at 0
    bits.Header(6, 0, -1);  // transform at 8
    bits.Header(10, 0, 2);  // long at 0 again
    Load(bits);
    DecodeAudioUnitShort(0);
    DecodeAudioUnitTransform(8);
    for (int k = 0; k < 16; k++) EXPECT_EQ(ring[2048 + k], ring[k]) << k;
    EXPECT_EQ(ring[0], 1024);
    // Rewriting position 0 must refresh the mirror too. The source is still silent, so c0 = 2
    // gives 2 * 256 = 512, replacing the old 1024 instead of adding to it.
    DecodeAudioUnitLong(0);
    for (int k = 0; k < 16; k++) EXPECT_EQ(ring[2048 + k], ring[k]) << k;
    EXPECT_EQ(ring[0], 512);
}

TEST(BlockCodecBlock, DecodesAWholeBlockAndStopsAtTheDataEnd) {
    s32* ring = GetDecodedAudioBuffer();
    memset(ring, 0, (AUDIO_RING_SAMPLES + AUDIO_RING_MIRROR) * sizeof(s32));
    // Long units with T = 1040 over a silent ring: each sub-block steps up by
    // the flat correction of c0 = 1 (256).
    std::vector<uint8_t> data = LongUnitBlock(0, 1);
    u8* at = GBA_PTR(u8, kBitsAddr);
    memcpy(at, data.data(), data.size());
    EXPECT_EQ(DecodeAudioBlock(at, at + data.size(), ring, 0), 1);
    // The sources lie at indices 1008 to 1519, which this block has not written, so they stay
    // silent. The staircase thus comes from the level of the preceding samples being carried on:
    // 256 in the first sub-block, 8192 in the last.
    for (int j = 0; j < 32; j++)
        for (int k = 0; k < 16; k++) ASSERT_EQ(ring[16 * j + k], 256 * (j + 1)) << j << " " << k;
    EXPECT_EQ(ring[512], 0);

    // The same data cut short: the reader feeds zeros and reports it.
    EXPECT_EQ(DecodeAudioBlock(at, at + data.size() / 2, ring, 512), 0);
    // 1600 is a valid sub-block start, but 1600 + 512 = 2112 exceeds the 2048 samples of the ring.
    EXPECT_EQ(DecodeAudioBlock(at, at + data.size(), ring, 1600), 0);  // no room for 512
    // Here the 512 samples would fit; the refusal comes from 8 not being a multiple of 16.
    EXPECT_EQ(DecodeAudioBlock(at, at + data.size(), ring, 8), 0);     // not a sub-block start
}

}  // namespace
