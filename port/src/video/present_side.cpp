// Margin painters of the fitted picture and the marks the game sets for them.
#include "video/present_side.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "port/config.h"
#include "port/frame.h"
#include "port/game.h"
#include "port/ppu.h"
#include "port/present_hooks.h"
#include "port/wideview.h"
#include "video/present_direct.h"
#include "video/present_side_rules.h"

// Paints the margins beside the fitted picture: a blurred reflection, side bars chosen by the
// style last set, and one-colour bands that continue single picture lines outward. Pixels go
// straight into the window when a PortDirect for the same renderer is current, and through SDL
// otherwise. FindEdgeBands leaves its result in sBands, which FillEdgeBands and EdgeBandRows then
// read, so it has to run before them. Textures, lookups and copies of the last input stay in
// statics from call to call, so an unchanged frame costs little; a change of size rebuilds them.
static int sSideStyle = 0;
// Compared with a bar's side, negative for left and positive for right; MenuBar draws the tab rows
// only on the side that matches.
static int sMenuPanelSide = -1;
// As an unsigned frame number this lies 65536 before frame 0, so no cover seems to have just begun
// at the start.
static uint32_t sCoverFrom = 0xFFFF0000u;
// Non-zero only while DrawGroundFill finds its bands; every other caller of FindEdgeBands passes 0
// on.
static uint32_t sBandGround;
// Index 0 is the left margin and 1 the right, then one entry for each of the 160 picture lines.
// The content stays until the next search or PortEdgeBandsForget.
static PortEdgeBands sBands;
static uint8_t* sBandMask;  // sprite coverage of the canvas

void PortSideStyle(int style) { sSideStyle = style; }
// Clears the flags of both sides, so a fill before the next FindEdgeBands draws nothing.
void PortEdgeBandsForget() { sBands = {}; }
void PortMenuPanelSide(int side) { sMenuPanelSide = side; }
void PortCoverIntro() { sCoverFrom = PortFrameCount(); }

int PortSideStyleMark() { return sSideStyle; }
bool PortCoverActive(uint32_t frame) { return PortCoverWindow(frame, sCoverFrom); }
// Backdates the start by 180 frames. The subtraction may wrap: at frame 100 it gives 2^32 - 80,
// and the unsigned difference to the current frame is still 180.
void PortCoverForget() { sCoverFrom = PortFrameCount() - 180u; }

void PortFillRect(SDL_Renderer* r, float x, float y, float w, float h, uint32_t colour) {
    if (w <= 0 || h <= 0) return;
    // The direct target counts only when it belongs to this renderer; a fill meant for another one
    // must go through SDL.
    if (const PortDirect* d = PortDirectCurrent(); d && d->renderer == r) {
        PortDirectFill(*d, x, y, w, h, colour);
        return;
    }
    // Blending is off and alpha fixed at 255, so the top byte of the colour has no effect:
    // 0x00123456 fills with red 0x12, green 0x34, blue 0x56.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, Uint8(colour >> 16), Uint8(colour >> 8), Uint8(colour), 255);
    SDL_FRect rect = {x, y, w, h};
    SDL_RenderFillRectF(r, &rect);
}

static SDL_Texture* sReflectTex;
static uint32_t sReflectBuf[320 * 180];

// The reflection at the size it is shown, kept only for the margins: SDL's
// software stretch of a whole window is slow, a 1:1 copy of the margins is not.
// It goes to a texture of the window's size, or straight into the window
// from a buffer of ours.
struct ShownReflection {
    // Used by sShown only; sStraight keeps its pixels in px and leaves this null.
    SDL_Texture* tex;
    std::vector<uint32_t> px;  // the straight path's copy, outW pixels a row
    int w, h;
    PortRectI rects[4];
    int count;
    // False forces a refill. Each path clears the other's flag when it draws, because a change in
    // the reflection is reported for one call only and the idle copy would miss it.
    bool valid;
};
static ShownReflection sShown, sStraight;
static std::vector<int> sColumnOf, sLineOf;
static int sLookupW, sLookupH;

