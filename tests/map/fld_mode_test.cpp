// The generated-room field mode through the game's main loop: first room and
// logo, entry facings, the keys held back before the room-creation tutorial,
// the battle hand-over and the return, door exits and story doors.
#include <cstring>

#include "../debug/debug_modes_fixture.h"
#include "field_cart.h"
#include "frame_wait.h"
#include "floor_fixture.h"
#include "game_state.h"
#include "gba/memory.h"
#include "heap.h"
#include "map/fld_player.h"
#include "map/fld_scene.h"
#include "map/map_fld_mode.h"
#include "map/map_floor.h"
#include "map/map_grid.h"

namespace {

constexpr u8 kOddDoorRoom = 11;  // behind the event door of an unknown kind

// Runs the real field mode inside the game's frame loop. Enter builds a floor state and starts the
// mode, a test then sets flags or keys as play would, and RunToRequest catches the mode that the
// field asks for next.
struct FieldModeTest : DebugModesTest {
    static void SetUpTestSuite() {
        SyntheticCart cart;
        PutFieldCart(cart);
        PutFloorRecords(cart);
        FloorGraph g = DefaultFloorGraph(false);
        // Room 1 needs the link as well as the event door, because the graph holds the two
        // separately.
        g.links[1][MAP_DOOR_SIDE_DOWN_LEFT] = kOddDoorRoom;
        // Appended last, this door gets the index that the fifth step below refers to, so its
        // place in the list matters.
        g.eventDoors.push_back({0, 255, kOddDoorRoom, MAP_DOOR_SIDE_DOWN_LEFT, 1, MAP_DOOR_SIDE_DOWN_LEFT, {}});
        PutFloorGraph(cart, false, 2, g);
        // Every world's first-story steps: {event door, event id}.
        const u8 steps[] = {0, 81, 0, 0, 1, 0, 0, 0, 2, 60, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 255, 0, 0, 0};
        // Each step takes four bytes. Step 0 pairs event door 0 with event 81, and step 2 pairs
        // door 2 with event 60. Step 5 holds 255, which is no door, and is the default of Enter so
        // that story doors stay out of tests that do not ask for them.
        for (u32 def : gMapRoomDefs)
            cart.PutBytes(cart.Get32(def + offsetof(MapRoomDef, keldanEvents)), steps, sizeof steps);
        cart.LoadIntoRom();
    }

