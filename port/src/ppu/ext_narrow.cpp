// Narrow scenes: menus and other GBA-width screens are drawn as the plain GBA
// picture, and each line leaves two 96-pixel side strips for the presenter's
// margins: the back-most background mirrored outward, or the colour of a deep
// band at the picture's edge carried straight out.
#include <cstring>

#include "ppu/ppu_internal.h"
#include "ppu/wideview_state.h"

static uint32_t sNarrowSide[2][160][96];
static uint32_t sNarrowEdge[2][160];
static uint8_t sNarrowEdgeKind[2][160];

// A line's strips as the renderer leaves them: the layer's colours (or one
// colour for the whole strip) with the line's fade, turned into canvas pixels
// only when the strips are read.
struct NarrowRaw {
    uint16_t px[2][96];
    uint8_t flat[2];
    uint8_t pending;
    uint8_t effect;  // 2 brighten, 3 darken, else none
    int evy;
    uint16_t backdrop;
};
static NarrowRaw sNarrowRaw[160];
static bool sNarrowKept;  // the strips hold lines of a narrow scene

// Outside a narrow scene the strips are empty: what a menu left there is no
// margin for the screens after it.
static void NarrowForget() {
    memset(sNarrowSide, 0, sizeof sNarrowSide);
    memset(sNarrowEdge, 0, sizeof sNarrowEdge);
    memset(sNarrowEdgeKind, 0, sizeof sNarrowEdgeKind);
    memset(sNarrowRaw, 0, sizeof sNarrowRaw);
    sNarrowKept = false;
}

static uint32_t NarrowFaded(const NarrowRaw& r, uint16_t c) {
    if (c & PPU_CLEAR) c = r.backdrop;
    if (r.effect == 2) c = Brighten(c, r.evy);
    if (r.effect == 3) c = Darken(c, r.evy);
    return sColorLut[c & 0x7FFF];
}

static void NarrowConvert(int gy) {
    NarrowRaw& r = sNarrowRaw[gy];
    if (!r.pending) return;
    r.pending = 0;
    for (int side = 0; side < 2; side++) {
        uint32_t* strip = sNarrowSide[side][gy];
        if (r.flat[side]) {
            const uint32_t fill = NarrowFaded(r, r.px[side][0]);
            for (int k = 0; k < 96; k++) strip[k] = fill;
        } else {
            for (int k = 0; k < 96; k++) strip[k] = NarrowFaded(r, r.px[side][k]);
        }
    }
}

// The switch waits for a blank screen so that it is not seen, or for the 31st
// frame of a visible one.
void NarrowUpdate(uint16_t dispcnt) {
    const uint16_t bldcnt = REG_BLDCNT;
    const bool black = ((bldcnt >> 6) & 3) == 3 && (bldcnt & 0x1F) == 0x1F && (REG_BLDY & 0x10);
    const bool blank = (dispcnt & 0x80) || !(dispcnt & 0x1F00) || black;
    if (sSceneNarrow != sNarrowWanted && (blank || sNarrowWait++ >= 30)) sSceneNarrow = sNarrowWanted;
    // Only a narrow scene draws strips; a loaded state may end one too.
    if (sSceneNarrow)
        sNarrowKept = true;
    else if (sNarrowKept)
        NarrowForget();
}

int ExtSceneNarrow() { return sSceneNarrow; }

