#pragma once
// What the field calls of the folders above it (the picture book, the menus),
// through one record the program fills in (src/services.cpp), so that map/
// includes none of their headers.
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

struct MapServices {
    // Pans the picture book's camera (brm/brm_map.cpp): the logo of world 0.
    void (*moveBookCamera)(s32 dx, s32 dy);
    // The all-map's room task (menu/allmap.cpp), which draws the field's room icon.
    Task* (*createAllmapRoomTask)(TaskPool* pool);
    // The status screen's friend cards (menu/status.cpp): up to
    // MAP_MENU_FRIEND_MAX tiles, palettes and frames; returns the count.
    u32 (*loadFriendCardSprites)(ObjTiles** tiles, ObjPalette** palettes, const u16** gfx);
};
extern const MapServices gMapServices;
