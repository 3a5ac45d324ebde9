#pragma once
// The picture-book world's map rules: walkable tiles and exits, the camera
// that frames the player and Bramble, wall sliding, the screen box every
// walking actor keeps to, and the wagon deck's geometry.
#include <cstddef>

#include "brm/brm_state.h"
#include "btl/btl_collider.h"
#include "gba/ptr.h"
#include "gba/types.h"

#define BRM_MAP_BLOCKS_W 16
#define BRM_MAP_BLOCKS_H 9
#define BRM_MAP_WIDTH_PX (BRM_MAP_BLOCKS_W * 256)
#define BRM_MAP_HEIGHT_PX (BRM_MAP_BLOCKS_H * 256)
#define BRM_SCROLL_MAX_X_PX 3567
#define BRM_SCROLL_MAX_Y_PX 1936

enum BrmExit : u32 {
    BRM_EXIT_NONE = 0,
    BRM_EXIT_UPPER = 1,
    BRM_EXIT_LOWER = 2,
};

// A walking actor's motion record; laid out as a field object, so the
// field's shadow task reads it as one.
struct BrmActor {
    BrmPos pos;
    s32 speed;  // 8.8 per frame
    u8 angle;
    u16 height;
    ListNode node;  // the field services' list node
    u16 kind;
    u16 shadowPriority;
    s32 shadowZ;
};
static_assert(sizeof(BrmActor) == sizeof(FldObj));
static_assert(offsetof(BrmActor, height) == offsetof(FldObj, height));
static_assert(offsetof(BrmActor, node) == offsetof(FldObj, node));
static_assert(offsetof(BrmActor, shadowPriority) == offsetof(FldObj, shadowPriority));
static_assert(offsetof(BrmActor, shadowZ) == offsetof(FldObj, shadowZ));
inline FldObj* BrmActorObj(BrmActor* a) { return reinterpret_cast<FldObj*>(a); }

extern s32 gBrmCameraX;
extern s32 gBrmCameraY;
extern s32 gBrmCameraFocusX;
extern s32 gBrmCameraFocusY;
extern u16 gBrmScrollX;  // whole pixels; read as signed, the view has no left limit
extern u16 gBrmScrollY;
extern BrmPos* gBramblePos;

// Tiles. Points off the map read as tile 0, which is blocked.
u16 GetBrmMapTile(s32 px, s32 py);
bool IsBrmTileWalkable(u32 tile);
bool IsBrmPosBlocked(const BrmPos* pos);
bool IsBrmExitTile(const BrmPos* pos);
u32 GetBrmExitAt(const BrmPos* pos);
bool IsBrambleAtLowerExit();

// Camera.
void SetBrmCameraFocus(s32 x, s32 y);
void CenterBrmCameraAtInit();
void UpdateBrmCameraCenter();
void ScrollBrmCamera();
void FreezeBrmCamera();
void UnfreezeBrmCamera();
void StartBrmCameraFollowBramble();
void StopBrmCameraFollowBramble();
void MoveBrmCamera(s32 dx, s32 dy);
// Mirrors the scroll into the field's camera and scrolls the three layers to it.
void ScrollBrmLayers();

// Movement rules; (x, y) is the actor's place before this frame's move.
bool GetBrmWallSlide(const BrmActor* actor, s32 x, s32 y, s32* ox, s32* oy);
void ConstrainBrmActorMove(BrmActor* actor, s32 x, s32 y);
bool GetBrmScreenOverflow(s32 x, s32 y, s32 h, s32 vy, s32 w, s32 vx, s32* ox, s32* oy);

// Wagon deck, against the wagon's current place.
bool IsInBrmWagonArea(const BrmPos* pos);
bool IsInBrmWagonAreaForBramble(const BrmPos* pos);
void ClampToBrmWagonArea(s32* x, s32* y, s32 steps);
void ProjectToBrmWagonEdgeUL(s32* x, s32* y);
void ProjectToBrmWagonEdgeLR(s32* x, s32* y);
void ProjectToBrmWagonEdgeUR(s32* x, s32* y);
void ProjectToBrmWagonEdgeLL(s32* x, s32* y);
void SnapToBrmWagonLine(s32* x, s32* y, s32 steps);
u8 GetBrmWagonSide(s32 x, s32 y);
u8 GetBrmWagonNearestSide(s32 x, s32 y);
// The deck outline point a wagon-relative point is pulled to.
void GetBrmWagonOutlineTarget(s32 X, s32 Y, s32* tx, s32* ty);

// The wagon's place and the field's camera mirror.
void GetBrmWagonPos(s32* x, s32* y);
void SetBrmFieldCamera(s32 x, s32 y);
