// Furnishing a room: the worst case, 48 columns whose every cell a finder
// visits and refuses, with 16 placements in the list that the crowding rule
// walks at every candidate, for 16 finder runs; and a real 48-column room
// furnished whole. Goal: under 2 ms.
#include <benchmark/benchmark.h>

#include "field_cart.h"
#include "game_state.h"
#include "heap.h"
#include "map/map_floor.h"
#include "map/map_generate.h"
#include "map/map_gmk.h"
#include "map/map_grid.h"
#include "map/map_room_state.h"
#include "random.h"

namespace {

void LoadCart() {
    SyntheticCart cart;
    PutFieldCart(cart);
    const uint8_t links[4] = {1, 2, 3, 254};
    PutGeneratorFloor(cart, links);
    cart.LoadIntoRom();
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
}

MapRoomState& Room() {
    static MapRoomState room;  // below 4 GiB
    return room;
}

void BM_FurnishWorstRoom(benchmark::State& state) {
    LoadCart();
    gMapRoomState = &Room();
    gMapFloorState.world = 1;
    MapAllocGrid(48, MAP_ROOM_ROWS);
    MapSetGridSize(48, MAP_ROOM_ROWS);
    MapSetRowBounds(0, MAP_ROOM_ROWS - 1);
    Room().topRow = 0;
    Room().bottomRow = MAP_ROOM_ROWS - 1;
    // Floor everywhere, every cell kept clear: each candidate passes the
    // crowding walk and is refused by its shape.
    for (s16 y = 0; y < MAP_ROOM_ROWS; y++)
        for (s16 x = 0; x < 48; x++) {
            MapCell* c = MapCellAt(x, y);
            MapCellSetType(c, MAP_CELL_TYPE_FLOOR, -0x8000);
            c->lowerZ = 0;
            c->flags = MAP_CELL_FLAG_KEEP_CLEAR;
        }
    GetMapPlatform(0)->left = 0;
    GetMapPlatform(0)->right = 48;
    GetMapPlatform(0)->z = 0;
    MapGmkBeginPlacements();
    FldPos far{-100 * 8192, 0, 0, 0};  // never near any cell
    for (int i = 0; i < MAP_GMK_PLACEMENT_COUNT; i++) MapGmkAddPlacement(&gMapGmkDefs[0], 0, &far);
    for (auto _ : state) {
        for (u8 i = 0; i < 16; i++) {
            FldPos pos{};
            benchmark::DoNotOptimize(MapGmkFindSpot(&pos, u8(i % MAP_GMK_FINDER_COUNT)));
        }
    }
    MapGmkFreePlacements();
    MapFreeRoom();
}
BENCHMARK(BM_FurnishWorstRoom)->Unit(benchmark::kMicrosecond);

void BM_FurnishRoom48(benchmark::State& state) {
    LoadCart();
    gMapRoomState = &Room();
    gMapFloorState.world = 1;
    u32 seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        SeedRandom(seed++);
        LoadMapForm(9);  // layout 3, 48 columns
        u16 cols = GetRandomMapWidth();
        Room().roomType = 10;
        MapGenerateRoom(cols, MAP_ROOM_ROWS);
        state.ResumeTiming();
        MapGmkInitRoom();
        state.PauseTiming();
        MapGmkFreePlacements();
        MapFreeRoom();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FurnishRoom48)->Unit(benchmark::kMicrosecond);

}  // namespace
