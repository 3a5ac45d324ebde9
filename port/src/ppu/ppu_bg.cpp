// Picture renderer: text, affine and bitmap backgrounds into the line state.
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "gba/io_reg.h"
#include "ppu/ppu_internal.h"
#include "ppu/wideview_state.h"

static inline uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    memcpy(&v, p, 2);
    return v;
}
static inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

typedef uint8_t V16b __attribute__((vector_size(16)));
// The pixels' nibbles in screen order (the low nibble of byte 0 is pixel 0)
// from the low nibbles (0-3) and the high ones (16-19), mirrored or not.
static constexpr V16b kNibbles = {0, 16, 1, 17, 2, 18, 3, 19, 0, 16, 1, 17, 2, 18, 3, 19};
static constexpr V16b kNibblesFlip = {19, 3, 18, 2, 17, 1, 16, 0, 19, 3, 18, 2, 17, 1, 16, 0};
// Bytes 0-7 of two vectors interleaved: the colours' low and high bytes.
static constexpr V16b kInterleave = {0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23};

static void FillClear(uint16_t* out, int x0, int x1) {
    for (int x = x0; x < x1; x++) out[x] = PPU_CLEAR;
}

PPU_HOT void DrawTextBg(int bg, int gy, uint16_t dispcnt) {
    PpuLine& L = PpuLineState();
    (void)dispcnt;
    const int width = gPortScreen.width, ox = gPortScreen.originX;
    const uint8_t* vram = VramBase();
    uint16_t* out = L.bgLine[bg];
    uint16_t cnt = REG_BGCNT(bg);
    int hofs = REG_BGHOFS(bg) & 0x1FF, vofs = REG_BGVOFS(bg) & 0x1FF;
    uint16_t mosaic = REG_MOSAIC;
    int v = (mosaic >> 4) & 0xF;
    int r = ((cnt & 0x40) && v > 0) ? FloorMultiple(gy, v + 1) : gy;
    int h = (cnt & 0x40) ? (mosaic & 0xF) + 1 : 1;
    int shift = ExtBgShift(bg);
    int spot = bg == 0 && ExtSpotlight();

    int xl = sLeft + ox, xr = sRight + ox;
    if (xl < 0) xl = 0;
    if (xr > width) xr = width;
    FillClear(out, 0, xl);
    FillClear(out, xr, width);
    L.bgSpan[bg][0] = xl;
    L.bgSpan[bg][1] = xr;
    if (xl >= xr) return;

    if (spot) {
        // The spotlight stretches BG0 over the canvas: its edge pixels repeat.
        r = r < 0 ? 0 : r > 159 ? 159 : r;
        int my = r + vofs;
        for (int x = xl; x < xr; x++) {
            int sx = x - ox - shift;
            sx = sx < 0 ? 0 : sx > 239 ? 239 : sx;
            if (h > 1) sx = FloorMultiple(sx, h);
            int mx = sx + hofs;
            uint16_t px[8];
            TextTileRow(vram, cnt, TextMapEntry(vram, cnt, mx, my), my, px);
            out[x] = px[mx & 7];
        }
        return;
    }

    // Columns whose picture position lies inside 0..239 come from VRAM.
    int ia = ox + shift, ib = ox + shift + 240;
    if (ia < xl) ia = xl;
    if (ib > xr) ib = xr;
    if (r < 0 || r >= 160 || ia >= ib) {
        if (!ExtWorldRun(bg, gy, xl, xr, out)) L.bgSpan[bg][1] = xl;
        return;
    }
    // (Most lines have no margins: no calls for them.)
    int margins = (xl < ia ? ExtWorldRun(bg, gy, xl, ia, out) : 0) | (ib < xr ? ExtWorldRun(bg, gy, ib, xr, out) : 0);
    if (!margins) {
        L.bgSpan[bg][0] = ia;
        L.bgSpan[bg][1] = ib;
    }

    int my = r + vofs;
    uint16_t px[8];
    if (h > 1) {
        int lastTileX = -1;
        for (int x = ia; x < ib; x++) {
            int mx = FloorMultiple(x - ox - shift, h) + hofs;
            if ((mx >> 3) != lastTileX) {
                lastTileX = mx >> 3;
                TextTileRow(vram, cnt, TextMapEntry(vram, cnt, mx, my), my, px);
            }
            out[x] = px[mx & 7];
        }
        return;
    }
    int x = ia;
    int mx = ia - ox - shift + hofs;
    if (!(cnt & 0x80)) {
        // 16 colours: the map row of this line and whole tiles written directly.
        const uint32_t charBase = ((cnt >> 2) & 3) * 0x4000, limit = 0x10000 - charBase;
        const uint8_t* chr = vram + charBase;
        uint32_t block = (cnt >> 8) & 31;
        if ((my & 256) && (cnt & 0x8000)) block += (cnt & 0x4000) ? 2 : 1;
        const uint8_t* mapRow = vram + block * 0x800 + (my & 0xF8) * 8;
        const uint32_t right = (cnt & 0x4000) ? 0x800 : 0;  // the block to the right on 512-wide maps
        const int fy = my & 7;
        uint32_t drawn = 0;  // the tile rows' pixels or'ed: 0 when every one is clear
        // 8 pixels of a tile row: the nibbles pick the low and the high bytes of
        // their colours (index 0 of a bank is PPU_CLEAR, so an empty row needs no test).
        auto tileRow = [&](uint16_t entry, uint16_t* dst) {
            const uint32_t o = (entry & 0x3FF) * 32 + ((entry & 0x800) ? 7 - fy : fy) * 4;
            const uint32_t row = o >= limit ? 0 : Load32(chr + o);
            drawn |= row;
            V16b v{};
            memcpy(&v, &row, 4);
            const V16b lo = v & 15, hi = v >> 4;
            const V16b nib = (entry & 0x400) ? __builtin_shuffle(lo, hi, kNibblesFlip)
                                             : __builtin_shuffle(lo, hi, kNibbles);
            V16b tlo, thi;
            memcpy(&tlo, sBgPal4Lo[entry >> 12], 16);
            memcpy(&thi, sBgPal4Hi[entry >> 12], 16);
            const V16b px8 = __builtin_shuffle(__builtin_shuffle(tlo, nib), __builtin_shuffle(thi, nib), kInterleave);
            memcpy(dst, &px8, 16);
        };
        if (!sHdText) {
            // Whole tiles straight into the line, partial ones at the ends.
            if (const int cx = mx & 7) {
                const int n = 8 - cx < ib - x ? 8 - cx : ib - x;
                tileRow(Load16(mapRow + ((mx & 256) ? right : 0) + ((mx >> 3) & 31) * 2), px);
                for (int i = 0; i < n; i++) out[x + i] = px[cx + i];
                x += n;
                mx += n;
            }
            for (; x + 8 <= ib; x += 8, mx += 8)
                tileRow(Load16(mapRow + ((mx & 256) ? right : 0) + ((mx >> 3) & 31) * 2), out + x);
            if (x < ib) {
                tileRow(Load16(mapRow + ((mx & 256) ? right : 0) + ((mx >> 3) & 31) * 2), px);
                for (int i = 0; x + i < ib; i++) out[x + i] = px[i];
            }
            // A line of clear pixels only is left out of the composition.
            if (!drawn && !margins) L.bgSpan[bg][1] = L.bgSpan[bg][0];
            return;
        }
        // With text capture: every tile row goes through it.
        while (x < ib) {
            int cx = mx & 7;
            int n = 8 - cx;
            if (n > ib - x) n = ib - x;
            uint16_t entry = Load16(mapRow + ((mx & 256) ? right : 0) + ((mx >> 3) & 31) * 2);
            uint16_t* dst = n == 8 ? out + x : px;
            tileRow(entry, dst);
            if (!(entry & 0xC00))
                CaptureTextTile(bg, entry, charBase + (entry & 0x3FF) * 32, x - cx, cx == 0, fy, r, dst);
            if (n != 8)
                for (int i = 0; i < n; i++) out[x + i] = px[cx + i];
            x += n;
            mx += n;
        }
        return;
    }
    while (x < ib) {
        int cx = mx & 7;
        int n = 8 - cx;
        if (n > ib - x) n = ib - x;
        if (n == 8) {
            TextTileRow(vram, cnt, TextMapEntry(vram, cnt, mx, my), my, out + x);
        } else {
            TextTileRow(vram, cnt, TextMapEntry(vram, cnt, mx, my), my, px);
            for (int i = 0; i < n; i++) out[x + i] = px[cx + i];
        }
        x += n;
        mx += n;
    }
}

