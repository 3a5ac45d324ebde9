// The automatic player's worst frames in the largest generated room (48 x 64
// cells): a door sought across the whole room, the room's cells fetched and
// a search begun afresh every frame (its budget of cells spent, the rest
// left to the next frames), a frame that goes on with a search, and one
// whose search is over (the door is shut in: no way, nor up a wall by its
// ledge, that search's answer kept). Goal: under 50 µs a frame, under 10 µs
// once the way is known. The whole search in one go, twice (the most the
// search costs unspread), for comparison.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bot/bot.h"
#include "bot/field_rules.h"
#include "port/game.h"

namespace {

PortBotGrid sGrid;
PortBotField sField;
PortBotFloor sFloor;

// Open floor with walls that leave a gap at alternate ends every fourth row,
// so the search winds through every cell; the far corner is walled off.
void MakeWindingRoom(PortBotGrid* g) {
    g->cols = 48;
    g->rows = 64;
    for (int y = 0; y < g->rows; y++)
        for (int x = 0; x < g->cols; x++) {
            bool wall = y % 4 == 3 && (y / 4 % 2 ? x != 0 : x != g->cols - 1);
            if (y >= 62 && x >= 46) wall = true;
            g->cells[y * g->cols + x] = {0, 0, uint8_t(!wall)};
        }
    g->cells[63 * 48 + 47].walkable = 1;  // the goal: floor, but shut in
}

const PortGame kBenchGame = {
    .modeName = [] { return "Mode_MapFld"; },
    .botField = [](PortBotField* out) { *out = sField; },
    .botFloor = [](PortBotFloor* out) { *out = sFloor; },
    .botGrid =
        [](PortBotGrid* out) {
            out->cols = sGrid.cols;
            out->rows = sGrid.rows;
            for (int i = 0; i < sGrid.cols * sGrid.rows; i++) out->cells[i] = sGrid.cells[i];
        },
};

// The room and the door across it; the door chosen (and logged) once.
void SeekAcrossTheRoom() {
    setenv("TAVRO_BOT", "1", 1);
    PortBotReset();
    PortSetGame(&kBenchGame);
    MakeWindingRoom(&sGrid);
    sFloor = {};
    sField = {};
    sField.present = 1;
    sField.room = 0;
    sField.savePointTaught = 1;
    sField.x = 16 << 8, sField.y = 8 << 8;
    sField.doors[0] = {PORT_BOT_DOOR_PRESENT, 47, 63, 1};
    PortBotKeys(1);
}

uint32_t NextFrame(uint32_t* frame) {
    if (*frame % 150 == 0) ++*frame;  // not the log frames
    PortBot::gBotDoor.noProgress = PortBot::gBotDoor.doorSince = PortBot::gBotDoor.doorFrames =
        0;                              // never give the door up
    PortBot::gBotFrame.stillSince = 0;  // nor stop for a road standing still
    return (*frame)++;
}

void BM_BotKeysBeginningASearchAcrossTheRoom(benchmark::State& state) {
    SeekAcrossTheRoom();
    uint32_t frame = 2;
    for (auto _ : state) {
        PortBot::ForgetPaths();  // as in a new room: nothing found yet
        benchmark::DoNotOptimize(PortBotKeys(NextFrame(&frame)));
    }
    PortSetGame(nullptr);
}
BENCHMARK(BM_BotKeysBeginningASearchAcrossTheRoom)->Unit(benchmark::kMicrosecond);

void BM_BotKeysGoingOnWithASearch(benchmark::State& state) {
    SeekAcrossTheRoom();
    uint32_t frame = 2;
    for (auto _ : state) {
        state.PauseTiming();
        PortBot::ForgetPaths();
        PortBotKeys(NextFrame(&frame));  // the search begun, its first budget spent
        state.ResumeTiming();
        benchmark::DoNotOptimize(PortBotKeys(NextFrame(&frame)));
    }
    PortSetGame(nullptr);
}
BENCHMARK(BM_BotKeysGoingOnWithASearch)->Unit(benchmark::kMicrosecond);

void BM_BotKeysOnAKnownWay(benchmark::State& state) {
    SeekAcrossTheRoom();
    uint32_t frame = 2;
    for (int i = 0; i < 8; i++) PortBotKeys(NextFrame(&frame));  // the search over
    for (auto _ : state) benchmark::DoNotOptimize(PortBotKeys(NextFrame(&frame)));
    PortSetGame(nullptr);
}
BENCHMARK(BM_BotKeysOnAKnownWay)->Unit(benchmark::kMicrosecond);

void BM_TwoFullSearches(benchmark::State& state) {
    MakeWindingRoom(&sGrid);
    int nx, ny, jump;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PortBot::NextCell(sGrid, 0, 0, 47, 63, &nx, &ny, &jump, nullptr, {}));
        benchmark::DoNotOptimize(PortBot::NextCell(sGrid, 0, 0, 47, 63, &nx, &ny, &jump, nullptr, {}));
    }
}
BENCHMARK(BM_TwoFullSearches)->Unit(benchmark::kMicrosecond);

}  // namespace
