#pragma once
// BIOS routines the game calls.
//
// They work directly on the GBA memory region. A destination in the lowest
// 64 KiB (null, the BIOS area) is never written; a source there reads as zeros.
#include <cstddef>

#include "gba/types.h"

// Control word of CpuSet and CpuFastSet.
#define CPU_SET_COUNT_MASK 0x001FFFFFu
#define CPU_SET_FILL (1u << 24)
#define CPU_SET_32BIT (1u << 26)
#define CPU_SET_16BIT 0u

// Input of BgAffineSet, one per background.
struct BgAffineSrcData {
    s32 texX;  // source point that lands on (scrX, scrY), 8 fractional bits
    s32 texY;
    s16 scrX;
    s16 scrY;
    s16 sx;  // scale factors, 8 fractional bits
    s16 sy;
    u16 alpha;  // angle, 65536 per turn; only the upper 8 bits count
};
static_assert(sizeof(BgAffineSrcData) == 20);
static_assert(offsetof(BgAffineSrcData, scrX) == 8);
static_assert(offsetof(BgAffineSrcData, alpha) == 16);

// Output of BgAffineSet: the matrix and reference point of one background.
struct BgAffineDstData {
    s16 pa;
    s16 pb;
    s16 pc;
    s16 pd;
    s32 dx;
    s32 dy;
};
static_assert(sizeof(BgAffineDstData) == 16);
static_assert(offsetof(BgAffineDstData, dx) == 8);

// Input of ObjAffineSet: 8 bytes per entry, as the BIOS reads them.
struct ObjAffineSrcData {
    s16 sx;
    s16 sy;
    u16 alpha;
    u16 unused;
};
static_assert(sizeof(ObjAffineSrcData) == 8);

// Waits for the next vertical blank: the platform runs one whole host frame.
void VBlankIntrWait();
// Restarts the game: restores its globals and re-enters the main loop.
[[noreturn]] void SoftReset(u32 resetFlags);

// Copies or fills count units of 16 or 32 bits (see the CPU_SET_ bits).
void CpuSet(const void* src, void* dst, u32 ctrl);
// As CpuSet in 32-bit units, with the count rounded up to a multiple of 8.
void CpuFastSet(const void* src, void* dst, u32 ctrl);
// Decompresses an LZ77 stream (4-byte header with the output size).
void LZ77UnCompWram(const void* src, void* dst);
void LZ77UnCompVram(const void* src, void* dst);
// Decompresses a run-length stream (4-byte header with the output size).
void RLUnCompWram(const void* src, void* dst);
void RLUnCompVram(const void* src, void* dst);
// Clears the memory areas and register groups selected by flags, then forces blank.
void RegisterRamReset(u32 flags);

// Signed division truncating towards zero; a zero divisor gives 0.
s32 Div(s32 number, s32 denom);
// Remainder of Div (sign of the number); a zero divisor gives 0.
s32 DivRem(s32 number, s32 denom);
// The largest r with r * r <= value.
u32 Sqrt(u32 value);
// Arc tangent of a 1.14 fixed-point tangent, 65536 per turn (-0x4000..0x4000).
s16 ArcTan(s16 tan);
// Angle of the vector (x, y), 0..0xFFFF for a full turn.
u16 ArcTan2(s16 x, s16 y);

// Computes count background matrices and reference points.
void BgAffineSet(const BgAffineSrcData* src, BgAffineDstData* dst, s32 count);
// Computes count sprite matrices; the four values of an entry are written
// offset bytes apart (2 for a plain array, 8 for OAM).
void ObjAffineSet(const ObjAffineSrcData* src, void* dst, s32 count, s32 offset);
