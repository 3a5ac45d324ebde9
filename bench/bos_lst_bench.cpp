// The final boss: one battle frame of the boss in its drone mode with three
// drones firing their nine lasers, five orbiting projectiles and 32 particles,
// plus the battlefield's horizon line buffer (no drawing); goal under 40 µs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bos/lst.h"
#include "btl_cards.h"
#include "btl_fixture.h"
#include "support/boss_start.h"
#include "taskpool.h"

namespace {

// Builds a crowded battle once, then times repeated updates with the actors forced back into the
// same busy states. The drones and projectiles go into the HUD pool, but the loop never steps that
// pool: it calls their updates directly through the own list, after the boss's update. Resetting
// states and timers on each pass keeps the load from dying down as the benchmark runs.
void BM_FinalBossFrame(benchmark::State& state) {
    BattleStepper battle;
    Task* boss = BeginBossBattle(battle, 156, "task_bos_lst");
    if (!boss) {
        state.SkipWithError("no boss");
        return;
    }
    BosLstWork* w = static_cast<BosLstWork*>(boss->work.get());
    TaskPool* second = BtlPool(BTL_POOL_HUD);
    for (LstSub& s : w->sub) s.defeated = 1;
    w->moveMode = BOS_LST_MODE_BITS;
    w->attackKind = BOS_LST_ATTACK_BITS;
    w->bitRound = 1;
    w->bitStep = 1;
    std::vector<Task*> own;
    for (s32 i = 0; i < 3; i++) {
        // Passes the addresses of the boss's facing and falCount, so a drone refers to the boss's
        // own fields; the next value spreads the drones as 0xC000, 0xE000 and 0x10000.
        LstBitArg a = {BOS_LST_BIT_BITS,    i,       &w->facing, &w->falCount, w->x, w->y, w->z,
                       0xC000 + i * 0x2000, 0x1F000, -0x6000};
        Task* t = TaskCreate(second, &gTaskDescBosLstBit, &a);
        if (!t) {
            state.SkipWithError("no drone");
            return;
        }
        // Registered with the boss as well, because the timed loop finds the drones again through
        // lstTasks[0] to lstTasks[2].
        w->lstTasks[w->lstTaskCount++] = t;
        own.push_back(t);
    }
    for (s32 i = 0; i < 5; i++) {
        LstCtrArg a = {5, u16(i), 1000000, w->x, w->y + 2048, w->z - 4096};
        Task* t = TaskCreate(second, &gTaskDescBosLstCtr, &a);
        if (!t) {
            state.SkipWithError("no projectile");
            return;
        }
        own.push_back(t);
    }
    for (s32 i = 0; i < 32; i++) {
        // In the boss's own pool, which its update steps.
        Task* t = BosLstCreateFal(&w->tasks, BOS_LST_FAL_DEFEAT_SPIRAL, 0xC000 + i * 0x400, 0x1F000, -0x4000, 0, 1,
                                  &w->falCount);
        if (!t) {
            state.SkipWithError("no particle");
            return;
        }
        LstFalWork* f = static_cast<LstFalWork*>(t->work.get());
        // Cancels the x and z velocity left by creation.
        f->vx = f->vz = 0;
    }
    own.push_back(w->task);
    BosLstFldSetBgMode(w->task, BOS_LST_FLD_HORIZON, 1);
    // Runs the battlefield task 64 times before timing, after its horizon mode is set.
    for (int i = 0; i < 64; i++) w->task->desc->update(w->task->work, w->task);
    for (auto _ : state) {
        w->state = BOS_LST_STATE_MOVE;
        w->cardDelay = 0x100000;
        for (s32 i = 0; i < 3; i++) {
            LstState* d = static_cast<LstState*>(w->lstTasks[i]->work.get());
            d->state = BOS_LST_BIT_FIRE;
            d->timer = 5;
            d->obj.hp = 1;
            // The three laser tasks must exist by now, since their work is used without a check.
            for (Task* l : {d->lsrTask.get(), d->lsrTask2.get(), d->lsrTask3.get()}) {
                LstLsrWork* lw = static_cast<LstLsrWork*>(l->work.get());
                lw->state = BOS_LST_LSR_TRAVEL;
                // With the timer back at 0 of 100, a laser does not reach the end of its travel
                // between passes.
                lw->timer = 0;
                lw->duration = 100;
            }
        }
        benchmark::DoNotOptimize(boss->desc->update(w, boss));
        // Particles are not in this list; updating them here too would step them twice a frame.
        for (Task* t : own) benchmark::DoNotOptimize(t->desc->update(t->work, t));
    }
    battle.End();
}
BENCHMARK(BM_FinalBossFrame);

}  // namespace
