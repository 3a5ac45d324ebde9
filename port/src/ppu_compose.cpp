// Picture renderer: windows, colour effects and the composition of a line.
#include <cstring>

#include "gba/io_reg.h"
#include "ppu_internal.h"

// Turns the background and sprite lines of one canvas row into 32-bit pixels. BuildWindows fills
// sWinMask with a six-bit layer mask per column; the compose step then picks the front layers
// through that mask, applies blending or fading, and looks the 15-bit result up in sColorLut. The
// object window comes from sObjWin, so DrawObjs has to run for a row before BuildWindows, and
// BuildWindows before ComposeLine or ComposeLineBoth. Window registers count columns from the GBA
// picture's left edge, and originX is added to reach canvas columns.
uint8_t sWinMask[PPU_LINE_W];

uint16_t Blend(uint16_t a, uint16_t b, int ea, int eb) {
    // The weights are sixteenths and may add up to more than 16, hence the clamps below: 31 and 31
    // at weights 16 and 16 give 992 >> 4 = 62, cut to 31.
    int r = ((a & 31) * ea + (b & 31) * eb) >> 4;
    int g = (((a >> 5) & 31) * ea + ((b >> 5) & 31) * eb) >> 4;
    int bl = (((a >> 10) & 31) * ea + ((b >> 10) & 31) * eb) >> 4;
    if (r > 31) r = 31;
    if (g > 31) g = 31;
    if (bl > 31) bl = 31;
    return uint16_t(r | g << 5 | bl << 10);
}

uint16_t Brighten(uint16_t c, int ey) {
    int r = c & 31, g = (c >> 5) & 31, b = (c >> 10) & 31;
    // Moves the channel ey sixteenths of its way to 31: 10 at ey 8 becomes 10 + (21 * 8 >> 4) =
    // 20. ComposeSetup caps ey at 16, so the result cannot pass 31 and needs no clamp.
    r += ((31 - r) * ey) >> 4;
    g += ((31 - g) * ey) >> 4;
    b += ((31 - b) * ey) >> 4;
    return uint16_t(r | g << 5 | b << 10);
}

uint16_t Darken(uint16_t c, int ey) {
    int r = c & 31, g = (c >> 5) & 31, b = (c >> 10) & 31;
    r -= (r * ey) >> 4;
    g -= (g * ey) >> 4;
    b -= (b * ey) >> 4;
    return uint16_t(r | g << 5 | b << 10);
}

struct WinSpanT {
    int a, b, wrapped;
};

// The span of a WINxH/WINxV register. A span from 0 to the limit covers the
// whole canvas in that axis; any other span stays where the GBA puts it.
static WinSpanT WinSpan(uint16_t reg, int limit, int lo, int hi) {
    int e = reg & 0xFF, s = reg >> 8;
    // An end past the limit is cut to it and not treated as wrapped. With limit 240, start 220 and
    // end 20 wrap into two pieces, while start 0 and end 240 stretch to lo and hi.
    if (e > limit) e = limit;
    else if (s > e) return {s, e, 1};
    if (s == 0 && e == limit) return {lo, hi, 0};
    return {s, e, 0};
}

static bool InWin(int v, WinSpanT sp, int limit, int lo, int hi) {
    if (!sp.wrapped) return sp.a <= v && v < sp.b;
    // A wrapped span runs from its start to the far edge and from the near edge to its end. The
    // last term closes the gap in the margin: with limit 160, start 200 and end 20, rows 160 to
    // 199 are inside too.
    return (sp.a <= v && v < hi) || (lo <= v && v < sp.b) || (v >= limit && sp.a >= limit);
}

// Sets the mask over GBA columns [a, b), clipped to the view and the canvas.
static void FillWin(int a, int b, uint8_t m) {
    const int ox = gPortScreen.originX;
    if (a < sLeft) a = sLeft;
    if (b > sRight) b = sRight;
    a += ox;
    b += ox;
    if (a < 0) a = 0;
    if (b > gPortScreen.width) b = gPortScreen.width;
    if (a < b) memset(sWinMask + a, m, b - a);
}

