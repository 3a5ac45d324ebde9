#pragma once
// World inspect and world warp: the castle's floors as a tower of boxes on
// BG1, each box with its world's icon; the cursor walks the tower.
#include "gba/types.h"

#define WORLD_TOWER_COLUMNS 32
#define WORLD_TOWER_ROWS 20
#define WORLD_TOWER_MAP_BYTES (WORLD_TOWER_COLUMNS * WORLD_TOWER_ROWS * 2)
#define WORLD_INSPECT_POSITIONS 12
#define WORLD_WARP_FLOORS 13
#define WORLD_COUNT 14

enum WorldTowerDir : u8 { WORLD_TOWER_UP, WORLD_TOWER_DOWN, WORLD_TOWER_LEFT, WORLD_TOWER_RIGHT };

// A box of the tower: its neighbours, its place and the connector drawn
// from it to the next floor (all in tiles).
struct WorldinspectNav {
    u16 up, down, left, right;
    s16 x, y;
    s16 rect;
    s16 x2, y2;
};
typedef WorldinspectNav WarpIcon;

struct WorldTowerRect {
    s16 width, height, x, y;
};

extern const WorldinspectNav sWorldinspectNavs[WORLD_INSPECT_POSITIONS];
extern const WarpIcon sWarpIcons[WORLD_WARP_FLOORS];

// A world's bit in `availableWorlds` (0 for world 0 and worlds above 13).
u16 WorldBit(s16 world);
// The description id of a world in the first or second story; -1 for none.
s16 WorldDescId(s16 world, bool secondStory);

// Follows the direction's link from `start` while `holds` is false, stopping
// on the first position that holds a world, back at `start`, or after `count`
// steps (a cycle that skips `start`): then `start`.
s16 WorldTowerWalk(const WorldinspectNav* navs, u32 count, s16 start, u32 dir, bool (*holds)(s16));

// Tilemap blocks of 32-column maps, clipped to the tower's 32 x 20 tiles.
void WorldInspectSetTilemapRectPalette(u16 palette, s16 w, s16 h, u16* map, s16 x, s16 y);
void WorldInspectCopyTilemapRect(s16 w, s16 h, const u16* src, s16 sx, s16 sy, u16* dst, s16 dx, s16 dy);
void WorldWarpSetTilemapRectPalette(u16 palette, s16 w, s16 h, u16* map, s16 x, s16 y);
void WorldWarpCopyTilemapRect(s16 w, s16 h, const u16* src, s16 sx, s16 sy, u16* dst, s16 dx, s16 dy);

// ---- World inspect ----

enum WorldInspectState : u8 {
    WORLD_INSPECT_STATE_BARS_IN,
    WORLD_INSPECT_STATE_TITLE_IN,
    WORLD_INSPECT_STATE_SELECT,
    WORLD_INSPECT_STATE_TITLE_OUT,
    WORLD_INSPECT_STATE_BARS_OUT,
    WORLD_INSPECT_STATE_EXIT,
};

void mode_worldinspect_0(s32 arg);
void mode_worldinspect_1();
void mode_worldinspect_2();
void WorldInspectHandleInput();
void WorldInspectHandleDetailInput();
void WorldInspectDraw();
u8 WorldInspectLoadName(s16 world);
u8 WorldInspectLoadDesc(s16 world);
void WorldInspectLoadFloorTiles(s16 position);
u16 WorldInspectReadMenuKeys();

// What tests read of the screen.
struct WorldInspectView {
    const s16* worlds;
    s16 floorCount, cursor;
    u8 state, detailOpen, returnToMenu, titleShown, failed;
    const u16* tilemap;  // null when not built
    u32 iconsLoaded;     // bit per position whose icon is loaded
    s16 descId;          // last description loaded, -1 for none
    u8 nameCount, descCount;
};
WorldInspectView GetWorldInspectView();

// ---- World warp ----

