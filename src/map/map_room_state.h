#pragma once
// The room on screen: allocated by the field mode that shows it, filled by
// the floor (name, type), the generator (grid size, floor rows), doors and
// enemies, and read by everything that walks in it.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

struct FldObj;

enum RoomFlag : u32 {
    ROOM_FLAG_BG1_FROZEN = 0x1,
    ROOM_FLAG_START_BATTLE = 0x2,  // battleId holds the battle
    ROOM_FLAG_ENEMY_STRUCK = 0x4,  // the player struck first
    ROOM_FLAG_PRIZE_CARD_ACTIVE = 0x10,
    ROOM_FLAG_NO_RANDOM_PRIZE = 0x20,
    ROOM_FLAG_ATTACK_HIT = 0x80,
    ROOM_FLAG_WALK_OUT = 0x100,
    ROOM_FLAG_ENTER_WORLD = 0x200,
    ROOM_FLAG_EXIT_NEXT_FLOOR = 0x400,
    ROOM_FLAG_EXIT_PREV_FLOOR = 0x800,
    ROOM_FLAG_HIDE_PLAYER = 0x1000,
    ROOM_FLAG_SAVE_MENU_OPEN = 0x2000,
    ROOM_FLAG_TUTORIAL_ACTIVE = 0x4000,
    ROOM_FLAG_DOOR_LINKED_0 = 0x01000000,  // + side 0-3: that door leads to a room
    ROOM_FLAG_FIXED_ROOM = 0x80000000,     // cells come from a fixed hall's grid
};
#define ROOM_FLAG_DOOR_LINKED(side) (u32(ROOM_FLAG_DOOR_LINKED_0) << (side))

struct MapRoomState {
    u32 flags;       // RoomFlag
    u16 cols, rows;  // cell grid
    u16 topRow;      // first row with a wall base
    u16 bottomRow;   // last row with a wall top
    u8 nameId;
    u8 roomType;  // RoomType
    u8 battleId;
    u8 doorRoom;  // the door in use
    u8 doorSide;
    GbaPtr<FldObj> door;  // the door object of the room-creation sequence
    u8 jumpGmkAngle;
    s32 jumpGmkHeight;  // cleared every frame
    u8 attackActive;    // the player's attack box of this frame
    s32 attackX, attackY, attackZ;
    TaskPool tasks;  // capacity 1
};
static_assert(offsetof(MapRoomState, cols) == 4);
static_assert(offsetof(MapRoomState, topRow) == 8);
static_assert(offsetof(MapRoomState, nameId) == 12);
static_assert(offsetof(MapRoomState, doorSide) == 16);
static_assert(offsetof(MapRoomState, door) == 20);
static_assert(offsetof(MapRoomState, jumpGmkAngle) == 24);
static_assert(offsetof(MapRoomState, jumpGmkHeight) == 28);
static_assert(offsetof(MapRoomState, attackActive) == 32);
static_assert(offsetof(MapRoomState, attackX) == 36);
static_assert(offsetof(MapRoomState, tasks) == 48);
static_assert(sizeof(MapRoomState) == 68);

// The room on screen while a field mode runs, else null.
extern MapRoomState* gMapRoomState;
