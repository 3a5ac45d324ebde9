#pragma once
// The story events' built-in tile animations: map_anim plays one of five
// definitions into BG3's tiles during an event. It only queues tile copies and
// never ends on its own.
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

#define MAP_TILE_ANIM_DEF_COUNT 6  // entry 5: no animation
#define MAP_TILE_ANIM_TRACK_MAX 8
#define MAP_TILE_ANIM_DEST_OFFSET 0x7000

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
