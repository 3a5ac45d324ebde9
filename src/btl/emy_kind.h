#pragma once
// What the kind files share on top of the common layer: the task description
// macros and the small tests their card choices make.
#include "btl/emy_common.h"
#include "emy_defs.h"
#include "random.h"

#define EMY_PX 256

// A kind whose draw and destroy are the common ones.
#define EMY_KIND_TASK(NN, DESC, NAME, WORK)                                                                         \
    static void task_emy_##NN##_2(void* work) { EmyDraw(static_cast<EmyWork*>(work)); }                             \
    static void task_emy_##NN##_3(void* work) { EmyReleaseResources(static_cast<EmyWork*>(work)); }                 \
    const TaskDesc DESC = {NAME,        task_emy_##NN##_0, task_emy_##NN##_1, task_emy_##NN##_2, task_emy_##NN##_3, \
                           sizeof(WORK)}

// A kind with its own draw or destroy.
#define EMY_KIND_TASK_OWN(NN, DESC, NAME, WORK)                                                                     \
    const TaskDesc DESC = {NAME,        task_emy_##NN##_0, task_emy_##NN##_1, task_emy_##NN##_2, task_emy_##NN##_3, \
                           sizeof(WORK)}

// A kind task's work block and its creation argument.
static inline EmyWork* EmyOf(void* work) { return static_cast<EmyWork*>(work); }
static inline EmyObj* EmyObjOf(const void* arg) { return static_cast<EmyObj*>(const_cast<void*>(arg)); }
// Enters a state with its timer at 0.
static inline void EmyTo(EmyWork* e, u32 state) {
    e->state = state;
    e->stateTimer = 0;
}
// Back to idle once done, else one more frame in the state.
static inline void EmyCountOr(EmyWork* e, bool done) {
    if (done)
        EmyReturnToIdle(e);
    else
        e->stateTimer++;
}
// 1/2: the low bit of one draw, odd picks the first choice.
static inline bool EmyCoin() { return GetRandom() & 1; }
// True one time in n (never for n = 0).
static inline bool EmyOneIn(u32 n) { return n != 0 && GetRandom() % n == 0; }
static inline s32 EmyAbs(s32 v) { return v < 0 ? -v : v; }
// |x - tx| and |y - ty| against the target point.
static inline s32 EmyGapX(EmyWork* e) {
    s32 tx, ty;
    EmyTarget(e, &tx, &ty);
    return EmyAbs(e->actor.x - tx);
}
static inline s32 EmyGapY(EmyWork* e) {
    s32 tx, ty;
    EmyTarget(e, &tx, &ty);
    return EmyAbs(e->actor.y - ty);
}
// The body's ground reached (z at or below its ground height).
static inline bool EmyOnGround(const EmyWork* e) { return e->actor.z >= e->actor.groundZ; }
// x moves by `speed` toward the front.
static inline void EmyMoveFront(EmyWork* e, s32 speed) {
    e->actor.x += (e->actor.flags & BTLOBJ_FLAG_FACING_LEFT) ? -speed : speed;
}
