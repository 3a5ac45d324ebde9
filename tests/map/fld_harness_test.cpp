// The field's harness commands, as the platform hands them to the game.
#include "../debug/debug_modes_fixture.h"
#include "field_cart.h"
#include "floor_fixture.h"
#include "game_state.h"
#include "map/fld_scene.h"
#include "map/map_floor.h"
#include "map/map_harness.h"
#include "map/map_select.h"
#include "port/game.h"
#include "port/harness.h"

namespace {

// The cartridge is loaded once for the suite, while each test boots the game again and registers
// gPortGame, the game that PortHarnessMode passes its commands to.
struct FieldHarnessTest : DebugModesTest {
    static void SetUpTestSuite() {
        SyntheticCart cart;
        PutFieldCart(cart);
        PutFloorRecords(cart);
        cart.LoadIntoRom();
    }
    void SetUp() override {
        DebugModesTest::SetUp();
        Boot(nullptr);
        PortSetGame(&gPortGame);
    }
};

// The argument packs mode, world row and floor as decimal digits: 10211 is mode 1, row 2, floor
// 11. Mode 1 leads to the floor's entry room, mode 2 to the entrance hall and mode 3 to the exit
// hall. Rows 11305 and 40101 each break one of these parts.
TEST_F(FieldHarnessTest, RoomFixtures) {
    const struct {
        const char* name;
        int arg;
        int done;
        s8 floor;
        u8 world, room;
        const char* mode;
        bool dorran;
    } cases[] = {
        {"room", 20305, 1, 5, 0, MAP_ROOM_ENTRANCE_HALL, "Mode_MapFix", false},
        {"room", 30305, 1, 5, 4, MAP_ROOM_EXIT_HALL, "Mode_MapFix", false},
        {"room", 10101, 1, 1, 2, FLOOR_FIXTURE_ENTRY_ROOM, "Mode_MapFld", false},
        {"roomdorran", 10211, 1, 11, 3, FLOOR_FIXTURE_ENTRY_ROOM, "Mode_MapFld", true},
        {"room", 11305, 0, 0, 0, 0, "none", false},       // world row 13
        {"roomdorran", 10112, 0, 0, 0, 0, "none", true},  // floor 12 in the second story
        {"room", 40101, 0, 0, 0, 0, "none", false},       // mode 4
        {"room", 9999, 0, 0, 0, 0, "none", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.arg);
        ResetGameState();
        gPendingMode = nullptr;
        EXPECT_EQ(PortHarnessMode(c.name, c.arg), c.done);
        // A null request reads as "none", so the refused rows also prove that no mode was asked
        // for.
        EXPECT_STREQ(gPendingMode ? gPendingMode->name : "none", c.mode);
        // The floor, world and room columns of refused rows are only fillers and are not compared.
        if (!c.done) continue;
        EXPECT_EQ(gGameState.floor, c.floor);
        EXPECT_EQ(gMapFloorState.world, c.world);
        EXPECT_EQ(gMapFloorState.room, c.room);
        EXPECT_EQ((gGameState.flags & GAME_FLAG_DORRAN) != 0, c.dorran);
        // All bits of the mask must be set; the other tutorial flags may have any value.
        EXPECT_EQ(gGameState.progression.tutorialFlags & 0x0778, 0x0778);
        gPendingMode = nullptr;
    }
}

// PortHarnessMode answers 1 for a command carried out and 0 for one refused or unknown.
// MapHarnessCommand has a third answer, -1, for a name that is not its own, which lets the caller
// go on looking.
TEST_F(FieldHarnessTest, BattleCommandsNeedTheirModes) {
    EXPECT_EQ(PortHarnessMode("battlewin", 0), 0);
    EXPECT_EQ(PortHarnessMode("fieldbattle", 3), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(PortHarnessMode("progress", 0), 1);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("harness: progress flags="), std::string::npos);
    // A name the field does not know still reaches the mode names.
    EXPECT_EQ(MapHarnessCommand("mode_status", 0), -1);
    EXPECT_EQ(PortHarnessMode("no such thing", 0), 0);
}

// Static storage keeps the record alive for the whole run, so the test only has to take the
// pointer in gFieldState away again at its end.
FieldState& HarnessField() {
    static FieldState field;
    return field;
}

TEST_F(FieldHarnessTest, FloorGraphAndDoorCommands) {
    ResetGameState();
    gFieldState = nullptr;
    for (const char* name : {"roomgraph", "roomgoto", "doorpose", "doorselect", "spotlight", "roomtransition"})
        EXPECT_EQ(PortHarnessMode(name, 1), 0) << name << " needs the field";
    // Starting with every bit set shows that the command clears the two map select bits and leaves
    // the others alone.
    gGameState.progression.tutorialFlags = 0xFFFF;
    EXPECT_EQ(PortHarnessMode("doortutorial", 0), 1);
    EXPECT_EQ(gGameState.progression.tutorialFlags,
              u16(0xFFFF & ~(TUTORIAL_FLAG_MAP_SELECT | TUTORIAL_FLAG_MAP_SELECT_EVENT_DOOR)));

    // Sets the floor state that the graph commands read, floor 1 of world 2. The mode request is
    // dropped, as the field itself never has to run here.
    ASSERT_EQ(PortHarnessMode("room", 10101), 1);
    gPendingMode = nullptr;
    gFieldState = &HarnessField();
    testing::internal::CaptureStderr();
    EXPECT_EQ(PortHarnessMode("roomgraph", 0), 1);
    std::string log = testing::internal::GetCapturedStderr();
    // Breadth first from the entry room (0) and the exit room (3).
    std::string order;
    // Takes the text from behind the five letters of "room=" to the end of the line. The expected
    // string holds bare numbers, so the room must stay the last item on its log line.
    for (size_t at = log.find("room="); at != std::string::npos; at = log.find("room=", at + 1))
        order += log.substr(at + 5, log.find('\n', at) - at - 5) + " ";
    EXPECT_EQ(order, "0 3 1 2 5 4 9 10 6 7 ");
    EXPECT_NE(log.find("harness: roomgraph floor=1 world=2 room=0"), std::string::npos) << log;
    testing::internal::CaptureStderr();
    EXPECT_EQ(PortHarnessMode("roomgoto", 20), 0) << "not reached";
    EXPECT_EQ(PortHarnessMode("roomgoto", -1), 0);
    EXPECT_EQ(PortHarnessMode("roomgoto", FLOOR_FIXTURE_CHAMBER), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(gMapFloorState.room, FLOOR_FIXTURE_CHAMBER);
    // The entry side is the one facing the door that was left: out by side 2 means in by the
    // up-left side.
    EXPECT_EQ(gMapFloorState.entrySide, MAP_DOOR_SIDE_UP_LEFT) << "entered from room 6's side 2";
    EXPECT_TRUE(gMapFloorState.rooms[FLOOR_FIXTURE_CHAMBER].flags & FLOOR_ROOM_FLAG_CREATED);
    EXPECT_STREQ(gPendingMode ? gPendingMode->name : "none", "Mode_MapFld");
    gPendingMode = nullptr;
    // No door task has reported a door.
    testing::internal::CaptureStderr();
    // The field record exists by now, so this refusal comes from the missing door pose and not
    // from a missing field.
    EXPECT_EQ(PortHarnessMode("doorpose", 0), 0);
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("harness: door pose unavailable event=0"), std::string::npos);
    gFieldState = nullptr;
}

}  // namespace
