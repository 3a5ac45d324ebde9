// What the Graphics page offers: the picture's target size, the zoom scales that fit it, and
// the display modes of the primary display.
#pragma once

#include <string>
#include <vector>

struct DisplaySize {
    int w = 0;
    int h = 0;
    bool operator==(const DisplaySize&) const = default;
};

// The size the game's picture fills: the fullscreen mode, the desktop, or the view preset
// times the window scale.
DisplaySize TargetSize(int fullscreen, int fullscreenW, int fullscreenH, DisplaySize desktop, int viewMode,
                       int windowScale);

struct ZoomList {
    int zmin = 1;
    int zmax = 1;
    std::vector<std::string> labels;  // entry i is scale zmax - i
};

ZoomList BuildZoomList(DisplaySize target, bool spanish);

// The entry a stored zoom level shows (odd levels round up, the ends hold), and the level an
// entry stores.
int ZoomEntry(const ZoomList& list, int zoom);
int ZoomLevel(const ZoomList& list, int entry);

// Keeps modes of at least 640x480 once each, largest area first, wider first on a tie.
std::vector<DisplaySize> SortDisplayModes(const std::vector<DisplaySize>& modes);

// The primary display's modes, sorted; read through SDL once per run.
const std::vector<DisplaySize>& DisplayModes();

// The primary display's current mode; 1920x1080 when it cannot be read.
DisplaySize DesktopSize();
