// One picture-book frame of the world's own tasks on the synthetic plain map:
// the player walking back and forth (with his shadow), the map task with its
// camera and layers, Bramble's search over 40 attraction nodes besides the
// player's, the collision pass and the draw. Goal under 30 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bg.h"
#include "brm/brm_bramble.h"
#include "brm/brm_keldan.h"
#include "brm/brm_map.h"
#include "brm/brm_map_task.h"
#include "brm/brm_node.h"
#include "brm/brm_tasks.h"
#include "brm_cart.h"
#include "btl/btl_collider.h"
#include "engine_reset.h"
#include "fld_player_cart.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "key.h"
#include "sprite.h"

namespace {

constexpr s32 PX(s32 v) { return v * 256; }

BrmPos sBramble;
BrmPos sSpots[40];
BrmNode sNodes[40];
Collider sColliders[8];
TaskPool sPool;

void SetUpWorld() {
    SyntheticCart cart;
    PutBrmCart(cart);
    PutFieldSprites(cart);
    cart.LoadIntoRom();
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    ResetDisplayEngineForTest();
    SetBgMode0();
    SetupBg(3, 0, 28, 0);
    SetupBg(1, 0, 29, 0);
    SetupBg(2, 2, 30, 0);
    ColliderPoolsInit();
    InitBrmNodes();
    gBrmState = {};
    gBrmState.pos2 = {PX(1020), PX(810), 0, 0};
    gBrmState.pos = {PX(1000), PX(800), 0, 0};
    TaskPoolInit(&sPool, 4);
    TaskCreate(&sPool, &gTaskDescBrmKeldan, nullptr);
    TaskCreate(&sPool, &gTaskDescBrmMap, nullptr);
    sBramble = gBrmState.pos;
    for (int i = 0; i < 40; i++) {
        sSpots[i] = {sBramble.x + PX((i % 8) * 30 - 100), sBramble.y + PX((i / 8) * 30 - 60), 0, 0};
        AddBrmNode(&sNodes[i], u16(500 + i * 37), &sSpots[i]);
    }
    for (int i = 0; i < 8; i++) {
        ColliderInit(&sColliders[i], COLLIDER_TYPE_BRAMBLE_OBJECT, 10, 16);
        ColliderSetPosition(&sColliders[i], PX(900 + i * 40), PX(700), 0);
    }
    ResetKeyState();
    TaskPoolUpdate(&sPool);  // the placed objects' stand-ins end
}

void BM_BrmFrame(benchmark::State& state) {
    SetUpWorld();
    u32 frame = 0;
    s32 lowX = gBrmActor.pos.x, highX = lowX;
    for (auto _ : state) {
        u16 keys = (frame++ / 60) & 1 ? DPAD_LEFT : DPAD_RIGHT;
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        UpdateKeyState();
        TaskPoolUpdate(&sPool);
        benchmark::DoNotOptimize(FindBrambleTargetNode(&sBramble));
        ColliderUpdateAll();
        TaskPoolDraw(&sPool);
        SortSprites();
        UpdateSpriteOam();
        if (gBrmActor.pos.x < lowX) lowX = gBrmActor.pos.x;
        if (gBrmActor.pos.x > highX) highX = gBrmActor.pos.x;
    }
    state.counters["walked_px"] = double((highX - lowX) >> 8);  // he does walk
    state.counters["scroll_x"] = double(s16(gBrmScrollX));
    TaskPoolDestroy(&sPool);
}
BENCHMARK(BM_BrmFrame)->Unit(benchmark::kMicrosecond);

// The busiest frame, without drawing: the cabbage game with 32 bouncing
// cabbages, the bear walking between the attraction nodes (bear_walking: his
// share of frames), the player walking back and forth and the
// map's whole pool of placed objects. Goal under 200 us.
Task* sCabbages[32];
TaskPool sCabbagePool;

u32 CountTasks(TaskPool* pool) {
    u32 n = 0;
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        n++;
    return n;
}

void BM_BrmBusiestFrame(benchmark::State& state) {
    SetUpWorld();
    SetBrmEventDone(BRM_EVENT_WAGON);
    Task* map = nullptr;
    for (Task* t = static_cast<Task*>(ListPoolFirst(&sPool.head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == &gTaskDescBrmMap) map = t;
    TaskCreate(&sPool, &gTaskDescBrmBramble, nullptr);
    TaskPoolInit(&sCabbagePool, 32);
    for (Task*& t : sCabbages) t = TaskCreate(&sCabbagePool, &gTaskDescBrmCabbage, nullptr);
    u32 frames = 0, walking = 0;
    for (auto _ : state) {
        u16 keys = (frames / 60) & 1 ? DPAD_LEFT : DPAD_RIGHT;
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        UpdateKeyState();
        gBrambleGauge = BRM_GAUGE_FULL;  // he never tires
        TaskPoolUpdate(&sPool);
        TaskPoolUpdate(&sCabbagePool);
        ColliderUpdateAll();
        for (Task*& t : sCabbages)
            if (t == nullptr || !IsTaskActive(t)) t = TaskCreate(&sCabbagePool, &gTaskDescBrmCabbage, nullptr);
        frames++;
        walking += GetBrambleAction() == BRAMBLE_ACTION_WALK;
    }
    u32 alive = 0;
    for (Task* t : sCabbages) alive += t != nullptr && IsTaskActive(t);
    state.counters["cabbages"] = double(alive);
    state.counters["map_tasks"] = map ? double(CountTasks(&static_cast<BrmMapWork*>(map->work.get())->tasks)) : 0.0;
    state.counters["bear_walking"] = frames ? double(walking) / frames : 0.0;
    TaskPoolDestroy(&sCabbagePool);
    TaskPoolDestroy(&sPool);
}
BENCHMARK(BM_BrmBusiestFrame)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace
