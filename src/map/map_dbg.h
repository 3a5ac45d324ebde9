#pragma once
// The field debug mode: a generated room where battles never start, with a
// free camera, display toggles, the attack-box outline and a task that hands
// over to the developer flag screen on L+R+Select.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

#define MAPDBG_CAMERA_STEP 1024  // free-camera move a frame, 8.8

struct MapDbgWork;
typedef void (*MapDbgState)(MapDbgWork* w);

struct MapDbgWork {
    u8 visible;
    GbaPtr<u8> editing;  // the debug mode's editing flag
    GbaPtr<void(MapDbgWork*)> update;
    u8 seedCursor;
    u8 codeCursor;
};

extern const TaskDesc gTaskDescMapDbg;
void MapDbgWaitInput(MapDbgWork* w);

// The room debug code: eight hex digits of world, event step, room, card
// value, room type and floor (lowest first).
struct MapFloorRoom;
u32 GetMapRoomDebugCode(const MapFloorRoom* room);

// The mode's sub-states (exposed for the trace and tests).
void MapDbgSetUpdate(void (*f)());
void MapDbgSetUpdateAndRun(void (*f)());
void MapDbgMain();
void MapDbgExitRoom();
void MapDbgFreeCameraMode();
void MapDbgWaitEdit();
void MapDbgWaitMenu();
void MapDbgWaitRoomCreate();
void MapDbgFreeCameraInput();
