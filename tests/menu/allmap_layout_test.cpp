// The all-map's floor plan on small floor graphs: layout, bounds and scroll,
// room shapes and tile palettes, input cells and the door panel's rules.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "floor_fixture.h"
#include "game_state.h"
#include "gamestate_fixture.h"
#include "gba/io_reg.h"
#include "menu/allmap_layout.h"

namespace {

constexpr u8 UR = MAP_DOOR_SIDE_UP_RIGHT, DL = MAP_DOOR_SIDE_DOWN_LEFT, DR = MAP_DOOR_SIDE_DOWN_RIGHT,
             UL = MAP_DOOR_SIDE_UP_LEFT;
constexpr u16 V = FLOOR_ROOM_FLAG_VISITED, D = FLOOR_ROOM_FLAG_EVENT_DONE;

struct AllmapLayoutTest : GameStateTest {
    SyntheticCart cart;
    FloorGraph graph;
    FloorStateBuilder floor;
    AllmapLayout l{};

    void SetUp() override {
        GameStateTest::SetUp();
        PutFloorRecords(cart);
        for (auto& room : graph.links) room.fill(MAP_ROOM_NONE);
        floor.Floor(2);
    }
    void Connect(u8 a, u8 side, u8 b) {
        graph.links[a][side] = b;
        if (b < MAP_FLOOR_ROOM_COUNT) graph.links[b][side ^ 1] = a;
    }
    // Room `room` made and visited (or with `flags`).
    void Room(u8 room, u16 flags = V) { floor.Created(room, flags); }
    void Apply(u8 cursor = 0) {
        PutFloorGraph(cart, false, 2, graph);
        cart.LoadIntoRom();
        floor.At(cursor, DL).Apply();
        AllmapLayoutRooms(&l);
        AllmapSetBounds(&l, GetAllmapStartRoom());
    }
};

TEST_F(AllmapLayoutTest, RoomsFollowTheirSidesAndOnlyRoomLinks) {
    Connect(0, UR, 1);
    Connect(0, DR, 2);
    Connect(1, UL, 3);
    Connect(2, DL, 4);
    graph.links[0][DL] = MAP_ROOM_ENTRANCE_HALL;
    graph.links[3][UR] = MAP_ROOM_EXIT_HALL;
    graph.links[4][DR] = 252;  // the fixed room: not a room of the map
    graph.links[4][DL] = 40;   // out of the tables
    Apply();
    struct Cell {
        u8 room;
        u16 x, y;
    };
    for (const Cell& c : std::vector<Cell>{{0, 32, 32}, {1, 33, 31}, {2, 33, 33}, {3, 32, 30}, {4, 32, 34}}) {
        ASSERT_TRUE(AllmapRoomPlaced(&l, c.room)) << int(c.room);
        EXPECT_EQ(l.x[c.room], c.x) << int(c.room);
        EXPECT_EQ(l.y[c.room], c.y) << int(c.room);
        EXPECT_EQ(GetAllmapRoomAt(&l, c.x, c.y), c.room);
    }
    EXPECT_EQ(l.placed, 0x1Fu);
    EXPECT_EQ(GetAllmapRoomAt(&l, 31, 33), ALLMAP_NO_ROOM);
    EXPECT_EQ(l.minX, 32);
    EXPECT_EQ(l.maxX, 33);
    EXPECT_EQ(l.minY, 30);
    EXPECT_EQ(l.maxY, 34);
}

TEST_F(AllmapLayoutTest, SmallMapsAreCentred) {
    Connect(0, DR, 1);
    Connect(1, DR, 2);
    Apply(1);
    EXPECT_EQ(l.width, 80);
    EXPECT_EQ(l.height, 80);
    EXPECT_EQ(l.originX, 32 * 24 - 80);
    EXPECT_EQ(l.originY, 32 * 24 - 40);
    EXPECT_EQ(l.scrollX, 0);
    EXPECT_EQ(l.scrollY, 0);
}

TEST_F(AllmapLayoutTest, TallMapsScrollTheCursorRowIntoView) {
    // Ten rooms down-right in a chain: 248 x 248 pixels.
    for (u8 r = 0; r < 9; r++) Connect(r, DR, u8(r + 1));
    struct Case {
        u8 room;
        s16 scrollX, scrollY;
    };
    const Case cases[] = {
        {0, 0, -16},  // at the top: 16 px higher
        {3, 0, 3},    // 72 - 69
        {5, 8, 51},   // 120 - 69; x 120 - 104, at most 8
        {9, 8, 88},   // at most height - 160
    };
    for (const Case& c : cases) {
        Apply(c.room);
        EXPECT_EQ(l.height, 248);
        EXPECT_EQ(l.originY, 32 * 24);
        EXPECT_EQ(l.scrollX, c.scrollX) << int(c.room);
        EXPECT_EQ(l.scrollY, c.scrollY) << int(c.room);
        AllmapCenterOnRoom(&l, 0);
        EXPECT_EQ(l.scrollY, -16) << "re-centred on the top room";
    }
}

TEST_F(AllmapLayoutTest, AHallsMapStartsOnRoomZero) {
    Connect(0, DR, 1);
    floor.At(MAP_ROOM_EXIT_HALL, DL);
    PutFloorGraph(cart, false, 2, graph);
    cart.LoadIntoRom();
    floor.Apply();
    EXPECT_EQ(GetAllmapStartRoom(), 0);
}

TEST_F(AllmapLayoutTest, EveryDoorMaskHasItsShape) {
    const u16 shapes[16] = {1, 5, 3, 6, 4, 11, 10, 14, 2, 8, 9, 12, 7, 15, 13, 16};
    for (u8 mask = 0; mask < 16; mask++) {
        for (auto& room : graph.links) room.fill(MAP_ROOM_NONE);
        floor = FloorStateBuilder{};
        Room(0);
        for (u8 side = 0; side < 4; side++)
            if (mask >> side & 1) Connect(0, side, u8(1 + side));
        Apply();
        EXPECT_EQ(GetAllmapRoomLook(0).shape, shapes[mask]) << "mask " << int(mask);
    }
}

TEST_F(AllmapLayoutTest, DoorSpritesAndStoryRoomShapes) {
    Connect(0, UR, 1);  // room 1 made: an open door, no sprite
    Connect(0, DR, 2);  // room 2 not made: a closed door
    graph.links[0][DL] = MAP_ROOM_ENTRANCE_HALL;
    Connect(0, UL, 3);  // sealed behind a finished room 3 of no story: no door
    Connect(2, DR, 4);
    Connect(1, UR, 5);
    // A story door is named by the side of the room before it.
    graph.eventDoors = {{EVENT_DOOR_EVENT_ROOM, 255, 4, DR, 2, DR, {}}, {EVENT_DOOR_BOSS_ROOM, 255, 5, UR, 1, UR, {}}};
    Room(0);
    Room(1);
    Room(3, V | FLOOR_ROOM_FLAG_LOCKED);
    Room(5, D);
    Apply();
    const AllmapRoomLook look = GetAllmapRoomLook(0);
    EXPECT_EQ(look.shape, 14u) << "mask 0b0111";
    EXPECT_EQ(look.doorSprites[UR], ALLMAP_DOOR_SPRITE_NONE);
    EXPECT_EQ(look.doorSprites[DL], ALLMAP_DOOR_SPRITE_HALL);
    EXPECT_EQ(look.doorSprites[DR], ALLMAP_DOOR_SPRITE_CLOSED);
    EXPECT_EQ(look.doorSprites[UL], ALLMAP_DOOR_SPRITE_NONE);
    EXPECT_EQ(GetAllmapRoomLook(2).shape, ALLMAP_SHAPE_UNVISITED);
    EXPECT_EQ(GetAllmapRoomLook(4).shape, ALLMAP_SHAPE_EVENT) << "an event room not yet done";
    EXPECT_EQ(GetAllmapRoomLook(5).shape, ALLMAP_SHAPE_EVENT_DONE);
    EXPECT_EQ(GetAllmapRoomPaletteOffset(4), 32);
    EXPECT_EQ(GetAllmapRoomPaletteOffset(5), 32);
    EXPECT_EQ(GetAllmapRoomPaletteOffset(2), 0);
}

TEST_F(AllmapLayoutTest, TilePalettesByKnowledge) {
    // 0 visited; 1 unvisited beside it (its door toward 0 tells a card: known);
    // 2 unvisited, alone behind 1; 3 an event room, 4 a finished event room, both unvisited.
    Connect(0, DR, 1);
    Connect(1, DR, 2);
    Connect(0, UR, 3);
    Connect(3, UR, 4);
    graph.eventDoors = {{EVENT_DOOR_EVENT_ROOM, 255, 3, UR, 0, UR, {}}, {EVENT_DOOR_EVENT_ROOM, 255, 4, UR, 3, UR, {}}};
    Room(0);
    Room(4, D);
    Apply();
    struct Case {
        u8 room, selected;
        u16 palette;
    };
    const Case cases[] = {{0, 1, 2}, {0, 0, 0}, {1, 0, 0}, {1, 1, 2}, {2, 0, 14}, {3, 0, 1}, {4, 0, 15}};
    for (const Case& c : cases)
        EXPECT_EQ(GetAllmapRoomTilePalette(&l, c.room, GetAllmapRoomLook(c.room).shape, c.selected), c.palette)
            << "room " << int(c.room) << " selected " << int(c.selected);
    // Unknown story rooms: both story shapes take palette 15.
    EXPECT_EQ(GetAllmapRoomTilePalette(&l, 2, ALLMAP_SHAPE_EVENT, 0), 15);
    EXPECT_EQ(GetAllmapRoomTilePalette(&l, 2, ALLMAP_SHAPE_EVENT_DONE, 0), 15);
}

TEST_F(AllmapLayoutTest, RoomTilesGoToAlternateLayersAt24PixelSteps) {
    Connect(0, DR, 1);
    Connect(1, DR, 2);
    Room(0);
    Apply();
    static u16 bg0[ALLMAP_BG_MAP_ENTRIES], bg1[ALLMAP_BG_MAP_ENTRIES];
    std::fill(bg0, bg0 + ALLMAP_BG_MAP_ENTRIES, 0);
    std::fill(bg1, bg1 + ALLMAP_BG_MAP_ENTRIES, 0);
    AllmapDrawRoomTiles(&l, bg0, bg1, 0, 1);  // x 32: even, BG1
    AllmapDrawRoomTiles(&l, bg0, bg1, 1, 0);  // x 33: odd, BG0
    const u16 shape0 = GetAllmapRoomLook(0).shape;
    // Room 0 at pixel (32*24 - originX, ...) = (80, 40) of the view origin: tile (10, 5).
    ASSERT_EQ(l.originX, 32 * 24 - 80);
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            EXPECT_EQ(bg1[(5 + r) * 32 + 10 + c], u16((shape0 * 16 + r * 4 + c) | 2 << 12)) << r << "," << c;
    // Room 1 (unvisited, known through room 0's door) at tile (13, 8).
    EXPECT_EQ(bg0[8 * 32 + 13], u16(0 | 0 << 12));
    EXPECT_EQ(bg0[11 * 32 + 16], u16(15));
    EXPECT_EQ(bg1[9 * 32 + 16], 0) << "not on the other layer";
}

TEST_F(AllmapLayoutTest, OneDirectionKeyMovesTheCell) {
    struct Case {
        u16 keys;
        u8 moved;
        s32 x, y;
    };
    const Case cases[] = {{DPAD_LEFT, 1, 9, 9},    {DPAD_UP, 1, 11, 9},
                          {DPAD_RIGHT, 1, 11, 11}, {DPAD_DOWN, 1, 9, 11},
                          {0, 0, 10, 10},          {DPAD_LEFT | DPAD_UP, 0, 10, 10},
                          {A_BUTTON, 0, 10, 10},   {DPAD_LEFT | A_BUTTON, 0, 10, 10}};
    for (const Case& c : cases) {
        s32 x = 10, y = 10;
        EXPECT_EQ(GetAllmapInputCell(c.keys, 10, 10, &x, &y), c.moved) << c.keys;
        if (c.moved) {
            EXPECT_EQ(x, c.x) << c.keys;
            EXPECT_EQ(y, c.y) << c.keys;
        }
    }
}

TEST_F(AllmapLayoutTest, DoorInfoRulesByNeighbourAndRoomKind) {
    // Room 0 in the middle; neighbours in the panel's four directions:
    // 1 down-left (its side 0 faces 0), 2 down-right (side 3), 3 up-right (side 1), 4 up-left (side 2).
    Connect(0, DL, 1);
    Connect(0, DR, 2);
    Connect(0, UR, 3);
    Connect(0, UL, 4);
    struct Case {
        const char* name;
        u16 n1;       // flags of neighbour 1; the others unvisited
        bool n0made;  // room 0 made: doors toward it open
        u8 kind;      // room 0's event-door kind
        u8 info;
    };
    const Case cases[] = {
        {"no neighbour visited", 0, false, EVENT_DOOR_NONE, 0},
        {"visited neighbour, card rule", V, false, EVENT_DOOR_NONE, 1},
        {"open door still tells a card", V, true, EVENT_DOOR_NONE, 1},
        {"chamber: closed door tells keys", V, false, EVENT_DOOR_HIDDEN_CHAMBER, 1},
        {"chamber: an open door tells nothing", V, true, EVENT_DOOR_HIDDEN_CHAMBER, 0},
        {"event room: a usable door even when open", V, true, EVENT_DOOR_EVENT_ROOM, 1},
    };
    for (const Case& c : cases) {
        floor = FloorStateBuilder{};
        graph.eventDoors.clear();
        if (c.kind) graph.eventDoors.push_back({c.kind, 255, 0, UR, 1, UR, {}});
        if (c.n1) Room(1, c.n1);
        if (c.n0made) Room(0, 0);
        Apply();
        EXPECT_EQ(AllmapHasDoorInfo(&l, 32, 32), c.info) << c.name;
    }
    // Directions and the sides facing back.
    const u8 want[4][2] = {{1, 0}, {2, 3}, {3, 1}, {4, 2}};
    for (u8 j = 0; j < 4; j++) {
        u8 side = 9;
        EXPECT_EQ(GetAllmapNeighbour(&l, 32, 32, j, &side), want[j][0]) << int(j);
        EXPECT_EQ(side, want[j][1]) << int(j);
    }
    EXPECT_EQ(AllmapHasDoorInfo(&l, 40, 40), 0) << "no room at the cell";
}

TEST_F(AllmapLayoutTest, SealedAndFinishedNeighboursTellNothing) {
    Connect(0, DL, 1);
    Connect(0, DR, 2);
    Room(1, V);
    Room(2, V);
    Room(0, FLOOR_ROOM_FLAG_LOCKED);  // doors toward 0 are sealed
    graph.eventDoors = {{EVENT_DOOR_EVENT_ROOM, 255, 2, DR, 0, DR, {}}};
    Room(2, V | D);
    Apply();
    EXPECT_EQ(AllmapDoorHasCardInfo(1, 0), 0) << "sealed door";
    EXPECT_EQ(AllmapDoorHasCardInfo(2, 3), 0) << "finished event room";
    EXPECT_EQ(AllmapHasDoorInfo(&l, 32, 32), 0);
}

TEST(AllmapPanel, KeyRowsAndCardFaces) {
    struct Case {
        u8 count;
        std::vector<int> xs;
    };
    const Case cases[] = {{1, {120}},
                          {2, {104, 136}},
                          {3, {88, 120, 152}},
                          {4, {72, 104, 136, 168}},
                          {6, {72, 104, 136, 168}}};  // more than 4: the first four
    for (const Case& c : cases)
        for (u8 i = 0; i < c.xs.size(); i++) EXPECT_EQ(GetAllmapKeyCardX(c.count, i), c.xs[i] << 8) << int(c.count);
    EXPECT_EQ(GetAllmapKeyCardX(6, 4), 0);
    for (s32 v = 0; v < 9; v++) EXPECT_EQ(GetAllmapDoorCardFace(v), v + 1);
    EXPECT_EQ(GetAllmapDoorCardFace(9), 0) << "blank face";
    EXPECT_EQ(GetAllmapDoorCardFace(200), 0);
}

}  // namespace
