#pragma once
// Event objects: an animated sprite with a ground shadow, owned by its caller
// (an event character or a staff-roll object) and drawn relative to the
// event view by the object task, which owns the shadow task.
#include <cstddef>

#include "anim.h"
#include "evt/evt_data.h"
#include "gba/ptr.h"
#include "sprite.h"
#include "taskpool.h"

enum EvtObjFlag : u16 {
    EVTOBJ_FLAG_ANIM_CHANGED = 1,
    EVTOBJ_FLAG_HIDDEN = 2,
    EVTOBJ_FLAG_NO_SHADOW = 4,
    EVTOBJ_FLAG_SHADOW_WIDE = 8,
    EVTOBJ_FLAG_SHADOW_SMALL = 16,
};

#define EVTOBJ_DRAW_HFLIP 0x1
#define EVTOBJ_DRAW_BLEND 0x4
#define EVTOBJ_DRAW_PRIORITY_MASK 0xC00
#define EVTOBJ_DRAW_DEFAULT 0x800  // priority 2

struct EvtObjWork {
    GbaPtr<EvtObj> obj;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    TaskPool tasks;  // the shadow
};
static_assert(sizeof(EvtObjWork) == 56);

struct EvtObjParam {
    const EvtObjRes* res;
    EvtObj* obj;
};

struct EvtShadowWork {
    GbaPtr<ObjPalette> palette;
    GbaPtr<EvtObj> obj;
    GbaPtr<ObjTiles> tiles[3];  // normal, large, small
};

extern const TaskDesc sTaskDescEvtObj;
extern const TaskDesc gTaskDescEvtShadow;

// Sets the object up and creates its task; null (logged) for a chara or an
// animation out of range, or a full pool.
Task* CreateEvtObjTask(TaskPool* pool, EvtObj* obj, u32 chara, u32 anim, s32 x, s32 y, s32 z);
Task* CreateEvtObjTaskWithDesc(TaskPool* pool, const TaskDesc* desc, EvtObj* obj, u32 chara, u32 anim, s32 x, s32 y,
                               s32 z);
void EvtObjSetAnim(EvtObj* obj, u32 anim);
void EvtObjSetPos(EvtObj* obj, s32 x, s32 y, s32 z);
void EvtObjSetGroundZ(EvtObj* obj, s32 z);
void EvtObjSetDrawFlags(EvtObj* obj, u16 flags);
void EvtObjChangeAnim(EvtObjWork* work);

void task_evt_obj_0(void* work, const void* arg);
u8 task_evt_obj_1(void* work, Task* task);
void task_evt_obj_2(void* work);
void task_evt_obj_3(void* work);
void task_evt_shadow_0(void* work, const void* arg);
u8 task_evt_shadow_1(void* work, Task* task);
void task_evt_shadow_2(void* work);
void task_evt_shadow_3(void* work);

// The shadow's scale under an object z above the ground (256 on the ground).
s32 EvtShadowScale(s32 z, s32 groundZ);
// The sort key of an object at map y (lower on the map: in front).
u16 EvtObjSortKey(s32 y);
