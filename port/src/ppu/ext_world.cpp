// Wide view: the world beyond the GBA picture. Text backgrounds take their
// margin pixels from a latched table of map blocks or from a world-tile
// callback, each trusted for a frame only when it agrees with what VRAM shows;
// a frame is drawn wide only when some layer has world content.
#include <cstdlib>
#include <cstring>

#include "port/game.h"
#include "port/port.h"
#include "ppu/ppu_internal.h"
#include "ppu/wideview_state.h"

static int sWide;
uint32_t sRenderSerial;
// Per background, the colour beyond a latched world's edge; PPU_CLEAR = transparent.
static uint16_t sWorldPadding[4];

static constexpr int kSampleX[3] = {8, 120, 232};
static constexpr int kSampleY[3] = {8, 80, 152};

static bool GbaData(uint32_t a) { return a >= 0x02000000u && a < 0x0A000000u; }

// The entry VRAM shows at map pixel (mx, my) of text background bg.
static uint16_t VramEntry(int bg, int mx, int my) { return TextMapEntry(VramBase(), REG_BGCNT(bg), mx, my); }

// The entry of world pixel (wx, wy) of a latch; -1 for none.
static int WorldEntry(const BgLatch& l, int wx, int wy) {
    const int W = l.width * 256, H = l.height * 256;
    // Battle worlds repeat sideways.
    if (sBattleView && l.width > 0 && (wx < 0 || wx >= W)) wx = ((wx % W) + W) % W;
    if (!l.map || wx < 0 || wy < 0 || wx >= W || wy >= H) return -1;
    uint32_t block = l.map[(wy >> 8) * l.width + (wx >> 8)];
    // A block must be game data of whole entries; anything else shows nothing.
    if (!GbaData(block) || (block & 1)) return -1;
    return *GBA_PTR(const uint16_t, block + (wy & 0xF8) * 8 + ((wx >> 3) & 31) * 2);
}

// Text backgrounds of modes 0 and 1 may have a world.
static bool WorldMode(int bg, uint16_t dispcnt) {
    int mode = dispcnt & 7;
    return (dispcnt >> (8 + bg) & 1) && (mode == 0 || (mode == 1 && bg != 2));
}

// A message window's block table is never a world (the game says which).
static bool MessageWindowMap(const uint32_t* map) {
    const PortGame* g = gPortGameCalls;
    return g && g->messageWindowMap && g->messageWindowMap(map);
}

// At least 7 of the 9 sample points agree with VRAM at the current scroll.
static int ValidateBgLatch(int bg, uint16_t dispcnt) {
    const BgLatch& l = sBgLatch[bg];
    if (!WorldMode(bg, dispcnt) || !l.map || !l.width || !l.height) return 0;
    // The table comes from game data: it must lie in GBA memory.
    if (!GbaData(uint32_t(uintptr_t(l.map))) || MessageWindowMap(l.map)) return 0;
    int hofs = REG_BGHOFS(bg), vofs = REG_BGVOFS(bg), matches = 0;
    for (int sy : kSampleY)
        for (int sx : kSampleX) {
            int e = WorldEntry(l, l.x + sx, l.y + sy);
            if (e >= 0 && e == VramEntry(bg, hofs + sx, vofs + sy)) matches++;
        }
    return matches >= 7;
}

static int ValidateBgWorld(int bg, uint16_t dispcnt) {
    const BgWorld& w = sBgWorldLatched[bg];
    if (!WorldMode(bg, dispcnt) || !w.fn) return 0;
    int hofs = REG_BGHOFS(bg), vofs = REG_BGVOFS(bg), matches = 0;
    for (int sy : kSampleY)
        for (int sx : kSampleX)
            if (w.fn(bg, (w.x + sx) >> 3, (w.y + sy) >> 3) == VramEntry(bg, hofs + sx, vofs + sy)) matches++;
    return matches >= 7;
}

// The colour of a solid tile at one of the latched world's corners.
static uint16_t WorldPadding(int bg) {
    const BgLatch& l = sBgLatch[bg];
    if (!l.valid || sBgDockedLatched[bg] || sScreenBg[bg]) return PPU_CLEAR;
    const int W = l.width * 256, H = l.height * 256;
    const int corners[4][2] = {{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}};
    const uint16_t cnt = REG_BGCNT(bg);
    const uint32_t charBase = ((cnt >> 2) & 3) * 0x4000;
    const bool c256 = cnt & 0x80;
    const uint8_t* vram = VramBase();
    const uint16_t* pal = PlttBase();
    for (const auto& c : corners) {
        int e = WorldEntry(l, c[0], c[1]);
        if (e < 0) continue;
        uint32_t at = charBase + (e & 0x3FF) * (c256 ? 64 : 32);
        if (at > (c256 ? 0xFFC0u : 0xFFE0u)) continue;
        const uint8_t* t = vram + at;
        int n = c256 ? 64 : 32;
        bool solid = t[0] != 0 && (c256 || (t[0] >> 4) == (t[0] & 15));
        for (int i = 1; i < n && solid; i++) solid = t[i] == t[0];
        if (!solid) continue;
        return c256 ? pal[t[0]] & 0x7FFF : pal[(e >> 12) * 16 + (t[0] & 15)] & 0x7FFF;
    }
    return PPU_CLEAR;
}

