// One battle frame (all pools, no display flush) with 8 bodies and 16
// colliders; the goal is under 50 µs. The second variant adds one attack box
// per body, as in a busy exchange.
#include <benchmark/benchmark.h>

#include "btl/btl_attack.h"
#include "btl/btl_collider.h"
#include "btl_fixture.h"
#include "heap.h"
#include "mode_table.h"

namespace {

constexpr s32 PX = 256;

// The player stand-in and seven drifting enemies, plus eight fixed colliders.
void SetUpBattle(BattleStepper* battle) {
    battle->Begin(0);
    for (int i = 0; i < 7; i++) battle->AddBody((150 + 30 * i) * PX, (360 + 8 * i) * PX, 0, (i % 2 ? 1 : -1) * 96);
    Collider* fixed = static_cast<Collider*>(EwramAlloc(8 * sizeof(Collider)));
    for (int i = 0; i < 8; i++) {
        ColliderInit(&fixed[i], i < 4 ? COLLIDER_TYPE_PLATFORM : COLLIDER_TYPE_SOLID, 16, 16);
        ColliderSetPosition(&fixed[i], (120 + 36 * i) * PX, (355 + 7 * i) * PX, 0);
    }
    gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
    battle->Step(60);
}

void BM_BattleFrame(benchmark::State& state) {
    BattleStepper battle;
    SetUpBattle(&battle);
    for (auto _ : state) gModeBattle.update();
    battle.End();
}
BENCHMARK(BM_BattleFrame);

void BM_BattleFrameWithAttacks(benchmark::State& state) {
    BattleStepper battle;
    SetUpBattle(&battle);
    for (auto _ : state) {
        for (int i = 0; i < 8; i++) {
            MakeOpponentsHittable();
            benchmark::DoNotOptimize(ApplyAttackAt(12, (150 + 30 * i) * PX, 380 * PX, -8 * PX));
        }
        gModeBattle.update();
    }
    battle.End();
}
BENCHMARK(BM_BattleFrameWithAttacks);

}  // namespace
