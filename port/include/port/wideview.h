#pragma once
// Wide-view calls: what the game tells the renderer beyond the GBA registers
// (background placement and world sources, full-screen panels, HUD anchors,
// sprite tags, scenes, menu sources). Each call only records state for the
// renderer and presenter; none touches GBA memory.
#include "port/present_hooks.h"  // PortMenuHeaderSource, PortSceneNarrow

#include <cstdint>

struct BgEntry;

// Where the platform finds the fields it reads in the game's records that
// these calls hand over by pointer (the engine's background entries, the
// sprite tile and palette slots); the game's definitions assert the same.
enum : uint32_t {
    PORT_BGENTRY_SIZE = 20,
    PORT_BGENTRY_MAP = 4,          // 32-bit address of the block table
    PORT_BGENTRY_WIDTH = 8,        // uint8, in blocks
    PORT_BGENTRY_HEIGHT = 9,       // uint8
    PORT_BGENTRY_X = 10,           // uint16
    PORT_BGENTRY_Y = 12,           // uint16
    PORT_OBJTILES_INDEX = 6,       // uint16: first tile
    PORT_OBJTILES_ALLOCATED = 36,  // uint8
    PORT_OBJTILES_SELF = 44,       // 32-bit address of the slot while live
    PORT_OBJPALETTE_INDEX = 6,     // uint16: palette slot
    PORT_OBJPALETTE_SELF = 36,     // 32-bit address of the slot while live
};

// Returns the 16-bit map entry of world tile (tx, ty), or a negative value for none.
typedef int (*PortWorldTileFunc)(int bg, int tx, int ty);

// The gauge piece a HUD sprite draws, for the redrawn HUD (gPortHdHudPart).
enum PortHudPart {
    PORT_HUD_PART_NONE = 0,
    PORT_HUD_PART_ENEMY_FRAME = 1,  // the enemy gauge's frame and label
    PORT_HUD_PART_ENEMY_CAP = 2,
    PORT_HUD_PART_ENEMY_FILL = 3,
    PORT_HUD_PART_PLAYER_FILL = 4,
    PORT_HUD_PART_PLAYER_FRAME = 5,
    PORT_HUD_PART_PLAYER_FILL_FULL = 6,  // the player's fill at full vitality
};

// Globals the game sets around its drawing.
extern int gPortSpriteShiftX;
extern int gPortSpriteShiftY;
extern int gPortTextChar;
extern int gPortTextStyle;  // a PortTextStyle (port/ppu.h)
extern int gPortHeaderDraw;
extern int gPortHdHudPart;  // a PortHudPart
extern int gPortHudDigit;

// Background placement (bg 0..3; other indices are ignored).
void PortSetBgShiftX(int bg, int shift);
void PortDockBg(int bg, int shift);
void PortBgSplit(int bg, int column);
void PortBgSplitBands(int bg, int enabled);
void PortBgClip(int bg, int on);
void PortSetBgWorld(int bg, PortWorldTileFunc fn, int originX, int originY);
// Latches the four background entries for the frame being committed.
void PortLatchBgMaps(const BgEntry* entries);
void PortSetBattleView(int on);
// Presents the next frame fitted to the window (battle start).
void PortFitScreen();
void PortSetBattleArenaBands(int left, int right, int leftStart, int leftWidth, int rightStart, int rightWidth);

// Full-screen panel.
void PortScreenBg(int bg, int on);
void PortScreenBegin();
void PortScreenEnd();
int PortTakeScreenMark();
// 1 when this frame draws the panel in its own overlay layer (frame cycle).
extern int gPortScreenLayer;
int PortScreenMarginX();
int PortPpuOverlayActive();

// HUD anchors.
void PortHudBegin(int ax, int ay);
void PortHudBeginAt(int x, int y);
void PortHudEnd();
int PortWideMarginX();

// Sprite tags and positions (sprite entries and OAM slots 0..127).
void PortSpriteTag(int entry);
void PortOamTagsReset();
void PortOamSetSource(int oamIndex, int entry);
void PortOamSetPosition(int index, int x, int y);
void PortOamSetText(int oamIndex, int code, int style);

// Scene.
void PortSetSpotlight(int active);
int PortSpotlightActive();

// Menu sources.
void PortMenuHeaderAt(int x);
void PortMenuTabSprite(void* frame, void* tiles, void* palette);
void PortMenuTabBg(int side, int bg, int x, int y);
void PortMenuBandSource(int band, int y, void* frame, void* tiles, void* palette);
void PortMenuLatch();
int PortMenuSliding();
