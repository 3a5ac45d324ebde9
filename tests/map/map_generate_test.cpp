// The generation pipeline: golden rooms, determinism, the resume mark, the
// layouts' bounds in narrow rooms, and one small room checked by hand.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "heap.h"
#include "map/map_generate.h"
#include "map_fixture.h"
#include "map_golden.h"
#include "random.h"

namespace {

std::string GoldenPath(const std::string& name) { return std::string(VL_TEST_SOURCE_DIR) + "/map/golden/" + name; }

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

using MapGenerateTest = MapTest;

TEST_F(MapGenerateTest, GoldenRooms) {
    const bool update = getenv("VL_UPDATE_GOLDEN") != nullptr;
    for (const MapGoldenRoom& r : kMapGoldenRooms) {
        const std::string name = MapGoldenName(r);
        uint32_t draws = 0;
        RandomDrawCounter counted;
        std::string text = GenerateRoomText(r.world, r.roomType, r.seed, &draws);
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_EQ(counted.Count(), draws) << name;  // every draw goes through the generator's count
        if (update) {
            std::ofstream(GoldenPath(name), std::ios::binary) << text;
            continue;
        }
        EXPECT_EQ(text, ReadFile(GoldenPath(name))) << name << " (VL_UPDATE_GOLDEN=1 rewrites it)";
    }
}

TEST_F(MapGenerateTest, TheSameSeedBuildsTheSameRoomAndAnotherSeedAnother) {
    const std::string a = GenerateRoomText(1, 3, 777);
    const std::string other = GenerateRoomText(1, 6, 778);
    EXPECT_EQ(GenerateRoomText(1, 3, 777), a);
    EXPECT_NE(GenerateRoomText(1, 3, 778), a);
    EXPECT_NE(other, a);
    EXPECT_EQ(GenerateRoomText(1, 3, 777), a);
}

// Back from a battle the kept grid stands as it was: nothing is built,
// freed or drawn, and the room state gets the kept floor rows again.
TEST_F(MapGenerateTest, WithTheResumeMarkNothingIsBuiltFreedOrDrawn) {
    SeedRandom(4242);
    ASSERT_TRUE(LoadMapForm(3));
    u16 cols = GetRandomMapWidth();
    ASSERT_TRUE(MapGenerateRoom(cols, MAP_ROOM_ROWS));
    const std::string before = DumpMapGrid();
    const u16 top = roomState.topRow, bottom = roomState.bottomRow;
    const MapCell* cells = MapCellAt(0, 0);

    gGameState.fieldResume = 1;
    MapFreeRoom();
    EXPECT_EQ(GetMapBgBuffer(), nullptr);
    EXPECT_EQ(MapCellAt(0, 0), cells);
    const u32 freeBefore = EwramGetFreeTotal();
    roomState.topRow = roomState.bottomRow = 0;
    SeedRandom(1);
    RandomDrawCounter draws;
    ASSERT_TRUE(MapGenerateRoom(cols, MAP_ROOM_ROWS));
    EXPECT_EQ(draws.Count(), 0u);
    EXPECT_EQ(DumpMapGrid(), before);
    EXPECT_EQ(roomState.topRow, top);
    EXPECT_EQ(roomState.bottomRow, bottom);
    EXPECT_NE(GetMapBgBuffer(), nullptr);
    EXPECT_EQ(freeBefore - EwramGetFreeTotal(), EwramGetBlockSize(GetMapBgBuffer()));

    gGameState.fieldResume = 0;
    MapFreeRoom();
    EXPECT_EQ(MapCellAt(0, 0), nullptr);
}

TEST_F(MapGenerateTest, NarrowRoomsKeepTheirMainPlatformInside) {
    for (u32 seed = 0; seed < 150; seed++) {
        for (u8 form : {1, 2}) {
            SeedRandom(seed);
            ASSERT_TRUE(LoadMapForm(form));
            u16 cols = GetRandomMapWidth();
            ASSERT_EQ(cols, 15);
            ASSERT_TRUE(MapGenerateRoom(cols, MAP_ROOM_ROWS));
            const MapPlatform* p = GetMapPlatform(0);
            if (form == 1) {
                EXPECT_EQ(p->left, 8) << seed;  // layout 1: columns 8-14
                EXPECT_EQ(p->right, 15) << seed;
            } else {
                EXPECT_GE(p->left, 2) << seed;  // layout 2: within columns 2 to cols - 3
                EXPECT_LE(p->right, 13) << seed;
                EXPECT_GE(p->right - p->left, 4) << seed;
            }
            MapFreeRoom();
        }
    }
}

}  // namespace

