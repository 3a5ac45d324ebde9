// The field camera: a target the view follows by an eighth of the way a
// frame, clamped to the room, and the three room layers (BG3, BG2, BG1)
// streamed a column and a row of tiles at a time into their 32 x 32 maps.
#include "bg.h"
#include "gba/memory.h"
#include "map/fld_scene.h"
#include "map/map_fix.h"
#include "map/wlogo.h"
#include "port/wideview.h"
#include "vtrans.h"

#define CAMERA_STEP_MAX 2048  // 8 pixels a frame
#define CAMERA_DEAD_ZONE 50
#define BG2_FILLER_ENTRY 832
#define BG1_FILLER_ENTRY 272

// The strips of one frame, read by the transfer queue at VBlank.
static u16 sColumnStrips[3][32];
static u16 sRowStrips[3][32];

static const u8 kLayers[3] = {3, 2, 1};

void MapSetCameraTarget(s32 x, s32 y) {
    gFieldState->x2 = x;
    gFieldState->y2 = y;
}

void MapMoveCameraTarget(s32 dx, s32 dy) {
    gFieldState->x2 += dx;
    gFieldState->y2 += dy;
}

static s32 ClampAxis(s32 v, s32 hi) {
    if (v > hi) v = hi;
    return v < 0 ? 0 : v;
}

s32 MapClampCameraX(s32 targetX) {
    return ClampAxis(targetX - FLD_VIEW_OFFSET_X, s32(gFieldState->tileCols) * FLD_TILE_UNITS - 61440);
}

s32 MapClampCameraY(s32 targetY) {
    return ClampAxis(targetY - FLD_VIEW_OFFSET_Y, s32(gFieldState->tileRows) * FLD_TILE_UNITS - 40960);
}

static bool RoomCreating() { return (gFieldState->flags & FIELD_FLAG_ROOM_CREATE) != 0; }
static bool Bg1Frozen() { return gMapRoomState && (gMapRoomState->flags & ROOM_FLAG_BG1_FROZEN); }

int MapWorldTile(int bg, int tx, int ty) {
    const MapRoomDef* def = MapGetRoomDef();
    if (!def || MapGetCols() == 0) return -1;
    const MapCell* c = MapCellAt(s16(tx >> 2), s16(ty >> 1));
    if (c) {
        u32 i = u32(ty & 1) * 32 + u32(tx & 3);
        const u16* map = bg == 3 ? c->bg3Map.get() : bg == 2 ? c->bg2Map.get() : bg == 1 ? c->bg1Map.get() : nullptr;
        if (bg < 1 || bg > 3) return -1;
        return map ? map[i] : 0;
    }
    switch (bg) {
        case 3: return 0;
        case 2: return GBA_PTR(const u16, def->map2)[BG2_FILLER_ENTRY];
        case 1: return GBA_PTR(const u16, def->map)[BG1_FILLER_ENTRY];
        default: return -1;
    }
}

static u16 TileOf(int bg, int tx, int ty) {
    int t = MapWorldTile(bg, tx, ty);
    return t < 0 ? 0 : u16(t);
}

// Rebuilds one layer's 32 x 32 map from tile (tx, ty) into its third of the
// scene's background buffer and queues the copy to its screen base.
static void DrawBgMap(int layer, s32 tx, s32 ty) {
    u16* buf = static_cast<u16*>(GetMapBgBuffer());
    if (!buf) return;
    u8 bg = kLayers[layer];
    u16* map = buf + layer * 1024;
    for (s32 i = 0; i < 32; i++) {
        s32 y = ty - 1 + i;
        u16* row = map + (y & 31) * 32;
        for (s32 j = 0; j < 32; j++) {
            s32 x = tx - 1 + j;
            row[x & 31] = TileOf(bg, x, y);
        }
    }
    RequestDma3Copy(map, GetBgScreenBase(bg), 2048);
}

void MapDrawBgs(s32 tx, s32 ty) {
    for (int layer = 0; layer < 3; layer++) DrawBgMap(layer, tx, ty);
}

void MapDrawBg1(s32 tx, s32 ty) { DrawBgMap(2, tx, ty); }

static void ScrollAndInstall(s16 ox, s16 oy) {
    for (int layer = 0; layer < 3; layer++) {
        u8 bg = kLayers[layer];
        if (bg == 1 && Bg1Frozen()) continue;
        SetBgScroll(bg, ox, oy);
        PortSetBgWorld(bg, MapWorldTile, ox, oy);
    }
}

