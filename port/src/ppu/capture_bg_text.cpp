// Picture renderer, HD text: text tiles the game registered are recognised
// while the text backgrounds draw, erased from the picture and listed with
// the part of them nothing covers.
#include <algorithm>
#include <cstring>

#include "port/wideview.h"
#include "ppu/capture_internal.h"

namespace {

struct BgTextTile {
    uint16_t code;
    uint8_t style, faceIndex, shadowIndex, panelIndex, cap, base;
    uint8_t source[32];
};

struct BgTextGlyph {
    PortTextGlyph glyph;  // face and shadow as 15-bit colours until listed
    uint8_t bg, priority, screen;
};

constexpr int kMaxBgGlyphs = 1024;

BgTextTile sBgTextTiles[2048];  // by character of the 64 KiB background area
BgTextGlyph sBgTextGlyphs[kMaxBgGlyphs];
int sBgTextCount;

inline int Luma(uint16_t c) { return 2 * (c & 31) + 5 * ((c >> 5) & 31) + ((c >> 10) & 31); }

// The panel, face and shadow indices of a tile without stated ones: the most
// frequent index, then the next two (ties: the lower index).
void GuessTileIndices(const uint8_t* src, int* face, int* shadow, int* panel) {
    int count[16] = {};
    for (int i = 0; i < 32; i++) {
        count[src[i] & 15]++;
        count[src[i] >> 4]++;
    }
    auto most = [&](int ex0, int ex1) {
        int best = -1;
        for (int k = 1; k < 16; k++)
            if (k != ex0 && k != ex1 && count[k] && (best < 0 || count[k] > count[best])) best = k;
        return best;
    };
    int p = most(-1, -1), f = p >= 0 ? most(p, -1) : -1;
    if (f >= 0) {
        int s = most(p, f);
        *panel = p;
        *face = f;
        *shadow = s >= 0 ? s : p;
    }
}

// The glyph's cap height and baseline row: its first and last rows with a
// face or shadow pixel (0, 0 for fewer than two rows).
void MeasureTile(BgTextTile* t, const uint8_t* src) {
    int top = -1, bottom = -1;
    for (int r = 0; r < 8; r++) {
        for (int c = 0; c < 8; c++) {
            int idx = (src[r * 4 + c / 2] >> ((c & 1) * 4)) & 15;
            if (idx && idx != t->panelIndex && (idx == t->faceIndex || idx == t->shadowIndex)) {
                if (top < 0) top = r;
                bottom = r;
                break;
            }
        }
    }
    bool rows = top >= 0 && top < bottom;
    t->cap = uint8_t(rows ? bottom - top : 0);
    t->base = uint8_t(rows ? bottom : 0);
}

// A glyph's record when its tile's first row is drawn with its left column.
void RecordBgGlyph(const BgTextTile& t, int bg, int bank, int canvasX, int top) {
    BgTextGlyph& g = sBgTextGlyphs[sBgTextCount++];
    memset(&g, 0, sizeof g);
    uint16_t face = PlttBase()[bank + t.faceIndex] & 0x7FFF, shadow = PlttBase()[bank + t.shadowIndex] & 0x7FFF;
    if (Luma(shadow) > Luma(face)) std::swap(face, shadow);
    g.glyph.code = t.code;
    g.glyph.style = t.style;
    g.glyph.cap = t.cap;
    g.glyph.base = t.base;
    g.glyph.face = face;
    g.glyph.shadow = shadow;
    g.bg = uint8_t(bg);
    g.priority = uint8_t(REG_BGCNT(bg) & 3);
    const int gc = canvasX - gPortScreen.originX;
    if (ExtOverlayActive() && (ExtPanelBgs() >> bg & 1)) {
        const int m = PortScreenMarginX(), s = sBgSplit[bg];
        g.screen = 1;
        g.glyph.x = gc + m + (s ? (gc < s ? -m : m) : 0);
        g.glyph.y = top;
    } else {
        g.glyph.x = canvasX;
        g.glyph.y = top + gPortScreen.originY;
    }
}

// A background glyph's pixel test: its background in front, no sprite over it.
bool BgVisible(const OccLayer& l, int x, int y, int p, int b) {
    if (x < 0 || y < 0 || x >= l.w || y >= l.h) return false;
    size_t i = size_t(y) * l.w + x;
    int ob = l.occBg[i];
    return ob >= p && (ob != p || l.occBgLayer[i] >= b) && l.occObj[i] >= (p + 1) * 128;
}

}  // namespace

