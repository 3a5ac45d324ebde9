// The fixed halls through the game's main loop on the six synthetic hall
// records: spawn by entry side, the stairs of both halls and where they lead,
// the stair message, the hall gimmicks and the camera; and the hall grid,
// layers and record limits on their own.
#include <cstring>

#include "../debug/debug_modes_fixture.h"
#include "bg.h"
#include "field_cart.h"
#include "floor_fixture.h"
#include "game_state.h"
#include "gba/memory.h"
#include "hall_cart.h"
#include "heap.h"
#include "map/fld_scene.h"
#include "map/map_fix.h"
#include "map/map_floor.h"
#include "map/map_gmk.h"
#include "map/map_grid.h"
#include "map_fixture.h"

namespace {

// The cartridge is loaded once for the suite, so a test that changes its bytes does so through
// RomPatch, which puts them back. Enter starts a hall from scratch; the tests then run frames and
// read the game's globals.
struct HallTest : DebugModesTest {
    static void SetUpTestSuite() {
        SyntheticCart cart;
        PutFieldCart(cart);
        PutFloorRecords(cart);
        PutHallRecords(cart);
        cart.LoadIntoRom();
    }
    // A test names just the fields it varies, in the order declared here, as designated
    // initializers require. The default tutorial flags include the stair message as seen, so
    // stairs work at once.
    struct Setup {
        u8 room = MAP_ROOM_ENTRANCE_HALL;
        u8 side = MAP_DOOR_SIDE_NONE;
        s8 floor = 2;
        u8 world = 3;
        u16 floorFlags = 0;
        bool dorran = false;
        u8 progress = 5;
        u16 tutorials = TUTORIAL_FLAG_MAP | TUTORIAL_FLAG_ROOM_CREATE | TUTORIAL_FLAG_MAP_STAIR;
        bool keptFieldRoom = false;  // a field room handed over to a battle, as it keeps itself
    };
    // Boots, resets the game state, applies the floor state and then starts the hall, which reads
    // all of these as it begins. A failed ASSERT here returns from Enter alone, so callers check
    // gCurrentMode where it matters.
    void Enter(const Setup& s) {
        Boot(nullptr);
        ResetGameState();
        gGameState.progression.tutorialFlags = s.tutorials;
        FloorStateBuilder b;
        b.Story(s.dorran).Floor(s.floor).World(s.world).Flags(s.floorFlags).Progress(s.progress).At(s.room, s.side);
        b.Apply();
        gGameState.world = s.world;
        if (s.keptFieldRoom) {
            // Stands in for a field room left behind by a battle: a grid, a placement array and a
            // saved position of 268, 260 pixels (8 fractional bits). It must exist before the mode
            // switch, which is what should free it.
            ASSERT_TRUE(MapAllocGrid(20, 32));
            gMapGmkPlacements = static_cast<MapGmkPlacement*>(
                EwramAlloc(MAP_GMK_PLACEMENT_COUNT * sizeof(MapGmkPlacement)));
            gGameState.fieldPosition = FldPos{268 << 8, 260 << 8, 0, 0};
            RequestFieldResume();
        }
        SwitchTo(&gModeMapFix);
    }
    // Runs frames until a mode is requested (at most `limit`) and keeps it
    // from starting; the hall leaves as it would for that mode.
    std::string RunToRequest(int limit = 120) {
        // Requests made before this call do not end the loop, since their count is the starting
        // point.
        size_t before = requests.size();
        for (int i = 0; i < limit && requests.size() == before; i++) Frame();
        if (requests.size() == before) return "none";
        // The pending request goes first so that no later frame starts it. The exit then runs
        // while gCurrentMode still names the hall, and clearing that last lets SwitchTo begin from
        // no mode.
        gPendingMode = nullptr;
        gModeFlags &= u8(~MODE_FLAG_HEAP_RESET);
        ModeCallExit();
        gCurrentMode = nullptr;
        return requests.back().name;
    }
    // Positions are in 1/256 pixel. The field must be running, as gFieldState is read without a
    // check.
    static void StandAt(s32 x, s32 y) {
        FldPos& p = gFieldState->actor.fieldPosition;
        p = FldPos{x, y, 0, 0};
    }
    static int TasksOf(const TaskDesc* d, TaskPool* pool) {
        int n = 0;
        for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t;
             t = static_cast<Task*>(ListPoolNext(&t->node)))
            n += t->desc.get() == d;
        return n;
    }
    static Task* FirstStair() {
        // The room task is the first of the field's pool; its stairs are its own pool.
        Task* room = static_cast<Task*>(ListPoolFirst(&gFieldState->tasks.head));
        return room ? static_cast<Task*>(ListPoolFirst(&static_cast<MapFixWork*>(room->work.get())->tasks.head))
                    : nullptr;
    }
    // Has no check for a missing room task, unlike FirstStair, so call it while the hall runs.
    static MapFixWork* RoomWork() {
        Task* room = static_cast<Task*>(ListPoolFirst(&gFieldState->tasks.head));
        return static_cast<MapFixWork*>(room->work.get());
    }
    void TearDown() override {
        // Cleared before the base clean-up, so that the request for a kept field room does not
        // outlive its test.
        gGameState.fieldResume = 0;
        DebugModesTest::TearDown();
    }
};

