#pragma once
// The map launcher: any floor, world and room form, started in one of five
// ways (map/map_story.h sets the floor's progress for it and the harness).
#include <cstddef>

#include "gba/types.h"

enum MapChkMode : u8 {
    MAPCHK_MODE_DEBUG,
    MAPCHK_MODE_FIELD,
    MAPCHK_MODE_START,
    MAPCHK_MODE_GOAL,
    MAPCHK_MODE_TUTORIAL,
    MAPCHK_MODE_COUNT,
};

struct MapChkWork {
    u8 cursor;  // row 0-9
    u8 mode;    // MapChkMode
    u8 world;   // row of the cartridge's world table, 0-12
    u8 floor;   // 0-13
    u8 form;    // 0-12
    u8 useParams;
};
static_assert(sizeof(MapChkWork) == 6);

#define MAPCHK_ROW_COUNT 10
#define MAPCHK_WORLD_COUNT 13
#define MAPCHK_FLOOR_COUNT 14
#define MAPCHK_FORM_COUNT 13
#define MAPCHK_FORM_BASE 15  // the launcher's forms follow the room shapes' own

// The launcher's work while it runs, else null.
const MapChkWork* GetMapChkWork();
