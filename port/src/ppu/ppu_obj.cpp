// Picture renderer: sprites of OAM into the sprite line of one canvas row.
#include <cstring>

#include "gba/io_reg.h"
#include "ppu/ppu_internal.h"
#include "ppu/wideview_state.h"

static inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}
static inline uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
}

typedef uint32_t V8u __attribute__((vector_size(32)));
// The nibble of each of a tile row's 8 pixels, in screen order.
static constexpr V8u kShift = {0, 4, 8, 12, 16, 20, 24, 28};
static constexpr V8u kShiftFlip = {28, 24, 20, 16, 12, 8, 4, 0};

// Width and height by shape (square, wide, tall) and size.
const uint8_t sObjSize[3][4][2] = {
    {{8, 8}, {16, 16}, {32, 32}, {64, 64}},
    {{16, 8}, {32, 8}, {32, 16}, {64, 32}},
    {{8, 16}, {8, 32}, {16, 32}, {32, 64}},
};

// Colour index of object pixel (tx, ty); 0 is transparent.
static inline uint32_t ObjIndexAt(const uint8_t* objVram, uint16_t a0, uint16_t a2, int tx, int ty, int ow,
                                  int mapping1d) {
    uint32_t base = a2 & 0x3FF;
    if (!(a0 & 0x2000)) {
        uint32_t tile = base + (ty >> 3) * (mapping1d ? ow >> 3 : 32) + (tx >> 3);
        // Tile numbers past the end of object VRAM wrap within its 32 KiB.
        uint8_t b = objVram[((tile * 32) & 0x7FE0) + (ty & 7) * 4 + (tx & 7) / 2];
        return (tx & 1) ? b >> 4 : b & 15;
    }
    // 256 colours in 2D mapping: the hardware ignores the base tile's low bit.
    if (!mapping1d) base &= ~1u;
    uint32_t tile = base + ((ty >> 3) * (mapping1d ? ow >> 3 : 16) + (tx >> 3)) * 2;
    return objVram[(((tile * 32) & 0x7FE0) + (ty & 7) * 8 + (tx & 7)) & 0x7FFF];
}

int ObjColor(uint16_t a0, uint16_t a2, int tx, int ty, int ow, int mapping1d) {
    uint32_t idx = ObjIndexAt(VramBase() + 0x10000, a0, a2, tx, ty, ow, mapping1d);
    if (!idx) return -1;
    const uint16_t* pal = PlttBase() + 256;
    return pal[(a0 & 0x2000) ? idx : (a2 >> 12) * 16 + idx] & 0x7FFF;
}

static void ObjLineReset(int width, int overlay) {
    PpuLine& L = PpuLineState();
    // Only the columns the last line wrote need clearing.
    if (!L.objPixReady) {
        for (int x = 0; x < PPU_LINE_W; x++) L.objPix[x] = OBJ_PIX_NONE;
        L.objPixReady = true;
    } else {
        for (int x = L.objSpan[0]; x < L.objSpan[1]; x++) L.objPix[x] = OBJ_PIX_NONE;
    }
    L.objSpan[0] = PPU_LINE_W;
    L.objSpan[1] = 0;
    for (int x = 0; x < width; x++) L.objWin[x] = 0;
    if (overlay)
        for (int x = 0; x < width; x++) L.scrPix[x] = OBJ_PIX_NONE | 0x7Fu << 20;
}

// The slots each GBA line can show, so that a line visits only its own
// sprites. Rebuilt whenever OAM, the full positions or the view changed, which
// keeps writes between lines (HBlank DMA, line interrupts) exact.
static struct {
    uint16_t oam[512];
    OamExt ext[128];
    int right, bottom;
    bool valid;
    int16_t y[128], h[128];  // box top and height; height 0: never drawn
    uint64_t lines[160][2];
} sSlots;