// The reference point of affine background a (0 = BG2) for line gy, with
// vertical mosaic holding the point of the mosaic block's first line.
static void AffineRef(int a, int gy, uint16_t cnt, int32_t* refX, int32_t* refY) {
    PpuLine& L = PpuLineState();
    *refX = L.affX[a];
    *refY = L.affY[a];
    int v = (REG_MOSAIC >> 4) & 0xF;
    if (!(cnt & 0x40) || v == 0) return;
    if (((gy % (v + 1)) + v + 1) % (v + 1) == 0) {
        L.mosAffX[a] = *refX;
        L.mosAffY[a] = *refY;
    } else {
        *refX = L.mosAffX[a];
        *refY = L.mosAffY[a];
    }
}

// A wrapping affine map: the map and characters, the size mask and log2 of
// its tiles per row.
struct AffineMap {
    const uint8_t* map;
    const uint8_t* chr;
    int mask, shift;
    const uint16_t* texels;  // AffineTexels' colours, or null
};

// An affine map laid out as its texels' colours (sBgPal8), tile after tile in
// map order (64 a tile, row by row): a texel's place is its map cell * 64 +
// its place in the tile, one load instead of three. Rebuilt when the map, the
// characters or the palette differ from the copies it was built from.
struct AffineTexels {
    uint16_t* colour;
    size_t capacity;  // entries of `colour`
    int ready;        // usable this frame
    int built;
    uint16_t cnt;  // BGCNT it was built for
    uint8_t map[128 * 128], chr[256 * 64];
    uint16_t pal[256];
};
static AffineTexels sAffTex[2];

