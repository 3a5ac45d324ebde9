// The fixed halls' records, their cell grid from the record's type table,
// the camera snap, the hall gimmicks and the front layer's reload.
#include "map/map_fix.h"

#include "bg.h"
#include "engine_data.h"
#include "game_state.h"
#include "gba/memory.h"
#include "heap.h"
#include "map/fld_scene.h"
#include "map/map_floor.h"
#include "map/map_gmk.h"
#include "map/map_grid.h"
#include "port/port.h"
#include "vtrans.h"

// Picks the fixed hall's cartridge record and turns it into what the field uses: a grid of cells
// with heights, decompressed block maps, a camera position and gimmick tasks. The grid is the
// state kept here; MapFixInitCells builds it from gMapRoomState's cols and rows, which must be set
// first, and MapFixFreeCells drops it. Record addresses are tested before they are read, and a
// failed test leaves out that layer, grid or gimmick while the hall goes on.
#define LZ77_TYPE 0x10
#define MAP_BLOCK_BYTES 2048  // 32 x 32 entries

static constexpr u32 kMapFixedDefs[MAP_FIXED_DEF_COUNT] = MAP_FIXED_DEF_ADDRS;

// The grid of the hall on screen, null while none is built.
static MapCell* sMapFixCells;

// ---- Records ----

const MapFixedDef* GetMapFixedDefAt(u8 index) {
    if (index >= MAP_FIXED_DEF_COUNT) return nullptr;
    u32 at = kMapFixedDefs[index];
    return IsRomAddress(at, sizeof(MapFixedDef), 4) ? GBA_PTR(const MapFixedDef, at) : nullptr;
}

// Floor 0 has its own entrance record for each story, 0 or 5, and the higher floors share 1. The
// exit hall takes 3 only on floor 12 outside the Dorran story. Every other room gives 4.
u8 GetMapFixedDefIndex() {
    bool dorran = (gGameState.flags & GAME_FLAG_DORRAN) != 0;
    switch (gMapFloorState.room) {
        case MAP_ROOM_ENTRANCE_HALL:
            if (gGameState.floor == 0) return dorran ? 5 : 0;
            return 1;
        case MAP_ROOM_EXIT_HALL: return (!dorran && gGameState.floor == 12) ? 3 : 2;
        default: return 4;
    }
}

const MapFixedDef* GetMapFixedDef() { return GetMapFixedDefAt(GetMapFixedDefIndex()); }

// ---- Cells ----

struct FixedHeights {
    s32 upperZ, lowerZ;
};

// Wall tops keep only the upper height and wall bases only the lower one; a type not listed gets
// neither.
static FixedHeights HeightsOf(u8 type) {
    switch (type) {
        case MAP_CELL_TYPE_FLOOR: return {0, 0};
        case MAP_CELL_TYPE_BACK_WALL_TOP:
        case MAP_CELL_TYPE_LEFT_WALL_TOP:
        case MAP_CELL_TYPE_RIGHT_WALL_TOP: return {0, MAP_Z_NONE_BELOW};
        case MAP_CELL_TYPE_BACK_WALL_BASE:
        case MAP_CELL_TYPE_LEFT_WALL_BASE:
        case MAP_CELL_TYPE_RIGHT_WALL_BASE: return {MAP_Z_NONE_ABOVE, 0};
        default: return {MAP_Z_NONE_ABOVE, MAP_Z_NONE_BELOW};
    }
}

// Zero without a room state, which makes the builder refuse and the loader do nothing.
static u32 UsedCells() { return gMapRoomState ? u32(gMapRoomState->cols) * gMapRoomState->rows : 0; }

// `src` must hold one byte for each used cell. That is not tested here; MapFixInitCells tests its
// table before the call.
void MapFixLoadCellTypes(const u8* src) {
    if (!sMapFixCells || !src) return;
    u32 n = UsedCells();
    for (u32 i = 0; i < n; i++) {
        MapCell* c = &sMapFixCells[i];
        FixedHeights h = HeightsOf(src[i]);
        MapCellSetType(c, src[i], h.upperZ);
        c->lowerZ = h.lowerZ;
    }
}

