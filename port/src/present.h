#pragma once
// Presentation of the canvas in the window.

struct PortRectF {
    float x, y, w, h;
};

struct PortRectI {
    int x, y, w, h;
};

// Shows the rendered canvas in the window (once per frame cycle).
void PortPresent();

// The part of a W x H output that the aspect setting leaves for the picture.
PortRectI PortAspectViewport(int aspect, int outW, int outH);
// Placement of the whole canvas (cw x ch) in a W x H viewport.
PortRectF PortOutputRect(int outW, int outH, int cw, int ch, int scaleMode, float fitScale, int autoScale,
                         float autoScaleF);
// Placement of the 240x160 GBA picture with margins around it; *scale gets
// the picture's scale.
PortRectF PortFitRect(int outW, int outH, float* scale);
