#pragma once
// The field debug mode: a generated room where battles never start, with a
// free camera, display toggles, the attack-box outline and a task that hands
// over to the developer flag screen on L+R+Select and edits the room's seed
// and the floor's world on L+R+Start.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

#define MAPDBG_CAMERA_STEP 1024  // free-camera move a frame, 8.8
#define MAPDBG_TEXT_MAX 10       // "0x" and eight hex digits
#define MAPDBG_WORLD_MAX 12      // the editor's world wraps after this

struct MapDbgWork;
typedef void (*MapDbgState)(MapDbgWork* w);

struct MapDbgWork {
    u8 visible;
    GbaPtr<u8> editing;  // the debug mode's editing flag
    GbaPtr<void(MapDbgWork*)> update;
    u8 seedCursor;  // hex digit of the seed being edited, 0 = lowest
    u8 codeCursor;
    GbaPtr<ObjTiles> tiles;  // small font, while editing
    GbaPtr<ObjPalette> palette;
    u8 seedText[MAPDBG_TEXT_MAX];
    u8 seedTextLength;
    u8 codeText[MAPDBG_TEXT_MAX];
    u8 codeTextLength;
    u8 cursorText;
    u8 cursorTextLength;
};

extern const TaskDesc gTaskDescMapDbg;
void MapDbgWaitInput(MapDbgWork* w);
// The editor: Up/Down change the seed digit (or the world), Left/Right move
// the digit, Select steps the world, L or R swaps the two, A, B or Start end.
void MapDbgEditSeed(MapDbgWork* w);
void MapDbgEditWorld(MapDbgWork* w);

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
