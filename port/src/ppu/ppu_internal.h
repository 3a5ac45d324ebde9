#pragma once
// Shared state of the picture renderer's stages: one canvas line at a time,
// indexed by canvas column. Only the ppu*.cpp files include this.
#include <cstdint>
#include <cstring>

#include "gba/io_reg.h"
#include "gba/oam.h"
#include "port/ppu.h"

enum {
    LAYER_BG0 = 0,
    LAYER_BG1 = 1,
    LAYER_BG2 = 2,
    LAYER_BG3 = 3,
    LAYER_OBJ = 4,
    LAYER_BD = 5,
};

#define PPU_LINE_W PORT_CANVAS_MAX_W
// The line loops, also built for AVX2 and picked at load time by the CPU.
#define PPU_HOT __attribute__((target_clones("avx2", "default")))
#define PPU_INLINE inline __attribute__((always_inline))
// A background or sprite line pixel with this bit set is transparent.
#define PPU_CLEAR 0x8000

// View bounds of the frame in GBA coordinates; nothing is drawn outside them.
extern int sLeft, sRight, sTop, sBottom;

extern uint32_t sColorLut[32768];
// The colorCorrection setting the table was built for (−1 before the first frame).
extern int sLutMode;

// Palette RAM as the layers read it: 15-bit colours with PPU_CLEAR for the
// transparent index 0 of each 16-colour bank (Pal4) or of the 256 (Pal8).
// Refreshed at the start of each line when palette RAM changed.
extern uint16_t sBgPal4[256], sBgPal8[256], sObjPal4[256], sObjPal8[256];
// Per 16-colour bank, the two pixels of a character byte (low nibble first)
// as they lie in the line: sBgPal4 of each nibble, low half first.
extern uint32_t sBgPair4[16][256];
// The low and the high bytes of each bank's 16 sBgPal4 colours.
extern uint8_t sBgPal4Lo[16][16], sBgPal4Hi[16][16];
// Per 16-colour sprite bank, sObjPal4's colours as 32-bit words, index 0 ~0.
extern uint32_t sObjWord4[16][16];
// The same for the 256-colour sprite palette.
extern uint32_t sObjWord8[256];
void RefreshPalettes();

// The 8 pixels of a 16-colour tile row (4 bytes, left pixel in the low
// nibble) into out8, mirrored when hflip, two pixels per table read.
static inline void Tile4Row(uint32_t row, const uint32_t* pair, int hflip, uint16_t* out8) {
    for (int k = 0; k < 4; k++) {
        uint32_t v = pair[(row >> (8 * k)) & 255];
        if (hflip) {
            v = v >> 16 | v << 16;
            memcpy(out8 + 6 - 2 * k, &v, 4);
        } else {
            memcpy(out8 + 2 * k, &v, 4);
        }
    }
}

// Affine reference points as last written to the registers.
extern uint32_t sAffLatchX[2], sAffLatchY[2];

// Sprites (ppu_obj.cpp). The front-most sprite pixel of a column is one word:
// colour in bits 0-14 (bit 15 set: none), semi-transparent in 16, OAM index
// in 20-26, priority in 29-31 (4 when none), so that the front one of two
// sprite pixels (lower priority value, then lower OAM index) is the smaller
// word. PpuLine::scrPix is the same for the screen panel.
#define OBJ_PIX_NONE (4u << 29 | PPU_CLEAR)
constexpr int kObjBlock = 32;
static inline uint32_t ObjPixColour(uint32_t w) { return w & 0xFFFF; }
static inline uint32_t ObjPixPrio(uint32_t w) { return w >> 29; }
static inline uint32_t ObjPixSemi(uint32_t w) { return (w >> 16) & 1; }
static inline uint32_t ObjPixIndex(uint32_t w) { return (w >> 20) & 0x7F; }