void BuildWindows(int gy, uint16_t dispcnt) {
    const int width = gPortScreen.width;
    if (!(dispcnt & 0xE000)) {
        // With no window enabled, bits 0-3 let the backgrounds through, bit 4 the sprites and bit
        // 5 the colour effects.
        memset(sWinMask, 0x3F, width);
        return;
    }
    uint16_t winin = REG_WININ, winout = REG_WINOUT;
    // The outside mask goes in first, then the object window, then windows 1 and 0. A later write
    // replaces an earlier one, so this order is the precedence.
    memset(sWinMask, winout & 0x3F, width);
    if (dispcnt & 0x8000) {
        uint8_t m = (winout >> 8) & 0x3F;
        for (int x = 0; x < width; x++)
            if (sObjWin[x]) sWinMask[x] = m;
    }
    // Window 1 first so that window 0 wins where they overlap.
    for (int w = 1; w >= 0; w--) {
        if (!(dispcnt & (0x2000 << w))) continue;
        WinSpanT v = WinSpan(REG16(REG_OFFSET_WIN0V + 2 * w), 160, sTop, sBottom);
        if (!InWin(gy, v, 160, sTop, sBottom)) continue;
        WinSpanT h = WinSpan(REG16(REG_OFFSET_WIN0H + 2 * w), 240, sLeft, sRight);
        uint8_t m = (winin >> (8 * w)) & 0x3F;
        if (!h.wrapped) {
            FillWin(h.a, h.b, m);
        } else {
            FillWin(h.a, sRight, m);
            FillWin(sLeft, h.b, m);
            if (h.a >= 240) FillWin(240, sRight, m);
        }
    }
}

struct ComposeState {
    int order[4];
    int orderPrio[4];
    int n;
    uint16_t bldcnt;
    int eva, evb, evy, effect;
    uint16_t backdrop;
    int blackout;
};

static void ComposeSetup(ComposeState* st, const int* bgOn, const int* bgPrio) {
    int overlay = ExtOverlayActive();
    uint32_t panel = ExtScreenBgMask();
    st->n = 0;
    // Priorities in the outer loop and numbers in the inner one give a front-to-back list in which
    // the lower background number wins a tie.
    for (int p = 0; p < 4; p++)
        for (int b = 0; b < 4; b++)
            if (bgOn[b] && bgPrio[b] == p && !(overlay && (panel >> b & 1))) {
                st->order[st->n] = b;
                st->orderPrio[st->n] = p;
                st->n++;
            }
    st->bldcnt = REG_BLDCNT;
    uint16_t alpha = REG_BLDALPHA;
    st->eva = alpha & 31;
    st->evb = (alpha >> 8) & 31;
    st->evy = REG_BLDY & 31;
    // Blend and the fades divide by 16, so a larger field value counts as full weight.
    if (st->eva > 16) st->eva = 16;
    if (st->evb > 16) st->evb = 16;
    if (st->evy > 16) st->evy = 16;
    st->effect = (st->bldcnt >> 6) & 3;
    st->backdrop = PlttBase()[0] & 0x7FFF;
    // With the spotlight on over a panel, the main picture is black.
    st->blackout = ExtSpotlight() && (panel & 2);
}

