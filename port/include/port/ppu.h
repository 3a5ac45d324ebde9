#pragma once
// The picture renderer: the canvas and the per-frame line driver.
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
void PortPpuRenderFrame();
void PortPpuVBlankLines();