// The state of the line being rendered, one record per rendering thread
// (rows outside the GBA picture may render in bands on workers). Functions
// take a local reference, so that the line loops see plain arrays.
struct PpuLine {
    // Backgrounds (ppu_bg.cpp): the layer lines, and canvas columns
    // [0] .. [1]-1 of each that may be opaque (transparent elsewhere).
    uint16_t bgLine[4][PPU_LINE_W];
    int bgSpan[4][2];
    uint8_t inWorld[PPU_LINE_W];
    int32_t affX[2], affY[2];
    int32_t mosAffX[2], mosAffY[2];
    // Sprites (ppu_obj.cpp): the front pixel words, the columns written on
    // this line (empty when [0] >= [1]), the sprite window, the panel's pixels.
    uint32_t objPix[PPU_LINE_W];
    int objSpan[2];
    // Blocks of kObjBlock columns holding written columns (bit k of word k / 64).
    uint64_t objBlocks[(PPU_LINE_W / kObjBlock + 63) / 64];
    bool objPixReady;
    uint8_t objWin[PPU_LINE_W];
    uint32_t scrPix[PPU_LINE_W];
    // Windows and composition (ppu_compose.cpp).
    uint8_t winMask[PPU_LINE_W];
    uint32_t pixTop[PPU_LINE_W], pixSecond[PPU_LINE_W];
    uint16_t colour[PPU_LINE_W];
};
// constinit: the pointer starts null without a dynamic initialiser, so an access is
// one %fs load with no TLS wrapper call. (Without it, GCC 12's sanitizer build
// null-checks the wrapper's address with the flags of an add that the linker
// rewrites into a lea, and reports a null load on every frame.)
extern constinit thread_local PpuLine* tPpuLine;
PpuLine* PpuLineAlloc();
static inline PpuLine& PpuLineState() { return tPpuLine ? *tPpuLine : *PpuLineAlloc(); }

// Full sprite positions from the game's OAM builder (wideview_state.cpp); used while
// their low bits agree with OAM.
struct OamExt {
    int16_t x;
    int16_t y;
};
extern OamExt sOamExt[128];

// A slot's position: the full one while OAM still holds its low bits (a
// direct OAM write falls back), else the GBA's 9-bit x and 8-bit y, which
// wrap to negative from the view's right and bottom edges on.
static inline void ObjPosition(int slot, uint16_t a0, uint16_t a1, int* x, int* y) {
    const OamExt& e = sOamExt[slot];
    if ((e.x & 0x1FF) == OamX(a1) && (e.y & 0xFF) == OamY(a0)) {
        *x = e.x;
        *y = e.y;
        return;
    }
    int x9 = OamX(a1), y8 = OamY(a0);
    *x = x9 < sRight ? x9 : x9 - 512;
    *y = y8 < sBottom ? y8 : y8 - 256;
}

// The affine parameters of an affine sprite's group (a1 bits 9-13); identity otherwise.
struct ObjAffineMatrix {
    int pa, pb, pc, pd;
};
static inline ObjAffineMatrix ObjAffineParams(const uint16_t* oam, uint16_t a0, uint16_t a1) {
    if (!OamAffine(a0)) return {0x100, 0, 0, 0x100};
    const int g = OamAffineIndex(a1);
    return {int16_t(oam[(4 * g) * 4 + 3]), int16_t(oam[(4 * g + 1) * 4 + 3]), int16_t(oam[(4 * g + 2) * 4 + 3]),
            int16_t(oam[(4 * g + 3) * 4 + 3])};
}

// Sprite width and height by shape (square, wide, tall) and size.
extern const uint8_t sObjSize[3][4][2];

// A sprite's geometry: its size, the box it is drawn in (twice the size for a
// double-size affine sprite) and the box's top-left corner on the GBA screen.
struct ObjBox {
    int ow, oh;
    int bw, bh;
    int x, y;
    bool affine;
};
// The box of a shown slot (shape 0-2, not hidden).
static inline ObjBox ObjBoxOf(int slot, uint16_t a0, uint16_t a1) {
    ObjBox b;
    b.ow = sObjSize[OamShape(a0)][OamSize(a1)][0];
    b.oh = sObjSize[OamShape(a0)][OamSize(a1)][1];
    const int dbl = OamAffineMode(a0) == OAM_AFFINE_MODE_DOUBLE;
    b.bw = b.ow << dbl;
    b.bh = b.oh << dbl;
    b.affine = OamAffine(a0);
    ObjPosition(slot, a0, a1, &b.x, &b.y);
    return b;
}
// The sprite pixel (tx, ty) that box pixel (c, r) shows; false where it shows
// none (outside an affine sprite's source, past a plain sprite's width).
// Flips apply to plain sprites only (an affine one's a1 bits pick its group).
static inline bool ObjTexel(const ObjBox& b, const ObjAffineMatrix& m, uint16_t a1, int c, int r, int* tx, int* ty) {
    if (b.affine) {
        const int cx = c - b.bw / 2, cy = r - b.bh / 2;
        *tx = ((cx * m.pa + cy * m.pb) >> 8) + b.ow / 2;
        *ty = ((cx * m.pc + cy * m.pd) >> 8) + b.oh / 2;
        return unsigned(*tx) < unsigned(b.ow) && unsigned(*ty) < unsigned(b.oh);
    }
    if (unsigned(c) >= unsigned(b.ow)) return false;
    *tx = OamHFlip(a1) ? b.ow - 1 - c : c;
    *ty = OamVFlip(a1) ? b.oh - 1 - r : r;
    return true;
}

