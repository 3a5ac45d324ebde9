// Bosses: one frame of the scythe boss with her 22 petals in flight and her
// afterimage history (no drawing), goal under 15 µs.
#include <benchmark/benchmark.h>

#include <string>

#include "bos/hum_tessaly.h"
#include "btl/btl_effect.h"
#include "btl_cards.h"
#include "btl_fixture.h"
#include "main.h"
#include "taskpool.h"

namespace {

Task* FindTask(const char* name) {
    const TaskPool* p = BtlPool(BTL_POOL_ACTORS);
    for (Task* t = static_cast<Task*>(ListPoolFirst(&p->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (std::string(GetTaskName(t)) == name) return t;
    return nullptr;
}

void BM_ScytheFrame22Petals(benchmark::State& state) {
    BattleStepper battle;
    battle.withFades = true;
    battle.Begin(165);
    SetEquippedDeck({0x0003, 0x000C, 0x0015, 0x00B4});
    for (int i = 0; i < 300 && gBtlWork->phase != BTL_PHASE_IDLE; i++) battle.Step();
    Task* t = FindTask("task_hum_tessaly");
    if (!t) {
        state.SkipWithError("no opponent");
        return;
    }
    TessalyWork* w = static_cast<TessalyWork*>(t->work.get());
    w->params = nullptr;
    for (auto _ : state) {
        // The swoop keeps the afterimages on; the pool is topped up to 22 petals.
        if (w->h.state != HUM_TESSALY_STATE_SWING) TessalySwingTo(w, w->h.actor.x, 48);
        for (int i = 0; i < 22; i++) {
            gFrameCounter = 0;
            if (!TessalySpawnFlower(w)) break;
        }
        gFrameCounter = 1;
        gBtlWork->dorranKeys = 0;
        benchmark::DoNotOptimize(t->desc->update(w, t));
    }
    battle.End();
}
BENCHMARK(BM_ScytheFrame22Petals);

}  // namespace
