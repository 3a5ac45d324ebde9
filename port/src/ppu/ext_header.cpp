// Menu header and tab sources: the pixels the side panels continue into the
// margins, sampled from the sprite frames and background tiles the game
// registered, with the current fade applied.
#include "gba/oam.h"
#include "ppu/ppu_internal.h"
#include "ppu/wideview_state.h"

// The sprite frame's leftmost x, or 0 for an empty or unusable frame.
static int FrameLeft(const uint16_t* frame) {
    int n = frame ? frame[0] : 0;
    if (n < 1 || n > 128) return 0;
    int left = 0x7FFFFFFF;
    for (int i = 0; i < n; i++) {
        int x = int(uint32_t(frame[2 + i * 3]) << 23) >> 23;  // signed 9 bits
        if (x < left) left = x;
    }
    return left;
}

// The fields of the game's sprite tile and palette slots.
static uint16_t SlotIndex(const void* slot, uint32_t at) {
    uint16_t v;
    memcpy(&v, reinterpret_cast<const uint8_t*>(slot) + at, 2);
    return v;
}
static bool SlotLive(const void* slot, uint32_t selfAt) {
    uint32_t self;
    memcpy(&self, reinterpret_cast<const uint8_t*>(slot) + selfAt, 4);
    return self == uint32_t(uintptr_t(slot));
}

// The 15-bit colour of a frame's pixel at row y and column col (from its
// leftmost object); -1 transparent or empty, -2 unusable (a released
// resource, forced blank, objects off, a bad count).
static int MenuSpriteColor(const uint16_t* frame, const ObjTiles* tiles, const ObjPalette* palette, int y, int col,
                           int* top = nullptr, int* bottom = nullptr) {
    if (!frame || !tiles || !palette) return -2;
    if (!SlotLive(tiles, PORT_OBJTILES_SELF) || !SlotLive(palette, PORT_OBJPALETTE_SELF)) return -2;
    const uint16_t dispcnt = REG_DISPCNT;
    if ((dispcnt & 0x80) || !(dispcnt & 0x1000)) return -2;
    const int n = frame[0];
    if (n > 128) return -2;
    if (top) *top = 0x7FFFFFFF;
    if (bottom) *bottom = -0x7FFFFFFF;
    if (n == 0) return -1;
    const int left = FrameLeft(frame), mapping1d = (dispcnt & 0x40) != 0;
    const bool allocated = reinterpret_cast<const uint8_t*>(tiles)[PORT_OBJTILES_ALLOCATED] != 0;
    const uint32_t tileIndex = SlotIndex(tiles, PORT_OBJTILES_INDEX);
    const uint32_t paletteIndex = SlotIndex(palette, PORT_OBJPALETTE_INDEX);
    int found = -1;
    uint32_t running = 0;
    for (int i = 0; i < n; i++) {
        const uint16_t a0 = frame[1 + i * 3], a1 = frame[2 + i * 3], a2 = frame[3 + i * 3];
        const int shape = OamShape(a0);
        if (shape == 3) continue;
        const int ow = sObjSize[shape][OamSize(a1)][0], oh = sObjSize[shape][OamSize(a1)][1];
        const int c256 = OamColor256(a0);
        const int x = OamSignedX(a1), y8 = int8_t(OamY(a0));
        const uint32_t tile = ((allocated ? running : OamTile(a2)) + tileIndex) & 0x3FF;
        running += uint32_t(ow * oh / 64) << c256;
        if (top && y8 < *top) *top = y8;
        if (bottom && y8 + oh > *bottom) *bottom = y8 + oh;
        if (found >= 0) continue;
        int tx = col + left - x, ty = y - y8;
        if (tx < 0 || tx >= ow || ty < 0 || ty >= oh) continue;
        if (OamHFlip(a1)) tx = ow - 1 - tx;
        if (OamVFlip(a1)) ty = oh - 1 - ty;
        const uint16_t bank = uint16_t((OamPalette(a2) + paletteIndex) & 0xF);
        found = ObjColor(a0, uint16_t(tile | bank << 12), tx, ty, ow, mapping1d);
        if (!top && found >= 0) break;
    }
    return found;
}

// The fade on screen for a layer that is first target when `first` is set.
static uint32_t Faded(int colour, bool first) {
    const uint16_t bldcnt = REG_BLDCNT;
    const int effect = (bldcnt >> 6) & 3;
    int evy = REG_BLDY & 31;
    if (evy > 16) evy = 16;
    uint16_t c = uint16_t(colour & 0x7FFF);
    if (first && effect == 3)
        c = Darken(c, evy);
    else if (first && effect == 2)
        c = Brighten(c, evy);
    return sColorLut[c];
}

static bool ObjFirstTarget() { return REG_BLDCNT & 0x10; }

static uint32_t MenuSpritePixel(const uint16_t* frame, const ObjTiles* tiles, const ObjPalette* palette, int y,
                                int phase, int col0) {
    int c = MenuSpriteColor(frame, tiles, palette, y, col0 + (phase & 1));
    return c < 0 ? 0 : Faded(c, ObjFirstTarget());
}

// ---- The header's representative two-column slice ----

static struct {
    const void* key[3];   // the sources the pick was made from
    const void* seen[3];  // the sources last looked at, in rendered frame `stamp`
    int pick;
    int valid;
    uint32_t stamp;
} sPick;
static int sHeaderBand[2][32];