static const uint16_t* AffineTexelsOf(int bg, uint16_t cnt) {
    const AffineTexels& t = sAffTex[bg - 2];
    return t.ready && t.cnt == cnt ? t.colour : nullptr;
}

static void AffineTexelsUpdate(AffineTexels& t, uint16_t cnt) {
    const int size = 128 << (cnt >> 14);
    const size_t cells = size_t(size / 8) * size_t(size / 8), texels = cells * 64;
    // Checking costs a pass over the map and characters each frame, building
    // about what drawing as many pixels costs: only where the canvas is not
    // much smaller than the map.
    if (texels > 4 * size_t(gPortScreen.width) * size_t(gPortScreen.height)) return;
    const uint8_t* vram = VramBase();
    const uint8_t* map = vram + ((cnt >> 8) & 31) * 0x800;
    const uint8_t* chr = vram + ((cnt >> 2) & 3) * 0x4000;
    if (t.built && t.cnt == cnt && memcmp(t.map, map, cells) == 0 && memcmp(t.chr, chr, sizeof t.chr) == 0 &&
        memcmp(t.pal, sBgPal8, sizeof t.pal) == 0) {
        t.ready = 1;
        return;
    }
    if (t.capacity < texels) {
        auto* p = static_cast<uint16_t*>(realloc(t.colour, texels * sizeof(uint16_t)));
        if (!p) return;
        t.colour = p;
        t.capacity = texels;
    }
    memcpy(t.map, map, cells);
    memcpy(t.chr, chr, sizeof t.chr);
    memcpy(t.pal, sBgPal8, sizeof t.pal);
    for (size_t c = 0; c < cells; c++) {
        const uint8_t* src = t.chr + t.map[c] * 64;
        uint16_t* dst = t.colour + c * 64;
        for (int k = 0; k < 64; k++) dst[k] = t.pal[src[k]];
    }
    t.cnt = cnt;
    t.built = 1;
    t.ready = 1;
}

void AffineTexelsPrepare(int still) {
    const uint16_t dispcnt = REG_DISPCNT;
    const int mode = dispcnt & 7;
    sAffTex[0].ready = sAffTex[1].ready = 0;
    if (!still || gPpuPlainPaths || (dispcnt & 0x80) || (mode != 1 && mode != 2)) return;
    RefreshPalettes();
    for (int bg = 2; bg <= (mode == 2 ? 3 : 2); bg++) {
        const uint16_t cnt = REG_BGCNT(bg);
        // Only wrapping rows without mosaic read it (elsewhere the map's
        // pieces stay in the cache better than a layout of it).
        if ((dispcnt >> (8 + bg) & 1) && (cnt & 0x2000) && !(cnt & 0x40) && !ExtArena(bg))
            AffineTexelsUpdate(sAffTex[bg - 2], cnt);
    }
}

