// Bosses: one humanoid opponent's frame (the frame, its card decision and its
// sub-tasks, no drawing), goal under 20 µs; one mask-fade step over 500 tiles,
// goal under 40 µs; one frame of the darkness opponent's rush with its
// effect (no drawing), goal under 10 µs; one frame of the arena villain's
// flame spread with both columns striking (no drawing), goal under 10 µs;
// one frame of the armour boss (six parts and their shadows, orbiting), no
// drawing, goal under 15 µs; one frame of the jointed boss (eight joints, two
// clubs, spinning), no drawing, goal under 15 µs; one frame of the sea-witch
// (four tentacles and a volley of ten homing bubbles), no drawing, goal under
// 15 µs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bos/bos_ga.h"
#include "bos/bos_jg.h"
#include "bos/bos_nethra.h"
#include "bos/hum_common.h"
#include "bos/hum_morvath.h"
#include "bos/hum_veyrad.h"
#include "btl/btl_effect.h"
#include "btl_cards.h"
#include "btl_fixture.h"
#include "support/boss_start.h"
#include "heap.h"
#include "main.h"
#include "sio/chara.h"
#include "taskpool.h"

namespace {

void BM_HumanoidFrame(benchmark::State& state) {
    BattleStepper battle;
    Task* t = BeginBossBattle(battle, 162, "task_hum_brannoch");
    if (!t) {
        state.SkipWithError("no opponent");
        return;
    }
    HumWork* w = static_cast<HumWork*>(t->work.get());
    for (auto _ : state) {
        if (w->state != HUM_STATE_IDLE && w->state != HUM_STATE_OWN) w->state = HUM_STATE_IDLE;
        gBtlWork->dorranKeys = 0;
        benchmark::DoNotOptimize(t->desc->update(w, t));
    }
    battle.End();
}
BENCHMARK(BM_HumanoidFrame);

void BM_ArmourFrame(benchmark::State& state) {
    BattleStepper battle;
    battle.Begin(148);
    Task* t = FindActorTask("task_bos_ga");
    if (!t) {
        state.SkipWithError("no boss");
        return;
    }
    GaWork* w = static_cast<GaWork*>(t->work.get());
    gBtlWork->phase = BTL_PHASE_START;  // no cards or walks
    for (auto _ : state) {
        if (w->state != BOS_GA_STATE_ORBIT && !(w->flags & GA_FLAG_STATE_REQUESTED))
            BosGaRequestState(w, BOS_GA_STATE_ORBIT);
        benchmark::DoNotOptimize(t->desc->update(w, t));
    }
    battle.End();
}
BENCHMARK(BM_ArmourFrame);

void BM_JointedFrame(benchmark::State& state) {
    BattleStepper battle;
    battle.Begin(150);
    Task* t = FindActorTask("task_bos_jg");
    if (!t) {
        state.SkipWithError("no boss");
        return;
    }
    JgWork* w = static_cast<JgWork*>(t->work.get());
    gBtlWork->phase = BTL_PHASE_START;  // no cards
    for (auto _ : state) {
        if (w->state != BOS_JG_STATE_SPIN) {
            w->state = BOS_JG_STATE_SPIN;
            w->step = w->stepTimer = w->stateTimer = 0;
        }
        benchmark::DoNotOptimize(t->desc->update(w, t));
        gFrameCounter++;
    }
    battle.End();
}
BENCHMARK(BM_JointedFrame);

void BM_SeaWitchFrame(benchmark::State& state) {
    BattleStepper battle;
    battle.Begin(151);
    Task* t = FindActorTask("task_bos_nethra");
    NethraMapanimeWork* body = BosNethraMapanimeWork();
    if (!t || !body) {
        state.SkipWithError("no boss");
        return;
    }
    NethraWork* w = static_cast<NethraWork*>(t->work.get());
    gBtlWork->phase = BTL_PHASE_START;  // no cards
    w->obj.hp = 1;                      // the last third: ten bubbles a volley
    for (auto _ : state) {
        if (!BosNethraBubbleWork()) body->task = TaskCreate(&body->tasks, &gTaskDescBosNethraBubble, nullptr);
        benchmark::DoNotOptimize(t->desc->update(w, t));
        gFrameCounter++;
    }
    battle.End();
}
BENCHMARK(BM_SeaWitchFrame);

void BM_DarknessRushFrame(benchmark::State& state) {
    BattleStepper battle;
    Task* t = BeginBossBattle(battle, 166, "task_hum_veyrad");
    if (!t) {
        state.SkipWithError("no opponent");
        return;
    }
    VeyradWork* w = static_cast<VeyradWork*>(t->work.get());
    HumSetState(&w->h, HUM_VEYRAD_STATE_RUSH);
    w->repeatCount = 0;
    for (auto _ : state) {
        // Passes run on without end: every 40th frame starts a new one and its effect.
        if (w->h.state != HUM_VEYRAD_STATE_RUSH) HumSetState(&w->h, HUM_VEYRAD_STATE_RUSH);
        w->repeatCount = 0;
        VeyradRushFrame(w);
        BgFxUpdate();
    }
    battle.End();
}
BENCHMARK(BM_DarknessRushFrame);

void BM_VillainFlameSpreadFrame(benchmark::State& state) {
    BattleStepper battle;
    Task* t = BeginBossBattle(battle, 160, "task_hum_morvath");
    if (!t) {
        state.SkipWithError("no opponent");
        return;
    }
    MorvathWork* w = static_cast<MorvathWork*>(t->work.get());
    w->morvathFlags = MORVATH_FLAG_ANGRY;
    HumSetState(&w->h, HUM_MORVATH_STATE_FLAME_SPREAD);
    for (int i = 0; i < 10; i++) MorvathSpreadFrame(w);  // grown to full size: both columns strike
    if (!(w->morvathFlags & MORVATH_FLAG_FLAMES_ACTIVE) || w->scale != 256) {
        state.SkipWithError("no flame columns");
        return;
    }
    for (auto _ : state) {
        // Held before the end at timer 180, so every frame moves and strikes with both columns.
        if (w->h.stateTimer >= 170) w->h.stateTimer = 20;
        MorvathSpreadFrame(w);
    }
    battle.End();
}
BENCHMARK(BM_VillainFlameSpreadFrame);

void BM_MaskFadeStep500(benchmark::State& state) {
    BattleStepper battle;
    battle.Begin(148);
    u8* tiles = static_cast<u8*>(EwramAlloc(500 * 32));
    std::memset(tiles, 0x77, 500 * 32);
    const MaskFadeArgs args = {GbaAddr(tiles), 500, 0};
    static MaskFadeWork w;
    gTaskDescCharaMaskFade.init(&w, &args);
    s16 step = 1;
    for (auto _ : state) {
        w.step = step;
        w.timer = 0;
        benchmark::DoNotOptimize(gTaskDescCharaMaskFade.update(&w, nullptr));
        step = s16(step % 8 + 1);
    }
    EwramFree(tiles);
    battle.End();
}
BENCHMARK(BM_MaskFadeStep500);

}  // namespace
