// The tower shared by world inspect and world warp: navigation tables, the
// walk between boxes, tilemap blocks, the tower's backgrounds, icons, bars.
#include "menu/world_tower.h"

#include <cstring>

#include "bg.h"
#include "engine_math.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "menu/menu_anim.h"
#include "menu/menu_assets.h"
#include "pallet.h"
#include "sprite.h"
#include "vtrans.h"

// Supplies the tower's data and drawing: link tables and a walk over them, clipped tilemap block
// copies, cartridge art loading, and the slide of bars and title. A screen loads the backgrounds
// and the sprite sheet, builds a 32 x 20 map in its own buffer, then draws parts and steps its
// slide each frame. The sheet, its palette and the animation states are a single shared set, so
// they must be loaded before parts are drawn and released when the screen ends. Art is
// range-checked against the cartridge, and a piece that fails the check is skipped.
#define STEPS 16
#define BG_PALETTE_BYTES 512
#define BG_TILE_BYTES 27584
#define LANGUAGE_TILE_BYTES 2048
#define PLAIN_MAP_BYTES 2048
#define GLYPH_SET_BYTES (14 * 256)
#define ICON_STRIDE 0x400
#define ICON_TILE_BYTES 768
#define SHEET_BYTES 8192
#define BOX_W 7
#define BOX_H 4
#define LABEL_ENTRIES 4

// clang-format off
const WorldinspectNav sWorldinspectNavs[WORLD_INSPECT_POSITIONS] = {
    {7, 8, 1, 3, 22, 14, 0, 21, 16},  {6, 9, 2, 0, 15, 14, 0, 14, 16},  {5, 10, 3, 1, 8, 14, 0, 7, 16},
    {4, 11, 0, 2, 1, 14, 1, 0, 12},   {11, 3, 7, 5, 1, 10, 0, 7, 12},   {10, 2, 4, 6, 8, 10, 0, 14, 12},
    {9, 1, 5, 7, 15, 10, 0, 21, 12},  {8, 0, 6, 4, 22, 10, 2, 28, 8},   {0, 7, 9, 11, 22, 6, 0, 21, 8},
    {1, 6, 10, 8, 15, 6, 0, 14, 8},   {2, 5, 11, 9, 8, 6, 0, 7, 8},     {3, 4, 8, 10, 1, 6, 0, 0, 8},
};
// Both tables number the boxes along the climb: 0 to 3 run right to left, 4 to 7 left to right, 8
// to 11 right to left, and the links wrap at the edges. Here those twelve boxes sit two tiles
// lower than in the inspect table, leaving room for a thirteenth at (3, 3), which box 11 reaches
// through connector 3.
const WarpIcon sWarpIcons[WORLD_WARP_FLOORS] = {
    {7, 8, 1, 3, 22, 16, 0, 21, 18},  {6, 9, 2, 0, 15, 16, 0, 14, 18},  {5, 10, 3, 1, 8, 16, 0, 7, 18},
    {4, 12, 0, 2, 1, 16, 1, 0, 14},   {11, 3, 7, 5, 1, 12, 0, 7, 14},   {10, 2, 4, 6, 8, 12, 0, 14, 14},
    {9, 1, 5, 7, 15, 12, 0, 21, 14},  {8, 0, 6, 4, 22, 12, 2, 28, 10},  {0, 7, 9, 11, 22, 8, 0, 21, 10},
    {1, 6, 10, 8, 15, 8, 0, 14, 10},  {2, 5, 11, 9, 8, 8, 0, 7, 10},    {12, 4, 8, 10, 1, 8, 3, 0, 5},
    {3, 11, 12, 12, 3, 3, 0, 0, 0},
};
// clang-format on

static constexpr u16 kWorldBits[WORLD_COUNT] = {0,    0x1,  0x2,   0x4,   0x8,   0x10,   0x20,
                                                0x40, 0x80, 0x100, 0x200, 0x800, 0x1000, 0x400};
