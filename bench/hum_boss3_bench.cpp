// Bosses: one frame of the scythe boss with her 22 petals in flight and her
// afterimage history, and one of the ice boss with his three patches, his
// needle trail and a freeze holding the player (no drawing); goal under 15 µs.
#include <benchmark/benchmark.h>

#include <string>

#include "bos/hum_calder.h"
#include "bos/hum_tessaly.h"
#include "btl/btl_effect.h"
#include "btl_cards.h"
#include "btl_fixture.h"
#include "support/boss_start.h"
#include "main.h"
#include "taskpool.h"

namespace {

void BM_ScytheFrame22Petals(benchmark::State& state) {
    BattleStepper battle;
    Task* t = BeginBossBattle(battle, 165, "task_hum_tessaly");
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

void BM_IceFrameThreePatchesNeedlesFreeze(benchmark::State& state) {
    BattleStepper battle;
    Task* t = BeginBossBattle(battle, 164, "task_hum_calder");
    if (!t) {
        state.SkipWithError("no opponent");
        return;
    }
    CalderWork* w = static_cast<CalderWork*>(t->work.get());
    w->params = nullptr;
    Task* freeze = nullptr;
    for (auto _ : state) {
        // The trail keeps making needles; the patches and the freeze are kept on.
        gBtlWork->flags |= BTL_FLAG_OPPONENT_CARD_ACTION;
        if (w->h.state != HUM_CALDER_STATE_NEEDLE_TRAIL || w->h.stateTimer > 300)
            HumSetState(&w->h, HUM_CALDER_STATE_NEEDLE_TRAIL);
        if (!w->sub[0].active) CalderPlaceGroundIce(w);
        if (!IsTaskActiveNamed(freeze, sTaskDescHumCalderFrz.name)) {
            const BtlObj* p = gBtlWork->actor;
            const s32 at[3] = {p->x, p->y, 0};
            freeze = TaskCreate(&w->tasks, &sTaskDescHumCalderFrz, at);
        }
        gBtlWork->actor->flags &= ~BTLOBJ_FLAG_HURT;
        gBtlWork->dorranKeys = 0;
        benchmark::DoNotOptimize(t->desc->update(w, t));
    }
    battle.End();
}
BENCHMARK(BM_IceFrameThreePatchesNeedlesFreeze);

}  // namespace
