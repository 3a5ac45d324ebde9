/*
 * Checks the two BIOS calls that turn scale and angle into a 2x2 matrix in 8.8 fixed point, where
 * 256 is 1.0 and 0x10000 is a full turn. The background call also derives a start point from the
 * matrix; the object call writes just the matrix, at a chosen spacing. Outputs are filled with a
 * known pattern first, so missing and surplus writes both show.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "gba/bios.h"
#include "gba/memory.h"

namespace {

TEST(BiosAffine, BgAffineSet) {
    struct Case {
        const char* name;
        BgAffineSrcData in;
        BgAffineDstData out;
    };
    // In the quarter turn pa and pd are 0, pb is -256 and pc is 256. The start point is the source
    // point minus the matrix times the screen centre (120, 80): dx = 80 * 256 = 20480 and dy =
    // -120 * 256 = -30720.
    const Case cases[] = {
        {"identity", {0x7800, 0x5000, 120, 80, 256, 256, 0}, {256, 0, 0, 256, 0, 0}},
        {"quarter turn", {0, 0, 120, 80, 256, 256, 0x4000}, {0, -256, 256, 0, 20480, -30720}},
        {"half turn, double size", {0, 0, 1, 1, 512, 512, 0x8000}, {-512, 0, 0, -512, 512, 512}},
        // Only the upper 8 bits of the angle count.
        {"angle low bits ignored", {0x7800, 0x5000, 120, 80, 256, 256, 0x00FF}, {256, 0, 0, 256, 0, 0}},
        // sin 45 = 11585/16384: the shifts round towards minus infinity.
        {"eighth turn, arithmetic shift", {0, 0, 0, 0, 256, 256, 0x2000}, {181, -182, 181, 181, 0, 0}},
        // 32768 is cut to -32768 in pa, but dx uses the 32-bit value.
        {"matrix cut to 16 bits", {0, 0, 1, 0, -32768, 256, 0x8000}, {-32768, 0, 0, -256, -32768, 0}},
        {"reference point wraps",
         {INT_MIN, INT_MAX, 1, -1, 256, 256, 0},
         {256, 0, 0, 256, INT_MAX - 255, INT_MIN + 255}},
    };
    for (const Case& c : cases) {
        BgAffineDstData out;
        memset(&out, 0x55, sizeof out);
        BgAffineSet(&c.in, &out, 1);
        EXPECT_EQ(out.pa, c.out.pa) << c.name;
        EXPECT_EQ(out.pb, c.out.pb) << c.name;
        EXPECT_EQ(out.pc, c.out.pc) << c.name;
        EXPECT_EQ(out.pd, c.out.pd) << c.name;
        EXPECT_EQ(out.dx, c.out.dx) << c.name;
        EXPECT_EQ(out.dy, c.out.dy) << c.name;
    }
}

TEST(BiosAffine, BgAffineSetCounts) {
    // At angle 0 pa equals the x scale, so 256 and 128 tell which source filled which output.
    const BgAffineSrcData in[2] = {{0, 0, 0, 0, 256, 256, 0}, {0, 0, 0, 0, 128, 128, 0}};
    BgAffineDstData out[3];
    memset(out, 0x55, sizeof out);
    BgAffineSet(in, out, 0);
    BgAffineSet(in, out, -1);
    EXPECT_EQ(out[0].pa, 0x5555);
    BgAffineSet(in, out, 2);
    EXPECT_EQ(out[0].pa, 256);
    EXPECT_EQ(out[1].pa, 128);
    EXPECT_EQ(out[2].pa, 0x5555);
    // Null source reads zeros; null destination is not written.
    BgAffineSet(nullptr, out, 1);
    EXPECT_EQ(out[0].pa, 0);
    // Nothing is compared here: the call passes by returning without a fault.
    BgAffineSet(in, nullptr, 2);
}

TEST(BiosAffine, ObjAffineSet) {
    const ObjAffineSrcData in[2] = {{256, 256, 0, 0}, {256, 512, 0x4000, 0}};
    s16 packed[9];
    memset(packed, 0x55, sizeof packed);
    // The last argument is the distance in bytes between values: 2 packs them, and 8 puts one in
    // each OAM entry. The ninth halfword must keep its fill.
    ObjAffineSet(in, packed, 2, 2);
    const s16 expected[9] = {256, 0, 0, 256, 0, -256, 512, 0, 0x5555};
    for (int i = 0; i < 9; i++) EXPECT_EQ(packed[i], expected[i]) << i;

    // Into OAM: the four values of a matrix sit in the last halfword of four entries.
    memset(OamBase(), 0x77, 64);
    ObjAffineSet(in, OamBase() + 6, 2, 8);
    for (int entry = 0; entry < 8; entry++) {
        s16 v;
        memcpy(&v, OamBase() + entry * 8 + 6, 2);
        EXPECT_EQ(v, expected[entry]) << entry;
        for (int b = 0; b < 6; b++) EXPECT_EQ(OamBase()[entry * 8 + b], 0x77) << entry;
    }
}

}  // namespace
