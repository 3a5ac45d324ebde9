#pragma once
// Fixed-point helpers for movement, turning and easing. Angles are 8-bit
// (256 steps a turn) unless named 16; positions are mostly 8.8 fixed point.
#include "gba/types.h"

// trunc(256 * sin(2 pi k / 256)) for k = 0..319; cos a = gSineTable[a + 64].
extern const s16 gSineTable[320];

s16 GetAngleDiff(s32 target, s32 angle);
s32 GetAngleDiff16(s32 target, s32 angle);
void ApproachAngle(u16* angle, u16 target, u8 shift);
void ApproachAngle16(u16* angle, u16 target, u8 shift);
void ApproachValue(s32* value, s32 target, s32 steps);
s32 GetHalfStepDivisor(s32 steps);
void ApproachValueHalfSteps(s32* value, s32 target, s32 steps);
void ApproachValueHalf(s32* value, s32 target);
s32 Lerp8(s32 from, s32 to, s32 weight);
// Square root in 8.8 fixed point: floor(sqrt(256 * v)), 0 for v <= 0.
s32 Sqrt8(s32 v);
// floor(sqrt(v)), bit by bit.
u32 IsqrtU64(u64 v);

// Direction from (x0, y0) to (x1, y1) in screen coordinates: 0 up, 64 right,
// 128 down, 192 left.
u8 GetAngle(s32 x0, s32 y0, s32 x1, s32 y1);
