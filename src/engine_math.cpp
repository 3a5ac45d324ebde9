// Engine maths.
#include "engine_math.h"

#include "gba/divide.h"

// Supplies the integer arithmetic behind turning, easing and aiming, with no floating point. The
// angle helpers first wrap a difference to the shorter way round, then move the caller's value by
// a shifted part of it. The value helpers divide the remaining gap by a step count, so repeated
// calls close in on the target. The roots and GetAngle work from their arguments alone, and no
// function here keeps state between calls.
const s16 gSineTable[320] = {
    0,    6,    12,   18,   25,   31,   37,   43,   49,   56,   62,   68,   74,   80,   86,   92,   97,   103,  109,
    115,  120,  126,  131,  136,  142,  147,  152,  157,  162,  167,  171,  176,  181,  185,  189,  193,  197,  201,
    205,  209,  212,  216,  219,  222,  225,  228,  231,  234,  236,  238,  241,  243,  244,  246,  248,  249,  251,
    252,  253,  254,  254,  255,  255,  255,  256,  255,  255,  255,  254,  254,  253,  252,  251,  249,  248,  246,
    244,  243,  241,  238,  236,  234,  231,  228,  225,  222,  219,  216,  212,  209,  205,  201,  197,  193,  189,
    185,  181,  176,  171,  167,  162,  157,  152,  147,  142,  136,  131,  126,  120,  115,  109,  103,  97,   92,
    86,   80,   74,   68,   62,   56,   49,   43,   37,   31,   25,   18,   12,   6,    0,    -6,   -12,  -18,  -25,
    -31,  -37,  -43,  -49,  -56,  -62,  -68,  -74,  -80,  -86,  -92,  -97,  -103, -109, -115, -120, -126, -131, -136,
    -142, -147, -152, -157, -162, -167, -171, -176, -181, -185, -189, -193, -197, -201, -205, -209, -212, -216, -219,
    -222, -225, -228, -231, -234, -236, -238, -241, -243, -244, -246, -248, -249, -251, -252, -253, -254, -254, -255,
    -255, -255, -256, -255, -255, -255, -254, -254, -253, -252, -251, -249, -248, -246, -244, -243, -241, -238, -236,
    -234, -231, -228, -225, -222, -219, -216, -212, -209, -205, -201, -197, -193, -189, -185, -181, -176, -171, -167,
    -162, -157, -152, -147, -142, -136, -131, -126, -120, -115, -109, -103, -97,  -92,  -86,  -80,  -74,  -68,  -62,
    -56,  -49,  -43,  -37,  -31,  -25,  -18,  -12,  -6,   0,    6,    12,   18,   25,   31,   37,   43,   49,   56,
    62,   68,   74,   80,   86,   92,   97,   103,  109,  115,  120,  126,  131,  136,  142,  147,  152,  157,  162,
    167,  171,  176,  181,  185,  189,  193,  197,  201,  205,  209,  212,  216,  219,  222,  225,  228,  231,  234,
    236,  238,  241,  243,  244,  246,  248,  249,  251,  252,  253,  254,  254,  255,  255,  255,
};

// Only the low 8 bits count, and the result is the shorter turn: target 10 and angle 250 give
// -240, which wraps to 16. An exact half turn comes out as 128 or -128, with the sign opposite to
// the raw difference.
s16 GetAngleDiff(s32 target, s32 angle) {
    s32 d = (target & 0xFF) - (angle & 0xFF);
    if (d <= -128) return s16(d + 256);
    if (d >= 128) return s16(d - 256);
    return s16(d);
}

s32 GetAngleDiff16(s32 target, s32 angle) {
    s32 d = (target & 0xFFFF) - (angle & 0xFFFF);
    if (d <= -32768) return d + 65536;
    if (d >= 32768) return d - 65536;
    return d;
}

