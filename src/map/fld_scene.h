#pragma once
// The live field scene (gFieldState): camera, the player's field body, lock-on,
// flags and the five task pools; the height and position queries every field
// actor moves by; the camera with its background streaming; the attack box;
// and the choice of the field mode for the current room.
#include <cstddef>

#include "btl/btl_collider.h"  // FldObj
#include "game_state.h"        // FldPos
#include "gba/ptr.h"
#include "gba/types.h"
#include "listpool.h"
#include "map/map_grid.h"
#include "map/map_room_state.h"
#include "mode_table.h"  // RequestMapMode
#include "taskpool.h"

enum FieldFlag : u32 {
    FIELD_FLAG_NO_LOCKON = 0x1,
    FIELD_FLAG_HOLD_LOCKON = 0x2,
    FIELD_FLAG_EXIT_ROOM = 0x10,  // doorRoom/doorSide name the way out
    FIELD_FLAG_FREEZE_ENEMIES = 0x80,
    FIELD_FLAG_HIDE_ENEMIES = 0x100,
    FIELD_FLAG_NO_ENEMY_SPAWN = 0x200,
    FIELD_FLAG_FREEZE_PLAYER = 0x1000,
    FIELD_FLAG_MENU_OPEN = 0x2000,
    FIELD_FLAG_ENEMY_FRAME_CHANGED = 0x10000,
    FIELD_FLAG_ROOM_CREATE = 0x40000,
    FIELD_FLAG_AUTO_WALK = 0x80000,
    FIELD_FLAG_CARD_POSE = 0x100000,
    FIELD_FLAG_DOOR_OPENED = 0x200000,
    FIELD_FLAG_PLAYER_JUMPING = 0x800000,
};

enum FldClimbDir : u8 {
    FLD_CLIMB_DIR_NONE = 0,
    FLD_CLIMB_DIR_UP_RIGHT = 1,
    FLD_CLIMB_DIR_UP_LEFT = 2,
};

// The player's field body (a FldObj, field for field) and the list of field
// objects lock-on chooses from.
struct FldActor {
    FldPos fieldPosition;
    s32 speed;
    u8 angle;
    s16 height;
    ListNode node;
    u16 kind;  // FldObjKind
    u16 shadowPriority;
    s32 shadowZ;
    ListPool pool;
};
static_assert(offsetof(FldActor, node) == offsetof(FldObj, node));
static_assert(offsetof(FldActor, shadowZ) == offsetof(FldObj, shadowZ));
static_assert(offsetof(FldActor, pool) == sizeof(FldObj));
static_assert(sizeof(FldActor) == 68);
inline FldObj* FldActorObj(FldActor* a) { return reinterpret_cast<FldObj*>(a); }

struct FieldState {
    s32 x, y;    // camera: scene point at the view's top-left
    s32 x2, y2;  // camera target: the point the camera centres on
    u16 tileCols, tileRows;
    FldActor actor;
    GbaPtr<FldObj> lockonTarget;
    s16 lockonDelay;
    u32 flags;        // FieldFlag
    TaskPool tasks;   // 50: room, doors, gimmicks and other room-level tasks
    TaskPool tasks2;  // 1: the player
    TaskPool tasks3;  // 25: prizes
    TaskPool tasks4;  // 8: enemies
    TaskPool tasks5;  // 1: a prize card or world prize
    s32 spawnX, spawnY;
    u8 spawnAngle;
};
static_assert(offsetof(FieldState, tileCols) == 16);
static_assert(offsetof(FieldState, actor) == 20);
static_assert(offsetof(FieldState, lockonTarget) == 88);
static_assert(offsetof(FieldState, flags) == 96);
static_assert(offsetof(FieldState, tasks) == 100);
static_assert(offsetof(FieldState, tasks5) == 180);
static_assert(offsetof(FieldState, spawnX) == 200);
static_assert(sizeof(FieldState) == 212);

// The live scene while a field mode runs, else null.
extern FieldState* gFieldState;

// Camera: the view is 240 x 160 pixels; the target sits 120 x 96 pixels in.
#define FLD_VIEW_OFFSET_X 30720
#define FLD_VIEW_OFFSET_Y 24576
#define FLD_TILE_UNITS 2048  // one 8-pixel tile
#define FLD_CELL_W 8192
#define FLD_CELL_H 4096
// Screen bases of the three room layers (BG3, BG2, BG1).
#define FLD_BG3_SCREEN 28
#define FLD_BG2_SCREEN 29
#define FLD_BG1_SCREEN 30

// Scene lifecycle.
// The field's display: mode 0, the three room layers (BG1's characters at
// `bg1CharBase`) behind the text layer BG0.
void SetupFieldBgs(u8 bg1CharBase);
void InitFieldState();
void CreateMapRndTask();
void SpawnMapPlayer();
void UpdateMapField();
void DrawMapField();
void DestroyMapField();

// Heights and cells.
MapCell* FieldCellAt(s32 x, s32 y);
s32 FieldGroundAt(s32 x, s32 y, s32 z);
s32 GetFldPosGround(const FldPos* pos);
s32 GetFldPosFloor(const FldPos* pos);
void FldPosInitGround(FldPos* pos);
u8 FldPosHeightExceeds(const FldPos* pos, u16 limit);
void FldPosPlaceAtCell(FldPos* pos, s16 x, s16 y, u8 w, u8 h);
void FldPosPlaceOnFreeFloor(FldPos* pos);
u8 MapIsFreeFloorCell(const MapCell* cell);
u8 MapPickFreeFloorPos(FldPos* pos, s32* py);
u8 MapPickFreeFloorPosInView(FldPos* pos, s32* py);
s32 GetLedgeAngleAt(s32 x, s32 y, s32 z);

// Blocking, doors and walk-out.
MapDoor* GetMapDoor(u8 index);
u8 IsFldPosBlocked(const FldPos* pos);
u8 FldPosRevertIfBlocked(FldPos* pos, s32 oldX, s32 oldY);
s32 FieldFloorAt(s32 x, s32 y, s32 z);
u8 GetFldPosClimbDir(const FldPos* pos);
u8 MapFindOpenDoor(const FldPos* pos);
u8 IsAtTargetDoor(const FldPos* pos);
u8 GetMapWalkOutMode();
void EndMapWalkOut();

// Camera and backgrounds.
void MapSetCameraTarget(s32 x, s32 y);
void MapMoveCameraTarget(s32 dx, s32 dy);
s32 MapClampCameraX(s32 targetX);
s32 MapClampCameraY(s32 targetY);
void MapSnapCamera();
void MapUpdateCamera(s32 targetX, s32 targetY);
void MapDrawBgs(s32 tx, s32 ty);
void MapDrawBg1(s32 tx, s32 ty);
void MapFreezeBg1();
void MapRestoreBg1();
int MapWorldTile(int bg, int tx, int ty);

// Attack box and small queries.
void SetMapAttackBox(s32 x, s32 y, s32 z);
u8 IsHitByMapAttack(const FldPos* pos, s16 radius, s16 height);
s32 IsMapInterrupted();
s32 IsFldObjTalkTarget(const FldObj* obj);
u8 GetCurrentRoomCardValue();
FldObj* GetMapRoomDoor();
