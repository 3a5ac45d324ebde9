/*
 * Checks CpuSet and CpuFastSet, which copy or fill memory in units chosen by a control word. A
 * table gives each call together with the byte range it should write, and the whole destination
 * area is compared, so a write outside that range fails too. A second test covers overlapping
 * ranges. Source and destination are rebuilt before each call, because a leftover result could
 * hide a missing write.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gba/bios.h"
#include "gba/memory.h"

namespace {

constexpr u32 kSrc = EWRAM_START;
constexpr u32 kDst = EWRAM_START + 0x10000;
constexpr u32 kArea = 0x800;
constexpr u8 kGuard = 0xEE;

// Since 7 is odd, the pattern repeats only after 256 bytes, so a copy taken from a slightly wrong
// offset shows up.
u8 SrcByte(u32 i) { return u8(i * 7 + 1); }

void Prepare() {
    for (u32 i = 0; i < kArea; i++) GbaMem(kSrc)[i] = SrcByte(i);
    memset(GbaMem(kDst), kGuard, kArea);
}

enum Kind { COPY, FILL, ZERO };

struct Case {
    const char* name;
    bool fast;
    u32 src;  // 0: null
    u32 dst;  // address
    u32 ctrl;
    Kind kind;
    u32 from;     // first byte written, offset from kDst
    // With 0 the whole destination area must still hold the guard value.
    u32 size;     // bytes written
    u32 srcFrom;  // first source byte used (copy) or the unit filled from
    u32 unit;
};

constexpr u32 D = kDst;
constexpr u32 W = CPU_SET_32BIT;
constexpr u32 F = CPU_SET_FILL;

// Addresses round down to the unit: three halfwords to D + 9 start at offset 8 and cover 6 bytes.
// The fast call rounds its count up to a multiple of 8 words, so 9 becomes 16 words, or 64 bytes.
// In 0x00E00002 the bits above the count are dropped, which leaves 2 words.
const Case kCases[] = {
    {"copy32", false, kSrc, D, W | 4, COPY, 0, 16, 0, 4},
    {"copy16", false, kSrc, D, 3, COPY, 0, 6, 0, 2},
    {"copy16 odd dst writes from the even address", false, kSrc, D + 9, 3, COPY, 8, 6, 0, 2},
    {"copy32 dst rounded down", false, kSrc, D + 6, W | 2, COPY, 4, 8, 0, 4},
    {"copy32 src rounded down", false, kSrc + 0x13, D, W | 2, COPY, 0, 8, 0x10, 4},
    {"count bits above 20 ignored", false, kSrc, D, W | 0x00E00002, COPY, 0, 8, 0, 4},
    {"fill16", false, kSrc + 2, D, F | 5, FILL, 0, 10, 2, 2},
    {"fill32", false, kSrc + 4, D + 4, F | W | 3, FILL, 4, 12, 4, 4},
    {"long fill16 from a halfword boundary", false, kSrc + 2, D + 2, F | 41, FILL, 2, 82, 2, 2},
    {"long fill32", false, kSrc + 4, D, F | W | 37, FILL, 0, 148, 4, 4},
    {"null src zeroes without the fill bit", false, 0, D, 0x04000100, ZERO, 0, 1024, 0, 4},
    {"null src zeroes 16-bit units", false, 0, D + 2, 3, ZERO, 2, 6, 0, 2},
    {"low-area src reads zeros", false, 0xFF00, D, W | 2, ZERO, 0, 8, 0, 4},
    {"null dst writes nothing", false, kSrc, 0, W | 16, ZERO, 0, 0, 0, 4},
    {"low-area dst writes nothing", false, kSrc, 0x8000, F | 16, ZERO, 0, 0, 0, 4},
    {"count 0 writes nothing", false, kSrc, D, W, COPY, 0, 0, 0, 4},
    {"fast count 9 copies 16 words", true, kSrc, D, 9, COPY, 0, 64, 0, 4},
    {"fast count 1 copies 8 words", true, kSrc, D, 1, COPY, 0, 32, 0, 4},
    {"fast count 0 writes nothing", true, kSrc, D, 0, COPY, 0, 0, 0, 4},
    {"fast is 32-bit whatever bit 26", true, kSrc, D + 2, 8, COPY, 0, 32, 0, 4},
    {"fast fill", true, kSrc + 8, D, F | 3, FILL, 0, 32, 8, 4},
    {"fast null src zeroes", true, 0, D, 16, ZERO, 0, 64, 0, 4},
};

TEST(BiosCopy, CopiesAndFills) {
    for (const Case& c : kCases) {
        Prepare();
        void* dst = GBA_PTR(void, c.dst);
        const void* src = GBA_PTR(const void, c.src);
        if (c.fast)
            CpuFastSet(src, dst, c.ctrl);
        else
            CpuSet(src, dst, c.ctrl);
        for (u32 i = 0; i < kArea; i++) {
            u8 expected = kGuard;
            if (i >= c.from && i < c.from + c.size) {
                u32 k = i - c.from;
                if (c.kind == COPY) expected = SrcByte(c.srcFrom + k);
                // A fill repeats its first unit: with srcFrom 2 and unit 2 the source bytes 2 and
                // 3, which are 15 and 22, alternate.
                if (c.kind == FILL) expected = SrcByte(c.srcFrom + k % c.unit);
                if (c.kind == ZERO) expected = 0;
            }
            ASSERT_EQ(GbaMem(kDst)[i], expected) << c.name << " at byte " << i;
        }
        for (u32 i = 0; i < kArea; i++) ASSERT_EQ(GbaMem(kSrc)[i], SrcByte(i)) << c.name << ": source changed";
    }
}

// Overlapping ranges behave as a copy through a temporary buffer, both ways.
TEST(BiosCopy, OverlapActsAsBlockMove) {
    struct Overlap {
        u32 srcOff, dstOff, ctrl;
        bool fast;
    };
    // Both directions are needed: an ascending loop from 0 to 6 would overwrite source bytes
    // before reading them, and a descending one would do so from 6 to 0.
    const Overlap cases[] = {{0, 6, 10, false},     {6, 0, 10, false}, {0, 4, W | 10, false},
                             {8, 0, W | 10, false}, {0, 8, 16, true},  {32, 0, 16, true}};
    for (const Overlap& o : cases) {
        Prepare();
        // The fast count of 16 is already a multiple of 8, so no rounding is modelled here; a new
        // fast case must keep to 16. Other counts must fit in the low byte.
        u32 units = o.fast ? 16 : (o.ctrl & 0xFF);
        u32 unit = (o.fast || (o.ctrl & W)) ? 4 : 2;
        // The snapshot has to come before the call, which overwrites part of the source.
        std::vector<u8> before(GbaMem(kSrc + o.srcOff), GbaMem(kSrc + o.srcOff) + units * unit);
        if (o.fast)
            CpuFastSet(GbaMem(kSrc + o.srcOff), GbaMem(kSrc + o.dstOff), o.ctrl);
        else
            CpuSet(GbaMem(kSrc + o.srcOff), GbaMem(kSrc + o.dstOff), o.ctrl);
        EXPECT_EQ(memcmp(GbaMem(kSrc + o.dstOff), before.data(), before.size()), 0)
            << "src+" << o.srcOff << " dst+" << o.dstOff << " ctrl " << o.ctrl;
    }
}

}  // namespace