#ifdef __SSE2__
#pragma GCC diagnostic ignored "-Wpsabi"
// Eight pixels at a time: the texels' places computed in vector lanes, their
// colours loaded one by one into a vector (quicker than a gather on some
// processors and no slower on others). Returns how many pixels it drew.
__attribute__((target("avx2"))) static int AffineTexelRowAvx2(const AffineMap& m, uint16_t* out, int n, int32_t rx,
                                                              int32_t ry, int32_t pa, int32_t pc) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i x = _mm256_add_epi32(_mm256_set1_epi32(rx), _mm256_mullo_epi32(lane, _mm256_set1_epi32(pa)));
    __m256i y = _mm256_add_epi32(_mm256_set1_epi32(ry), _mm256_mullo_epi32(lane, _mm256_set1_epi32(pc)));
    const __m256i stepX = _mm256_set1_epi32(int32_t(uint32_t(pa) * 8)),
                  stepY = _mm256_set1_epi32(int32_t(uint32_t(pc) * 8));
    const __m256i mask = _mm256_set1_epi32(m.mask), seven = _mm256_set1_epi32(7);
    const __m128i shift = _mm_cvtsi32_si128(m.shift + 6);
    const uint16_t* __restrict tex = m.texels;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i px = _mm256_and_si256(_mm256_srai_epi32(x, 8), mask);
        const __m256i py = _mm256_and_si256(_mm256_srai_epi32(y, 8), mask);
        const __m256i at = _mm256_or_si256(
            _mm256_or_si256(_mm256_sll_epi32(_mm256_srli_epi32(py, 3), shift),
                            _mm256_slli_epi32(_mm256_srli_epi32(px, 3), 6)),
            _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(py, seven), 3), _mm256_and_si256(px, seven)));
        const __m128i lo = _mm256_castsi256_si128(at), hi = _mm256_extracti128_si256(at, 1);
        const uint64_t a0 = uint64_t(_mm_cvtsi128_si64(lo)), a1 = uint64_t(_mm_extract_epi64(lo, 1));
        const uint64_t a2 = uint64_t(_mm_cvtsi128_si64(hi)), a3 = uint64_t(_mm_extract_epi64(hi, 1));
        __m128i v = _mm_cvtsi32_si128(tex[uint32_t(a0)]);
        v = _mm_insert_epi16(v, tex[a0 >> 32], 1);
        v = _mm_insert_epi16(v, tex[uint32_t(a1)], 2);
        v = _mm_insert_epi16(v, tex[a1 >> 32], 3);
        v = _mm_insert_epi16(v, tex[uint32_t(a2)], 4);
        v = _mm_insert_epi16(v, tex[a2 >> 32], 5);
        v = _mm_insert_epi16(v, tex[uint32_t(a3)], 6);
        v = _mm_insert_epi16(v, tex[a3 >> 32], 7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
        x = _mm256_add_epi32(x, stepX);
        y = _mm256_add_epi32(y, stepY);
    }
    return i;
}
#endif

// n pixels of a wrapping map from point (rx, ry), stepping by (pa, pc): first
// each pixel's map entry and texel within its tile (a loop that vectorises),
// then the fetches.
PPU_HOT static void AffineWrapRowPlain(const AffineMap& m, uint16_t* out, int n, int32_t rx, int32_t ry, int32_t pa,
                                       int32_t pc) {
    uint32_t at[PPU_LINE_W];
    const uint32_t mask = uint32_t(m.mask), shift = uint32_t(m.shift);
    for (int i = 0; i < n; i++) {
        const uint32_t px = uint32_t((rx + i * pa) >> 8) & mask, py = uint32_t((ry + i * pc) >> 8) & mask;
        at[i] = ((py >> 3) << shift | px >> 3) << 6 | (py & 7) << 3 | (px & 7);
    }
    if (const uint16_t* texels = m.texels) {
        for (int i = 0; i < n; i++) out[i] = texels[at[i]];
        return;
    }
    // Map entries, then characters: short chains of loads, many in flight.
    const uint8_t *map = m.map, *chr = m.chr;
    for (int i = 0; i < n; i++) at[i] = uint32_t(map[at[i] >> 6]) * 64 + (at[i] & 63);
    for (int i = 0; i < n; i++) out[i] = sBgPal8[chr[at[i]]];
}

