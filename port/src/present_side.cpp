// Margin painters of the fitted picture and the marks the game sets for them.
#include "present_side.h"

#include <cmath>
#include <new>

#include "port/frame.h"
#include "port/ppu.h"
#include "port/present_hooks.h"
#include "present_side_rules.h"

// Paints the margins beside the fitted picture. The setters only store marks, which the painters
// here and the getters read later. DrawGroundFill works in layers, so its order matters: flat
// ground, then DrawEdgeBands, then rows with a long edge run, then DrawHeaderLeft, each covering
// what lies below. These painters map source pixels to output pixels with one shared rounding, so
// neighbouring strips meet without gaps or overlap.
static int sSideStyle = 0;
static int sMenuPanelSide = -1;
static uint32_t sCoverFrom = 0xFFFF0000u;
// Nonzero at most while DrawGroundFill runs DrawEdgeBands; a direct call to DrawEdgeBands hands on
// 0.
static uint32_t sBandGround;
static PortEdgeBands sBands;
static uint8_t* sBandMask;  // sprite coverage of the canvas

void PortSideStyle(int style) { sSideStyle = style; }
void PortMenuPanelSide(int side) { sMenuPanelSide = side; }
void PortCoverIntro() { sCoverFrom = PortFrameCount(); }

int PortSideStyleMark() { return sSideStyle; }
int PortMenuPanelSideMark() { return sMenuPanelSide; }
bool PortCoverActive(uint32_t frame) { return PortCoverWindow(frame, sCoverFrom); }

// The colour's top byte is ignored and blending is off, so a fill is opaque. Empty or negative
// sizes are skipped, which lets callers pass margin widths unchecked.
static void Fill(SDL_Renderer* r, float x, float y, float w, float h, uint32_t colour) {
    if (w <= 0 || h <= 0) return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, Uint8(colour >> 16), Uint8(colour >> 8), Uint8(colour), 255);
    SDL_FRect rect = {x, y, w, h};
    SDL_RenderFillRectF(r, &rect);
}

static SDL_Texture* sReflectTex;
static uint32_t sReflectBuf[320 * 180];

void DrawBlurredReflection(SDL_Renderer* r, const uint32_t* canvas, int stride, const SDL_Rect& src, int outW,
                           int outH) {
    if (!sReflectTex) {
        sReflectTex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 180);
        if (!sReflectTex) return;
        SDL_SetTextureScaleMode(sReflectTex, SDL_ScaleModeNearest);
    }
    PortReflectionPixels(canvas, stride, src.x, src.y, src.w, src.h, outW, outH, sReflectBuf);
    SDL_UpdateTexture(sReflectTex, nullptr, sReflectBuf, 320 * 4);
    // Without rectangles the 320x180 image stretches over the whole viewport, the picture's area
    // included, so the picture has to be drawn after it.
    SDL_RenderCopy(r, sReflectTex, nullptr, nullptr);
}

void SideBar(SDL_Renderer* r, SDL_Texture* frame, const uint32_t* canvas, int stride, int sx, int sy, int side,
             float dy, float scale, float x0, float x1, int edgeColumn) {
    (void)side;
    if (x1 - x0 <= 0) return;
    float h = 160 * scale;
    if (sSideStyle == 1) {
        uint32_t c = PortEdgeDominantColour(canvas, stride, side < 0 ? sx : sx - 224, sy);
        Fill(r, x0, dy, x1 - x0, h, c);
        return;
    }
    // The other styles stretch the picture's edge column over the band.
    SDL_Rect s = {edgeColumn, sy, 1, 160};
    SDL_FRect d = {x0, dy, x1 - x0, h};
    // A linear filter could mix neighbouring columns into the one-column source. The mode stays
    // set on the texture afterwards.
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
    SDL_RenderCopyF(r, frame, &s, &d);
}