static bool IsSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The reflection's source column and line of each output column and line.
static void ReflectionLookups(int outW, int outH) {
    // Both paths share these tables, which depend on the output size alone, so moving the picture
    // does not rebuild them.
    if (sLookupW == outW && sLookupH == outH) return;
    sColumnOf.resize(size_t(outW));
    sLineOf.resize(size_t(outH));
    for (int x = 0; x < outW; x++) sColumnOf[size_t(x)] = PortStretchSource(x, 320, outW);
    for (int y = 0; y < outH; y++) sLineOf[size_t(y)] = PortStretchSource(y, 180, outH);
    sLookupW = outW;
    sLookupH = outH;
}

// Margin m of the reflection at the output's size into `to`, m's top left
// pixel, `pitch` pixels a row.
static void EnlargeMargin(const PortRectI& m, uint32_t* to, int pitch) {
    // The column table is shifted by m.x once, so x below counts from the margin's own left edge;
    // lines add m.y instead.
    const int* column = sColumnOf.data() + m.x;
    for (int y = 0; y < m.h; y++, to += pitch) {
        const uint32_t* from = sReflectBuf + sLineOf[size_t(m.y + y)] * 320;
        for (int x = 0; x < m.w; x++) to[x] = from[column[x]];
    }
}

// The margins of the picture at `picture`; true when they differ from those
// kept in s, which then must be filled again.
static bool MarginsMoved(const ShownReflection& s, const PortRectF& picture, PortRectI rects[4], int* n) {
    *n = PortMarginRects(picture, s.w, s.h, rects);
    // The count is compared before the rectangles, so memcmp looks only at entries both lists
    // hold. The caller gets rects and n even when nothing moved, as it draws from them.
    return !s.valid || *n != s.count || memcmp(rects, s.rects, sizeof(PortRectI) * size_t(*n)) != 0;
}

// Returns false when the texture cannot be made or locked. The caller then marks the copy invalid
// and lets SDL stretch the small reflection, so a half-filled texture is not taken for a finished
// one.
static bool DrawShownReflection(SDL_Renderer* r, bool changed, int outW, int outH, const PortRectF& picture) {
    ShownReflection& s = sShown;
    // A missing texture is tried again on each call, even at the same size. A new one holds no
    // picture yet, hence valid is cleared.
    if (!s.tex || s.w != outW || s.h != outH) {
        if (s.tex) SDL_DestroyTexture(s.tex);
        s.tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, outW, outH);
        s.w = outW;
        s.h = outH;
        s.valid = false;
        if (!s.tex) return false;
    }
    ReflectionLookups(outW, outH);
    PortRectI rects[4];
    int n;
    if (MarginsMoved(s, picture, rects, &n) || changed) {
        for (int i = 0; i < n; i++) {
            const PortRectI& m = rects[i];
            const SDL_Rect area = {m.x, m.y, m.w, m.h};
            void* pixels;
            int pitch;
            if (SDL_LockTexture(s.tex, &area, &pixels, &pitch) != 0) return false;
            // SDL gives the pitch in bytes, EnlargeMargin counts in pixels of four bytes.
            EnlargeMargin(m, static_cast<uint32_t*>(pixels), pitch / 4);
            SDL_UnlockTexture(s.tex);
            s.rects[i] = m;
        }
        s.count = n;
        s.valid = true;
    }
    for (int i = 0; i < n; i++) {
        const SDL_Rect m = {rects[i].x, rects[i].y, rects[i].w, rects[i].h};
        SDL_RenderCopy(r, s.tex, &m, &m);
    }
    return true;
}

// The same pixels written straight into the window.
static void DrawStraightReflection(const PortDirect& d, bool changed, const PortRectF& picture,
                                   const PortBandRows* later) {
    ShownReflection& s = sStraight;
    if (s.w != d.w || s.h != d.h) {
        s.px.assign(size_t(d.w) * d.h, 0);
        s.w = d.w;
        s.h = d.h;
        s.valid = false;
    }
    ReflectionLookups(d.w, d.h);
    PortRectI rects[4];
    int n;
    if (MarginsMoved(s, picture, rects, &n) || changed) {
        for (int i = 0; i < n; i++) {
            EnlargeMargin(rects[i], s.px.data() + size_t(rects[i].y) * d.w + rects[i].x, d.w);
            s.rects[i] = rects[i];
        }
        s.count = n;
        s.valid = true;
    }
    for (int i = 0; i < n; i++) {
        const PortRectI& m = rects[i];
        // Rows the later bands and picture cover completely are left out, as they would be
        // overwritten. The kept copy still holds them, so they can be shown as soon as the bands
        // change.
        for (int y = m.y; y < m.y + m.h; y++)
            if (!later || !PortBandRowsCover(*later, y, m.x, m.x + m.w))
                memcpy(PortDirectRow(d, y) + m.x, s.px.data() + size_t(y) * d.w + m.x, size_t(m.w) * 4);
    }
}

