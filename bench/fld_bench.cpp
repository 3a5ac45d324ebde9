// The field scene: one frame of the scene (update and draw of the pools, the
// player walking, the camera streaming a column and a row), goal under 30 us;
// one field frame with eight enemies, their shadows and the spawner besides
// the player, goal under 50 us;
// and the wide-view tile source MapWorldTile, goal under 10 ns a call (a
// 1920 x 1080 view asks about 95,000 margin tiles a frame).
#include <benchmark/benchmark.h>

#include "bg.h"
#include "engine_reset.h"
#include "field_cart.h"
#include "fld_player_cart.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "key.h"
#include "map/fld_player.h"
#include "map/fld_scene.h"
#include "map/map_enm.h"
#include "map/map_floor.h"
#include "map/map_generate.h"
#include "map/map_grid.h"
#include "port_bot_query.h"
#include "random.h"
#include "sprite.h"
#include "vtrans.h"

namespace {

FieldState sField;
MapRoomState sRoom;

// A 48-column room of world 1 with the scene around it and the player in it.
void SetUpRoom() {
    static bool done = false;
    if (done) return;
    done = true;
    SyntheticCart cart;
    PutFieldCart(cart);
    const uint8_t links[4] = {1, 2, 3, 254};
    PutGeneratorFloor(cart, links);
    PutFldPlayerAnims(cart);
    PutFieldSprites(cart);
    cart.LoadIntoRom();
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    ResetDisplayEngineForTest();
    gFieldState = &sField;
    gMapRoomState = &sRoom;
    gMapFloorState.world = 1;
    InitFieldState();
    SetupBg(3, 0, FLD_BG3_SCREEN, 0);
    SetupBg(2, 0, FLD_BG2_SCREEN, 0);
    SetupBg(1, 2, FLD_BG1_SCREEN, 0);
    SeedRandom(3);
    LoadMapForm(9);  // layout 3, 48 columns
    MapGenerateRoom(48, MAP_ROOM_ROWS);
    sField.tileCols = 48 * 4;
    sField.tileRows = 128;
    sField.spawnX = 24 * 8192;
    sField.spawnY = 40 * 4096;
    TaskCreate(&sField.tasks2, &gTaskDescFldKeldan, nullptr);
    MapSetCameraTarget(FLD_VIEW_OFFSET_X, 20 * 4096);
    MapSnapCamera();
    FlushDma3Queue();
}

void BM_FieldFrame(benchmark::State& state) {
    SetUpRoom();
    s32 tx = FLD_VIEW_OFFSET_X, ty = 20 * 4096, step = 16 * 256;
    long strips = 0;
    for (auto _ : state) {
        REG_KEYINPUT = u16(~DPAD_RIGHT & KEYS_MASK);
        UpdateKeyState();
        UpdateMapField();
        DrawMapField();
        // A target far ahead moves the camera 8 pixels on both axes: a column and a row.
        tx += step;
        ty += step / 2;
        if (tx > 40 * 8192 || tx < FLD_VIEW_OFFSET_X) step = -step;
        if (ty > 50 * 4096) ty = 20 * 4096;
        MapUpdateCamera(tx, ty);
        strips += gDma3Requests->fillCount;
        SortSprites();
        UpdateSpriteOam();
        FlushDma3Queue();
    }
    state.counters["strips"] = benchmark::Counter(double(strips), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);

// Eight hovering flyers (each with its shadow) around a standing player; a
// battle a touch would start is called off so the enemies keep running.
void BM_FieldFrameEightEnemies(benchmark::State& state) {
    SetUpRoom();
    ColliderPoolsInit();
    gMapFloorState.room = 0;
    gMapFloorState.rooms[0].enemiesLeft = 8;
    sRoom.roomType = 1;
    MapEnmInitRoom();
    const FldPos& p = sField.actor.fieldPosition;
    auto refill = [&] {
        for (int i = MapEnmGetCount(); i < 8; i++) {
            FldPos at{p.x + (i - 4) * 6144, p.y - 4096 + (i % 3) * 4096, p.z - 8192, p.ground};
            MapEnmArgs args{gMapEnmDefs[1], nullptr, at, 0, 0};
            TaskCreate(&sField.tasks4, args.def->desc, &args);
        }
    };
    refill();
    for (auto _ : state) {
        if (MapEnmGetCount() < 8) {
            state.PauseTiming();
            refill();
            state.ResumeTiming();
        }
        REG_KEYINPUT = KEYS_MASK;
        UpdateKeyState();
        UpdateMapField();
        DrawMapField();
        ColliderUpdateAll();
        MapEnmUpdateSpawner();
        sRoom.flags &= ~u32(ROOM_FLAG_START_BATTLE | ROOM_FLAG_ENEMY_STRUCK | ROOM_FLAG_ATTACK_HIT);
        sField.flags &= ~u32(FIELD_FLAG_FREEZE_ENEMIES);
        MapUpdateCamera(p.x, p.y + p.z);
        SortSprites();
        UpdateSpriteOam();
        FlushDma3Queue();
    }
    state.counters["enemies"] = MapEnmGetCount();
    TaskPoolDestroy(&sField.tasks4);
    TaskPoolInit(&sField.tasks4, MAP_ENM_POOL_SIZE);
}
BENCHMARK(BM_FieldFrameEightEnemies)->Unit(benchmark::kMicrosecond);

void BM_MapWorldTile(benchmark::State& state) {
    SetUpRoom();
    int sum = 0;
    int tx = -40, ty = -20;
    for (auto _ : state) {
        sum += MapWorldTile(2, tx, ty);
        if (++tx > 240) {
            tx = -40;
            if (++ty > 150) ty = -20;
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_MapWorldTile)->Unit(benchmark::kNanosecond);

// The automatic player's standing point on a rim (a wall top whose floor
// is only part of the cell): the probes over the cell and its margin, three
// rims in turn so that no kept answer serves.
void BM_BotCellAimOnARim(benchmark::State& state) {
    SetUpRoom();
    int rims[3][2], found = 0;
    for (int i = 0; i < int(gMapGridStore.cols) * int(gMapGridStore.rows) && found < 3; i++) {
        const MapCell& c = gMapGridStore.cells[i];
        if (c.type != MAP_CELL_TYPE_BACK_WALL_TOP || c.upperZ == c.lowerZ) continue;
        rims[found][0] = i % gMapGridStore.cols, rims[found][1] = i / gMapGridStore.cols;
        found++;
    }
    if (found < 3) {
        state.SkipWithError("fewer than three rims in the room");
        return;
    }
    int sum = 0, turn = 0;
    for (auto _ : state) {
        int x = 0, y = 0;
        sum += BotCellAim(rims[turn][0], rims[turn][1], &x, &y) + x + y;
        turn = (turn + 1) % 3;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_BotCellAimOnARim)->Unit(benchmark::kMicrosecond);

}  // namespace