// The 15-bit colour of one pixel. n1/n2: order positions of the first two
// visible backgrounds (−1 none), c1/c2 their colours; obj: object present.
static inline uint16_t ResolvePixel(const ComposeState& st, int mask, uint16_t bd, int n1, uint16_t c1, int n2,
                                    uint16_t c2, bool obj, uint16_t oc, int op, bool semi) {
    int front;
    uint16_t fc;
    // A sprite covers a background of equal priority, hence >= and not >.
    if (obj && (n1 < 0 || st.orderPrio[n1] >= op)) {
        front = LAYER_OBJ;
        fc = oc;
        // A semi-transparent sprite blends before the window's effect bit and the effect mode are
        // looked at; the layer just beneath must be a second target. If it is not, the sprite goes
        // on to the ordinary effect below.
        if (semi) {
            int second = n1 >= 0 ? st.order[n1] : LAYER_BD;
            if (st.bldcnt & (0x100 << second)) return Blend(oc, n1 >= 0 ? c1 : bd, st.eva, st.evb);
        }
    } else if (n1 >= 0) {
        front = st.order[n1];
        fc = c1;
    } else {
        front = LAYER_BD;
        fc = bd;
    }
    if (!(mask & 0x20) || !(st.bldcnt & (1 << front))) return fc;
    switch (st.effect) {
    case 1: {
        int second;
        uint16_t sc;
        if (front == LAYER_OBJ) {
            second = n1 >= 0 ? st.order[n1] : LAYER_BD;
            sc = n1 >= 0 ? c1 : bd;
        } else if (front == LAYER_BD) {
            second = LAYER_BD;
            sc = bd;
        } else if (obj && (n2 < 0 || st.orderPrio[n2] >= op)) {
            second = LAYER_OBJ;
            sc = oc;
        } else if (n2 >= 0) {
            second = st.order[n2];
            sc = c2;
        } else {
            second = LAYER_BD;
            sc = bd;
        }
        if (st.bldcnt & (0x100 << second)) return Blend(fc, sc, st.eva, st.evb);
        return fc;
    }
    case 2:
        return Brighten(fc, st.evy);
    case 3:
        return Darken(fc, st.evy);
    default:
        return fc;
    }
}

// Writes row y of frame (and of menu when not null, composed without sprites).
static void ComposeRow(int y, const int* bgOn, const int* bgPrio, uint32_t* frame, uint32_t* menu, int objects) {
    const int width = gPortScreen.width, ox = gPortScreen.originX;
    ComposeState st;
    ComposeSetup(&st, bgOn, bgPrio);
    uint32_t* row = frame + size_t(y) * width;
    uint32_t* mrow = menu ? menu + size_t(y) * width : nullptr;
    const uint16_t* lines[4];
    for (int i = 0; i < st.n; i++) lines[i] = sBgLine[st.order[i]];

    int xl = sLeft + ox, xr = sRight + ox;
    if (xl < 0) xl = 0;
    if (xr > width) xr = width;
    // An empty visible range makes the fills below paint the whole row black.
    if (st.blackout) xr = xl;
    for (int x = 0; x < xl; x++) row[x] = 0xFF000000u;
    for (int x = xr > xl ? xr : xl; x < width; x++) row[x] = 0xFF000000u;
    if (mrow) {
        for (int x = 0; x < xl; x++) mrow[x] = 0xFF000000u;
        for (int x = xr > xl ? xr : xl; x < width; x++) mrow[x] = 0xFF000000u;
    }
    for (int x = xl; x < xr; x++) {
        int mask = sWinMask[x];
        uint16_t bd = sInWorld[x] ? st.backdrop : 0;
        int n1 = -1, n2 = -1;
        uint16_t c1 = 0, c2 = 0;
        for (int i = 0; i < st.n; i++) {
            if (!(mask >> st.order[i] & 1)) continue;
            uint16_t c = lines[i][x];
            if (c & PPU_CLEAR) continue;
            if (n1 < 0) {
                n1 = i;
                c1 = c;
            } else {
                n2 = i;
                c2 = c;
                break;
            }
        }
        bool obj = objects && (mask & 0x10) && !(sObjLine[x] & PPU_CLEAR);
        uint16_t c = ResolvePixel(st, mask, bd, n1, c1, n2, c2, obj, sObjLine[x], sObjPrio[x], sObjSemi[x]);
        row[x] = sColorLut[c];
        // The background search did not depend on the sprite, so n1 and n2 serve again. A pixel
        // without a sprite is already right and is copied.
        if (mrow) mrow[x] = obj ? sColorLut[ResolvePixel(st, mask, bd, n1, c1, n2, c2, false, 0, 4, false)] : row[x];
    }
}

void ComposeLine(int y, uint16_t dispcnt, const int* bgOn, const int* bgPrio, uint32_t* frame, int objects) {
    (void)dispcnt;
    ComposeRow(y, bgOn, bgPrio, frame, nullptr, objects);
}

void ComposeLineBoth(int y, uint16_t dispcnt, const int* bgOn, const int* bgPrio) {
    (void)dispcnt;
    ComposeRow(y, bgOn, bgPrio, gPortFrame, gPortMenuBackground, 1);
}