// The spawn is an offset from the stair the player came by: 3072 is 12 pixels and 2048 is 8, so
// side 0 starts 12 left of and 8 below the first stair. The angles 173 and 45 lie 128 apart, half
// the range of a u8. A side whose stair the hall lacks falls back to the hall's own point.
TEST_F(HallTest, SpawnByEntrySide) {
    struct Case {
        const char* name;
        u8 room, side;
        s32 x, y;
        u8 angle;
    };
    const Case cases[] = {
        {"side 0: below the first stair", MAP_ROOM_ENTRANCE_HALL, 0, kHallStairX - 3072, kHallStairY + 2048, 173},
        {"side 1: above the second stair", MAP_ROOM_EXIT_HALL, 1, kHallStair2X + 3072, kHallStair2Y - 2048, 45},
        {"no door: the hall's point", MAP_ROOM_EXIT_HALL, MAP_DOOR_SIDE_NONE, kHallSpawnX, kHallSpawnY, 45},
        {"side 1 without a second stair", MAP_ROOM_TUTORIAL, 1, kHallSpawnX, kHallSpawnY, 45},
    };
    for (const Case& c : cases) {
        Enter({.room = c.room, .side = c.side});
        ASSERT_EQ(gCurrentMode, &gModeMapFix) << c.name;
        EXPECT_EQ(gFieldState->spawnX, c.x) << c.name;
        EXPECT_EQ(gFieldState->spawnY, c.y) << c.name;
        EXPECT_EQ(gFieldState->spawnAngle, c.angle) << c.name;
        EXPECT_TRUE(gMapRoomState->flags & ROOM_FLAG_FIXED_ROOM) << c.name;
        // Stairs live in the room work's own pool, not in the field's, and the tutorial room has
        // one.
        EXPECT_EQ(TasksOf(&gTaskDescMapStair, &RoomWork()->tasks), c.room == MAP_ROOM_TUTORIAL ? 1 : 2) << c.name;
    }
}

// Asks for the record number directly, with no hall running. The entrance hall takes record 0 on
// floor 0 and 1 above it, but 5 on floor 0 of the second story; the exit hall takes 2, or 3 on
// floor 12; the tutorial room takes 4 in both stories.
TEST_F(HallTest, RecordsByRoomStoryAndFloor) {
    struct Case {
        u8 room;
        bool dorran;
        s8 floor;
        u8 index;
    };
    const Case cases[] = {
        {254, false, 0, 0},  {254, false, 4, 1}, {254, true, 0, 5},  {254, true, 4, 1}, {253, false, 12, 3},
        {253, false, 11, 2}, {253, true, 11, 2}, {252, false, 0, 4}, {252, true, 0, 4},
    };
    for (const Case& c : cases) {
        gGameState.flags = c.dorran ? u32(GAME_FLAG_DORRAN) : 0u;
        gGameState.floor = c.floor;
        gMapFloorState.room = c.room;
        EXPECT_EQ(GetMapFixedDefIndex(), c.index) << int(c.room) << " " << c.dorran << " " << int(c.floor);
    }
    // The last case leaves the second story set.
    gGameState.flags = 0;
}

TEST_F(HallTest, EntranceHallFirstStairLeadsToWorldSelectWhileNoWorldIsChosen) {
    Enter({.world = 0});
    Run(20);
    StandAt(kHallStairX, kHallStairY);
    EXPECT_EQ(RunToRequest(400), "mode_worldselect");
    EXPECT_EQ(requests.back().arg, 0);
    // Enter used no door, so this 0 was written on the way out.
    EXPECT_EQ(gMapFloorState.entrySide, 0);
}

