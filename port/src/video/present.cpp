// Presentation to the window: the canvas goes through a working copy and the
// options overlay into a streaming texture, placed by the aspect, scale and
// fit settings, with flat margins, scanlines and the optional recording.
#include "video/present.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/dev_switches.h"
#include "frame/frame.h"
#include "hd/hd_hud.h"
#include "hd/hd_text.h"
#include "gba/io_reg.h"
#include "port/config.h"
#include "port/diorama.h"
#include "port/frame.h"
#include "port/port.h"
#include "port/ppu.h"
#include "port/wideview.h"
#include "video/present_direct.h"
#include "video/present_hud.h"
#include "video/present_layout.h"
#include "video/present_scale.h"
#include "video/present_side.h"
#include "video/present_side_rules.h"
#include "video/record.h"
#include "system/startup.h"
#include "ui/ui.h"
#include "video/window.h"

static SDL_Texture* sTexture;
static int sTextureW, sTextureH;
static const uint32_t* sTextureStale;  // the frame's pixels, not yet uploaded

// The frame's texture, its pixels uploaded on first use: a picture written
// straight into the window needs none.
static SDL_Texture* Uploaded(SDL_Texture* tex) {
    if (tex == sTexture && sTextureStale) {
        SDL_UpdateTexture(sTexture, nullptr, sTextureStale, sTextureW * int(sizeof(uint32_t)));
        sTextureStale = nullptr;
    }
    return tex;
}
static SDL_Texture* sSharpTex;  // the pixel-art pass's whole-factor copy
static int sSharpW, sSharpH;

enum FrameFilter { FILTER_NEAREST, FILTER_PIXEL_ART, FILTER_LINEAR };

static FrameFilter FrameScaleMode(bool fitted) {
    if (gPortConfig.filter == PORT_FILTER_LINEAR) return FILTER_LINEAR;
    if (gPortConfig.filter == PORT_FILTER_SHARP || fitted) return FILTER_PIXEL_ART;
    return FILTER_NEAREST;
}

static SDL_Texture* sUpscaleTex;  // whole-factor copy made by our own scaler
static int sUpscaleW, sUpscaleH;

