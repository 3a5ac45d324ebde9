// Presentation to the window: the canvas goes through a working copy and the
// options overlay into a streaming texture, placed by the aspect, scale and
// fit settings, with optional scanlines.
#include "present.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "port/config.h"
#include "port/port.h"
#include "port/ppu.h"
#include "startup.h"
#include "ui.h"
#include "window.h"

// Puts the finished canvas on screen. PortPresent copies it into the composite buffer, lets the UI
// draw on that copy, uploads the result to one streaming texture and draws that inside the
// viewport from PortAspectViewport. Placement then comes from PortFitRect, which serves the
// cropped 240x160 picture, or from PortOutputRect, which serves the whole canvas. The placement
// functions are plain arithmetic without state; the texture lasts between frames and is replaced
// only when the canvas size changes.
#define RATIO_16_9 1.7777778f
#define RATIO_21_9 2.3333333f
#define RATIO_32_9 3.5555556f

static SDL_Texture* sTexture;
static int sTextureW, sTextureH;

// Aspects 1 and 2 set a greatest width, 3 and 4 a least width; other values keep the whole output.
// 2560x1080 with aspect 1 gives 1920 columns at x 320, and 1920x1080 with aspect 3 gives 823 rows
// at y 128.
PortRectI PortAspectViewport(int aspect, int W, int H) {
    PortRectI v = {0, 0, W, H};
    if (aspect == 1 || aspect == 2) {
        float r = aspect == 1 ? RATIO_16_9 : RATIO_21_9;
        int w = int(H * r + 0.5f);
        if (W > w) v = {(W - w) / 2, 0, w, H};
    } else if (aspect == 3 || aspect == 4) {
        float r = aspect == 3 ? RATIO_21_9 : RATIO_32_9;
        if (W < int(H * r + 0.5f)) {
            int h = int(W / r + 0.5f);
            v = {0, (H - h) / 2, W, h};
        }
    }
    return v;
}

PortRectF PortOutputRect(int W, int H, int cw, int ch, int scaleMode, float fitScale, int autoScale,
                         float autoScaleF) {
    // The scaled canvas can be larger than the viewport; the offset then goes negative and the
    // overhang is shared by both sides. 427 columns at 4.5 make 1922 pixels, placed at x -1 in a
    // 1920 viewport.
    if (fitScale <= 0 && autoScale > 0) {
        float a = autoScaleF > 0 ? autoScaleF : float(autoScale);
        float w = std::round(a * cw), h = std::round(a * ch);
        return {float(int(W - w) / 2), float(int(H - h) / 2), w, h};
    }
    float s;
    if (fitScale > 0) {
        s = fitScale;
    } else {
        if (scaleMode == PORT_SCALE_STRETCH) return {0, 0, float(W), float(H)};
        s = std::min(float(W) / cw, float(H) / ch);
        // A scale below 1 stays fractional, since its floor of 0 would leave no picture. A 240x160
        // canvas in 1920x1080 goes from 6.75 down to 6.
        if (scaleMode == PORT_SCALE_INTEGER && std::floor(s) >= 1) s = std::floor(s);
    }
    float w = s * cw, h = s * ch;
    return {float(int((W - w) * 0.5f)), float(int((H - h) * 0.5f)), w, h};
}

PortRectF PortFitRect(int W, int H, float* scale) {
    float s = std::min(W / 240.0f, H / 160.0f);
    *scale = s;
    return {float(int((W - 240 * s) * 0.5f)), float(int((H - 160 * s) * 0.5f)), float(int(240 * s)),
            float(int(160 * s))};
}

// SDL2 has no pixel-art scaling; nearest is its closest match.
static SDL_ScaleMode FrameScaleMode() {
    return gPortConfig.filter == PORT_FILTER_LINEAR ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
}

static void EnsureTexture(SDL_Renderer* r, int w, int h) {
    if (sTexture && sTextureW == w && sTextureH == h) return;
    if (sTexture) SDL_DestroyTexture(sTexture);
    // RGB888 carries no alpha, so the top byte of a canvas pixel has no effect on screen.
    sTexture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!sTexture) PortFatal("Could not create the frame texture: %s", SDL_GetError());
    sTextureW = w;
    sTextureH = h;
}

// Dark lines across the picture, one per canvas line, when each canvas line
// covers at least two output lines.
static void DrawScanlines(SDL_Renderer* r, const SDL_FRect& dst, int canvasH) {
    if (gPortConfig.scanlines <= 0) return;
    float f = dst.h / canvasH;
    if (f < 2) return;
    // At 6 output rows per canvas line the dark part is 2 rows thick and takes the bottom of each
    // line.
    float t = std::max(1.0f, f / 3);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 0, Uint8(gPortConfig.scanlines * 255 / 100));
    for (float y = dst.y + f - t; y < dst.y + dst.h; y += f) {
        SDL_FRect line = {dst.x, y, dst.w, t};
        SDL_RenderFillRectF(r, &line);
    }
}

void PortPresent() {
    SDL_Renderer* r = PortRenderer();
    uint32_t* composite = PortCompositeBuffer();
    if (!r || !composite || !gPortFrame) return;
    int cw = gPortScreen.width, ch = gPortScreen.height;
    float fitScale = PortFitScale();
    bool overlay = PortUiActive() != 0;

    EnsureTexture(r, cw, ch);
    SDL_SetTextureScaleMode(sTexture, FrameScaleMode());
    memcpy(composite, gPortFrame, size_t(cw) * ch * sizeof(uint32_t));
    PortUiDraw(composite, cw, ch);
    SDL_UpdateTexture(sTexture, nullptr, composite, cw * int(sizeof(uint32_t)));

    int outW, outH;
    if (SDL_GetRendererOutputSize(r, &outW, &outH) != 0) return;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    PortRectI v = PortAspectViewport(gPortConfig.aspect, outW, outH);
    SDL_Rect viewport = {v.x, v.y, v.w, v.h};
    SDL_RenderSetViewport(r, &viewport);

    // The overlay is drawn across the whole canvas, so the fit, which crops to 240x160, stays off
    // while it is open.
    bool fit = (fitScale > 0 || (!gPortScreen.wide && gPortConfig.narrowFit)) && !overlay && (cw > 240 || ch > 160);
    PortRectF d;
    if (fit) {
        float s;
        d = PortFitRect(v.w, v.h, &s);
        SDL_Rect src = {gPortScreen.originX, gPortScreen.originY, 240, 160};
        SDL_FRect dst = {d.x, d.y, d.w, d.h};
        SDL_RenderCopyF(r, sTexture, &src, &dst);
    } else {
        d = PortOutputRect(v.w, v.h, cw, ch, gPortConfig.scaleMode, fitScale, PortAutoScale(), gPortAutoScaleF);
        SDL_FRect dst = {d.x, d.y, d.w, d.h};
        SDL_RenderCopyF(r, sTexture, nullptr, &dst);
    }
    SDL_FRect dst = {d.x, d.y, d.w, d.h};
    DrawScanlines(r, dst, fit ? 160 : ch);

    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderPresent(r);
}
