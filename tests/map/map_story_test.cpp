// The floor's story steps, the entries into a floor's world and its halls and
// the world set-up, on the floor fixture's graph (floor_fixture.h) with a
// step list of this file's own.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "card/deck.h"
#include "floor_fixture.h"
#include "game_state.h"
#include "gba/memory.h"
#include "heap.h"
#include "main.h"
#include "map/map_grid.h"
#include "map/map_story.h"
#include "mode.h"
#include "mode_table.h"
#include "player_progression.h"

namespace {

// Puts the player in a chosen room, floor and story step, calls into the floor story code and
// checks the floor state, game state, pending mode or log it leaves. StoryTest loads a shared
// synthetic cart before each test and points every room definition's step lists at kSteps. OnFloor
// starts a builder that the test adjusts and hands over with Apply, so the call under test comes
// after that. Loops over cases share the globals, so a value that no case sets again carries over
// from the case before.
constexpr u32 kStepsAddr = 0x09ED0000u;
constexpr u32 kEndlessStepsAddr = 0x09ED0100u;
constexpr u8 kEndStep = 4;
// Step s leads through event door s (event room, hidden chamber, walk-in,
// boss room), starting event 40 + s; step 4 has no door.
constexpr u8 kSteps[] = {0, 40, 0, 0, 1, 41, 0, 0, 2, 42, 0, 0, 3, 43, 0, 0, 255, 44, 0, 0};

SyntheticCart& StoryCart() {
    // Built on first use and kept for the whole run. SetUp loads it into ROM again for each test;
    // PointStepsAt writes through GBA_PTR and does not touch this object.
    static std::optional<SyntheticCart> cart;
    if (!cart) {
        cart.emplace();
        PutFloorRecords(*cart);
        PutFloorRoomShapes(*cart);
        cart->PutBytes(kStepsAddr, kSteps, sizeof kSteps);
        // Writes only the door byte of each four-byte entry, giving MAP_STORY_STEP_LIMIT entries
        // of door 1. With no 255 among them, a search for the end step has to give up.
        for (u32 i = 0; i < 4 * MAP_STORY_STEP_LIMIT; i += 4) cart->Put8(kEndlessStepsAddr + i, 1);
    }
    return *cart;
}

// Repoints the lists of both stories in every room definition, so the same steps are found
// whichever floor and story a test picks.
void PointStepsAt(u32 addr) {
    for (u32 def : gMapRoomDefs) {
        *GBA_PTR(u32, def + offsetof(MapRoomDef, keldanEvents)) = addr;
        *GBA_PTR(u32, def + offsetof(MapRoomDef, dorranEvents)) = addr;
    }
}

int StoryLogLines(const std::string& log) {
    int n = 0;
    for (size_t at = log.find("story: "); at != std::string::npos; at = log.find("story: ", at + 1)) n++;
    return n;
}

// Runs f with stderr redirected and returns what it wrote. GoogleTest allows one stderr capture at
// a time, so f must not start another.
template <typename F>
std::string Captured(F&& f) {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

struct StoryTest : testing::Test {
    void SetUp() override {
        StoryCart().LoadIntoRom();
        // Needed for each test because the bad-input test moves these pointers to the endless
        // list.
        PointStepsAt(kStepsAddr);
        EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
        memset(&gGameState, 0, sizeof gGameState);
        gMapFloorState = {};
        gFrameCounter = 7;
        gPendingMode = nullptr;
    }
    void TearDown() override { gPendingMode = nullptr; }
};

// Progress 4 puts the highest floor reached at 2, the builder's floor.
FloorStateBuilder OnFloor(s8 floor, bool dorran = false) {
    // A setter chained on later replaces the value given here: the test that leaves the exit hall
    // calls Progress(9) over this 4.
    FloorStateBuilder b;
    b.Story(dorran).Floor(floor).Progress(4);
    return b;
}

// An advance in the current step's room ends that step: the player is put in the return room,
// eventStep goes up by one and the open event room flag is dropped. Steps 0 and 3 also mark their
// room done and blank its name, type and card value. Step 3 is the last with a door, so its end
// unlocks the exit as well.
TEST_F(StoryTest, AStepsEndReturnsToItsReturnRoomAndMarksOnlyEventAndBossRooms) {
    struct Case {
        const char* what;
        u8 step;
        u8 storyRoom;
        bool marked;
        u8 returnRoom, side;
        bool exitUnlocked;
    } const cases[] = {
        {"event room", 0, FLOOR_FIXTURE_EVENT_ROOM, true, 1, MAP_DOOR_SIDE_DOWN_RIGHT, false},
        {"hidden chamber", 1, FLOOR_FIXTURE_CHAMBER, false, 6, MAP_DOOR_SIDE_DOWN_RIGHT, false},
        {"walk-in event", 2, FLOOR_FIXTURE_WALK_IN_ROOM, false, 2, MAP_DOOR_SIDE_UP_RIGHT, false},
        {"boss room, the last door", 3, FLOOR_FIXTURE_BOSS_ROOM, true, 5, MAP_DOOR_SIDE_DOWN_LEFT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gGameState.progression = {};
        FloorStateBuilder b = OnFloor(2);
        b.World(1).Step(c.step).Flags(FLOOR_FLAG_EVENT_ROOM_OPEN).At(c.storyRoom, 0);
        // The exit starts locked so that its unlocking shows. The story room gets type 9, card
        // value 6 and name 9, which a marked room must lose and an unmarked one must keep.
        b.Created(c.storyRoom, 0, 0x55, 9).Created(FLOOR_FIXTURE_EXIT_ROOM, FLOOR_ROOM_FLAG_LOCKED);
        b.state.rooms[c.storyRoom].cardValue = 6;
        b.state.rooms[c.storyRoom].nameId = 9;
        b.Apply();
        AdvanceFloorStory();
        const MapFloorState& f = gMapFloorState;
        EXPECT_EQ(f.room, c.returnRoom);
        EXPECT_EQ(f.entrySide, c.side);
        EXPECT_EQ(f.eventStep, c.step + 1);
        EXPECT_FALSE(f.flags & FLOOR_FLAG_EVENT_ROOM_OPEN);
        EXPECT_TRUE(f.rooms[c.returnRoom].flags & FLOOR_ROOM_FLAG_CREATED);
        const MapFloorRoom& story = f.rooms[c.storyRoom];
        EXPECT_EQ((story.flags & FLOOR_ROOM_FLAG_EVENT_DONE) != 0, c.marked);
        EXPECT_EQ(story.nameId, c.marked ? ROOM_NAME_UNKNOWN_PLACE : 9);
        EXPECT_EQ(story.roomType, c.marked ? 0 : 9);
        EXPECT_EQ(story.cardValue, c.marked ? 0 : 6);
        EXPECT_EQ((f.flags & FLOOR_FLAG_EXIT_UNLOCKED) != 0, c.exitUnlocked);
        EXPECT_EQ((f.rooms[FLOOR_FIXTURE_EXIT_ROOM].flags & FLOOR_ROOM_FLAG_LOCKED) == 0, c.exitUnlocked);
        // World 1's journal flags come with the unlocked exit.
        EXPECT_EQ(IsPipwickFlagSet(7) && IsPipwickFlagSet(51) && IsPipwickFlagSet(57), c.exitUnlocked);
        EXPECT_EQ(gGameState.floor, 2);
    }
}

// On the 255 entry there is no door to go back through, so the advance leads to the exit hall.
// Progress goes from 4 to 5, while eventStep stays at 4 because no entry follows. The entry side
// is NONE here; EnterExitHall brings the player in at DOWN_LEFT.
TEST_F(StoryTest, TheLastStepsEndLeadsToTheExitHall) {
    OnFloor(2).World(1).Step(kEndStep).At(5, 0).Apply();
    AdvanceFloorStory();
    EXPECT_EQ(gMapFloorState.room, MAP_ROOM_EXIT_HALL);
    EXPECT_EQ(gMapFloorState.entrySide, MAP_DOOR_SIDE_NONE);
    EXPECT_EQ(gMapFloorState.progress, 5);
    EXPECT_EQ(gMapFloorState.eventStep, kEndStep);
    EXPECT_TRUE(gMapFloorState.flags & FLOOR_FLAG_EXIT_EVENT_DONE);
    EXPECT_TRUE(gGameState.flags & GAME_FLAG_FRIENDS_SAVED);  // a hall: away
}

TEST_F(StoryTest, LeavingTheExitHallClearsTheFloorAndEntersTheNextHall) {
    struct Case {
        const char* what;
        bool dorran;
        s8 floor;
        u8 side;
        // The journal flag the move must set; 0xFFFF means the case checks none.
        u16 journal;
    } const cases[] = {
        {"first story, floor 0 to 1", false, 0, MAP_DOOR_SIDE_NONE, 38},
        {"first story, floor 11 to 12", false, 11, MAP_DOOR_SIDE_DOWN_LEFT, 37},
        {"second story, floor 0 to 1", true, 0, MAP_DOOR_SIDE_NONE, 1},
        {"second story, floor 1 to 2", true, 1, MAP_DOOR_SIDE_DOWN_LEFT, 0xFFFF},
        {"second story, floor 4 to 5", true, 4, MAP_DOOR_SIDE_NONE, 238},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wiped before the next floor's record is written, so that no floor record or journal flag
        // from the previous case can satisfy a check. The record's world 6 and step 2 differ from
        // the old floor's 3 and 4, which shows whose values become live.
        memset(&gGameState, 0, sizeof gGameState);
        gGameState.floors[c.floor + 1] = {FLOOR_FLAG_LOGO_SHOWN, 6, 2};
        OnFloor(c.floor, c.dorran).World(3).Step(4).Progress(9).At(MAP_ROOM_EXIT_HALL, 0).Created(2).Apply();
        // Any value but 255 would do, since the floor change must reset the cursor to 255.
        gGameState.mapMenuCursor = 3;
        AdvanceFloorStory();
        EXPECT_EQ(gGameState.floors[c.floor].flags & FLOOR_FLAG_CLEARED, FLOOR_FLAG_CLEARED);
        EXPECT_EQ(gGameState.floors[c.floor].world, 3);
        EXPECT_EQ(gGameState.floor, c.floor + 1);
        const MapFloorState& f = gMapFloorState;
        EXPECT_EQ(f.progress, 10);
        EXPECT_EQ(f.room, MAP_ROOM_ENTRANCE_HALL);
        EXPECT_EQ(f.entrySide, c.side);
        EXPECT_EQ(f.world, 6);
        EXPECT_EQ(f.eventStep, 2);
        // The saved logo flag survives and the request for the floor name is added; exact equality
        // rules out flags from the old floor.
        EXPECT_EQ(f.flags, FLOOR_FLAG_LOGO_SHOWN | FLOOR_FLAG_SHOW_FLOOR_NAME);
        EXPECT_EQ(f.rooms[2].flags, 0);
        EXPECT_EQ(gGameState.mapMenuCursor, 255);
        if (c.journal != 0xFFFF) {
            EXPECT_TRUE(IsPipwickFlagSet(c.journal));
        }
    }
}

// GAME_FLOOR_COUNT - 1 is the highest floor index. The floor still counts as cleared, but the
// player stays in its exit hall and one log line is written.
TEST_F(StoryTest, TheLastFloorHasNoNextFloor) {
    OnFloor(GAME_FLOOR_COUNT - 1).World(3).At(MAP_ROOM_EXIT_HALL, 0).Apply();
    std::string log = Captured([] { AdvanceFloorStory(); });
    EXPECT_EQ(StoryLogLines(log), 1) << log;
    EXPECT_EQ(gGameState.floor, GAME_FLOOR_COUNT - 1);
    EXPECT_EQ(gMapFloorState.room, MAP_ROOM_EXIT_HALL);
    EXPECT_TRUE(gGameState.floors[GAME_FLOOR_COUNT - 1].flags & FLOOR_FLAG_CLEARED);
}

// An advance in the entrance hall sets the entry-done flag and goes into the floor's world.
// Whether progress rises depends on story and floor together: on floor 10 it goes from 4 to 5 in
// the second story and stays at 4 in the first.
TEST_F(StoryTest, TheEntranceHallsEventLeadsIntoTheWorld) {
    struct Case {
        const char* what;
        bool dorran;
        s8 floor;
        u8 room, side, progress;
    } const cases[] = {
        {"first story, floor 0: the fixed room", false, 0, MAP_ROOM_TUTORIAL, MAP_DOOR_SIDE_NONE, 4},
        {"first story, floor 12", false, 12, FLOOR_FIXTURE_ENTRY_ROOM, MAP_DOOR_SIDE_DOWN_LEFT, 5},
        {"second story, floor 10", true, 10, FLOOR_FIXTURE_ENTRY_ROOM, MAP_DOOR_SIDE_DOWN_LEFT, 5},
        {"first story, floor 10", false, 10, FLOOR_FIXTURE_ENTRY_ROOM, MAP_DOOR_SIDE_DOWN_LEFT, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnFloor(c.floor, c.dorran).World(3).At(MAP_ROOM_ENTRANCE_HALL, 0).Apply();
        AdvanceFloorStory();
        EXPECT_TRUE(gMapFloorState.flags & FLOOR_FLAG_ENTRY_EVENT_DONE);
        EXPECT_EQ(gMapFloorState.room, c.room);
        EXPECT_EQ(gMapFloorState.entrySide, c.side);
        EXPECT_EQ(gMapFloorState.progress, c.progress);
    }
}

TEST_F(StoryTest, EnteringTheWorldMarksPastStoryRoomsAndLocksTheExit) {
    struct Case {
        const char* what;
        u8 from;
        u16 flags;
        u8 room, side;
        bool locked;
    } const cases[] = {
        {"from the entrance hall", MAP_ROOM_ENTRANCE_HALL, 0, FLOOR_FIXTURE_ENTRY_ROOM, MAP_DOOR_SIDE_DOWN_LEFT, true},
        {"from the exit hall", MAP_ROOM_EXIT_HALL, FLOOR_FLAG_EXIT_UNLOCKED, FLOOR_FIXTURE_EXIT_ROOM,
         MAP_DOOR_SIDE_UP_RIGHT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Steps 0 (event room) and 1 (hidden chamber) played on this floor before.
        OnFloor(2).World(3).Step(2).Flags(c.flags).At(c.from, 0).Apply();
        // The builder created no rooms, so this call has to redo the marks for steps below
        // eventStep as well as the exit's lock. The hall the player leaves decides between the
        // entry room and the exit room.
        EnterFloorWorld();
        const MapFloorState& f = gMapFloorState;
        EXPECT_EQ(f.room, c.room);
        EXPECT_EQ(f.entrySide, c.side);
        EXPECT_TRUE(f.rooms[c.room].flags & FLOOR_ROOM_FLAG_CREATED);
        EXPECT_TRUE(f.rooms[FLOOR_FIXTURE_EVENT_ROOM].flags & FLOOR_ROOM_FLAG_EVENT_DONE);
        EXPECT_EQ(f.rooms[FLOOR_FIXTURE_EVENT_ROOM].nameId, ROOM_NAME_UNKNOWN_PLACE);
        // Step 1 is past too, but its hidden chamber gets no mark and is not created.
        EXPECT_EQ(f.rooms[FLOOR_FIXTURE_CHAMBER].flags, 0);
        EXPECT_EQ((f.rooms[FLOOR_FIXTURE_EXIT_ROOM].flags & FLOOR_ROOM_FLAG_LOCKED) != 0, c.locked);
    }
}

// Past the last floor the story starts over: floor 0's graph is used, and
// nothing past the floor tables is read.
TEST_F(StoryTest, EnteringTheWorldOnFloorThirteenStartsAtFloorZero) {
    FloorStateBuilder b = OnFloor(2);
    b.World(3).At(MAP_ROOM_ENTRANCE_HALL, 0).Apply();
    // Set after Apply, so that only the call under test meets a floor index past the end.
    gGameState.floor = GAME_FLOOR_COUNT;
    std::string log = Captured([] { EnterFloorWorld(); });
    EXPECT_EQ(log.find("floor "), std::string::npos) << log;
    EXPECT_EQ(gGameState.floor, 0);
    EXPECT_EQ(gMapFloorState.room, FLOOR_FIXTURE_ENTRY_ROOM);
}

// EnterExitHall either requests event mode with the event's number or goes straight to the hall.
// With an event, progress stays at 4 until the advance that follows it; without one, the done flag
// and the rise to 5 come at once. That flag keeps a second entry from raising progress again.
TEST_F(StoryTest, TheExitHallPlaysItsEventOnce) {
    struct Case {
        const char* what;
        bool dorran;
        s8 floor;
        u16 flags;
        const Mode* mode;
        s32 arg;
        u8 progress;
    } const cases[] = {
        {"first story: the floor's event", false, 2, 0, &gModeEvent, 16, 4},
        {"after the event", false, 2, FLOOR_FLAG_EXIT_EVENT_DONE, &gModeMapFix, 0, 4},
        {"second story, a floor without an event", true, 1, 0, &gModeMapFix, 0, 5},
        {"second story: the floor's event", true, 2, 0, &gModeEvent, 158, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnFloor(c.floor, c.dorran).World(3).Flags(c.flags).At(3, 0).Apply();
        // Starts from world 3 so that the event branch's change to world 0, the halls' world, can
        // be seen.
        gGameState.world = 3;
        gPendingMode = nullptr;
        EnterExitHall();
        EXPECT_EQ(gPendingMode, c.mode);
        EXPECT_EQ(gPendingModeArg, c.arg);
        EXPECT_EQ(gMapFloorState.progress, c.progress);
        if (c.mode == &gModeEvent) {
            EXPECT_EQ(gGameState.world, 0);
            EXPECT_EQ(gGameState.battleStage, 12);
            continue;
        }
        EXPECT_EQ(gMapFloorState.room, MAP_ROOM_EXIT_HALL);
        EXPECT_EQ(gMapFloorState.entrySide, MAP_DOOR_SIDE_DOWN_LEFT);
        EXPECT_TRUE(gMapFloorState.flags & FLOOR_FLAG_EXIT_EVENT_DONE);
        // A second entry replays nothing and moves the story no further.
        EnterExitHall();
        EXPECT_EQ(gPendingMode, &gModeMapFix);
        EXPECT_EQ(gMapFloorState.progress, c.progress);
    }
}

// Halls give world 0 and the fixed room world 10, whatever the floor's world. In the first story,
// outside the halls, bits 2 to 7 of the friend flags are cleared and the world's own friend is put
// back: 0xFFFF becomes 0xFF03, and world 6 adds 0x10 for 0xFF13. The second story clears bits 0 to
// 6 instead, halls included, giving 0xFF80.
TEST_F(StoryTest, TheWorldSetsTheStageAndTheFriendsAllowed) {
    struct Case {
        const char* what;
        bool dorran;
        u8 room, floorWorld;
        u8 world, stage;
        u16 friends;  // from 0xFFFF
    } const cases[] = {
        {"entrance hall", false, MAP_ROOM_ENTRANCE_HALL, 6, 0, 12, 0xFFFF},
        {"exit hall", false, MAP_ROOM_EXIT_HALL, 6, 0, 12, 0xFFFF},
        {"fixed room", false, MAP_ROOM_TUTORIAL, 6, 10, 11, 0xFF03},
        {"world 1", false, 0, 1, 1, 3, 0xFF07},
        {"world 2", false, 0, 2, 2, 4, 0xFF0B},
        {"world 4", false, 0, 4, 4, 1, 0xFF03},
        {"world 6", false, 0, 6, 6, 7, 0xFF13},
        {"world 7", false, 0, 7, 7, 8, 0xFF23},
        {"world 8", false, 0, 8, 8, 10, 0xFF43},
        {"world 13", false, 0, 13, 13, 0, 0xFF03},
        {"second story, world 6", true, 0, 6, 6, 7, 0xFF80},
        {"second story, a hall", true, MAP_ROOM_EXIT_HALL, 6, 0, 12, 0xFF80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnFloor(2, c.dorran).World(c.floorWorld).At(c.room, 0).Apply();
        gGameState.progression.friendFlags = 0xFFFF;
        UpdateGameWorld();
        EXPECT_EQ(gGameState.world, c.world);
        EXPECT_EQ(gGameState.battleStage, c.stage);
        EXPECT_EQ(gGameState.progression.friendFlags, c.friends);
    }
}

TEST_F(StoryTest, TheSecondStorysDeckIsTheWorlds) {
    OnFloor(2, true).World(5).At(0, 0).Apply();
    UpdateGameWorld();
    // Copied out because InitDorranDeckForWorld refills gDecks[0].
    std::vector<u16> world5(gDecks[0].cards, gDecks[0].cards + gDecks[0].cardCount);
    InitDorranDeckForWorld(1);
    // If worlds 1 and 5 had the same deck, the last check could not tell which one was loaded.
    ASSERT_NE(std::vector<u16>(gDecks[0].cards, gDecks[0].cards + gDecks[0].cardCount), world5);
    InitDorranDeckForWorld(5);
    EXPECT_EQ(std::vector<u16>(gDecks[0].cards, gDecks[0].cards + gDecks[0].cardCount), world5);
}

// Below the highest floor reached (floor 2 at progress 4) only the world's own
// friend and the party can be used; the others come back on floor 2.
TEST_F(StoryTest, FriendsOfOtherWorldsAreHeldAsideWhileAway) {
    struct Step {
        const char* what;
        s8 floor;
        u8 room, world;
        u16 friends, saved;
        bool held;
    } const steps[] = {
        {"a lower floor, world 1", 1, 0, 1, 0x0387, 0x7C, true},
        {"its exit hall", 1, MAP_ROOM_EXIT_HALL, 1, 0x0383, 0x7C, true},
        {"a lower floor, world 7", 1, 0, 7, 0x03A3, 0x7C, true},
        {"back on the highest floor", 2, 0, 7, 0x03FF, 0x7C, false},
        {"the highest floor's entrance hall", 2, MAP_ROOM_ENTRANCE_HALL, 7, 0x0383, 0x7C, true},
    };
    OnFloor(2).Apply();
    gGameState.progression.friendFlags = 0x03FF;
    // The flags are not reset between steps. From 0x03FF the first step removes 0x7C and puts back
    // world 1's 0x04, giving 0x0387. By the third step the live flags are down to 0x0383, so world
    // 7's 0x20 has to come from the saved set, giving 0x03A3. Saving again while friends are held
    // would replace 0x7C with the reduced set.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        gGameState.floor = s.floor;
        gMapFloorState.room = s.room;
        gMapFloorState.world = s.world;
        UpdateWorldFriendFlags();
        EXPECT_EQ(gGameState.progression.friendFlags, s.friends);
        EXPECT_EQ(gGameState.progression.savedFriendFlags, s.saved);
        // savedFriendFlags keeps 0x7C even after the friends return, so this flag, not that field,
        // tells whether they are held.
        EXPECT_EQ((gGameState.flags & GAME_FLAG_FRIENDS_SAVED) != 0, s.held);
    }
}

// Each bad value must give one log line and leave eventStep and the floor flags alone. Step 5 is
// the first past the 255 entry, and world 14 is one above the largest allowed.
TEST_F(StoryTest, BadStoryInputIsRefusedWithOneLine) {
    struct Case {
        const char* what;
        u32 steps;
        u8 step;
        u8 world;
        void (*call)();
    } const cases[] = {
        {"a step past the list's end", kStepsAddr, kEndStep + 1, 3, AdvanceFloorStory},
        {"a list without its end step", kEndlessStepsAddr, 0, 3, AdvanceFloorStory},
        {"past rooms of a step past the end", kStepsAddr, kEndStep + 2, 3, EnterFloorWorld},
        {"a world outside 0-13", kStepsAddr, 0, 14, UpdateGameWorld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointStepsAt(c.steps);
        OnFloor(2).World(c.world).Step(c.step).At(5, 0).Created(5).Apply();
        const MapFloorState before = gMapFloorState;
        std::string log = Captured(c.call);
        EXPECT_EQ(StoryLogLines(log), 1) << log;
        EXPECT_EQ(gMapFloorState.eventStep, before.eventStep);
        EXPECT_EQ(gMapFloorState.flags, before.flags);
        // Only a refused advance is required to keep the player in room 5; for the other calls the
        // room goes unchecked.
        if (c.call == AdvanceFloorStory) {
            EXPECT_EQ(gMapFloorState.room, 5);
        }
        if (c.call == UpdateGameWorld) {
            EXPECT_EQ(gGameState.world, 0);
        }
    }
}

}  // namespace