static bool IsSoftwareRenderer(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The destination in whole pixels, when it lies on whole pixels inside the viewport.
static bool WholeInViewport(const SDL_FRect& dst, const SDL_Rect& vp, SDL_Rect* d) {
    *d = {int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    return float(d->x) == dst.x && float(d->y) == dst.y && float(d->w) == dst.w && float(d->h) == dst.h && d->x >= 0 &&
           d->y >= 0 && d->w >= 1 && d->h >= 1 && d->x + d->w <= vp.w && d->y + d->h <= vp.h;
}

// The same for the window's own pixels: there SDL's 1:1 copy of a texture
// would put the pixels just where they are written.
static bool StraightRect(const PortDirect& t, const SDL_FRect& dst, SDL_Rect* d) {
    return WholeInViewport(dst, {0, 0, t.w, t.h}, d);
}

// SDL's software renderer stretches slowly; a whole-factor nearest scale is a
// row copy, so do it here and let SDL blit the result unscaled.
static bool DrawWholeFactor(SDL_Renderer* r, const uint32_t* pixels, int stride, int srcW, int srcH, int k,
                            const SDL_FRect& dst) {
    int w = srcW * k, h = srcH * k;
    SDL_Rect d;
    if (const PortDirect* t = PortDirectCurrent(); t && t->renderer == r && StraightRect(*t, dst, &d)) {
        PortRepeatScale(pixels, stride, srcW, srcH, k, PortDirectRow(*t, d.y) + d.x, t->pitch);
        return true;
    }
    if (!sUpscaleTex || sUpscaleW != w || sUpscaleH != h) {
        if (sUpscaleTex) SDL_DestroyTexture(sUpscaleTex);
        sUpscaleTex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        sUpscaleW = w;
        sUpscaleH = h;
    }
    void* out;
    int pitch;
    if (!sUpscaleTex || SDL_LockTexture(sUpscaleTex, nullptr, &out, &pitch) != 0) return false;
    PortRepeatScale(pixels, stride, srcW, srcH, k, static_cast<uint32_t*>(out), pitch / 4);
    SDL_UnlockTexture(sUpscaleTex);
    SDL_RenderCopyF(r, sUpscaleTex, nullptr, &dst);
    return true;
}


// Drawn beside the picture's rows as the sharp scale writes them straight
// into the window: a row is written whole while it is in the cache.
struct BesideRows {
    const PortDirect* t;
    const PortBandRows* bands;  // null: nothing beside
    int y0;                     // the picture's top row in the window
    bool done;
};
static BesideRows sBeside;

static void FillBesideRow(void* ctx, int y) {
    const BesideRows& b = *static_cast<const BesideRows*>(ctx);
    PortBandRowFill(*b.t, *b.bands, b.y0 + y);
}

// The sharp scale on SDL's software renderer in one pass of our own instead of
// a nearest and a linear stretch: the same pixels, drawn unscaled. Only for a whole-pixel destination inside
// the viewport, where SDL neither rounds nor clips the stretch.
static bool DrawOwnScale(SDL_Renderer* r, const uint32_t* pixels, int stride, int srcW, int srcH, int k,
                         const SDL_FRect& dst) {
    static SDL_Texture* tex;
    static int texW, texH;
    SDL_Rect vp;
    SDL_RenderGetViewport(r, &vp);
    SDL_Rect d;
    if (!WholeInViewport(dst, vp, &d)) return false;
    if (const PortDirect* t = PortDirectCurrent(); t && t->renderer == r && StraightRect(*t, dst, &d)) {
        const bool beside = sBeside.bands && sBeside.t == t && sBeside.y0 == d.y;
        PortSharpScale(pixels, stride, srcW, srcH, k, PortDirectRow(*t, d.y) + d.x, t->pitch, d.w, d.h,
                       beside ? FillBesideRow : nullptr, &sBeside);
        sBeside.done = beside;
        return true;
    }
    // One column more than is drawn: SDL's unscaled copy takes its
    // eight-bytes-at-a-time loop when both row skips are multiples of eight
    // and the destination is not 16-byte aligned (a picture at x = 150), but
    // the C library's copy when they are not, which is faster.
    if (!tex || texW != d.w || texH != d.h) {
        if (tex) SDL_DestroyTexture(tex);
        tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, d.w + 1, d.h);
        texW = d.w;
        texH = d.h;
    }
    const SDL_Rect drawn = {0, 0, d.w, d.h};
    void* out;
    int pitch;
    if (!tex || SDL_LockTexture(tex, &drawn, &out, &pitch) != 0) return false;
    PortSharpScale(pixels, stride, srcW, srcH, k, static_cast<uint32_t*>(out), pitch / 4, d.w, d.h);
    SDL_UnlockTexture(tex);
    SDL_RenderCopy(r, tex, &drawn, &d);
    return true;
}

// The w x h pixels at `out` but the rectangle d in `colour`.
static void FillRound(uint32_t* out, int words, int w, int h, const SDL_Rect& d, uint32_t colour) {
    for (int y = 0; y < h; y++) {
        uint32_t* row = out + size_t(y) * words;
        if (y < d.y || y >= d.y + d.h) {
            PortFillPixels(row, w, colour);
        } else {
            PortFillPixels(row, d.x, colour);
            PortFillPixels(row + d.x + d.w, w - d.x - d.w, colour);
        }
    }
}

// A picture on whole pixels and the whole viewport round it in `colour`, as
// one texture of our own: SDL's software renderer fills narrow rectangles
// slowly. The picture as DrawScaled draws it where DrawOwnScale would.
static bool DrawOwnScaleFilled(SDL_Renderer* r, const uint32_t* pixels, int stride, int srcW, int srcH,
                               FrameFilter filter, const SDL_FRect& dst, uint32_t colour) {
    int k = int(std::min(dst.w / srcW, dst.h / srcH));
    const bool whole = dst.w == float(k * srcW) && dst.h == float(k * srcH);
    if (!((filter == FILTER_PIXEL_ART && k >= 1 && !whole) || filter == FILTER_LINEAR) || !IsSoftwareRenderer(r))
        return false;
    if (filter == FILTER_LINEAR) k = 1;
    static SDL_Texture* tex;
    static int texW, texH;
    SDL_Rect vp;
    SDL_RenderGetViewport(r, &vp);
    SDL_Rect d;
    if (!WholeInViewport(dst, vp, &d)) return false;
    const PortDirect* t = PortDirectCurrent();
    if (t && t->renderer == r && t->w == vp.w && t->h == vp.h) {
        FillRound(PortDirectRow(*t, 0), t->pitch, vp.w, vp.h, d, colour);
        PortSharpScale(pixels, stride, srcW, srcH, k, t->px + size_t(d.y) * t->pitch + d.x, t->pitch, d.w, d.h);
        return true;
    }
    if (!tex || texW != vp.w || texH != vp.h) {
        if (tex) SDL_DestroyTexture(tex);
        tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, vp.w, vp.h);
        texW = vp.w;
        texH = vp.h;
    }
    void* locked;
    int pitch;
    if (!tex || SDL_LockTexture(tex, nullptr, &locked, &pitch) != 0) return false;
    auto* out = static_cast<uint32_t*>(locked);
    const int words = pitch / 4;
    FillRound(out, words, vp.w, vp.h, d, colour);
    PortSharpScale(pixels, stride, srcW, srcH, k, out + size_t(d.y) * words + d.x, words, d.w, d.h);
    SDL_UnlockTexture(tex);
    const SDL_Rect all = {0, 0, vp.w, vp.h};
    SDL_RenderCopy(r, tex, &all, &all);
    return true;
}

