#pragma once
// Recorder of the tasks one kind of task description creates, with a copy of
// their creation argument, for the summon and friend tests. The test program
// wraps TaskCreate; calls from other files are seen while a recorder lives.
#include <cstring>
#include <vector>

#include "gba/types.h"
#include "taskpool.h"

struct TaskCreateCall {
    std::vector<u8> arg;
    int frame;
};

struct TaskCreateRecorder {
    const TaskDesc* watch;
    size_t argBytes;
    int frame = 0;
    std::vector<TaskCreateCall> calls;
    TaskCreateRecorder(const TaskDesc* desc, size_t bytes);
    ~TaskCreateRecorder();
    template <typename T>
    T Arg(size_t i) const {
        T v{};
        std::memcpy(&v, calls[i].arg.data(), sizeof(T) < argBytes ? sizeof(T) : argBytes);
        return v;
    }
};
