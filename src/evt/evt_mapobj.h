#pragma once
// Map objects: fixed decoration sprites that an event background places on its map.
#include "evt/evt_data.h"
#include "gba/ptr.h"
#include "sprite.h"
#include "taskpool.h"

struct EventMapObjectWork {
    u8 background;  // the event id
    GbaPtr<ObjTiles> tiles[EVENT_MAP_OBJECT_SPRITES];
    GbaPtr<ObjPalette> palettes[EVENT_MAP_OBJECT_SPRITES];
    GbaPtr<const EventMapObjectDef> definition;
};

extern const TaskDesc gTaskDescEvMapObj;

void Ev_mapObj_0(void* work, const void* arg);
u8 Ev_mapObj_1(void* work, Task* task);
void Ev_mapObj_2(void* work);
void Ev_mapObj_3(void* work);
void LoadEventMapObjectGfx(EventMapObjectWork* work, const EventBackgroundDef* background);
void ReleaseEventMapObjectGfx(EventMapObjectWork* work);
u16 EventMapObjectSortKey(s32 y);
