// The map launcher through the main loop: the rows' editors, the way each
// mode enters the floor, the world table and forms read from the cartridge,
// and the floor-progress table.
#include "debug_modes_fixture.h"

#include "asset_addresses.h"
#include "map/map_grid.h"
#include "map/map_story.h"
#include "debug/mapchk.h"
#include "game_state.h"
#include "synthetic_cart.h"

namespace {

constexpr u32 kWorldNameAddr = 0x09F34000u;

struct MapChkTest : DebugModesTest {
    static void SetUpTestSuite() {
        SyntheticCart cart;
        // World table rows: world id 20 + row, all sharing one name.
        for (u32 row = 0; row < MAPCHK_WORLD_COUNT; row++) {
            cart.Put32(AssetAddr(ASSET_MAPCHK_WORLD_NAMES) + 8 * row, 0xAB00u | (20 + row));
            cart.Put32(AssetAddr(ASSET_MAPCHK_WORLD_NAMES) + 8 * row + 4, kWorldNameAddr);
        }
        cart.PutBytes(kWorldNameAddr, "\x82\x60\x82\x61", 5);
        // Forms: form n holds n in every field, but widths of 12.
        for (u8 form = 0; form < 28; form++) {
            const u8 def[8] = {form, 12, 12, 4, 6, 5, 9, 0};
            cart.PutBytes(MAP_FORM_DEFS_ADDR + 8u * form, def, 8);
        }
        cart.LoadIntoRom();
    }
    void Enter(bool dorran = false) {
        Boot(nullptr);
        ResetGameState();
        if (dorran) SetupDorranNewGame();
        gMapFloorState = {};
        SwitchTo(&gModeMapChk);
    }
};

TEST_F(MapChkTest, EachModeEntersTheFloorItsWay) {
    struct Case {
        const char* what;
        std::vector<u16> keys;  // before A
        const char* mode;
        s8 floor;
        u8 floorWorld, progress, room, entrySide;
        bool logo;
    };
    const Case cases[] = {
        // Entering the world puts the player in the floor's entry room (room 0
        // here), at its door from the entrance hall.
        {"debug", {}, "Mode_MapDbg", 1, 20, 2, 0, MAP_DOOR_SIDE_DOWN_LEFT, false},
        {"field", {DPAD_RIGHT}, "Mode_MapFld", 1, 20, 2, 0, MAP_DOOR_SIDE_DOWN_LEFT, true},
        // The halls run in the fixed-hall mode.
        {"start", Times(DPAD_RIGHT, 2), "Mode_MapFix", 1, 0, 2, MAP_ROOM_ENTRANCE_HALL, 5, false},
        {"goal", Times(DPAD_RIGHT, 3), "Mode_MapFix", 1, 20, 3, MAP_ROOM_EXIT_HALL, 5, false},
        {"tutorial", {DPAD_LEFT}, "Mode_MapFix", 0, 10, 0, MAP_ROOM_TUTORIAL, 5, false},
        {"third world, fifth floor",
         std::vector<u16>{DPAD_DOWN} + Times(DPAD_RIGHT, 2) + std::vector<u16>{DPAD_DOWN} + Times(DPAD_RIGHT, 3),
         "Mode_MapDbg", 4, 22, 8, 0, MAP_DOOR_SIDE_DOWN_LEFT, false},
    };
    for (const Case& c : cases) {
        Enter();
        Press(c.keys);
        Press({A_BUTTON});
        EXPECT_EQ(LastRequest(), c.mode) << c.what;
        EXPECT_EQ(gGameState.floor, c.floor) << c.what;
        EXPECT_EQ(gGameState.floors[c.floor].world, c.floorWorld) << c.what;
        EXPECT_EQ(gMapFloorState.progress, c.progress) << c.what;
        EXPECT_EQ(gMapFloorState.room, c.room) << c.what;
        EXPECT_EQ(gMapFloorState.entrySide, c.entrySide) << c.what;
        EXPECT_EQ((gMapFloorState.flags & FLOOR_FLAG_LOGO_SHOWN) != 0, c.logo) << c.what;
        EXPECT_EQ(gGameState.progression.tutorialFlags & 0x0778, 0x0778) << c.what;
        EXPECT_EQ(gGameState.progression.friendFlags & 3, 3) << c.what;
        EXPECT_EQ(gMapChkUseParams, 0) << c.what;
    }
}

TEST_F(MapChkTest, FormAndRangesSwitchTheParametersOn) {
    Enter();
    Press(Times(DPAD_DOWN, 4) + std::vector<u16>{DPAD_RIGHT});  // form 1: RANDOM, form 16
    EXPECT_LT(gMapForm.layout, 15) << "form 16 draws one of forms 0-14";
    EXPECT_EQ(GetMapChkWork()->useParams, 1);
    Press(std::vector<u16>{DPAD_DOWN} + Times(DPAD_LEFT, 10));  // width stops at 8, both ends together
    EXPECT_EQ(gMapForm.minWidth, 8);
    EXPECT_EQ(gMapForm.maxWidth, 8);
    Press(std::vector<u16>{DPAD_DOWN} + Times(DPAD_RIGHT, 10));  // min height to 10 raises the max
    EXPECT_EQ(gMapForm.minHeight, 10);
    EXPECT_EQ(gMapForm.maxHeight, 10);
    Press(std::vector<u16>{DPAD_DOWN} + Times(DPAD_LEFT, 10));  // max height to 2 lowers the min
    EXPECT_EQ(gMapForm.maxHeight, 2);
    EXPECT_EQ(gMapForm.minHeight, 2);
    Press(Times(DPAD_DOWN, 2) + Times(DPAD_LEFT, 10));  // max depth stops at 3, lowering the min
    EXPECT_EQ(gMapForm.maxDepth, 3);
    EXPECT_EQ(gMapForm.minDepth, 3);
    Press({A_BUTTON});
    EXPECT_EQ(gMapChkUseParams, 1);
}

TEST_F(MapChkTest, ParameterRowTogglesAndTheRowsWrap) {
    Enter();
    Press(Times(DPAD_UP, 7) + std::vector<u16>{DPAD_RIGHT});  // 0 -> 9 -> ... -> 3
    EXPECT_EQ(GetMapChkWork()->cursor, 3);
    EXPECT_EQ(GetMapChkWork()->useParams, 1);
    Press({DPAD_LEFT});
    EXPECT_EQ(GetMapChkWork()->useParams, 0);
    Press({B_BUTTON});
    EXPECT_EQ(LastRequest(), "mode_debug");
}

TEST_F(MapChkTest, TheFourteenthFloorHasNoRecordAndIsRefused) {
    Enter();
    Press({DPAD_DOWN, DPAD_DOWN, DPAD_LEFT, DPAD_LEFT});  // floor 1 -> 0 -> 13
    EXPECT_EQ(GetMapChkWork()->floor, 13);
    testing::internal::CaptureStderr();
    Press({A_BUTTON});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "mapchk: floor 14 has no floor record; not started\n");
    EXPECT_TRUE(requests.empty());
}

TEST(MapChkProgress, FloorProgressByStory) {
    struct Case {
        bool dorran;
        u8 floor, cleared, progress;
    };
    const Case cases[] = {{false, 0, 0, 0},   {false, 0, 1, 1},  {false, 12, 0, 25}, {false, 12, 1, 27},
                          {false, 13, 1, 99}, {true, 10, 0, 20}, {true, 10, 1, 22},  {true, 11, 0, 23},
                          {true, 11, 1, 24},  {true, 12, 0, 99}};
    for (const Case& c : cases) {
        gGameState.flags = c.dorran ? u32(GAME_FLAG_DORRAN) : 0u;
        gMapFloorState.progress = 99;
        MapChkSetFloorProgress(c.floor, c.cleared);
        EXPECT_EQ(gMapFloorState.progress, c.progress) << c.dorran << " floor " << int(c.floor);
    }
    gGameState.flags = 0;
}

}  // namespace