TEST_F(HallTest, WorldEntryEventOnTheSixtiethFrameThenTheWorld) {
    Enter({.world = 3});
    Run(20);
    StandAt(kHallStairX, kHallStairY);
    // Stops on the first frame that has the waiting update in place, so the count below starts at
    // zero and must come to exactly 60. Both loops have a limit, so a hall that never gets there
    // fails instead of hanging.
    for (int i = 0; i < 400 && MapFixGetUpdate() != &MapFixWaitWorldEvent; i++) Frame();
    ASSERT_EQ(MapFixGetUpdate(), &MapFixWaitWorldEvent);
    int frames = 0;
    while (requests.empty() && frames < 100) {
        Frame();
        frames++;
    }
    EXPECT_EQ(frames, 60);
    ASSERT_EQ(LastRequest(), "Event");
    EXPECT_EQ(requests.back().arg, 120);
    // The event's end marks the floor: the same stair now enters the world.
    Enter({.world = 3, .floorFlags = FLOOR_FLAG_ENTRY_EVENT_DONE});
    Run(20);
    StandAt(kHallStairX, kHallStairY);
    EXPECT_EQ(RunToRequest(400), "Mode_MapFld");
    // An ordinary room number; the halls are numbered 252 to 254.
    EXPECT_LT(gMapFloorState.room, MAP_FLOOR_ROOM_COUNT);
}

// The setup holds the state before the stair; the fields from floor on hold what must be left
// after it.
struct StairCase {
    const char* name;
    HallTest::Setup setup;
    bool second;
    const char* mode;
    s32 arg;
    s8 floor;  // gGameState.floor afterwards
    u8 room;
    u8 side;
    u8 progress;
};

// Going up from floor 2 with its event played gives floor 3, entrance hall, side 1, which is its
// second stair, the way back. Where an event is still due, floor and progress stay as they were.
// With no event to play, the stair itself clears the floor, so progress goes from 5 to 6. A
// refused move requests the same hall again with no door, and the player starts at the hall's
// point.
TEST_F(HallTest, StairsLeadByHallAndFloor) {
    const StairCase cases[] = {
        {"entrance, second stair: previous floor's exit hall",
         {.room = 254, .floor = 3},
         true,
         "Mode_MapFix",
         0,
         2,
         MAP_ROOM_EXIT_HALL,
         0,
         5},
        {"entrance of floor 0, second stair: refused, the hall again",
         {.room = 254, .floor = 0},
         true,
         "Mode_MapFix",
         0,
         0,
         MAP_ROOM_ENTRANCE_HALL,
         MAP_DOOR_SIDE_NONE,
         5},
        {"exit, upward, floor event due",
         {.room = 253, .floor = 2},
         false,
         "Event",
         17,
         2,
         MAP_ROOM_EXIT_HALL,
         MAP_DOOR_SIDE_NONE,
         5},
        {"exit, upward, event played",
         {.room = 253, .floor = 2, .floorFlags = FLOOR_FLAG_CLEARED},
         false,
         "Mode_MapFix",
         0,
         3,
         MAP_ROOM_ENTRANCE_HALL,
         1,
         5},
        {"exit of floor 11, upward: no event, cleared here",
         {.room = 253, .floor = 11},
         false,
         "Mode_MapFix",
         0,
         12,
         MAP_ROOM_ENTRANCE_HALL,
         1,
         6},
        {"exit of floor 12, cleared: refused, the hall again",
         {.room = 253, .floor = 12, .floorFlags = FLOOR_FLAG_CLEARED},
         false,
         "Mode_MapFix",
         0,
         12,
         MAP_ROOM_EXIT_HALL,
         MAP_DOOR_SIDE_NONE,
         5},
        {"second story exit of floor 2: no event",
         {.room = 253, .floor = 2, .dorran = true},
         false,
         "Mode_MapFix",
         0,
         3,
         MAP_ROOM_ENTRANCE_HALL,
         1,
         6},
        {"exit, downward, world 13: the mini-game",
         {.room = 253, .world = 13},
         true,
         "mode_bramble",
         2,
         2,
         MAP_ROOM_EXIT_HALL,
         1,
         5},
        // The floor's exit room, entered by its upper-right door.
        {"exit, downward: the world",
         {.room = 253, .world = 3},
         true,
         "Mode_MapFld",
         0,
         2,
         3,
         MAP_DOOR_SIDE_UP_RIGHT,
         5},
    };
    for (const StairCase& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(c.setup);
        Run(20);
        if (c.second)
            StandAt(kHallStair2X, kHallStair2Y);
        else
            StandAt(kHallStairX, kHallStairY);
        // A wrong mode ends the test here, since the values below would belong to another path.
        ASSERT_EQ(RunToRequest(), c.mode);
        EXPECT_EQ(requests.back().arg, c.arg);
        EXPECT_EQ(gGameState.floor, c.floor);
        EXPECT_EQ(gMapFloorState.room, c.room);
        EXPECT_EQ(gMapFloorState.entrySide, c.side);
        EXPECT_EQ(gMapFloorState.progress, c.progress);
    }
}