static inline int32_t Sext28(uint32_t v) { return int32_t(v << 4) >> 4; }
// v rounded down to a multiple of n (n > 0), also for negative v.
static inline int FloorMultiple(int v, int n) { return v - (((v % n) + n) % n); }

// The map entry at map pixel (mx, my) with the GBA's 32x32-entry block layout.
inline uint16_t TextMapEntry(const uint8_t* vram, uint16_t cnt, int mx, int my) {
    uint32_t block = (cnt >> 8) & 31;
    if ((mx & 256) && (cnt & 0x4000)) block += 1;
    if ((my & 256) && (cnt & 0x8000)) block += (cnt & 0x4000) ? 2 : 1;
    uint16_t e;
    memcpy(&e, vram + block * 0x800 + (my & 0xF8) * 8 + ((mx >> 3) & 31) * 2, 2);
    return e;
}

// One tile row of a text background entry, left to right on screen.
inline void TextTileRow(const uint8_t* vram, uint16_t cnt, uint16_t entry, int my, uint16_t* out8) {
    uint32_t charBase = ((cnt >> 2) & 3) * 0x4000;
    uint32_t tile = entry & 0x3FF;
    int cy = (entry & 0x800) ? 7 - (my & 7) : (my & 7);
    if (!(cnt & 0x80)) {
        uint32_t o = tile * 32 + cy * 4;
        // Character data past the 64 KiB background area reads as colour 0.
        uint32_t row = 0;
        if (o < 0x10000 - charBase) memcpy(&row, vram + charBase + o, 4);
        if (!row) {
            for (int i = 0; i < 8; i++) out8[i] = PPU_CLEAR;
            return;
        }
        Tile4Row(row, sBgPair4[entry >> 12], entry & 0x400, out8);
    } else {
        uint32_t o = tile * 64 + cy * 8;
        if (o >= 0x10000 - charBase) {
            for (int i = 0; i < 8; i++) out8[i] = PPU_CLEAR;
            return;
        }
        const uint8_t* p = vram + charBase + o;
        if (entry & 0x400) {
            for (int i = 0; i < 8; i++) out8[7 - i] = sBgPal8[p[i]];
        } else {
            for (int i = 0; i < 8; i++) out8[i] = sBgPal8[p[i]];
        }
    }
}