// Whether the region src of the canvas and the output's size are those of the
// last call; a copy of the region is kept for the next.
static bool ReflectedUnchanged(const uint32_t* canvas, int stride, const SDL_Rect& src, int outW, int outH) {
    static std::vector<uint32_t> kept;
    static int key[6];
    const int now[6] = {src.x, src.y, src.w, src.h, outW, outH};
    const size_t w = size_t(std::max(src.w, 0));
    // The size check goes with the key: the row comparisons below may only read a copy that has
    // the region's dimensions.
    bool same = std::equal(now, now + 6, key) && kept.size() == w * size_t(std::max(src.h, 0));
    if (!same) {
        std::copy(now, now + 6, key);
        kept.resize(w * size_t(std::max(src.h, 0)));
    }
    for (int y = 0; y < src.h; y++) {
        const uint32_t* line = canvas + size_t(src.y + y) * stride + src.x;
        uint32_t* copy = kept.data() + size_t(y) * w;
        // Once one row differs the rest are copied without comparing. With a first change in row
        // 40, rows 0 to 39 are compared and kept, and row 40 and all after it are copied.
        if (same && memcmp(copy, line, w * 4) == 0) continue;
        same = false;
        memcpy(copy, line, w * 4);
    }
    return same;
}

// Tries three ways in turn: straight into the window, a window-sized texture for a software
// renderer, and a 320 x 180 texture stretched by SDL. The averages are shared by all three; only
// the first honours `later`.
void DrawBlurredReflection(SDL_Renderer* r, const uint32_t* canvas, int stride, const SDL_Rect& src, int outW, int outH,
                           const PortRectF& picture, const PortBandRows* later) {
    // Averaged again only when the region changed, enlarged again only when
    // the averages did.
    static PortReflectionGrid last;
    static bool enlarged;
    bool changed = false;
    if (!ReflectedUnchanged(canvas, stride, src, outW, outH) || !enlarged) {
        PortReflectionGrid g;
        PortReflectionAverages(canvas, stride, src.x, src.y, src.w, src.h, outW, outH, &g);
        // A changed canvas can still average to the same grid, and then neither the enlarging nor
        // the margin copies are done again. The first call counts as changed, since `last` holds
        // nothing yet.
        changed = !enlarged || memcmp(&g, &last, sizeof g) != 0;
        if (changed) {
            PortReflectionEnlarge(g, sReflectBuf);
            last = g;
            enlarged = true;
        }
    }
    const PortDirect* d = PortDirectCurrent();
    // The size must match too, because the margins are laid out for outW x outH and written by row
    // and column of the target.
    if (d && d->renderer == r && d->w == outW && d->h == outH) {
        sShown.valid = false;
        DrawStraightReflection(*d, changed, picture, later);
        return;
    }
    sStraight.valid = false;
    if (outW > 0 && outH > 0 && IsSoftware(r) && DrawShownReflection(r, changed, outW, outH, picture)) return;
    // Also reached when the window-sized copy failed part way, so it must be filled anew before
    // its next use.
    sShown.valid = false;
    // Elsewhere SDL stretches the reflection itself, uploaded when it changed.
    static bool uploaded;
    if (!sReflectTex) {
        sReflectTex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 180);
        if (!sReflectTex) return;
        SDL_SetTextureScaleMode(sReflectTex, SDL_ScaleModeNearest);
        uploaded = false;
    }
    if (changed || !uploaded) {
        SDL_UpdateTexture(sReflectTex, nullptr, sReflectBuf, 320 * 4);
        uploaded = true;
    }
    SDL_RenderCopy(r, sReflectTex, nullptr, nullptr);
}

