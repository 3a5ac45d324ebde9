// Picture renderer: canvas, colour table, frame and line driver.
#include <cmath>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "gba/io_reg.h"
#include "gba/oam.h"
#include "machine/dma.h"
#include "port/config.h"
#include "port/irq.h"
#include "port/port.h"
#include "port/memory.h"
#include "port/ppu.h"
#include "ppu/ppu_internal.h"

PortScreen gPortScreen = {240, 160, 0, 0, 0};
int gPortViewLeft, gPortViewTop, gPortViewRight = 240, gPortViewBottom = 160;
uint32_t* gPortFrame;
PortRowSink gPortRowSink;
int gPortRowsSunk;
uint32_t* gPortMenuBackground;

int sLeft, sRight = 240, sTop, sBottom = 160;
uint32_t sColorLut[32768];
int sLutMode = -1;

uint16_t sBgPal4[256], sBgPal8[256], sObjPal4[256], sObjPal8[256];
static uint16_t sPalSeen[512];
static bool sPalValid;

uint32_t sBgPair4[16][256];
alignas(16) uint8_t sBgPal4Lo[16][16], sBgPal4Hi[16][16];
uint32_t sObjWord4[16][16];
uint32_t sObjWord8[256];

void RefreshPalettes() {
    const uint16_t* pal = PlttBase();
    if (sPalValid && memcmp(pal, sPalSeen, sizeof sPalSeen) == 0) return;
    uint32_t changed = 0;
    for (int b = 0; b < 16; b++)
        if (!sPalValid || memcmp(pal + 16 * b, sPalSeen + 16 * b, 32) != 0) changed |= 1u << b;
    memcpy(sPalSeen, pal, sizeof sPalSeen);
    sPalValid = true;
    for (int i = 0; i < 256; i++) {
        uint16_t bg = pal[i] & 0x7FFF, obj = pal[256 + i] & 0x7FFF;
        sBgPal8[i] = i ? bg : PPU_CLEAR;
        sObjPal8[i] = i ? obj : PPU_CLEAR;
        sBgPal4[i] = (i & 15) ? bg : PPU_CLEAR;
        sObjPal4[i] = (i & 15) ? obj : PPU_CLEAR;
        sObjWord4[i >> 4][i & 15] = (i & 15) ? obj : 0xFFFFFFFFu;
        sObjWord8[i] = i ? obj : 0xFFFFFFFFu;
    }
    for (int b = 0; b < 16; b++) {
        if (!(changed >> b & 1)) continue;
        const uint16_t* bank = sBgPal4 + 16 * b;
        for (int v = 0; v < 256; v++) sBgPair4[b][v] = bank[v & 15] | uint32_t(bank[v >> 4]) << 16;
        for (int i = 0; i < 16; i++) {
            sBgPal4Lo[b][i] = uint8_t(bank[i]);
            sBgPal4Hi[b][i] = uint8_t(bank[i] >> 8);
        }
    }
}

uint32_t sAffLatchX[2], sAffLatchY[2];

constinit thread_local PpuLine* tPpuLine;

PpuLine* PpuLineAlloc() {
    tPpuLine = static_cast<PpuLine*>(calloc(1, sizeof(PpuLine)));
    if (!tPpuLine) PortFatal("Out of memory for the picture buffers");
    return tPpuLine;
}

int gPpuForceWide = -1;
void (*gPpuHBlankHook)(int line);

void PortPpuSetResolution(int w, int h) {
    if (w < 240) w = 240;
    if (w > PORT_CANVAS_MAX_W) w = PORT_CANVAS_MAX_W;
    if (h < 160) h = 160;
    if (h > PORT_CANVAS_MAX_H) h = PORT_CANVAS_MAX_H;
    gPortScreen.width = w;
    gPortScreen.height = h;
    gPortScreen.originX = w / 2 - 120;
    gPortScreen.originY = h / 2 - 80;
    gPortViewLeft = -gPortScreen.originX;
    gPortViewTop = -gPortScreen.originY;
    gPortViewRight = w - gPortScreen.originX;
    gPortViewBottom = h - gPortScreen.originY;
}

void PortCanvasAlloc() {
    if (gPortFrame) return;
    size_t n = size_t(PORT_CANVAS_MAX_W) * PORT_CANVAS_MAX_H;
    gPortFrame = static_cast<uint32_t*>(PortPictureCalloc(n, sizeof(uint32_t)));
    gPortMenuBackground = static_cast<uint32_t*>(PortPictureCalloc(n, sizeof(uint32_t)));
    if (!gPortFrame || !gPortMenuBackground) PortFatal("Out of memory for the picture buffers");
    CaptureAlloc();
}

