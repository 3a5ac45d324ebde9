/*
 * Builds the state in dependency order: the heaps first, since the pool is allocated from EWRAM,
 * then the pool with its tasks, the interrupt table and the mode pointers.
 */
#include "state_seed.h"

#include "gba/memory.h"
#include "heap.h"
#include "intr.h"
#include "mode.h"
#include "mode_table.h"

TaskPool* SetUpStateSeedGame(const TaskDesc* task, void (*callback)()) {
    EwramHeapInit(GbaMem(EWRAM_START), 0x34000);
    IwramHeapInit(GbaMem(IWRAM_START), 0x6800);
    TaskPool* pool = static_cast<TaskPool*>(EwramAlloc(sizeof(TaskPool)));
    TaskPoolInit(pool, 6);
    for (int i = 0; i < 3; i++) TaskCreate(pool, task, nullptr);
    InitIntrTable();
    gCurrentMode = &gModeTitle;
    gCurrentModeUpdate = callback;
    gModeVBlankCallback = callback;
    return pool;
}