enum WorldWarpState : u8 {
    WORLD_WARP_STATE_BARS_IN,
    WORLD_WARP_STATE_TITLE_IN,
    WORLD_WARP_STATE_SELECT,
    WORLD_WARP_STATE_TITLE_OUT,
    WORLD_WARP_STATE_BARS_OUT,
    WORLD_WARP_STATE_EXIT,
};

void mode_worldwarp_0(s32 arg);
void mode_worldwarp_1();
void mode_worldwarp_2();
void WorldWarpHandleInput();
void WorldWarpDraw();
void WorldWarpLoadCurrentName(s16 world);
void WorldWarpLoadSelectedName(s16 world);
void WorldWarpLoadFloorTiles(s16 floor, const u8* glyphSet, u8* destination);
u16 WorldWarpReadMenuKeys();

struct WorldWarpView {
    const s16* floorWorlds;
    s16 cursor, target;
    u8 state, failed;
    const u16* tilemap;
    u32 iconsLoaded;  // bit per floor
    u8 currentNameCount, selectedNameCount;
};
WorldWarpView GetWorldWarpView();

// ---- Shared by the two screens ----

struct ObjTiles;
struct ObjPalette;

enum WorldTowerFrame : u8 {
    WORLD_TOWER_FRAME_HIGHLIGHT,
    WORLD_TOWER_FRAME_ARROW,
    WORLD_TOWER_FRAME_MARKER,
    WORLD_TOWER_FRAME_TOP_BAR,
    WORLD_TOWER_FRAME_BOTTOM_BAR,
    WORLD_TOWER_FRAME_INSPECT_TITLE,                                     // + language
    WORLD_TOWER_FRAME_WARP_TITLE = WORLD_TOWER_FRAME_INSPECT_TITLE + 5,  // + language
    WORLD_TOWER_FRAME_COUNT = WORLD_TOWER_FRAME_WARP_TITLE + 5,
    WORLD_TOWER_FRAME_TABLE_SIZE = 32,  // animations name frames up to here
};

// Animations of the tower's animation table, one per animated part.
enum WorldTowerAnim : u8 {
    WORLD_TOWER_ANIM_HIGHLIGHT,
    WORLD_TOWER_ANIM_ARROW,
    WORLD_TOWER_ANIM_MARKER,
    WORLD_TOWER_ANIM_COUNT
};

struct WorldIcon {
    ObjTiles* tiles;
    ObjPalette* palette;
    const u16* frame;
};

// Bars and title slides (24.8).
struct WorldTowerSlide {
    s32 barY[2], titleX;
    s32 targetY[2], targetX;
    s16 steps;
};

bool WorldTowerSecondStory();
const u16* WorldTowerFrameAt(u32 index);
// The floor number glyphs (14 entries of 256 bytes) of the language and story; null outside the cartridge.
const u8* WorldTowerGlyphSet();
void WorldTowerLoadBackgrounds();
void WorldTowerLoadSheet();
void WorldTowerReleaseSheet();
void WorldTowerDrawPart(s16 x, s16 y, u32 frame, u16 flags, u16 priority);
// Draws an animated part (its still frame without the animation table) and
// advances its animation by one frame.
void WorldTowerDrawAnimated(s16 x, s16 y, WorldTowerAnim anim, u16 flags, u16 priority);
void WorldIconLoad(WorldIcon* icon, s16 world);
void WorldIconRelease(WorldIcon* icon);
// Base map, boxes where `holds`, connectors between floor boxes j and j + 1
// below `floorCount`, floor labels and box palettes (current floor bank 3,
// other floor boxes bank 2).
void WorldTowerBuild(u16* map, const WorldinspectNav* navs, u32 positions, const WorldTowerRect* rects, u32 rectCount,
                     s16 floorCount, bool (*holds)(s16), s16 current);
// New targets: bars in (y 0 and 152) or out (-8 and 168), title in (x 0) or out (-128); 16 steps.
void WorldTowerSlideSet(WorldTowerSlide* s, bool barsIn, bool titleIn);
// One step of a slide: true when its steps have run out.
bool WorldTowerSlideStep(WorldTowerSlide* s);
void WorldTowerDrawBars(const WorldTowerSlide* s, s16 x);