    // A booted game on floor 2 of world `world`, in room `room` entered by `side`.
    void Enter(u8 room, u8 side, u16 floorFlags = FLOOR_FLAG_LOGO_SHOWN, u8 world = 3, u8 step = 5) {
        Boot(nullptr);
        // Everything written to the game state has to follow this reset. Tests that need further
        // flags set them after Enter for the same reason.
        ResetGameState();
        gGameState.world = world;
        gGameState.progression.tutorialFlags = TUTORIAL_FLAG_MAP | TUTORIAL_FLAG_ROOM_CREATE;
        FloorStateBuilder b;
        // The seed includes the room number, so different rooms are generated differently but each
        // the same way on every run.
        b.World(world).Flags(floorFlags).Step(step).At(room, side).Created(room, 0, 0x5EED0000u + room, 1);
        b.Apply();
        // Measured before the mode starts, so the field's own memory is not part of the baseline.
        heapBaseline = EwramGetFreeTotal();
        SwitchTo(&gModeMapFld);
    }
    // Runs frames until a mode is requested (at most `limit`), then keeps the
    // request from starting: the field leaves as it would for that mode.
    std::string RunToRequest(int limit = 60, u16 keys = 0) {
        size_t before = requests.size();
        // A request shows as growth of the recorded list, which also catches a repeated request
        // for the same mode. Without one in `limit` frames the result is "none" and the field
        // keeps running.
        for (int i = 0; i < limit && requests.size() == before; i++) Frame(keys);
        if (requests.size() == before) return "none";
        gPendingMode = nullptr;
        // With the heap reset cancelled, the heap afterwards shows what the field's own exit freed
        // and what it kept, such as the grid held for a return from battle.
        gModeFlags &= u8(~MODE_FLAG_HEAP_RESET);
        ModeCallExit();
        gCurrentMode = nullptr;
        return requests.back().name;
    }
    // The resume mark goes first, because a field left with it keeps its grid for a return.
    void TearDown() override {
        gGameState.fieldResume = 0;
        DebugModesTest::TearDown();
    }
    u32 heapBaseline = 0;
};

// Enters with no floor flags, so the logo still has to be shown. The flag that records it is set
// only once the logo is over, and a second entry with the flag set goes straight to MapFldMain.
TEST_F(FieldModeTest, FirstRoomOfAFloorShowsTheLogoWithoutLockOnAndSpawning) {
    Enter(0, MAP_DOOR_SIDE_NONE, 0);
    ASSERT_EQ(gCurrentMode, &gModeMapFld);
    EXPECT_EQ(MapFldGetUpdate(), &MapFldShowWorldLogo);
    EXPECT_EQ(gFieldState->flags & 0x201, 0x201u);
    EXPECT_FALSE(gMapFloorState.flags & FLOOR_FLAG_LOGO_SHOWN);
    RunFramesWhile([] { return MapFldGetUpdate() != &MapFldMain; }, [this] { Run(1); }, 1200, "showing the world logo");
    EXPECT_EQ(gFieldState->flags & FIELD_FLAG_NO_ENEMY_SPAWN, 0u);
    EXPECT_TRUE(gMapFloorState.flags & FLOOR_FLAG_LOGO_SHOWN);
    // Enemy spawning is allowed as soon as play starts, but lock-on is held back longer, hence the
    // extra frames.
    Run(60);  // lock-on waits out the scene's delay
    EXPECT_EQ(gFieldState->flags & FIELD_FLAG_NO_LOCKON, 0u);
    // The next room of the same visit starts with play.
    Enter(0, MAP_DOOR_SIDE_UP_RIGHT);
    EXPECT_EQ(MapFldGetUpdate(), &MapFldMain);
}

// The player faces into the room, away from the door used. Entering by side 3, up-left, gives 83,
// the angle for right and down.
TEST_F(FieldModeTest, EntrySideGivesTheFacing) {
    const u8 facing[4] = {173, 45, 211, 83};
    for (u8 side = 0; side < 4; side++) {
        SCOPED_TRACE(int(side));
        Enter(0, side);
        EXPECT_EQ(gGameState.fieldAngle, facing[side]);
        const MapDoor* d = GetMapDoor(side);
        // The stored angle is set for all four sides, but the player's own angle is compared only
        // where this room has a door. Room 0 has none on side 3, for example.
        if (d && (d->flags & DOOR_FLAG_PRESENT)) {
            EXPECT_EQ(gFieldState->actor.angle, facing[side]);
        }
    }
}

TEST_F(FieldModeTest, SelectAndStartWaitForTheRoomCreationTutorial) {
    Enter(0, MAP_DOOR_SIDE_NONE);
    // Enter grants both tutorial flags, so the room creation one is taken away again here.
    gGameState.progression.tutorialFlags = TUTORIAL_FLAG_MAP;
    Run(20);  // the fade-in ends
    Press({SELECT_BUTTON, START_BUTTON});
    Run(20);
    EXPECT_EQ(LastRequest(), "none");
    EXPECT_EQ(MapFldGetUpdate(), &MapFldMain);
    gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_ROOM_CREATE;
    // The same key now works, which shows that the missing flag held it back. The map request
    // carries the resume mark, as the field is to be continued afterwards.
    Frame(SELECT_BUTTON);
    EXPECT_EQ(RunToRequest(), "mode_allmap");
    EXPECT_EQ(requests.back().arg, 1);
    EXPECT_EQ(gGameState.fieldResume, 1);
}

// Leaves the room through a door without the resume mark.
static void LeaveByDoor() {
    // Puts the scene in the state that walking through an open door leaves: the exit flag plus the
    // target room and the side of the door.
    gFieldState->flags |= FIELD_FLAG_EXIT_ROOM;
    gMapRoomState->doorRoom = 0;
    gMapRoomState->doorSide = MAP_DOOR_SIDE_UP_RIGHT;
}

// The round trip must leave the room alone. With the resume mark, the exit drops the scene and
// room records but keeps the grid; the next start reuses that grid and consumes the mark. An exit
// without the mark frees the grid too.
TEST_F(FieldModeTest, BattleHandOverAndReturnKeepTheRoom) {
    Enter(0, MAP_DOOR_SIDE_NONE);
    Run(5);
    LeaveByDoor();
    ASSERT_EQ(RunToRequest(), "Mode_MapFld");
    // The first run is thrown away. Memory that stays allocated after any field run is then
    // already in the baseline and does not look like a leak at the end.
    heapBaseline = EwramGetFreeTotal();  // what a field run leaves behind
    SwitchTo(&gModeMapFld);
    Run(20);
    u32 cells = u32(MapGetCols()) * MapGetRows();
    // An empty grid would make the later comparison pass without comparing anything.
    ASSERT_GT(cells, 0u);
    std::vector<u8> grid(cells * sizeof(MapCell));
    memcpy(grid.data(), MapCellAt(0, 0), grid.size());
    // Walk a little, then an enemy's touch.
    for (int i = 0; i < 10; i++) Frame(DPAD_RIGHT);
    // Copied by value, as the scene record is gone once the battle starts.
    FldPos where = gFieldState->actor.fieldPosition;
    gMapRoomState->battleId = 140;
    gMapRoomState->flags |= ROOM_FLAG_START_BATTLE;
    // One frame only moves the field to its battle start step; the request for the battle mode
    // comes later.
    Frame();
    EXPECT_EQ(MapFldGetUpdate(), &MapFldStartBattle);
    EXPECT_EQ(RunToRequest(), "mode_battle");
    EXPECT_EQ(requests.back().arg, 140);
    EXPECT_EQ(gGameState.fieldResume, 1);
    EXPECT_EQ(gFieldState, nullptr);
    EXPECT_EQ(gMapRoomState, nullptr);
    EXPECT_NE(MapCellAt(0, 0), nullptr) << "the grid is kept for the return";

    // Back from the battle: nothing generated (only the width is drawn again from
    // the room's seed), the grid as it was, the player where it was.
    u32 draws = gMapDrawCount;
    SwitchTo(&gModeMapFld);
    // The single draw accounts for the width; a room generated anew would draw more.
    EXPECT_EQ(gMapDrawCount, draws + 1);
    ASSERT_EQ(u32(MapGetCols()) * MapGetRows(), cells);
    EXPECT_EQ(memcmp(grid.data(), MapCellAt(0, 0), grid.size()), 0);
    EXPECT_EQ(gFieldState->actor.fieldPosition.x, where.x);
    EXPECT_EQ(gFieldState->actor.fieldPosition.y, where.y);
    EXPECT_EQ(gGameState.fieldResume, 0);

    // Leaving without the resume mark frees everything the field held.
    Run(20);
    LeaveByDoor();
    EXPECT_EQ(RunToRequest(), "Mode_MapFld");
    EXPECT_EQ(MapCellAt(0, 0), nullptr);
    // The free total must match exactly, so a single block left allocated fails the test.
    EXPECT_EQ(EwramGetFreeTotal(), heapBaseline);
}

// Battle 178 in the second story goes to its tutorial mode instead of mode_battle as long as the
// tutorial's flag is missing. The battle number is passed on unchanged.
TEST_F(FieldModeTest, SecondStoryTutorialBattleBeforeItsFlag) {
    Enter(0, MAP_DOOR_SIDE_NONE);
    gGameState.flags |= GAME_FLAG_DORRAN;
    Run(20);
    gMapRoomState->battleId = 178;
    gMapRoomState->flags |= ROOM_FLAG_START_BATTLE;
    EXPECT_EQ(RunToRequest(), gModeDorranBtlTutorial.name);
    EXPECT_EQ(requests.back().arg, 178);
}

TEST_F(FieldModeTest, AWideRoomKeptAcrossABattleFitsTheHeap) {
    // Room type 13 takes form 13 of the field cart; force its widths to 48.
    const u8 wide[8] = {3, 48, 48, 3, 5, 3, 9, 0};
    // The form is patched in the loaded cartridge image, which all tests of the suite share, so
    // its 8 bytes are saved here and written back at the end.
    std::vector<u8> saved(8);
    memcpy(saved.data(), GBA_PTR(u8, MAP_FORM_DEFS_ADDR + 8u * 13), 8);
    memcpy(GBA_PTR(u8, MAP_FORM_DEFS_ADDR + 8u * 13), wide, 8);
    Boot(nullptr);
    ResetGameState();
    gGameState.progression.tutorialFlags = TUTORIAL_FLAG_MAP | TUTORIAL_FLAG_ROOM_CREATE;
    FloorStateBuilder b;
    // The last value, 13, is the room type that selects the patched form. It has to be patched
    // before the mode starts and generates the room.
    b.World(3).Flags(FLOOR_FLAG_LOGO_SHOWN).At(2, MAP_DOOR_SIDE_NONE).Created(2, 0, 77, 13);
    b.Apply();
    SwitchTo(&gModeMapFld);
    Run(5);
    LeaveByDoor();
    ASSERT_EQ(RunToRequest(), "Mode_MapFld");
    u32 baseline = EwramGetFreeTotal();
    // Leaving by the door moved the floor state to room 0, so room 2 is put back before the run
    // that counts.
    SetCurrentMapRoom(2, MAP_DOOR_SIDE_NONE);
    gMapFloorState.entrySide = MAP_DOOR_SIDE_NONE;
    SwitchTo(&gModeMapFld);
    EXPECT_EQ(MapGetCols(), 48);
    Run(10);
    gMapRoomState->battleId = 141;
    gMapRoomState->flags |= ROOM_FLAG_START_BATTLE;
    EXPECT_EQ(RunToRequest(), "mode_battle");
    SwitchTo(&gModeMapFld);
    // The grid kept across the battle has to come back at its full width, and the free total below
    // shows that keeping it cost nothing lasting.
    EXPECT_EQ(MapGetCols(), 48);
    Run(5);
    LeaveByDoor();
    EXPECT_EQ(RunToRequest(), "Mode_MapFld");
    EXPECT_EQ(EwramGetFreeTotal(), baseline);
    memcpy(GBA_PTR(u8, MAP_FORM_DEFS_ADDR + 8u * 13), saved.data(), 8);
}

// One walk through a door: the story step in force, the door, and the mode that must be requested
// with its argument. roomAfter matters only when the field itself is requested again.
struct ExitCase {
    const char* name;
    u8 step;
    u8 room, side;  // the door walked through
    u32 gameFlags;
    u8 world;
    const char* mode;
    s32 arg;
    u8 roomAfter;  // for a room change
};

// A story door acts only when the room, the side and the current step all fit. Event room E by its
// down-right door starts event 81 in step 0, while its up-right door is an ordinary one. An
// unknown door kind and a boss door in a world without a boss also fall back to a plain room
// change.
TEST_F(FieldModeTest, DoorExitsAndStoryDoors) {
    const u8 E = FLOOR_FIXTURE_EVENT_ROOM, C = FLOOR_FIXTURE_CHAMBER, W = FLOOR_FIXTURE_WALK_IN_ROOM,
             B = FLOOR_FIXTURE_BOSS_ROOM;
    const ExitCase cases[] = {
        {"ordinary door", 5, 2, MAP_DOOR_SIDE_DOWN_RIGHT, 0, 3, "Mode_MapFld", 0, 2},
        {"kind 1: event room", 0, E, MAP_DOOR_SIDE_DOWN_RIGHT, 0, 3, "Event", 81, 0},
        {"kind 1: event 81 after its battle", 0, E, MAP_DOOR_SIDE_DOWN_RIGHT, GAME_FLAG_GULPGAGE_BATTLE, 3, "Event", 85,
         0},
        {"kind 1: another door of the step's room", 0, E, MAP_DOOR_SIDE_UP_RIGHT, 0, 3, "Mode_MapFld", 0, E},
        {"kind 2: hidden chamber", 1, C, MAP_DOOR_SIDE_DOWN_RIGHT, 0, 3, "Mode_MapFld", 0, C},
        {"kind 3: walk-in event", 2, W, MAP_DOOR_SIDE_UP_RIGHT, 0, 3, "Event", 60, 0},
        {"kind 4: the world's boss", 3, B, MAP_DOOR_SIDE_DOWN_LEFT, 0, 3, "mode_battle", 160, 0},
        {"kind 4 in a world without a boss", 3, B, MAP_DOOR_SIDE_DOWN_LEFT, 0, 9, "Mode_MapFld", 0, B},
        {"unknown kind", 4, kOddDoorRoom, MAP_DOOR_SIDE_DOWN_LEFT, 0, 3, "Mode_MapFld", 0, kOddDoorRoom},
        {"exit hall: the floor's exit event first", 5, MAP_ROOM_EXIT_HALL, MAP_DOOR_SIDE_UP_RIGHT, 0, 3, "Event", 16,
         0},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(1, MAP_DOOR_SIDE_NONE, FLOOR_FLAG_LOGO_SHOWN, c.world, c.step);
        gGameState.flags |= c.gameFlags;
        // A value other than zero makes the later check meaningful: starting an event has to clear
        // the room effect.
        gGameState.roomEffect = 7;
        Run(20);
        gFieldState->flags |= FIELD_FLAG_EXIT_ROOM;
        gMapRoomState->doorRoom = c.room;
        gMapRoomState->doorSide = c.side;
        EXPECT_EQ(RunToRequest(), c.mode);
        if (!requests.empty() && std::string(c.mode) != "none") {
            EXPECT_EQ(requests.back().arg, c.arg);
        }
        if (std::string(c.mode) == "Mode_MapFld") {
            EXPECT_EQ(gMapFloorState.room, c.roomAfter);
            // The player arrives on the facing side: leaving by down-right means entering the next
            // room by up-left.
            EXPECT_EQ(gMapFloorState.entrySide, GetOppositeDoorSide(c.side));
            EXPECT_EQ(gGameState.fieldResume, 0);
        }
        if (std::string(c.mode) == "Event") {
            EXPECT_EQ(gGameState.roomEffect, 0u);
        }
    }
}

TEST_F(FieldModeTest, BadRoomsAndWorldsShowNothingAndDoNotCrash) {
    const struct {
        const char* name;
        u8 room, side, world;
        const char* logged;
    } cases[] = {
        {"room 40", 40, MAP_DOOR_SIDE_NONE, 3, "field: room 40 is not a generated room"},
        {"side 4", 0, 4, 3, "field: entry side 4 is not a door"},
        {"a side the room has no door on", 0, MAP_DOOR_SIDE_UP_LEFT, 3, "field: entry side 3 is not a door"},
        {"world 20", 0, MAP_DOOR_SIDE_NONE, 20, "world 20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        // Starts from a good room so that only the one bad value written below differs from a
        // working state.
        Enter(0, MAP_DOOR_SIDE_NONE, FLOOR_FLAG_LOGO_SHOWN, 3);
        // The bad value as a broken save or switch would leave it, then a fresh start.
        gPendingMode = nullptr;
        ModeCallExit();
        gCurrentMode = nullptr;
        // Written straight into the floor state and not through the builder, just before the mode
        // reads it.
        gMapFloorState.room = c.room;
        gMapFloorState.entrySide = c.side;
        gMapFloorState.world = c.world;
        SwitchTo(&gModeMapFld);
        Run(10);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(gCurrentMode, &gModeMapFld);
        // A bad room or world leaves no grid at all, and a tile query then answers -1. A bad entry
        // side is only logged, so those rows skip this check.
        if (c.room >= MAP_FLOOR_ROOM_COUNT || c.world > 13) {
            EXPECT_EQ(MapCellAt(0, 0), nullptr);
            EXPECT_EQ(MapWorldTile(2, 0, 0), -1);
        }
    }
}

}  // namespace