namespace {

// The two-column room of form 15, worked out
// by hand: the trace writes only the four corners at rows 16-17; above them
// rise back-wall faces, below them fall the rims' faces to the bottom.
TEST_F(MapGenerateTest, TheTwoColumnRoomCheckedByHand) {
    constexpr s32 UP = MAP_Z_NONE_ABOVE, DOWN = MAP_Z_NONE_BELOW;
    gMapFloorState.world = 2;
    SeedRandom(3010);
    RandomDrawCounter draws;
    ASSERT_TRUE(LoadMapForm(15));
    ASSERT_EQ(GetRandomMapWidth(), 2);
    ASSERT_TRUE(MapGenerateRoom(2, MAP_ROOM_ROWS));
    // 1 width; pieces 2 x 126: per column 16 faces above and 45 below with
    // seams (face and edge tiles, 2 each), base and rim corners (floor look
    // and the face beside, 2 each); no stairs; 4 doors.
    EXPECT_EQ(draws.Count(), 1u + 2 * 126 + 4);
    struct Row {
        s16 y;
        const char* types;
        s32 upper, lower;
        u16 flags0, flags1;
    };
    constexpr u16 W = MAP_CELL_FLAG_DOOR_WALL, K = MAP_CELL_FLAG_KEEP_CLEAR, C = MAP_CELL_FLAG_CORNER;
    constexpr u16 L = MAP_CELL_FLAG_EDGE_LEFT, Rt = MAP_CELL_FLAG_EDGE_RIGHT;
    const Row rows[] = {
        {0, "89", UP, 0, Rt, L},
        {12, "89", UP, 0, Rt, L},
        {13, "89", UP, 0, W | Rt, W | L},
        {16, "46", UP, 0, W | K | C | Rt, W | K | C | L},
        {17, "53", 0, DOWN, K | C | Rt, K | C | L},
        {18, "98", 0, DOWN, Rt, L},
        {63, "98", 0, DOWN, Rt, L},
    };
    static const char kChars[] = "0123456789-.";
    for (const Row& r : rows) {
        for (s16 x = 0; x < 2; x++) {
            const MapCell* c = MapCellAt(x, r.y);
            EXPECT_EQ(kChars[c->type], r.types[x]) << x << ", " << r.y;
            EXPECT_EQ(c->upperZ, r.upper) << x << ", " << r.y;
            EXPECT_EQ(c->lowerZ, r.lower) << x << ", " << r.y;
            EXPECT_EQ(c->flags, x ? r.flags1 : r.flags0) << x << ", " << r.y;
        }
    }
    EXPECT_EQ(roomState.topRow, 16);
    EXPECT_EQ(roomState.bottomRow, 17);
    // Both lower doors and the platform at the right edge: side 2 on it, side
    // 1 on the first platform at the left edge (the same), then 3 and 0.
    const u16 cells[4][2] = {{1, 16}, {0, 17}, {1, 17}, {0, 16}};
    for (u8 side = 0; side < 4; side++) {
        EXPECT_EQ(MapGetDoor(side)->cellX, cells[side][0]) << "side " << int(side);
        EXPECT_EQ(MapGetDoor(side)->cellY, cells[side][1]) << "side " << int(side);
    }
    // The corners' pieces: base 26 | 32 with the faces above taking 27 | 33,
    // rims 29 | 23 with the faces below taking 30 | 24; the rims over the
    // void carry the ledge pieces 10 | 12, framed as 16 | 17.
    const u8 bg2[4][2] = {{27, 33}, {26, 32}, {29, 23}, {30, 24}};
    for (s16 y = 15; y <= 18; y++)
        for (s16 x = 0; x < 2; x++) EXPECT_EQ(MapCellAt(x, y)->bg2Piece, bg2[y - 15][x]) << x << ", " << y;
    EXPECT_EQ(MapCellAt(0, 17)->bg1Piece, 16);
    EXPECT_EQ(MapCellAt(1, 17)->bg1Piece, 17);
}

}  // namespace