static uint32_t CorrectChannel(double v) {
    if (v > 1.0) v = 1.0;
    double q = std::trunc(v * 255.0 + 0.5);
    return uint32_t(std::trunc(std::sqrt(q / 255.0) * 255.0 + 0.5));
}

static void BuildLut(int correction) {
    for (uint32_t c = 0; c < 32768; c++) {
        uint32_t r = c & 31, g = (c >> 5) & 31, b = (c >> 10) & 31;
        uint32_t R, G, B;
        if (!correction) {
            R = (r << 3) | (r >> 2);
            G = (g << 3) | (g >> 2);
            B = (b << 3) | (b >> 2);
        } else {
            // The handheld's LCD: gamma 2, channels bleeding into each other.
            double lr = (r / 31.0) * (r / 31.0), lg = (g / 31.0) * (g / 31.0), lb = (b / 31.0) * (b / 31.0);
            R = CorrectChannel(0.84 * lr + 0.18 * lg);
            G = CorrectChannel(0.09 * lr + 0.67 * lg + 0.26 * lb);
            B = CorrectChannel(0.15 * lr + 0.10 * lg + 0.73 * lb);
        }
        sColorLut[c] = 0xFF000000u | R << 16 | G << 8 | B;
    }
    sLutMode = correction;
}

static void PortPpuBeginFrame() {
    if (gPortConfig.colorCorrection != sLutMode) BuildLut(gPortConfig.colorCorrection);
    ExtBeginFrame();
    int wide = gPpuForceWide >= 0 ? gPpuForceWide : ExtWideWanted();
    gPortScreen.wide = wide ? 1 : 0;
    if (gPortScreen.wide) {
        sLeft = -gPortScreen.originX;
        sRight = gPortScreen.width - gPortScreen.originX;
        sTop = -gPortScreen.originY;
        sBottom = gPortScreen.height - gPortScreen.originY;
    } else {
        sLeft = 0;
        sRight = 240;
        sTop = 0;
        sBottom = 160;
    }
    CaptureBeginFrame();
}

static void LatchAffine(int force) {
    PpuLine& L = PpuLineState();
    for (int a = 0; a < 2; a++) {
        uint32_t x = REG32(a ? REG_OFFSET_BG3X : REG_OFFSET_BG2X);
        uint32_t y = REG32(a ? REG_OFFSET_BG3Y : REG_OFFSET_BG2Y);
        // A write (by the game or HBlank DMA) restarts the point; otherwise it keeps stepping.
        if (force || x != sAffLatchX[a]) {
            sAffLatchX[a] = x;
            L.affX[a] = Sext28(x);
        }
        if (force || y != sAffLatchY[a]) {
            sAffLatchY[a] = y;
            L.affY[a] = Sext28(y);
        }
    }
}

static void StepAffine() {
    PpuLine& L = PpuLineState();
    L.affX[0] += int16_t(REG16(REG_OFFSET_BG2PB));
    L.affY[0] += int16_t(REG16(REG_OFFSET_BG2PD));
    L.affX[1] += int16_t(REG16(REG_OFFSET_BG3PB));
    L.affY[1] += int16_t(REG16(REG_OFFSET_BG3PD));
}

static void FillRow(uint32_t* buf, int y, uint32_t c) {
    uint32_t* row = buf + size_t(y) * gPortScreen.width;
    for (int x = 0; x < gPortScreen.width; x++) row[x] = c;
}