u8 MapFixInitCells(const MapFixedDef* def) {
    // The old grid goes first, so a refusal below leaves no grid instead of the previous hall's.
    MapFixFreeCells();
    u32 n = UsedCells();
    if (!def || n == 0) return 0;
    if (n > MAP_FIX_CELL_LIMIT) {
        PortLog("field: hall of %u cells refused; the grid holds %d", unsigned(n), MAP_FIX_CELL_LIMIT);
        return 0;
    }
    if (!IsRomAddress(def->cellTypes, n)) {
        PortLog("field: hall cell table at %08X unreadable; no cells", unsigned(def->cellTypes));
        return 0;
    }
    // Sized for the limit, not for this hall, so any cols and rows that passed the check above
    // fit.
    sMapFixCells = static_cast<MapCell*>(EwramAlloc(MAP_FIX_CELL_LIMIT * sizeof(MapCell)));
    if (!sMapFixCells) {
        PortLog("field: no memory for the hall's cells");
        return 0;
    }
    for (u32 i = 0; i < n; i++) MapInitCell(&sMapFixCells[i]);
    MapFixLoadCellTypes(GBA_PTR(const u8, def->cellTypes));
    return 1;
}

void MapFixFreeCells() {
    if (sMapFixCells) EwramFree(sMapFixCells);
    sMapFixCells = nullptr;
}

MapCell* MapFixCellAt(s16 x, s16 y) {
    if (!sMapFixCells || !gMapRoomState || x < 0 || y < 0 || x >= gMapRoomState->cols || y >= gMapRoomState->rows)
        return nullptr;
    // Row-major: with 16 cols, cell (3, 2) is entry 35.
    return &sMapFixCells[y * gMapRoomState->cols + x];
}

MapCell* MapFixGetCell(s16 x, s16 y) { return MapFixCellAt(x, y); }

// ---- Layers and camera ----

// Every block of the table must be an LZ77 stream of at most one block.
static bool LayerDecodes(u32 map, u32 count) {
    if (!IsRomAddress(map, count * 4, 4)) return false;
    for (u32 i = 0; i < count; i++) {
        u32 block = GBA_PTR(const u32, map)[i];
        // A zero entry is an empty block and is allowed.
        if (block == 0) continue;
        if (!IsRomAddress(block, 4, 4)) return false;
        // The low byte is the stream type and the upper 24 bits the unpacked size: 0x00080010 is
        // type 0x10 with 2048 bytes, the largest accepted.
        u32 header = *GBA_PTR(const u32, block);
        if ((header & 0xFF) != LZ77_TYPE || (header >> 8) == 0 || (header >> 8) > MAP_BLOCK_BYTES) return false;
    }
    return true;
}

u8 MapFixLoadLayer(s32 bg, u32 map, u8 width, u8 height) {
    u32 count = u32(width) * height;
    // The whole table is tested before anything is attached, since the decompressor would
    // otherwise run on a bad stream. On failure the layer is emptied and switched off.
    if (count == 0 || !LayerDecodes(map, count) ||
        !SetBgMapBlocksLz77(bg, GBA_PTR(const BgMapBlock, map), width, height)) {
        PortLog("field: hall layer BG%d at %08X does not decode; skipped", int(bg), unsigned(map));
        SetBgMapBlocks(bg, nullptr, 0, 0);
        DisableBg(bg);
        return 0;
    }
    return 1;
}

void MapFixSnapCamera() {
    FieldState* f = gFieldState;
    // Jumps straight to the target without the hall's edge limits; the room task's update applies
    // those.
    f->x = f->x2 - FLD_VIEW_OFFSET_X;
    f->y = f->y2 - FLD_VIEW_OFFSET_Y;
    // The block maps take map pixels: the camera's, arithmetic.
    s32 px = f->x >> 8, py = f->y >> 8;
    for (s32 bg = 3; bg >= 1; bg--) RedrawBgMapAt(bg, px, py);
}

