// Bosses: one humanoid opponent's frame (the frame, its card decision and its
// sub-tasks, no drawing), goal under 20 µs; one mask-fade step over 500 tiles,
// goal under 40 µs; one frame of the darkness opponent's rush with its
// effect (no drawing), goal under 10 µs; one frame of the arena villain's
// flame spread with both columns striking (no drawing), goal under 10 µs;
// one frame of the armour boss (six parts and their shadows, orbiting), no
// drawing, goal under 15 µs; one frame of the jointed boss (eight joints, two
// clubs, spinning), no drawing, goal under 15 µs; one frame of the dice boss
// (three dice tumbling, a row of five knives hopping), no drawing, goal under
// 15 µs; the pit-lurker's draw of
// a full command list (50 commands into 24 layers, sprites sorted and
// written), goal under 10 µs; one frame of the sorcerer's sweep beam (giant
// picture clipped and re-sent, lamp, smoke line), no drawing, goal under
// 15 µs; the sorcerer's pillar redraw (69 row copies queued), goal under 10 µs;
// one frame of the sea-witch (four tentacles and a volley of ten homing
// bubbles), no drawing, goal under 15 µs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bos/bos_ga.h"
#include "bos/bos_grubwell.h"
#include "bos/bos_jg.h"
#include "bos/bos_nethra.h"
#include "bos/bos_pc.h"
#include "bos/bos_zq.h"
#include "bos/hum_common.h"
#include "bos/hum_morvath.h"
#include "bos/hum_veyrad.h"
#include "btl/btl_effect.h"
#include "btl_cards.h"
#include "asset_addresses.h"
#include "btl_fixture.h"
#include "gba/memory.h"
#include "support/boss_start.h"
#include "heap.h"
#include "main.h"
#include "bos/chara.h"
#include "taskpool.h"
#include "vtrans.h"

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

void BM_DiceBossFrame(benchmark::State& state) {
    BattleStepper battle;
    battle.Begin(155);
    Task* t = FindActorTask("task_bos_grubwell");
    if (!t) {
        state.SkipWithError("no boss");
        return;
    }
    GrubwellWork* w = static_cast<GrubwellWork*>(t->work.get());
    gBtlWork->phase = BTL_PHASE_START;  // no cards
    w->diceFollower = 0;
    w->dice = TaskCreate(&w->tasks, &gTaskDescBosGrubwellDice, w);
    w->diceFollower = 1;
    w->dice2 = TaskCreate(&w->tasks, &gTaskDescBosGrubwellDice, w);
    w->dice3 = TaskCreate(&w->tasks, &gTaskDescBosGrubwellDice, w);
    w->task = TaskCreate(&w->tasks, &gTaskDescBosGrubwellKnifereader, nullptr);
    if (!w->dice3.get() || !w->task.get()) {
        state.SkipWithError("no dice");
        return;
    }
    auto* reader = static_cast<GrubwellKnifereaderWork*>(w->task->work.get());
    reader->state = BOS_GRUBWELL_KNIFEREADER_STATE_ATTACK;
    BosGrubwellSpawnKnives(reader);
    for (auto _ : state) {
        for (Task* d : {w->dice.get(), w->dice2.get(), w->dice3.get()}) {
            auto* dw = static_cast<GrubwellDiceWork*>(d->work.get());
            dw->state = BOS_GRUBWELL_DICE_STATE_TUMBLE;
            dw->timer = 0;
            dw->scaleX = dw->scaleY = 256;
        }
        for (const GbaPtr<Task>& k : reader->knives) {
            auto* kw = static_cast<GrubwellKnifeWork*>(k->work.get());
            kw->state = BOS_GRUBWELL_KNIFE_STATE_HOP;
            kw->timer = 0;
            kw->obj.x = 0xF800;
        }
        w->state = BOS_GRUBWELL_STATE_WAIT_TASK;
        benchmark::DoNotOptimize(t->desc->update(w, t));
        gFrameCounter++;
    }
    battle.End();
}
BENCHMARK(BM_DiceBossFrame);

void BM_PitLurkerDraw(benchmark::State& state) {
    BattleStepper battle;
    battle.Begin(152);
    Task* t = FindActorTask("task_bos_pc");
    if (!t) {
        state.SkipWithError("no boss");
        return;
    }
    PcWork* w = static_cast<PcWork*>(t->work.get());
    // A full list in free cartridge rows: two standalone sprites and 48
    // pieces over all 24 layers, every list pointing at it.
    constexpr u32 kList = 0x0993E000;
    PcSpriteCmd* c = GBA_PTR(PcSpriteCmd, kList);
    c[0] = PcSpriteCmd{PC_SPRITE_CMD_STANDALONE, 0, 16, -48, -40, 0, 0};
    c[1] = PcSpriteCmd{PC_SPRITE_CMD_STANDALONE, 1, 16, -32, -40, 0, 0};
    for (int i = 2; i < BOS_PC_MAX_CMDS; i++)
        c[i] = PcSpriteCmd{u8(i == 2 ? 4 : i == 3 ? 8 : 0),
                           u8(i % 40),
                           s16(i % 24),
                           s16(-64 + 8 * (i % 16)),
                           s16(-60 + 10 * (i % 6)),
                           8,
                           0};
    c[BOS_PC_MAX_CMDS] = PcSpriteCmd{0xFF, 0xFF, 0, 0, 0, 0, 0};
    u32* lists = GBA_PTR(u32, AssetAddr(ASSET_BOS_PC_SPRITE_CMD_LISTS));
    for (int i = 0; i < BOS_PC_CMD_LIST_COUNT; i++) lists[i] = kList;
    BosPcDraw(w);  // the picture is loaded once
    for (auto _ : state) {
        BosPcDraw(w);
        SortSprites();
        UpdateSpriteOam();
        benchmark::ClobberMemory();
    }
    battle.End();
}
BENCHMARK(BM_PitLurkerDraw)->Unit(benchmark::kMicrosecond);

void BM_SorcererSweepFrame(benchmark::State& state) {
    BattleStepper battle;
    battle.Begin(149);
    Task* t = FindActorTask("task_bos_zq");
    if (!t) {
        state.SkipWithError("no boss");
        return;
    }
    ZqWork* w = static_cast<ZqWork*>(t->work.get());
    ZqMajinWork* m = BosZqMajinWork(w);
    gBtlWork->phase = BTL_PHASE_START;  // no cards
    for (auto _ : state) {
        // Held in the sweep: the beam turns and its hit box moves every frame.
        if (w->state != BOS_ZQ_STATE_SWEEP_BEAM || m->step > 4) {
            w->state = BOS_ZQ_STATE_SWEEP_BEAM;
            w->stateStep = 1;
            m->step = 4;
            m->stepTimer = 12;
            m->beamLength = 0;
        }
        if (m->stepTimer > 48) m->stepTimer = 12, m->beamLength = 0;
        benchmark::DoNotOptimize(t->desc->update(w, t));
        VTransReset();
        gFrameCounter++;
    }
    battle.End();
}
BENCHMARK(BM_SorcererSweepFrame);

void BM_SorcererPillarRedraw(benchmark::State& state) {
    BattleStepper battle;
    battle.Begin(149);
    if (!FindActorTask("task_bos_zq")) {
        state.SkipWithError("no boss");
        return;
    }
    BosZqSetPillarLevels(14, 7, 0);
    for (auto _ : state) {
        BosZqDrawPillars();
        VTransReset();
    }
    battle.End();
}
BENCHMARK(BM_SorcererPillarRedraw);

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
