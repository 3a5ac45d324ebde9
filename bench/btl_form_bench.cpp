// One battle frame of battle 121 at its busiest: its kind-0 enemies out up to
// the list's tile budget (eight at once), fighting a player who does not fall.
// The goal is under 100 µs.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "btl/btl_work.h"
#include "btl_fixture.h"
#include "mode_table.h"

namespace {

void BM_Battle121Busiest(benchmark::State& state) {
    BattleStepper battle;
    battle.withFades = true;  // the intro runs to the fight
    battle.Begin(121, GameStateBuilder().MaxHp(999));
    int most = 0;
    for (int f = 0; f < 900 && (most < 8 || gBtlWork->phase != BTL_PHASE_IDLE); f++) {
        battle.Step();
        most = std::max<int>(most, gBtlWork->enemyCount);
    }
    for (auto _ : state) {
        if (gBtlWork->actor) gBtlWork->actor->hp = 999;  // the fight goes on
        gModeBattle.update();
    }
    state.counters["enemies"] = gBtlWork->enemyCount;
    state.counters["phase"] = gBtlWork->phase;
    battle.End();
}
BENCHMARK(BM_Battle121Busiest);

}  // namespace