// Rows copied on the renderer's threads: a window's worth is more than one
// core's share of the memory's speed.
struct RowCopy {
    uint32_t* to;
    int toStride;
    const uint32_t* from;
    int fromStride, w;
};

static void StreamRows(void* ctx, int a, int b) {
    const RowCopy& c = *static_cast<const RowCopy*>(ctx);
    for (int y = a; y < b; y++) PortStreamPixels(c.to + size_t(y) * c.toStride, c.from + size_t(y) * c.fromStride, c.w);
}

static void CopyRows(void* ctx, int a, int b) {
    const RowCopy& c = *static_cast<const RowCopy*>(ctx);
    memcpy(c.to + size_t(a) * c.toStride, c.from + size_t(a) * c.fromStride, size_t(b - a) * c.w * sizeof(uint32_t));
}

// The HUD layer's pixels for this frame: drawn beside the copy of the
// picture into the window where there is one, else by DrawHudLayer.
static bool sHudLayerWanted, sHudLayerDrawn;

static bool HudLayerShown() { return PortPpuHudActive() && gPortHudW > 0 && gPortHudH > 0 && gPortHudScale > 0; }

static void RenderHudLayer(void*) {
    if (!sHudLayerWanted || sHudLayerDrawn) return;
    PortPpuRenderHud(PortHudBuffer(), true);  // nothing else writes the buffer
    sHudLayerDrawn = true;
}

// The canvas written straight into the window by the renderer (the sink it
// was given), and whether the last present's picture was only that copy.
static PortRowSink sSinkGiven;
static bool sCoveredFrame, sLastOnlyCopy;

void PortPresentBeforeRender() {
    gPortRowSink = sSinkGiven = {};
    PortDirect d;
    if (!sLastOnlyCopy || !PortDirectBegin(PortRenderer(), &d)) return;
    if (d.w != gPortScreen.width || d.h != gPortScreen.height) return;
    SDL_RenderFlush(d.renderer);  // nothing queued lands on the rows later
    gPortRowSink = sSinkGiven = {d.px, d.pitch, d.w, d.h};
}

// Draws part of a texture whose pixels are `pixels` (row stride `stride`,
// starting at the source rectangle). Pixel art is sharp at any size: nearest
// scaling to the largest whole factor into a target texture, then linear
// scaling of that to the destination, so only the last fraction of a pixel is
// blended.
static void DrawScaled(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect* src, int srcW, int srcH, const SDL_FRect& dst,
                       FrameFilter filter, const uint32_t* pixels, int stride) {
    int k = int(std::min(dst.w / srcW, dst.h / srcH));
    bool whole = dst.w == float(k * srcW) && dst.h == float(k * srcH);
    if (whole && k > 1 && filter != FILTER_LINEAR && IsSoftwareRenderer(r) &&
        DrawWholeFactor(r, pixels, stride, srcW, srcH, k, dst))
        return;
    // The linear filter is the sharp scale with no repeat.
    if (((filter == FILTER_PIXEL_ART && k >= 1 && !whole) || filter == FILTER_LINEAR) && IsSoftwareRenderer(r) &&
        DrawOwnScale(r, pixels, stride, srcW, srcH, filter == FILTER_LINEAR ? 1 : k, dst))
        return;
    SDL_Rect straight;
    const PortDirect* t = PortDirectCurrent();
    if (whole && k == 1 && t && t->renderer == r && StraightRect(*t, dst, &straight)) {
        // SDL's 1:1 copy of the texture is a copy of these rows, which the
        // renderer may have made already.
        RowCopy copy = {PortDirectRow(*t, straight.y) + straight.x, t->pitch, pixels, stride, srcW};
        const bool whole = sCoveredFrame && pixels == gPortFrame && stride == srcW && straight.x == 0 &&
                           straight.y == 0 && srcW == t->w && srcH == t->h;
        sLastOnlyCopy = whole;
        if (whole && gPortRowsSunk && sSinkGiven.px == copy.to && sSinkGiven.pitch == t->pitch &&
            sSinkGiven.w == srcW && sSinkGiven.h == srcH)
            RenderHudLayer(nullptr);
        else
            PortPpuRunRows(srcH, srcW, StreamRows, &copy, RenderHudLayer, nullptr);
        return;
    }
    Uploaded(tex);
    if (filter != FILTER_PIXEL_ART || k < 1 || whole) {
        SDL_SetTextureScaleMode(tex, filter == FILTER_LINEAR ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_RenderCopyF(r, tex, src, &dst);
        return;
    }
    int w = srcW * k, h = srcH * k;
    if (!sSharpTex || sSharpW != w || sSharpH != h) {
        if (sSharpTex) SDL_DestroyTexture(sSharpTex);
        sSharpTex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
        sSharpW = w;
        sSharpH = h;
    }
    if (!sSharpTex || SDL_SetRenderTarget(r, sSharpTex) != 0) {
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
        SDL_RenderCopyF(r, tex, src, &dst);
        return;
    }
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    SDL_RenderCopy(r, tex, src, nullptr);
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetTextureScaleMode(sSharpTex, SDL_ScaleModeLinear);
    SDL_RenderCopyF(r, sSharpTex, nullptr, &dst);
}

static void EnsureTexture(SDL_Renderer* r, int w, int h) {
    if (sTexture && sTextureW == w && sTextureH == h) return;
    if (sTexture) SDL_DestroyTexture(sTexture);
    sTexture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!sTexture) PortFatal("Could not create the frame texture: %s", SDL_GetError());
    sTextureW = w;
    sTextureH = h;
}

