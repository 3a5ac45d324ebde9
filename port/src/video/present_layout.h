#pragma once
// Geometry of the presentation: the aspect viewport, the canvas placement,
// letterbox detection for movies, the seam mend and the flat-picture test.
// Pure functions of their inputs, so the rules can be tested without a window.
#include <cstdint>

struct PortRectF {
    float x, y, w, h;
};
struct PortRectI {
    int x, y, w, h;
};

// The viewport of an output under the aspect setting (0-4).
PortRectI PortAspectViewport(int outW, int outH, int aspect);

// Placement of the whole canvas cw x ch on the normal path.
struct PortPlacement {
    float fitScale;    // > 0: one fitted frame
    int autoScale;     // > 0: automatic view
    float autoScaleF;  // the automatic view's fractional scale
    int scaleMode;     // PortScaleMode
};
PortRectF PortOutputRect(int viewW, int viewH, int cw, int ch, const PortPlacement& p);

// Uniform bars at the top and bottom of the 240x160 picture at (ox, oy) in a
// canvas of the given stride: top line and the line after the bottom bar.
void PortDetectLetterbox(const uint32_t* canvas, int stride, int ox, int oy, int* top, int* bottom);

// The crop of a letterboxed movie, settled over its first 120 good frames.
struct PortMovieCrop {
    int cropTop, cropBottom;
    int accepted;
    unsigned lastFrame;
    int started;
};
// Feeds one frame; returns 1 with the crop to use (at least 64 lines).
int PortMovieCropUpdate(PortMovieCrop* c, unsigned frame, const uint32_t* canvas, int stride, int ox, int oy, int* top,
                        int* bottom);

// Mends one-pixel seams in the first 16 lines of the GBA picture.
void PortMendSeams(uint32_t* canvas, int stride, int canvasH, int ox, int oy);

// 1 and the colour when every fourth pixel of every fourth line of the GBA
// picture is close to its top-left pixel.
int PortPictureIsFlat(const uint32_t* canvas, int stride, int ox, int oy, uint32_t* colour);

// Scanline rectangles for a destination; returns how many were written.
int PortScanlineRects(const PortRectF& dest, int canvasH, int strength, PortRectF* out, int max, uint8_t* alpha);