static SDL_Texture* sMenuSideTex[2];
static int sMenuSideW[2];
static SDL_Texture* sFadeSideTex[2];
static int sFadeSideW[2];
// Scratch for one bar at a time, packed at the bar's own width rather than 2560. The clamps on fw
// keep it in bounds, and each bar uploads it before the next one writes.
static uint32_t sColumnBuf[2560 * 160];

// Whether the screen draws its menu background only; the game answers it.
static bool MenuBackgroundOnly() {
    const PortGame* g = gPortGameCalls;
    return g && g->menuBackgroundOnly && g->menuBackgroundOnly();
}

// A streaming texture of w x 160 for one side, re-created when w changes.
static SDL_Texture* SideTexture(SDL_Renderer* r, SDL_Texture** tex, int* width, int w) {
    // Null when creation fails; the bar then reports false and SideBar goes on to its simpler
    // styles.
    if (*tex && *width == w) return *tex;
    if (*tex) SDL_DestroyTexture(*tex);
    *tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, 160);
    *width = w;
    return *tex;
}

static void RenderMarginColumns(SDL_Renderer* r, SDL_Texture* tex, int fw, int side, float px, float y, float scale,
                                float limit) {
    // Set on every draw, so a changed filter setting takes effect without re-creating the texture.
    SDL_SetTextureScaleMode(tex, gPortConfig.filter == PORT_FILTER_LINEAR ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    for (int i = 0; i < fw; i++) {
        int x0, x1;
        PortMarginColumnSpan(i, fw, side, px, scale, &x0, &x1);
        // Empty spans are skipped. On the right, columns starting at or past the limit are
        // dropped, while one that straddles it is drawn whole.
        if (x1 <= x0 || (side > 0 && x0 >= limit)) continue;
        SDL_Rect s = {i, 0, 1, 160};
        SDL_FRect d = {float(x0), y, float(x1 - x0), 160 * scale};
        SDL_RenderCopyF(r, tex, &s, &d);
    }
}

// Styles 0 (with a header), 4 and 5: the menu's background continued.
static bool MenuBar(SDL_Renderer* r, const uint32_t* canvas, int stride, int ox, int oy, int side, float dy,
                    float scale, float x0, float x1) {
    if (!gPortMenuBackground || !gPortFrame) return false;
    // One column more than the margin needs: 100 pixels at scale 3 give ceil(33.3) + 1 = 35. The
    // upper clamp is the width sColumnBuf has room for.
    int fw = std::clamp(int(std::ceil((x1 - x0) / scale)) + 1, 1, 2560);
    int k = side < 0 ? 0 : 1;
    if (!SideTexture(r, &sMenuSideTex[k], &sMenuSideW[k], fw)) return false;
    PortMenuStripSource src = {gPortMenuBackground, gPortFrame, canvas, stride, ox, oy};
    bool sliding = sSideStyle == SIDE_STYLE_MENU && PortMenuSliding() && !MenuBackgroundOnly();
    PortMenuColumns(src, side, fw, sSideStyle, sMenuPanelSide, sliding, sColumnBuf);
    const bool tabs = sSideStyle == SIDE_STYLE_MENU && side == sMenuPanelSide;
    for (int i = 0; i < fw; i++) {
        // Distance from the picture, 0 for the column touching it. On the left the buffer runs
        // towards the picture, so with fw = 35 column 34 has distance 0.
        int d = side < 0 ? fw - 1 - i : i;
        for (int y = 0; y < 16 && side < 0; y++)
            if (uint32_t p = PortMenuHeaderPixelAt(y, d)) sColumnBuf[y * fw + i] = p;
        // The tab rows; the gaps between line 16 and the tab's last row take
        // the colour of line 16.
        int last = -1;
        // Indexed by the line itself, so entries 0 to 15 stay unused.
        bool tab[32] = {};
        for (int y = 16; y < 32 && tabs; y++)
            if (uint32_t p = PortMenuTabPixel(y, d, side)) {
                sColumnBuf[y * fw + i] = p;
                tab[y] = true;
                last = y;
            }
        for (int y = 17; y < last; y++)
            if (!tab[y]) sColumnBuf[y * fw + i] = sColumnBuf[16 * fw + i];
    }
    SDL_UpdateTexture(sMenuSideTex[k], nullptr, sColumnBuf, fw * 4);
    // The left bar is placed from the picture's left edge, x1; the right bar from the same edge
    // found backwards, 240 source pixels before x0.
    float px = side < 0 ? x1 : x0 - 240 * scale;
    RenderMarginColumns(r, sMenuSideTex[k], fw, side, px, dy, scale, x1);
    return true;
}

// Styles 6, 7 and 11: column strips beside the picture.
static bool StripBar(SDL_Renderer* r, int ox, int oy, int side, float dy, float scale, float x0, float x1) {
    if (!gPortMenuBackground) return false;
    int fw = std::clamp(int(std::ceil((x1 - x0) / scale)), 1, 2560);
    int k = side < 0 ? 0 : 1;
    if (!SideTexture(r, &sFadeSideTex[k], &sFadeSideW[k], fw)) return false;
    // Has to come before PortStripColumns, which is handed PortNarrowSidePixel to read from; the
    // fade style does without this step.
    if (sSideStyle != SIDE_STYLE_MENU_FADE) PortNarrowSidesFinish();
    PortStripColumns(gPortMenuBackground, gPortScreen.width, ox, oy, side, fw, sSideStyle, PortNarrowSidePixel,
                     sColumnBuf);
    for (int i = 0; i < fw && side < 0; i++)
        for (int y = 0; y < 16; y++)
            if (uint32_t p = PortMenuHeaderPixel(y, fw - 1 - i)) sColumnBuf[y * fw + i] = p;
    SDL_UpdateTexture(sFadeSideTex[k], nullptr, sColumnBuf, fw * 4);
    float px = side < 0 ? x1 : x0 - 240 * scale;
    RenderMarginColumns(r, sFadeSideTex[k], fw, side, px, dy, scale, x1);
    return true;
}

void SideBar(SDL_Renderer* r, SDL_Texture* frame, const uint32_t* canvas, int stride, int sx, int sy, int side,
             float dy, float scale, float x0, float x1, int edgeColumn) {
    if (x1 - x0 <= 0) return;
    float h = 160 * scale;
    // On the right sx is the start of the picture's last 16 columns, so 224 less gives its left
    // edge: sx = 264 means ox = 40.
    int ox = side < 0 ? sx : sx - 224;
    bool menu = sSideStyle == SIDE_STYLE_MENU || sSideStyle == SIDE_STYLE_ALLMAP ||
                (sSideStyle == SIDE_STYLE_HEADER && PortMenuHeaderPixel(4, 0));
    // A bar that cannot be drawn returns false and control falls through, in the end to the
    // stretched edge column.
    if (menu && MenuBar(r, canvas, stride, ox, sy, side, dy, scale, x0, x1)) return;
    bool strips = sSideStyle == SIDE_STYLE_MENU_FADE || sSideStyle == SIDE_STYLE_DEFAULT ||
                  sSideStyle == SIDE_STYLE_FILE;
    if (strips && StripBar(r, ox, sy, side, dy, scale, x0, x1)) return;
    if (sSideStyle == SIDE_STYLE_NOTICE) {
        uint32_t c = PortEdgeDominantColour(canvas, stride, ox, sy);
        PortFillRect(r, x0, dy, x1 - x0, h, c);
        return;
    }
    if (sSideStyle == SIDE_STYLE_LANGUAGE) {
        // Twenty bands of 8 lines make up the 160; each entry is the block row whose edge tile
        // fills that band.
        int chosen[20];
        PortCalmBlocks(canvas, stride, ox, sy, side, chosen);
        float step = 16 * scale, th = 8 * scale;
        SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
        for (int b = 0; b < 20; b++) {
            SDL_Rect s = {side < 0 ? ox : ox + 224, sy + chosen[b] * 8, 16, 8};
            for (int n = 0;; n++) {
                // Outward from the picture; the tile next to it mirrors the edge.
                float tx = side < 0 ? x1 - (n + 1) * step : x0 + n * step;
                // Stops at the first tile wholly outside the margin. On the left with x0 = 0, x1 =
                // 100 and step = 48, tiles start at 52, 4 and -44; the next, at -92, ends the
                // loop.
                if ((side < 0 && tx + step <= x0) || (side > 0 && tx >= x1)) break;
                SDL_FRect d = {tx, dy + b * th, step, th};
                // Every second tile is mirrored, starting with the one at the picture, so equal
                // columns meet at each seam.
                SDL_RenderCopyExF(r, frame, &s, &d, 0, nullptr, n % 2 == 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            }
        }
        return;
    }
    // The other styles stretch the picture's edge column over the band.
    SDL_Rect s = {edgeColumn, sy, 1, 160};
    SDL_FRect d = {x0, dy, x1 - x0, h};
    // Nearest keeps the neighbouring canvas columns from being blended into the one that is
    // stretched.
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
    SDL_RenderCopyF(r, frame, &s, &d);
}

void FindEdgeBands(const uint32_t* canvas, int stride, const SDL_Rect& src, int minBlock) {
    // Allocated on first use and kept. If that fails the search still runs, with a null mask.
    if (!sBandMask) sBandMask = new (std::nothrow) uint8_t[2560 * 1440];
    if (sBandMask) PortPpuSpriteMask(sBandMask);
    PortEdgeBandLines(&sBands, canvas, stride, src.x, src.y, sBandMask, PortNarrowEdgeKind, sSideStyle, sBandGround,
                      minBlock);
}

// Calls fn(x, y, w, h, colour) for each rectangle the bands fill.
template <class Fn>
static void ForEachBandRect(const SDL_Rect& src, const PortRectF& dst, int outW, bool covered, Fn fn) {
    // Both axes use the horizontal scale, and a band runs from the window's edge to the picture's.
    float k = dst.w / float(src.w), right = dst.x + dst.w;
    for (int y = 0; y < 160; y++) {
        float y0 = std::floor(y * k + dst.y - 0.5f) + 1, y1 = std::floor((y + 1) * k + dst.y - 0.5f) + 1;
        // When covered, only lines reaching above or below dst are still filled; a line that
        // rounds to no rows is tested as if it had one.
        if (covered && y0 >= dst.y && y0 + std::max(y1 - y0, 1.0f) <= dst.y + dst.h) continue;
        if (sBands.band[0][y]) fn(0.0f, y0, dst.x, y1 - y0, sBands.colour[0][y]);
        if (sBands.band[1][y]) fn(right, y0, outW - right, y1 - y0, sBands.colour[1][y]);
    }
}

// Draws whatever the last FindEdgeBands left, so src must be the region that search was given.
void FillEdgeBands(SDL_Renderer* r, const SDL_Rect& src, const PortRectF& dst, int outW, bool covered) {
    ForEachBandRect(src, dst, outW, covered,
                    [&](float x, float y, float w, float h, uint32_t c) { PortFillRect(r, x, y, w, h, c); });
}

void DrawEdgeBands(SDL_Renderer* r, const uint32_t* canvas, int stride, const SDL_Rect& src, const PortRectF& dst,
                   int outW, int minBlock, bool covered) {
    FindEdgeBands(canvas, stride, src, minBlock);
    FillEdgeBands(r, src, dst, outW, covered);
}

void EdgeBandRows(const PortDirect& t, const SDL_Rect& src, const PortRectF& dst, bool covered, const SDL_Rect& picture,
                  PortBandRows* out) {
    // Every row starts as an empty span, x0 equal to x1, which both the cover test and the fill
    // pass over.
    for (auto& side : out->side) side.assign(size_t(t.h), {0, 0, 0});
    out->picture = picture;
    // As PortFillRect fills straight; a later band on a row takes it (one
    // side's bands all span the same columns).
    ForEachBandRect(src, dst, t.w, covered, [&](float x, float y, float w, float h, uint32_t c) {
        SDL_Rect a;
        if (w <= 0 || h <= 0 || !PortDirectFillArea(t, x, y, w, h, &a)) return;
        // Left bands start at exactly 0 and right ones at the picture's right edge, so x > 0 tells
        // the sides apart.
        auto& side = out->side[x > 0];
        for (int row = a.y; row < a.y + a.h; row++) side[size_t(row)] = {a.x, a.x + a.w, c & 0xFFFFFFu};
    });
}

bool PortBandRowsCover(const PortBandRows& b, int y, int x0, int x1) {
    if (y < 0 || size_t(y) >= b.side[0].size()) return false;
    const SDL_Rect& p = b.picture;
    const PortBandRows::Span spans[3] = {
        b.side[0][size_t(y)], b.side[1][size_t(y)],
        p.w > 0 && y >= p.y && y < p.y + p.h ? PortBandRows::Span{p.x, p.x + p.w, 0} : PortBandRows::Span{0, 0, 0}};
    // From x0 through whichever span holds it, three at most.
    int at = x0;
    // Spans are not in left-to-right order, hence the repeats. For left 0-240, right 1680-1920 and
    // picture 240-1680, the first pass gets from 0 to 1680 and the second to 1920.
    for (int pass = 0; pass < 3 && at < x1; pass++)
        for (const auto& s : spans)
            if (at >= s.x0 && at < s.x1) at = s.x1;
    return at >= x1;
}

// The row is not checked here: y must lie within the height EdgeBandRows was given.
void PortBandRowFill(const PortDirect& t, const PortBandRows& b, int y) {
    uint32_t* row = PortDirectRow(t, y);
    for (const auto& side : b.side)
        if (const auto& s = side[size_t(y)]; s.x1 > s.x0) PortFillPixels(row + s.x0, s.x1 - s.x0, s.colour);
}

void DrawHeaderLeft(SDL_Renderer* r, const SDL_Rect& src, const PortRectF& dst) {
    float k = dst.w / float(src.w);
    // The margin's width in source pixels, rounded up: 250 at scale 6 gives 42 columns, the
    // outermost only partly visible.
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
            // Columns count outward from the picture, so d = 0 ends at its left edge and larger d
            // lie further left; neighbours share a rounded edge as the band lines do.
            float x0 = std::floor(dst.x - (d + 1) * k - 0.5f) + 1, x1 = std::floor(dst.x - d * k - 0.5f) + 1;
            PortFillRect(r, x0, y0, x1 - x0, y1 - y0, p);
        }
    }
}