static PortMovieCrop sMovieCrop;

// The movie's skip prompt over the fitted picture, drawn at the picture's
// scale from a copy of the canvas.
static SDL_Texture* sSkipTex;
static int sSkipW, sSkipH;
static std::vector<uint32_t> sSkipBuf;

static void DrawSkipLayer(SDL_Renderer* r, const uint32_t* composite, int cw, int ch, const PortRectF& d) {
    sSkipBuf.assign(composite, composite + size_t(cw) * ch);
    int rect[4];
    if (!PortUiDrawSkipLayer(sSkipBuf.data(), cw, ch, rect)) return;
    if (!sSkipTex || sSkipW != cw || sSkipH != ch) {
        if (sSkipTex) SDL_DestroyTexture(sSkipTex);
        sSkipTex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, cw, ch);
        sSkipW = cw;
        sSkipH = ch;
    }
    if (!sSkipTex) return;
    SDL_UpdateTexture(sSkipTex, nullptr, sSkipBuf.data(), cw * int(sizeof(uint32_t)));
    SDL_SetTextureScaleMode(sSkipTex, SDL_ScaleModeNearest);
    float k = d.w / 240.0f;
    SDL_Rect src = {rect[0], rect[1], rect[2], rect[3]};
    SDL_FRect dst = {(rect[0] - gPortScreen.originX) * k + d.x, (rect[1] - gPortScreen.originY) * k + d.y, rect[2] * k,
                     rect[3] * k};
    SDL_RenderCopyF(r, sSkipTex, &src, &dst);
}

// The notice or frame-rate line at the top left, at a whole scale. The line
// is 512 pixels wide, so that a notice's reason is seen whole.
enum { NOTICE_W = 512, NOTICE_H = 14 };
static SDL_Texture* sNoticeTex;
static uint32_t sNoticeBuf[NOTICE_W * NOTICE_H];

static void DrawNoticeLine(SDL_Renderer* r, int viewH, float top) {
    memset(sNoticeBuf, 0, sizeof sNoticeBuf);
    float fps, logic;
    PortPaceRates(&fps, &logic);
    PortUiSetFps(fps, logic);
    int n = PortUiDrawNotice(sNoticeBuf, NOTICE_W, NOTICE_H);
    if (n <= 0) return;
    if (!sNoticeTex) {
        sNoticeTex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, NOTICE_W, NOTICE_H);
        if (!sNoticeTex) return;
        SDL_SetTextureBlendMode(sNoticeTex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sNoticeTex, SDL_ScaleModeNearest);
    }
    SDL_UpdateTexture(sNoticeTex, nullptr, sNoticeBuf, NOTICE_W * int(sizeof(uint32_t)));
    int k = viewH / 360 > 1 ? viewH / 360 : 1;
    SDL_Rect src = {0, 0, n, NOTICE_H};
    SDL_Rect dst = {4 * k, 4 * k + int(top), n * k, NOTICE_H * k};
    SDL_RenderCopy(r, sNoticeTex, &src, &dst);
}

