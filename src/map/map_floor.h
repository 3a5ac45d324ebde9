#pragma once
// The castle floor: its graph of rooms (cartridge tables), the record of what
// the player did on it (gMapFloorState), the room records made from map
// cards, the moves between floors and the field's slice of the save record.
//
// The floor is always gGameState.floor; the graph is the current story's
// (GAME_FLAG_DORRAN picks the table). Cartridge values are checked before
// they index anything: a bad link, list or floor is refused with one log line.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"

struct MapCardAttributes;
struct MapRoomState;

#define GAME_FLOOR_COUNT 13         // floors 0-12 of the first story
#define DORRAN_FLOOR_COUNT 12       // floors 0-11 of the second story
#define MAP_FLOOR_ROOM_COUNT 32     // generated rooms 0-31
#define MAP_EVENT_DOOR_LIMIT 32     // an event-door list without its end stops here
#define MAP_EVENT_KEY_DOOR_COUNT 4  // key payments are kept for event doors 0-3
#define MAP_ROOM_CODE_COUNT 26      // map-card kinds 0-25
#define MAP_ROOM_SHAPE_COUNT 24     // room types 0-23
#define MAP_WORLD_NAME_COUNT 14     // worlds 0-13
#define MAP_WORLD_MAX 13

// Cartridge tables of the floor graph.
#define MAP_FLOOR_DEFS_ADDR 0x0982923Cu
#define DORRAN_MAP_FLOOR_DEFS_ADDR 0x098295A4u
#define MAP_ROOM_SHAPES_ADDR 0x09829B08u

enum MapRoomId : u8 {
    MAP_ROOM_TUTORIAL = 252,  // the fixed room behind floor 0's entrance hall
    MAP_ROOM_EXIT_HALL = 253,
    MAP_ROOM_ENTRANCE_HALL = 254,
    MAP_ROOM_NONE = 255,
};

enum MapDoorSide : u8 {
    MAP_DOOR_SIDE_UP_RIGHT = 0,
    MAP_DOOR_SIDE_DOWN_LEFT = 1,
    MAP_DOOR_SIDE_DOWN_RIGHT = 2,
    MAP_DOOR_SIDE_UP_LEFT = 3,
    MAP_DOOR_SIDE_NONE = 5,  // no door: the room's default spawn point
};

enum FloorFlag : u16 {
    FLOOR_FLAG_CLEARED = 0x1,  // left through the exit hall
    FLOOR_FLAG_ENTRY_EVENT_DONE = 0x2,
    FLOOR_FLAG_EXIT_EVENT_DONE = 0x4,
    FLOOR_FLAG_EVENT_ROOM_OPEN = 0x8,  // a story room of the current step was created
    FLOOR_FLAG_LOGO_SHOWN = 0x10,
    FLOOR_FLAG_EXIT_UNLOCKED = 0x20,
    FLOOR_FLAG_CHAMBER_PRIZE_TAKEN = 0x40,
    FLOOR_FLAG_WARP_IN = 0x80,
    FLOOR_FLAG_SHOW_FLOOR_NAME = 0x100,
};

enum FloorRoomFlag : u16 {
    FLOOR_ROOM_FLAG_CREATED = 0x1,
    FLOOR_ROOM_FLAG_VISITED = 0x2,
    FLOOR_ROOM_FLAG_LOCKED = 0x4,  // the exit room before the story unlocks it
    FLOOR_ROOM_FLAG_EVENT_DONE = 0x8,
    FLOOR_ROOM_FLAG_CHEST_OPENED = 0x10,
    FLOOR_ROOM_FLAG_SHOP_VISITED = 0x20,
};

enum DoorFlag : u16 {
    DOOR_FLAG_PRESENT = 0x1,
    DOOR_FLAG_OPEN = 0x2,
    DOOR_FLAG_SEALED = 0x8,
    DOOR_FLAG_EVENT = 0x10,
};

enum EventDoorKind : u8 {
    EVENT_DOOR_NONE = 0,
    EVENT_DOOR_EVENT_ROOM = 1,
    EVENT_DOOR_HIDDEN_CHAMBER = 2,
    EVENT_DOOR_WALK_IN = 3,
    EVENT_DOOR_BOSS_ROOM = 4,
    EVENT_DOOR_END = 5,
};

enum RoomType : u8 {
    ROOM_TYPE_PLAIN = 0,  // 1-21: the ordinary room cards
    ROOM_TYPE_SLEEPING_ENEMIES = 5,
    ROOM_TYPE_HIDDEN_CHAMBER = 22,
    ROOM_TYPE_EXIT_ROOM = 23,
    ROOM_TYPE_RANDOM = 25,  // room codes only: resolved when the room is made
};

enum RoomName : u8 {
    ROOM_NAME_EXIT_ROOM = 5,
    ROOM_NAME_UNKNOWN_PLACE = 26,
    ROOM_NAME_HIDDEN_CHAMBER = 27,
};

// One floor while the player is elsewhere (gGameState.floors).
struct GameFloor {
    u16 flags;  // FloorFlag
    u8 world;
    u8 eventStep;
};
static_assert(sizeof(GameFloor) == 4);

// Key cards paid at one story door.
struct EventKeyProgress {
    u8 paid;       // keys already paid
    u8 remaining;  // value still owed on a key with the total rule
    u8 unused[2];
};
static_assert(sizeof(EventKeyProgress) == 4);