void DrawGroundFill(SDL_Renderer* r, const uint32_t* canvas, int stride, const SDL_Rect& src, const PortRectF& dst,
                    int outW) {
    uint32_t ground = PortGroundColour(canvas, stride, src.x, src.y);
    float right = dst.x + dst.w;
    // The order matters, as each step paints over the one before: ground, bands, long edge runs,
    // then the header.
    PortFillRect(r, 0, dst.y, dst.x, dst.h, ground);
    PortFillRect(r, right, dst.y, outW - right, dst.h, ground);
    sBandGround = ground;
    DrawEdgeBands(r, canvas, stride, src, dst, outW, 6);
    // Reset at once, or later band searches for other styles would still be given this ground
    // colour.
    sBandGround = 0;
    float k = dst.w / float(src.w);
    for (int y = 0; y < 160; y++) {
        // Only the top 24 and bottom 24 lines are looked at, 0 to 23 and 136 to 159.
        if (y >= 24 && y <= 135) continue;
        const uint32_t* line = canvas + size_t(src.y + y) * stride + src.x;
        int L = PortEdgeRun(line, 0, 1), R = PortEdgeRun(line, 239, -1);
        float y0 = std::floor(y * k + dst.y - 0.5f) + 1, y1 = std::floor((y + 1) * k + dst.y - 0.5f) + 1;
        // A run of 80 or more from just one edge is carried to the opposite margin: L = 200 and R
        // = 40 paints the right margin in the left edge's colour. When both or neither are that
        // long, the line keeps its ground or band.
        if (L >= 80 && R < 80)
            PortFillRect(r, right, y0, outW - right, y1 - y0, line[0]);
        else if (R >= 80 && L < 80)
            PortFillRect(r, 0, y0, dst.x, y1 - y0, line[239]);
    }
    DrawHeaderLeft(r, src, dst);
}