// The held notices of files left unwritten, at the picture's own scale (to
// the next whole one, so their pixels stay square) so that their words are
// at least as large as the game's, wrapped to the window's width; returns the
// height they take below the viewport's top.
enum { UNSAVED_W = 512, UNSAVED_H = 160 };
static SDL_Texture* sUnsavedTex;
static uint32_t sUnsavedBuf[UNSAVED_W * UNSAVED_H];

static float DrawUnsavedNotices(SDL_Renderer* r, int viewW, float pictureScale) {
    if (!PortUiUnsavedShown()) return 0;
    const float k = pictureScale > 1 ? std::ceil(pictureScale - 0.01f) : 1;
    int maxW = int(float(viewW) / k) - 4;
    maxW = maxW > UNSAVED_W ? UNSAVED_W : maxW < 120 ? 120 : maxW;
    memset(sUnsavedBuf, 0, sizeof sUnsavedBuf);
    int w = 0, h = PortUiDrawUnsaved(sUnsavedBuf, UNSAVED_W, UNSAVED_H, maxW, &w);
    if (h <= 0 || w <= 0) return 0;
    if (!sUnsavedTex) {
        sUnsavedTex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, UNSAVED_W, UNSAVED_H);
        if (!sUnsavedTex) return 0;
        SDL_SetTextureBlendMode(sUnsavedTex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sUnsavedTex, SDL_ScaleModeNearest);
    }
    SDL_UpdateTexture(sUnsavedTex, nullptr, sUnsavedBuf, UNSAVED_W * int(sizeof(uint32_t)));
    SDL_Rect src = {0, 0, w, h};
    SDL_FRect dst = {2 * k, 2 * k, float(w) * k, float(h) * k};
    SDL_RenderCopyF(r, sUnsavedTex, &src, &dst);
    return 2 * k + float(h) * k;
}

static SDL_Texture* sOverlayTex;
static int sOverlayTexW;

// The screen panel's own layer, at the overlay scale, centred in the viewport.
static void DrawPanelOverlay(SDL_Renderer* r, int W, int H) {
    float scale = PortOverlayScale();
    if (!PortPpuOverlayActive() || scale <= 0 || !gPortOverlay) return;
    if (!sOverlayTex || sOverlayTexW != gPortOverlayW) {
        if (sOverlayTex) SDL_DestroyTexture(sOverlayTex);
        sOverlayTex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, gPortOverlayW, 160);
        sOverlayTexW = gPortOverlayW;
        if (!sOverlayTex) return;
        SDL_SetTextureBlendMode(sOverlayTex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sOverlayTex, SDL_ScaleModeNearest);
    }
    float w = gPortOverlayW * scale, h = 160 * scale;
    SDL_FRect d = {float(int((W - w) * 0.5f)), float(int((H - h) * 0.5f)), w, h};
    // At a whole scale the layer goes by its occupied spans, as the HUD does.
    const int k = int(scale);
    if (float(k) == scale) {
        static PortLayerStaging staging;
        const SDL_Rect di = {int(d.x), int(d.y), gPortOverlayW * k, 160 * k};
        PortDrawLayerSpans(r, &staging, sOverlayTex, gPortOverlay, gPortOverlayW, 160, k, di, W, H);
    } else {
        SDL_UpdateTexture(sOverlayTex, nullptr, gPortOverlay, gPortOverlayW * 4);
        SDL_RenderCopyF(r, sOverlayTex, nullptr, &d);
    }
    PortHdTextDraw(r, PORT_HD_LAYER_OVERLAY, d.x, d.y, scale);
}

// The HUD layer at its whole-number scale, centred, with the redrawn HUD's
// pictures and the redrawn digits and text around it.
static void DrawHudLayer(SDL_Renderer* r, int W, int H) {
    static SDL_Texture* tex;
    static int texW, texH;
    const int hw = gPortHudW, hh = gPortHudH, s = gPortHudScale;
    if (!HudLayerShown()) return;
    uint32_t* buf = PortHudBuffer();
    RenderHudLayer(nullptr);
    if (!tex || texW != hw || texH != hh) {
        if (tex) SDL_DestroyTexture(tex);
        tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, hw, hh);
        texW = hw;
        texH = hh;
        if (!tex) return;
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    }
    const int dw = hw * s, dh = hh * s;
    SDL_Rect d = {(W - dw) / 2, (H - dh) / 2, dw, dh};
    PortHdHudDraw(r, W, H);
    static PortLayerStaging staging;
    PortDrawLayerSpans(r, &staging, tex, buf, hw, hh, s, d, W, H, PortPpuHudRows(buf, hw, hh),
                       PortPpuHudRowGroups(buf, hw, hh));
    PortHdHudDrawSprites(r, W, H);
    PortHdHudDrawBar(r, W, H);
    PortHdHudDrawLabel(r, W, H);
    PortHdTextHudDigits(r, float(d.x), float(d.y), float(s));
    PortHdTextDraw(r, PORT_HD_LAYER_HUD, float(d.x), float(d.y), float(s));
}