struct MapFloorRoom {
    u16 flags;  // FloorRoomFlag
    u8 unused_02[2];
    u32 seed;  // the room is rebuilt from this on every visit
    u8 nameId;
    u8 roomType;   // RoomType
    u8 cardValue;  // value of the map card that made it; 0 without a card
    u8 enemiesLeft;
    u8 przCardsLeft;
    u8 unused_0D[3];
};
static_assert(offsetof(MapFloorRoom, seed) == 4);
static_assert(offsetof(MapFloorRoom, nameId) == 8);
static_assert(offsetof(MapFloorRoom, przCardsLeft) == 12);
static_assert(sizeof(MapFloorRoom) == 16);

// The current floor. Saved byte for byte, so the layout is the save's.
struct MapFloorState {
    u8 progress;  // story progress of the whole play-through
    u8 unused_01;
    u16 flags;  // FloorFlag
    u8 world;   // 0: none chosen yet, else 1-13
    u8 eventStep;
    u8 room;       // MapRoomId or 0-31
    u8 entrySide;  // MapDoorSide the room was entered by
    EventKeyProgress eventKeyProgress[MAP_EVENT_KEY_DOOR_COUNT];
    u8 unused_18[4];
    MapFloorRoom rooms[MAP_FLOOR_ROOM_COUNT];
};
static_assert(offsetof(MapFloorState, flags) == 2);
static_assert(offsetof(MapFloorState, world) == 4);
static_assert(offsetof(MapFloorState, eventStep) == 5);
static_assert(offsetof(MapFloorState, room) == 6);
static_assert(offsetof(MapFloorState, entrySide) == 7);
static_assert(offsetof(MapFloorState, eventKeyProgress) == 8);
static_assert(offsetof(MapFloorState, unused_18) == 24);
static_assert(offsetof(MapFloorState, rooms) == 28);
#define MAP_FLOOR_STATE_SIZE 540
static_assert(sizeof(MapFloorState) == MAP_FLOOR_STATE_SIZE);

// The field's slice of the save record.
struct MapProgress {
    u8 world;  // gGameState.world
    u8 floor;  // gGameState.floor
    u8 unused_02[2];
    MapFloorState floorState;
    GameFloor floors[GAME_FLOOR_COUNT];
};
static_assert(offsetof(MapProgress, floorState) == 4);
static_assert(offsetof(MapProgress, floors) == 544);
static_assert(sizeof(MapProgress) == 596);

// A story door of the floor (cartridge).
struct MapEventDoor {
    u8 kind;     // EventDoorKind
    u8 keyList;  // 255: no key needed
    u8 room;     // the room behind the story door
    u8 side;     // the door of `room` the story room is entered by
    u8 returnRoom;
    u8 returnSide;
    u8 unused[2];
};
static_assert(sizeof(MapEventDoor) == 8);

// A floor of the graph (cartridge).
struct MapFloorDef {
    u8 entryRoom;  // entered from the entrance hall
    u8 exitRoom;   // leads to the exit hall
    u8 unused[2];
    GbaPtr<const u8> links;  // 4 per room: room * 4 + side -> the room behind that door
    GbaPtr<const MapEventDoor> eventDoors;
};
static_assert(offsetof(MapFloorDef, links) == 4);
static_assert(offsetof(MapFloorDef, eventDoors) == 8);
static_assert(sizeof(MapFloorDef) == 12);

// What a map card's kind makes (cartridge, gMapRoomCodes).
struct MapRoomCode {
    u8 nameId;
    u8 roomType;  // ROOM_TYPE_RANDOM: drawn when the room is made
    u8 unused[2];
};
static_assert(sizeof(MapRoomCode) == 4);

// A room type's shape (cartridge, gMapRoomShapes); the bytes this file does
// not read belong to enemy placement.
struct MapRoomShape {
    u8 form;  // LoadMapForm
    u8 maxOnScreen;
    u8 enemies;  // of a new room
    u8 battleIdMin, battleIdMax;
    u8 roomEffect;  // gGameState.roomEffect while in the room
    u8 przCards;    // of a new room
    u8 unused;
};
static_assert(sizeof(MapRoomShape) == 8);

extern MapFloorState gMapFloorState;
// Set while the map launcher gives the rooms their forms.
extern u8 gMapChkUseParams;

// Graph and records (current floor and story).
MapFloorRoom* GetMapFloorRoom(u8 room);
const MapFloorDef* GetMapFloorDef(u8 floor);
const u8* GetMapRoomLinks(u8 room);
u8 GetMapRoomLink(u8 room, u8 side);
const MapEventDoor* GetMapEventDoor(u8 index);
u8 GetEventRoomKind(u8 room);
u16 GetMapDoorFlags(u8 room, u8 side);
s32 GetMapRoomCardValue(u8 room);
u8 GetProgressFloor();
u8 GetOppositeDoorSide(u8 side);
const u8* GetMapWorldName(u8 world);

// Room records.
void CreateMapRoom(u8 room, const MapCardAttributes* card);
u8 GetRandomRoomType();
void SetCardlessRoomType(u8 room);
void LoadMapRoomState(MapRoomState* state, u8 room);
void SetCurrentMapRoom(u8 room, u8 side);

// Floor moves.
void InitMapFloorState(u8 room, u8 entrySide);
void GoToFloor(u8 floor);
void GoToNextFloor();
void GoToPreviousFloor();
void WarpToFloor(u8 floor);
void StoreMapFloorState();
void SetFloorWorld(u8 world);
void InitStartFloor(u8 floor, u8 world);
void ResetMapFloors();

// Save slice.
void CopyMapProgress(MapProgress* out);
void RestoreMapProgress(const MapProgress* in);
