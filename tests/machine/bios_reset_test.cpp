/*
 * Checks which memory and register areas RegisterRamReset clears for each flag bit. Every area is
 * filled with 0xAA before each call, then compared byte by byte with what the flags select;
 * registers that end with a fixed value are checked separately.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gba/bios.h"
#include "gba/io_reg.h"

namespace {

struct Range {
    u32 start, size, clearedBy;  // clearedBy 0: never cleared
};

// clang-format off
const Range kRanges[] = {
    {EWRAM_START, EWRAM_SIZE, 0x01},
    {IWRAM_START, 0x7E00, 0x02},
    {IWRAM_START + 0x7E00, 0x200, 0},
    {PLTT_START, PLTT_SIZE, 0x04},
    {VRAM_START, VRAM_SIZE, 0x08},
    {OAM_START, OAM_SIZE, 0x10},
    {REG_ADDR(0x000), 0x60, 0x80},
    {REG_ADDR(0x060), 0x48, 0x40},
    {REG_ADDR(0x0A8), 0x08, 0},
    {REG_ADDR(0x0B0), 0x60, 0x80},
    {REG_ADDR(0x110), 0xF0, 0},  // serial registers and KEYINPUT
    {REG_ADDR(0x200), 0x10, 0x80},
    {REG_ADDR(0x210), 0x1F0, 0},
};
// clang-format on

bool IsSpecial(u32 address) {
    // The subtraction is unsigned, so an address below the register wraps to a large number and
    // fails the test; just the two bytes of each halfword match.
    for (u32 off : {0x00u, 0x20u, 0x26u, 0x30u, 0x36u})
        if (address - REG_ADDR(off) < 2) return true;
    return false;
}

TEST(BiosReset, RegisterRamResetClearsSelectedAreas) {
    // No range is tied to 0x20, so with that flag the filled areas must stay as they were.
    const u32 flagCases[] = {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0xFF};
    for (u32 flags : flagCases) {
        for (const Range& r : kRanges) memset(GbaMem(r.start), 0xAA, r.size);
        RegisterRamReset(flags);
        for (const Range& r : kRanges) {
            u8 expected = (flags & r.clearedBy) ? 0 : 0xAA;
            for (u32 a = r.start; a < r.start + r.size; a++) {
                if (IsSpecial(a)) continue;
                ASSERT_EQ(*GbaMem(a), expected) << "flags " << flags << " at 0x" << std::hex << a;
            }
        }
        EXPECT_EQ(REG_DISPCNT, 0x0080) << flags;
        // With 0x80 these four scale registers are set to 0x0100, which is 1.0 in 8.8 fixed point,
        // not to zero.
        u16 matrix = (flags & 0x80) ? 0x0100 : 0xAAAA;
        for (u32 off : {0x20u, 0x26u, 0x30u, 0x36u}) EXPECT_EQ(REG16(off), matrix) << flags << " " << off;
    }
}

}  // namespace
