// Task pools.
#include "taskpool.h"

#include "heap.h"
#include "port/port.h"

// An update pass in progress. A task may end any task of the pool during its
// update, itself included; the pass must then go on with the task that
// followed the one that ran, which only the release can tell.
struct TaskWalk {
    TaskPool* pool;
    Task* current;  // the task whose update runs; null once it has ended
    Task* resume;   // where the pass goes on when current ended
    TaskWalk* outer;
};

static TaskWalk* sWalks;
static u8 sLoggedBadDestroy;
static u8 sLoggedNoPool;

static Task* TaskOf(void* owner) { return static_cast<Task*>(owner); }

static Task* EndTask(TaskPool* pool, Task* task) {
    const TaskDesc* desc = task->desc;
    if (desc && desc->destroy) desc->destroy(task->work);
    EwramFree(task->work);
    task->work = nullptr;
    Task* follower = task->node.next ? TaskOf(task->node.next->owner) : nullptr;
    for (TaskWalk* w = sWalks; w; w = w->outer) {
        if (w->pool != pool) continue;
        if (w->current == task) {
            w->current = nullptr;
            w->resume = follower;
        } else if (!w->current && w->resume == task) {
            w->resume = follower;
        }
    }
    return TaskOf(ListPoolRelease(&task->node, &pool->head));
}

void TaskPoolInit(TaskPool* pool, s32 count) {
    // Lists first: a pool whose array is missing has no free task.
    ListPoolInit(&pool->head);
    pool->tasks = nullptr;
    Task* tasks = nullptr;
    if (count > 0 && u32(count) <= 0x7FFFFFFFu / sizeof(Task))
        tasks = static_cast<Task*>(EwramAlloc(u32(count) * sizeof(Task)));
    if (!tasks) {
        if (!sLoggedNoPool) {
            sLoggedNoPool = 1;
            PortLog("task: no memory for a pool of %d tasks", int(count));
        }
        return;
    }
    pool->tasks = tasks;
    for (s32 i = 0; i < count; i++) {
        Task* t = &tasks[i];
        t->desc = nullptr;
        t->work = nullptr;
        t->unk_08 = 0;
        t->update = nullptr;
        ListPoolAddFree(&t->node, &pool->head, t);
    }
}

Task* TaskCreate(TaskPool* pool, const TaskDesc* desc, const void* arg) {
    Task* task = TaskOf(ListPoolFirstFree(&pool->head));
    if (!task || !desc) return nullptr;
    void* work = nullptr;
    if (desc->workSize > 0) {
        work = EwramAlloc(u32(desc->workSize));
        if (!work) return nullptr;
    }
    task->desc = desc;
    task->work = work;
    task->update = desc->update;
    // A reused slot must not inherit the skip mark of the task it held.
    task->node.flags &= ~LIST_NODE_SKIP;
    ListPoolActivate(&task->node, &pool->head);
    if (desc->init) desc->init(work, arg);
    return task;
}

void TaskPoolUpdate(TaskPool* pool) {
    TaskWalk walk = {pool, nullptr, nullptr, sWalks};
    sWalks = &walk;
    Task* task = TaskOf(ListPoolFirst(&pool->head));
    while (task) {
        TaskUpdateFunc update = task->update;
        if (!update) {
            task = TaskOf(ListPoolNext(&task->node));
            continue;
        }
        walk.current = task;
        walk.resume = nullptr;
        u8 result = update(task->work, task);
        if (!walk.current) {
            task = walk.resume;  // it ended during its own update
        } else if (result == 0) {
            task = EndTask(pool, task);
        } else {
            task = TaskOf(ListPoolNext(&task->node));
        }
    }
    sWalks = walk.outer;
}

void TaskPoolDraw(TaskPool* pool) {
    for (Task* t = TaskOf(ListPoolFirst(&pool->head)); t; t = TaskOf(ListPoolNext(&t->node))) {
        const TaskDesc* desc = t->desc;
        if (desc && desc->draw) desc->draw(t->work);
    }
}

void TaskPoolDestroy(TaskPool* pool) {
    // Every active task, also those the walks skip, so none keeps its work.
    ListNode* head = pool->head.activeHead;
    Task* task = head ? TaskOf(head->owner) : nullptr;
    while (task) task = EndTask(pool, task);
    EwramFree(pool->tasks);
    pool->tasks = nullptr;
    // The free list pointed into the array just freed.
    ListPoolInit(&pool->head);
}

Task* TaskDestroy(TaskPool* pool, Task* task) {
    if (!IsTaskActive(task)) {
        if (!sLoggedBadDestroy) {
            sLoggedBadDestroy = 1;
            PortLog("task: destroy of a task that is not active ignored");
        }
        return nullptr;
    }
    return EndTask(pool, task);
}

void TaskKill(TaskPool* pool, Task* task) { TaskDestroy(pool, task); }

bool IsTaskActive(const Task* task) { return task && (task->node.flags & LIST_NODE_ACTIVE); }

bool IsTaskActiveNamed(const Task* task, const char* name) {
    return task && name && task->desc && task->desc->name == name && IsTaskActive(task);
}

const char* GetTaskName(const Task* task) { return task->desc ? task->desc->name : nullptr; }

void SetTaskUpdate(Task* task, TaskUpdateFunc update) { task->update = update; }
