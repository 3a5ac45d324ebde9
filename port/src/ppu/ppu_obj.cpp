// Picture renderer: sprites of OAM into the sprite line of one canvas row.
#include <cstring>

#include "gba/io_reg.h"
#include "gba/oam.h"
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

int ObjColor(uint16_t a0, uint16_t a2, int tx, int ty, int ow, int mapping1d) {
    uint32_t idx = ObjIndexAt(VramBase() + 0x10000, a0, a2, tx, ty, ow, mapping1d);
    if (!idx) return -1;
    const uint16_t* pal = PlttBase() + 256;
    return pal[OamColor256(a0) ? idx : OamPalette(a2) * 16 + idx] & 0x7FFF;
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
    memset(L.objBlocks, 0, sizeof L.objBlocks);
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
    ObjBox box[128];         // of the slots with a height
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
        if (OamAffineMode(a0) == OAM_AFFINE_MODE_HIDDEN || OamShape(a0) == OAM_SHAPE_NOT_ALLOWED ||
            OamMode(a0) == OAM_MODE_NOT_ALLOWED)
            continue;
        const ObjBox b = ObjBoxOf(i, a0, a1);
        sSlots.box[i] = b;
        sSlots.y[i] = int16_t(b.y);
        sSlots.h[i] = int16_t(b.bh);
        for (int l = b.y < 0 ? 0 : b.y; l < b.y + b.bh && l < 160; l++) sSlots.lines[l][i >> 6] |= 1ull << (i & 63);
    }
}

// The sprite-line word of each colour index of a 16-colour bank (index 0:
// ~0): the bank's colours (sObjWord4) with the sprite's tag, also as two
// vectors for whole tile rows.
struct ObjBankWords {
    const uint32_t* colour;
    uint32_t tag;
    V8u lo, hi;
    uint32_t Word(uint32_t idx) const { return colour[idx] | tag; }
};
static PPU_INLINE void BankWords(int bank, uint32_t tag, ObjBankWords* b) {
    b->colour = sObjWord4[bank];
    b->tag = tag;
    memcpy(&b->lo, b->colour, sizeof b->lo);
    memcpy(&b->hi, b->colour + 8, sizeof b->hi);
    b->lo |= tag;
    b->hi |= tag;
}

// What a slot draws on each line it covers, the same on every line: its
// entries, visible columns and the parts of its drawing that do not depend on
// the line.
struct ObjRow {
    uint16_t a0, a1, a2;
    ObjBox box;
    int mv;          // vertical mosaic block height (1: none)
    int s0, s1;      // the visible box columns [s0, s1)
    int mode;        // 0 normal, 1 semi-transparent, 2 sprite window
    bool hmos;       // horizontal mosaic
    bool header;     // the menu header's band colours replace its left margin
    bool smallText;  // a small glyph: the outline shades take the body colour
    bool panel;      // drawn into the panel's line (whose columns are not tracked)
    bool tiles;      // drawn tile by tile (DrawObjTileRow), else pixel by pixel
    uint32_t tag;    // priority, semi-transparency and index bits of its words
    int column0;     // canvas column of box column 0
    int c0, c1;      // canvas columns written on the sprite line ([c0, c1) empty: none)
    uint64_t blocks[(PPU_LINE_W / kObjBlock + 63) / 64];  // their blocks, as objBlocks
    // Drawn tile by tile: the first tile, the tiles from one tile row of the
    // sprite to the next, the colours, and the screen tiles (j covers box
    // columns 8j..8j+7) [jFirst, jLast] shown, of which [w0, w1) whole.
    uint32_t base, rowStride;
    bool c256;
    int hflip, vflip;
    int jFirst, jLast, w0, w1;
    ObjBankWords bank;
};