static constexpr s8 kDescIds[WORLD_COUNT] = {-1, 0, 2, 6, 4, 3, 5, 1, 7, 8, 9, 10, 11, 12};

// The bits don't follow the world numbers to the end: worlds 11, 12 and 13 have 0x800, 0x1000 and
// 0x400, so a plain shift by world number would pick the wrong one.
u16 WorldBit(s16 world) { return world >= 0 && world < WORLD_COUNT ? kWorldBits[world] : 0; }

// World 12 is the only one whose text changes with the story: id 13 in the second, 11 otherwise.
s16 WorldDescId(s16 world, bool secondStory) {
    if (world < 1 || world >= WORLD_COUNT) return -1;
    if (secondStory && world == 12) return 13;
    return kDescIds[world];
}

// From box 0 going left in the inspect table the links lead to 1, then 2, then 3; with box 1 empty
// the walk ends on 2. The step limit matters because a loop of empty boxes that never comes back
// to the start would otherwise run forever.
s16 WorldTowerWalk(const WorldinspectNav* navs, u32 count, s16 start, u32 dir, bool (*holds)(s16)) {
    if (start < 0 || u32(start) >= count || dir > WORLD_TOWER_RIGHT) return start;
    s16 at = start;
    for (u32 step = 0; step < count; step++) {
        const WorldinspectNav& n = navs[at];
        const u16 next = dir == WORLD_TOWER_UP     ? n.up
                         : dir == WORLD_TOWER_DOWN ? n.down
                         : dir == WORLD_TOWER_LEFT ? n.left
                                                   : n.right;
        if (next >= count) return start;
        at = s16(next);
        if (at == start) return start;
        if (holds(at)) return at;
    }
    return start;
}

// Callers add offsets in 32 bits before asking, so blocks that begin at negative coordinates are
// clipped tile by tile.
static bool InTower(s32 x, s32 y) { return x >= 0 && x < WORLD_TOWER_COLUMNS && y >= 0 && y < WORLD_TOWER_ROWS; }

// Replaces only the top four bits of each entry, which hold the palette bank, and keeps the tile
// number and flips: 0x2405 with palette 3 becomes 0x3405.
void WorldInspectSetTilemapRectPalette(u16 palette, s16 w, s16 h, u16* map, s16 x, s16 y) {
    if (!map) return;
    for (s32 r = 0; r < h; r++)
        for (s32 c = 0; c < w; c++) {
            if (!InTower(x + c, y + r)) continue;
            u16& e = map[(y + r) * WORLD_TOWER_COLUMNS + x + c];
            e = u16((e & 0x0FFF) | (palette & 0xF) << 12);
        }
}

// Source and destination are both read as 32-column maps, and a tile is copied only if it lies
// inside both.
void WorldInspectCopyTilemapRect(s16 w, s16 h, const u16* src, s16 sx, s16 sy, u16* dst, s16 dx, s16 dy) {
    if (!src || !dst) return;
    for (s32 r = 0; r < h; r++)
        for (s32 c = 0; c < w; c++) {
            if (!InTower(sx + c, sy + r) || !InTower(dx + c, dy + r)) continue;
            u16 e;
            memcpy(&e, src + (sy + r) * WORLD_TOWER_COLUMNS + sx + c, 2);
            dst[(dy + r) * WORLD_TOWER_COLUMNS + dx + c] = e;
        }
}

void WorldWarpSetTilemapRectPalette(u16 palette, s16 w, s16 h, u16* map, s16 x, s16 y) {
    WorldInspectSetTilemapRectPalette(palette, w, h, map, x, y);
}

void WorldWarpCopyTilemapRect(s16 w, s16 h, const u16* src, s16 sx, s16 sy, u16* dst, s16 dx, s16 dy) {
    WorldInspectCopyTilemapRect(w, h, src, sx, sy, dst, dx, dy);
}

// ---- Art ----