// The post-processing look in place of the canvas texture: the processed
// picture, three times the canvas, drawn with linear filtering.
static bool DrawDiorama(SDL_Renderer* r, const uint32_t* composite, int cw, int ch, const SDL_FRect& dst) {
    static std::vector<uint8_t> mask;
    static SDL_Texture* tex;
    static int texW, texH;
    mask.resize(size_t(cw) * ch);
    PortPpuSpriteMask(mask.data());
    int w, h;
    const uint32_t* out = PortDioramaProcess(composite, mask.data(), cw, ch, &w, &h);
    if (out == composite) return false;
    if (!tex || texW != w || texH != h) {
        if (tex) SDL_DestroyTexture(tex);
        tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        texW = w;
        texH = h;
        if (!tex) return false;
    }
    SDL_UpdateTexture(tex, nullptr, out, w * int(sizeof(uint32_t)));
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_RenderCopyF(r, tex, nullptr, &dst);
    return true;
}

// The 240x160 GBA picture with margins beside it, on a cleared window unless
// the margins are filled whole; *lines is how many picture lines are shown.
// wholeWindow: the viewport is the whole window.
static PortRectF DrawFitted(SDL_Renderer* r, int W, int H, const uint32_t* composite, bool overlay, bool skipLayer,
                            bool wholeWindow, int* lines) {
    int stride = gPortScreen.width;
    float fitScale = PortFitScale();
    int style = PortSideStyleMark();
    bool cover = PortCoverActive(PortFrameCount()) && !(fitScale <= 0 && gPortScreen.wide);
    SDL_Rect src = {gPortScreen.originX, gPortScreen.originY, 240, 160};
    float s = PortFitPictureScale(float(W), float(H), 160, cover);
    PortRectF d = PortFitDest(float(W), float(H), 160, s);
    if (style == SIDE_STYLE_MOVIE && fitScale <= 0 && !overlay) {
        int top, bottom;
        if (PortMovieCropUpdate(&sMovieCrop, PortFrameCount(), composite, stride, src.x, src.y, &top, &bottom) &&
            bottom - top > 63) {
            src.y += top;
            src.h = bottom - top;
            s = PortFitPictureScale(float(W), float(H), float(src.h), false);
            d = PortFitDest(float(W), float(H), float(src.h), s);
        }
    }
    *lines = src.h;
    if (getenv("TAVRO_DBGSIDE")) {
        PortLog("side f%u style %d fit %.2f wide %d src %.0f,%.0f %.0fx%.0f", PortFrameCount(), style, fitScale,
                gPortScreen.wide, float(src.x), float(src.y), float(src.w), float(src.h));
    }
    // A screen without backgrounds shows its menu backdrop all round the
    // picture (below): on whole pixels nothing drawn there before shows.
    const bool backdrop = (REG_DISPCNT & 0x0F00) == 0 && gPortMenuBackground && !overlay;
    const bool sealed = backdrop && wholeWindow && d.x == std::floor(d.x) && d.y == std::floor(d.y) &&
                        d.w == std::floor(d.w) && d.h == std::floor(d.h);
    const bool reflect = (fitScale > 0 || style == SIDE_STYLE_PLAIN || style == SIDE_STYLE_BANDS ||
                          style == SIDE_STYLE_MOVIE) &&
                         !overlay && !sealed;
    // A flat picture's colour fills the side margins at its height (below).
    uint32_t flat;
    const bool sides = fitScale <= 0 && !sealed;
    const bool flatSides = sides && !overlay && style != SIDE_STYLE_MOVIE &&
                           PortPictureIsFlat(composite, stride, src.x, src.y, &flat);
    // Flat sides beside a picture as tall as the window leave no reflection
    // in sight.
    const bool reflectShown = reflect && !(flatSides && d.y <= 0 && d.y + d.h >= float(H));
    // Written straight, the clear leaves out the picture's opaque rectangle,
    // and the reflection, drawn there into all the margins, leaves nothing.
    const PortDirect* t = PortDirectCurrent();
    SDL_Rect whole;
    const bool straight = !sealed && t && t->renderer == r && wholeWindow &&
                          StraightRect(*t, {d.x, d.y, d.w, d.h}, &whole);
    if (straight) {
        if (!reflect) FillRound(PortDirectRow(*t, 0), t->pitch, t->w, t->h, whole, 0);
    } else if (!sealed) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
    // The edge bands, found first, paint over most of the reflection's rows
    // beside a scene with flat edges.
    const bool bands = sides && !overlay && style == SIDE_STYLE_BANDS;
    if (bands) FindEdgeBands(composite, stride, src, 3);
    // Straight, they are filled beside the picture's rows (below).
    static PortBandRows bandRows;
    if (bands && straight) EdgeBandRows(*t, src, d, flatSides, whole, &bandRows);
    if (reflectShown)
        DrawBlurredReflection(r, composite, stride, src, W, H, d, bands && straight ? &bandRows : nullptr);
    SDL_FRect dst = {d.x, d.y, d.w, d.h};
    const FrameFilter filter = gPortConfig.filter == PORT_FILTER_LINEAR ? FILTER_LINEAR : FILTER_PIXEL_ART;
    const uint32_t* picture = composite + size_t(src.y) * stride + src.x;
    const uint32_t backdropColour =
        gPortMenuBackground ? gPortMenuBackground[size_t(gPortScreen.originY) * stride + gPortScreen.originX] : 0;
    // Sealed: the margins hold the backdrop alone, drawn with the picture or below.
    const bool filled = sealed && DrawOwnScaleFilled(r, picture, stride, 240, src.h, filter, dst, backdropColour);
    sBeside = {t, bands && straight ? &bandRows : nullptr, straight ? whole.y : 0, false};
    if (!filled) DrawScaled(r, sTexture, &src, 240, src.h, dst, filter, picture, stride);
    const bool bandsBeside = sBeside.done;
    sBeside = {};
    if (skipLayer) DrawSkipLayer(r, composite, stride, gPortScreen.height, d);
    if (overlay) return d;
    if (sides) {
        if (bands && straight) {
            // The rows above and below the picture's, or all of them.
            for (int y = 0; y < t->h; y++)
                if (!bandsBeside || y < whole.y || y >= whole.y + whole.h) PortBandRowFill(*t, bandRows, y);
            DrawHeaderLeft(r, src, d);
        } else if (bands) {
            FillEdgeBands(r, src, d, W, flatSides);
            DrawHeaderLeft(r, src, d);
        } else if (style == SIDE_STYLE_GROUND) {
            DrawGroundFill(r, composite, stride, src, d, W);
        }
    }
    if (flatSides) {
        PortFillRect(r, 0, d.y, d.x, d.h, flat);
        PortFillRect(r, d.x + d.w, d.y, W - d.x - d.w, d.h, flat);
    } else if (sides && style != SIDE_STYLE_PLAIN && style != SIDE_STYLE_BANDS && style != SIDE_STYLE_GROUND &&
               style != SIDE_STYLE_MOVIE) {
        SideBar(r, Uploaded(sTexture), composite, stride, src.x, src.y, -1, d.y, s, 0, d.x, src.x);
        SideBar(r, sTexture, composite, stride, src.x + 224, src.y, 1, d.y, s, d.x + d.w, float(W), src.x + 239);
        if (style == SIDE_STYLE_FILE) {
            DrawEdgeBands(r, composite, stride, src, d, W, 3);
            DrawHeaderLeft(r, src, d);
        }
    }
    // A screen without backgrounds shows its menu backdrop around the picture.
    if ((REG_DISPCNT & 0x0F00) == 0 && gPortMenuBackground && !filled) {
        const uint32_t c = backdropColour;
        PortFillRect(r, 0, d.y, d.x, d.h, c);
        PortFillRect(r, d.x + d.w, d.y, W - d.x - d.w, d.h, c);
        PortFillRect(r, 0, 0, float(W), d.y, c);
        PortFillRect(r, 0, d.y + d.h, float(W), H - d.y - d.h, c);
    }
    return d;
}