// Slot i's row, whatever the line; false when it draws nothing this frame.
static bool ObjRowSetup(int i, uint16_t dispcnt, int overlay, ObjRow* r) {
    const uint16_t* oam = GBA_PTR(const uint16_t, OAM_START);
    const uint16_t a0 = oam[i * 4], a1 = oam[i * 4 + 1], a2 = oam[i * 4 + 2];
    // The slots were checked against OAM for this line.
    const ObjBox& b = sSlots.box[i];
    if (!sSlots.h[i] || b.x >= sRight || b.x + b.bw <= sLeft) return false;
    // Without the HD layers' capture no sprite is skipped or a small glyph.
    const bool capture = sHdText || sHudLayer;
    if (capture && ExtObjSkip(i)) return false;
    // In the bitmap modes the lower half of the sprite tiles is the bitmap.
    if ((dispcnt & 7) >= 3 && OamTile(a2) < 512) return false;
    const bool mosaic = OamMosaic(a0);
    const uint16_t mosaicReg = REG_MOSAIC;
    const int mh = ((mosaicReg >> 8) & 0xF) + 1, mv = (mosaicReg >> 12) + 1;
    // Visible columns: the view bounds and the canvas.
    const int width = gPortScreen.width, ox = gPortScreen.originX;
    const int vl = sLeft > -ox ? sLeft : -ox;
    const int vr = sRight < width - ox ? sRight : width - ox;
    r->a0 = a0;
    r->a1 = a1;
    r->a2 = a2;
    r->box = b;
    r->mv = mosaic ? mv : 1;
    r->s0 = vl - b.x > 0 ? vl - b.x : 0;
    r->s1 = vr - b.x < b.bw ? vr - b.x : b.bw;
    r->mode = OamMode(a0);
    r->hmos = mh > 1 && mosaic;
    r->header = sOamTag[i].header;
    r->smallText = capture && ExtObjSmallText(i);
    r->panel = overlay && ExtObjPanel(i);
    r->tiles = !b.affine && !r->hmos && !r->header && !r->smallText;
    const uint32_t prio = OamPriority(a2), semi = r->mode == 1;
    r->tag = prio << 29 | uint32_t(i) << 20 | semi << 16;
    r->column0 = b.x + ox;
    if (r->tiles) {
        const int mapping1d = (dispcnt & 0x40) != 0;
        r->c256 = OamColor256(a0);
        r->base = OamTile(a2);
        if (r->c256 && !mapping1d) r->base &= ~1u;
        r->rowStride = mapping1d ? uint32_t(b.ow >> 3) << r->c256 : 32;
        r->hflip = OamHFlip(a1);
        r->vflip = OamVFlip(a1);
        r->jFirst = r->s0 >> 3;
        r->jLast = (r->s1 - 1) >> 3;
        r->w0 = r->w1 = r->jFirst;
        if (r->mode != 2) {
            r->w0 = (r->s0 + 7) >> 3;
            r->w1 = r->s1 >> 3 > r->w0 ? r->s1 >> 3 : r->w0;
        }
        BankWords(OamPalette(a2), r->tag, &r->bank);
    }
    r->c0 = r->c1 = 0;
    memset(r->blocks, 0, sizeof r->blocks);
    if (r->panel || r->mode == 2 || r->s0 >= r->s1) return true;
    r->c0 = r->column0 + r->s0;
    r->c1 = r->column0 + r->s1;
    // Blocks k0..k1 as bit runs, one per word.
    const int k0 = r->c0 / kObjBlock, k1 = (r->c1 - 1) / kObjBlock;
    for (int wd = k0 >> 6; wd <= k1 >> 6; wd++) {
        const int lo = wd == k0 >> 6 ? k0 & 63 : 0, hi = wd == k1 >> 6 ? k1 & 63 : 63;
        r->blocks[wd] |= (~0ull >> (63 - (hi - lo))) << lo;
    }
    return true;
}

// The rows of a frame whose lines nothing changes between (sLinesStill),
// prepared once before its rows.
static struct {
    ObjRow row[128];
    bool on[128];
} sRows;