void DrawTextBg(int bg, int gy, uint16_t dispcnt);
void DrawAffineBg(int bg, int gy, uint16_t dispcnt);
// Before a frame's rows: each shown wrapping affine map laid out texel by texel, kept
// while its map, characters and palette stay the same. `still`: nothing may
// write VRAM or palette RAM while the frame's rows are drawn.
void AffineTexelsPrepare(int still);
// Set while a frame's rows are drawn with nothing able to write palette RAM,
// OAM or VRAM between them (`still` above): the line loops skip their checks.
extern int sLinesStill;
void DrawBitmapBg(int mode, int gy, uint16_t dispcnt);
void DrawObjs(int gy, uint16_t dispcnt);
// Colour index of object pixel (tx, ty); 0 is transparent.
static inline uint32_t ObjIndexAt(const uint8_t* objVram, uint16_t a0, uint16_t a2, int tx, int ty, int ow,
                                  int mapping1d) {
    uint32_t base = OamTile(a2);
    if (!OamColor256(a0)) {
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

// The 15-bit colour of one object pixel, -1 transparent (the menu header sources).
int ObjColor(uint16_t a0, uint16_t a2, int tx, int ty, int ow, int mapping1d);
void BuildWindows(int gy, uint16_t dispcnt);
// Composes canvas row y into frame (objects 1) or the same without sprites.
void ComposeLine(int y, uint16_t dispcnt, const int* bgOn, const int* bgPrio, uint32_t* frame, int objects);
// Both of the above in one pass over the line (identical results).
void ComposeLineBoth(int y, uint16_t dispcnt, const int* bgOn, const int* bgPrio);
uint16_t Blend(uint16_t a, uint16_t b, int ea, int eb);
uint16_t Brighten(uint16_t c, int ey);
uint16_t Darken(uint16_t c, int ey);

// The HD layers' capture (capture.cpp): set at the frame start. sHdText: text
// glyphs are recognised and erased; sHudLayer: HUD sprites go to the HUD
// layer; sCaptureOcc: the composition records occlusion, over the whole
// canvas with sOccWhole, otherwise only in the marked blocks of kOccBlock
// columns (sOccHudBlock, rows with any in sOccHudRow: 1 marked, 2 cleared
// by the composition for this frame's record) under HUD sprites.
extern int sHdText, sHudLayer, sCaptureOcc, sOccWhole;
constexpr int kOccBlock = 32;
extern uint8_t sOccHudRow[PORT_CANVAS_MAX_H];
extern uint8_t sOccHudBlock[PORT_CANVAS_MAX_H][PORT_CANVAS_MAX_W / kOccBlock];
// The composition records canvas row y.
static inline bool OccRow(int y) { return sCaptureOcc && (sOccWhole || sOccHudRow[y]); }
// The record holds canvas pixel (x, y); elsewhere (also on a marked row the
// composition never reached) nothing is in front.
static inline bool OccRecorded(int x, int y) {
    return sOccWhole || (sOccHudRow[y] == 2 && sOccHudBlock[y][x / kOccBlock]);
}
// Row y's marked blocks as nothing recorded there, before the composition
// records the row (on the thread composing it).
void ClearHudOccRow(int y);
// Per canvas pixel: front background's priority and number (4 none), front
// sprite's priority * 128 + OAM index (0xFFFF none), message-window mask.
extern uint8_t* sOccBg;
extern uint8_t* sOccBgLayer;
extern uint16_t* sOccObj;
extern uint8_t* sMsgMask;
// The same per overlay pixel (gPortOverlayW x 160).
extern uint8_t sScreenOccBg[PPU_LINE_W * 160], sScreenOccBgLayer[PPU_LINE_W * 160];
extern uint16_t sScreenOccObj[PPU_LINE_W * 160];
void CaptureAlloc();
void CaptureBeginFrame();
// A 16-colour unflipped tile row of background bg drawn at canvas column
// canvasX (tile row fy on line gy) into px8: a registered text tile is
// recorded on its first row when its left column is drawn, and its glyph
// pixels are erased.
void CaptureTextTile(int bg, uint16_t entry, uint32_t o, int canvasX, int leftDrawn, int fy, int gy, uint16_t* px8);

// Wide-view extension hooks (ppu/ext_*.cpp and capture.cpp).
void ExtBeginFrame();
int ExtWideWanted();
int ExtBgShift(int bg);
int ExtBgClipped(int bg);
int ExtSpotlight();
uint32_t ExtScreenBgMask();
int ExtOverlayActive();
int ExtSceneNarrow();
// Fills margin columns [x0, x1) of text background bg on line gy from its
// world source; transparent while there is none.
// Returns 1 when it drew anything.
int ExtWorldRun(int bg, int gy, int x0, int x1, uint16_t* out);
// Slot tags consulted by the sprite stage.
int ExtObjSkip(int slot);
int ExtObjPanel(int slot);
int ExtObjSmallText(int slot);
int HeaderBandColor(int y, int phase);
// Battle-arena treatment of a large affine background: the conditions, and
// the remapping of a map pixel (px, py) at column gx of line gy.
int ExtArena(int bg);
void ExtArenaPixel(int gx, int gy, int size, int* px, int* py);
// The same for n columns from gx on.
void ExtArenaRow(int gx, int gy, int size, int* px, int* py, int n);
// Backgrounds of the screen panel this frame (bit b: background b).
uint32_t ExtPanelBgs();
void ExtSplitLine(int bg, int gy);
void ExtNarrowStrips(int y, int gy);
void ExtOverlayLine(int y, int gy);

// Row bands (ppu_bands.cpp): fn(ctx, a, b) renders canvas rows [a, b).
typedef void (*PpuRowsFn)(void* ctx, int a, int b);
// Bands for `rows` canvas rows of `width` pixels: gPpuThreads when set, else
// up to 8 by the processor's cores and the rows' pixels where they are many.
int PpuBandCount(int rows, int width);
// Runs rows [y0, y1) on `bands` threads, a few rows at a time, the calling
// thread among them after it ran first(firstCtx) (when not null); returns
// when all are done.
void PpuRunBands(int y0, int y1, int bands, PpuRowsFn fn, void* ctx, void (*first)(void*), void* firstCtx);
// Test seam: renderer threads (0 = automatic, 1 = none, at most 8), and the
// bands the last margin rows were split into.
extern int gPpuThreads, gPpuLastBands;
// Test seam: 1 = only the per-pixel paths (no vector rows, texel layout,
// one-pass composition or rows straight to the canvas), the picture alike.
extern int gPpuPlainPaths;
// Read-only state for the bands, prepared on the calling thread: the sprite
// slots and the menu header's pick.
void ObjSlotsPrepare();
// For a frame drawn with sLinesStill, after ObjSlotsPrepare: each slot's row
// set up once for all its lines.
void ObjRowsPrepare();
void ExtHeaderPrepare();
// Whether a background takes its margins from a world-tile callback this
// frame (game code: such frames render on the calling thread alone).
int ExtWorldCallback();

// Test seam: forces the wide decision (−1 = leave it to the extensions).
extern int gPpuForceWide;
// Test seam: called in each HBlank after the HBlank DMA, before the HBlank IRQ.
extern void (*gPpuHBlankHook)(int line);
