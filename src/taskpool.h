#pragma once
// Task pools: a list pool of tasks, each described by a constant TaskDesc and
// owning a work block from the EWRAM heap. The owner runs the update and draw
// passes every frame; a task ends by returning 0 from its update.
#include <cstddef>

#include "listpool.h"

struct Task;

typedef void (*TaskInitFunc)(void* work, const void* arg);
typedef u8 (*TaskUpdateFunc)(void* work, Task* task);
typedef void (*TaskDrawFunc)(void* work);
typedef void (*TaskDestroyFunc)(void* work);

// Constant, in the program's read-only data.
struct TaskDesc {
    const char* name;
    TaskInitFunc init;
    TaskUpdateFunc update;
    TaskDrawFunc draw;
    TaskDestroyFunc destroy;
    s32 workSize;  // 0 or less: no work block
};

struct Task {
    GbaPtr<const TaskDesc> desc;
    GbaPtr<void> work;
    u32 unk_08;
    ListNode node;
    GbaPtr<u8(void*, Task*)> update;
};
static_assert(sizeof(Task) == 36);
static_assert(offsetof(Task, node) == 12);
static_assert(offsetof(Task, update) == 32);

struct TaskPool {
    ListPool head;
    GbaPtr<Task> tasks;
};
static_assert(sizeof(TaskPool) == 20);

void TaskPoolInit(TaskPool* pool, s32 count);
Task* TaskCreate(TaskPool* pool, const TaskDesc* desc, const void* arg);
void TaskPoolUpdate(TaskPool* pool);
void TaskPoolDraw(TaskPool* pool);
void TaskPoolDestroy(TaskPool* pool);
Task* TaskDestroy(TaskPool* pool, Task* task);
void TaskKill(TaskPool* pool, Task* task);
bool IsTaskActive(const Task* task);
bool IsTaskActiveNamed(const Task* task, const char* name);
const char* GetTaskName(const Task* task);
void SetTaskUpdate(Task* task, TaskUpdateFunc update);

// Drops the pools inside [start, end) from the record (memory freed, a heap
// made anew): pools whose memory is gone are never checked.
void TaskPoolForgetRange(const void* start, const void* end);
// After a state load: null when every recorded pool holds together (links
// inside its array, known descriptors and functions, live work blocks).
const char* TaskPoolStateCheck();
