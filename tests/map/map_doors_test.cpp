// Door placement: which platform each side's door goes on, by the sides that
// lead somewhere, where the last platform lies and the room type; the cells
// a door marks; the draws spent; a door that finds no wall.
#include <map>

#include "gba/memory.h"
#include "map/map_doors.h"
#include "map_fixture.h"
#include "random.h"

namespace {

constexpr s32 R = MAP_Z_ROW;
constexpr s32 UP = MAP_Z_NONE_ABOVE, DOWN = MAP_Z_NONE_BELOW;

struct MapDoorsTest : MapTest {
    void Run(s16 y, s16 from, s16 to, u8 type, s32 upper, s32 lower) {
        for (s16 x = from; x < to; x++) {
            MapCell* c = MapCellAt(x, y);
            MapCellSetType(c, type, upper);
            c->lowerZ = lower;
        }
    }
    // A platform with back-wall bases rising to the top (rising then falling)
    // on row `back` and rims over the void on row `front`.
    void Platform(u8 i, s16 left, s16 right, s32 zRows, s16 back, s16 front) {
        MapPlatform* p = GetMapPlatform(i);
        p->left = u16(left);
        p->right = u16(right);
        p->z = zRows * R;
        s16 mid = s16((left + right + 1) / 2);
        Run(back, left, mid, MAP_CELL_TYPE_LEFT_WALL_BASE, UP, p->z);
        Run(back, mid, right, MAP_CELL_TYPE_RIGHT_WALL_BASE, UP, p->z);
        Run(front, left, mid, MAP_CELL_TYPE_LEFT_WALL_TOP, p->z, DOWN);
        Run(front, mid, right, MAP_CELL_TYPE_RIGHT_WALL_TOP, p->z, DOWN);
    }
    void SetLinks(const u8 (&links)[4]) { memcpy(GBA_PTR(u8, FieldCartFloorLinks()), links, 4); }
    void TearDown() override {
        SetLinks(kMapTestLinks);
        MapTest::TearDown();
    }
    // The platform whose height and columns hold the door's cell, -1 when
    // the door is not present.
    int DoorPlatform(u8 side) {
        const MapDoor* d = MapGetDoor(side);
        if (!(d->flags & DOOR_FLAG_PRESENT)) return -1;
        const MapCell* c = MapCellAt(s16(d->cellX), s16(d->cellY));
        s32 z = side == 0 || side == 3 ? c->lowerZ : c->upperZ;
        for (u8 i = 0; i < MAP_PLATFORM_COUNT; i++) {
            const MapPlatform* p = GetMapPlatform(i);
            if (p->z == z && d->cellX >= p->left && d->cellX < p->right) return i;
        }
        return -2;
    }
};

// Platforms: 0 main [3, 9), 1 touching the left edge [0, 5), 2 touching the
// right edge [7, 12), 3 the last one, placed by the case.
TEST_F(MapDoorsTest, EachSideGoesOnItsPlatform) {
    constexpr u8 N = 255, H = 254;
    struct Case {
        const char* what;
        u8 links[4];
        s16 lastLeft, lastRight;
        u8 roomType;
        int platform[4];  // per side, -1 not present
        u32 draws;
    };
    const Case cases[] = {
        {"guarded chest: all on the last", {1, 2, 3, H}, 2, 10, ROOM_TYPE_GUARDED_CHEST, {3, 3, 3, 3}, 4},
        {"only down-left", {N, 2, N, N}, 2, 10, 0, {-1, 3, -1, -1}, 1},
        {"only down-right", {N, N, 3, N}, 2, 10, 0, {-1, -1, 3, -1}, 1},
        {"both lower, last at the right edge", {N, 2, 3, N}, 6, 12, 0, {-1, 1, 3, -1}, 2},
        {"both lower, last at the left edge", {N, 2, 3, N}, 0, 6, 0, {-1, 3, 2, -1}, 2},
        {"no lower, both upper", {1, N, N, H}, 2, 10, 0, {0, -1, -1, 1}, 2},
        {"only up-right", {1, N, N, N}, 2, 10, 0, {0, -1, -1, -1}, 1},
        {"only up-left", {N, N, N, H}, 2, 10, 0, {-1, -1, -1, 0}, 1},
        {"down-right and both upper", {1, N, 3, H}, 2, 10, 0, {2, -1, 3, 0}, 3},
        {"down-right and up-right", {1, N, 3, N}, 2, 10, 0, {0, -1, 3, -1}, 2},
        {"down-left and both upper", {1, 2, N, H}, 2, 10, 0, {0, 3, -1, 1}, 3},
        {"nothing leads anywhere", {N, N, N, N}, 2, 10, 0, {-1, -1, -1, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeGrid(12, 20);
        Platform(0, 3, 9, 0, 2, 4);
        Platform(1, 0, 5, 3, 6, 9);
        Platform(2, 7, 12, 6, 7, 12);
        Platform(3, c.lastLeft, c.lastRight, 9, 15, 18);
        MapSetRowBounds(0, 19);
        SetLinks(c.links);
        roomState = MapRoomState{};
        roomState.roomType = c.roomType;
        SeedRandom(99);
        RandomDrawCounter draws;
        MapPlaceDoors();
        EXPECT_EQ(draws.Count(), c.draws);
        for (u8 side = 0; side < 4; side++) {
            const MapDoor* d = MapGetDoor(side);
            EXPECT_EQ(DoorPlatform(side), c.platform[side]) << "side " << int(side);
            EXPECT_EQ(d->side, side);
            EXPECT_EQ(d->room, c.links[side]) << "side " << int(side);
            u16 flags = c.links[side] == N   ? 0
                        : c.links[side] == H ? DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN
                                             : DOOR_FLAG_PRESENT;
            EXPECT_EQ(d->flags, flags) << "side " << int(side);
            EXPECT_EQ((roomState.flags & ROOM_FLAG_DOOR_LINKED(side)) != 0, c.links[side] != N) << "side " << int(side);
        }
        MapFreeGrid();
    }
}

// With both lower doors and the last platform touching neither edge, one
// draw decides: bit 0 clear puts side 1 on it, set side 2.
TEST_F(MapDoorsTest, BothLowerDoorsAwayFromTheEdgesDrawForTheSide) {
    bool seen[2] = {};
    for (u32 seed = 1; seed < 40; seed++) {
        MakeGrid(12, 20);
        Platform(0, 3, 9, 0, 2, 4);
        Platform(1, 0, 5, 3, 6, 9);
        Platform(2, 7, 12, 6, 7, 12);
        Platform(3, 2, 10, 9, 15, 18);
        MapSetRowBounds(0, 19);
        SetLinks({255, 2, 3, 255});
        // The first draws after seeding are all even (the state words grow
        // two bits a draw from 15): start forty draws in, as a room does.
        SeedRandom(seed);
        for (int i = 0; i < 40; i++) GetRandom();
        u16 r = GetRandom();
        SeedRandom(seed);
        for (int i = 0; i < 40; i++) GetRandom();
        RandomDrawCounter draws;
        MapPlaceDoors();
        EXPECT_EQ(draws.Count(), 3u) << seed;
        bool right = r & 1;
        seen[right] = true;
        EXPECT_EQ(DoorPlatform(MAP_DOOR_SIDE_DOWN_RIGHT), right ? 3 : 2) << seed;
        EXPECT_EQ(DoorPlatform(MAP_DOOR_SIDE_DOWN_LEFT), right ? 1 : 3) << seed;
        MapFreeGrid();
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

// A platform three columns wide: k is 0 and every side starts its scan at
// the middle column; each door marks the cells it keeps free.
TEST_F(MapDoorsTest, AThreeColumnPlatformStillDrawsAndMarksItsDoorCells) {
    struct Case {
        u8 side;
        s16 row;
        std::map<std::pair<int, int>, u16> marks;
    };
    constexpr u16 W = MAP_CELL_FLAG_DOOR_WALL, K = MAP_CELL_FLAG_KEEP_CLEAR;
    const Case cases[] = {
        {0, 5, {{{5, 5}, W | K}, {{5, 6}, K}, {{4, 5}, K}, {{4, 6}, K}, {{5, 4}, W}, {{5, 3}, W}, {{5, 2}, W}}},
        {3, 5, {{{5, 5}, W | K}, {{5, 6}, K}, {{6, 5}, K}, {{6, 6}, K}, {{5, 4}, W}, {{5, 3}, W}, {{5, 2}, W}}},
        {2, 9, {{{5, 9}, K}, {{5, 8}, K}, {{4, 9}, K}, {{4, 8}, K}}},
        {1, 9, {{{5, 9}, K}, {{5, 8}, K}, {{6, 9}, K}, {{6, 8}, K}}},
    };
    for (const Case& c : cases) {
        MakeGrid(10, 12);
        MapPlatform* p = GetMapPlatform(0);
        p->left = 4;
        p->right = 7;
        p->z = 0;
        bool upper = c.side == 0 || c.side == 3;
        u8 type = c.side == 0 ? 6 : c.side == 3 ? 4 : c.side == 2 ? 3 : 5;
        Run(c.row, 4, 7, type, upper ? UP : 0, upper ? 0 : DOWN);
        MapSetRowBounds(0, 11);
        MapDoor* d = MapGetDoor(c.side);
        d->flags = DOOR_FLAG_PRESENT;
        RandomDrawCounter draws;
        MapPlaceDoorOnPlatform(p, c.side);
        EXPECT_EQ(draws.Count(), 1u) << "side " << int(c.side);
        EXPECT_EQ(d->cellX, 5) << "side " << int(c.side);
        EXPECT_EQ(d->cellY, c.row) << "side " << int(c.side);
        for (s16 x = 0; x < 10; x++) {
            for (s16 y = 0; y < 12; y++) {
                auto it = c.marks.find({x, y});
                EXPECT_EQ(MapCellAt(x, y)->flags, it == c.marks.end() ? 0 : it->second)
                    << "side " << int(c.side) << " cell " << x << ", " << y;
            }
        }
        MapFreeGrid();
    }
}

// A present door with no wall cell of its kind is left out (no door task
// will be made for it) at a defined cell; its draw is still spent.
TEST_F(MapDoorsTest, ADoorWithoutAWallCellIsNotPlaced) {
    MakeGrid(10, 12);
    MapPlatform* p = GetMapPlatform(0);
    p->left = 2;
    p->right = 8;
    p->z = 0;
    MapSetRowBounds(0, 11);
    MapDoor* d = MapGetDoor(MAP_DOOR_SIDE_UP_RIGHT);
    d->flags = DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN;
    d->cellX = 77;
    RandomDrawCounter draws;
    testing::internal::CaptureStderr();
    MapPlaceDoorOnPlatform(p, MAP_DOOR_SIDE_UP_RIGHT);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "map: no wall cell for the door on side 0 (platform 2-8); not placed\n");
    EXPECT_EQ(draws.Count(), 1u);
    EXPECT_EQ(d->flags, DOOR_FLAG_OPEN);
    EXPECT_EQ(d->cellX, 0);
    EXPECT_EQ(d->cellY, 0);
    // A door that is not present spends nothing.
    d->flags = 0;
    RandomDrawCounter none;
    MapPlaceDoorOnPlatform(p, MAP_DOOR_SIDE_UP_RIGHT);
    EXPECT_EQ(none.Count(), 0u);
}

}  // namespace