TEST_F(HallTest, FirstExitHallVisitShowsTheStairMessageFirst) {
    // Leaves out the stair tutorial flag, so the first stair waits for the player to come near
    // instead of to step on it.
    Enter({.room = MAP_ROOM_EXIT_HALL, .tutorials = TUTORIAL_FLAG_MAP | TUTORIAL_FLAG_ROOM_CREATE});
    Run(20);
    Task* stair = FirstStair();
    ASSERT_NE(stair, nullptr);
    auto* w = static_cast<MapStairWork*>(stair->work.get());
    EXPECT_EQ(w->update.get(), &MapStairWaitApproach);
    StandAt(kHallStairX, kHallStairY);
    Frame();
    EXPECT_TRUE(gFieldState->flags & FIELD_FLAG_FREEZE_PLAYER);
    EXPECT_TRUE(gMapRoomState->flags & ROOM_FLAG_TUTORIAL_ACTIVE);
    EXPECT_FALSE(gMapRoomState->flags & ROOM_FLAG_EXIT_NEXT_FLOOR);
    // Once the message is closed the stair works.
    for (int i = 0; i < 400 && w->update.get() != &MapStairWaitStepOn; i++) Frame(i % 2 ? A_BUTTON : 0);
    ASSERT_EQ(w->update.get(), &MapStairWaitStepOn);
    EXPECT_TRUE(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_MAP_STAIR);
    EXPECT_FALSE(gFieldState->flags & FIELD_FLAG_FREEZE_PLAYER);
    StandAt(kHallStairX, kHallStairY);
    // Floor 2 is not cleared, so the upward stair leads to its event.
    EXPECT_EQ(RunToRequest(), "Event");
}

