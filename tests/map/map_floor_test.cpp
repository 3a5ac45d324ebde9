// The floor graph, room records, floor moves and the field's save slice, on
// the floor fixture's cartridge (floor_fixture.h draws its graph).
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "card/map_card.h"
#include "map/map_story.h"
#include "debug/mapchk.h"
#include "floor_fixture.h"
#include "game_state.h"
#include "gba/memory.h"
#include "heap.h"
#include "main.h"
#include "map/map_floor.h"
#include "port/port.h"
#include "map/map_grid.h"
#include "map/map_room_state.h"
#include "map_tables.h"
#include "mode.h"
#include "mode_table.h"
#include "random.h"
#include "save.h"

namespace {

// Past the fixture's own floor data, so the steps overwrite none of it.
constexpr u32 kStepsAddr = FLOOR_FIXTURE_DATA_ADDR + 0x9000;
// One letter a flag, to keep the expected column of the door table short.
constexpr u16 P = DOOR_FLAG_PRESENT, O = DOOR_FLAG_OPEN, S = DOOR_FLAG_SEALED, E = DOOR_FLAG_EVENT;

// Built on the first call and kept for the whole run. Callers get a reference to the shared
// cartridge, so a test that spoils data must work on a copy.
SyntheticCart& FloorCart() {
    static std::optional<SyntheticCart> cart;
    if (!cart) {
        cart.emplace();
        PutFloorRecords(*cart);
        PutFloorRoomShapes(*cart);
        // Story steps of the fixture's world: 0 leads through event door 0,
        // 1 has no door, 2 leads through the boss door 3.
        const u8 steps[] = {0, 40, 0, 0, 255, 41, 0, 0, 3, 42, 0, 0};
        cart->PutBytes(kStepsAddr, steps, sizeof steps);
        // Every world's room definition reads its story steps there.
        for (u32 def : gMapRoomDefs) {
            // Both stories read the same steps, so a step number means the same door in either.
            cart->Put32(def + offsetof(MapRoomDef, keldanEvents), kStepsAddr);
            cart->Put32(def + offsetof(MapRoomDef, dorranEvents), kStepsAddr);
        }
        // The last byte repeats the form's number, so a test can tell from gMapForm which of the
        // sixteen was loaded.
        for (u8 form = 0; form < 16; form++) {
            const u8 def[8] = {u8(form % 8), 12, 16, 2, 4, 3, 6, form};
            cart->PutBytes(MAP_FORM_DEFS_ADDR + 8u * form, def, 8);
        }
    }
    return *cart;
}

// Counts the floor's log lines of one call.
template <typename F>
int FloorLogLines(F&& f, std::string* text = nullptr) {
    // The capture is global to gtest and cannot be nested, so the call under test must not capture
    // stderr itself.
    testing::internal::CaptureStderr();
    f();
    std::string log = testing::internal::GetCapturedStderr();
    if (text) *text = log;
    int lines = 0;
    // Counts how often the "floor: " prefix occurs. A call that logs nothing gives 0, and `text`
    // receives the whole log, other lines included.
    for (size_t at = log.find("floor: "); at != std::string::npos; at = log.find("floor: ", at + 1)) lines++;
    return lines;
}

// The cartridge is loaded again for each test, because some tests put a spoiled copy into ROM. No
// mode loop runs here: a mode that the code asks for just stays in gPendingMode, where tests read
// it, and is cleared on both ends so that it cannot reach the next test.
struct FloorTest : testing::Test {
    void SetUp() override {
        FloorCart().LoadIntoRom();
        memset(&gGameState, 0, sizeof gGameState);
        gGameState.world = 4;
        gMapFloorState = {};
        gMapRoomState = nullptr;
        gMapChkUseParams = 0;
        gFrameCounter = 0;
        gPendingMode = nullptr;
    }
    void TearDown() override { gPendingMode = nullptr; }
};

TEST_F(FloorTest, DoorFlagsFollowTheRoomBehindTheDoor) {
    // Room and side name the door as seen from inside that room; markedRoom is the one whose
    // record is changed, mostly the room behind it. For room 5, side 0 that is room 3, so marking
    // room 3 as created and locked gives present, open and sealed.
    struct Case {
        const char* what;
        u8 room, side;
        u16 expected;
        u8 markedRoom = 255;  // this room's record gets `roomFlags`
        u16 roomFlags = 0;
        u16 floorFlags = 0;
        u8 step = 0;
    };
    const u16 C = FLOOR_ROOM_FLAG_CREATED, OPEN_ROOM = FLOOR_FLAG_EVENT_ROOM_OPEN;
    // With the event room open, just the door of the current step opens. Step 0 opens the story
    // door (room 1, side 2), step 2 opens the boss door (room 5, side 1) and leaves the story door
    // shut, and step 1, which has no door, opens neither. The other door into the story room stays
    // sealed throughout.
    const Case cases[] = {
        {"no door", 0, 3, 0},
        {"entrance hall", 0, 1, P | O},
        {"exit hall", 3, 0, P | O},
        {"room not created yet", 0, 0, P},
        {"created room", 0, 0, P | O, 1, C},
        {"locked exit room", 5, 0, P | O | S, 3, C | FLOOR_ROOM_FLAG_LOCKED},
        {"locked before it is created", 5, 0, P | S, 3, FLOOR_ROOM_FLAG_LOCKED},
        {"event done", 0, 2, P | O | S, 2, C | FLOOR_ROOM_FLAG_EVENT_DONE},
        {"story room through its story door", 1, 2, P | E},
        {"created story room through its story door", 1, 2, P | O | E, 4, C},
        {"story room from another side", 6, 1, P | S | E},
        {"created story room from another side", 6, 1, P | O | S | E, 4, C},
        {"done story room through its story door", 1, 2, P | O | S | E, 4, C | FLOOR_ROOM_FLAG_EVENT_DONE},
        {"hidden chamber", 6, 2, P | E},
        {"boss room", 5, 1, P | E},
        {"walk-in room is no story room here", 2, 0, P},
        {"event room open: the step's story door", 1, 2, P | O | E, 255, 0, OPEN_ROOM, 0},
        {"event room open: another door stays sealed", 6, 1, P | S | E, 255, 0, OPEN_ROOM, 0},
        {"event room open: a step without a story door", 1, 2, P | E, 255, 0, OPEN_ROOM, 1},
        {"event room open: the boss step", 5, 1, P | O | E, 255, 0, OPEN_ROOM, 2},
        {"event room open: not this step's door", 1, 2, P | E, 255, 0, OPEN_ROOM, 2},
    };
    for (const Case& c : cases) {
        FloorStateBuilder b;
        b.Flags(c.floorFlags).Step(c.step);
        // 255 stands for no marked room and must not be used as an index.
        if (c.markedRoom != 255) b.state.rooms[c.markedRoom].flags = c.roomFlags;
        b.Apply();
        EXPECT_EQ(GetMapDoorFlags(c.room, c.side), c.expected) << c.what;
    }
}

TEST_F(FloorTest, GraphQueries) {
    FloorStateBuilder().Apply();
    EXPECT_EQ(GetMapRoomLink(1, MAP_DOOR_SIDE_DOWN_RIGHT), FLOOR_FIXTURE_EVENT_ROOM);
    // Links are indexed by side, and a hall appears in them under its own room number.
    EXPECT_EQ(GetMapRoomLinks(0)[MAP_DOOR_SIDE_DOWN_LEFT], MAP_ROOM_ENTRANCE_HALL);
    EXPECT_EQ(GetMapRoomLink(0, MAP_DOOR_SIDE_NONE), MAP_ROOM_NONE);
    EXPECT_EQ(GetEventRoomKind(FLOOR_FIXTURE_CHAMBER), EVENT_DOOR_HIDDEN_CHAMBER);
    EXPECT_EQ(GetEventRoomKind(FLOOR_FIXTURE_WALK_IN_ROOM), EVENT_DOOR_WALK_IN);
    EXPECT_EQ(GetEventRoomKind(1), EVENT_DOOR_NONE);
    ASSERT_TRUE(GetMapEventDoor(3));
    EXPECT_EQ(GetMapEventDoor(3)->room, FLOOR_FIXTURE_BOSS_ROOM);
    EXPECT_EQ(GetMapEventDoor(4), nullptr) << "the end entry is no door";
    EXPECT_EQ(GetMapFloorDef(2)->exitRoom, FLOOR_FIXTURE_EXIT_ROOM);
    // Floor 2 again, but the story flag selects another table with another exit room.
    FloorStateBuilder().Story(true).Apply();
    EXPECT_EQ(GetMapFloorDef(2)->exitRoom, FLOOR_FIXTURE_DORRAN_EXIT_ROOM) << "the second story's table";
    // Taking the opposite twice must give the side back, also for 4, 5 and 9, which are past the
    // four sides that have links.
    for (u8 side : {0, 1, 2, 3, 4, 5, 9}) EXPECT_EQ(GetOppositeDoorSide(GetOppositeDoorSide(side)), side);
    EXPECT_EQ(GetOppositeDoorSide(0), 1);
    EXPECT_EQ(GetOppositeDoorSide(3), 2);
    EXPECT_EQ(GetOppositeDoorSide(MAP_DOOR_SIDE_NONE), MAP_DOOR_SIDE_NONE);
}

// The seed is the frame counter squared, kept to 32 bits: frame 100 gives 10000, and 0x10001 gives
// 0x100020001, cut to 0x20001. The card's value is cut to a byte, so 300 is stored as 44. Remaking
// a room drops the chest and shop flags and keeps visited, locked and event done. Without a card
// the type comes from the room's role on the floor: hidden chamber 22, exit room 23, otherwise
// plain.
TEST_F(FloorTest, CreateMapRoom) {
    struct Case {
        const char* what;
        bool dorran;
        u8 room;
        std::optional<MapCardAttributes> card;
        u16 flagsBefore;
        u32 frame;
        u16 flags;
        u32 seed;
        u8 nameId, roomType, cardValue, enemies, przCards;
        bool eventRoomOpen;
    };
    const u16 C = FLOOR_ROOM_FLAG_CREATED, V = FLOOR_ROOM_FLAG_VISITED, L = FLOOR_ROOM_FLAG_LOCKED,
              D = FLOOR_ROOM_FLAG_EVENT_DONE, CH = FLOOR_ROOM_FLAG_CHEST_OPENED, SH = FLOOR_ROOM_FLAG_SHOP_VISITED;
    const Case cases[] = {
        {"card on a new room", false, 1, MapCardAttributes{3, 7, 0}, 0, 100, C, 10000, 3, 3, 7, 1, 3, false},
        {"card remakes a room, keeping all but chest and shop", false, 1, MapCardAttributes{5, 300, 1},
         C | V | L | D | CH | SH, 0x10001, C | V | L | D, 0x20001, 5, 5, 44, 3, 1, false},
        {"card on a story room walks no event doors", false, 4, MapCardAttributes{2, 9, 0}, 0, 3, C, 9, 2, 2, 9, 3, 2,
         false},
        {"no card: unknown place", false, 2, std::nullopt, 0, 7, C, 49, 26, 0, 0, 1, 0, false},
        {"no card: hidden chamber", false, 7, std::nullopt, V, 2, C | V, 4, 27, 22, 0, 2, 2, false},
        {"no card: exit room", false, 3, std::nullopt, L, 2, C | L, 4, 5, 23, 0, 3, 3, false},
        {"no card: the second story's exit room", true, FLOOR_FIXTURE_DORRAN_EXIT_ROOM, std::nullopt, 0, 2, C, 4, 5, 23,
         0, 3, 3, false},
        {"no card: room 3 is plain in the second story", true, 3, std::nullopt, 0, 2, C, 4, 26, 0, 0, 1, 0, false},
        {"no card: event room opens the step's story room", false, 4, std::nullopt, 0, 2, C, 4, 26, 0, 0, 1, 0, true},
        {"no card: walk-in room too", false, 9, std::nullopt, 0, 2, C, 4, 26, 0, 0, 1, 0, true},
    };
    for (const Case& c : cases) {
        FloorStateBuilder b;
        b.Story(c.dorran);
        b.state.rooms[c.room].flags = c.flagsBefore;
        b.Apply();
        gFrameCounter = c.frame;
        // A null pointer, not an empty card, is what asks for a room without a card.
        CreateMapRoom(c.room, c.card ? &*c.card : nullptr);
        const MapFloorRoom& r = gMapFloorState.rooms[c.room];
        EXPECT_EQ(r.flags, c.flags) << c.what;
        EXPECT_EQ(r.seed, c.seed) << c.what;
        EXPECT_EQ(r.nameId, c.nameId) << c.what;
        EXPECT_EQ(r.roomType, c.roomType) << c.what;
        EXPECT_EQ(r.cardValue, c.cardValue) << c.what;
        EXPECT_EQ(r.enemiesLeft, c.enemies) << c.what;
        EXPECT_EQ(r.przCardsLeft, c.przCards) << c.what;
        EXPECT_EQ((gMapFloorState.flags & FLOOR_FLAG_EVENT_ROOM_OPEN) != 0, c.eventRoomOpen) << c.what;
    }
}

// The developer seed moves what rooms are seeded from, so each seed makes
// its own rooms at the same frame; without one the seed is the frame squared.
TEST_F(FloorTest, TheDeveloperSeedVariesRoomSeeds) {
    // A global of the port, put back at the end. The checks in between are EXPECT, which do not
    // return early, so the restore is reached.
    const int saved = gPortRandomSeed;
    std::vector<u32> seeds;
    // -1 means no developer seed and must leave the plain square of 100. 0 is a seed like the
    // others and must change the result.
    for (int developer : {-1, 0, 1, 6, 12345}) {
        gPortRandomSeed = developer;
        FloorStateBuilder().Apply();
        gFrameCounter = 100;
        CreateMapRoom(2, nullptr);
        seeds.push_back(gMapFloorState.rooms[2].seed);
        // The floor is set up afresh because a room that is already created is left alone when no
        // card is given; without this the second call would do nothing and the check would prove
        // nothing.
        FloorStateBuilder().Apply();
        gFrameCounter = 100;
        CreateMapRoom(2, nullptr);
        EXPECT_EQ(gMapFloorState.rooms[2].seed, seeds.back()) << "the same seed and frame: the same room";
    }
    gPortRandomSeed = saved;
    EXPECT_EQ(seeds[0], 10000u);
    for (size_t i = 0; i < seeds.size(); i++)
        for (size_t j = i + 1; j < seeds.size(); j++) EXPECT_NE(seeds[i], seeds[j]) << i << " " << j;
}

TEST_F(FloorTest, CreateMapRoomWithoutACardLeavesACreatedRoomAlone) {
    FloorStateBuilder().Created(2, FLOOR_ROOM_FLAG_CHEST_OPENED, 0xABCD, 7).Apply();
    // A room made again would get its enemies back, and its seed would become 55 * 55 = 3025.
    gMapFloorState.rooms[2].enemiesLeft = 0;
    const MapFloorState before = gMapFloorState;
    gFrameCounter = 55;
    CreateMapRoom(2, nullptr);
    // Compares the whole floor state, so a change to another room or to the floor's flags is
    // caught too.
    EXPECT_EQ(memcmp(&gMapFloorState, &before, sizeof before), 0);
}

// Many seeds are drawn so that each possible type turns up. In the first story 21 different types,
// all between 1 and 21, means every one was seen; in the second the set must equal its own table,
// with nothing missing and nothing extra.
TEST_F(FloorTest, ARandomRoomCardNeverMakesAPlainHiddenExitOrRandomType) {
    const MapCardAttributes card{FLOOR_FIXTURE_RANDOM_KIND, 3, 0};
    for (bool dorran : {false, true}) {
        std::set<u8> seen;
        for (u32 seed = 0; seed < 3000; seed++) {
            // Starts from an unmade room each time, so one draw cannot influence the next.
            FloorStateBuilder().Story(dorran).Apply();
            SeedRandom(seed);
            CreateMapRoom(1, &card);
            u8 type = gMapFloorState.rooms[1].roomType;
            ASSERT_TRUE(type >= 1 && type <= 21) << "type " << int(type) << " seed " << seed;
            seen.insert(type);
        }
        if (dorran) {
            EXPECT_EQ(seen, std::set<u8>(gDorranRoomTypes, gDorranRoomTypes + MAP_DORRAN_ROOM_TYPE_COUNT));
        } else {
            EXPECT_EQ(seen.size(), 21u) << "every ordinary room type";
        }
    }
}

// Loading a room seeds the random generator from the room's record, which is what makes the same
// room come out the same on each visit. The test proves it by comparing the next draw with the
// first one after seeding by hand.
TEST_F(FloorTest, LoadMapRoomStateSeedsTheRoomAndLoadsItsShape) {
    MapRoomState state{};
    for (bool useParams : {false, true}) {
        FloorStateBuilder().Created(5, 0, 0xDEADBEEF, 9).Apply();
        gMapFloorState.rooms[5].nameId = 12;
        gMapChkUseParams = useParams;
        gGameState.roomEffect = 77;
        // The first pass loads a form; clearing it here lets the second pass show that the
        // launcher's setting keeps one from being loaded.
        gMapForm = MapFormDef{};
        LoadMapRoomState(&state, 5);
        EXPECT_TRUE(gMapFloorState.rooms[5].flags & FLOOR_ROOM_FLAG_VISITED);
        EXPECT_EQ(state.nameId, 12);
        EXPECT_EQ(state.roomType, 9);
        // Form 9 draws nothing, so the next draw is the seed's first.
        u16 next = GetRandom();
        SeedRandom(0xDEADBEEF);
        EXPECT_EQ(next, GetRandom()) << useParams;
        if (useParams) {
            EXPECT_EQ(gGameState.roomEffect, 77u) << "the launcher keeps its own parameters";
            EXPECT_EQ(gMapForm.maxDepth, 0);
        } else {
            // The effect is the room type modulo 11; type 9 gives 9.
            EXPECT_EQ(gGameState.roomEffect, 9u % 11);
            EXPECT_EQ(gMapForm.unused, 9) << "form 9 of the room shape";
        }
    }
}

TEST_F(FloorTest, CurrentRoomAndCardValue) {
    FloorStateBuilder().Apply();
    gMapFloorState.rooms[4].cardValue = 6;
    // The side passed is the door the player leaves by, and the stored side is its opposite, where
    // he comes in: out by the lower right, in by the upper left.
    SetCurrentMapRoom(4, MAP_DOOR_SIDE_DOWN_RIGHT);
    EXPECT_EQ(gMapFloorState.room, 4);
    EXPECT_EQ(gMapFloorState.entrySide, MAP_DOOR_SIDE_UP_LEFT);
    SetCurrentMapRoom(MAP_ROOM_EXIT_HALL, MAP_DOOR_SIDE_NONE);
    EXPECT_EQ(gMapFloorState.entrySide, MAP_DOOR_SIDE_NONE);
    EXPECT_EQ(GetMapRoomCardValue(4), 6);
    MapRoomState fixed{};
    fixed.flags = ROOM_FLAG_FIXED_ROOM;
    gMapRoomState = &fixed;
    // The record still holds 6; the fixed-room flag of the current room state overrides it.
    EXPECT_EQ(GetMapRoomCardValue(4), 0) << "a fixed hall has no card value";
    // The state is a local of this test, so the global must not keep pointing at it.
    gMapRoomState = nullptr;
}

// The listed values up to 21 give half the progress, rounded down: 11 gives 5, 21 gives 10. Near
// the end the stories part. The first reaches floor 11 at 22 and floor 12 at 25, the second
// reaches 11 at 23, and both stay on their last floor up to 255.
TEST_F(FloorTest, ProgressGivesTheHighestFloorReached) {
    struct Case {
        u8 progress, keldan, dorran;
    };
    const Case cases[] = {{0, 0, 0},    {1, 0, 0},    {2, 1, 1},    {3, 1, 1},    {11, 5, 5},
                          {20, 10, 10}, {21, 10, 10}, {22, 11, 10}, {23, 11, 11}, {24, 11, 11},
                          {25, 12, 11}, {26, 12, 11}, {255, 12, 11}};
    for (const Case& c : cases) {
        FloorStateBuilder().Progress(c.progress).Apply();
        EXPECT_EQ(GetProgressFloor(), c.keldan) << "progress " << int(c.progress);
        FloorStateBuilder().Story(true).Progress(c.progress).Apply();
        EXPECT_EQ(GetProgressFloor(), c.dorran) << "second story, progress " << int(c.progress);
    }
    // The map launcher's progress for reaching or clearing a floor gives that floor back.
    for (bool dorran : {false, true})
        for (u8 floor = 0; floor < (dorran ? DORRAN_FLOOR_COUNT : GAME_FLOOR_COUNT); floor++)
            for (u8 cleared : {0, 1}) {
                // Clean state first, so the floor comes from the launcher's value alone. Reaching
                // and clearing a floor both have to lead back to that same floor.
                FloorStateBuilder().Story(dorran).Apply();
                MapChkSetFloorProgress(floor, cleared);
                EXPECT_EQ(GetProgressFloor(), floor)
                    << dorran << " floor " << int(floor) << " cleared " << int(cleared);
            }
}

// A floor state with every room record, key payment and floor record set.
void FillFloors() {
    // Each record can be told from the others: floor 7 has flags 0x27, world 8 and step 7. The
    // moves below are checked against these values.
    for (u8 f = 0; f < GAME_FLOOR_COUNT; f++) gGameState.floors[f] = {u16(0x20 | f), u8(f + 1), u8(f)};
    for (MapFloorRoom& r : gMapFloorState.rooms) r = {0x3F, {}, 0x99, 1, 2, 3, 4, 5, {}};
    for (EventKeyProgress& k : gMapFloorState.eventKeyProgress) k = {1, 2, {}};
    gMapFloorState.progress = 9;
    gMapFloorState.world = 9;
    gMapFloorState.eventStep = 2;
    gMapFloorState.flags = FLOOR_FLAG_CLEARED | FLOOR_FLAG_CHAMBER_PRIZE_TAKEN;
    gMapFloorState.room = 5;
    gGameState.mapMenuCursor = 2;
}

bool RoomsAndKeysCleared() {
    // Static, so its padding is zero as well and can be compared byte by byte.
    static const MapFloorState empty{};
    return memcmp(gMapFloorState.rooms, empty.rooms, sizeof empty.rooms) == 0 &&
           memcmp(gMapFloorState.eventKeyProgress, empty.eventKeyProgress, sizeof empty.eventKeyProgress) == 0;
}

// Each move starts on floor 4 with live values that differ from that floor's record. The target's
// flags, world and step are loaded from its record, rooms and key payments are cleared, and
// progress is kept. For the next floor that is record 5: flags 0x25 plus the name display, world 6
// and step 5.
TEST_F(FloorTest, FloorMovesLoadTheTargetFloorAndClearTheRooms) {
    struct Case {
        const char* what;
        void (*move)();
        s8 floor;
        u8 room, entrySide;
        u16 flags;
    };
    const u16 SHOW = FLOOR_FLAG_SHOW_FLOOR_NAME;
    const Case cases[] = {
        {"go to floor 7", [] { GoToFloor(7); }, 7, MAP_ROOM_ENTRANCE_HALL, 0, u16(0x27 | SHOW)},
        {"next floor", GoToNextFloor, 5, MAP_ROOM_ENTRANCE_HALL, 1, u16(0x25 | SHOW)},
        {"previous floor", GoToPreviousFloor, 3, MAP_ROOM_EXIT_HALL, 0, u16(0x23 | SHOW)},
        {"warp", [] { WarpToFloor(8); }, 8, MAP_ROOM_ENTRANCE_HALL, 5, u16(0x28 | SHOW | FLOOR_FLAG_WARP_IN)},
    };
    for (const Case& c : cases) {
        FloorStateBuilder().Floor(4).Apply();
        FillFloors();
        // Set so that the warp, which clears it, can be told from the other moves, which leave it
        // as it is.
        gGameState.fieldResume = 1;
        c.move();
        EXPECT_EQ(gGameState.floor, c.floor) << c.what;
        EXPECT_EQ(gMapFloorState.room, c.room) << c.what;
        EXPECT_EQ(gMapFloorState.entrySide, c.entrySide) << c.what;
        EXPECT_EQ(gMapFloorState.flags, c.flags) << c.what;
        EXPECT_EQ(gMapFloorState.world, c.floor + 1) << c.what;
        EXPECT_EQ(gMapFloorState.eventStep, c.floor) << c.what;
        EXPECT_EQ(gMapFloorState.progress, 9) << c.what << ": progress belongs to the play-through";
        EXPECT_TRUE(RoomsAndKeysCleared()) << c.what;
        EXPECT_EQ(gGameState.mapMenuCursor, 255) << c.what;
        // The warp is the one case that goes to floor 8.
        bool warp = c.floor == 8;
        // Only the warp stores the floor it leaves and asks for the field (its entrance hall).
        EXPECT_EQ(gGameState.floors[4].world, warp ? 9 : 5) << c.what;
        EXPECT_EQ(gGameState.floors[4].eventStep, warp ? 2 : 4) << c.what;
        // The warp writes the live flags, cleared plus chamber prize, 0x41, into floor 4's record.
        // The other moves leave the 0x24 put there by FillFloors.
        EXPECT_EQ(gGameState.floors[4].flags, warp ? 0x41 : 0x24) << c.what;
        EXPECT_EQ(gGameState.fieldResume, warp ? 0 : 1) << c.what;
        EXPECT_EQ(gPendingMode, warp ? &gModeMapFix : nullptr) << c.what;
        // Keeps the warp's request from being taken for one made by a later case.
        gPendingMode = nullptr;
    }
}

TEST_F(FloorTest, NewGameAndResetFloors) {
    FloorStateBuilder().Floor(4).Apply();
    FillFloors();
    // Starting on floor 0 is a new game: progress goes to 0, and the world given here replaces the
    // one in the record, while the record's flags and step are still loaded.
    InitStartFloor(0, 10);
    EXPECT_EQ(gGameState.floor, 0);
    EXPECT_EQ(gGameState.floors[0].world, 10);
    EXPECT_EQ(gMapFloorState.world, 10);
    EXPECT_EQ(gMapFloorState.eventStep, 0);
    EXPECT_EQ(gMapFloorState.progress, 0);
    EXPECT_EQ(gMapFloorState.flags, 0x20) << "floor 0 shows no floor name";
    EXPECT_EQ(gMapFloorState.room, MAP_ROOM_ENTRANCE_HALL);
    EXPECT_EQ(gMapFloorState.entrySide, 0);
    EXPECT_TRUE(RoomsAndKeysCleared());

    // Filled again so that the second start has old values to replace. On floor 3 progress stays
    // at 9 and the floor name is shown.
    FillFloors();
    InitStartFloor(3, 6);
    EXPECT_EQ(gGameState.floors[3].world, 6);
    EXPECT_EQ(gMapFloorState.eventStep, 3);
    EXPECT_EQ(gMapFloorState.progress, 9);
    EXPECT_EQ(gMapFloorState.flags, 0x23 | FLOOR_FLAG_SHOW_FLOOR_NAME);

    FillFloors();
    gGameState.flags |= GAME_FLAG_DORRAN;  // no first-story decks to set up
    ResetMapFloors();
    static const GameFloor none[GAME_FLOOR_COUNT] = {};
    EXPECT_EQ(memcmp(gGameState.floors, none, sizeof none), 0);
    EXPECT_EQ(gGameState.floor, 0);
    EXPECT_EQ(gGameState.mapMenuCursor, 255);
    // What is left after a reset: the entrance hall and the name flag, everything else zero.
    MapFloorState expected{};
    expected.room = MAP_ROOM_ENTRANCE_HALL;
    expected.flags = FLOOR_FLAG_SHOW_FLOOR_NAME;
    EXPECT_EQ(memcmp(&gMapFloorState, &expected, sizeof expected), 0);
}

TEST_F(FloorTest, StoreAndSetWorldWriteTheFloorsRecord) {
    FloorStateBuilder().Floor(6).World(2).Step(4).Flags(0x31).Apply();
    // Copies flags, world and step of the live floor into the record of the current floor.
    StoreMapFloorState();
    EXPECT_EQ(gGameState.floors[6].flags, 0x31);
    EXPECT_EQ(gGameState.floors[6].world, 2);
    EXPECT_EQ(gGameState.floors[6].eventStep, 4);
    // Writes the live state and the floor's record together, so no separate store is needed.
    SetFloorWorld(13);
    EXPECT_EQ(gMapFloorState.world, 13);
    EXPECT_EQ(gGameState.floors[6].world, 13);
}

// A refused move has to leave the floor state, the floor records, the floor number and the pending
// mode exactly as they were, and say so in one log line. The first story ends at floor 12 and the
// second at 11. Floor 255 matters because it would read as -1 in the signed floor field.
TEST_F(FloorTest, MovesOutsideTheStoryAreRefused) {
    struct Case {
        const char* what;
        bool dorran;
        s8 floor;
        void (*move)();
    };
    const Case cases[] = {
        {"next floor after the last", false, 12, GoToNextFloor},
        {"next floor after the second story's last", true, 11, GoToNextFloor},
        {"previous floor below 0", false, 0, GoToPreviousFloor},
        {"go to floor 13", false, 3, [] { GoToFloor(13); }},
        {"go to floor 12 in the second story", true, 3, [] { GoToFloor(12); }},
        {"go to floor 255", false, 3, [] { GoToFloor(255); }},
        {"warp to floor 13", false, 3, [] { WarpToFloor(13); }},
        {"new game on floor 13", false, 3, [] { InitStartFloor(13, 1); }},
        {"world 14", false, 3, [] { SetFloorWorld(14); }},
    };
    for (const Case& c : cases) {
        FloorStateBuilder().Story(c.dorran).Floor(c.floor).Apply();
        FillFloors();
        // Taken after FillFloors, so that a partial move, such as clearing the rooms before
        // refusing, shows up against non-zero data.
        const MapFloorState before = gMapFloorState;
        GameFloor floors[GAME_FLOOR_COUNT];
        memcpy(floors, gGameState.floors, sizeof floors);
        std::string log;
        EXPECT_EQ(FloorLogLines(c.move, &log), 1) << c.what << "\n" << log;
        EXPECT_NE(log.find("refused"), std::string::npos) << c.what << "\n" << log;
        EXPECT_EQ(gGameState.floor, c.floor) << c.what;
        EXPECT_EQ(memcmp(&gMapFloorState, &before, sizeof before), 0) << c.what;
        EXPECT_EQ(memcmp(gGameState.floors, floors, sizeof floors), 0) << c.what;
        EXPECT_EQ(gPendingMode, nullptr) << c.what;
    }
}

TEST_F(FloorTest, BadFloorDataReadsAsNoDoorWithOneLogLine) {
    // Stand for "nothing spoiled" in the table, so the loop can call both functions without
    // checking for null.
    static constexpr void (*kAsIs)(FloorGraph&) = [](FloorGraph&) {};
    static constexpr void (*kKeep)(SyntheticCart&) = [](SyntheticCart&) {};
    struct Case {
        const char* what;
        // Changes the graph before it is written; spoilDef changes the finished cartridge. A floor
        // record is 12 bytes, so 12 * 2 is floor 2, with the links pointer at 4 and the event-door
        // list at 8.
        void (*spoil)(FloorGraph& g);
        bool endList;
        void (*spoilDef)(SyntheticCart& cart);
        // Several checks ask for the same bad data more than once, yet one log line is expected,
        // so repeated queries must not repeat the message.
        void (*check)();
    };
    const Case cases[] = {
        {"link to room 40", [](FloorGraph& g) { g.links[1][MAP_DOOR_SIDE_UP_LEFT] = 40; }, true, kKeep,
         [] {
             EXPECT_EQ(GetMapDoorFlags(1, MAP_DOOR_SIDE_UP_LEFT), 0);
             EXPECT_EQ(GetMapDoorFlags(1, MAP_DOOR_SIDE_DOWN_LEFT), 0) << "the whole room's links are refused";
             EXPECT_EQ(GetMapRoomLink(1, MAP_DOOR_SIDE_DOWN_RIGHT), MAP_ROOM_NONE);
             EXPECT_EQ(GetMapDoorFlags(0, MAP_DOOR_SIDE_UP_RIGHT), P) << "other rooms keep their doors";
         }},
        {"link to room 252", [](FloorGraph& g) { g.links[1][MAP_DOOR_SIDE_UP_LEFT] = MAP_ROOM_TUTORIAL; }, true, kKeep,
         [] { EXPECT_EQ(GetMapDoorFlags(1, MAP_DOOR_SIDE_UP_LEFT), 0); }},
        {"event-door list without its end", kAsIs, false, kKeep,
         [] {
             EXPECT_EQ(GetEventRoomKind(FLOOR_FIXTURE_CHAMBER), EVENT_DOOR_NONE);
             EXPECT_EQ(GetMapEventDoor(0), nullptr);
             // With a good list this door also carries the event flag. Here the whole list is
             // refused, so it reads as an ordinary door.
             EXPECT_EQ(GetMapDoorFlags(1, MAP_DOOR_SIDE_DOWN_RIGHT), P);
             CreateMapRoom(FLOOR_FIXTURE_CHAMBER, nullptr);
             // The chamber's type depends on the event-door list, so without one the room comes
             // out plain instead of type 22.
             EXPECT_EQ(gMapFloorState.rooms[FLOOR_FIXTURE_CHAMBER].roomType, ROOM_TYPE_PLAIN);
         }},
        {"links outside the cartridge", kAsIs, true,
         [](SyntheticCart& cart) { cart.Put32(MAP_FLOOR_DEFS_ADDR + 12 * 2 + 4, 0x0A000000u); },
         [] { EXPECT_EQ(GetMapDoorFlags(0, MAP_DOOR_SIDE_DOWN_LEFT), 0); }},
        {"event-door list running off the cartridge", kAsIs, true,
         [](SyntheticCart& cart) {
             // The list begins 8 bytes before 0x0A000000, where the 32 MB cartridge space ends,
             // and has no end entry before that point. Reading has to stop there.
             cart.Put32(MAP_FLOOR_DEFS_ADDR + 12 * 2 + 8, 0x09FFFFF8u);
             cart.Put8(0x09FFFFF8u, EVENT_DOOR_WALK_IN);
         },
         [] { EXPECT_EQ(GetEventRoomKind(FLOOR_FIXTURE_CHAMBER), EVENT_DOOR_NONE); }},
    };
    for (const Case& c : cases) {
        // A copy, so the shared cartridge stays good for the cases and tests that follow.
        SyntheticCart cart = FloorCart();
        FloorGraph g = DefaultFloorGraph(false);
        c.spoil(g);
        PutFloorGraph(cart, false, 2, g, c.endList);
        // Comes after PutFloorGraph, which would otherwise write over the spoiled pointers.
        c.spoilDef(cart);
        cart.LoadIntoRom();
        FloorStateBuilder().Apply();
        std::string log;
        EXPECT_EQ(FloorLogLines(c.check, &log), 1) << c.what << "\n" << log;
    }
}

// Each call uses an index past its table or a hall where an ordinary room is needed. It has to log
// once, return an empty answer if it returns one, and leave the floor state untouched.
TEST_F(FloorTest, RecordsOutsideTheTablesAreRefused) {
    struct Case {
        const char* what;
        void (*call)();
    };
    const Case cases[] = {
        {"room 40 made", [] { CreateMapRoom(40, nullptr); }},
        {"hall record loaded",
         [] {
             MapRoomState state{};
             LoadMapRoomState(&state, MAP_ROOM_ENTRANCE_HALL);
         }},
        {"card kind 26",
         [] {
             const MapCardAttributes card{26, 1, 0};
             CreateMapRoom(1, &card);
         }},
        {"floor 12 of the second story",
         [] {
             gGameState.flags |= GAME_FLAG_DORRAN;
             gGameState.floor = 12;
             // Two queries for the same missing record, but still one log line in total.
             EXPECT_EQ(GetMapFloorDef(12), nullptr);
             EXPECT_EQ(GetMapDoorFlags(0, MAP_DOOR_SIDE_DOWN_LEFT), 0);
         }},
        {"links of room 40", [] { EXPECT_EQ(GetMapDoorFlags(40, 0), 0); }},
        {"name of world 14", [] { EXPECT_EQ(GetMapWorldName(14)[0], 0); }},
    };
    for (const Case& c : cases) {
        FloorStateBuilder().Apply();
        const MapFloorState before = gMapFloorState;
        std::string log;
        EXPECT_EQ(FloorLogLines(c.call, &log), 1) << c.what << "\n" << log;
        EXPECT_EQ(memcmp(&gMapFloorState, &before, sizeof before), 0) << c.what;
    }
}

TEST_F(FloorTest, WorldNamesComeFromTheNameTable) {
    gLanguage = 0;
    // 13 and 0 are the two ends of the valid range; 14 is refused above.
    EXPECT_STREQ(reinterpret_cast<const char*>(GetMapWorldName(13)), "Tale Book");
    EXPECT_STREQ(reinterpret_cast<const char*>(GetMapWorldName(0)), "Castle");
}

TEST_F(FloorTest, SaveSliceRoundTripsByteForByte) {
    // A fixed seed, so a failing round fails the same way again.
    std::mt19937 rng(38);
    auto fill = [&](void* p, size_t n) {
        for (size_t i = 0; i < n; i++) static_cast<u8*>(p)[i] = u8(rng());
    };
    for (int round = 0; round < 8; round++) {
        fill(&gMapFloorState, sizeof gMapFloorState);
        fill(gGameState.floors, sizeof gGameState.floors);
        fill(&gGameState.world, 1);
        // Kept to 0 to 12, the floors that exist, while the rest may be any bytes.
        gGameState.floor = s8(rng() % 13);
        const MapFloorState state = gMapFloorState;
        GameFloor floors[GAME_FLOOR_COUNT];
        memcpy(floors, gGameState.floors, sizeof floors);
        const u8 world = gGameState.world;
        const s8 floor = gGameState.floor;

        MapProgress slice;
        // A filler that shows which bytes the copy leaves alone.
        memset(&slice, 0xEE, sizeof slice);
        CopyMapProgress(&slice);
        EXPECT_EQ(slice.unused_02[0], 0xEE) << "the unused bytes are not written";
        EXPECT_EQ(slice.unused_02[1], 0xEE);
        // The live state is spoiled before the restore, so a field that is not written back stands
        // out. The XOR changes the world whatever its value, and -1 is not a floor the test saves.
        fill(&gMapFloorState, sizeof gMapFloorState);
        fill(gGameState.floors, sizeof gGameState.floors);
        gGameState.world ^= 0x5A;
        gGameState.floor = -1;
        RestoreMapProgress(&slice);
        EXPECT_EQ(memcmp(&gMapFloorState, &state, sizeof state), 0) << "round " << round;
        EXPECT_EQ(memcmp(gGameState.floors, floors, sizeof floors), 0) << "round " << round;
        EXPECT_EQ(gGameState.world, world);
        EXPECT_EQ(gGameState.floor, floor);
    }
}

// The round trip above would still pass if saving and loading changed their layout together. Here
// the bytes are laid out independently of both, so a moved or resized field is caught.
TEST_F(FloorTest, TheSliceKeepsTheSavesLayout) {
    const SavedFloorSlice s;
    const std::vector<u8> bytes = SavedFloorSliceBytes(s);
    ASSERT_EQ(bytes.size(), sizeof(MapProgress));
    MapProgress slice;
    memcpy(&slice, bytes.data(), sizeof slice);
    RestoreMapProgress(&slice);
    EXPECT_EQ(gGameState.world, s.world);
    EXPECT_EQ(gGameState.floor, s.floor);
    EXPECT_EQ(gMapFloorState.progress, s.progress);
    EXPECT_EQ(gMapFloorState.flags, s.flags);
    EXPECT_EQ(gMapFloorState.world, s.floorWorld);
    EXPECT_EQ(gMapFloorState.eventStep, s.eventStep);
    EXPECT_EQ(gMapFloorState.room, s.room);
    EXPECT_EQ(gMapFloorState.entrySide, s.entrySide);
    EXPECT_EQ(gMapFloorState.eventKeyProgress[1].paid, 2);
    EXPECT_EQ(gMapFloorState.eventKeyProgress[3].paid, 1);
    const MapFloorRoom& r = gMapFloorState.rooms[s.createdRoom];
    EXPECT_EQ(r.flags, FLOOR_ROOM_FLAG_CREATED | FLOOR_ROOM_FLAG_VISITED);
    EXPECT_EQ(r.seed, s.seed);
    EXPECT_EQ(r.nameId, s.nameId);
    EXPECT_EQ(r.roomType, s.roomType);
    EXPECT_EQ(r.cardValue, s.cardValue);
    EXPECT_EQ(r.enemiesLeft, s.enemiesLeft);
    EXPECT_EQ(r.przCardsLeft, s.przCardsLeft);
    EXPECT_EQ(gGameState.floors[s.storedFloor].flags, 0x11);
    EXPECT_EQ(gGameState.floors[s.storedFloor].world, 2);
    EXPECT_EQ(gGameState.floors[s.storedFloor].eventStep, 3);
    MapProgress back;
    // The copy skips the unused bytes, so they must be zero beforehand for the comparison to hold.
    memset(&back, 0, sizeof back);
    CopyMapProgress(&back);
    EXPECT_EQ(memcmp(&back, bytes.data(), sizeof back), 0) << "written back in the same bytes";
}

TEST_F(FloorTest, AFileSavedInTodaysLayoutLoads) {
    // The fixture sets up no heap, so this test starts one itself before it resets and saves the
    // game.
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    gFrameCounter = 0;
    ResetGameState();
    // Fills the save memory with 0xFF, so nothing from an earlier test can pass for a file.
    memset(GBA_PTR(u8, SRAM_START), 0xFF, SRAM_SIZE);
    // Writes a complete valid file first; the floor slice is then replaced inside it, and the load
    // must still accept the file.
    SaveWriteFileLarge(0);
    const SavedFloorSlice s;
    PatchSaveFileLargeSlice(0, SavedFloorSliceBytes(s));
    // Wipes the live state, so the values checked below can come from the file alone.
    ResetGameState();
    ASSERT_EQ(SaveLoadFileLarge(0), SAVE_STATUS_VALID);
    EXPECT_EQ(gGameState.floor, s.floor);
    EXPECT_EQ(gMapFloorState.room, s.room);
    EXPECT_EQ(gMapFloorState.rooms[s.createdRoom].seed, s.seed);
    EXPECT_EQ(gMapFloorState.rooms[s.createdRoom].roomType, s.roomType);
    EXPECT_EQ(gMapFloorState.progress, s.progress);
    EXPECT_EQ(GetProgressFloor(), 3);
}

}  // namespace
