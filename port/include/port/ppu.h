#pragma once
// The picture renderer: the canvas, the per-frame line driver and the calls
// the game makes about sprite positions and the wide view.
#include <cstdint>

#include "port/irq.h"  // PortStateVisitor

struct PortScreen {
    int width;
    int height;
    int originX;
    int originY;
    int wide;
};

extern PortScreen gPortScreen;
extern int gPortViewLeft, gPortViewTop, gPortViewRight, gPortViewBottom;
extern uint32_t* gPortFrame;
// Pixels the next frame's rows are also written into as each is done (the
// window's, where the present would only copy the canvas there): a canvas-
// sized picture at px, pitch words a row. The frame clears it, and sets
// gPortRowsSunk when every row went there.
struct PortRowSink {
    uint32_t* px;
    int pitch, w, h;
};
extern PortRowSink gPortRowSink;
extern int gPortRowsSunk;
extern uint32_t* gPortMenuBackground;

#define PORT_CANVAS_MAX_W 2560
#define PORT_CANVAS_MAX_H 1440

void PortPpuSetResolution(int w, int h);
void PortCanvasAlloc();
// Renders one frame line by line, raising line interrupts and HBlank DMA.
void PortPpuRenderFrame();
// fn(ctx, a, b) over rows [a, b) of [0, rows), each `width` pixels, shared out
// to the renderer's threads like a frame's rows; returns when all are done.
// Not during a frame, and fn calls no SDL. beside(besideCtx), when given,
// runs on the calling thread while the others start on the rows.
void PortPpuRunRows(int rows, int width, void (*fn)(void* ctx, int a, int b), void* ctx,
                    void (*beside)(void*) = nullptr, void* besideCtx = nullptr);
// Steps VCOUNT through lines 161..227 with their interrupts, then VCOUNT = 0.
void PortPpuVBlankLines();
// Developer log of every OAM entry that is not hidden.
void PortPpuDumpOam();
// Hands the renderer's persistent state to a save-state visitor.
void PortPpuVisitState(PortStateVisitor visit);
// After a load: 1 when the renderer's restored pointers are ones it could hold.
int PortPpuCheckState();

// PortOamSetPosition and PortPpuOverlayActive: port/wideview.h.
// The screen-panel overlay while PortPpuOverlayActive: gPortOverlayW x 160
// ARGB pixels, 0 = transparent.
extern uint32_t* gPortOverlay;

// ---- Queries of the wide-view extensions (the game's calls are in
// port/wideview.h). ----

// HD-layer capture.
// The look a text glyph is redrawn in: a sprite's text tag (gPortTextStyle,
// PortOamSetText), a registered background tile and a listed glyph carry it.
enum PortTextStyle {
    PORT_TEXT_FLOWING = 0,   // dialogue and labels
    PORT_TEXT_SUBTITLE = 1,  // movie subtitles
    // Small glyphs and counters: a glyph sprite stays in the picture with its
    // two outline shades (indices 14, 15) painted in the body colour (13).
    PORT_TEXT_SMALL = 2,
    PORT_TEXT_STYLE_COUNT = 3,
};
// A registered tile's style word: the style, and the palette indices of the
// glyph's face, shadow and panel (bits 8-19; when face and shadow are both 0
// the three are found from the tile's pixels).
constexpr int PortTextTileStyle(PortTextStyle style, int face, int shadow, int panel) {
    return int(style) | (face & 15) << 8 | (shadow & 15) << 12 | (panel & 15) << 16;
}
struct PortTextGlyph {
    int x, y;
    uint16_t code;
    uint8_t semi, style, cap, base, clip0, clip1;  // style: a PortTextStyle
    uint32_t face, shadow;
};
struct PortHudDigit {
    int x, y, w, h;
    int code;
    int slot;
    uint32_t color;
};
void PortClearBgTextTiles();
void PortRegisterBgTextTile(void* address, int code, int style, const void* source32);
int PortPpuTextGlyphs(PortTextGlyph* out, int max, int hud);
// The HUD layer into buf (gPortHudW x gPortHudH), cleared first. lastLayer:
// buf still holds what the last call drew into it, so only that is cleared.
void PortPpuRenderHud(uint32_t* buf, bool lastLayer = false);
// Per row of the w x h layer buf that the last PortPpuRenderHud drew, the
// columns [x0, x1) holding its pixels (x0 >= x1: none) as pairs; null when
// that layer was not buf's.
const int* PortPpuHudRows(const uint32_t* buf, int w, int h);
// The same rows' groups of kPortHudGroup columns holding its pixels, one
// word per row (bit g: columns [g * kPortHudGroup, (g + 1) * kPortHudGroup)).
constexpr int kPortHudGroup = 64;
const uint64_t* PortPpuHudRowGroups(const uint32_t* buf, int w, int h);
int PortPpuHudActive();
int PortPpuHudDigits(PortHudDigit* out, int max);
int PortPpuHudDigitVisible(int digit, int x, int y);
int PortPpuHudSpriteVisible(int slot, int x, int y);
int PortPpuPlayerHudBarVisible(int x, int y);
int PortPpuEnemyHudBarVisible(int x, int y);
int PortPpuPlayerHudBar(int* rect, uint32_t* rows);
int PortPpuEnemyHudBar(int* rect, uint32_t* rows);
int PortPpuPlayerHudFrame(int* rect);
int PortPpuEnemyHudRect(int* rect);
int PortPpuEnemyHudLabel(int* rect, uint32_t* color);
int PortPpuPlayerHudFullHp();
void PortPpuSpriteMask(uint8_t* out);

// Narrow scenes' side strips and the menu header for the side panels.
void PortNarrowSidesFinish();
uint32_t PortNarrowSidePixel(int side, int y, int distance);
int PortNarrowEdgeKind(int side, int y);
uint32_t PortMenuHeaderPixel(int y, int phase);
uint32_t PortMenuHeaderPixelAt(int y, int d);
uint32_t PortMenuTabPixel(int y, int phase, int side);