void MapSnapCamera() {
    gFieldState->x = MapClampCameraX(gFieldState->x2);
    gFieldState->y = MapClampCameraY(gFieldState->y2);
    s16 ox = s16(gFieldState->x >> 8);
    s16 oy = s16(gFieldState->y >> 8);
    MapDrawBgs(ox / 8, oy / 8);
    ScrollAndInstall(ox, oy);
}

// One column (rows r - 1 down) or row (columns c - 1 rightward) of 32 tiles
// per layer, queued as strips at its place in the 32 x 32 maps.
static void MapDrawBgColumn(s32 col, s32 row) {
    for (int layer = 0; layer < 3; layer++) {
        u8 bg = kLayers[layer];
        if (bg == 1 && Bg1Frozen()) continue;
        for (s32 k = 0; k < 32; k++) sColumnStrips[layer][k] = TileOf(bg, col, row - 1 + k);
        RequestTilemapStripCopy(sColumnStrips[layer], GetBgScreenBase(bg), u8(col & 31), u8((row - 1) & 31), 1);
    }
}

static void MapDrawBgRow(s32 col, s32 row) {
    for (int layer = 0; layer < 3; layer++) {
        u8 bg = kLayers[layer];
        if (bg == 1 && Bg1Frozen()) continue;
        for (s32 k = 0; k < 32; k++) sRowStrips[layer][k] = TileOf(bg, col - 1 + k, row);
        RequestTilemapStripCopy(sRowStrips[layer], GetBgScreenBase(bg), u8((col - 1) & 31), u8(row & 31), 0);
    }
}

static s32 CameraStep(s32 goal, s32 cam) {
    s32 step = (goal - cam) >> 3;
    if (step > CAMERA_STEP_MAX) step = CAMERA_STEP_MAX;
    if (step < -CAMERA_STEP_MAX) step = -CAMERA_STEP_MAX;
    if (step >= -CAMERA_DEAD_ZONE && step <= CAMERA_DEAD_ZONE) step = 0;
    return step;
}

void MapUpdateCamera(s32 targetX, s32 targetY) {
    FieldState* f = gFieldState;
    s32 gx = targetX - FLD_VIEW_OFFSET_X;
    s32 gy = targetY - FLD_VIEW_OFFSET_Y;
    if (!RoomCreating()) {
        gx = MapClampCameraX(targetX);
        gy = MapClampCameraY(targetY);
    }
    s32 sx = CameraStep(gx, f->x);
    s32 sy = CameraStep(gy, f->y);
    f->x += sx;
    f->y += sy;
    s32 c = f->x / FLD_TILE_UNITS;
    s32 r = f->y / FLD_TILE_UNITS;
    if (sx > 0)
        MapDrawBgColumn(c + 30, r);
    else if (sx < 0)
        MapDrawBgColumn(c - 1, r);
    if (sy > 0)
        MapDrawBgRow(c, r + 20);
    else if (sy < 0)
        MapDrawBgRow(c, r - 1);
    ScrollAndInstall(s16(f->x >> 8), s16(f->y >> 8));
}

// Frozen, BG1 belongs to whoever draws on it: the room's tiles stop reaching it.
void MapFreezeBg1() {
    gMapRoomState->flags |= ROOM_FLAG_BG1_FROZEN;
    PortSetBgWorld(1, nullptr, 0, 0);
}

void MapRestoreBg1() {
    if (gMapRoomState->flags & ROOM_FLAG_FIXED_ROOM) {
        MapFixRestoreBg1();
        gMapRoomState->flags &= ~u32(ROOM_FLAG_BG1_FROZEN);
        return;
    }
    const MapRoomDef* def = MapGetRoomDef();
    if (def) {
        LoadBgTiles(1, GBA_PTR(const void, def->tiles2), def->tilesSize2);
        LoadBgPalette(1, GBA_PTR(const void, def->palette), def->paletteSize);
    }
    s16 ox = s16(gFieldState->x >> 8);
    s16 oy = s16(gFieldState->y >> 8);
    MapDrawBg1(ox / 8, oy / 8);
    gMapRoomState->flags &= ~u32(ROOM_FLAG_BG1_FROZEN);
    SetBgScroll(1, ox, oy);
    PortSetBgWorld(1, MapWorldTile, ox, oy);
}
