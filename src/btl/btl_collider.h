#pragma once
// Colliders: upright cylinders in four list pools. Once a frame
// ColliderUpdateAll clears every contact and tests fixed pairs of pools; the
// owners read the contacts, push vectors and platform heights at their next
// update. x, y, z, radius and height are 24.8; y holds twice the depth, so a
// collider is an ellipse half as deep as wide in world units.
#include <cstddef>

#include "game_state.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "listpool.h"
#include "records/collider.h"

enum FldObjKind : u16 {
    FLDOBJ_KIND_PLAYER = 0,
    FLDOBJ_KIND_ENEMY = 1,
    FLDOBJ_KIND_NPC = 2,
    FLDOBJ_KIND_FIXTURE = 3,
};

// A field object on the field actor's object list; the field owns its meaning.
struct FldObj {
    FldPos fieldPosition;
    s32 speed;
    u8 angle;
    s16 height;
    ListNode node;
    u16 kind;  // FldObjKind
    u16 shadowPriority;
    s32 shadowZ;
};
static_assert(offsetof(FldObj, node) == 24);
static_assert(sizeof(FldObj) == 52);

void ColliderPoolsInit();
void ColliderInit(Collider* c, s32 type, u16 radius, u16 height);
void ColliderUnregister(Collider* c);
ListPool* ColliderGetPool(s32 type);
void ColliderSetPosition(Collider* c, s32 x, s32 y, s32 z);
void ColliderSetRadius(Collider* c, u16 px);
void ColliderSetHeight(Collider* c, u16 px);
void ColliderSetDisabled(Collider* c, u8 on);
u8 ColliderIsColliding(const Collider* c);
u8 ColliderIsTouchingType(const Collider* c, s32 type);
void ColliderClearPoolContacts(ListPool* pool);
void ColliderCheckPoolPairs(ListPool* a, ListPool* b);
void ColliderUpdateAll();
u8 IsPlayerOnPlatform(const Collider* c);

void FldObjRegister(FldObj* obj);
void FldObjUnregister(FldObj* obj);
// The field's object list, or null outside the field.
ListPool* FldObjGetList();
