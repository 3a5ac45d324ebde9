// One generated room: every stage of MapGenerateRoom (layout, completion,
// pieces, stairs, doors) for the largest room, 48 x 64 cells of layout 3,
// and freeing it. Goal: under 0.5 ms.
#include <benchmark/benchmark.h>

#include "field_cart.h"
#include "game_state.h"
#include "heap.h"
#include "map/map_floor.h"
#include "map/map_generate.h"
#include "map/map_grid.h"
#include "map/map_room_state.h"
#include "random.h"

namespace {

void BM_MapGenerateRoom48x64(benchmark::State& state) {
    SyntheticCart cart;
    PutFieldCart(cart);
    const uint8_t links[4] = {1, 2, 3, 254};
    PutGeneratorFloor(cart, links);
    cart.LoadIntoRom();
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    static MapRoomState room;
    gMapRoomState = &room;
    gMapFloorState.world = 1;
    u32 seed = 1;
    u64 draws = 0;
    for (auto _ : state) {
        SeedRandom(seed++);
        LoadMapForm(9);  // layout 3, 48 columns
        u16 cols = GetRandomMapWidth();
        gMapDrawCount = 0;
        MapGenerateRoom(cols, MAP_ROOM_ROWS);
        draws += gMapDrawCount;
        benchmark::DoNotOptimize(MapCellAt(0, 0));
        MapFreeRoom();
    }
    state.counters["draws"] = benchmark::Counter(double(draws), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MapGenerateRoom48x64)->Unit(benchmark::kMicrosecond);

}  // namespace