static void BuildSlots(const uint16_t* oam) {
    memcpy(sSlots.oam, oam, sizeof sSlots.oam);
    memcpy(sSlots.ext, sOamExt, sizeof sSlots.ext);
    sSlots.right = sRight;
    sSlots.bottom = sBottom;
    sSlots.valid = true;
    memset(sSlots.lines, 0, sizeof sSlots.lines);
    for (int i = 0; i < 128; i++) {
        uint16_t a0 = oam[i * 4], a1 = oam[i * 4 + 1];
        sSlots.h[i] = 0;
        if (((a0 >> 8) & 3) == 2 || (a0 >> 14) == 3 || ((a0 >> 10) & 3) == 3) continue;
        int x, y;
        ObjPosition(i, a0, a1, &x, &y);
        int bh = sObjSize[a0 >> 14][a1 >> 14][1] << (((a0 >> 8) & 3) == 3);
        sSlots.y[i] = int16_t(y);
        sSlots.h[i] = int16_t(bh);
        for (int l = y < 0 ? 0 : y; l < y + bh && l < 160; l++) sSlots.lines[l][i >> 6] |= 1ull << (i & 63);
    }
}

static PPU_INLINE void DrawObj(int i, int gy, uint16_t dispcnt, int overlay);

void ObjSlotsPrepare() {
    const uint16_t* oam = GBA_PTR(const uint16_t, OAM_START);
    if (!sSlots.valid || sSlots.right != sRight || sSlots.bottom != sBottom ||
        memcmp(sSlots.oam, oam, sizeof sSlots.oam) != 0 || memcmp(sSlots.ext, sOamExt, sizeof sSlots.ext) != 0)
        BuildSlots(oam);
}

PPU_HOT void DrawObjs(int gy, uint16_t dispcnt) {
    const int overlay = ExtOverlayActive();
    ObjLineReset(gPortScreen.width, overlay);
    if (!(dispcnt & 0x1000)) return;
    // Rows outside the picture run after RenderMargins prepared the slots.
    if (gy >= 0 && gy < 160) ObjSlotsPrepare();
    // Slots in increasing order: a later slot replaces only a higher priority value.
    if (gy >= 0 && gy < 160) {
        for (int w = 0; w < 2; w++)
            for (uint64_t m = sSlots.lines[gy][w]; m; m &= m - 1) DrawObj(w * 64 + __builtin_ctzll(m), gy, dispcnt, overlay);
    } else {
        for (int i = 0; i < 128; i++)
            if (sSlots.h[i] && unsigned(gy - sSlots.y[i]) < unsigned(sSlots.h[i])) DrawObj(i, gy, dispcnt, overlay);
    }
}

