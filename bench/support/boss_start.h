#pragma once
// The boss benchmarks' start: an actor task by name, and a battle begun with
// a plain deck and stepped until its phase machine idles.
#include <cstring>

#include "btl_cards.h"
#include "btl_fixture.h"
#include "main.h"
#include "taskpool.h"

inline Task* FindActorTask(const char* name) {
    const TaskPool* p = BtlPool(BTL_POOL_ACTORS);
    for (Task* t = static_cast<Task*>(ListPoolFirst(&p->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (std::strcmp(GetTaskName(t), name) == 0) return t;
    return nullptr;
}

// The boss's task, or null when the battle has none of that name.
inline Task* BeginBossBattle(BattleStepper& battle, u32 battleId, const char* taskName) {
    battle.withFades = true;
    battle.Begin(battleId);
    SetEquippedDeck({0x0003, 0x000C, 0x0015, 0x00B4});
    for (int i = 0; i < 300 && gBtlWork->phase != BTL_PHASE_IDLE; i++) battle.Step();
    return FindActorTask(taskName);
}
