// The field menus' costs: a world's decor (8 layer-1 and 8 layer-2 rules)
// over a 48-column room, goal under 1 ms; one frame (update and draw) of the
// pause menu resting in a 1920 x 1080 wide view, goal under 50 us.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine_reset.h"
#include "field_cart.h"
#include "game_state.h"
#include "gba/memory.h"
#include "heap.h"
#include "map/fld_scene.h"
#include "map/map_decor.h"
#include "map/map_floor.h"
#include "map/map_generate.h"
#include "map/map_grid.h"
#include "map/map_menu.h"
#include "map/map_room_state.h"
#include "random.h"
#include "sprite.h"
#include "video/window.h"

namespace {

constexpr u32 kRules1 = 0x09FAA000u, kRules2 = 0x09FAA100u, kPattern1 = 0x09FAA200u, kPattern2 = 0x09FAA300u,
              kChoices = 0x09FAA400u, kSheet = 0x09FAB000u;

// Rules that fit many anchors of a built room: any BG3 over an empty BG2, and
// an empty BG1; a third of the fitting anchors take one of two decors.
void PutDecorRules(SyntheticCart& cart) {
    const MapCellPattern p1[] = {{0, 0, 7, 0, 0, 0xC, 0}, {1, 0, 7, 0, 0, 0xC, 0}, {0, 0, 255, 0, 0, 0, 0}};
    cart.PutBytes(kPattern1, p1, sizeof p1);
    const u8 p2[] = {0, 0, 0, 0, 1, 0, 0, 0, 255, 0, 0, 0};
    cart.PutBytes(kPattern2, p2, sizeof p2);
    const MapDecorChoice c[] = {{50, 0, 0, 2, 1, 0, {0, 0}}, {100, 2, 0, 2, 2, 2, {0, 0}}};
    cart.PutBytes(kChoices, c, sizeof c);
    for (u32 i = 0; i < 8; i++) {
        const MapDecorRule r1 = {kPattern1, 2, 1, 30, 0, kChoices, kSheet};
        const MapDecorRule r2 = {kPattern2, 2, 2, 30, 0, kChoices, kSheet};
        cart.PutBytes(kRules1 + i * 16, &r1, 16);
        cart.PutBytes(kRules2 + i * 16, &r2, 16);
    }
}

void BM_MapDecor48Columns(benchmark::State& state) {
    SyntheticCart cart;
    PutFieldCart(cart);
    const uint8_t links[4] = {1, 2, 3, 254};
    PutGeneratorFloor(cart, links);
    PutDecorRules(cart);
    cart.LoadIntoRom();
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    static MapRoomState room;
    gMapRoomState = &room;
    gMapFloorState.world = 1;
    SeedRandom(7);
    LoadMapForm(9);  // layout 3, 48 columns
    u16 cols = GetRandomMapWidth();
    room.cols = cols;  // as the room task sets them
    room.rows = MAP_ROOM_ROWS;
    MapGenerateRoom(cols, MAP_ROOM_ROWS);
    std::vector<MapCell> kept(gMapGridStore.cells, gMapGridStore.cells + u32(cols) * MAP_ROOM_ROWS);
    u64 draws = 0;
    for (auto _ : state) {
        memcpy(gMapGridStore.cells, kept.data(), kept.size() * sizeof(MapCell));
        gMapDrawCount = 0;
        MapApplyLayer1DecorRules(kRules1);
        MapApplyLayer2DecorRules(kRules2);
        draws += gMapDrawCount;
        benchmark::DoNotOptimize(MapCellAt(0, 0));
    }
    state.counters["cols"] = cols;
    state.counters["draws"] = benchmark::Counter(double(draws), benchmark::Counter::kAvgIterations);
    MapFreeRoom();
}
BENCHMARK(BM_MapDecor48Columns)->Unit(benchmark::kMicrosecond);

void BM_PauseMenuFrameWide(benchmark::State& state) {
    SyntheticCart cart;
    PutFieldCart(cart);
    cart.LoadIntoRom();
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    ResetDisplayEngineForTest();
    gPortOverlayW = 286;  // a 16:9 window keeps 160 lines: 286 columns
    static FieldState field;
    static MapRoomState room;
    field = FieldState{};
    room = MapRoomState{};
    gFieldState = &field;
    gMapRoomState = &room;
    TaskPoolInit(&field.tasks, 4);
    TaskPoolInit(&field.tasks2, 1);
    gGameState = GameState{};
    gGameState.mapMenuCursor = MAP_MENU_CLOSED;
    Task* menu = TaskCreate(&field.tasks, &gTaskDescMapMenu, nullptr);
    for (int i = 0; i < 40; i++) TaskPoolUpdate(&field.tasks);  // slid in, waiting for input
    for (auto _ : state) {
        gSpriteWork->entryCount = 0;
        TaskPoolUpdate(&field.tasks);
        TaskPoolDraw(&field.tasks);
        benchmark::DoNotOptimize(gSpriteWork->entryCount);
    }
    state.counters["sprites"] = gSpriteWork->entryCount;
    state.counters["alive"] = IsTaskActive(menu);
    TaskPoolDestroy(&field.tasks);
    gFieldState = nullptr;
    gMapRoomState = nullptr;
}
BENCHMARK(BM_PauseMenuFrameWide)->Unit(benchmark::kMicrosecond);

}  // namespace
