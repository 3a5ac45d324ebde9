// Canvas and line driver. The layers are drawn by the full renderer; until
// then each visible line shows the backdrop colour.
#include <cstdlib>
#include <cstring>

#include "gba/io_reg.h"
#include "port/irq.h"
#include "port/port.h"
#include "port/ppu.h"

// Paints the canvas line by line and keeps the GBA's line registers in step. The resolution fixes
// the origin that centres the 240x160 screen, and nothing is painted until the buffers exist. Each
// screen line sets its counter and flags, is painted, then gets its HBlank, so register or palette
// changes made there show from the next line on.
PortScreen gPortScreen = {240, 160, 0, 0, 0};
int gPortViewLeft, gPortViewTop, gPortViewRight = 240, gPortViewBottom = 160;
uint32_t* gPortFrame;
uint32_t* gPortMenuBackground;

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
    // Taken from the origin, not mirrored from the left edge, so odd widths keep every column: 427
    // gives origin 93 and a view from -93 to 334.
    gPortViewRight = w - gPortScreen.originX;
    gPortViewBottom = h - gPortScreen.originY;
}

void PortCanvasAlloc() {
    if (gPortFrame) return;
    // Sized for the largest canvas, so a resolution change needs no new buffers.
    size_t n = size_t(PORT_CANVAS_MAX_W) * PORT_CANVAS_MAX_H;
    gPortFrame = static_cast<uint32_t*>(calloc(n, sizeof(uint32_t)));
    gPortMenuBackground = static_cast<uint32_t*>(calloc(n, sizeof(uint32_t)));
    if (!gPortFrame || !gPortMenuBackground) PortFatal("Out of memory for the picture buffers");
}

static uint32_t Rgb15ToArgb(uint16_t c) {
    uint32_t r = c & 31, g = (c >> 5) & 31, b = (c >> 10) & 31;
    // The top bits refill the low ones, so 31 becomes 255 and 16 becomes 132.
    r = (r << 3) | (r >> 2);
    g = (g << 3) | (g >> 2);
    b = (b << 3) | (b >> 2);
    return 0xFF000000u | r << 16 | g << 8 | b;
}

static void RenderLine(int y) {
    uint32_t* row = gPortFrame + size_t(y) * gPortScreen.width;
    int gy = y - gPortScreen.originY;
    uint32_t c = (REG_DISPCNT & 0x80) ? 0xFFFFFFFFu : Rgb15ToArgb(PlttBase()[0] & 0x7FFF);
    for (int x = 0; x < gPortScreen.width; x++) {
        int gx = x - gPortScreen.originX;
        bool inside = gx >= 0 && gx < 240 && gy >= 0 && gy < 160;
        // Beside the screen is opaque black; rows above and below it stay fully transparent.
        row[x] = inside ? c : (gy >= 0 && gy < 160 ? 0xFF000000u : 0);
    }
}

static void LineStart(int line) {
    REG_VCOUNT = u16(line);
    u16 stat = REG_DISPSTAT & ~(DISPSTAT_HBLANK | DISPSTAT_VCOUNT);
    // The high byte of DISPSTAT holds the line to match; the interrupt itself waits for HBlank.
    if (line == (stat >> 8)) stat |= DISPSTAT_VCOUNT;
    REG_DISPSTAT = stat;
}

static void HBlank(bool dma) {
    REG_DISPSTAT |= DISPSTAT_HBLANK;
    if ((REG_DISPSTAT & (DISPSTAT_VCOUNT | DISPSTAT_VCOUNT_INTR)) == (DISPSTAT_VCOUNT | DISPSTAT_VCOUNT_INTR))
        PortRaiseIrq(INTR_FLAG_VCOUNT);
    if (dma) PortDmaHBlank();
    if (REG_DISPSTAT & DISPSTAT_HBLANK_INTR) PortRaiseIrq(INTR_FLAG_HBLANK);
    REG_DISPSTAT &= ~DISPSTAT_HBLANK;
}

void PortPpuRenderFrame() {
    if (!gPortFrame) return;
    int oy = gPortScreen.originY;
    for (int y = 0; y < oy; y++) RenderLine(y);
    for (int line = 0; line < 160; line++) {
        LineStart(line);
        RenderLine(oy + line);
        HBlank(true);
    }
    for (int y = oy + 160; y < gPortScreen.height; y++) RenderLine(y);
}

void PortPpuVBlankLines() {
    for (int line = 161; line <= 227; line++) {
        LineStart(line);
        // No HBlank DMA runs on these lines, but their interrupts still do.
        HBlank(false);
    }
    REG_VCOUNT = 0;
}
