// One all-map frame (mode update with its tasks, drawing included) in ACTIVE
// on a floor of 32 visited rooms with the door panel open; goal under 40 us.
#include <benchmark/benchmark.h>

#include "btl_cards.h"
#include "engine_reset.h"
#include "fade.h"
#include "floor_fixture.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "intr.h"
#include "menu/allmap.h"
#include "menu_cart.h"
#include "mode_table.h"
#include "sprite.h"

namespace {

// Four rows of eight rooms: down-right along a row, down-left to the next row.
FloorGraph LatticeGraph() {
    FloorGraph g;
    for (auto& room : g.links) room.fill(MAP_ROOM_NONE);
    for (u8 r = 0; r < 4; r++)
        for (u8 c = 0; c < 8; c++) {
            const u8 id = u8(r * 8 + c);
            if (c < 7) g.links[id][MAP_DOOR_SIDE_DOWN_RIGHT] = u8(id + 1), g.links[id + 1][MAP_DOOR_SIDE_UP_LEFT] = id;
            if (r < 3) g.links[id][MAP_DOOR_SIDE_DOWN_LEFT] = u8(id + 8), g.links[id + 8][MAP_DOOR_SIDE_UP_RIGHT] = id;
        }
    g.eventDoors.clear();
    return g;
}

void Frame() {
    FadeUpdate();
    gSpriteWork->entryCount = 0;
    gModeAllmap.update();
}

void BM_AllmapFramePanelOpen32Rooms(benchmark::State& state) {
    SyntheticCart cart;
    PutFloorRecords(cart);
    PutFloorGraph(cart, false, 2, LatticeGraph());
    PutFieldMenuScreensArt(cart);
    cart.LoadIntoRom();
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    ResetDisplayEngineForTest();
    InitIntrTable();  // the mode installs its VCount split
    ResetGameState();
    FloorStateBuilder floor;
    for (u8 room = 0; room < 32; room++) floor.Created(room, FLOOR_ROOM_FLAG_VISITED);
    floor.At(9, MAP_DOOR_SIDE_DOWN_LEFT).Apply();
    FeedKeys(0);
    gModeAllmap.init(0);
    for (int f = 0; f < 300 && !(gAllmapModeState == ALLMAP_MODE_STATE_ACTIVE && gAllmapPushaWork); f++) Frame();
    FeedKeys(A_BUTTON);
    Frame();
    FeedKeys(0);
    for (int f = 0; f < 12; f++) Frame();
    for (auto _ : state) {
        Frame();
        benchmark::DoNotOptimize(gSpriteWork->entryCount);
    }
    state.counters["active"] = gAllmapModeState == ALLMAP_MODE_STATE_ACTIVE;
    state.counters["panel"] = IsAllmapDoorinfoOpen();
    state.counters["sprites"] = gSpriteWork->entryCount;
    gModeAllmap.exit();
}
BENCHMARK(BM_AllmapFramePanelOpen32Rooms)->Unit(benchmark::kMicrosecond);

}  // namespace
