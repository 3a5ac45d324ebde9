/*
 * Intercepts the two attack box functions through the linker's wrap names. The wrappers find the
 * live recorder through one static pointer, so recorders must not overlap: destroying either would
 * stop the recording. Without a recorder calls go straight to the real function.
 */
#include "btl_effect_trace.h"

static EffectBoxRecorder* sRecorder;

EffectBoxRecorder::EffectBoxRecorder() { sRecorder = this; }
EffectBoxRecorder::~EffectBoxRecorder() { sRecorder = nullptr; }

// Mangled names spell out the parameter types (i for int, s for short), so a changed signature
// needs a changed string here.
#define APPLY_BOX "_Z14ApplyAttackBoxiiiisss"
#define TEST_BOX "_Z13TestAttackBoxiiisss"

s32 RealApplyBox(s32 attack, s32 x, s32 y, s32 z, s16 hx, s16 hy, s16 hz) __asm__("__real_" APPLY_BOX);
u8 RealTestBox(s32 x, s32 y, s32 z, s16 hx, s16 hy, s16 hz) __asm__("__real_" TEST_BOX);

s32 WrapApplyBox(s32 attack, s32 x, s32 y, s32 z, s16 hx, s16 hy, s16 hz) __asm__("__wrap_" APPLY_BOX);
s32 WrapApplyBox(s32 attack, s32 x, s32 y, s32 z, s16 hx, s16 hy, s16 hz) {
    if (!sRecorder) return RealApplyBox(attack, x, y, z, hx, hy, hz);
    const EffectBoxCall call{'A', attack, x, y, z, hx, hy, hz, sRecorder->frame};
    // Logged before `answer` runs, so the answer can already see this call in `calls`.
    sRecorder->calls.push_back(call);
    return sRecorder->answer ? sRecorder->answer(call) : RealApplyBox(attack, x, y, z, hx, hy, hz);
}

u8 WrapTestBox(s32 x, s32 y, s32 z, s16 hx, s16 hy, s16 hz) __asm__("__wrap_" TEST_BOX);
u8 WrapTestBox(s32 x, s32 y, s32 z, s16 hx, s16 hy, s16 hz) {
    if (!sRecorder) return RealTestBox(x, y, z, hx, hy, hz);
    const EffectBoxCall call{'T', -1, x, y, z, hx, hy, hz, sRecorder->frame};
    sRecorder->calls.push_back(call);
    // The answer is cut to 8 bits: 256 would become 0.
    return sRecorder->answer ? u8(sRecorder->answer(call)) : RealTestBox(x, y, z, hx, hy, hz);
}
