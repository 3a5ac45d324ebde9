// BIOS arithmetic: division, square root, arc tangent.
#include <cmath>

#include "gba/bios.h"
#include "gba/divide.h"

// 32-bit products wrap as on the handheld.
static s32 MulWrap(s32 a, s32 b) { return s32(u32(a) * u32(b)); }
static s32 AddWrap(s32 a, s32 b) { return s32(u32(a) + u32(b)); }

s32 Div(s32 number, s32 denom) { return DivS32(number, denom); }

s32 DivRem(s32 number, s32 denom) { return ModS32(number, denom); }

u32 Sqrt(u32 value) {
    u64 r = u64(std::sqrt(double(value)));
    while (r * r > value) r--;
    while ((r + 1) * (r + 1) <= value) r++;
    return u32(r);
}

s16 ArcTan(s16 tan) {
    // The BIOS polynomial in 1.14 fixed point, with its wrap-around for |tan| > 1.
    static const s32 kCoef[] = {0x390, 0x91C, 0xFB6, 0x16AA, 0x2081, 0x3651, 0xA2F9};
    s32 i = tan;
    s32 a = -(MulWrap(i, i) >> 14);
    s32 b = 0xA9;
    for (s32 c : kCoef) b = AddWrap(MulWrap(b, a) >> 14, c);
    return s16(MulWrap(i, b) >> 16);
}

u16 ArcTan2(s16 x, s16 y) {
    if (y == 0) return x >= 0 ? 0 : 0x8000;
    if (x == 0) return y >= 0 ? 0x4000 : 0xC000;
    // Reduce to a tangent of magnitude at most 1, then place it in its octant.
    s32 tanYX = (s32(y) << 14) / x;
    s32 tanXY = (s32(x) << 14) / y;
    if (y > 0) {
        if (x > 0 && x >= y) return u16(ArcTan(s16(tanYX)));
        if (x < 0 && -x >= y) return u16(ArcTan(s16(tanYX)) + 0x8000);
        return u16(0x4000 - ArcTan(s16(tanXY)));
    }
    if (x < 0 && -x > -y) return u16(ArcTan(s16(tanYX)) + 0x8000);
    if (x > 0 && x >= -y) return u16(ArcTan(s16(tanYX)) + 0x10000);
    return u16(0xC000 - ArcTan(s16(tanXY)));
}
