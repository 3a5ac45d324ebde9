// Screen-panel overlay: on a wide canvas a full-screen menu panel keeps its
// GBA proportions in a layer of its own, gPortOverlayW x 160, split at a
// column the game chooses, while the world fills the picture below it.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "port/port.h"
#include "ppu/ppu_internal.h"
#include "ppu/wideview_state.h"
#include "video/window.h"

uint32_t* gPortOverlay;
int sOverlay;
int sScreenBg[4];

static bool HasWorld(int bg) { return sBgLatch[bg].valid || sBgWorldLatched[bg].valid; }

// Every background without world content belongs to the panel unless the game
// says otherwise.
void PanelDecide(uint16_t dispcnt) {
    const int mode = dispcnt & 7;
    const uint32_t mask = sScreenBgMask;
    sOverlay = gPortScreenLayer;
    if (!sOverlay) {
        memset(sScreenBg, 0, sizeof sScreenBg);
        return;
    }
    sScreenBg[0] = (!sSpotlight || (mask & 2)) && ((mask & 1) || sBgSplit[0] || !HasWorld(0));
    sScreenBg[1] = (mask & 2) || sBgSplit[1] || !HasWorld(1);
    sScreenBg[2] = (mask & 4) || sBgSplit[2] ||
                   (!HasWorld(2) && !((mode == 1 || mode == 2) && (REG_BGCNT(2) & 0x8000)));
    sScreenBg[3] = (mask & 8) || sBgSplit[3] || (!HasWorld(3) && !(mode == 2 && (REG_BGCNT(3) & 0x8000)));
    if (!gPortOverlay) {
        gPortOverlay = static_cast<uint32_t*>(calloc(size_t(PORT_CANVAS_MAX_W) * 160, sizeof(uint32_t)));
        if (!gPortOverlay) PortFatal("Out of memory for the picture buffers");
    }
    memset(gPortOverlay, 0, size_t(gPortOverlayW) * 160 * sizeof(uint32_t));
}

int ExtOverlayActive() { return sOverlay; }
int PortPpuOverlayActive() { return sOverlay; }

uint32_t ExtPanelBgs() {
    return uint32_t(sScreenBg[0]) | uint32_t(sScreenBg[1]) << 1 | uint32_t(sScreenBg[2]) << 2 |
           uint32_t(sScreenBg[3]) << 3;
}

int ExtObjPanel(int slot) { return sOamTag[slot].screen; }

// The part left of the split moves left by the panel margin m, the part from
// the split on moves right by m; the gap between stays clear, except that the
// top and bottom eight lines may repeat the last eight GBA columns across it.
void ExtSplitLine(int bg, int gy) {
    PpuLine& L = PpuLineState();
    const int s = sBgSplit[bg];
    // Only the overlay's 160 lines read a panel background.
    if (!s || gy < 0 || gy >= 160) return;
    static uint16_t src[PPU_LINE_W];
    const int width = gPortScreen.width, ox = gPortScreen.originX, m = PortScreenMarginX();
    uint16_t* line = L.bgLine[bg];
    memcpy(src, line, size_t(width) * sizeof *line);
    const bool bands = sBgSplitBands[bg] && (gy < 8 || gy >= 152);
    // Canvas columns [a, b) from the source shifted by `by`; transparent where
    // the source lies outside the canvas.
    auto shifted = [&](int a, int b, int by) {
        for (int x = a; x < b; x++) line[x] = unsigned(x + by) < unsigned(width) ? src[x + by] : PPU_CLEAR;
    };
    const int gapL = std::clamp(ox + s - m, 0, width), gapR = std::clamp(ox + s + m, 0, width);
    shifted(0, gapL, m);
    for (int x = gapL; x < gapR; x++) {
        int from = ox + 232 + ((x - ox - s + m) & 7);
        line[x] = bands && unsigned(from) < unsigned(width) ? src[from] : PPU_CLEAR;
    }
    shifted(gapR, width, -m);
}

