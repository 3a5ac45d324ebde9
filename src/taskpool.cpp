// Task pools.
#include "taskpool.h"

#include <initializer_list>

#include "heap.h"
#include "port/port.h"
#include "port/state_check.h"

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
static u8 sLoggedFullRecord;

// Every pool made and not yet destroyed, so a state load can check them all.
#define TASK_POOL_RECORDS 64
static GbaPtr<TaskPool> sPools[TASK_POOL_RECORDS] = {};

static void RecordPool(TaskPool* pool) {
    // The game's pools live in its memory; only a test's fixture lies elsewhere.
    if (!PortIsGameMemory(pool, sizeof *pool, 4)) return;
    GbaPtr<TaskPool>* free = nullptr;
    for (GbaPtr<TaskPool>& p : sPools) {
        if (p.get() == pool) return;
        if (!p && !free) free = &p;
    }
    if (free) {
        *free = pool;
    } else if (!sLoggedFullRecord) {
        sLoggedFullRecord = 1;
        PortLog("task: more than %d pools; the others are not checked on a state load", TASK_POOL_RECORDS);
    }
}

static void ForgetPool(const TaskPool* pool) {
    for (GbaPtr<TaskPool>& p : sPools)
        if (p.get() == pool) p = nullptr;
}

void TaskPoolForgetRange(const void* start, const void* end) {
    const uintptr_t s = reinterpret_cast<uintptr_t>(start), e = reinterpret_cast<uintptr_t>(end);
    for (GbaPtr<TaskPool>& p : sPools)
        if (p.addr >= s && p.addr < e) p = nullptr;
}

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
    RecordPool(pool);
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
    ForgetPool(pool);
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

// ---- state checks ----

static bool IsFunctionOrNull(const void* f) { return !f || PortIsFunctionEntry(f); }

// A task descriptor is a constant record of the program with functions in
// every slot it fills.
static bool IsTaskDesc(const TaskDesc* d) {
    return PortIsObjectElement(d, sizeof(TaskDesc)) && d->name && IsFunctionOrNull(reinterpret_cast<void*>(d->init)) &&
           IsFunctionOrNull(reinterpret_cast<void*>(d->update)) && IsFunctionOrNull(reinterpret_cast<void*>(d->draw)) &&
           IsFunctionOrNull(reinterpret_cast<void*>(d->destroy));
}

// A node link of a pool: null or the node of one of its tasks.
static bool IsNodeOf(u32 link, const Task* tasks, u32 count) {
    if (!link) return true;
    const u32 base = GbaAddr(tasks) + offsetof(Task, node);
    return link >= base && (link - base) % sizeof(Task) == 0 && (link - base) / sizeof(Task) < count;
}

static const char* CheckPool(const TaskPool* pool) {
    if (!PortIsGameMemory(pool, sizeof *pool, 4)) return "task pool record";
    const ListPool& h = pool->head;
    const Task* tasks = pool->tasks;
    const u32 block = tasks ? EwramGetBlockSize(tasks) : 0;
    // Heap data starts 32 bytes into a 32-byte aligned block.
    if (tasks && (pool->tasks.addr % 32 || block < sizeof(HeapBlock) + sizeof(Task))) return "task array";
    const u32 count = tasks ? (block - sizeof(HeapBlock)) / sizeof(Task) : 0;
    for (u32 link : {h.freeHead.addr, h.freeTail.addr, h.activeHead.addr, h.activeTail.addr})
        if (!IsNodeOf(link, tasks, count)) return "task list head";
    for (u32 i = 0; i < count; i++) {
        const Task& t = tasks[i];
        if (!IsNodeOf(t.node.prev.addr, tasks, count) || !IsNodeOf(t.node.next.addr, tasks, count))
            return "task pool link";
        if (t.node.owner.get() != &t) return "task node owner";
        if (!(t.node.flags & LIST_NODE_ACTIVE)) continue;
        if (t.node.self.get() != &t.node) return "task node self";
        const TaskDesc* desc = t.desc;
        if (!IsTaskDesc(desc)) return "task descriptor";
        if (!IsFunctionOrNull(reinterpret_cast<void*>(t.update.get()))) return "task update function";
        if (t.work && (t.work.addr % 32 ||
                       EwramGetBlockSize(t.work) < sizeof(HeapBlock) + u32(desc->workSize > 0 ? desc->workSize : 0)))
            return "task work block";
    }
    // Walks follow next links until null: each list must end within the pool.
    for (u32 link : {h.freeHead.addr, h.activeHead.addr}) {
        for (u32 steps = 0; link; link = GbaPtrFrom<ListNode>(link)->next.addr)
            if (++steps > count) return "task list loops";
    }
    return nullptr;
}

const char* TaskPoolStateCheck() {
    // States are taken between frames, never inside an update pass.
    if (sWalks) return "task walk pointer";
    for (const GbaPtr<TaskPool>& p : sPools)
        if (p)
            if (const char* why = CheckPool(p)) return why;
    return nullptr;
}
