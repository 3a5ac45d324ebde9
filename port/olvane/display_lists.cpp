/*
 * Works out the picture size and the zoom and resolution choices offered for a display. The target
 * size feeds the zoom list, whose entries run from the largest zoom down, and two conversions map
 * between a list entry and the stored zoom, which counts half steps. The display queries use
 * display 0 and cope with SDL video not being started.
 */
#include "display_lists.h"

#include <algorithm>

#include <SDL.h>

DisplaySize TargetSize(int fullscreen, int fullscreenW, int fullscreenH, DisplaySize desktop, int viewMode,
                       int windowScale) {
    if (fullscreen) {
        if (fullscreenW > 0 && fullscreenH > 0) return {fullscreenW, fullscreenH};
        return desktop;
    }
    static constexpr DisplaySize kViews[] = {{240, 160}, {284, 160}, {320, 180}, {384, 216}, {320, 180}};
    // An unknown view mode uses the last size. View 1 at scale 3 gives 852 x 480.
    DisplaySize view = viewMode >= 0 && viewMode < 5 ? kViews[viewMode] : kViews[4];
    int scale = std::clamp(windowScale, 1, 8);
    return {view.w * scale, view.h * scale};
}

static int CeilDiv(int a, int b) { return (a + b - 1) / b; }

ZoomList BuildZoomList(DisplaySize t, bool spanish) {
    ZoomList list;
    int byH = t.h > 0 ? CeilDiv(t.h, 1440) : 1;
    // The smallest zoom keeps the view within 2560 x 1440, and the largest keeps at least 160
    // rows. A 3840 x 2160 target gives 2 to 13.
    list.zmin = std::max({1, CeilDiv(std::max(t.w, 0), 2560), byH});
    list.zmax = std::min(64, std::max(t.h / 160, list.zmin));
    for (int z = list.zmax; z >= list.zmin; --z) {
        std::string label = "x" + std::to_string(z);
        if ((double)t.w / z * ((double)t.h / z) > 288000.0) label += spanish ? "  (exigente)" : "  (demanding)";
        if (z == 3) label += spanish ? "  (\xC3\xADntegra x2)" : "  (integer x2)";
        if (z == 6) label += spanish ? "  (\xC3\xADntegra x1)  !" : "  (integer x1)  !";
        list.labels.push_back(label);
    }
    return list;
}

int ZoomEntry(const ZoomList& list, int zoom) {
    // Odd values round up to a whole zoom. In a list of 2 to 13, 7 becomes 8, so zoom 4, entry 9;
    // ZoomLevel turns entry 9 back into 8. The wider type avoids overflow at the largest int.
    long long even = zoom + (long long)(zoom & 1);
    int z = (int)(std::clamp<long long>(even, 2LL * list.zmin, 2LL * list.zmax) / 2);
    return list.zmax - z;
}

int ZoomLevel(const ZoomList& list, int entry) { return 2 * (list.zmax - entry); }

std::vector<DisplaySize> SortDisplayModes(const std::vector<DisplaySize>& modes) {
    std::vector<DisplaySize> out;
    // SDL lists a size once per refresh rate, so repeats are dropped.
    for (const DisplaySize& m : modes)
        if (m.w >= 640 && m.h >= 480 && std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    std::stable_sort(out.begin(), out.end(), [](const DisplaySize& a, const DisplaySize& b) {
        long long areaA = (long long)a.w * a.h, areaB = (long long)b.w * b.h;
        return areaA != areaB ? areaA > areaB : a.w > b.w;
    });
    return out;
}

const std::vector<DisplaySize>& DisplayModes() {
    // Built once, at the first call, so SDL video must be running by then or the list stays empty.
    static const std::vector<DisplaySize> modes = [] {
        std::vector<DisplaySize> all;
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            int n = SDL_GetNumDisplayModes(0);
            for (int i = 0; i < n; ++i) {
                SDL_DisplayMode mode;
                if (SDL_GetDisplayMode(0, i, &mode) != 0) break;
                all.push_back({mode.w, mode.h});
            }
        }
        return SortDisplayModes(all);
    }();
    return modes;
}

DisplaySize DesktopSize() {
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
        return {mode.w, mode.h};
    return {1920, 1080};
}
