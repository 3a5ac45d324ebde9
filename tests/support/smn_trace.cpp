/*
 * Stands between the callers of TaskCreate and the real function. While a recorder lives, each
 * creation from its watched description is noted with the recorder's frame and argument bytes, and
 * the call then goes on unchanged.
 */
#include "smn_trace.h"

static TaskCreateRecorder* sCreates;

TaskCreateRecorder::TaskCreateRecorder(const TaskDesc* desc, size_t bytes) : watch(desc), argBytes(bytes) {
    sCreates = this;
}
TaskCreateRecorder::~TaskCreateRecorder() { sCreates = nullptr; }

#define TASK_CREATE "_Z10TaskCreateP8TaskPoolPK8TaskDescPKv"

Task* RealTaskCreate(TaskPool* pool, const TaskDesc* desc, const void* arg) __asm__("__real_" TASK_CREATE);
Task* WrapTaskCreate(TaskPool* pool, const TaskDesc* desc, const void* arg) __asm__("__wrap_" TASK_CREATE);
Task* WrapTaskCreate(TaskPool* pool, const TaskDesc* desc, const void* arg) {
    if (sCreates && desc == sCreates->watch) {
        TaskCreateCall call{{}, sCreates->frame};
        if (arg) {
            const u8* p = static_cast<const u8*>(arg);
            call.arg.assign(p, p + sCreates->argBytes);
        }
        // Also reached with a null argument, whose entry keeps an empty arg.
        sCreates->calls.push_back(call);
    }
    return RealTaskCreate(pool, desc, arg);
}