void ClearBgGlyphs() { sBgTextCount = 0; }

void PortClearBgTextTiles() { memset(sBgTextTiles, 0, sizeof sBgTextTiles); }

void PortRegisterBgTextTile(void* address, int code, int style, const void* source32) {
    uintptr_t a = reinterpret_cast<uintptr_t>(address), base = reinterpret_cast<uintptr_t>(VramBase());
    if (!source32 || a < base || a >= base + 0x10000 || ((a - base) & 31)) return;
    BgTextTile& t = sBgTextTiles[(a - base) / 32];
    const uint8_t* src = static_cast<const uint8_t*>(source32);
    t.code = uint16_t(code);
    t.style = uint8_t(style & 0xFF);
    int face = 15, shadow = 14, panel = 13;
    if (style & 0xFF00) {
        face = (style >> 8) & 15;
        shadow = (style >> 12) & 15;
        panel = (style >> 16) & 15;
    } else {
        GuessTileIndices(src, &face, &shadow, &panel);
    }
    t.faceIndex = uint8_t(face);
    t.shadowIndex = uint8_t(shadow);
    t.panelIndex = uint8_t(panel);
    MeasureTile(&t, src);
    memcpy(t.source, src, 32);
}

void CaptureTextTile(int bg, uint16_t entry, uint32_t o, int canvasX, int leftDrawn, int fy, int gy, uint16_t* px8) {
    if (o >= 0x10000) return;
    const BgTextTile& t = sBgTextTiles[o / 32];
    const uint8_t* vram = VramBase() + o;
    // Only while the character still holds the registered glyph.
    if (t.code <= 32 || memcmp(vram, t.source, 32) != 0) return;
    const int bank = (entry >> 12) * 16;
    if (leftDrawn && (fy == 0 || gy == 0) && sBgTextCount < kMaxBgGlyphs) RecordBgGlyph(t, bg, bank, canvasX, gy - fy);
    uint32_t row;
    memcpy(&row, vram + fy * 4, 4);
    const uint16_t erased = sBgPal4[bank + t.panelIndex];
    for (int i = 0; i < 8; i++) {
        int idx = (row >> (i * 4)) & 15;
        if (idx == t.faceIndex || idx == t.shadowIndex) px8[i] = erased;
    }
}

int ListBgGlyphs(PortTextGlyph* out, int max, int hud, int n) {
    if (!sHdText || (REG_DISPCNT & 0x80) || hud == 1) return n;
    const int screen = hud == 2;
    if (!screen && !sOccBg) return n;
    const OccLayer l = screen ? OverlayOcc() : CanvasOcc();
    const uint16_t bldcnt = REG_BLDCNT;
    const int effect = (bldcnt >> 6) & 3, evy = std::min(REG_BLDY & 31, 16);
    // Back to front: priorities, then backgrounds.
    for (int p = 3; p >= 0; p--) {
        for (int b = 3; b >= 0; b--) {
            for (int k = 0; k < sBgTextCount && n < max; k++) {
                const BgTextGlyph& g = sBgTextGlyphs[k];
                if (g.priority != p || g.bg != b || g.screen != screen) continue;
                const int x = g.glyph.x, y = g.glyph.y;
                if (!(-5 < x && x + 4 < l.w && -5 < y && y + 4 < l.h)) continue;
                size_t c = size_t(y + 4) * l.w + (x + 4);
                if (l.occBg[c] == 0 && l.occObj[c] == 0) continue;
                if (!BgVisible(l, x + 4, y + 4, p, b)) continue;
                // The visible columns around the centre; clip 0, 0 when all show.
                int c0 = 4, c1 = 4;
                while (c0 > 0 && BgVisible(l, x + c0 - 1, y + 4, p, b)) c0--;
                while (c1 < 8 && BgVisible(l, x + c1, y + 4, p, b)) c1++;
                PortTextGlyph o = g.glyph;
                if (c0 == 0 && c1 == 8) {
                    o.clip0 = o.clip1 = 0;
                } else {
                    o.clip0 = uint8_t(c0);
                    o.clip1 = uint8_t(c1);
                }
                SetGlyphColours(&o, uint16_t(g.glyph.face), uint16_t(g.glyph.shadow), bldcnt >> b & 1, effect, evy);
                out[n++] = o;
            }
        }
    }
    return n;
}