void ObjRowsPrepare() {
    const uint16_t dispcnt = REG_DISPCNT;
    const int overlay = ExtOverlayActive();
    for (int i = 0; i < 128; i++) sRows.on[i] = ObjRowSetup(i, dispcnt, overlay, &sRows.row[i]);
}

static PPU_INLINE void DrawObj(PpuLine& L, const ObjRow& r, int gy, uint16_t dispcnt);

// Slot i on line gy, from the prepared rows or, while lines may change OAM
// or the registers, set up for this line.
static PPU_INLINE void DrawSlot(PpuLine& L, int i, int gy, uint16_t dispcnt, int overlay) {
    if (sLinesStill) {
        if (sRows.on[i]) DrawObj(L, sRows.row[i], gy, dispcnt);
        return;
    }
    ObjRow r;
    if (ObjRowSetup(i, dispcnt, overlay, &r)) DrawObj(L, r, gy, dispcnt);
}

void ObjSlotsPrepare() {
    const uint16_t* oam = GBA_PTR(const uint16_t, OAM_START);
    if (!sSlots.valid || sSlots.right != sRight || sSlots.bottom != sBottom ||
        memcmp(sSlots.oam, oam, sizeof sSlots.oam) != 0 || memcmp(sSlots.ext, sOamExt, sizeof sSlots.ext) != 0)
        BuildSlots(oam);
}

PPU_HOT void DrawObjs(int gy, uint16_t dispcnt) {
    PpuLine& L = PpuLineState();
    const int overlay = ExtOverlayActive();
    ObjLineReset(gPortScreen.width, overlay);
    if (!(dispcnt & 0x1000)) return;
    // Rows outside the picture run after RenderMargins prepared the slots.
    if (gy >= 0 && gy < 160 && !sLinesStill) ObjSlotsPrepare();
    // The slots on this line (outside the picture found by a scan kept apart
    // from the drawing), in increasing order: a later slot replaces only a
    // higher priority value.
    uint64_t on[2];
    if (gy >= 0 && gy < 160) {
        on[0] = sSlots.lines[gy][0];
        on[1] = sSlots.lines[gy][1];
    } else {
        on[0] = on[1] = 0;
        for (int i = 0; i < 128; i++)
            if (sSlots.h[i] && unsigned(gy - sSlots.y[i]) < unsigned(sSlots.h[i])) on[i >> 6] |= 1ull << (i & 63);
    }
    for (int w = 0; w < 2; w++)
        for (uint64_t m = on[w]; m; m &= m - 1) DrawSlot(L, w * 64 + __builtin_ctzll(m), gy, dispcnt, overlay);
}

// The sprite line's written columns grow by the row's.
static PPU_INLINE void ObjSpanGrow(PpuLine& L, const ObjRow& r) {
    if (r.c0 >= r.c1) return;
    if (r.c0 < L.objSpan[0]) L.objSpan[0] = r.c0;
    if (r.c1 > L.objSpan[1]) L.objSpan[1] = r.c1;
    for (size_t wd = 0; wd < sizeof L.objBlocks / sizeof L.objBlocks[0]; wd++) L.objBlocks[wd] |= r.blocks[wd];
}

// A tile row's pixels: 8 nibbles (16 colours) or 8 bytes (256) at `at`.
static PPU_INLINE uint64_t ObjTileRowBits(const uint8_t* objVram, uint32_t at, bool c256) {
    if (!c256) return Load32(objVram + at);
    if (at <= 0x8000 - 8) return Load64(objVram + at);
    // The row wraps past the end of object VRAM.
    uint64_t bits = 0;
    for (int k = 0; k < 8; k++) bits |= uint64_t(objVram[(at + k) & 0x7FFF]) << (8 * k);
    return bits;
}