void DrawEdgeBands(SDL_Renderer* r, const uint32_t* canvas, int stride, const SDL_Rect& src, const PortRectF& dst,
                   int outW, int minBlock) {
    if (!sBandMask) sBandMask = new (std::nothrow) uint8_t[2560 * 1440];
    if (sBandMask) PortPpuSpriteMask(sBandMask);
    PortEdgeBandLines(&sBands, canvas, stride, src.x, src.y, sBandMask, PortNarrowEdgeKind, sSideStyle, sBandGround,
                      minBlock);
    float k = dst.w / float(src.w), right = dst.x + dst.w;
    for (int y = 0; y < 160; y++) {
        // Both edges round to the nearest pixel, and y1 of one row is y0 of the next. At scale
        // 6.75 from 0 the edges are 0, 7, 14 and 20, so the rows are 7, 7 and 6 high.
        float y0 = std::floor(y * k + dst.y - 0.5f) + 1, y1 = std::floor((y + 1) * k + dst.y - 0.5f) + 1;
        if (sBands.band[0][y]) Fill(r, 0, y0, dst.x, y1 - y0, sBands.colour[0][y]);
        if (sBands.band[1][y]) Fill(r, right, y0, outW - right, y1 - y0, sBands.colour[1][y]);
    }
}

void DrawHeaderLeft(SDL_Renderer* r, const SDL_Rect& src, const PortRectF& dst) {
    float k = dst.w / float(src.w);
    // The source columns needed to cover the margin: 150 pixels at 6.75 take 23. They count
    // outward from the picture, so the last can start left of 0 and is clipped.
    int n = int(std::ceil(dst.x / k));
    bool any = false;
    for (int c = 0; c < 16 && !any; c++)
        for (int d = 0; d < n && !any; d++) any = PortMenuHeaderPixelAt(c, d) != 0;
    if (!any) return;
    for (int c = 0; c < 16; c++) {
        float y0 = std::floor(dst.y + c * k - 0.5f) + 1, y1 = std::floor(dst.y + (c + 1) * k - 0.5f) + 1;
        for (int d = 0; d < n; d++) {
            uint32_t p = PortMenuHeaderPixelAt(c, d);
            if (!p) continue;
            float x0 = std::floor(dst.x - (d + 1) * k - 0.5f) + 1, x1 = std::floor(dst.x - d * k - 0.5f) + 1;
            Fill(r, x0, y0, x1 - x0, y1 - y0, p);
        }
    }
}

void DrawGroundFill(SDL_Renderer* r, const uint32_t* canvas, int stride, const SDL_Rect& src, const PortRectF& dst,
                    int outW) {
    uint32_t ground = PortGroundColour(canvas, stride, src.x, src.y);
    float right = dst.x + dst.w;
    Fill(r, 0, dst.y, dst.x, dst.h, ground);
    Fill(r, right, dst.y, outW - right, dst.h, ground);
    sBandGround = ground;
    DrawEdgeBands(r, canvas, stride, src, dst, outW, 6);
    sBandGround = 0;
    float k = dst.w / float(src.w);
    for (int y = 0; y < 160; y++) {
        if (y >= 24 && y <= 135) continue;
        const uint32_t* line = canvas + size_t(src.y + y) * stride + src.x;
        // Only the top and bottom 24 rows get here. When just one side reaches 80, its edge colour
        // fills the opposite margin: L 100 and R 12 paint the right margin with line[0]. Otherwise
        // the row keeps the earlier layers.
        int L = PortEdgeRun(line, 0, 1), R = PortEdgeRun(line, 239, -1);
        float y0 = std::floor(y * k + dst.y - 0.5f) + 1, y1 = std::floor((y + 1) * k + dst.y - 0.5f) + 1;
        if (L >= 80 && R < 80) Fill(r, right, y0, outW - right, y1 - y0, line[0]);
        else if (R >= 80 && L < 80) Fill(r, 0, y0, dst.x, y1 - y0, line[239]);
    }
    DrawHeaderLeft(r, src, dst);
}