static void RenderLine(int y, int gy) {
    PpuLine& L = PpuLineState();
    const int width = gPortScreen.width, ox = gPortScreen.originX;
    uint16_t dispcnt = REG_DISPCNT;
    if (dispcnt & 0x80) {
        uint32_t* row = gPortFrame + size_t(y) * width;
        uint32_t* menu = gPortMenuBackground + size_t(y) * width;
        for (int x = 0; x < width; x++) {
            int gx = x - ox;
            row[x] = menu[x] = (gx >= sLeft && gx < sRight) ? 0xFFFFFFFFu : 0xFF000000u;
        }
        return;
    }
    if (!sLinesStill) RefreshPalettes();
    if (!gPortScreen.wide) {
        memset(L.inWorld, 1, width);
    } else {
        memset(L.inWorld, 0, width);
        if (gy >= 0 && gy < 160) memset(L.inWorld + ox, 1, 240);
    }

    int mode = dispcnt & 7;
    int bgOn[4], bgPrio[4];
    bgOn[0] = (dispcnt & 0x100) && mode < 2;
    bgOn[1] = (dispcnt & 0x200) && mode < 2;
    bgOn[2] = (dispcnt & 0x400) != 0;
    bgOn[3] = (dispcnt & 0x800) && (mode == 0 || mode == 2);
    int overlay = ExtOverlayActive();
    uint32_t panelBgs = ExtPanelBgs();
    for (int b = 0; b < 4; b++) {
        bgPrio[b] = REG_BGCNT(b) & 3;
        if (!bgOn[b]) continue;
        if (mode >= 3)
            DrawBitmapBg(mode, gy, dispcnt);
        else if (b >= 2 && (mode == 2 || (mode == 1 && b == 2)))
            DrawAffineBg(b, gy, dispcnt);
        else
            DrawTextBg(b, gy, dispcnt);
        if (overlay && (panelBgs >> b & 1)) {
            ExtSplitLine(b, gy);
            L.bgSpan[b][0] = 0;
            L.bgSpan[b][1] = width;
        } else if (ExtBgClipped(b)) {
            uint16_t* line = L.bgLine[b];
            for (int x = 0; x < width; x++) {
                int gx = x - ox;
                if (gx < 0 || gx >= 240) line[x] = PPU_CLEAR;
            }
        }
    }
    DrawObjs(gy, dispcnt);
    BuildWindows(gy, dispcnt);
    int narrow = ExtSceneNarrow();
    if (narrow || !gPortScreen.wide)
        ComposeLineBoth(y, dispcnt, bgOn, bgPrio);
    else
        ComposeLine(y, dispcnt, bgOn, bgPrio, gPortFrame, 1);
    if (narrow && gy >= 0 && gy < 160) ExtNarrowStrips(y, gy);
    if (gy >= 0 && gy < 160 && overlay) ExtOverlayLine(y, gy);
}

static void LineStart(int line) {
    REG_VCOUNT = u16(line);
    u16 stat = REG_DISPSTAT & ~(DISPSTAT_HBLANK | DISPSTAT_VCOUNT);
    if (line == (stat >> 8)) stat |= DISPSTAT_VCOUNT;
    REG_DISPSTAT = stat;
}

static void HBlank(int line, bool dma) {
    REG_DISPSTAT |= DISPSTAT_HBLANK;
    if ((REG_DISPSTAT & (DISPSTAT_VCOUNT | DISPSTAT_VCOUNT_INTR)) == (DISPSTAT_VCOUNT | DISPSTAT_VCOUNT_INTR))
        PortRaiseIrq(INTR_FLAG_VCOUNT);
    if (dma) {
        PortDmaHBlank();
        if (gPpuHBlankHook) gPpuHBlankHook(line);
    }
    if (REG_DISPSTAT & DISPSTAT_HBLANK_INTR) PortRaiseIrq(INTR_FLAG_HBLANK);
    REG_DISPSTAT &= ~DISPSTAT_HBLANK;
}

// Rows outside the GBA picture, [y0, y1): each row's affine points follow
// from the point of picture line `from` and the step registers alone, so
// bands of these rows render alike on any thread.
struct MarginRows {
    int from;
    int32_t x[2], y[2];
    bool clearMenu;  // rows beyond the view blank the menu background too
};

static void RenderMarginRows(void* ctx, int y0, int y1) {
    PpuLine& L = PpuLineState();
    const MarginRows& m = *static_cast<const MarginRows*>(ctx);
    const int oy = gPortScreen.originY;
    const int32_t pb[2] = {int16_t(REG16(REG_OFFSET_BG2PB)), int16_t(REG16(REG_OFFSET_BG3PB))};
    const int32_t pd[2] = {int16_t(REG16(REG_OFFSET_BG2PD)), int16_t(REG16(REG_OFFSET_BG3PD))};
    // The calling thread's points carry on into the picture lines.
    const int32_t keepX[2] = {L.affX[0], L.affX[1]}, keepY[2] = {L.affY[0], L.affY[1]};
    for (int y = y0; y < y1; y++) {
        const int gy = y - oy;
        if (gy < sTop || gy >= sBottom) {
            FillRow(gPortFrame, y, 0);
            if (m.clearMenu) FillRow(gPortMenuBackground, y, 0);
            continue;
        }
        for (int a = 0; a < 2; a++) {
            L.affX[a] = m.x[a] + (gy - m.from) * pb[a];
            L.affY[a] = m.y[a] + (gy - m.from) * pd[a];
        }
        RenderLine(y, gy);
    }
    for (int a = 0; a < 2; a++) {
        L.affX[a] = keepX[a];
        L.affY[a] = keepY[a];
    }
}