static void AffineWrapRow(const AffineMap& m, uint16_t* out, int n, int32_t rx, int32_t ry, int32_t pa, int32_t pc) {
    int done = 0;
#ifdef __SSE2__
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && m.texels) done = AffineTexelRowAvx2(m, out, n, rx, ry, pa, pc);
#endif
    if (done < n) AffineWrapRowPlain(m, out + done, n - done, rx + done * pa, ry + done * pc, pa, pc);
}

// Every column's map point from (rx, ry) on, stepping by (pa, pc).
PPU_HOT static void AffinePoints(int32_t* qx, int32_t* qy, int n, int32_t rx, int32_t ry, int32_t pa, int32_t pc) {
    for (int i = 0; i < n; i++) {
        qx[i] = (rx + i * pa) >> 8;
        qy[i] = (ry + i * pc) >> 8;
    }
}

// Columns [xl, xr) of a map without mosaic that does not wrap (or wraps
// within the arena): the points in one pass, the arena's margins in a second,
// then the fetches.
static void AffinePlainRow(int bg, int gy, int arena, int size, int32_t refX, int32_t refY, int32_t pa, int32_t pc,
                           int xl, int xr) {
    PpuLine& L = PpuLineState();
    const int ox = gPortScreen.originX, n = xr - xl;
    const uint8_t* vram = VramBase();
    uint16_t* out = L.bgLine[bg];
    const uint16_t cnt = REG_BGCNT(bg);
    const int tilesPerRow = size >> 3;
    const uint32_t mapBase = ((cnt >> 8) & 31) * 0x800, charBase = ((cnt >> 2) & 3) * 0x4000;
    const int wrap = (cnt & 0x2000) != 0, bigMap = (cnt & 0x8000) != 0;
    int32_t qx[PPU_LINE_W], qy[PPU_LINE_W];
    AffinePoints(qx, qy, n, refX + (xl - ox) * pa, refY + (xl - ox) * pc, pa, pc);
    if (arena) ExtArenaRow(xl - ox, gy, size, qx, qy, n);
    for (int i = 0; i < n; i++) {
        const int x = xl + i, gx = x - ox;
        int px = qx[i], py = qy[i];
        if (wrap) {
            px &= size - 1;
            py &= size - 1;
        } else if (unsigned(px) >= unsigned(size) || unsigned(py) >= unsigned(size)) {
            // Large maps continue sideways into the margins.
            if (bigMap && (gx < 0 || gx >= 240) && unsigned(py) < unsigned(size)) {
                px &= size - 1;
            } else {
                out[x] = PPU_CLEAR;
                continue;
            }
        }
        L.inWorld[x] = 1;
        const uint32_t cell = (py >> 3) * tilesPerRow + (px >> 3), texel = (py & 7) * 8 + (px & 7);
        out[x] = sBgPal8[vram[charBase + vram[mapBase + cell] * 64 + texel]];
    }
}

// A map row seen without rotation (PC = 0): every column shows a point of the
// same map row, and which point follows from the row's reference x alone. The
// columns' places in the row (after the arena's folds and the map's edges) are
// kept per thread and reused by every row with the same inputs; a row then
// decodes its map row once and fetches each column from it.
struct AffineColumnsKey {
    int gx0, n, refX, pa, mosaic, cnt, arena, inMap;
    int bands[6];
};
struct AffineColumns {
    AffineColumnsKey key;
    bool valid;
    uint16_t at[PPU_LINE_W];  // place in the decoded row; the row's size: none
    uint8_t drawn[PPU_LINE_W];
};
struct AffineRowState {
    AffineColumns columns[2];
    uint16_t row[1024 + 1];  // the decoded map row, then PPU_CLEAR
};
constinit thread_local AffineRowState* tAffRows;