// Words w[k0..k1) into the line at t where they are in front (the smaller
// word); a transparent word (~0) never is.
static PPU_INLINE void MergeObjWords(uint32_t* t, const uint32_t* w, int k0, int k1) {
    if (k0 == 0 && k1 == 8) {
        for (int k = 0; k < 8; k++) t[k] = w[k] < t[k] ? w[k] : t[k];
    } else {
        for (int k = k0; k < k1; k++) t[k] = w[k] < t[k] ? w[k] : t[k];
    }
}

// A whole 16-colour tile row into the line at t as one vector: the indices
// pick from the bank's words, the smaller word wins.
static PPU_INLINE void MergeTileRowVector(uint32_t* t, uint32_t bits, const V8u& shifts, const ObjBankWords& b) {
    const V8u idx = (V8u{} + bits) >> shifts & 15u;
    const V8u w = __builtin_shuffle(b.lo, b.hi, idx);
    V8u tv;
    memcpy(&tv, t, sizeof tv);
    tv = w < tv ? w : tv;
    memcpy(t, &tv, sizeof tv);
}

// A whole 256-colour tile row (8 bytes, screen order) into the line at t as
// one vector built in registers.
static PPU_INLINE void MergeTileRow256(uint32_t* t, uint64_t bits, uint32_t tag) {
    const V8u w = V8u{sObjWord8[bits & 255],         sObjWord8[(bits >> 8) & 255],  sObjWord8[(bits >> 16) & 255],
                      sObjWord8[(bits >> 24) & 255], sObjWord8[(bits >> 32) & 255], sObjWord8[(bits >> 40) & 255],
                      sObjWord8[(bits >> 48) & 255], sObjWord8[bits >> 56]} |
                  tag;
    V8u tv;
    memcpy(&tv, t, sizeof tv);
    tv = w < tv ? w : tv;
    memcpy(t, &tv, sizeof tv);
}

// A tile row's 8 words in screen order; transparent pixels as ~0.
static PPU_INLINE void TileRowWords(uint64_t bits, bool c256, int hflip, const ObjBankWords& b, uint32_t tag,
                                    uint32_t* w) {
    if (!c256) {
        if (hflip)
            for (int k = 0; k < 8; k++) w[k] = b.Word((bits >> (28 - 4 * k)) & 15);
        else
            for (int k = 0; k < 8; k++) w[k] = b.Word((bits >> (4 * k)) & 15);
        return;
    }
    if (hflip) bits = __builtin_bswap64(bits);
    for (int k = 0; k < 8; k++) w[k] = sObjWord8[(bits >> (8 * k)) & 0xFF] | tag;
}

