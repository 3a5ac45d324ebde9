// The flag screen, the save-record tool and the placeholder scene screen
// through the main loop.
#include "debug_modes_fixture.h"
#include "map/map_floor.h"

#include "debug/debflag.h"
#include "debug_flags.h"
#include "game_state.h"
#include "bg.h"
#include "gba/memory.h"
#include <cstring>
#include "save.h"

namespace {

struct DeveloperScreensTest : DebugModesTest {};

TEST_F(DeveloperScreensTest, FlagRowsToggleTheirBits) {
    struct Case {
        const char* what;
        s32 fromMap;
        std::vector<u16> keys;  // before leaving with A
        u32 flags;
        const char* back;
    };
    const Case cases[] = {
        {"first row", 0, {DPAD_RIGHT}, DEBUG_FLAG_INVINCIBLE, "mode_debug"},
        {"third row", 0, Times(DPAD_DOWN, 2) + std::vector<u16>{DPAD_LEFT}, DEBUG_FLAG_GENTLE_ENEMY, "mode_debug"},
        {"up wraps to the last", 0, {DPAD_UP, DPAD_RIGHT}, DEBUG_FLAG_ENEMY_CARD, "mode_debug"},
        {"toggled twice", 0, {DPAD_RIGHT, DPAD_LEFT}, 0, "mode_debug"},
        {"field list", 1, Times(DPAD_DOWN, 4) + std::vector<u16>{DPAD_RIGHT}, DEBUG_FLAG_NO_ENCOUNT, "Mode_MapFix"},
        {"field list wraps", 1, Times(DPAD_DOWN, 7) + std::vector<u16>{DPAD_RIGHT}, DEBUG_FLAG_INVINCIBLE,
         "Mode_MapFix"},
    };
    for (const Case& c : cases) {
        Boot(&gModeDebflag, c.fromMap);
        gMapFloorState.room = MAP_ROOM_ENTRANCE_HALL;  // the map it returns to is a hall
        Press(c.keys);
        EXPECT_EQ(gDebugFlags, c.flags) << c.what;
        EXPECT_EQ(gDebflagReturnToMap, c.fromMap) << c.what;
        Press({A_BUTTON});
        EXPECT_EQ(LastRequest(), c.back) << c.what;
    }
}

TEST_F(DeveloperScreensTest, EveryFlagRowIsShownThoughTheyOverflowOneFrame) {
    Boot(&gModeDebflag, 0);
    Run(2);
    // Row 13's value cell (x 120, y 117) and the last label's cell are drawn.
    const u16* screen = GetBgScreenBase(0);
    EXPECT_NE(screen[15 + 32 * 14], 0);
    EXPECT_NE(screen[2 + 32 * 14], 0);
}

TEST_F(DeveloperScreensTest, SaveToolForcesTheCopyStates) {
    memset(GBA_PTR(u8, SRAM_START), 0xFF, SRAM_SIZE);  // erased save memory: no records
    Boot(&gModeBackupstat);
    // Row 0 is the header's first copy: none -> damaged; row 1 its second: none -> present (Left wraps).
    Press({DPAD_RIGHT, DPAD_DOWN, DPAD_LEFT});
    EXPECT_EQ(SaveCheckHeaderSlot(0), SAVE_STATUS_CORRUPT);
    EXPECT_EQ(SaveCheckHeaderSlot(1), SAVE_STATUS_VALID);
    // Up twice from row 1 wraps to row 11, the system record's second copy.
    Press({DPAD_UP, DPAD_UP, DPAD_RIGHT, DPAD_RIGHT});
    EXPECT_EQ(SaveCheckSystemSlot(1), SAVE_STATUS_VALID);
    Press({DPAD_DOWN, DPAD_DOWN, DPAD_DOWN, DPAD_RIGHT});  // row 2: the first file's large record, copy 0
    EXPECT_EQ(SaveCheckFileLargeSlot(0, 0), SAVE_STATUS_CORRUPT);
    Press({B_BUTTON});
    EXPECT_EQ(LastRequest(), "mode_debug");
    // A new visit reads the states back.
    Boot(&gModeBackupstat);
    Press({DPAD_DOWN, DPAD_DOWN, DPAD_RIGHT});
    EXPECT_EQ(SaveCheckFileLargeSlot(0, 0), SAVE_STATUS_VALID) << "damaged -> present";
}

TEST_F(DeveloperScreensTest, PlaceholderSceneGoesOnAfterItsFade) {
    struct Case {
        s32 index;
        const char* mode;
        s32 arg;
        bool heapReset;
    };
    const Case cases[] = {
        {0, "mode_movie", 1, true},  {1, "mode_worldselect", 0, false}, {2, "Mode_MapFld", 0, false},
        {4, "Event", 20, false},     {8, "Event", 73, false},           {9, "mode_lang", 0, false},
        {12, "mode_movie", 1, true},  // out of range: entry 0
    };
    for (const Case& c : cases) {
        gMapFloorState = MapFloorState{};  // the field entry of scene 2 shows room 0, a generated room
        Boot(&gModeDummy, c.index);
        Press({A_BUTTON});
        EXPECT_TRUE(requests.empty()) << "not while the screen fades in: " << c.index;
        Run(20);
        Press({A_BUTTON});
        EXPECT_TRUE(requests.empty()) << "waits for the fade: " << c.index;
        Run(20);
        ASSERT_EQ(requests.size(), 1u) << c.index;
        EXPECT_EQ(requests[0].name, c.mode) << c.index;
        EXPECT_EQ(requests[0].arg, c.arg) << c.index;
        EXPECT_EQ(requests[0].heapReset, c.heapReset) << c.index;
        if (c.index == 1) {
            EXPECT_EQ(gGameState.availableWorlds, 0x200);
        }
    }
}

}  // namespace