void ExtBeginFrame() {
    const uint16_t dispcnt = REG_DISPCNT;
    const int mode = dispcnt & 7;
    sRenderSerial++;
    NarrowUpdate(dispcnt);
    bool world = false;
    for (int b = 0; b < 4; b++) {
        sBgLatch[b].valid = ValidateBgLatch(b, dispcnt);
        sBgWorldLatched[b].valid = sBgLatch[b].valid ? 0 : ValidateBgWorld(b, dispcnt);
        world = world || sBgLatch[b].valid || sBgWorldLatched[b].valid;
    }
    // Large affine maps continue into the margins by themselves.
    if ((dispcnt & 0x400) && (mode == 1 || mode == 2) && (REG_BGCNT(2) & 0x8000)) world = true;
    if ((dispcnt & 0x800) && mode == 2 && (REG_BGCNT(3) & 0x8000)) world = true;
    sWide = world && !sSceneNarrow && (!sSpotlight || (sScreenBgMask & 2)) &&
            (gPortScreen.width > 240 || gPortScreen.height > 160) && !(dispcnt & 0x80);
    if (getenv("TAVRO_PPULOG"))
        PortLog("ppu: dispcnt %04x latch %d%d%d%d world %d%d%d%d bgcnt %04x %04x %04x %04x wide %d narrow %d", dispcnt,
                sBgLatch[0].valid, sBgLatch[1].valid, sBgLatch[2].valid, sBgLatch[3].valid, sBgWorldLatched[0].valid,
                sBgWorldLatched[1].valid, sBgWorldLatched[2].valid, sBgWorldLatched[3].valid, REG_BGCNT(0),
                REG_BGCNT(1), REG_BGCNT(2), REG_BGCNT(3), sWide, sSceneNarrow);
    PanelDecide(dispcnt);
    for (int b = 0; b < 4; b++) sWorldPadding[b] = WorldPadding(b);
}

int ExtWideWanted() { return sWide; }
int ExtWorldCallback() {
    for (int b = 0; b < 4; b++)
        if (sBgWorldLatched[b].valid) return 1;
    return 0;
}
int ExtBgShift(int bg) { return sBgShiftLatched[bg]; }
int ExtBgClipped(int bg) { return sBgClip[bg]; }
int ExtSpotlight() { return sSpotlight; }
uint32_t ExtScreenBgMask() { return sScreenBgMask; }

// Margin pixels of text background bg: canvas columns [x0, x1) on line gy,
// all of whose picture positions lie outside the GBA picture.
PPU_HOT int ExtWorldRun(int bg, int gy, int x0, int x1, uint16_t* out) {
    PpuLine& L = PpuLineState();
    const BgLatch& latch = sBgLatch[bg];
    const BgWorld& world = sBgWorldLatched[bg];
    if (x0 >= x1) return 0;
    if (sScreenBg[bg] || sBgDockedLatched[bg] || (!latch.valid && !world.valid)) {
        for (int x = x0; x < x1; x++) out[x] = PPU_CLEAR;
        return 0;
    }
    const uint8_t* vram = VramBase();
    const uint16_t cnt = REG_BGCNT(bg), mosaic = REG_MOSAIC;
    const int v = (mosaic >> 4) & 0xF;
    const int r = ((cnt & 0x40) && v > 0) ? FloorMultiple(gy, v + 1) : gy;
    const int h = (cnt & 0x40) ? (mosaic & 0xF) + 1 : 1;
    const int ox = gPortScreen.originX, shift = sBgShiftLatched[bg];
    // Scrolling after the latch moves the world with it.
    const int lx = latch.valid ? latch.x - latch.hofs : world.x - world.hofs;
    const int wy = latch.valid ? latch.y + r + REG_BGVOFS(bg) - latch.vofs : world.y + r + REG_BGVOFS(bg) - world.vofs;
    const int hofs = REG_BGHOFS(bg) + lx;
    const uint16_t padding = sWorldPadding[bg];
    // A latch's entries (as WorldEntry) come from the map row of this line,
    // one block at a time; a line outside its world is all padding.
    const int W = latch.width * 256;
    const bool wrap = sBattleView && latch.width > 0, rowIn = wy >= 0 && wy < latch.height * 256;
    if (latch.valid && !rowIn) {
        for (int x = x0; x < x1; x++) out[x] = padding;
        return 1;
    }
    int lastBlock = INT32_MIN;
    const uint8_t* blockRow = nullptr;
    // The entry of the world tile at wx; -1 gives padding, -2 transparent.
    auto entryAt = [&](int wx) -> int {
        if (!latch.valid) {
            int e = world.fn(bg, wx >> 3, wy >> 3);
            return e < 0 ? -2 : e & 0xFFFF;
        }
        if (wrap && (wx < 0 || wx >= W)) wx = ((wx % W) + W) % W;
        if (wx < 0 || wx >= W) return -1;
        if ((wx >> 8) != lastBlock) {
            lastBlock = wx >> 8;
            const uint32_t block = latch.map[(wy >> 8) * latch.width + lastBlock];
            blockRow = GbaData(block) ? GBA_PTR(const uint8_t, block + (wy & 0xF8) * 8) : nullptr;
        }
        if (!blockRow) return -1;
        uint16_t e;
        memcpy(&e, blockRow + ((wx >> 3) & 31) * 2, 2);
        return e;
    };
    uint16_t px[8];
    if (h == 1) {
        for (int x = x0; x < x1;) {
            const int wx = hofs + x - ox - shift;
            int n = 8 - (wx & 7);
            if (n > x1 - x) n = x1 - x;
            const int e = entryAt(wx);
            if (e < 0 && n == 8) {
                // No block (latch) or no tile (callback): the padding colour.
                for (int i = 0; i < 8; i++) out[x + i] = padding;
            } else if (e < 0) {
                for (int i = 0; i < n; i++) out[x + i] = padding;
            } else if (n == 8) {
                TextTileRow(vram, cnt, uint16_t(e), wy, out + x);
                memset(L.inWorld + x, 1, 8);
            } else {
                TextTileRow(vram, cnt, uint16_t(e), wy, px);
                for (int i = 0; i < n; i++) out[x + i] = px[(wx & 7) + i];
                memset(L.inWorld + x, 1, size_t(n));
            }
            x += n;
        }
        return 1;
    }
    // Horizontal mosaic: pixel by pixel, one entry per world tile.
    int lastTile = INT32_MIN, e = -1;
    for (int x = x0; x < x1; x++) {
        const int wx = hofs + FloorMultiple(x - ox - shift, h);
        if ((wx >> 3) != lastTile) {
            lastTile = wx >> 3;
            e = entryAt(wx);
            if (e >= 0) TextTileRow(vram, cnt, uint16_t(e), wy, px);
        }
        if (e == -1) {
            out[x] = padding;
        } else if (e < 0) {
            out[x] = PPU_CLEAR;
        } else {
            out[x] = px[wx & 7];
            L.inWorld[x] = 1;
        }
    }
    return 1;
}