static void DrawScanlines(SDL_Renderer* r, const PortRectF& d, int shownLines) {
    PortRectF rects[1440];
    uint8_t alpha;
    int n = PortScanlineRects(d, shownLines, gPortConfig.scanlines, rects, 1440, &alpha);
    if (n == 0) return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 0, alpha);
    for (int i = 0; i < n; i++) {
        SDL_FRect line = {rects[i].x, rects[i].y, rects[i].w, rects[i].h};
        SDL_RenderFillRectF(r, &line);
    }
}

// "TAVRO_OUTPUT_SHOT": the window's output at the listed frames, before it
// is shown.
static void OutputShot(SDL_Renderer* r, int w, int h) {
    unsigned frame = PortFrameCount();
    if (!PortFrameListed(getenv("TAVRO_OUTPUT_SHOT"), frame)) return;
    std::vector<uint32_t> pixels(size_t(w) * h);
    char name[32];
    snprintf(name, sizeof name, "out_%05u.bmp", frame);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_XRGB8888, pixels.data(), w * 4) != 0 ||
        !PortWriteBmp(PortConfigPath(name), pixels.data(), w, h, w))
        PortLog("shot: could not write %s: %s", name, SDL_GetError());
}

void PortPresent() {
    SDL_Renderer* r = PortRenderer();
    uint32_t* composite = PortCompositeBuffer();
    if (!r || !composite || !gPortFrame) return;
    int cw = gPortScreen.width, ch = gPortScreen.height;
    bool overlay = PortUiActive() != 0;
    PortHdHudPrepare(r);

    EnsureTexture(r, cw, ch);
    bool skipLayer = PortSideStyleMark() == 10 && PortFitScale() <= 0 && !overlay && !gPortScreen.wide &&
                     gPortConfig.narrowFit && (cw > 240 || ch > 160);
    PortUiSkipOwnLayer(skipLayer);
    if (gPortScreen.wide && PortUiDrawsNothing()) {
        // Nothing is drawn over the frame: it is shown as it is.
        composite = gPortFrame;
    } else {
        RowCopy frame = {composite, cw, gPortFrame, cw, cw};
        PortPpuRunRows(ch, cw, CopyRows, &frame);
        if (!gPortScreen.wide) PortMendSeams(composite, cw, ch, gPortScreen.originX, gPortScreen.originY);
        PortUiDraw(composite, cw, ch);
    }
    sTextureStale = composite;

    int outW, outH;
    if (SDL_GetRendererOutputSize(r, &outW, &outH) != 0) return;
    PortRectI v = PortAspectViewport(outW, outH, gPortConfig.aspect);
    float fitScale = PortFitScale();
    bool fit = (fitScale > 0 || (!gPortScreen.wide && gPortConfig.narrowFit)) && !overlay && (cw > 240 || ch > 160);
    PortRectF d = {};
    if (!fit) d = PortOutputRect(v.w, v.h, cw, ch, {fitScale, gPortWorldScale, gPortAutoScaleF, gPortConfig.scaleMode});
    // An opaque picture over the whole window leaves nothing to clear.
    const bool covered = !fit && fitScale <= 0 && !PortDioramaActive() && v.x == 0 && v.y == 0 && v.w == outW &&
                         v.h == outH && d.x == 0 && d.y == 0 && d.w == float(outW) && d.h == float(outH);
    if (!covered && !fit) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
    sCoveredFrame = covered;
    sLastOnlyCopy = false;
    SDL_Rect viewport = {v.x, v.y, v.w, v.h};
    SDL_RenderSetViewport(r, &viewport);
    PortDirect direct;
    PortDirectSet(PortDirectBegin(r, &direct) ? &direct : nullptr);
    sHudLayerWanted = !overlay && HudLayerShown();
    sHudLayerDrawn = false;

    int shownLines = ch;
    if (fit) {
        const bool wholeWindow = v.x == 0 && v.y == 0 && v.w == outW && v.h == outH;
        d = DrawFitted(r, v.w, v.h, composite, overlay, skipLayer, wholeWindow, &shownLines);
    } else {
        SDL_FRect dst = {d.x, d.y, d.w, d.h};
        if (fitScale > 0 && !overlay) {
            SDL_Rect gba = {gPortScreen.originX, gPortScreen.originY, 240, 160};
            DrawBlurredReflection(r, composite, cw, gba, v.w, v.h, d);
        }
        if (!(PortDioramaActive() && !overlay && DrawDiorama(r, composite, cw, ch, dst)))
            DrawScaled(r, sTexture, nullptr, cw, ch, dst, FrameScaleMode(fitScale > 0), composite, cw);
    }
    if (!overlay) {
        PortHdTextDraw(r, PORT_HD_LAYER_PICTURE, d.x, d.y, d.w / float(cw));
        DrawPanelOverlay(r, v.w, v.h);
        DrawHudLayer(r, v.w, v.h);
    }
    PortDirectSet(nullptr);
    sTextureStale = nullptr;
    gPortRowsSunk = 0;
    // One dark line per shown picture line.
    DrawScanlines(r, d, shownLines);
    const float pictureScale = fit ? d.w / 240.0f : d.w / float(cw);
    DrawNoticeLine(r, v.h, DrawUnsavedNotices(r, v.w, pictureScale));

    SDL_RenderSetViewport(r, nullptr);
    PortRecordFrame(r, PortFrameCount());
    OutputShot(r, outW, outH);
    SDL_RenderPresent(r);
}
