// One generated room on demand, for developer checks of the generator.
#include "map_dev_room.h"

#include <cstdio>

#include "game_state.h"
#include "gba/memory.h"
#include "heap.h"
#include "map/map_floor.h"
#include "map/map_room_state.h"
#include "map_dump.h"
#include "map_generate.h"
#include "map_grid.h"
#include "port/port.h"

// Builds a single room in a temporary room state, writes a head line and the grid picture into the
// caller's buffer, and puts the globals it saved back. The generator works through globals, so
// they are saved, pointed at the temporary state and restored once the text is written. A refused
// request returns before `draws` and `digest` are written.
int MapDevGenerateRoom(int world, int roomType, uint32_t seed, char* out, size_t size, uint64_t* digest,
                       uint32_t* draws) {
    if (world < 0 || world > 255 || roomType < 0 || roomType >= MAP_ROOM_SHAPE_COUNT || !out || size < 64) {
        PortLog("mapgen: world %d room type %d is not a room; nothing built", world, roomType);
        return 0;
    }
    MapRoomState* state = static_cast<MapRoomState*>(EwramAlloc(sizeof(MapRoomState)));
    if (!state) {
        PortLog("mapgen: no memory for the room state");
        return 0;
    }
    *state = MapRoomState{};
    MapRoomState* savedState = gMapRoomState;
    MapFloorState savedFloor = gMapFloorState;
    u8 savedResume = gGameState.fieldResume, savedUseParams = gMapChkUseParams;
    u32 savedEffect = gGameState.roomEffect;
    gMapRoomState = state;
    gMapFloorState.world = u8(world);
    gMapFloorState.room = 0;
    gMapFloorState.rooms[0].seed = seed;
    gMapFloorState.rooms[0].roomType = u8(roomType);
    gGameState.fieldResume = 0;
    gMapChkUseParams = 0;

    // The room task's first steps: seed and form, then the width.
    gMapForm = MapFormDef{};
    gMapDrawCount = 0;
    // Draw count and form are reset before this and the width is drawn after it, so the count
    // covers the draws since the seed.
    LoadMapRoomState(state, 0);
    u8 form = GBA_PTR(const MapRoomShape, MAP_ROOM_SHAPES_ADDR + sizeof(MapRoomShape) * roomType)->form;
    u16 cols = GetRandomMapWidth();
    u8 built = MapGenerateRoom(cols, MAP_ROOM_ROWS);

    int head = snprintf(out, size, "world %d type %d seed %u form %d layout %d draws %u\n", world, roomType, seed, form,
                        gMapForm.layout, gMapDrawCount);
    // A body of 0 makes the whole length 0, so a picture that did not fit is not returned as a
    // bare head line.
    u32 body = MapDumpGrid(out + head, u32(size - size_t(head)));
    u32 length = body ? u32(head) + body : 0;
    *draws = gMapDrawCount;
    *digest = MapDumpDigest(out, length);

    // Must run while gMapRoomState still points at the temporary state; after the restore it would
    // act on the caller's room.
    MapFreeRoom();
    EwramFree(state);
    gMapRoomState = savedState;
    gMapFloorState = savedFloor;
    gGameState.fieldResume = savedResume;
    gGameState.roomEffect = savedEffect;
    gMapChkUseParams = savedUseParams;
    return built ? int(length) : 0;
}