TEST_F(HallTest, SavePointAndWorldWarpInTheEntranceHall) {
    struct Case {
        const char* name;
        bool dorran;
        s8 floor;
        u8 progress;
        s32 saveX, saveY;
        bool warp;
        s32 warpX, warpY;
    };
    // Positions are in 1/256 pixel: 0x26000 is 608 and 0x12000 is 288.
    const Case cases[] = {
        {"first story, floor 0", false, 0, 0, 0x26000, 0x12000, false, 0, 0},
        {"first story, floor 3", false, 3, 9, 0x18000, 0x11000, true, 0x1F000, 0x14000},
        {"second story, floor 0", true, 0, 0, 0x18000, 0x11000, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter({.floor = c.floor, .dorran = c.dorran, .progress = c.progress});
        ASSERT_NE(gMapGmkPlacements, nullptr);
        bool listed = !c.dorran && c.floor == 0;  // hall 0 lists two gimmicks
        // Listed gimmicks fill the placements first and the save point comes after them: index 2
        // in hall 0, index 0 in a hall that lists none. The world warp, if there is one, takes the
        // next index.
        const MapGmkPlacement* save = &gMapGmkPlacements[listed ? 2 : 0];
        EXPECT_EQ(save->def.get(), &gMapGmk04Def);
        EXPECT_EQ(save->pos.x, c.saveX);
        EXPECT_EQ(save->pos.y, c.saveY);
        EXPECT_EQ(TasksOf(&gTaskDescMapGmk04, &gFieldState->tasks), 1);
        EXPECT_EQ(TasksOf(&gTaskDescMapGmk06, &gFieldState->tasks), c.warp ? 1 : 0);
        if (c.warp) {
            EXPECT_EQ(save[1].def.get(), &gMapGmk06Def);
            EXPECT_EQ(save[1].pos.x, c.warpX);
            EXPECT_EQ(save[1].pos.y, c.warpY);
        }
    }
}

// Closing the pause menu sets the field up again. Were the listed gimmicks made anew from the
// record, there would be four tasks instead of two.
TEST_F(HallTest, ListedGimmicksAreNotDoubledWhenTheMenuCloses) {
    Enter({.floor = 0});
    ASSERT_EQ(TasksOf(&gTaskDescMapGmk00, &gFieldState->tasks), 2);
    EXPECT_EQ(gMapGmkPlacements[0].def.get(), &gMapGmkDefs[kHallGimmickKinds[0]]);
    EXPECT_EQ(gMapGmkPlacements[1].flags, GMK_FLAG_USED);
    EXPECT_EQ(gMapGmkPlacements[1].pos.x, 0xC000);
    Run(20);
    Frame(START_BUTTON);  // the pause menu opens, takes input after its slide and closes
    Run(40);
    Frame(B_BUTTON);
    Run(45);
    // Shows that the menu has really closed, so the counts below are not taken while it is open.
    EXPECT_EQ(MapFixGetUpdate(), &MapFixMain);
    EXPECT_EQ(TasksOf(&gTaskDescMapGmk00, &gFieldState->tasks), 2);
    EXPECT_EQ(TasksOf(&gTaskDescMapGmk04, &gFieldState->tasks), 1);
}

// The view's point is 120 pixels across and 96 down (30720 and 24576). A target at 0x2000, 0x1000
// therefore snaps the camera to -22528, -20480, and the next update brings it back to 0, 0.
TEST_F(HallTest, CameraFollowsClampedAfterAnUnclampedSnap) {
    Enter({});
    // The snap puts the target at the view's point even beyond the hall's edge.
    MapSetCameraTarget(0x2000, 0x1000);
    MapFixSnapCamera();
    EXPECT_EQ(gFieldState->x, 0x2000 - 30720);
    EXPECT_EQ(gFieldState->y, 0x1000 - 24576);
    // Calling the room's update directly keeps the rest of a frame from moving the target the test
    // has set.
    gTaskDescMapFix.update(RoomWork(), nullptr);
    EXPECT_EQ(gFieldState->x, 0);
    EXPECT_EQ(gFieldState->y, 0);
    // Far beyond the other corner: the view stays inside the 768 x 512 hall.
    for (int i = 0; i < 200; i++) {
        // Repeated updates let the camera arrive even if one covers just part of the way.
        MapSetCameraTarget(0x100000, 0x100000);
        gTaskDescMapFix.update(RoomWork(), nullptr);
    }
    EXPECT_EQ(gFieldState->x, (768 - 240) * 256);
    EXPECT_EQ(gFieldState->y, (512 - 160) * 256);
    // A hall narrower than the view (a bad record) keeps the camera at 0.
    gFieldState->tileCols = 0;
    gTaskDescMapFix.update(RoomWork(), nullptr);
    EXPECT_EQ(gFieldState->x, 0);
}

TEST_F(HallTest, TheTutorialRoomsFrontLayerComesBackAfterTheDoorEffects) {
    Enter({.room = MAP_ROOM_TUTORIAL, .floor = 0});
    EXPECT_EQ(TasksOf(&gTaskDescMapGmkTutorial, &gFieldState->tasks), 1);
    // Without a loaded layer the restore below would have nothing to bring back.
    ASSERT_EQ(RoomWork()->bg1MapLoaded, 1);
    MapFreezeBg1();
    FreeBgDecompressedMap(1);  // the door effects took the layer
    ASSERT_EQ(gBgWork->entries[1].map.get(), nullptr);
    MapRestoreBg1();
    EXPECT_NE(gBgWork->entries[1].map.get(), nullptr);
    EXPECT_FALSE(gMapRoomState->flags & ROOM_FLAG_BG1_FROZEN);
    Run(5);
    EXPECT_EQ(MapFixGetUpdate(), &MapFixMain);
}

// A field battle whose event takes the story to a hall: the room's grid and
// placements, kept for a way back that no longer comes, are freed, so the
// hall has its cells, and the player starts at the hall's spawn.
TEST_F(HallTest, AFieldRoomKeptForItsBattleIsFreedWhenTheStoryGoesToAHall) {
    Enter({.room = MAP_ROOM_EXIT_HALL});
    // The yardstick: the same hall entered with no field room kept. Bytes left over from the kept
    // room would make the second total smaller.
    const u32 plain = EwramGetFreeTotal();
    Enter({.room = MAP_ROOM_EXIT_HALL, .keptFieldRoom = true});
    ASSERT_EQ(gCurrentMode, &gModeMapFix);
    EXPECT_NE(MapFixCellAt(0, 0), nullptr);
    EXPECT_EQ(gMapGridStore.cells, nullptr);
    EXPECT_EQ(gGameState.fieldResume, 0);
    // The spawn, not the saved 268, 260 that the resume request would have used.
    EXPECT_EQ(gFieldState->actor.fieldPosition.x, gFieldState->spawnX);
    EXPECT_EQ(gFieldState->actor.fieldPosition.y, gFieldState->spawnY);
    EXPECT_EQ(EwramGetFreeTotal(), plain);
}

TEST_F(HallTest, LeavingFreesWhatTheHallHeld) {
    Enter({.room = MAP_ROOM_EXIT_HALL, .floor = 2, .floorFlags = FLOOR_FLAG_CLEARED});
    Run(20);
    StandAt(kHallStairX, kHallStairY);
    ASSERT_EQ(RunToRequest(), "Mode_MapFix");
    // Measured after one whole hall visit, so that what stays allocated for good is already
    // counted and the second visit alone is judged.
    u32 baseline = EwramGetFreeTotal();  // what the boot and one hall run leave behind
    // The next floor's entrance hall, left by its second stair.
    SwitchTo(&gModeMapFix);
    Run(20);
    EXPECT_NE(MapFixCellAt(0, 0), nullptr);
    StandAt(kHallStair2X, kHallStair2Y);
    ASSERT_EQ(RunToRequest(), "Mode_MapFix");
    EXPECT_EQ(gFieldState, nullptr);
    EXPECT_EQ(gMapRoomState, nullptr);
    EXPECT_EQ(gMapGmkPlacements, nullptr);
    EXPECT_EQ(MapFixCellAt(0, 0), nullptr);
    EXPECT_EQ(EwramGetFreeTotal(), baseline);
}

// ---- Record limits ----

constexpr uint32_t kScratch = 0x09EFA000u;  // free cartridge bytes for patched lists

TEST_F(HallTest, BadRecordsAreCutOrSkipped) {
    // Hall 1: a BG2 block that is not LZ77, sixteen listed gimmicks, seven colliders.
    uint32_t r = HallRecordAddr(1);
    std::vector<u8> table(24, 0);
    uint32_t bad = kScratch + 0x100;
    for (int i = 0; i < 6; i++) memcpy(&table[size_t(i) * 4], &bad, 4);
    const u8 rle[8] = {0x30, 0x00, 0x08, 0x00, 0x7F, 0x00, 0, 0};
    // Entries are 12 bytes with the kind first; a single 255 byte ends the list.
    std::vector<u8> gimmicks(16 * 12 + 1, 0);
    for (int i = 0; i < 16; i++) gimmicks[size_t(i) * 12] = 1;
    gimmicks.back() = 255;
    std::vector<u8> colliders(8 * 12, 0);
    for (int i = 0; i < 7; i++) colliders[size_t(i) * 12] = 8;
    const u32 words[3] = {kScratch, kScratch + 0x200, kScratch + 0x400};
    // The patches last until the test returns, so the hall reads them for as long as it runs.
    RomPatch t(kScratch, table.data(), table.size()), b(bad, rle, sizeof rle);
    RomPatch g(kScratch + 0x200, gimmicks.data(), gimmicks.size()),
        c(kScratch + 0x400, colliders.data(), colliders.size());
    RomPatch map2(r + 28, &words[0], 4), gl(r + 44, &words[1], 4), cl(r + 48, &words[2], 4);
    Enter({.floor = 3, .progress = 9});
    ASSERT_EQ(gCurrentMode, &gModeMapFix);
    EXPECT_EQ(RoomWork()->bg3MapLoaded, 1);
    EXPECT_EQ(RoomWork()->bg2MapLoaded, 0);
    EXPECT_EQ(RoomWork()->colliderCount, 5);
    // Sixteen listed gimmicks are cut to 14, which leaves places for the save point and the warp,
    // 16 in all.
    EXPECT_EQ(TasksOf(&gTaskDescMapGmk00, &gFieldState->tasks), 14);
    EXPECT_EQ(TasksOf(&gTaskDescMapGmk04, &gFieldState->tasks), 1);
    EXPECT_EQ(TasksOf(&gTaskDescMapGmk06, &gFieldState->tasks), 1);
    Run(10);  // the hall plays on
    EXPECT_EQ(MapFixGetUpdate(), &MapFixMain);
}

// The record gives its size in blocks of 8 x 16 cells, so 5 x 5 is 40 x 80. The hall gets no
// cells, yet its mode starts and reaches the main update.
TEST_F(HallTest, AHallAboveTheGridIsRefused) {
    const u8 size[2] = {5, 5};  // 40 x 80 cells
    RomPatch p(HallRecordAddr(2) + 36, size, 2);
    Enter({.room = MAP_ROOM_EXIT_HALL});
    ASSERT_EQ(gCurrentMode, &gModeMapFix);
    EXPECT_EQ(MapFixCellAt(0, 0), nullptr);
    Run(10);
    EXPECT_EQ(MapFixGetUpdate(), &MapFixMain);
}

// ---- The grid on its own ----

struct HallGridTest : MapTest {
    static void SetUpTestSuite() {
        SyntheticCart cart;
        PutFieldCart(cart);
        PutHallRecords(cart);
        cart.LoadIntoRom();
    }
    void TearDown() override {
        // Hall cells are not part of what the base class frees.
        MapFixFreeCells();
        MapTest::TearDown();
    }
};

TEST_F(HallGridTest, HeightsByTypeAndARimOverTheVoid) {
    roomState.flags = ROOM_FLAG_FIXED_ROOM;
    roomState.cols = kHallWidth * 8;
    roomState.rows = kHallHeight * 16;
    ASSERT_TRUE(MapFixInitCells(GetMapFixedDefAt(0)));
    // Static, so it starts as zeros: the first ten cells of row 0 get types 0 to 9, the rest type
    // 0.
    static u8 types[kHallWidth * 8 * kHallHeight * 16];
    for (u8 t = 0; t < 10; t++) types[t] = t;
    MapFixLoadCellTypes(types);
    struct Heights {
        s32 upperZ, lowerZ;
    };
    // Indexed by type. Type 3, used for the rim below, has floor at 0 on its upper part and
    // 0x100000, the void, on its lower part.
    const Heights expected[10] = {
        {0, 0},        {0, 0x100000},  {-0x100000, 0},        {0, 0x100000},         {-0x100000, 0},
        {0, 0x100000}, {-0x100000, 0}, {-0x100000, 0x100000}, {-0x100000, 0x100000}, {-0x100000, 0x100000}};
    for (u8 t = 0; t < 10; t++) {
        const MapCell* c = MapFixCellAt(t, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->type, t);
        EXPECT_EQ(c->upperZ, expected[t].upperZ) << int(t);
        EXPECT_EQ(c->lowerZ, expected[t].lowerZ) << int(t);
        EXPECT_EQ(c->maskTable.get(), GetCellMaskTable(t)) << int(t);
    }
    // One column before, one column past and one row past the grid.
    EXPECT_EQ(MapFixCellAt(-1, 0), nullptr);
    EXPECT_EQ(MapFixCellAt(kHallWidth * 8, 0), nullptr);
    EXPECT_EQ(MapFixGetCell(0, kHallHeight * 16), nullptr);
    // The left rim (type 3, cell 3): behind it the floor, in front of it the void.
    bool behind = false, front = false;
    // Visits each of the cell's 32 x 16 pixels at its centre, hence the 128; the first has x = 96
    // * 256 + 128 = 24704. A set mask bit means the lower part.
    for (s32 j = 0; j < 16; j++)
        for (s32 i = 0; i < 32; i++) {
            s32 x = (3 * 32 + i) * 256 + 128, y = j * 256 + 128;
            s32 z = FieldGroundAt(x, y, 0);
            (MapCellMaskBitAt(MapFixCellAt(3, 0), x, y) ? front : behind) = true;
            EXPECT_EQ(z, MapCellMaskBitAt(MapFixCellAt(3, 0), x, y) ? 0x100000 : 0) << i << "," << j;
        }
    // Fails if the mask never changed, when the loop would have tested one height alone.
    EXPECT_TRUE(behind && front);
}

}  // namespace
