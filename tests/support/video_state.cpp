#include "video_state.h"

#include <cmath>
#include <cstring>

namespace {

struct Rng {
    uint64_t s;
    uint32_t Next() {
        s += 0x9E3779B97F4A7C15ull;
        uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return uint32_t((z ^ (z >> 31)) >> 16);
    }
    int Range(int n) { return int(Next() % uint32_t(n)); }
    bool Chance(int percent) { return Range(100) < percent; }
};

const uint8_t kObjSize[3][4][2] = {
    {{8, 8}, {16, 16}, {32, 32}, {64, 64}},
    {{16, 8}, {32, 8}, {32, 16}, {64, 32}},
    {{8, 16}, {8, 32}, {16, 32}, {32, 64}},
};

void Set(VideoState* s, int offset, uint16_t v) { s->io[offset / 2] = v; }

uint16_t WinSpanRaw(Rng& r, int limit);

// A window span register: the edge cases and random ones.
uint16_t WinSpanValue(Rng& r, int limit) {
    uint16_t v = WinSpanRaw(r, limit);
    // The reference draws line pieces between window edges that are narrower
    // than a tile from the wrong pixels: horizontal edges on 8-pixel steps.
    if (limit == 240) v &= 0xF8F8;
    return v;
}

uint16_t WinSpanRaw(Rng& r, int limit) {
    switch (r.Range(7)) {
        case 0: return uint16_t(limit);                        // 0..limit: the whole axis
        case 1: return uint16_t(r.Range(limit));               // from 0, ending early
        case 2: return uint16_t(r.Range(limit) << 8 | limit);  // to the limit
        case 3: {                                              // wrapped
            int e = r.Range(limit), s = e + 1 + r.Range(limit - e);
            return uint16_t(s << 8 | e);
        }
        case 4: return uint16_t(r.Range(limit) << 8 | (limit + 1 + r.Range(255 - limit)));  // end past the edge
        default: {
            int e = r.Range(256), s = r.Range(256);
            // An end past the edge and a start beyond the end: the GBA never opens
            // the window, the reference opens it on every line.
            if (e > limit && s > e) s = r.Range(limit);
            return uint16_t(s << 8 | e);
        }
    }
}

void AffineParams(Rng& r, uint16_t* p) {
    if (r.Chance(20)) {
        for (int i = 0; i < 4; i++) p[i] = uint16_t(r.Next());
        return;
    }
    double a = r.Range(360) * 3.14159265358979 / 180.0;
    double sx = 0.25 + r.Range(1000) / 300.0, sy = r.Chance(50) ? sx : 0.25 + r.Range(1000) / 300.0;
    p[0] = uint16_t(int16_t(std::lround(std::cos(a) * 256 / sx)));
    p[1] = uint16_t(int16_t(std::lround(-std::sin(a) * 256 / sx)));
    p[2] = uint16_t(int16_t(std::lround(std::sin(a) * 256 / sy)));
    p[3] = uint16_t(int16_t(std::lround(std::cos(a) * 256 / sy)));
}

// v rounded down to a multiple of n, also for negative v.
int FloorTo(int v, int n) { return v - (((v % n) + n) % n); }

void AddSprites(VideoState* s, Rng& r, unsigned f, int count, int bitmap, bool budget) {
    const bool mapping2d = !(s->io[0] & 0x40);
    const int mh = ((s->io[0x4C / 2] >> 8) & 0xF) + 1, mv = (s->io[0x4C / 2] >> 12) + 1;
    int cost[160] = {};
    int slot = 0;
    for (int n = 0; n < count && slot < 128; n++) {
        int shape = r.Range(3), size = r.Range(4);
        int ow = kObjSize[shape][size][0], oh = kObjSize[shape][size][1];
        bool affine = (f & VF_AFFINE_OBJ) && r.Chance(50);
        bool dbl = affine && r.Chance(50);
        // Affine sprites get no mosaic: with vertical mosaic the reference
        // draws them on another path whose texel rounding differs (single
        // pixels, also on lines the mosaic leaves as they are).
        bool mosaic = (f & VF_MOSAIC) && r.Chance(50) && !affine;
        int bw = ow << dbl, bh = oh << dbl;
        // Signed picture position.
        int y = (f & VF_BUSY) ? r.Range(192) - 32 : r.Range(256);
        if (y >= 160) y -= 256;
        int x = (f & VF_BUSY) ? r.Range(272) - 32 : r.Range(512);
        if (x >= 240) x -= 512;
        if (mosaic) {
            // The reference counts vertical sprite mosaic blocks from the
            // picture's top and shows a sprite's first pixel in a block it
            // starts inside; start mosaic sprites on a block.
            x = FloorTo(x, mh);
            y = FloorTo(y, mv);
        }
        // The picture renderer does not wrap a sprite from the bottom to the top.
        if (y >= 0 && y + bh > 256) y = 256 - bh;
        // Read back as the renderers see it (an 8-bit y below 160 is on screen).
        if ((y & 0xFF) < 160) y &= 0xFF;
        if (mosaic && FloorTo(y, mv) != y) mosaic = false;
        int mode = 0;
        if (f & VF_SEMI_OBJ)
            mode = r.Range(3);
        else if (f & VF_BUSY)
            mode = r.Chance(25) ? 1 : 0;
        if (budget) {
            // Stay inside the reference's per-line sprite time (1210 cycles).
            int c = affine ? 10 + 2 * bw : bw;
            bool fits = true;
            for (int l = y < 0 ? 0 : y; l < y + bh && l < 160; l++)
                if (cost[l] + c > 900) fits = false;
            if (!fits) continue;
            for (int l = y < 0 ? 0 : y; l < y + bh && l < 160; l++) cost[l] += c;
        }
        uint16_t a0 = uint16_t((y & 0xFF) | shape << 14 | mode << 10);
        if (affine) a0 |= dbl ? 0x300 : 0x100;
        if (mosaic) a0 |= 0x1000;
        if (r.Chance(30)) a0 |= 0x2000;
        uint16_t a1 = uint16_t((x & 0x1FF) | size << 14);
        if (affine)
            a1 |= uint16_t(r.Range(32) << 9);
        else
            a1 |= uint16_t(r.Range(4) << 12);
        int tile = r.Range(1024);
        if (bitmap && r.Chance(80)) tile = 512 + r.Range(512);
        // In 2D mapping the reference wraps a sprite's tile row within the
        // 32-tile row of the character grid; the picture renderer runs on.
        int span = (ow >> 3) << ((a0 >> 13) & 1);
        if (mapping2d && (tile & 31) + span > 32) tile = (tile & ~31) | (32 - span);
        uint16_t a2 = uint16_t(tile | r.Range(4) << 10 | r.Range(16) << 12);
        // Priorities never fall with the slot number: where a later sprite of a
        // lower priority value overlaps an earlier one, the GBA lets the later
        // one's transparent pixels lend the earlier pixel their priority, which
        // the picture renderer does not copy.
        if (budget && slot > 0) {
            int prev = (s->oam[(slot - 1) * 4 + 2] >> 10) & 3;
            if (((a2 >> 10) & 3) < prev) a2 = uint16_t((a2 & ~0xC00) | prev << 10);
        }
        s->oam[slot * 4] = a0;
        s->oam[slot * 4 + 1] = a1;
        s->oam[slot * 4 + 2] = a2;
        slot++;
    }
}

}  // namespace

