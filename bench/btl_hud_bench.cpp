// Drawing the whole battle HUD in one frame: a ring of 7 cards (one premium,
// one tilted), the enemy and player HP gauges, 4 pops and 8 shadows (half of
// the bodies in the air); the goal is under 20 µs a frame.
#include <benchmark/benchmark.h>

#include <cstring>

#include "btl/btl_hud.h"
#include "btl/btl_work.h"
#include "btl_fixture.h"
#include "card/card_battle.h"
#include "card/card_display.h"
#include "heap.h"
#include "mode.h"
#include "sprite.h"

namespace {

// Builds the HUD's tasks once and then times only their drawing. SetUpHud fills one pool with
// cards, gauges, shadows and pops, and BM_BattleHudDraw draws that pool without updating it
// between iterations. Positions are in 1/256 pixel, so 200 * PX is 51200.
constexpr s32 PX = 256;

// The ring and slots share the pool's heap block because the card tasks are given pointers to them
// and are drawn after SetUpHud returns.
struct Hud {
    TaskPool tasks;
    ListPool ring;
    CardSlot slots[7];
};

Hud* SetUpHud(BattleStepper* battle) {
    battle->Begin(0);
    Hud* h = static_cast<Hud*>(EwramAlloc(sizeof(Hud)));
    memset(h, 0, sizeof *h);
    TaskPoolInit(&h->tasks, 32);
    ListPoolInit(&h->ring);
    CreateCardBattleState();
    static constexpr u32 kCards[7] = {0x0003, 0x8015, 0x000C, 0x00B4, 0x017F, 0x0020, 0x0041};
    for (u16 i = 0; i < 7; i++) {
        h->slots[i] = {kCards[i], i, 0, 0, 0, 0, 0};
        CardDisplayArgs args = {&h->ring, &h->slots[i], 0, i, 0, 0};
        Task* t = TaskCreate(&h->tasks, &gTaskDescCardKeldan, &args);
        CardDisplayWork* d = static_cast<CardDisplayWork*>(t->work.get());
        d->swingAngle = d->swingAngleTarget = 8192;
        // Current and target angles are equal, so no turn is pending. Cards lie 2048 apart: card 0
        // at -8192, card 4 at 0, card 6 at 4096.
        d->ringAngle = d->ringAngleTarget = -8192 + 2048 * i;
        d->flags |= CARD_DISP_FLAG_VISIBLE;
        if (i == 3) d->angle = 12;
    }
    gBtlWork->actor = battle->AddBody(200 * PX, 360 * PX);
    gBtlWork->actor2 = battle->AddBody(300 * PX, 360 * PX);
    gBtlWork->actor2->maxHp = 900;
    gBtlWork->actor2->hp = 700;
    TaskCreate(&h->tasks, &gTaskDescBtlHpenm, nullptr);
    TaskCreate(&h->tasks, &gTaskDescBtlHpply, nullptr);
    for (int i = 0; i < 8; i++) {
        BtlObj* b = battle->AddBody((150 + 30 * i) * PX, (350 + 6 * i) * PX, i % 2 ? -24 * PX : 0);
        b->shadowPriority = u16(100 + i);
        TaskCreate(&h->tasks, &gTaskDescBtlShadow, b);
    }
    for (int i = 0; i < 10; i++) {  // cards settle and load; gauges take their bodies
        ModeFlushDisplay();
        TaskPoolUpdate(&h->tasks);
    }
    // Created after the ten updates, so the pops are drawn without having been updated.
    for (s16 i = 0; i < 4; i++) {
        BtlPopArgs pop = {(180 + 20 * i) * PX, 360 * PX, -32 * PX, i == 3 ? s16(4) : s16(2 * i)};
        TaskCreate(&h->tasks, i == 3 ? &gTaskDescBtlPopCb : &gTaskDescBtlPop, &pop);
    }
    return h;
}

void BM_BattleHudDraw(benchmark::State& state) {
    BattleStepper battle;
    Hud* h = SetUpHud(&battle);
    SpriteWork* w = gSpriteWork;
    for (auto _ : state) {
        // No display flush runs in this loop, so the counters are reset by hand; otherwise entries
        // would pile up from one iteration to the next.
        w->entryCount = 0;
        w->affineCount = 0;
        w->sortLo = 0;
        StepCardBattleStateGfx(gCardBattleState);
        TaskPoolDraw(&h->tasks);
        benchmark::DoNotOptimize(w->entryCount);
    }
    state.counters["sprites"] = w->entryCount;
    battle.End();
}
BENCHMARK(BM_BattleHudDraw);

}  // namespace
