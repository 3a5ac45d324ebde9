#pragma once
// The halls' characters (party and story characters the player talks to) and
// the floor banner shown on entering a new floor. The fixed-hall mode creates
// them in gFieldState->tasks.
#include <cstddef>

#include "anim.h"
#include "btl/btl_collider.h"
#include "gba/ptr.h"
#include "msg/text.h"
#include "sprite.h"
#include "taskpool.h"

#define MAP_TALK_TABLE_SIZE 28
#define MAP_FLOOR_TEXT_SLOTS 60
#define MAP_FLOOR_BANNER_FRAMES 120

struct MapCharaDef;
typedef u8 MapCharaState(void* work, Task* task);

// One record for the five characters (their works share these fields).
struct MapCharaWork {
    FldObj obj;
    Collider collider;
    AnimState anim;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<MapCharaState> update;  // state, or null
    u8 targeted;
    u8 visible;
    u8 registered;  // on the field's object list
    u16 spriteFlags;
    TaskPool tasks;   // 2: the shadow, then card messages
    TaskPool tasks2;  // 1: the talk bubble
    GbaPtr<const MapCharaDef> def;
};
static_assert(offsetof(MapCharaWork, collider) == 52);
static_assert(offsetof(MapCharaWork, anim) == 144);
static_assert(offsetof(MapCharaWork, update) == 176);
static_assert(offsetof(MapCharaWork, spriteFlags) == 184);
static_assert(offsetof(MapCharaWork, tasks) == 188);
static_assert(sizeof(MapCharaWork) == 232);
typedef MapCharaWork MapQuillanWork;
typedef MapCharaWork MapTumbrelWork;
typedef MapCharaWork MapCorvinWork;
typedef MapCharaWork MapElowenWork;
typedef MapCharaWork MapMirdorranWork;

extern const TaskDesc gTaskDescMapQuillan;    // the duck mage
extern const TaskDesc gTaskDescMapTumbrel;    // the knight
extern const TaskDesc gTaskDescMapCorvin;     // the king
extern const TaskDesc gTaskDescMapElowen;     // the girl
extern const TaskDesc gTaskDescMapMirdorran;  // the replica

// Card-message ids by story progress.
extern const u8 gQuillanTalkMessages[MAP_TALK_TABLE_SIZE];
extern const u8 gTumbrelTalkMessages[MAP_TALK_TABLE_SIZE];

// The states every character shares; the replica's own two.
u8 MapCharaCheckTalk(void* work, Task* task);
u8 MapCharaWaitMessage(void* work, Task* task);
u8 MapMirdorranWaitApproach(void* work, Task* task);
u8 MapMirdorranStartEvent(void* work, Task* task);
// The message a character shows now.
u16 MapCharaMessageId(const MapCharaWork* w);

// The floor banner.
struct MapFloorWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    s16 textX;
    u16 timer;
    u8 textSlotCount;
    GbaPtr<ObjPalette> palette2;  // the text's
    TextSlot textSlots[MAP_FLOOR_TEXT_SLOTS];
};
static_assert(offsetof(MapFloorWork, textSlots) == 24);
extern const TaskDesc gTaskDescMapFloor;

// The current floor's name in the current story.
const u8* GetFloorName();

// The room-name banner: its argument is a room-name id (gRoomNames), passed as
// the pointer's value. Nothing in the game starts it.
#define MAP_ROOM_NAME_TEXT_SLOTS 36
// clang-format off
enum MapRoomNameState : u8 {
    MAP_ROOM_NAME_WAIT, MAP_ROOM_NAME_OPEN, MAP_ROOM_NAME_HOLD, MAP_ROOM_NAME_CLOSE,
};
// clang-format on
struct RoomNameWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjPalette> palette2;  // the text's
    GbaPtr<const u16> gfx;
    s32 textY;  // 8.8
    s32 scale;  // the bar's height, of 256
    u16 timer;
    u8 state;
    u8 textSlotCount;
    u8 refused;  // the id has no name: the task ends at once
    TextSlot textSlots[MAP_ROOM_NAME_TEXT_SLOTS];
};
extern const TaskDesc gTaskDescRoomName;
