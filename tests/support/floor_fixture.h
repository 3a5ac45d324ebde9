#pragma once
// The floor's records on a synthetic cartridge and a builder of floor states.
//
// Every floor of both stories gets the same small graph (rooms 0-10; the
// others have no doors), differing only around the exit room and room 6, so
// that a test can tell the two tables apart:
//
//   254 - 0 - 1 = 4 (event room, story door: room 1 side 2)
//         |   |       \- 6 = 7 (hidden chamber, story door: room 6 side 2)
//         2   5 - 3 (exit room, first story; room 8 in the second) - 253
//         |   |
//         9   10 (boss room, story door: room 5 side 1)
//   (walk-in event, story door: room 2 side 0)
//
// In the second story the exit room is room 8 behind room 5 (up-right),
// where the first story's is room 3 (which the second story's graph lacks):
// the exit room is locked until the floor's story is over, so neither holds
// a story door. Its room 6 also leads back to room 2 (up-right), as the
// event room of a world whose steps leave it out is entered through its
// story door alone.
//
// Room codes: map-card kind k < 22 makes name k and type k; kinds 22-25 a
// random type with name k. Room shapes (PutFloorRoomShapes, for the floor's
// own tests; the room generator's fixture writes the cartridge's): type t has
// form t % 15, t % 3 + 1 enemies, room effect t % 11 and t % 4 prize cards.
#include <array>
#include <vector>

#include "map/map_floor.h"
#include "synthetic_cart.h"

#define FLOOR_FIXTURE_ENTRY_ROOM 0
#define FLOOR_FIXTURE_EXIT_ROOM 3         // first story
#define FLOOR_FIXTURE_DORRAN_EXIT_ROOM 8  // second story
#define FLOOR_FIXTURE_EVENT_ROOM 4
#define FLOOR_FIXTURE_CHAMBER 7
#define FLOOR_FIXTURE_WALK_IN_ROOM 9
#define FLOOR_FIXTURE_BOSS_ROOM 10
#define FLOOR_FIXTURE_RANDOM_KIND 22  // a map-card kind whose room type is drawn
// The event doors' indices in the floor's list.
#define FLOOR_FIXTURE_DOOR_EVENT_ROOM 0
#define FLOOR_FIXTURE_DOOR_CHAMBER 1
#define FLOOR_FIXTURE_DOOR_WALK_IN 2
#define FLOOR_FIXTURE_DOOR_BOSS_ROOM 3

// Where the fixture's link arrays, event-door lists and names lie.
#define FLOOR_FIXTURE_DATA_ADDR 0x09BE0000u

struct FloorGraph {
    u8 entryRoom = FLOOR_FIXTURE_ENTRY_ROOM;
    u8 exitRoom = FLOOR_FIXTURE_EXIT_ROOM;
    std::array<std::array<u8, 4>, MAP_FLOOR_ROOM_COUNT> links;  // room -> side -> room
    std::vector<MapEventDoor> eventDoors;                       // the end entry is added
};

// The graph every floor of a story gets.
FloorGraph DefaultFloorGraph(bool dorran);

// Both floor tables with their graphs, the room codes and the map launcher's
// world table (row r: world r + 1).
void PutFloorRecords(SyntheticCart& cart);
// The room shapes described above.
void PutFloorRoomShapes(SyntheticCart& cart);

// Replaces one floor's graph; `endList` false leaves the event-door list
// without its end (MAP_EVENT_DOOR_LIMIT entries of kind 1 follow it).
void PutFloorGraph(SyntheticCart& cart, bool dorran, u8 floor, const FloorGraph& graph, bool endList = true);

// The map launcher's world table as PutFloorRecords writes it.
u8 FloorFixtureLauncherWorld(u8 row);

// Sets up the story, floor and floor state of a test in one place.
struct FloorStateBuilder {
    bool dorran = false;
    s8 floor = 2;
    MapFloorState state{};
    FloorStateBuilder();

    FloorStateBuilder& Story(bool d) { return dorran = d, *this; }
    FloorStateBuilder& Floor(s8 f) { return floor = f, *this; }
    FloorStateBuilder& World(u8 w) { return state.world = w, *this; }
    FloorStateBuilder& Step(u8 s) { return state.eventStep = s, *this; }
    FloorStateBuilder& Progress(u8 p) { return state.progress = p, *this; }
    FloorStateBuilder& Flags(u16 f) { return state.flags = f, *this; }
    FloorStateBuilder& At(u8 room, u8 entrySide) { return state.room = room, state.entrySide = entrySide, *this; }
    // Room `room` created (plus `flags`), with its seed and type.
    FloorStateBuilder& Created(u8 room, u16 flags = 0, u32 seed = 0x1234, u8 roomType = 0);

    // gGameState's story flag and floor, and gMapFloorState, set through
    // RestoreMapProgress as a loaded game sets them.
    void Apply() const;
};

// The field's save slice (596 bytes) written byte by byte at the offsets that
// saves have always used, independent of the records in map_floor.h.
struct SavedFloorSlice {
    u8 world = 6, floor = 3;
    u8 progress = 7;
    u16 flags = FLOOR_FLAG_LOGO_SHOWN | FLOOR_FLAG_EXIT_UNLOCKED;
    u8 floorWorld = 6, eventStep = 2, room = 5, entrySide = 1;
    u8 keysPaid[4] = {0, 2, 0, 1};
    u8 createdRoom = 5;  // one room record, created and visited
    u32 seed = 0xC0FFEE01;
    u8 nameId = 9, roomType = 9, cardValue = 4, enemiesLeft = 2, przCardsLeft = 1;
    u8 storedFloor = 1;  // one other floor's record: flags 0x11, world 2, step 3
};
std::vector<u8> SavedFloorSliceBytes(const SavedFloorSlice& s);

// Puts `slice` into both copies of first-story file `file` in save memory
// (a file already written there) and seals them again.
void PatchSaveFileLargeSlice(u8 file, const std::vector<u8>& slice);