// Threads for `rows` margin rows: several where that is safe. World
// callbacks are game code, and the mosaic of an affine layer carries its
// point from line to line, so those frames stay on this thread.
static int MarginBands(int rows) {
    int bands = gPortScreen.wide ? PpuBandCount(rows, gPortScreen.width) : 1;
    if (bands > 1) {
        const uint16_t dispcnt = REG_DISPCNT;
        const int mode = dispcnt & 7;
        for (int b = 2; b < 4; b++)
            if ((dispcnt >> (8 + b) & 1) && mode >= 1 && (REG_BGCNT(b) & 0x40) && (REG_MOSAIC & 0xF0)) bands = 1;
        if (ExtWorldCallback() || (dispcnt & 0x80)) bands = 1;
    }
    // Nothing changes the shared caches during these rows: prepared once here.
    RefreshPalettes();
    ObjSlotsPrepare();
    if (bands > 1) ExtHeaderPrepare();
    return bands;
}

static void RenderMargins(int y0, int y1, MarginRows* m) {
    PpuRunBands(y0, y1, MarginBands(y1 - y0), RenderMarginRows, m, nullptr, nullptr);
}

// Whether the picture lines leave all that the margin rows read as it is: no
// HBlank DMA, no line interrupts (game code), no test hook.
static bool PictureLinesQuiet() {
    if (gPpuHBlankHook || (REG_DISPSTAT & (DISPSTAT_HBLANK_INTR | DISPSTAT_VCOUNT_INTR))) return false;
    for (int ch = 0; ch < 4; ch++) {
        const uint32_t cnt = REG_DMA_CNT(ch);
        if ((cnt & DMA_ENABLE) && (cnt & DMA_START_MASK) == DMA_START_HBLANK) return false;
    }
    return true;
}

// The picture lines' register steps alone, for lines whose rows render in bands.
static void PictureLineRegisters(void*) {
    for (int line = 0; line < 160; line++) {
        LineStart(line);
        LatchAffine(0);
        StepAffine();
        HBlank(line, true);
    }
}

static void PictureLines(void*) {
    const int oy = gPortScreen.originY;
    for (int line = 0; line < 160; line++) {
        LineStart(line);
        LatchAffine(0);
        RenderLine(oy + line, line);
        StepAffine();
        HBlank(line, true);
    }
}

// All margin rows as one run: [0, above) the rows above the picture, then
// those below it.
struct AllMargins {
    MarginRows above, below;
    int aboveRows;
};

static void RenderAllMargins(void* ctx, int a, int b) {
    AllMargins& m = *static_cast<AllMargins*>(ctx);
    const int n = m.aboveRows, below = gPortScreen.originY + 160;
    if (a < n) RenderMarginRows(&m.above, a, b < n ? b : n);
    if (b > n) RenderMarginRows(&m.below, below + (a > n ? a - n : 0), below + b - n);
}

