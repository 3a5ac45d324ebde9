#pragma once
// The state behind the game's wide-view calls (port/wideview.h), shared by the
// renderer's extensions: world sources in the margins, the screen-panel
// overlay, narrow scenes and the menu header and tab sources.
#include <cstdint>

#include "port/wideview.h"

struct ObjTiles;
struct ObjPalette;

// A world-tile callback and the world pixel it shows at GBA pixel 0,0.
struct BgWorld {
    PortWorldTileFunc fn;
    int x, y;
    uint16_t hofs, vofs;  // BGxHOFS/BGxVOFS & 0x1FF at the latch
    int valid;
};

// A table of 256x256-pixel map blocks (32-bit GBA addresses, row-major).
struct BgLatch {
    const uint32_t* map;
    int width, height;  // in blocks
    int x, y;
    uint16_t hofs, vofs;
    int valid;
};

struct SpriteTag {
    uint8_t hud;
    int8_t ax, ay;
    uint16_t text;
    uint8_t style;
    uint8_t screen;
    uint8_t header;
    uint8_t hdHudPart;
    uint8_t digit;
};

struct MenuBandSource {
    const uint16_t* frame;
    const ObjTiles* tiles;
    const ObjPalette* palette;
    int y;
};

struct MenuSources {
    const uint16_t* headerFrame;
    const ObjTiles* headerTiles;
    const ObjPalette* headerPalette;
    MenuBandSource bands[2];
    const uint16_t* tabFrame;
    const ObjTiles* tabTiles;
    const ObjPalette* tabPalette;
    int tabBg[2], tabX[2], tabY[2];  // per side: 0 left, 1 right
    int headerX;
    int headerDrawn;
};

// Background placement.
extern int sBgShift[4], sBgDocked[4], sBgShiftLatched[4], sBgDockedLatched[4];
extern int sBgSplit[4], sBgSplitBands[4], sBgClip[4];
extern BgWorld sBgWorld[4], sBgWorldLatched[4];
extern BgLatch sBgLatch[4];
extern int sBattleView;
// left, right, leftStart, leftWidth, rightStart, rightWidth; all 0 when unset.
extern int sArenaBands[6];

// Full-screen panel.
extern uint32_t sScreenBgMask;
extern int sScreenDepth, sScreenMark;
extern int gPortScreenLayer;

// HUD anchors.
extern int sHudDepth, sHudAx, sHudAy;

// Sprite tags by OAM slot.
extern SpriteTag sOamTag[128];

// Scene.
extern int sNarrowWanted, sSceneNarrow, sNarrowWait;
extern int sSpotlight;

// Menu sources: pending (set while the frame is built) and shown (latched
// after each presentation).
extern MenuSources sMenuPend, sMenuShown;

// Between the renderer's extensions, at the frame start.
void NarrowUpdate(uint16_t dispcnt);  // narrow-scene switch (ext_narrow.cpp)
void PanelDecide(uint16_t dispcnt);   // panel backgrounds, overlay clear (ext_panel.cpp)
extern int sOverlay;                  // the frame draws the panel overlay
extern int sScreenBg[4];              // background b belongs to the panel this frame
extern uint32_t sRenderSerial;        // counts rendered frames (ext_world.cpp)