// One overlay line: the panel's backgrounds and sprites with the GBA's
// priorities and effects. A first target with nothing below it in the panel
// stays translucent, to blend with the picture under the overlay.
void ExtOverlayLine(int y, int gy) {
    PpuLine& L = PpuLineState();
    (void)y;
    const uint16_t dispcnt = REG_DISPCNT, bldcnt = REG_BLDCNT, alpha = REG_BLDALPHA;
    const int mode = dispcnt & 7;
    int eva = alpha & 31, evb = (alpha >> 8) & 31, evy = REG_BLDY & 31;
    if (eva > 16) eva = 16;
    if (evb > 16) evb = 16;
    if (evy > 16) evy = 16;
    const int effect = (bldcnt >> 6) & 3;
    const uint32_t translucent = eva * 16 > 255 ? 255 : uint32_t(eva * 16);
    const int bgOn[4] = {(dispcnt & 0x100) && mode < 2, (dispcnt & 0x200) && mode < 2, (dispcnt & 0x400) != 0,
                         (dispcnt & 0x800) && (mode == 0 || mode == 2)};
    int order[4], prio[4], n = 0;
    for (int p = 0; p < 4; p++)
        for (int b = 0; b < 4; b++)
            if (bgOn[b] && sScreenBg[b] && (REG_BGCNT(b) & 3) == p) {
                prio[n] = p;
                order[n++] = b;
            }
    const int W = gPortOverlayW, m = PortScreenMarginX(), ox = gPortScreen.originX, width = gPortScreen.width;
    uint32_t* row = gPortOverlay + size_t(gy) * W;
    const size_t occAt = size_t(gy) * W;
    if (sHdText) {
        memset(sScreenOccBg + occAt, 0, size_t(W));
        memset(sScreenOccBgLayer + occAt, 0, size_t(W));
        memset(sScreenOccObj + occAt, 0, size_t(W) * sizeof(uint16_t));
    }
    for (int o = 0; o < W; o++) {
        row[o] = 0;
        const int gx = o - m, cx = gx + ox;
        if (cx < 0 || cx >= width || gx < sLeft || gx >= sRight) continue;
        const int mask = L.winMask[cx];
        const uint32_t spr = L.scrPix[cx];
        if (sHdText && (mask & 0x10)) {
            // The first visible panel background and the panel sprite, for the HD text.
            int fb = 4, fp = 4;
            for (int i = 0; i < n; i++)
                if ((mask >> order[i] & 1) && !(L.bgLine[order[i]][cx] & PPU_CLEAR)) {
                    fb = order[i];
                    fp = prio[i];
                    break;
                }
            sScreenOccBg[occAt + o] = uint8_t(fp);
            sScreenOccBgLayer[occAt + o] = uint8_t(fb);
            sScreenOccObj[occAt + o] = (spr & PPU_CLEAR) ? 0xFFFF : uint16_t(ObjPixPrio(spr) * 128 + ObjPixIndex(spr));
        }
        bool sprite = (mask & 0x10) && !(spr & PPU_CLEAR);
        // The two front layers: layer number (4 = sprite) and colour.
        int layer[2], found = 0;
        uint16_t colour[2];
        for (int i = 0; i < n && found < 2; i++) {
            const int b = order[i];
            const uint16_t c = L.bgLine[b][cx];
            if (!(mask >> b & 1) || (c & PPU_CLEAR)) continue;
            if (sprite && int(ObjPixPrio(spr)) <= prio[i]) {
                layer[found] = 4;
                colour[found++] = uint16_t(ObjPixColour(spr));
                sprite = false;
                if (found == 2) break;
            }
            layer[found] = b;
            colour[found++] = c;
        }
        if (sprite && found < 2) {
            layer[found] = 4;
            colour[found++] = uint16_t(ObjPixColour(spr));
        }
        if (!found) continue;
        const bool first = effect && (bldcnt >> layer[0] & 1);
        const bool second = found == 2 && (bldcnt >> (8 + layer[1]) & 1);
        uint16_t c = colour[0];
        uint32_t a = 0xFF;
        if (layer[0] == 4 && ObjPixSemi(spr)) {
            a = translucent;
            if (second) {
                c = Blend(c, colour[1], eva, evb);
                a = 0xFF;
            }
        } else if ((mask & 0x20) && effect == 1) {
            a = first ? translucent : 0xFF;
            if (first && second) {
                c = Blend(c, colour[1], eva, evb);
                a = 0xFF;
            }
        } else if ((mask & 0x20) && first) {
            if (effect == 3)
                c = Darken(c, evy);
            else if (effect == 2)
                c = Brighten(c, evy);
        }
        row[o] = (sColorLut[c] & 0xFFFFFF) | a << 24;
    }
}
