// Picture renderer: sprites of OAM into the sprite line of one canvas row.
#include <cstring>

#include "gba/io_reg.h"
#include "ppu_internal.h"

// Draws the OAM sprites that cross one row into per-column arrays of colour, priority,
// semi-transparency and slot, which the compose step later mixes with the backgrounds. DrawObjs
// clears the arrays, walks the slots upwards and sends each sprite down a fast tile-by-tile path
// or a general per-pixel path. Both paths must agree on tile addressing and on who wins a pixel.
// Sprites belonging to the panel go to the sScr arrays while the overlay is active, and
// object-window sprites set sObjWin without drawing a colour.
uint16_t sObjLine[PPU_LINE_W];
uint8_t sObjPrio[PPU_LINE_W];
uint8_t sObjSemi[PPU_LINE_W];
uint8_t sObjIndex[PPU_LINE_W];
uint8_t sObjWin[PPU_LINE_W];
uint16_t sScrLine[PPU_LINE_W];
uint8_t sScrPrio[PPU_LINE_W];
uint8_t sScrSemi[PPU_LINE_W];
uint8_t sScrIndex[PPU_LINE_W];

// Copying the bytes allows any alignment. DrawObjs takes the leftmost pixel from the low bits,
// which relies on a little-endian host.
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

// Width and height by shape (square, wide, tall) and size.
static const uint8_t sObjSize[3][4][2] = {
    {{8, 8}, {16, 16}, {32, 32}, {64, 64}},
    {{16, 8}, {32, 8}, {32, 16}, {64, 32}},
    {{8, 16}, {8, 32}, {16, 32}, {32, 64}},
};

// Colour index of object pixel (tx, ty); 0 is transparent.
static inline uint32_t ObjIndexAt(const uint8_t* objVram, uint16_t a0, uint16_t a2, int tx, int ty, int ow,
                                  int mapping1d) {
    uint32_t base = a2 & 0x3FF;
    if (!(a0 & 0x2000)) {
        // For a 32-pixel-wide sprite, pixel (17, 9) lies in tile base + 4 + 2 with 1D mapping and
        // base + 32 + 2 with 2D mapping, where a tile row spans 32 numbers.
        uint32_t tile = base + (ty >> 3) * (mapping1d ? ow >> 3 : 32) + (tx >> 3);
        // Tile numbers past the end of object VRAM wrap within its 32 KiB.
        uint8_t b = objVram[((tile * 32) & 0x7FE0) + (ty & 7) * 4 + (tx & 7) / 2];
        // Two pixels share a byte, and the left one is in the low half.
        return (tx & 1) ? b >> 4 : b & 15;
    }
    // 256 colours in 2D mapping: the hardware ignores the base tile's low bit.
    if (!mapping1d) base &= ~1u;
    // A 256-colour tile fills two 32-byte units, so the tile offset is doubled and a 2D row holds
    // 16 tiles. The final mask is needed because a tile starting at the last unit, 0x7FE0, runs
    // past 32 KiB.
    uint32_t tile = base + ((ty >> 3) * (mapping1d ? ow >> 3 : 16) + (tx >> 3)) * 2;
    return objVram[(((tile * 32) & 0x7FE0) + (ty & 7) * 8 + (tx & 7)) & 0x7FFF];
}

static inline int ObjColorAt(const uint8_t* objVram, const uint16_t* objPal, uint16_t a0, uint16_t a2, int tx,
                             int ty, int ow, int mapping1d) {
    uint32_t idx = ObjIndexAt(objVram, a0, a2, tx, ty, ow, mapping1d);
    // Transparency is reported as -1, since 0 is the valid colour black.
    if (!idx) return -1;
    if (a0 & 0x2000) return objPal[idx] & 0x7FFF;
    return objPal[(a2 >> 12) * 16 + idx] & 0x7FFF;
}

int ObjColor(uint16_t a0, uint16_t a2, int tx, int ty, int ow, int mapping1d) {
    // Object tiles start 0x10000 bytes into VRAM, and object colours follow the 256 background
    // colours.
    return ObjColorAt(VramBase() + 0x10000, PlttBase() + 256, a0, a2, tx, ty, ow, mapping1d);
}

static void ObjLineReset(int width) {
    for (int x = 0; x < width; x++) {
        sObjLine[x] = PPU_CLEAR;
        sScrLine[x] = PPU_CLEAR;
    }
    // Priority 4 is below the lowest real one, 3, so the first opaque pixel passes the test.
    // sObjIndex is not reset, so it means something only where sObjLine is not clear.
    memset(sObjPrio, 4, width);
    memset(sScrPrio, 4, width);
    memset(sObjSemi, 0, width);
    memset(sScrSemi, 0, width);
    memset(sScrIndex, 0x7F, width);
    memset(sObjWin, 0, width);
}

