#pragma once
// View size and window mode: the canvas size of each frame and the scales of
// the picture, the widened overlay layer and the widened HUD layer.
#include "port/wideview.h"  // PortFitScreen, which the game calls

extern int gPortOverlayW;
extern int gPortWorldScale;
extern int gPortHudScale, gPortHudW, gPortHudH;

// Recomputes the view from the renderer's output size; resizes the canvas.
void UpdateResolution();
// Applies the fullscreen and vsync settings to the window and renderer.
void ApplyWindowMode();
void PortVideoApplyConfig();
int PortVideoListModes(int* widths, int* heights, int max);

// The view for an output of outW x outH; fit presents the 240x160 picture
// fitted to the window. Exposed for tests.
struct PortView {
    int canvasW, canvasH;
    int autoScale;
    float fitScale, overlayScale;
    int overlayW;
    int hudScale, hudW, hudH;
};
int PortComputeView(int outW, int outH, int fit, PortView* view);
float PortFitScale();
float PortOverlayScale();
