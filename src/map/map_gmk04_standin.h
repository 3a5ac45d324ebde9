#pragma once
// The save-point gimmick as the test harness places it, until the gimmicks
// land: its placement record, kind, task and the kept-descriptor slot. The
// gimmicks' own header replaces this one.
#include "game_state.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

struct MapGmkDef;

struct MapGmkPlacement {
    u16 flags;
    FldPos pos;
    GbaPtr<const MapGmkDef> def;
};
static_assert(sizeof(MapGmkPlacement) == 24);

extern const MapGmkDef gMapGmk04Def;
extern const TaskDesc gTaskDescMapGmk04;
const TaskDesc* PortMapKeepGmkDesc(const TaskDesc* desc);
