#pragma once
// Background tile animation: Task_MapAnm plays a world's scripts into BG2's
// tiles in every generated room (the story events' built-in animations are
// evt/evt_map_anim.h). It only queues tile copies and never ends on its own.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

#define MAP_ANM_SLOT_COUNT 8
#define MAP_ANM_DEST_OFFSET 0x7800  // tile 960 of BG2's tile block
#define MAP_ANM_CMDS_PER_TICK 64    // a loop without a frame command stops here

// A world's animation entry (cartridge); the list ends with script 0.
struct MapAnmEntry {
    u32 script;
    u32 tiles;  // frame 0's tile data
    u16 frameSize;
    u8 tileOffset;  // first tile overwritten, from tile 960
    u8 unused;
};
static_assert(sizeof(MapAnmEntry) == 12);

struct MapAnmSlot {
    GbaPtr<const u8> tiles;
    u16 frameSize;
    GbaPtr<u8> dest;
    GbaPtr<const u8> pending;  // a frame to copy this tick
    s16 timer;                 // ticks spent on the current frame command
    GbaPtr<const s16> script;  // null: idle
    GbaPtr<const s16> scriptPos;
};
static_assert(sizeof(MapAnmSlot) == 28);

struct MapAnmWork {
    MapAnmSlot slots[MAP_ANM_SLOT_COUNT];
};

// A control command: 1 runs the next command in the same tick.
typedef u8 (*MapAnmCmd)(MapAnmSlot* slot);
extern const MapAnmCmd gMapAnmCmds[2];

void MapAnmResetSlot(MapAnmSlot* slot);
void MapAnmSetupSlot(MapAnmSlot* slot, const MapAnmEntry* entry);
void MapAnmStepScript(MapAnmSlot* slot);
u8 MapAnmCmdFrame(MapAnmSlot* slot);
u8 MapAnmCmdEnd(MapAnmSlot* slot);
u8 MapAnmCmdLoop(MapAnmSlot* slot);
void MapAnmFlushSlot(MapAnmSlot* slot);
void MapAnmUpdateSlot(MapAnmSlot* slot);

extern const TaskDesc gTaskDescMapAnm;