static const AffineColumns* AffineColumnsFor(int bg, int gy, const AffineColumnsKey& key, int size, int refY) {
    if (!tAffRows) {
        tAffRows = static_cast<AffineRowState*>(calloc(1, sizeof(AffineRowState)));
        if (!tAffRows) return nullptr;
    }
    AffineColumns& c = tAffRows->columns[bg - 2];
    if (c.valid && memcmp(&c.key, &key, sizeof key) == 0) return &c;
    const int n = key.n, gx0 = key.gx0, h = key.mosaic, pa = key.pa;
    const int wrap = (key.cnt & 0x2000) != 0, bigMap = (key.cnt & 0x8000) != 0;
    int32_t qx[PPU_LINE_W], qy[PPU_LINE_W];
    if (h > 1) {
        for (int i = 0; i < n; i++) {
            qx[i] = (key.refX + FloorMultiple(gx0 + i, h) * pa) >> 8;
            qy[i] = refY >> 8;
        }
    } else {
        AffinePoints(qx, qy, n, key.refX + gx0 * pa, refY, pa, 0);
    }
    if (key.arena) ExtArenaRow(gx0, gy, size, qx, qy, n);
    for (int i = 0; i < n; i++) {
        int px = qx[i];
        const int gx = gx0 + i;
        bool shown = true;
        if (wrap)
            px &= size - 1;
        else if (unsigned(px) >= unsigned(size)) {
            // Large maps continue sideways into the margins (the row is in the map).
            if (bigMap && (gx < 0 || gx >= 240))
                px &= size - 1;
            else
                shown = false;
        }
        c.at[i] = uint16_t(shown ? px : size);
        c.drawn[i] = shown;
    }
    c.key = key;
    c.valid = true;
    return &c;
}

// Columns [xl, xr) of a row without rotation; false when the cache could not be had.
static bool AffineFlatRow(int bg, int gy, int arena, int size, int h, int32_t refX, int32_t refY, int32_t pa, int xl,
                          int xr) {
    PpuLine& L = PpuLineState();
    const int ox = gPortScreen.originX, n = xr - xl;
    const uint16_t cnt = REG_BGCNT(bg);
    const int wrap = (cnt & 0x2000) != 0;
    int py = refY >> 8;
    if (arena) {
        int unused = 0;
        ExtArenaRow(xl - ox, gy, size, &unused, &py, 1);
    }
    const int inMap = unsigned(py) < unsigned(size);
    uint16_t* out = L.bgLine[bg] + xl;
    if (!wrap && !inMap) {
        FillClear(out, 0, n);
        return true;
    }
    AffineColumnsKey key = {xl - ox, n, refX, pa, h, cnt, arena, inMap, {}};
    if (arena) memcpy(key.bands, sArenaBands, sizeof key.bands);
    const AffineColumns* c = AffineColumnsFor(bg, gy, key, size, refY);
    if (!c) return false;
    // The map row's colours, tile by tile.
    const uint8_t* vram = VramBase();
    const uint8_t* map = vram + ((cnt >> 8) & 31) * 0x800 + ((py & (size - 1)) >> 3) * (size >> 3);
    const uint8_t* chr = vram + ((cnt >> 2) & 3) * 0x4000 + (py & 7) * 8;
    uint16_t* row = tAffRows->row;
    for (int t = 0; t < size >> 3; t++) {
        const uint8_t* texels = chr + map[t] * 64;
        for (int k = 0; k < 8; k++) row[t * 8 + k] = sBgPal8[texels[k]];
    }
    row[size] = PPU_CLEAR;
    for (int i = 0; i < n; i++) out[i] = row[c->at[i]];
    uint8_t* world = L.inWorld + xl;
    for (int i = 0; i < n; i++) world[i] |= c->drawn[i];
    return true;
}

