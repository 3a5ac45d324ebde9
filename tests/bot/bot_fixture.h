// The automatic player's tests over a game of their own: its queries answer
// from a record the test fills (the mode, the field, the floor, the room's
// cells), with ASCII rooms and small floor graphs to fill it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bot/bot.h"
#include "bot/field_rules.h"
#include "port/bot.h"
#include "port/frame.h"
#include "port/game.h"

namespace BotFixture {

using namespace PortBot;

// clang-format off
enum : uint16_t {
    A = PORT_BOT_KEY_A, B = PORT_BOT_KEY_B, RIGHT = PORT_BOT_KEY_RIGHT, LEFT = PORT_BOT_KEY_LEFT,
    UP = PORT_BOT_KEY_UP, DOWN = PORT_BOT_KEY_DOWN,
};
// clang-format on

struct GameFldPos {  // the game's FldPos (8.8)
    int32_t x, y, z, ground;
};
inline FldPos* AsFld(GameFldPos* p) { return reinterpret_cast<FldPos*>(p); }

// ---- The stand-in game ----

struct StandIn {
    const char* mode = "none";
    PortBotBattle battle{};
    PortBotField field{};
    PortBotFloor floor{};
    PortBotStatus status{3, 1, 0, 2, 5, 80, -1, 0, -1};
    PortBotBramble bramble{};
    int aimX = 16, aimY = 8, aimCell = -1;  // the standing point given, the cell last asked (x * 100 + y)
    int noAimCell = -1;                     // a cell (x * 100 + y) with no point to stand on
    int unreachedCell = -1;                 // a cell (x * 100 + y) the player's floor does not join
    int fallX = 1 << 20, fallY = 1 << 20;   // the player falls at a point this far right or down on the screen
};
inline StandIn sGame;
inline PortBotGrid sGrid;

inline const PortGame kStandInGame = {
    .modeName = [] { return sGame.mode; },
    .botBattle = [](PortBotBattle* out) { *out = sGame.battle; },
    .botStatus = [](PortBotStatus* out) { *out = sGame.status; },
    .botField = [](PortBotField* out) { *out = sGame.field; },
    .botFloor = [](PortBotFloor* out) { *out = sGame.floor; },
    .botGrid = [](PortBotGrid* out) { *out = sGrid; },
    .botCellAim =
        [](int cx, int cy, int* x, int* y) {
            sGame.aimCell = cx * 100 + cy;
            *x = sGame.aimX, *y = sGame.aimY;
            return cx * 100 + cy == sGame.noAimCell ? 0 : 1;
        },
    .botCellReached = [](int, int, int, int cx, int cy) { return cx * 100 + cy == sGame.unreachedCell ? 0 : 1; },
    .botFallsAt = [](int x, int y, int) { return x >= sGame.fallX || y >= sGame.fallY ? 1 : 0; },
    .botBramble = [](PortBotBramble* out) { *out = sGame.bramble; },
};

// An ASCII room: '#' no floor, '.' floor at 0, '1'/'2'/'3'/'6'/'5' raised 8/16/48/64/80 pixels,
// 'L' lowered 16 ('E' such a floor an edge runs through), 'D' lowered 48, 'S' stairs raised 8, 's' a stair cell of a
// wall (climbed, not walked), 'J' a jump pad at 0, 'K' one raised 16, 'o' a floor a gimmick stands on, '@' such a floor
// its body covers the middle of, '%' one it covers whole, 'r' a rim over a drop at 0, 'R' such a rim atop stairs.
inline void MakeGrid(PortBotGrid* g, const std::vector<std::string>& rows) {
    g->rows = int(rows.size());
    g->cols = int(rows[0].size());
    for (int y = 0; y < g->rows; y++)
        for (int x = 0; x < g->cols; x++) {
            PortBotCell& c = g->cells[y * g->cols + x];
            const char ch = rows[size_t(y)][size_t(x)];
            c = {0, 0, uint8_t(ch != '#' && ch != 's')};
            if (ch == 's') c.flags = PORT_BOT_CELL_STAIRS;
            if (ch == 'L' || ch == 'E') c.z = 16;
            if (ch == 'D') c.z = 48;
            if (ch == '1' || ch == 'S') c.z = -8;
            if (ch == '2') c.z = -16;
            if (ch == '3') c.z = -48;
            if (ch == '6') c.z = -64;
            if (ch == '5') c.z = -80;
            if (ch == 'S') c.flags = PORT_BOT_CELL_STAIRS;
            if (ch == 'J') c.flags = PORT_BOT_CELL_JUMP_PAD;
            if (ch == 'K') c = {-16, PORT_BOT_CELL_JUMP_PAD, 1};
            if (ch == 'o') c.flags = PORT_BOT_CELL_OBJECT;
            if (ch == '@') c.flags = PORT_BOT_CELL_OBJECT | PORT_BOT_CELL_SOLID;
            if (ch == '%') c.flags = PORT_BOT_CELL_OBJECT | PORT_BOT_CELL_SOLID | PORT_BOT_CELL_COVERED;
            if (ch == 'e') c.flags = PORT_BOT_CELL_EDGE & 4;  // a left edge
            if (ch == 'r') c.flags = PORT_BOT_CELL_RIM;
            if (ch == 'R') c.flags = PORT_BOT_CELL_RIM | PORT_BOT_CELL_STAIRS;
            if (ch == 'E') c.flags = PORT_BOT_CELL_EDGE & 4;
        }
}

// The player standing at the centre of cell (cx, cy) on the floor.
inline void PlaceAtCell(int cx, int cy) {
    sGame.field.x = (cx * 32 + 16) << 8;
    sGame.field.y = (cy * 16 + 8) << 8;
    sGame.field.z = 0;
}

// The player at cell (2, 3), a pixel to and fro by frame: walking, never
// getting anywhere, but never held.
inline void SwayAtCell23(uint32_t frame) {
    PlaceAtCell(2, 3);
    sGame.field.x += int32_t(frame & 1) << 8;
}

// A floor with every link absent, all rooms unvisited.
inline PortBotFloor EmptyFloor() {
    PortBotFloor f{};
    f.valid = 1;
    memset(f.links, 255, sizeof f.links);
    f.exitRoom = 255;
    return f;
}
inline void Link(PortBotFloor* f, int room, int side, int to) { f->links[room][side] = uint8_t(to); }

struct BotTest : testing::Test {
    void SetUp() override {
        sGame = StandIn{};
        sGrid.cols = sGrid.rows = 0;
        setenv("TAVRO_BOT", "1", 1);
        PortBotReset();
        PortSetGame(&kStandInGame);
    }
    void TearDown() override {
        unsetenv("TAVRO_BOT");
        PortBotReset();
        PortSetGame(&gPortGame);
    }
    // A generated room with the player in it.
    void InRoom(int room = 0) {
        sGame.mode = "Mode_MapFld";
        sGame.field.present = 1;
        sGame.field.room = room;
        sGame.field.savePointTaught = 1;
        for (PortBotDoorInfo& d : sGame.field.doors) d = {0, 0, 0, 255};
        sGame.floor = EmptyFloor();
    }
};


// ---- Doors over the floor ----

// Room 0: side 0 to room 1 (visited), side 2 to room 2 (unvisited), side 1
// to the entrance hall; room 1: side 2 to room 3 (unvisited), side 3 to room
// 4 (the exit room); room 4 holds a story door on side 1.
inline PortBotFloor SmallFloor() {
    PortBotFloor f = EmptyFloor();
    Link(&f, 0, 0, 1), Link(&f, 1, 1, 0);
    Link(&f, 0, 2, 2), Link(&f, 2, 3, 0);
    Link(&f, 0, 1, 254);
    Link(&f, 1, 2, 3), Link(&f, 3, 1, 1);
    Link(&f, 1, 3, 4), Link(&f, 4, 0, 1);
    Link(&f, 4, 1, 5);
    f.roomFlags[0] = f.roomFlags[1] = PORT_BOT_ROOM_VISITED;
    f.exitRoom = 4;
    return f;
}

// Room 0 of the small floor, its door records naming the rooms its links do.
inline void InSmallFloor() {
    sGame.floor = SmallFloor();
    for (int s = 0; s < 4; s++)
        if (sGame.floor.links[0][s] != 255) sGame.field.doors[s].room = sGame.floor.links[0][s];
}

}  // namespace BotFixture