// A large affine background of a battle arena: 512 or 1024 pixels, screen
// block 12, character block 0.
int ExtArena(int bg) {
    uint16_t cnt = REG_BGCNT(bg);
    return sBattleView && (cnt & 0x8000) && ((cnt >> 8) & 31) == 12 && ((cnt >> 2) & 3) == 0;
}

// Below the picture the bottom map row repeats; beside it the arena's edge
// bands repeat outward, mirrored.
void ExtArenaPixel(int gx, int gy, int size, int* px, int* py) { ExtArenaRow(gx, gy, size, px, py, 1); }

struct ArenaFold {
    int left, right, lStart, lw, rEnd, rw, size;
    double lInv, rInv;
};

// A band's folded place comes from a quotient in doubles (off by at most one
// for any int, then mended) rather than a modulo, so that the loop takes
// vectors.
PPU_INLINE static void ArenaFoldRun(const ArenaFold& f, int* __restrict px, const int* __restrict py, int from,
                                    int to) {
    for (int i = from; i < to; i++) {
        const int p = px[i];
        const int l = p < f.left, r = p >= f.right, inMap = unsigned(py[i]) < unsigned(f.size);
        const int d = l ? f.left - 1 - p : p - f.right;
        const int w = l ? f.lw : f.rw, w2 = 2 * w;
        const double inv = l ? f.lInv : f.rInv;
        int phase = d - int(double(d) * inv) * w2;
        phase += phase < 0 ? w2 : 0;
        phase -= phase >= w2 ? w2 : 0;
        const int m = phase < w ? phase : w2 - 1 - phase;
        const int moved = l ? f.lStart + m : f.rEnd - m;
        px[i] = ((l | r) & inMap) ? moved : p;
    }
}

PPU_HOT void ExtArenaRow(int gx, int gy, int size, int* px, int* py, int n) {
    if (gy >= 160 && gPortScreen.wide)
        for (int i = 0; i < n; i++) py[i] = py[i] > size - 1 ? size - 1 : py[i];
    const int* a = sArenaBands;
    if (a[1] == 0) return;
    const ArenaFold f = {a[0], a[1], a[2], a[3], a[4] + a[5] - 1, a[5], size, 1.0 / (2 * a[3]), 1.0 / (2 * a[5])};
    // Columns [0, 240) of the GBA screen keep their points.
    const int gbaFrom = gx < 0 ? (-gx < n ? -gx : n) : 0;
    const int gbaTo = 240 - gx < n ? (240 - gx > 0 ? 240 - gx : 0) : n;
    ArenaFoldRun(f, px, py, 0, gbaFrom);
    ArenaFoldRun(f, px, py, gbaTo, n);
}