static PPU_INLINE void DrawObj(int i, int gy, uint16_t dispcnt, int overlay) {
    PpuLine& L = PpuLineState();
    const int width = gPortScreen.width, ox = gPortScreen.originX;
    const uint16_t* oam = GBA_PTR(const uint16_t, OAM_START);
    const uint8_t* objVram = VramBase() + 0x10000;
    const uint16_t* objPal = PlttBase() + 256;
    const uint16_t mosaic = REG_MOSAIC;
    const int mh = ((mosaic >> 8) & 0xF) + 1, mv = (mosaic >> 12) + 1;
    const int mapping1d = (dispcnt & 0x40) != 0;
    const int bitmap = (dispcnt & 7) >= 3;
    // Visible screen columns: the view bounds and the canvas.
    int vl = sLeft > -ox ? sLeft : -ox;
    int vr = sRight < width - ox ? sRight : width - ox;

    {
        uint16_t a0 = oam[i * 4], a1 = oam[i * 4 + 1], a2 = oam[i * 4 + 2];
        int objMode = (a0 >> 10) & 3, shape = a0 >> 14;
        int ow = sObjSize[shape][a1 >> 14][0], oh = sObjSize[shape][a1 >> 14][1];
        int affine = (a0 & 0x100) != 0, dbl = ((a0 >> 8) & 3) == 3;
        int bw = ow << dbl, bh = oh << dbl;
        int x, y;
        ObjPosition(i, a0, a1, &x, &y);
        if (x >= sRight || x + bw <= sLeft) return;
        int line = gy - y;
        if (line < 0 || line >= bh) return;
        // Without the HD layers' capture no sprite is skipped or a small glyph.
        const bool capture = sHdText || sHudLayer;
        if (capture && ExtObjSkip(i)) return;
        int mosaicOn = (a0 & 0x1000) != 0;
        if (mv > 1 && mosaicOn) line -= line % mv;
        if (bitmap && (a2 & 0x3FF) < 512) return;
        const ObjAffineMatrix aff = ObjAffineParams(oam, a0, a1);
        const int pa = aff.pa, pb = aff.pb, pc = aff.pc, pd = aff.pd;
        int s0 = vl - x, s1 = vr - x;
        if (s0 < 0) s0 = 0;
        if (s1 > bw) s1 = bw;
        int prio = (a2 >> 10) & 3;
        int semi = objMode == 1;
        int panel = overlay && ExtObjPanel(i);
        int header = sOamTag[i].header;  // as ExtObjHeader, read here
        int smallText = capture && ExtObjSmallText(i);
        uint32_t* target = panel ? L.scrPix : L.objPix;
        if (!panel && objMode != 2 && s0 < s1) {
            if (x + s0 + ox < L.objSpan[0]) L.objSpan[0] = x + s0 + ox;
            if (x + s1 + ox > L.objSpan[1]) L.objSpan[1] = x + s1 + ox;
        }
        const uint32_t tag = uint32_t(prio) << 29 | uint32_t(semi) << 28 | uint32_t(i) << 20;
        int hmos = mh > 1 && mosaicOn;
        int hflip = (a1 & 0x1000) != 0, vflip = (a1 & 0x2000) != 0;
        int cy = line - bh / 2;
        if (!affine && !hmos && !header && !smallText) {
            // Plain sprite: one tile row, read tile by tile.
            int ty = vflip ? oh - 1 - line : line;
            const bool c256 = (a0 & 0x2000) != 0;
            uint32_t base = a2 & 0x3FF;
            if (c256 && !mapping1d) base &= ~1u;
            uint32_t rowTile = base + (ty >> 3) * (mapping1d ? (ow >> 3) << c256 : 32);
            const uint16_t* pal = c256 ? sObjPal8 : sObjPal4 + (a2 >> 12) * 16;
            const uint32_t rowByte = (ty & 7) * (c256 ? 8 : 4);
            const int bpp = c256 ? 8 : 4;
            const uint32_t m = c256 ? 0xFF : 0xF;
            const int tilesWide = ow >> 3;
            // The sprite-line word of each 16-colour index (index 0: ~0).
            uint32_t word4[16];
            V8u word4lo{}, word4hi{};
            if (!c256) {
                word4[0] = 0xFFFFFFFFu;
                for (int k = 1; k < 16; k++) word4[k] = tag | pal[k];
                memcpy(&word4lo, word4, sizeof word4lo);
                memcpy(&word4hi, word4 + 8, sizeof word4hi);
            }
            // Screen tile j covers sprite columns 8j..8j+7.
            for (int j = s0 >> 3; j <= (s1 - 1) >> 3; j++) {
                int tc = hflip ? tilesWide - 1 - j : j;
                uint32_t at = (((rowTile + tc * (c256 ? 2 : 1)) * 32) & 0x7FE0) + rowByte;
                uint64_t bits;
                if (!c256) {
                    bits = Load32(objVram + at);
                } else if (at <= 0x8000 - 8) {
                    bits = Load64(objVram + at);
                } else {
                    // The row wraps past the end of object VRAM.
                    bits = 0;
                    for (int k = 0; k < 8; k++) bits |= uint64_t(objVram[(at + k) & 0x7FFF]) << (8 * k);
                }
                if (!bits) continue;
                int k0 = s0 - 8 * j, k1 = s1 - 8 * j;
                if (k0 < 0) k0 = 0;
                if (k1 > 8) k1 = 8;
                if (!c256 && objMode != 2 && k0 == 0 && k1 == 8) {
                    // A whole 16-colour tile row as one vector: the indices
                    // pick from the 16 words, lower priority values win.
                    const V8u idx = (V8u{} + uint32_t(bits)) >> (hflip ? kShiftFlip : kShift) & 15u;
                    const V8u w = __builtin_shuffle(word4lo, word4hi, idx);
                    uint32_t* t = target + x + 8 * j + ox;
                    V8u tv;
                    memcpy(&tv, t, sizeof tv);
                    tv = w < (tv & 0xE0000000u) ? w : tv;
                    memcpy(t, &tv, sizeof tv);
                    continue;
                }
                // The tile's 8 pixels in screen order; transparent ones as ~0,
                // which never passes the priority comparison below.
                uint32_t w[8];
                if (!c256) {
                    if (hflip)
                        for (int k = 0; k < 8; k++) w[k] = word4[(bits >> (28 - 4 * k)) & 15];
                    else
                        for (int k = 0; k < 8; k++) w[k] = word4[(bits >> (4 * k)) & 15];
                } else {
                    for (int k = 0; k < 8; k++) {
                        uint32_t idx = uint32_t(bits >> ((hflip ? 7 - k : k) * bpp)) & m;
                        w[k] = idx ? tag | pal[idx] : 0xFFFFFFFFu;
                    }
                }
                uint32_t* t = target + x + 8 * j + ox;
                if (objMode == 2) {
                    uint8_t* win = L.objWin + x + 8 * j + ox;
                    for (int k = k0; k < k1; k++)
                        if (w[k] != 0xFFFFFFFFu) win[k] = 1;
                } else if (k0 == 0 && k1 == 8) {
                    // Written only over a sprite of a higher priority value.
                    for (int k = 0; k < 8; k++) t[k] = w[k] < (t[k] & 0xE0000000u) ? w[k] : t[k];
                } else {
                    for (int k = k0; k < k1; k++) t[k] = w[k] < (t[k] & 0xE0000000u) ? w[k] : t[k];
                }
            }
            return;
        }
        for (int sx = s0; sx < s1; sx++) {
            int xs = x + sx;
            int fx = hmos ? FloorMultiple(xs, mh) - x : sx;
            int tx, ty;
            if (affine) {
                int cx = fx - bw / 2;
                tx = ((cx * pa + cy * pb) >> 8) + ow / 2;
                ty = ((cx * pc + cy * pd) >> 8) + oh / 2;
                if (unsigned(tx) >= unsigned(ow) || unsigned(ty) >= unsigned(oh)) continue;
            } else {
                if (unsigned(fx) >= unsigned(ow)) continue;
                tx = hflip ? ow - 1 - fx : fx;
                ty = vflip ? oh - 1 - line : line;
            }
            uint32_t idx = ObjIndexAt(objVram, a0, a2, tx, ty, ow, mapping1d);
            if (!idx) continue;
            const uint16_t* bank = (a0 & 0x2000) ? objPal : objPal + (a2 >> 12) * 16;
            int c = bank[idx] & 0x7FFF;
            if (header && xs < 0) {
                int hc = HeaderBandColor(gy, xs);
                if (hc >= 0) c = hc;
            }
            // Small glyphs: the two outline shades take the body colour.
            if (smallText && !(a0 & 0x2000) && idx >= 14) c = bank[13] & 0x7FFF;
            int cx = xs + ox;
            if (objMode == 2) {
                L.objWin[cx] = 1;
                continue;
            }
            if (tag < (target[cx] & 0xE0000000u)) target[cx] = tag | uint32_t(c);
        }
    }
}