static ObjTiles* sWorldTowerSheet;
static ObjPalette* sWorldTowerPalette;
static AnimState sWorldTowerAnims[WORLD_TOWER_ANIM_COUNT];
// The animation number doubles as the index of the part's still frame, so the two enums have to
// agree.
static_assert(int(WORLD_TOWER_ANIM_MARKER) == int(WORLD_TOWER_FRAME_MARKER), "still frames in animation order");

bool WorldTowerSecondStory() { return (gGameState.flags & GAME_FLAG_DORRAN) != 0; }

static const void* Asset(AssetId id, u32 offset, u32 size) {
    const u32 a = AssetAddr(id) + offset;
    return IsRomAddress(a, size) ? GBA_PTR(const void, a) : nullptr;
}

// Only the 15 still frames and titles can be asked for here, although animations may name frames
// up to the table size of 32.
const u16* WorldTowerFrameAt(u32 index) {
    if (index >= WORLD_TOWER_FRAME_COUNT) return nullptr;
    const u32 f = MenuRomWord(AssetAddr(ASSET_WORLD_TOWER_FRAMES), index);
    return IsRomAddress(f, 2, 2) ? GBA_PTR(const u16, f) : nullptr;
}

const u8* WorldTowerGlyphSet() {
    // English, French, Italian, Spanish; German shows the default set.
    static constexpr u8 kSetByLanguage[5] = {0, 1, 0, 2, 3};
    // Four sets per story. Language 3 in the second story gives 2 + 4 = 6, at byte 6 * 3584 =
    // 21504.
    const u32 set = kSetByLanguage[MenuLanguage()] + (WorldTowerSecondStory() ? 4 : 0);
    return static_cast<const u8*>(Asset(ASSET_WORLD_TOWER_FLOOR_GLYPHS, set * GLYPH_SET_BYTES, GLYPH_SET_BYTES));
}

// Prepares the four layers and fills BG0's map; the maps of BG1 to BG3 are left to the screen.
void WorldTowerLoadBackgrounds() {
    SetBgMode0();
    for (s32 bg = 0; bg < 4; bg++) {
        SetupBg(bg, 0, u8(28 + bg), 0);
        // BG0 gets priority 3 and BG3 priority 0. On the GBA the lower number is in front, so the
        // panel layers cover the tower.
        SetBgPriority(bg, u16(3 - bg));
    }
    if (const void* p = Asset(ASSET_WORLD_TOWER_BG_PALETTE, 0, BG_PALETTE_BYTES))
        LoadPalette(p, GbaPtrFrom(BG_PLTT), BG_PALETTE_BYTES);
    if (const void* t = Asset(ASSET_WORLD_TOWER_BG_TILES, 0, BG_TILE_BYTES)) LoadBgTiles(0, t, BG_TILE_BYTES);
    const u32 lang = MenuLanguage();
    // Language 0 uses the common tiles as they are. The others overwrite 2048 bytes of them, so
    // this copy has to come after the common tile load.
    if (lang >= 1) {
        const void* t = Asset(ASSET_WORLD_TOWER_LANGUAGE_TILES, (lang - 1) * LANGUAGE_TILE_BYTES, LANGUAGE_TILE_BYTES);
        const u32 at = WorldTowerSecondStory() ? 25600 : 2048;
        if (t) RequestDma3Copy(t, GetBgCharBase(0) + at, LANGUAGE_TILE_BYTES);
    }
    if (const void* m = Asset(ASSET_WORLD_TOWER_PLAIN_MAP, 0, PLAIN_MAP_BYTES)) LoadBgMap(0, m, PLAIN_MAP_BYTES);
}

