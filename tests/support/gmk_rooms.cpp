/*
 * Builds a single room from a world, type and seed and lists its gimmicks as text. A temporary
 * room state stands in for the global one while the room is generated and furnished, and the
 * placements are turned into text before they are freed. The two swapped pointers are put back at
 * the end, but the changes to the floor state, the game state's fieldResume and gMapForm remain
 * for the caller.
 */
#include "gmk_rooms.h"

#include <cstdio>

#include "game_state.h"
#include "heap.h"
#include "map/fld_scene.h"
#include "map/map_floor.h"
#include "map/map_generate.h"
#include "map/map_gmk.h"
#include "map/map_grid.h"
#include "map/map_room_state.h"

// Tells a definition by its address, not its contents. The index is its place in one of the two
// tables and 0 for single definitions; an address that matches nothing is reported as a warp.
static const char* KindName(const MapGmkDef* def, int* index) {
    *index = 0;
    if (def >= gMapGmkDefs && def < gMapGmkDefs + MAP_GMK_KIND_COUNT) return *index = int(def - gMapGmkDefs), "kind";
    if (def >= gWorldMapGmkDefs && def < gWorldMapGmkDefs + MAP_GMK_WORLD_KIND_COUNT)
        return *index = int(def - gWorldMapGmkDefs), "world";
    if (def == &gMapGmk01Def) return "chest";
    if (def == &gMapGmkBarrelDef) return "barrel";
    if (def == &gMapGmk04Def) return "save";
    if (def == &gMapGmk05Def) return "shop";
    return "warp";
}

std::string FurnishRoomText(int world, int roomType, uint32_t seed, int room) {
    MapRoomState* state = static_cast<MapRoomState*>(EwramAlloc(sizeof(MapRoomState)));
    *state = MapRoomState{};
    MapRoomState* savedState = gMapRoomState;
    FieldState* savedField = gFieldState;
    gMapRoomState = state;
    gFieldState = nullptr;  // placements only: no tasks
    gMapFloorState.world = uint8_t(world);
    gMapFloorState.room = uint8_t(room);
    gMapFloorState.rooms[room].seed = seed;
    gMapFloorState.rooms[room].roomType = uint8_t(roomType);
    gGameState.fieldResume = 0;
    gMapForm = MapFormDef{};
    LoadMapRoomState(state, uint8_t(room));
    u16 cols = GetRandomMapWidth();
    state->cols = cols;
    state->rows = MAP_ROOM_ROWS;
    std::string out;
    if (MapGenerateRoom(cols, MAP_ROOM_ROWS)) {
        // Taken after generation, so the difference counts only the draws made by MapGmkInitRoom.
        u32 draws0 = gMapDrawCount;
        MapGmkInitRoom();
        char line[160];
        snprintf(line, sizeof line, "gimmicks placed: %u, tiles %u, palettes %u, draws %u\n", MapGmkGetCount(),
                 MapGmkGetTileCount(), MapGmkGetPaletteCount(), unsigned(gMapDrawCount - draws0));
        out = line;
        for (u8 i = 0; i < MapGmkGetCount(); i++) {
            const MapGmkPlacement& p = gMapGmkPlacements[i];
            int index;
            const char* name = KindName(p.def, &index);
            snprintf(line, sizeof line, "gimmick %u: %s %d flags %u at (%d, %d, %d)\n", i, name, index, p.flags,
                     int(p.pos.x), int(p.pos.y), int(p.pos.z));
            out += line;
        }
        MapGmkFreePlacements();
    }
    MapFreeRoom();
    EwramFree(state);
    // A refused room also comes through here, so the caller's pointers return on both paths.
    gMapRoomState = savedState;
    gFieldState = savedField;
    return out;
}