void MakeVideoState(VideoState* s, uint32_t seed, unsigned f) {
    Rng r{uint64_t(seed) * 0x2545F4914F6CDD1Dull + 0x1234567};
    memset(s, 0, sizeof *s);
    for (auto& c : s->palette) c = uint16_t(r.Next());
    int zeroChance = (f & VF_BUSY) ? 15 : 30;
    // Random nibbles, each zero (transparent) with about zeroChance percent.
    const uint32_t zeroBelow = uint32_t(zeroChance * 256 / 100);
    for (size_t i = 0; i < sizeof s->vram; i += 2) {
        uint64_t v = uint64_t(r.Next()) << 32 | r.Next();
        uint8_t out[2];
        for (int k = 0; k < 2; k++) {
            uint32_t lo = (v >> (32 * k)) & 0xFF, hi = (v >> (32 * k + 8)) & 0xFF;
            uint32_t nlo = (v >> (32 * k + 16)) & 15, nhi = (v >> (32 * k + 20)) & 15;
            out[k] = uint8_t((lo < zeroBelow ? 0 : nlo) | (hi < zeroBelow ? 0 : nhi) << 4);
        }
        s->vram[i] = out[0];
        s->vram[i + 1] = out[1];
    }

    int mode = 0;
    if (f & VF_BITMAP)
        mode = 3 + r.Range(3);
    else if ((f & VF_AFFINE) && (f & VF_TEXT))
        mode = 1;
    else if (f & VF_AFFINE)
        mode = 1 + r.Range(2);
    uint16_t dispcnt = uint16_t(mode | (r.Range(15) + 1) << 8);
    if (f & VF_BUSY) dispcnt = 0x0F00;
    if (mode >= 3) dispcnt |= 0x400 | (r.Range(2) << 4);
    if (f & (VF_SPRITES | VF_AFFINE_OBJ | VF_SEMI_OBJ | VF_BUSY)) dispcnt |= 0x1000 | (r.Range(2) << 6);
    if (f & VF_WINDOWS) dispcnt |= uint16_t((r.Range(7) + 1) << 13);
    if ((f & VF_FORCED_BLANK) && r.Chance(50)) dispcnt |= 0x80;
    Set(s, 0x00, dispcnt);

    for (int b = 0; b < 4; b++) {
        uint16_t cnt = uint16_t(r.Next()) & ~0x40;
        if ((f & VF_MOSAIC) && r.Chance(60)) cnt |= 0x40;
        // The reference draws partial edge tiles from past the 64 KiB background
        // area (its whole tiles there are transparent): keep text tiles inside it.
        if (!((f & VF_AFFINE) && b >= 2)) {
            cnt &= ~0xC;
            if (!(cnt & 0x80)) cnt |= uint16_t(r.Range(3) << 2);
        }
        if (f & VF_BUSY) cnt = uint16_t((b & 3) | (b << 2) | ((24 + 2 * b) << 8) | (r.Range(4) << 14));
        Set(s, 0x08 + 2 * b, cnt);
        Set(s, 0x10 + 4 * b, uint16_t(r.Next()));
        Set(s, 0x12 + 4 * b, uint16_t(r.Next()));
    }
    for (int a = 0; a < 2; a++) {
        uint16_t p[4];
        AffineParams(r, p);
        for (int i = 0; i < 4; i++) Set(s, 0x20 + 0x10 * a + 2 * i, p[i]);
        for (int i = 0; i < 2; i++) {
            uint32_t v = r.Chance(20) ? r.Next() << 16 | r.Next()
                                      : uint32_t((r.Range(1536) - 512) * 256 + r.Range(256));
            Set(s, 0x28 + 0x10 * a + 4 * i, uint16_t(v));
            Set(s, 0x2A + 0x10 * a + 4 * i, uint16_t(v >> 16));
        }
    }
    if (f & VF_WINDOWS) {
        Set(s, 0x40, WinSpanValue(r, 240));
        Set(s, 0x42, WinSpanValue(r, 240));
        Set(s, 0x44, WinSpanValue(r, 160));
        Set(s, 0x46, WinSpanValue(r, 160));
        Set(s, 0x48, uint16_t(r.Next() & 0x3F3F));
        uint16_t winout = uint16_t(r.Next() & 0x3F3F);
        // The reference colours the backdrop inside the object window with the
        // outside's effect bit: keep the two alike.
        winout = uint16_t((winout & ~0x2000) | (winout & 0x20) << 8);
        Set(s, 0x4A, winout);
    }
    if (f & VF_MOSAIC) {
        uint16_t mosaic = uint16_t(r.Next());
        // The reference starts the horizontal mosaic blocks of affine and
        // bitmap backgrounds one pixel early: none on them.
        bool rotMosaic = false;
        for (int b = 2; b < 4; b++)
            if (mode >= 1 && (mode != 1 || b == 2) && (s->io[(0x08 + 2 * b) / 2] & 0x40)) rotMosaic = true;
        if (rotMosaic) mosaic &= ~0xF;
        // The reference restarts horizontal mosaic blocks at every window edge.
        if (s->io[0] & 0xE000) mosaic &= ~0xF;
        // The reference holds a mosaic sprite's last block past the sprite's
        // right edge: sprites get vertical mosaic only.
        mosaic &= ~0xF00;
        Set(s, 0x4C, mosaic);
    }
    if (f & (VF_EFFECTS | VF_SEMI_OBJ)) {
        uint16_t bldcnt = uint16_t(r.Next() & 0x3FFF);
        // The picture renderer blends a lone backdrop with itself in alpha
        // mode; the GBA shows it unblended.
        if ((bldcnt & 0xE0) == 0x60) bldcnt &= ~0x2000;
        // With semi-transparent sprites the reference brightens or darkens them
        // where the GBA blends them: no brightness effects alongside them.
        if ((f & VF_SEMI_OBJ) && (bldcnt & 0x80)) bldcnt &= ~0xC0;
        Set(s, 0x50, bldcnt);
        Set(s, 0x52, uint16_t(r.Next() & 0x1F1F));
        Set(s, 0x54, uint16_t(r.Next() & 0x1F));
    }
    if (f & VF_BUSY) {
        Set(s, 0x50, 0x3F50 & 0x3FFF);
        Set(s, 0x52, 0x0A06);
    }

    for (int i = 0; i < 128; i++) {
        s->oam[i * 4] = 0x0200;  // hidden
        s->oam[i * 4 + 3] = 0;
    }
    for (int g = 0; g < 32; g++) {
        uint16_t p[4];
        AffineParams(r, p);
        for (int i = 0; i < 4; i++) s->oam[(4 * g + i) * 4 + 3] = p[i];
    }
    if (f & VF_BUSY)
        AddSprites(s, r, f, 128, 0, false);
    else if (f & (VF_SPRITES | VF_AFFINE_OBJ | VF_SEMI_OBJ))
        AddSprites(s, r, f, 1 + r.Range(48), mode >= 3, true);
}

void LoadVideoState(const VideoState& s) {
    memcpy(reinterpret_cast<void*>(uintptr_t(0x04000000)), s.io, sizeof s.io);
    memcpy(reinterpret_cast<void*>(uintptr_t(0x05000000)), s.palette, sizeof s.palette);
    memcpy(reinterpret_cast<void*>(uintptr_t(0x06000000)), s.vram, sizeof s.vram);
    memcpy(reinterpret_cast<void*>(uintptr_t(0x07000000)), s.oam, sizeof s.oam);
}