// Overwrites the sheet and palette pointers without releasing earlier ones, so each load needs its
// WorldTowerReleaseSheet before the next.
void WorldTowerLoadSheet() {
    if (const void* s = Asset(ASSET_WORLD_TOWER_SPRITE_TILES, 0, SHEET_BYTES))
        sWorldTowerSheet = LoadObjTiles(s, SHEET_BYTES);
    if (const void* p = Asset(ASSET_WORLD_TOWER_SPRITE_PALETTE, 0, 32)) sWorldTowerPalette = LoadObjPalette(p, 32);
    for (u16 a = 0; a < WORLD_TOWER_ANIM_COUNT; a++)
        MenuAnimStart(&sWorldTowerAnims[a], ASSET_WORLD_TOWER_ANIMS, a, ASSET_WORLD_TOWER_FRAMES,
                      WORLD_TOWER_FRAME_TABLE_SIZE);
}

void WorldTowerReleaseSheet() { ReleaseObjGfx(&sWorldTowerSheet, &sWorldTowerPalette); }

void WorldTowerDrawPart(s16 x, s16 y, u32 frame, u16 flags, u16 priority) {
    const u16* f = WorldTowerFrameAt(frame);
    if (!f || !sWorldTowerSheet) return;
    // Frames from the first title on go through the menu header routine; the bars and the other
    // parts are cut from the shared sheet.
    if (frame >= WORLD_TOWER_FRAME_INSPECT_TITLE)
        DrawMenuHeader(x, y, f, sWorldTowerSheet, sWorldTowerPalette, nullptr, flags, priority);
    else
        DrawSpriteSharedTiles(x, y, f, sWorldTowerSheet, sWorldTowerPalette, nullptr, flags, priority);
}

void WorldTowerDrawAnimated(s16 x, s16 y, WorldTowerAnim anim, u16 flags, u16 priority) {
    // The parts' still frames come first in the frame table, in the order of the animations.
    const u16* f = MenuAnimStep(&sWorldTowerAnims[anim], WorldTowerFrameAt(anim));
    if (f && sWorldTowerSheet)
        DrawSpriteSharedTiles(x, y, f, sWorldTowerSheet, sWorldTowerPalette, nullptr, flags, priority);
}

// Each world has a 0x400-byte block: palette at 0, frame at 0x20, tiles from 0x100 to the end.
// World 3 starts at 0xC00, so its tiles are at 0xD00. The icon is cleared without being released,
// so a loaded one must go through WorldIconRelease first.
void WorldIconLoad(WorldIcon* icon, s16 world) {
    *icon = {};
    if (world < 1 || world >= WORLD_COUNT) return;
    const u32 at = u32(world) * ICON_STRIDE;
    const void* pal = Asset(ASSET_WORLD_ICON_ART, at, 32);
    const void* tiles = Asset(ASSET_WORLD_ICON_ART, at + 0x100, ICON_TILE_BYTES);
    const void* frame = Asset(ASSET_WORLD_ICON_ART, at + 0x20, 8);
    // Checked before anything is loaded, so an icon never ends up with only some of its art.
    if (!pal || !tiles || !frame) return;
    icon->palette = LoadObjPalette(pal, 32);
    icon->tiles = LoadObjTiles(tiles, ICON_TILE_BYTES);
    icon->frame = static_cast<const u16*>(frame);
}

// Clearing the icon afterwards makes drawing skip it and keeps stale pointers from being released
// again.
void WorldIconRelease(WorldIcon* icon) {
    ReleaseObjGfx(&icon->tiles, &icon->palette);
    *icon = {};
}

// ---- Tower ----

static void WriteLabel(u16* map, s16 floor, s16 x, s16 y) {
    // Labels take four map entries each, with the second story's following the first's 13. Floor 2
    // there starts at (13 + 2) * 8 = 120 bytes and is 4 tiles wide, floor 3 only 3. The label goes
    // one column in on the box's top row.
    const bool second = WorldTowerSecondStory();
    const u32 tiles = second ? (floor < 3 ? 4 : 3) : (floor < 9 ? 3 : 4);
    const u32 at = ((second ? WORLD_WARP_FLOORS : 0) + u32(floor)) * LABEL_ENTRIES * 2;
    const u16* label = static_cast<const u16*>(Asset(ASSET_WORLD_TOWER_LABEL_MAP, at, LABEL_ENTRIES * 2));
    if (label) WorldInspectCopyTilemapRect(s16(tiles), 1, label, 0, 0, map, s16(x + 1), y);
}

