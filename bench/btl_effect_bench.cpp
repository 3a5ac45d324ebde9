// The effect slot's work in its busiest frame: the water spray, whose
// animation streams a new frame every display frame while it turns and
// scales the layer and applies its attack box to 8 bodies in reach.
// Goal: under 30 µs a frame.
#include <benchmark/benchmark.h>

#include "bg_anim.h"
#include "btl/btl_effect.h"
#include "btl/btl_obj.h"
#include "btl_fixture.h"
#include "mode_table.h"

namespace {

constexpr s32 PX = 256;

void StartSpray() {
    // The nozzle right of the bodies; the jet reaches 176 px to the left.
    BgFxStartFlapwingSplash(2, 300 * PX, 380 * PX, 0, 0, 99);
    BgAnimSetFrameDuration(1);
}

void BM_EffectFrame(benchmark::State& state) {
    BattleStepper battle;
    battle.Begin(0);
    BtlObj* bodies[8];
    for (int i = 0; i < 8; i++) bodies[i] = battle.AddBody((160 + 14 * i) * PX, (372 + 2 * i) * PX, 0);
    gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
    battle.Step(30);
    StartSpray();
    int frames = 0;
    s64 hits = 0;
    for (auto _ : state) {
        // The bodies stay in reach and alive: every frame is a frame of hits.
        for (BtlObj* b : bodies) {
            hits += (b->flags & BTLOBJ_FLAG_DAMAGE_PENDING) != 0;
            b->flags &= ~BTLOBJ_FLAG_DAMAGE_PENDING;
            b->hp = b->maxHp;
        }
        MakeOpponentsHittable();
        BgFxUpdate();
        if (++frames == 80) {  // restart before the jet retracts
            frames = 0;
            StartSpray();
        }
    }
    state.counters["hits/frame"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
    battle.End();
}
BENCHMARK(BM_EffectFrame);

}  // namespace
