#pragma once
// The picture renderer: the canvas, the per-frame line driver and the calls
// the game makes about sprite positions and the wide view.
#include <cstdint>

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
extern uint32_t* gPortMenuBackground;

#define PORT_CANVAS_MAX_W 2560
#define PORT_CANVAS_MAX_H 1440

void PortPpuSetResolution(int w, int h);
void PortCanvasAlloc();
// Renders one frame line by line, raising line interrupts and HBlank DMA.
void PortPpuRenderFrame();
// Steps VCOUNT through lines 161..227 with their interrupts, then VCOUNT = 0.
void PortPpuVBlankLines();
// Developer log of every OAM entry that is not hidden.
void PortPpuDumpOam();

// Full 16-bit position the game's OAM builder gave a slot.
void PortOamSetPosition(int index, int x, int y);
// 1 while the current frame uses the screen-panel overlay.
int PortPpuOverlayActive();
