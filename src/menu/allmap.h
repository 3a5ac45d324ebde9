#pragma once
// The all-map screen (gModeAllmap): the floor's rooms on a 45-degree grid, a
// cursor from room to room, the room's name, and the door and key panel
// (allmap_doorinfo.cpp) on rooms with something to tell. Its room task also
// draws the field's room icon (CreateAllmapRoomTask).
#include <cstddef>

#include "anim.h"
#include "map/map_select.h"
#include "menu/allmap_layout.h"
#include "msg/text.h"
#include "sprite.h"
#include "taskpool.h"

enum AllmapModeState : s32 {
    ALLMAP_MODE_STATE_FADE = 0,
    ALLMAP_MODE_STATE_BAR_SLIDE = 1,
    ALLMAP_MODE_STATE_INTRO = 2,
    ALLMAP_MODE_STATE_ACTIVE = 3,
};

enum AllmapBarState : u8 {
    ALLMAP_BAR_STATE_BARS_IN = 0,
    ALLMAP_BAR_STATE_TITLE_IN = 1,
    ALLMAP_BAR_STATE_IDLE = 2,
    ALLMAP_BAR_STATE_TITLE_OUT = 3,
    ALLMAP_BAR_STATE_BARS_OUT = 4,
};

struct AllmapCursorPos {
    u16 x, y;
};

struct AllmapState {
    TaskPool tasks;
    GbaPtr<Task> roomTasks[ALLMAP_ROOMS];
    GbaPtr<Task> cursorTask;
    GbaPtr<Task> roomnameTask;
    GbaPtr<Task> pushaTask;
    s32 introScrollY, introTargetY;  // 8.8
    s32 moveSpeed;
    u8 lastRoom;
    AllmapLayout layout;  // bounds, origin, size and scroll
};

struct AllmapRoomWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx2;  // icon mode: the shape's frame
    GbaPtr<ObjTiles> tiles2[4];
    GbaPtr<const u16> gfx[4];
    AnimState anim[4];
    s16 x, y;  // grid cell (icon mode: screen position)
    s32 dropY, dropTargetY;
    u8 room;
    u16 shape;
    u16 asSprite;
};

struct AllmapCursorWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    AnimState anim;
    s16 screenX, screenY;
    s32 dropY, dropTargetY;  // 8.8
    AllmapCursorPos pos;
    s32 x, y;          // 8.8 target
    s32 drawX, drawY;  // 8.8
    u16 moveSteps;
};

struct AllmapPushaWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    GbaPtr<AllmapCursorWork> cursor;
    u16 angle;
    s16 y2;
    TaskPool tasks;
    GbaPtr<Task> task;  // the panel
    s16 x, y;
};

struct AllmapDoorinfoWork {
    AllmapCursorPos pos;
    u8 room;
    u8 keyMode;
    GbaPtr<const u16> gfx2[4];
    GbaPtr<ObjTiles> tiles;
    EventKeyCard doors[ALLMAP_KEY_CARDS_MAX];
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles2;
    GbaPtr<ObjPalette> palette2;
    GbaPtr<const u16> gfx;
    s16 roomX, roomY;
    u16 steps;
    s32 x, y, targetX, targetY;  // 8.8
    u16 count;
    u8 closing;
    u8 built[4];  // door mode: directions with a card
};

extern s32 gAllmapModeState;
extern s16 gAllmapCameraX, gAllmapCameraY;
extern u8 gAllmapCursorRoom;
extern u16 gAllmapScrollInTimer, gAllmapCursorDropTimer;
// The running screen's record while the mode runs (null otherwise).
extern AllmapState* gSharedModeWork;
extern const TaskDesc gTaskDescAllmapBar;
extern const TaskDesc gTaskDescAllmapPusha;
extern const TaskDesc gTaskDescAllmapDoorinfo;

Task* CreateAllmapRoomTask(TaskPool* pool);
AllmapRoomWork* GetAllmapRoomWork(u8 room);
// The prompt shown now, or null; its panel is open while its task lives.
extern AllmapPushaWork* gAllmapPushaWork;
u8 IsAllmapDoorinfoOpen();
void ClearStockMesDispWork();
u8 IsStockMesDispActive();
s32 GetAllmapMoveSpeed();
void SetAllmapReturnToMenu(u8 flag);