// The shift rounds down, so the two directions differ near the target: with shift 3 a difference
// of -5 moves by -1, while 5 moves by 0.
void ApproachAngle(u16* angle, u16 target, u8 shift) {
    if (*angle == target) return;
    *angle = u16(*angle + (s32(GetAngleDiff(target, *angle)) >> shift));
}

void ApproachAngle16(u16* angle, u16 target, u8 shift) {
    if (*angle == target) return;
    *angle = u16(*angle + (GetAngleDiff16(target, *angle) >> shift));
}

void ApproachValue(s32* value, s32 target, s32 steps) {
    // A count of 0 is taken as 1, which avoids a division by zero and lands on the target in one
    // call.
    if (steps == 0) steps = 1;
    *value += DivS32(target - *value, steps);
}

// Never below 1, so it can be used as a divisor: 7 gives 3, and 1, 0 or a negative count gives 1.
s32 GetHalfStepDivisor(s32 steps) {
    s32 d = steps / 2;
    return d < 1 ? 1 : d;
}

void ApproachValueHalfSteps(s32* value, s32 target, s32 steps) {
    *value += DivS32(target - *value, GetHalfStepDivisor(steps));
}

void ApproachValueHalf(s32* value, s32 target) { *value += (target - *value) >> 1; }

// Weight 0 gives from and 256 gives to. Each product is rounded down on its own, so blending 1
// with 1 at weight 128 gives 0.
s32 Lerp8(s32 from, s32 to, s32 weight) { return ((from * (256 - weight)) >> 8) + ((to * weight) >> 8); }

s32 Sqrt8(s32 v) {
    if (v <= 0) return 0;
    // 64-bit so that arguments of 2^23 and more give the true root instead of
    // looping on a wrapped product; smaller ones run the same steps.
    s64 n = s64(v) * 256;
    // The start is never below the root, so the steps only descend and the first one that does not
    // ends the loop. For v = 1024 they run 1024, 640, 524, 512.
    s64 r = v > 256 ? v : 256;
    for (;;) {
        s64 next = (r + n / r) / 2;
        if (next >= r) break;
        r = next;
    }
    return s32(r);
}

u32 IsqrtU64(u64 v) {
    // The loop below finds the largest power of four not above v; for v = 0 bit reaches 0 and the
    // result is 0. For v = 10, bit 4 leaves 6 with r = 4, then bit 1 leaves 1 with r = 3.
    u64 r = 0, bit = u64(1) << 62;
    while (bit > v) bit >>= 2;
    while (bit) {
        if (v >= r + bit) {
            v -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return u32(r);
}

// About 32 * s / l for 0 <= s <= l, l > 0: the reciprocal first, truncated.
static u32 AngleStep(u32 s, u32 l) { return ((2097152u / l) * s) >> 16; }

u8 GetAngle(s32 x0, s32 y0, s32 x1, s32 y1) {
    s32 dx = x1 - x0;
    s32 dy = y1 - y0;
    // Negated as unsigned, so that the most negative difference does not overflow.
    u32 ax = dx < 0 ? 0u - u32(dx) : u32(dx);
    u32 ay = dy < 0 ? 0u - u32(dy) : u32(dy);
    if (dx == 0) {
        if (dy > 0) return 128;
        return 0;
    }
    if (dy == 0) return dx > 0 ? 64 : 192;
    // Each eighth of the turn divides the shorter side by the longer, keeping the step within 0 to
    // 32. An up-right diagonal gives 32, a down-right one 127 - 32 = 95.
    if (dx > 0) {
        if (dy < 0) return ax <= ay ? u8(AngleStep(ax, ay)) : u8(64 - AngleStep(ay, ax));
        return ax > ay ? u8(63 + AngleStep(ay, ax)) : u8(127 - AngleStep(ax, ay));
    }
    if (dy > 0) return ay >= ax ? u8(128 + AngleStep(ax, ay)) : u8(192 - AngleStep(ay, ax));
    return ax > ay ? u8(191 + AngleStep(ay, ax)) : u8(255 - AngleStep(ax, ay));
}
