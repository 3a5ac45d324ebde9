// BIOS affine set-up for backgrounds and sprites.
//
// All products and sums are 32-bit and wrap as on the handheld; right shifts
// of negative values are arithmetic.
#include <cmath>
#include <cstring>
#include <numbers>

#include "gba/bios.h"
#include "machine/low_area.h"

// sin(i * 2pi / 256) in 2.14 fixed point, filled on first use.
static s16 sSine[256];

// Entry 64 is the sine's peak, 16384, so it is nonzero once the table is filled; entry 0 is zero
// either way and could not tell.
static void SineInit() {
    if (sSine[64] != 0) return;
    for (int i = 0; i < 256; i++) sSine[i] = s16(std::lround(std::sin(i * 2.0 * std::numbers::pi / 256.0) * 16384.0));
}

// Goes through unsigned arithmetic because signed overflow is undefined in C++.
static s32 MulWrap(s32 a, s32 b) { return s32(u32(a) * u32(b)); }
static s32 AddWrap(s32 a, s32 b) { return s32(u32(a) + u32(b)); }
static s32 SubWrap(s32 a, s32 b) { return s32(u32(a) - u32(b)); }

// Reads a record; one in the lowest 64 KiB reads as zeros.
template <typename T>
static T ReadRecord(uintptr_t address) {
    T r = {};
    if (!PortInLowArea(address)) memcpy(&r, reinterpret_cast<const void*>(address), sizeof r);
    return r;
}

// Drops a write aimed at the low area, the counterpart of the zeros ReadRecord gives there.
static void Write(uintptr_t address, const void* data, size_t size) {
    if (!PortInLowArea(address)) memcpy(reinterpret_cast<void*>(address), data, size);
}

struct Matrix {
    s32 pa, pb, pc, pd;
};

// Only the top 8 bits of the angle count, and 64 entries further on is the cosine. For alpha
// 0x4000 and both scales 256, s = 16384 and c = 0, giving pa 0, pb -256, pc 256, pd 0. The sine
// product is negated before the shift, which rounds down: a product of 1 gives -1, not 0.
static Matrix Rotate(u16 alpha, s32 sx, s32 sy) {
    int i = alpha >> 8;
    s32 s = sSine[i];
    s32 c = sSine[(i + 64) & 255];
    return {MulWrap(c, sx) >> 14, s32(0u - u32(MulWrap(s, sx))) >> 14, MulWrap(s, sy) >> 14, MulWrap(c, sy) >> 14};
}

void BgAffineSet(const BgAffineSrcData* src, BgAffineDstData* dst, s32 count) {
    if (count <= 0) return;
    SineInit();
    for (s32 n = 0; n < count; n++) {
        auto in = ReadRecord<BgAffineSrcData>(reinterpret_cast<uintptr_t>(src) + n * sizeof(BgAffineSrcData));
        Matrix m = Rotate(in.alpha, in.sx, in.sy);
        BgAffineDstData out;
        out.pa = s16(m.pa);
        out.pb = s16(m.pb);
        out.pc = s16(m.pc);
        out.pd = s16(m.pd);
        // Uses the full 32-bit matrix, not the 16-bit values stored above. With pa 256, pb 0, scrX
        // 120 and texX 32768, dx is 32768 - 30720 = 2048.
        out.dx = SubWrap(in.texX, AddWrap(MulWrap(m.pa, in.scrX), MulWrap(m.pb, in.scrY)));
        out.dy = SubWrap(in.texY, AddWrap(MulWrap(m.pc, in.scrX), MulWrap(m.pd, in.scrY)));
        Write(reinterpret_cast<uintptr_t>(dst) + n * sizeof out, &out, sizeof out);
    }
}

void ObjAffineSet(const ObjAffineSrcData* src, void* dst, s32 count, s32 offset) {
    if (count <= 0) return;
    SineInit();
    uintptr_t d = reinterpret_cast<uintptr_t>(dst);
    for (s32 n = 0; n < count; n++) {
        auto in = ReadRecord<ObjAffineSrcData>(reinterpret_cast<uintptr_t>(src) + n * sizeof(ObjAffineSrcData));
        Matrix m = Rotate(in.alpha, in.sx, in.sy);
        const s16 values[4] = {s16(m.pa), s16(m.pb), s16(m.pc), s16(m.pd)};
        for (s16 v : values) {
            Write(d, &v, 2);
            // The step follows every value and carries over between records: an offset of 8 writes
            // at 0, 8, 16 and 24, then starts the next matrix at 32.
            d += intptr_t(offset);
        }
    }
}