void WorldTowerBuild(u16* map, const WorldinspectNav* navs, u32 positions, const WorldTowerRect* rects, u32 rectCount,
                     s16 floorCount, bool (*holds)(s16), s16 current) {
    // The order matters: connectors overlap the edges of the boxes, labels overwrite box tiles,
    // and the palettes come last because the copies bring their own palette bits. The map needs
    // room for 1280 bytes.
    const u16* base = static_cast<const u16*>(Asset(ASSET_WORLD_TOWER_BASE_MAP, 0, WORLD_TOWER_MAP_BYTES));
    const u16* boxes = static_cast<const u16*>(Asset(ASSET_WORLD_TOWER_BOX_MAP, 0, WORLD_TOWER_MAP_BYTES));
    if (base)
        memcpy(map, base, WORLD_TOWER_MAP_BYTES);
    else
        memset(map, 0, WORLD_TOWER_MAP_BYTES);
    for (u32 p = 0; p < positions; p++)
        if (holds(s16(p))) WorldInspectCopyTilemapRect(BOX_W, BOX_H, boxes, 0, 0, map, navs[p].x, navs[p].y);
    // Floor j is joined to j + 1 only when both hold a world, so an empty floor breaks the path on
    // both sides. The last position's connector is never used.
    for (s32 j = 0; j + 1 < floorCount && u32(j + 1) < positions; j++) {
        if (!holds(s16(j)) || !holds(s16(j + 1))) continue;
        const s16 r = navs[j].rect;
        if (r < 0 || u32(r) >= rectCount) continue;
        WorldInspectCopyTilemapRect(rects[r].width, rects[r].height, boxes, rects[r].x, rects[r].y, map, navs[j].x2,
                                    navs[j].y2);
    }
    // Only floor boxes get a label and a new palette; boxes past floorCount keep the colours of
    // the box map.
    for (s32 p = 0; p < floorCount && u32(p) < positions; p++) {
        if (!holds(s16(p))) continue;
        WriteLabel(map, s16(p), navs[p].x, navs[p].y);
        WorldInspectSetTilemapRectPalette(p == current ? 3 : 2, BOX_W, BOX_H, map, navs[p].x, navs[p].y);
    }
}

// ---- Bars and title ----

void WorldTowerSlideSet(WorldTowerSlide* s, bool barsIn, bool titleIn) {
    s->targetY[0] = barsIn ? 0 : -8 * 256;
    s->targetY[1] = barsIn ? 152 * 256 : 168 * 256;
    s->targetX = titleIn ? 0 : -128 * 256;
    s->steps = STEPS;
}

// The remaining step count goes to ApproachValue, so it must be lowered after the three moves.
// With 16 steps set, the sixteenth call is the first to return true.
bool WorldTowerSlideStep(WorldTowerSlide* s) {
    ApproachValue(&s->barY[0], s->targetY[0], s->steps);
    ApproachValue(&s->barY[1], s->targetY[1], s->steps);
    ApproachValue(&s->titleX, s->targetX, s->steps);
    if (s->steps > 0) s->steps--;
    if (s->steps > 0) return false;
    // Lands exactly on the targets, whatever remainder the stepping left.
    s->barY[0] = s->targetY[0];
    s->barY[1] = s->targetY[1];
    s->titleX = s->targetX;
    return true;
}

// Positions are 24.8, so the shift gives whole pixels: -8 * 256 becomes -8, just above the screen.
void WorldTowerDrawBars(const WorldTowerSlide* s, s16 x) {
    WorldTowerDrawPart(x, s16(s->barY[0] >> 8), WORLD_TOWER_FRAME_TOP_BAR, 0xC00, 3001);
    WorldTowerDrawPart(x, s16(s->barY[1] >> 8), WORLD_TOWER_FRAME_BOTTOM_BAR, 0xC00, 3001);
}