void DrawAffineBg(int bg, int gy, uint16_t dispcnt) {
    PpuLine& L = PpuLineState();
    (void)dispcnt;
    const int width = gPortScreen.width, ox = gPortScreen.originX;
    const uint8_t* vram = VramBase();
    uint16_t* out = L.bgLine[bg];
    const int a = bg - 2;
    uint16_t cnt = REG_BGCNT(bg);
    const int size = 128 << (cnt >> 14);
    const int tilesPerRow = size >> 3;
    const uint32_t mapBase = ((cnt >> 8) & 31) * 0x800, charBase = ((cnt >> 2) & 3) * 0x4000;
    const int wrap = (cnt & 0x2000) != 0, bigMap = (cnt & 0x8000) != 0;
    const int32_t pa = int16_t(REG16(a ? REG_OFFSET_BG3PA : REG_OFFSET_BG2PA));
    const int32_t pc = int16_t(REG16(a ? REG_OFFSET_BG3PC : REG_OFFSET_BG2PC));
    int32_t refX, refY;
    AffineRef(a, gy, cnt, &refX, &refY);
    const int h = (cnt & 0x40) ? (REG_MOSAIC & 0xF) + 1 : 1;
    const int arena = ExtArena(bg);

    int xl = sLeft + ox, xr = sRight + ox;
    if (xl < 0) xl = 0;
    if (xr > width) xr = width;
    FillClear(out, 0, xl);
    FillClear(out, xr, width);
    L.bgSpan[bg][0] = xl;
    L.bgSpan[bg][1] = xr;
    if (wrap && h == 1 && xl < xr && !arena) {
        // Wrapping map without mosaic: every column is drawn, the point steps by PA, PC.
        // shift: log2(size / 8)
        const AffineMap m = {vram + mapBase, vram + charBase, size - 1, 4 + (cnt >> 14), AffineTexelsOf(bg, cnt)};
        const int32_t rx = refX + (xl - ox) * pa, ry = refY + (xl - ox) * pc;
        AffineWrapRow(m, out + xl, xr - xl, rx, ry, pa, pc);
        memset(L.inWorld + xl, 1, size_t(xr - xl));
        return;
    }
    if (pc == 0 && xl < xr && !gPpuPlainPaths && AffineFlatRow(bg, gy, arena, size, h, refX, refY, pa, xl, xr)) return;
    if (h == 1 && xl < xr) {
        AffinePlainRow(bg, gy, arena, size, refX, refY, pa, pc, xl, xr);
        return;
    }
    for (int x = xl; x < xr; x++) {
        int gx = x - ox;
        int gq = h > 1 ? FloorMultiple(gx, h) : gx;
        int px = (refX + gq * pa) >> 8, py = (refY + gq * pc) >> 8;
        if (arena) ExtArenaPixel(gx, gy, size, &px, &py);
        if (wrap) {
            px &= size - 1;
            py &= size - 1;
        } else if (unsigned(px) >= unsigned(size) || unsigned(py) >= unsigned(size)) {
            // Large maps continue sideways into the margins.
            if (bigMap && (gx < 0 || gx >= 240) && unsigned(py) < unsigned(size)) {
                px &= size - 1;
            } else {
                out[x] = PPU_CLEAR;
                continue;
            }
        }
        L.inWorld[x] = 1;
        uint32_t tile = vram[mapBase + (py >> 3) * tilesPerRow + (px >> 3)];
        uint32_t idx = vram[charBase + tile * 64 + (py & 7) * 8 + (px & 7)];
        out[x] = sBgPal8[idx];
    }
}

void DrawBitmapBg(int mode, int gy, uint16_t dispcnt) {
    PpuLine& L = PpuLineState();
    const int width = gPortScreen.width, ox = gPortScreen.originX;
    const uint8_t* vram = VramBase();
    uint16_t* out = L.bgLine[2];
    const int bw = mode == 5 ? 160 : 240, bh = mode == 5 ? 128 : 160;
    const uint8_t* page = vram + (((dispcnt & 0x10) && mode != 3) ? 0xA000 : 0);
    uint16_t cnt = REG_BGCNT(2);
    const int32_t pa = int16_t(REG16(REG_OFFSET_BG2PA)), pc = int16_t(REG16(REG_OFFSET_BG2PC));
    int32_t refX, refY;
    AffineRef(0, gy, cnt, &refX, &refY);
    const int h = (cnt & 0x40) ? (REG_MOSAIC & 0xF) + 1 : 1;

    int xl = sLeft + ox, xr = sRight + ox;
    if (xl < 0) xl = 0;
    if (xr > width) xr = width;
    FillClear(out, 0, xl);
    FillClear(out, xr, width);
    L.bgSpan[2][0] = xl;
    L.bgSpan[2][1] = xr;
    for (int x = xl; x < xr; x++) {
        int gx = x - ox;
        int gq = h > 1 ? FloorMultiple(gx, h) : gx;
        int px = (refX + gq * pa) >> 8, py = (refY + gq * pc) >> 8;
        if (unsigned(px) >= unsigned(bw) || unsigned(py) >= unsigned(bh)) {
            out[x] = PPU_CLEAR;
            continue;
        }
        if (mode == 4) {
            uint32_t idx = page[py * 240 + px];
            out[x] = sBgPal8[idx];
        } else {
            out[x] = Load16(page + (py * bw + px) * 2) & 0x7FFF;
        }
    }
}
