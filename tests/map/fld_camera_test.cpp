// The field camera: clamps, motion and the three streamed background maps.
#include "bg.h"
#include "engine_reset.h"
#include "fld_fixture.h"
#include "map/map_generate.h"
#include "ppu/wideview_state.h"
#include "random.h"
#include "vtrans.h"

namespace {

struct FieldCameraTest : FieldTest {
    void SetUp() override {
        FieldTest::SetUp();
        ResetDisplayEngineForTest();
        SetupBg(3, 0, FLD_BG3_SCREEN, 0);
        SetupBg(2, 0, FLD_BG2_SCREEN, 0);
        SetupBg(1, 2, FLD_BG1_SCREEN, 0);
    }
    // A generated room of `cols` columns of world 1.
    void BuildRoom(u16 cols, u32 seed = 5) {
        ASSERT_TRUE(LoadMapForm(3));
        SeedRandom(seed);
        ASSERT_TRUE(MapGenerateRoom(cols, MAP_ROOM_ROWS));
        fieldState.tileCols = u16(cols * 4);
        fieldState.tileRows = 128;
    }
    // Every tile the 240 x 160 view shows, in all three layers, equals the room's.
    void ExpectViewMatchesRoom() {
        s32 px = fieldState.x >> 8, py = fieldState.y >> 8;
        for (int bg : {3, 2, 1}) {
            const u16* map = GetBgScreenBase(bg);
            for (s32 ty = py / 8; ty <= (py + 159) / 8; ty++)
                for (s32 tx = px / 8; tx <= (px + 239) / 8; tx++) {
                    u16 shown = map[(ty & 31) * 32 + (tx & 31)];
                    ASSERT_EQ(shown, u16(MapWorldTile(bg, tx, ty)))
                        << "bg " << bg << " tile " << tx << "," << ty << " camera " << px << "," << py;
                }
        }
    }
};

TEST_F(FieldCameraTest, ClampsToTheRoom) {
    fieldState.tileCols = 60;  // 15 cells
    fieldState.tileRows = 128;
    EXPECT_EQ(MapClampCameraX(0), 0);
    EXPECT_EQ(MapClampCameraX(FLD_VIEW_OFFSET_X + 1000), 1000);
    EXPECT_EQ(MapClampCameraX(0x7FFFFF), 240 * 256);
    EXPECT_EQ(MapClampCameraY(0x7FFFFF), (128 * 8 - 160) * 256);
    // A room narrower than the view: the upper bound is negative and becomes 0.
    fieldState.tileCols = 16;
    EXPECT_EQ(MapClampCameraX(0x7FFFFF), 0);
}

TEST_F(FieldCameraTest, MotionStepsAndDeadZone) {
    BuildRoom(15);
    // clang-format off
    const struct {
        const char* name;
        s32 from, goal, step;
    } cases[] = {
        {"an eighth of the way", 0, 800, 100},
        {"at most 8 pixels", 0, 100000, 2048},
        {"at most 8 pixels back", 50000, 0, -2048},
        {"within the dead zone", 1000, 1000 + 8 * 50 + 7, 0},
        {"just past it", 1000, 1000 + 8 * 51, 51},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fieldState.x = c.from;
        fieldState.y = 0;
        MapUpdateCamera(c.goal + FLD_VIEW_OFFSET_X, FLD_VIEW_OFFSET_Y);
        EXPECT_EQ(fieldState.x - c.from, c.step);
        EXPECT_EQ(fieldState.y, 0);
        FlushDma3Queue();
    }
    // Room creation lets the camera leave the room.
    fieldState.x = 0;
    fieldState.flags |= FIELD_FLAG_ROOM_CREATE;
    MapUpdateCamera(-100000, FLD_VIEW_OFFSET_Y);
    EXPECT_EQ(fieldState.x, -2048);
    fieldState.flags &= ~u32(FIELD_FLAG_ROOM_CREATE);
    fieldState.x = 0;
    MapUpdateCamera(-100000, FLD_VIEW_OFFSET_Y);
    EXPECT_EQ(fieldState.x, 0);
}

TEST_F(FieldCameraTest, StreamedMapsFollowAWalkAcrossAWideRoom) {
    BuildRoom(48);
    MapSetCameraTarget(FLD_VIEW_OFFSET_X, 40 * 4096);
    MapSnapCamera();
    FlushDma3Queue();
    ExpectViewMatchesRoom();
    // Walk right across the room, then back up-left; check after every flush.
    s32 tx = FLD_VIEW_OFFSET_X, ty = 40 * 4096;
    for (int frame = 0; frame < 900; frame++) {
        if (frame < 500) {
            tx += 3 * 256;
            ty += (frame % 100 < 50 ? 1 : -1) * 700;
        } else {
            tx -= 5 * 256;
            ty -= 2 * 256;
        }
        MapUpdateCamera(tx, ty);
        ASSERT_LE(gDma3Requests->fillCount, 6);
        FlushDma3Queue();
        ExpectViewMatchesRoom();
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(fieldState.x, 0);
}

TEST_F(FieldCameraTest, FillersOutsideTheGrid) {
    BuildRoom(15);
    EXPECT_EQ(MapWorldTile(3, -1, 0), 0);
    EXPECT_EQ(MapWorldTile(2, -1, 0), kFieldCartBg2Filler);
    EXPECT_EQ(MapWorldTile(1, 60, 3), kFieldCartBg1Filler);
    EXPECT_EQ(MapWorldTile(2, 0, 128), kFieldCartBg2Filler);
    EXPECT_EQ(MapWorldTile(0, 5, 5), -1);
    // Room creation shows fillers where the camera leaves the room.
    fieldState.flags |= FIELD_FLAG_ROOM_CREATE;
    fieldState.x = 0;
    MapSetCameraTarget(0, FLD_VIEW_OFFSET_Y);
    MapSnapCamera();
    FlushDma3Queue();
    for (int i = 0; i < 40; i++) {
        MapUpdateCamera(-200000, FLD_VIEW_OFFSET_Y);
        FlushDma3Queue();
        ExpectViewMatchesRoom();
    }
    EXPECT_LT(fieldState.x, -8 * 256);
    // No room: no tiles at all.
    MapFreeRoom();
    MapSetGridSize(0, 0);
    EXPECT_EQ(MapWorldTile(2, 0, 0), -1);
}

TEST_F(FieldCameraTest, FrozenFrontLayerIsNotStreamed) {
    BuildRoom(30);
    MapSetCameraTarget(FLD_VIEW_OFFSET_X, 40 * 4096);
    MapSnapCamera();
    FlushDma3Queue();
    EXPECT_EQ(sBgWorld[1].fn, MapWorldTile);
    MapFreezeBg1();
    // Frozen, BG1 belongs to its user: the wide view no longer asks the room's tiles.
    EXPECT_EQ(sBgWorld[1].fn, nullptr);
    for (int i = 0; i < 30; i++) {
        MapUpdateCamera(FLD_VIEW_OFFSET_X + 200000, 40 * 4096);
        EXPECT_LE(gDma3Requests->fillCount, 2);
        FlushDma3Queue();
    }
    EXPECT_EQ(sBgWorld[1].fn, nullptr);
    EXPECT_EQ(sBgWorld[2].fn, MapWorldTile);
    MapRestoreBg1();
    FlushDma3Queue();
    EXPECT_FALSE(roomState.flags & ROOM_FLAG_BG1_FROZEN);
    EXPECT_EQ(sBgWorld[1].fn, MapWorldTile);
    ExpectViewMatchesRoom();
}

}  // namespace