// Of the header's first 96 columns, the even pair with the most opaque
// pixels and, among those, the fewest colour changes down the rows.
static void HeaderPick() {
    const MenuSources& m = sMenuShown;
    const void* key[3] = {m.headerFrame, m.headerTiles, m.headerPalette};
    const uint32_t now = sRenderSerial;
    const bool same = key[0] == sPick.seen[0] && key[1] == sPick.seen[1] && key[2] == sPick.seen[2];
    if (same && sPick.stamp == now) return;
    sPick.stamp = now;
    for (int k = 0; k < 3; k++) sPick.seen[k] = key[k];
    int top, bottom;
    if (MenuSpriteColor(m.headerFrame, m.headerTiles, m.headerPalette, 0, 0, &top, &bottom) == -2) {
        // Released resources: the last slice of the same frame stays in force.
        if (!(sPick.valid && sPick.key[0] == key[0])) sPick.valid = 0;
        return;
    }
    if (bottom > 32) bottom = 32;
    int pick = 0, best = 0x7FFFFFFF;
    for (int n = 0; n < 96; n += 2) {
        int opaque = 0, changes = 0;
        for (int c = n; c < n + 2; c++)
            for (int r = top, prev = 0; r < bottom; r++) {
                int col = MenuSpriteColor(m.headerFrame, m.headerTiles, m.headerPalette, r, c);
                if (col >= 0) opaque++;
                if (r > top && col != prev) changes++;
                prev = col;
            }
        if (opaque && changes - 64 * opaque < best) {
            best = changes - 64 * opaque;
            pick = n;
        }
    }
    for (int k = 0; k < 2; k++)
        for (int r = 0; r < 32; r++) {
            int c = MenuSpriteColor(m.headerFrame, m.headerTiles, m.headerPalette, r, pick + k);
            sHeaderBand[k][r] = c < 0 ? -1 : c;
        }
    for (int k = 0; k < 3; k++) sPick.key[k] = key[k];
    sPick.pick = pick;
    sPick.valid = 1;
}

int HeaderBandColor(int y, int phase) {
    HeaderPick();
    if (y < 0 || y >= 32 || !sPick.valid) return -1;
    return sHeaderBand[phase & 1][y];
}

static uint32_t HeaderPixelRaw(int y, int phase) {
    if (!sMenuShown.headerFrame) return 0;
    int c = HeaderBandColor(y, phase);
    return c < 0 ? 0 : Faded(c, ObjFirstTarget());
}

void ExtHeaderPrepare() { HeaderPick(); }

// On a frame that is not wide, whether the header really is on screen: its
// slice must match the picture's first column on most of its top 16 rows.
static bool HeaderShown() {
    static uint32_t checked = 0xFFFFFFFFu;  // the rendered frame checked
    static bool shown;
    const uint32_t now = sRenderSerial;
    if (checked == now) return shown;
    checked = now;
    int counted = 0, matches = 0;
    for (int j = 0; j < 16 && gPortScreen.originY + j < gPortScreen.height; j++) {
        uint32_t b = HeaderPixelRaw(j, 0), c = HeaderPixelRaw(j, 1);
        if (!(b & 0xFFFFFF) && !(c & 0xFFFFFF)) continue;
        counted++;
        uint32_t p = gPortFrame[size_t(gPortScreen.originY + j) * gPortScreen.width + gPortScreen.originX] & 0xFFFFFF;
        if (p == (b & 0xFFFFFF) || p == (c & 0xFFFFFF)) matches++;
    }
    shown = counted > 0 && matches * 2 >= counted;
    return shown;
}

uint32_t PortMenuHeaderPixel(int y, int phase) {
    if (!sMenuShown.headerFrame) return 0;
    if (!gPortScreen.wide && !HeaderShown()) return 0;
    return HeaderPixelRaw(y, phase);
}

uint32_t PortMenuHeaderPixelAt(int y, int d) {
    const MenuSources& m = sMenuShown;
    if (!m.headerFrame || !m.headerDrawn) return PortMenuHeaderPixel(y, d);
    const int left = FrameLeft(m.headerFrame);
    if (m.headerX + d + left >= 0) return HeaderPixelRaw(y, d);
    // Left of where the header starts: the header mirrored at its left end.
    return MenuSpritePixel(m.headerFrame, m.headerTiles, m.headerPalette, y, 0, -1 - d - m.headerX - left);
}

uint32_t PortMenuTabPixel(int y, int phase, int side) {
    (void)phase;
    const MenuSources& m = sMenuShown;
    if (side < 0 && m.tabFrame) return MenuSpritePixel(m.tabFrame, m.tabTiles, m.tabPalette, y - 16, 0, 0);
    const int s = side > 0 ? 1 : 0, bg = m.tabBg[s], row = y - 16;
    if (row < 0 || row > 15 || bg < 0 || bg > 3 || (REG_DISPCNT & 0x80)) return 0;
    const uint8_t* vram = VramBase();
    const uint16_t cnt = REG_BGCNT(bg);
    const int mx = m.tabX[s], my = m.tabY[s] + row;
    uint16_t px[8];
    TextTileRow(vram, cnt, TextMapEntry(vram, cnt, mx, my), my, px);
    const uint16_t c = px[mx & 7];
    if (c & PPU_CLEAR) return 0;
    return Faded(c, REG_BLDCNT >> bg & 1);
}