void ExtNarrowStrips(int y, int gy) {
    PpuLine& L = PpuLineState();
    (void)y;
    const uint16_t dispcnt = REG_DISPCNT, bldcnt = REG_BLDCNT;
    const int mode = dispcnt & 7;
    const int bgOn[4] = {(dispcnt & 0x100) && mode < 2, (dispcnt & 0x200) && mode < 2, (dispcnt & 0x400) != 0,
                         (dispcnt & 0x800) && (mode == 0 || mode == 2)};
    // The scenery is the background drawn furthest back.
    int scenery = -1, sceneryPrio = -1, order[4], n = 0;
    for (int b = 0; b < 4; b++) {
        if (!bgOn[b]) continue;
        int p = REG_BGCNT(b) & 3;
        if (p >= sceneryPrio) {
            sceneryPrio = p;
            scenery = b;
        }
    }
    for (int p = 0; p < 4; p++)
        for (int b = 0; b < 4; b++)
            if (bgOn[b] && (REG_BGCNT(b) & 3) == p) order[n++] = b;
    int evy = REG_BLDY & 31;
    if (evy > 16) evy = 16;
    const int effect = (bldcnt >> 6) & 3;
    const bool fade = (bldcnt & 0x3F) && (effect == 2 || effect == 3);
    auto faded = [&](uint16_t c) {
        if (fade) c = effect == 2 ? Brighten(c, evy) : Darken(c, evy);
        return sColorLut[c & 0x7FFF];
    };
    const uint16_t backdrop = PlttBase()[0] & 0x7FFF;
    NarrowRaw& raw = sNarrowRaw[gy];
    raw.pending = 1;
    raw.effect = uint8_t(fade ? effect : 0);
    raw.evy = evy;
    raw.backdrop = backdrop;

    for (int side = 0; side < 2; side++) {
        const int x0 = gPortScreen.originX + (side ? 239 : 0), step = side ? -1 : 1;
        uint16_t band[4];
        bool deep[4] = {};
        for (int b = 0; b < 4; b++) {
            band[b] = L.bgLine[b][x0];
            if (!bgOn[b] || b == scenery || (band[b] & PPU_CLEAR)) continue;
            int run = 1;
            while (run < 48 && L.bgLine[b][x0 + run * step] == band[b]) run++;
            deep[b] = run >= 24;
        }
        bool flat = false;
        if (scenery >= 0 && !(L.bgLine[scenery][x0] & PPU_CLEAR)) {
            flat = true;
            for (int k = 1; k < 16 && flat; k++) flat = L.bgLine[scenery][x0 + k * step] == L.bgLine[scenery][x0];
        }
        uint8_t kind = 0;
        for (int i = 0; i < n && order[i] != scenery; i++) {
            const int b = order[i];
            if (band[b] & PPU_CLEAR) continue;
            sNarrowEdge[side][gy] = faded(band[b]);
            kind = deep[b] ? 2 : 1;
            break;
        }
        sNarrowEdgeKind[side][gy] = kind;
        // The scenery comes last in the order: a deep band in front of it
        // fills the whole strip, else the scenery's pixels do.
        int front = -1;
        for (int i = 0; i < n && front < 0; i++)
            if (order[i] != scenery && deep[order[i]]) front = band[order[i]];
        raw.flat[side] = front >= 0 || scenery < 0 || flat;
        if (raw.flat[side]) {
            raw.px[side][0] = front >= 0 ? uint16_t(front) : scenery < 0 ? PPU_CLEAR : L.bgLine[scenery][x0];
        } else {
            const uint16_t* src = L.bgLine[scenery] + x0;
            for (int k = 0; k < 96; k++) raw.px[side][k] = src[k * step];
        }
    }
}

// In a run of edge lines holding a deep band, every line with an edge pixel
// takes its edge colour across the whole strip.
void PortNarrowSidesFinish() {
    for (int y = 0; y < 160; y++) NarrowConvert(y);
    for (int side = 0; side < 2; side++) {
        const uint8_t* kind = sNarrowEdgeKind[side];
        for (int y = 0; y < 160;) {
            if (!kind[y]) {
                y++;
                continue;
            }
            int e = y;
            bool deep = false;
            for (; e < 160 && kind[e]; e++)
                if (kind[e] == 2) deep = true;
            for (int k = y; k < e && deep; k++)
                if (kind[k] == 1)
                    for (uint32_t& p : sNarrowSide[side][k]) p = sNarrowEdge[side][k];
            y = e;
        }
    }
}

// Distances beyond the strip repeat it reversed, in periods of 96.
uint32_t PortNarrowSidePixel(int side, int y, int distance) {
    if (y < 0 || y >= 160) return 0;
    NarrowConvert(y);
    int d = distance < 0 ? 0 : distance >= 96 ? 95 - distance % 96 : distance;
    return sNarrowSide[side > 0][y][d];
}

int PortNarrowEdgeKind(int side, int y) {
    if (y < 0 || y >= 160 || !sSceneNarrow) return -1;
    return sNarrowEdgeKind[side > 0][y];
}