// Rows [a, b) of the canvas into the sink, past the caches.
static void SinkRows(const PortRowSink& k, int a, int b) {
    const int w = gPortScreen.width;
    for (int y = a; y < b; y++) {
        uint32_t* to = k.px + size_t(y) * k.pitch;
        const uint32_t* from = gPortFrame + size_t(y) * w;
        int i = 0;
#ifdef __SSE2__
        for (; i < w && (reinterpret_cast<uintptr_t>(to + i) & 15) != 0; i++) to[i] = from[i];
        for (; i + 4 <= w; i += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
#endif
        for (; i < w; i++) to[i] = from[i];
    }
#ifdef __SSE2__
    _mm_sfence();
#endif
}

// Every row of the canvas as one run: quiet picture lines point their affine
// layers just as the margin rows above them do. Each chunk of rows goes on
// to the sink while it is still in the cache.
static void RenderAllRows(void* ctx, int a, int b) {
    AllMargins& m = *static_cast<AllMargins*>(ctx);
    const int below = gPortScreen.originY + 160;
    if (a < below) RenderMarginRows(&m.above, a, b < below ? b : below);
    if (b > below) RenderMarginRows(&m.below, a > below ? a : below, b);
    if (gPortRowSink.px) SinkRows(gPortRowSink, a, b);
}

int sLinesStill;

static void RenderFrameRows();

void PortPpuRenderFrame() {
    gPortRowsSunk = 0;
    const PortRowSink sink = gPortRowSink;
    gPortRowSink = {};
    if (!gPortFrame) return;
    // Only a sink the size of this frame's canvas takes its rows.
    if (sink.px && sink.w == gPortScreen.width && sink.h == gPortScreen.height && sink.pitch >= sink.w)
        gPortRowSink = sink;
    PortPpuBeginFrame();
    LatchAffine(1);
    const bool still = PictureLinesQuiet() && !ExtWorldCallback();
    AffineTexelsPrepare(still);
    if (still) {
        // Palette RAM and OAM stay as they are: their caches checked once.
        RefreshPalettes();
        ObjSlotsPrepare();
        ObjRowsPrepare();
    }
    sLinesStill = still;
    RenderFrameRows();
    sLinesStill = 0;
    gPortRowSink = {};
}

static void RenderFrameRows() {
    PpuLine& L = PpuLineState();
    const int oy = gPortScreen.originY, height = gPortScreen.height;
    const bool quiet = PictureLinesQuiet();
    // Above the picture: the reference points extrapolated backwards.
    MarginRows above = {0, {L.affX[0], L.affX[1]}, {L.affY[0], L.affY[1]}, false};
    const int marginRows = height - 160;
    if (marginRows > 0 && quiet) {
        // The panel's and the narrow scene's line work stays on this thread.
        const bool pictureToo = !ExtOverlayActive() && !ExtSceneNarrow();
        const int bands = MarginBands(pictureToo ? height : marginRows);
        if (bands > 1) {
            // Nothing the picture lines do reaches the margins: all rows at
            // once, the picture lines beside them on this thread, or in the
            // bands too when they have no line work of their own. Below the
            // picture the points have stepped 160 lines.
            AllMargins all = {above, above, oy};
            all.below.from = 160;
            all.below.clearMenu = true;
            const int32_t pb[2] = {int16_t(REG16(REG_OFFSET_BG2PB)), int16_t(REG16(REG_OFFSET_BG3PB))};
            const int32_t pd[2] = {int16_t(REG16(REG_OFFSET_BG2PD)), int16_t(REG16(REG_OFFSET_BG3PD))};
            for (int a = 0; a < 2; a++) {
                all.below.x[a] += 160 * pb[a];
                all.below.y[a] += 160 * pd[a];
            }
            if (pictureToo) {
                PpuRunBands(0, height, bands, RenderAllRows, &all, PictureLineRegisters, nullptr);
                gPortRowsSunk = gPortRowSink.px != nullptr;
                gPortRowSink = {};
            } else
                PpuRunBands(0, marginRows, bands, RenderAllMargins, &all, PictureLines, nullptr);
            return;
        }
    }
    RenderMargins(0, oy, &above);
    PictureLines(nullptr);
    MarginRows below = {160, {L.affX[0], L.affX[1]}, {L.affY[0], L.affY[1]}, true};
    RenderMargins(oy + 160, height, &below);
}

void PortPpuVBlankLines() {
    for (int line = 161; line <= 227; line++) {
        LineStart(line);
        HBlank(line, false);
    }
    REG_VCOUNT = 0;
}

void PortPpuDumpOam() {
    const uint16_t* oam = GBA_PTR(const uint16_t, OAM_START);
    for (int i = 0; i < 128; i++) {
        uint16_t a0 = oam[i * 4], a1 = oam[i * 4 + 1], a2 = oam[i * 4 + 2];
        if (OamAffineMode(a0) == OAM_AFFINE_MODE_HIDDEN) continue;
        int x, y;
        ObjPosition(i, a0, a1, &x, &y);
        PortLog("oam %3d ext(%4d,%4d) raw(%3d,%3d) shape %d size %d prio %d pal %2d tile %4d mode %d", i, x, y,
                OamX(a1), OamY(a0), OamShape(a0), OamSize(a1), OamPriority(a2), OamPalette(a2), OamTile(a2),
                OamMode(a0));
    }
}