// The tutorial room's front layer again after the door effects used BG1.
void MapFixRestoreBg1() {
    // Entry 4 is asked for directly, whatever room is current.
    const MapFixedDef* def = GetMapFixedDefAt(4);
    if (!def || !def->map) return;
    if (def->rawTiles) {
        if (IsRomAddress(def->tiles2, def->tilesSize2))
            LoadBgTiles(1, GBA_PTR(const void, def->tiles2), def->tilesSize2);
    } else if (IsRomAddress(def->tiles2, 4, 4)) {
        LoadBgTilesLz77(1, GBA_PTR(const void, def->tiles2));
    }
    if (IsRomAddress(def->palette, def->paletteSize))
        LoadBgPalette(1, GBA_PTR(const void, def->palette), def->paletteSize);
    // The old decompressed map is released before a new one is attached.
    FreeBgDecompressedMap(1);
    if (MapFixLoadLayer(1, def->map, def->mapWidth, def->mapHeight) && gFieldState)
        RedrawBgMapAt(1, gFieldState->x >> 8, gFieldState->y >> 8);
}

// ---- Gimmicks ----

// The next free placement, null (logged once per call) when none is left.
static MapGmkPlacement* NextPlacement(u32* used) {
    if (!gMapGmkPlacements || *used >= MAP_GMK_PLACEMENT_COUNT) return nullptr;
    return &gMapGmkPlacements[(*used)++];
}

// The placement must be filled before TaskCreate, which hands it to the new task.
static void Place(MapGmkPlacement* p, u16 flags, const MapGmkDef* def, s32 x, s32 y, const TaskDesc* desc) {
    p->flags = flags;
    p->def = def;
    p->pos = FldPos{x, y, 0, 0};
    TaskCreate(&gFieldState->tasks, desc, p);
}

void MapFixCreateGimmicks(const MapFixedGmk* list) {
    // A null list also leaves out the entrance hall's own two gimmicks further down.
    if (!list || !gFieldState) return;
    PortMapReplaceFixedGimmicks();
    u32 used = 0;
    for (u32 i = 0;; i++) {
        const MapFixedGmk* g = &list[i];
        // The list carries no length, so each entry is tested before it is read. It may lie in the
        // cartridge or in the game's own data.
        if (!IsRomAddress(GbaAddr(g), sizeof *g, 4) && !IsGameDataRange(g, sizeof *g, 4)) break;
        if (g->defIndex == MAP_FIXED_GMK_END) break;
        // Tested after the end mark, so a list of exactly 14 entries passes without a log line.
        // Refused kinds count towards the limit too, though they take no placement.
        if (i >= MAP_FIX_GMK_LIMIT) {
            PortLog("field: hall gimmicks beyond %d cut", MAP_FIX_GMK_LIMIT);
            break;
        }
        if (g->defIndex >= MAP_GMK_KIND_COUNT) {
            PortLog("field: hall gimmick kind %u refused; kinds are 0-%d", g->defIndex, MAP_GMK_KIND_COUNT - 1);
            continue;
        }
        MapGmkPlacement* p = NextPlacement(&used);
        if (!p) break;
        Place(p, GMK_FLAG_USED, MapGmkKindDef(g->defIndex), g->x, g->y, &gTaskDescMapGmk00);
    }
    if (gMapFloorState.room != MAP_ROOM_ENTRANCE_HALL) return;
    // True exactly when the entrance hall uses a record other than entry 0, hence the other
    // positions. They are in 1/256 pixel: 0x26000 is pixel 608 and 0x18000 pixel 384.
    bool later = (gGameState.flags & GAME_FLAG_DORRAN) || gGameState.floor != 0;
    if (MapGmkPlacement* p = NextPlacement(&used))
        Place(p, 0, &gMapGmk04Def, later ? 0x18000 : 0x26000, later ? 0x11000 : 0x12000, &gTaskDescMapGmk04);
    if (GetProgressFloor() == 0) return;
    if (MapGmkPlacement* p = NextPlacement(&used))
        Place(p, 0, &gMapGmk06Def, later ? 0x1F000 : 0x2D000, later ? 0x14000 : 0x15000, &gTaskDescMapGmk06);
}
