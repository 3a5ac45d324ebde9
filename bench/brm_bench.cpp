// One picture-book frame of the map, the camera, the player's walking rules,
// Bramble's search over 40 attraction nodes and the collision pass.
#include <benchmark/benchmark.h>

#include "bg.h"
#include "brm/brm_keldan.h"
#include "brm/brm_map.h"
#include "brm/brm_map_tables.h"
#include "brm/brm_node.h"
#include "btl/btl_collider.h"
#include "btl/btl_space.h"
#include "engine_reset.h"
#include "gba/io_reg.h"
#include "key.h"
#include "port/memory.h"

namespace {

constexpr s32 PX(s32 v) { return v * 256; }

u16 sGround[32 * 32];
BrmPos sSpots[40];
BrmNode sNodes[40];
Collider sColliders[8];

void BM_BrmFrame(benchmark::State& state) {
    ResetDisplayEngineForTest();
    for (u16& t : sGround) t = 1;
    for (auto* table : {gBrmBg3MapBlocks, gBrmBg1MapBlocks, gBrmBg2MapBlocks})
        for (u32 i = 0; i < BRM_MAP_BLOCK_COUNT; i++) table[i] = sGround;
    for (s32 bg : {3, 1, 2}) SetBgMapBlocks(bg, gBrmBg3MapBlocks, BRM_MAP_BLOCKS_W, BRM_MAP_BLOCKS_H);
    BrmPos bramble = {PX(1000), PX(800), 0, 0};
    gBramblePos = &bramble;
    gBrmActor = {};
    gBrmActor.pos = {PX(1020), PX(810), 0, 0};
    SetBrmCameraFocus(gBrmActor.pos.x, gBrmActor.pos.y);
    CenterBrmCameraAtInit();
    InitBrmNodes();
    for (int i = 0; i < 40; i++) {
        sSpots[i] = {bramble.x + PX((i % 8) * 30 - 100), bramble.y + PX((i / 8) * 30 - 60), 0, 0};
        AddBrmNode(&sNodes[i], u16(500 + i * 37), &sSpots[i]);
    }
    ColliderPoolsInit();
    for (int i = 0; i < 8; i++) {
        ColliderInit(&sColliders[i], i == 0 ? COLLIDER_TYPE_PLAYER : COLLIDER_TYPE_BRAMBLE_OBJECT, 10, 16);
        ColliderSetPosition(&sColliders[i], PX(1000 + i * 15), PX(1600 + i * 10), 0);
    }
    ResetKeyState();
    u32 frame = 0;
    for (auto _ : state) {
        u16 keys = (frame++ / 60) & 1 ? DPAD_LEFT : DPAD_RIGHT;
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        UpdateKeyState();
        s32 ox = gBrmActor.pos.x, oy = gBrmActor.pos.y;
        UpdateBrmActorAngle(&gBrmActor);
        StepBrmKeldanWalkSpeed(&gBrmActor, true);
        MoveBrmActor(&gBrmActor);
        ConstrainBrmActorMove(&gBrmActor, ox, oy);
        SetBrmCameraFocus(gBrmActor.pos.x, gBrmActor.pos.y + gBrmActor.pos.z);
        UpdateBrmCameraCenter();
        ScrollBrmCamera();
        ScrollBrmLayers();
        benchmark::DoNotOptimize(FindBrambleTargetNode(&bramble));
        ColliderUpdateAll();
    }
    gBramblePos = nullptr;
}
BENCHMARK(BM_BrmFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    PortMemoryInit();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