// A plain sprite (not affine, no horizontal mosaic, no header or small-glyph
// colours): sprite row `line` read tile by tile into the line at target.
static PPU_INLINE void DrawObjTileRow(PpuLine& L, const ObjRow& r, int line, uint32_t* target) {
    const uint8_t* objVram = VramBase() + 0x10000;
    const int ow = r.box.ow, hflip = r.hflip;
    const bool c256 = r.c256;
    const int ty = r.vflip ? r.box.oh - 1 - line : line;
    const uint32_t rowTile = r.base + uint32_t(ty >> 3) * r.rowStride;
    const uint32_t rowByte = (ty & 7) * (c256 ? 8 : 4);
    target += r.column0;
    // Whole tiles: one vector each, the mirroring in the tile step and the
    // pixel order.
    {
        const int step = hflip ? -1 : 1;
        uint32_t tile = uint32_t(hflip ? (ow >> 3) - 1 - r.w0 : r.w0);
        uint32_t* t = target + 8 * r.w0;
        if (!c256) {
            const V8u shifts = hflip ? kShiftFlip : kShift;
            for (int j = r.w0; j < r.w1; j++, tile += uint32_t(step), t += 8)
                MergeTileRowVector(t, Load32(objVram + (((rowTile + tile) * 32) & 0x7FE0) + rowByte), shifts, r.bank);
        } else {
            for (int j = r.w0; j < r.w1; j++, tile += uint32_t(step), t += 8) {
                uint64_t bits = ObjTileRowBits(objVram, (((rowTile + tile * 2) * 32) & 0x7FE0) + rowByte, true);
                if (hflip) bits = __builtin_bswap64(bits);
                MergeTileRow256(t, bits, r.tag);
            }
        }
    }
    for (int j = r.jFirst; j <= r.jLast; j++) {
        if (j == r.w0) j = r.w1;
        if (j > r.jLast) break;
        const int tc = hflip ? (ow >> 3) - 1 - j : j;
        const uint32_t at = (((rowTile + tc * (c256 ? 2 : 1)) * 32) & 0x7FE0) + rowByte;
        const uint64_t bits = ObjTileRowBits(objVram, at, c256);
        if (!bits) continue;
        const int k0 = r.s0 - 8 * j > 0 ? r.s0 - 8 * j : 0, k1 = r.s1 - 8 * j < 8 ? r.s1 - 8 * j : 8;
        uint32_t w[8];
        TileRowWords(bits, c256, hflip, r.bank, r.tag, w);
        if (r.mode == 2) {
            uint8_t* win = L.objWin + r.column0 + 8 * j;
            for (int k = k0; k < k1; k++)
                if (w[k] != 0xFFFFFFFFu) win[k] = 1;
        } else {
            MergeObjWords(target + 8 * j, w, k0, k1);
        }
    }
}

// Any other sprite, pixel by pixel: affine, horizontal mosaic, the header's
// band colours, small glyphs.
static PPU_INLINE void DrawObjPixels(PpuLine& L, const ObjRow& r, int gy, int line, uint32_t* target, int mapping1d) {
    const uint8_t* objVram = VramBase() + 0x10000;
    const uint16_t* oam = GBA_PTR(const uint16_t, OAM_START);
    const uint16_t a0 = r.a0, a2 = r.a2;
    const ObjBox& b = r.box;
    const ObjAffineMatrix aff = ObjAffineParams(oam, a0, r.a1);
    const uint16_t* bank = PlttBase() + 256 + (OamColor256(a0) ? 0 : OamPalette(a2) * 16);
    const int mh = ((REG_MOSAIC >> 8) & 0xF) + 1, ox = gPortScreen.originX;
    for (int sx = r.s0; sx < r.s1; sx++) {
        const int xs = b.x + sx;
        const int fx = r.hmos ? FloorMultiple(xs, mh) - b.x : sx;
        int tx, ty;
        if (!ObjTexel(b, aff, r.a1, fx, line, &tx, &ty)) continue;
        const uint32_t idx = ObjIndexAt(objVram, a0, a2, tx, ty, b.ow, mapping1d);
        if (!idx) continue;
        int c = bank[idx] & 0x7FFF;
        if (r.header && xs < 0) {
            const int hc = HeaderBandColor(gy, xs);
            if (hc >= 0) c = hc;
        }
        // Small glyphs: the two outline shades take the body colour.
        if (r.smallText && !OamColor256(a0) && idx >= 14) c = bank[13] & 0x7FFF;
        const int cx = xs + ox;
        if (r.mode == 2) {
            L.objWin[cx] = 1;
            continue;
        }
        const uint32_t w = r.tag | uint32_t(c);
        if (w < target[cx]) target[cx] = w;
    }
}

static PPU_INLINE void DrawObj(PpuLine& L, const ObjRow& r, int gy, uint16_t dispcnt) {
    int line = gy - r.box.y;
    if (line < 0 || line >= r.box.bh) return;
    if (r.mv > 1) line -= line % r.mv;
    ObjSpanGrow(L, r);
    uint32_t* target = r.panel ? L.scrPix : L.objPix;
    if (r.tiles)
        DrawObjTileRow(L, r, line, target);
    else
        DrawObjPixels(L, r, gy, line, target, (dispcnt & 0x40) != 0);
}
