#pragma once
// Background tile animation: Task_MapAnm plays a world's scripts into BG2's
// tiles in every generated room; map_anim plays one of five built-in
// definitions into BG3's tiles during story events. Both only queue tile
// copies and never end on their own.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

#define MAP_ANM_SLOT_COUNT 8
#define MAP_ANM_DEST_OFFSET 0x7800  // tile 960 of BG2's tile block
#define MAP_ANM_CMDS_PER_TICK 64    // a loop without a frame command stops here
#define MAP_TILE_ANIM_DEF_COUNT 6   // entry 5: no animation
#define MAP_TILE_ANIM_TRACK_MAX 8
#define MAP_TILE_ANIM_DEST_OFFSET 0x7000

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

// The event animations.
struct MapTileAnimationFrame {
    u16 tileOffset;  // bytes from the track's tiles
    u8 duration;
};
struct MapTileAnimationTrack {
    const MapTileAnimationFrame* frames;
    u32 tiles;  // cartridge address
    u8 frameCount;
    s16 destOffset;  // bytes from BG3's tiles + 0x7000
    u16 copySize;
};
struct MapTileAnimationDef {
    const MapTileAnimationTrack* tracks;
    u8 trackCount;
};
extern const MapTileAnimationDef* const gMapTileAnimationDefs[MAP_TILE_ANIM_DEF_COUNT];

struct MapTileAnimationWork {
    u8 firstTrack;
    u8 frameTimers[MAP_TILE_ANIM_TRACK_MAX];
    u8 frameIndices[MAP_TILE_ANIM_TRACK_MAX];
    GbaPtr<const MapTileAnimationDef> definition;
};
static_assert(sizeof(MapTileAnimationWork) == 24);

extern const TaskDesc gTaskDescMapAnim;