void DrawObjs(int gy, uint16_t dispcnt) {
    const int width = gPortScreen.width, ox = gPortScreen.originX;
    ObjLineReset(width);
    // With sprites off, the cleared lines, including sObjWin, are the result.
    if (!(dispcnt & 0x1000)) return;
    const uint16_t* oam = GBA_PTR(const uint16_t, OAM_START);
    const uint8_t* objVram = VramBase() + 0x10000;
    const uint16_t* objPal = PlttBase() + 256;
    const uint16_t mosaic = REG_MOSAIC;
    const int mh = ((mosaic >> 8) & 0xF) + 1, mv = (mosaic >> 12) + 1;
    const int mapping1d = (dispcnt & 0x40) != 0;
    const int bitmap = (dispcnt & 7) >= 3;
    const int overlay = ExtOverlayActive();
    // Visible screen columns: the view bounds and the canvas.
    int vl = sLeft > -ox ? sLeft : -ox;
    // Clipping to both the view and the canvas keeps x + sx + ox within the row, so the pixel
    // loops write without a check of their own.
    int vr = sRight < width - ox ? sRight : width - ox;

    for (int i = 0; i < 128; i++) {
        uint16_t a0 = oam[i * 4], a1 = oam[i * 4 + 1], a2 = oam[i * 4 + 2];
        int objMode = (a0 >> 10) & 3, shape = a0 >> 14;
        // Skips disabled sprites and the reserved shape and mode; shape 3 would also read past the
        // end of sObjSize.
        if (((a0 >> 8) & 3) == 2 || shape == 3 || objMode == 3) continue;
        int ow = sObjSize[shape][a1 >> 14][0], oh = sObjSize[shape][a1 >> 14][1];
        int affine = (a0 & 0x100) != 0, dbl = ((a0 >> 8) & 3) == 3;
        // A double-size sprite gets a box twice as large to rotate in, while its picture stays ow
        // by oh.
        int bw = ow << dbl, bh = oh << dbl;
        int x, y;
        const OamExt& ext = sOamExt[i];
        if ((ext.x & 0x1FF) == (a1 & 0x1FF) && (ext.y & 0xFF) == (a0 & 0xFF)) {
            x = ext.x;
            y = ext.y;
        } else {
            int x9 = a1 & 0x1FF, y8 = a0 & 0xFF;
            // Positions beyond the view's edge are taken as negative: with sBottom 160, Y 240
            // becomes -16. Since sRight is the limit for X, a wider view leaves more columns on
            // the right to count as positive.
            y = y8 < sBottom ? y8 : y8 - 256;
            x = x9 < sRight ? x9 : x9 - 512;
        }
        if (x >= sRight || x + bw <= sLeft) continue;
        int line = gy - y;
        if (line < 0 || line >= bh) continue;
        if (ExtObjSkip(i)) continue;
        int mosaicOn = (a0 & 0x1000) != 0;
        if (mv > 1 && mosaicOn) line -= line % mv;
        // In the bitmap modes the lower half of object tile memory belongs to the picture, so
        // sprites using tiles below 512 are not drawn.
        if (bitmap && (a2 & 0x3FF) < 512) continue;
        int pa = 0x100, pb = 0, pc = 0, pd = 0x100;
        if (affine) {
            // The four parameters of a group sit in the last halfword of four successive OAM
            // entries: group 2 uses entries 8 to 11. They are signed with 8 fraction bits.
            int g = (a1 >> 9) & 31;
            pa = int16_t(oam[(4 * g) * 4 + 3]);
            pb = int16_t(oam[(4 * g + 1) * 4 + 3]);
            pc = int16_t(oam[(4 * g + 2) * 4 + 3]);
            pd = int16_t(oam[(4 * g + 3) * 4 + 3]);
        }
        int s0 = vl - x, s1 = vr - x;
        if (s0 < 0) s0 = 0;
        if (s1 > bw) s1 = bw;
        int prio = (a2 >> 10) & 3;
        int semi = objMode == 1;
        int panel = overlay && ExtObjPanel(i);
        int header = ExtObjHeader(i);
        int smallText = ExtObjSmallText(i);
        uint16_t* tLine = panel ? sScrLine : sObjLine;
        uint8_t* tPrio = panel ? sScrPrio : sObjPrio;
        uint8_t* tSemi = panel ? sScrSemi : sObjSemi;
        uint8_t* tIndex = panel ? sScrIndex : sObjIndex;
        int hmos = mh > 1 && mosaicOn;
        int hflip = (a1 & 0x1000) != 0, vflip = (a1 & 0x2000) != 0;
        int cy = line - bh / 2;
        // Only sprites that read whole tile rows unchanged qualify; rotation, horizontal mosaic,
        // header colours and small text need a decision at each pixel.
        if (!affine && !hmos && !header && !smallText) {
            // Plain sprite: one tile row, read tile by tile.
            int ty = vflip ? oh - 1 - line : line;
            const bool c256 = (a0 & 0x2000) != 0;
            uint32_t base = a2 & 0x3FF;
            if (c256 && !mapping1d) base &= ~1u;
            uint32_t rowTile = base + (ty >> 3) * (mapping1d ? (ow >> 3) << c256 : 32);
            const uint16_t* pal = c256 ? sObjPal8 : sObjPal4 + (a2 >> 12) * 16;
            const uint32_t rowByte = (ty & 7) * (c256 ? 8 : 4);
            int sx = s0;
            while (sx < s1) {
                int tx = hflip ? ow - 1 - sx : sx;
                // The pixels of this tile that the run covers, in screen order.
                int n = hflip ? (tx & 7) + 1 : 8 - (tx & 7);
                // A run ends at the tile's edge or the clip edge. Starting unflipped at sx 5 it
                // takes 3 pixels, and the next run begins on a tile boundary.
                if (n > s1 - sx) n = s1 - sx;
                uint32_t tile = rowTile + (tx >> 3) * (c256 ? 2 : 1);
                uint32_t at = ((tile * 32) & 0x7FE0) + rowByte;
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
                // A row of eight transparent pixels is zero as a whole and is skipped at once.
                if (bits) {
                    const int shift = c256 ? 3 : 2;
                    const uint32_t m = c256 ? 0xFF : 0xF;
                    int cx = x + sx + ox;
                    for (int k = 0; k < n; k++, cx++) {
                        // t is the pixel's column in the tile, counted down when flipped; shifting
                        // by t * 4 or t * 8 bits brings its index to the bottom.
                        int t = (hflip ? tx - k : tx + k) & 7;
                        uint32_t idx = uint32_t(bits >> (t << shift)) & m;
                        if (!idx) continue;
                        if (objMode == 2) {
                            sObjWin[cx] = 1;
                        } else if (prio < tPrio[cx]) {
                            // The test above is strict, so at equal priority the lower OAM slot,
                            // drawn first, keeps the pixel.
                            tLine[cx] = pal[idx];
                            tPrio[cx] = uint8_t(prio);
                            tIndex[cx] = uint8_t(i);
                            tSemi[cx] = uint8_t(semi);
                        }
                    }
                }
                sx += n;
            }
            continue;
        }
        for (int sx = s0; sx < s1; sx++) {
            int xs = x + sx;
            // Mosaic blocks are aligned to the screen, so the sample can fall left of the sprite:
            // with x 9 and size 4, column 10 samples column 8, giving fx -1, which the range
            // checks below drop.
            int fx = hmos ? FloorMultiple(xs, mh) - x : sx;
            int tx, ty;
            if (affine) {
                int cx = fx - bw / 2;
                // Offsets are measured from the box's centre and added to the picture's centre.
                // With no scaling, a 16-pixel picture in a 32-pixel box gives tx -8 at the first
                // column, which is outside and skipped.
                tx = ((cx * pa + cy * pb) >> 8) + ow / 2;
                ty = ((cx * pc + cy * pd) >> 8) + oh / 2;
                // As unsigned numbers negative coordinates become huge, so one comparison tests
                // both ends.
                if (unsigned(tx) >= unsigned(ow) || unsigned(ty) >= unsigned(oh)) continue;
            } else {
                if (unsigned(fx) >= unsigned(ow)) continue;
                tx = hflip ? ow - 1 - fx : fx;
                ty = vflip ? oh - 1 - line : line;
            }
            uint32_t idx = ObjIndexAt(objVram, a0, a2, tx, ty, ow, mapping1d);
            if (!idx) continue;
            int c;
            if (a0 & 0x2000) {
                c = objPal[idx] & 0x7FFF;
            } else {
                // Small glyphs: the two outline shades take the body colour.
                if (smallText && idx >= 14) idx = 13;
                c = objPal[(a2 >> 12) * 16 + idx] & 0x7FFF;
            }
            // Just the columns left of the GBA picture can take the band colour, and they do so
            // only where the sprite is opaque.
            if (header && xs < 0) {
                int hc = HeaderBandColor(gy, xs);
                if (hc >= 0) c = hc;
            }
            int cx = xs + ox;
            if (objMode == 2) {
                sObjWin[cx] = 1;
                continue;
            }
            if (prio < tPrio[cx]) {
                tLine[cx] = uint16_t(c);
                tPrio[cx] = uint8_t(prio);
                tIndex[cx] = uint8_t(i);
                tSemi[cx] = uint8_t(semi);
            }
        }
    }
}
