// View size and window mode.
#include "video/window.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "port/config.h"
#include "port/ppu.h"
#include "system/startup.h"

// Derives the canvas size and the picture, overlay and HUD scales from the renderer's output size
// and the configuration. PortComputeView does the arithmetic and writes only to its result;
// UpdateResolution feeds it and publishes the values in the globals and static scales.
// PortVideoApplyConfig changes the window mode before it reads the output size.
int gPortOverlayW = 240;
int gPortWorldScale;
int gPortHudScale, gPortHudW, gPortHudH;

static int sAutoScale;
static float sFitScale;
static float sOverlayScale;
// A fit request lasts for one update: UpdateResolution moves sFitMark into sFit and clears it, so
// PortFitScreen must be called again before each update that should stay fitted.
static int sFitMark, sFit;

float PortFitScale() { return sFitScale; }
float PortOverlayScale() { return sOverlayScale; }
void PortFitScreen() { sFitMark = 1; }

static int MinInt(int a, int b) { return a < b ? a : b; }

// Returns 0 with an otherwise empty view when the automatic mode has no usable size. A fixed view
// ignores W and H and leaves the scales at 0.
int PortComputeView(int W, int H, int fit, PortView* v) {
    *v = PortView{};
    bool automatic = gPortConfig.viewMode == PORT_VIEW_AUTO;
    v->overlayW = 240;
    if (automatic) {
        if (W <= 0 || H <= 0) return 0;
        static const float kRatio[5] = {0, 1.7777778f, 2.3333333f, 2.3333333f, 3.5555556f};
        int aspect = gPortConfig.aspect;
        if (aspect == 1 || aspect == 2) {
            // Aspects 1 and 2 cap the width: with aspect 1, 2560x1080 is narrowed to 1920x1080.
            W = MinInt(W, int(kRatio[aspect] * H + 0.5f));
        } else if (aspect == 3 || aspect == 4) {
            // Aspects 3 and 4 set a least width-to-height ratio by cutting the height: with aspect
            // 3, 1920x1080 becomes 1920x823.
            if (W < int(H * kRatio[aspect] + 0.5f)) H = int(W / kRatio[aspect] + 0.5f);
        }
        PortConfigAutoView(W, H, &v->canvasW, &v->canvasH, &v->autoScale);
        // The largest scale at which 240x160 fits whole. For 1920x1080 it is min(8, 6.75) = 6.75,
        // so the overlay is ceil(284.4) = 285 wide, then made even at 286.
        float s = std::fmin(W / 240.0f, H / 160.0f);
        int ow = int(std::ceil(W / s));
        ow = ow < 240 ? 240 : ow > 2560 ? 2560 : ow;
        if ((ow & 1) && ow < 2560) ow++;
        v->overlayW = ow;
        v->overlayScale = s;
        if (fit) {
            v->canvasW = MinInt(int(std::ceil(W / s)), 2560);
            v->canvasH = 160;
            v->fitScale = s;
            v->autoScale = 0;
        }
    } else {
        PortConfigView(gPortConfig.viewMode, &v->canvasW, &v->canvasH);
    }
    if (automatic && !fit && v->autoScale > 0 && gPortConfig.hudSize > 0) {
        // Tries the largest scale first and steps down until at least 240x144 HUD pixels fit. For
        // 1920x1080 with autoScale 4 and hudSize 4, 8 leaves only 135 rows, so 7 is taken and the
        // HUD is 275x155. If none fits, the HUD fields stay 0.
        for (int k = v->autoScale + gPortConfig.hudSize; k > v->autoScale; k--) {
            if (H / k >= 144 && W / k >= 240) {
                v->hudScale = k;
                v->hudW = MinInt(int(std::ceil(double(W) / k)), 2560);
                v->hudH = MinInt(int(std::ceil(double(H) / k)), 1440);
                break;
            }
        }
    }
    return 1;
}

void UpdateResolution() {
    sFit = sFitMark;
    sFitMark = 0;
    int W = 0, H = 0;
    // Without a readable output size the previous view stays in force, though the fit mark has
    // been used up.
    if (gPortConfig.viewMode == PORT_VIEW_AUTO &&
        (!PortRenderer() || SDL_GetRendererOutputSize(PortRenderer(), &W, &H) != 0))
        return;
    PortView v;
    if (!PortComputeView(W, H, sFit, &v)) return;
    sAutoScale = v.autoScale;
    sFitScale = v.fitScale;
    sOverlayScale = v.overlayScale;
    gPortOverlayW = v.overlayW;
    gPortWorldScale = sAutoScale;
    gPortHudScale = v.hudScale;
    gPortHudW = v.hudW;
    gPortHudH = v.hudH;
    if (v.canvasW != gPortScreen.width || v.canvasH != gPortScreen.height) PortPpuSetResolution(v.canvasW, v.canvasH);
}

void ApplyWindowMode() {
    SDL_Window* w = PortWindow();
    if (!w) return;
    if (gPortConfig.fullscreen && gPortConfig.fullscreenWidth > 0 && gPortConfig.fullscreenHeight > 0) {
        SDL_DisplayMode want = {}, got;
        want.w = gPortConfig.fullscreenWidth;
        want.h = gPortConfig.fullscreenHeight;
        int display = SDL_GetWindowDisplayIndex(w);
        // Also true for the closest mode SDL offers, not just for an identical size. If any step
        // fails, desktop fullscreen is used instead.
        bool exact = display >= 0 && SDL_GetClosestDisplayMode(display, &want, &got) &&
                     SDL_SetWindowDisplayMode(w, &got) == 0;
        SDL_SetWindowFullscreen(w, exact ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(w, gPortConfig.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    // An unpaced run ("TAVRO_FAST") is not held to the display either.
    const bool vsync = gPortConfig.vsync && !getenv("TAVRO_FAST");
    if (PortRenderer()) SDL_RenderSetVSync(PortRenderer(), vsync ? 1 : 0);
}

void PortVideoApplyConfig() {
    ApplyWindowMode();
    UpdateResolution();
}

int PortVideoListModes(int* widths, int* heights, int max) {
    if (!PortWindow()) return 0;
    int display = SDL_GetWindowDisplayIndex(PortWindow());
    int count = display >= 0 ? SDL_GetNumDisplayModes(display) : 0;
    int n = 0;
    for (int i = 0; i < count && n < max; i++) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
        bool seen = false;
        // A display lists the same size again for other refresh rates, so only the first entry of
        // each size is kept, in SDL's order.
        for (int j = 0; j < n && !seen; j++) seen = widths[j] == m.w && heights[j] == m.h;
        if (seen) continue;
        widths[n] = m.w;
        heights[n] = m.h;
        n++;
    }
    return n;
}
