// Picture renderer: what the HD layers need of a frame. This file holds the
// frame start, the per-pixel occlusion record the composition fills, the
// sprite stage's hooks and the sprite mask for the post-processing. Text
// glyphs are capture_bg_text.cpp and capture_obj_text.cpp, the HUD layer
// capture_hud.cpp and capture_hud_query.cpp.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gba/io_reg.h"
#include "hd/hd_text.h"
#include "port/config.h"
#include "port/diorama.h"
#include "port/memory.h"
#include "port/port.h"
#include "ppu/capture_internal.h"
#include "video/window.h"

int sHdText, sHudLayer, sCaptureOcc, sOccWhole;
uint8_t sOccHudRow[PORT_CANVAS_MAX_H];
uint8_t sOccHudBlock[PORT_CANVAS_MAX_H][PORT_CANVAS_MAX_W / kOccBlock];
uint8_t* sOccBg;
uint8_t* sOccBgLayer;
uint16_t* sOccObj;
uint8_t* sMsgMask;
uint8_t sScreenOccBg[PPU_LINE_W * 160], sScreenOccBgLayer[PPU_LINE_W * 160];
uint16_t sScreenOccObj[PPU_LINE_W * 160];

void CaptureAlloc() {
    if (sOccBg) return;
    size_t n = size_t(PORT_CANVAS_MAX_W) * PORT_CANVAS_MAX_H;
    sOccBg = static_cast<uint8_t*>(PortPictureCalloc(n, 1));
    sOccBgLayer = static_cast<uint8_t*>(PortPictureCalloc(n, 1));
    sOccObj = static_cast<uint16_t*>(PortPictureCalloc(n, sizeof(uint16_t)));
    sMsgMask = static_cast<uint8_t*>(PortPictureCalloc(n, 1));
    if (!sOccBg || !sOccBgLayer || !sOccObj || !sMsgMask) PortFatal("Out of memory for the picture buffers");
}

// Canvas pixels [at, at + n) as nothing recorded there.
static void ClearOcc(size_t at, size_t n) {
    memset(sOccBg + at, 4, n);
    memset(sOccBgLayer + at, 4, n);
    memset(sOccObj + at, 0xFF, n * sizeof(uint16_t));
    memset(sMsgMask + at, 0, n);
}

// Marks the blocks the HUD sprites' boxes cover on the canvas, with a margin
// for sprites that move before the HUD layer is drawn; the composition
// clears them row by row (ClearHudOccRow).
static void MarkHudBlocks() {
    const int W = gPortScreen.width, H = gPortScreen.height;
    for (int y = 0; y < H; y++)
        if (sOccHudRow[y]) {
            sOccHudRow[y] = 0;
            memset(sOccHudBlock[y], 0, sizeof sOccHudBlock[y]);
        }
    const uint16_t dispcnt = REG_DISPCNT;
    if (!(dispcnt & 0x1000) || (dispcnt & 0x80)) return;
    const uint16_t* oam = GBA_PTR(const uint16_t, OAM_START);
    constexpr int kMargin = 16;
    for (int slot = 0; slot < 128; slot++) {
        const uint16_t a0 = oam[slot * 4], a1 = oam[slot * 4 + 1];
        if (!sOamTag[slot].hud || ((a0 >> 8) & 3) == 2 || ((a0 >> 10) & 3) > 1 || (a0 >> 14) == 3) continue;
        const ObjBox b = ObjBoxOf(slot, a0, a1);
        const int x0 = std::max(gPortScreen.originX + b.x - kMargin, 0);
        const int x1 = std::min(gPortScreen.originX + b.x + b.bw + kMargin, W);
        const int y0 = std::max(gPortScreen.originY + b.y - kMargin, 0);
        const int y1 = std::min(gPortScreen.originY + b.y + b.bh + kMargin, H);
        if (x0 >= x1) continue;
        for (int y = y0; y < y1; y++) {
            sOccHudRow[y] = 1;
            memset(sOccHudBlock[y] + x0 / kOccBlock, 1, size_t((x1 - 1) / kOccBlock - x0 / kOccBlock + 1));
        }
    }
}

void ClearHudOccRow(int y) {
    const int W = gPortScreen.width, blocks = (W + kOccBlock - 1) / kOccBlock;
    for (int k = 0; k < blocks;) {
        if (!sOccHudBlock[y][k]) {
            k++;
            continue;
        }
        int e = k;
        while (e < blocks && sOccHudBlock[y][e]) e++;
        const int x1 = std::min(e * kOccBlock, W);
        ClearOcc(size_t(y) * W + size_t(k) * kOccBlock, size_t(x1 - k * kOccBlock));
        k = e;
    }
    sOccHudRow[y] = 2;
}

void CaptureBeginFrame() {
    sHdText = gPortConfig.hdText != 0 && PortHdTextUsable();
    sHudLayer = gPortScreen.wide && gPortHudScale > 0 && gPortHudW >= 240;
    ClearBgGlyphs();
    sCaptureOcc = sHdText || sHudLayer || PortDioramaActive();
    // Only the HUD layer reads the record: it needs it under its sprites alone.
    sOccWhole = sCaptureOcc && (sHdText || PortDioramaActive());
    if (sCaptureOcc && sOccBg) {
        if (sOccWhole)
            ClearOcc(0, size_t(gPortScreen.width) * gPortScreen.height);
        else
            MarkHudBlocks();
    }
}

// The sprite stage's hooks: HUD sprites go to the HUD layer, glyph sprites
// to the redrawn text except the small ones, which stay recoloured.
int ExtObjSkip(int slot) {
    if (sHudLayer && sOamTag[slot].hud) return 1;
    return HdTextGlyph(slot) && !SmallGlyph(slot);
}
int ExtObjSmallText(int slot) { return SmallGlyph(slot); }

void PortPpuSpriteMask(uint8_t* out) {
    const size_t n = size_t(gPortScreen.width) * gPortScreen.height;
    if (!out) return;
    if (!sOccBg || !sCaptureOcc) {
        memset(out, 0, n);
        return;
    }
    for (size_t i = 0; i < n; i++) {
        if (sMsgMask[i])
            out[i] = 2;
        else if (sOccObj[i] == 0xFFFF || (sOccBg[i] == 0 && sOccObj[i] == 0))
            out[i] = 0;
        else
            out[i] = (sOccObj[i] >> 7) <= sOccBg[i] ? 1 : 0;
    }
    if (sOccWhole) return;
    for (int y = 0; y < gPortScreen.height; y++)
        for (int x = 0; x < gPortScreen.width; x++)
            if (!OccRecorded(x, y)) out[size_t(y) * gPortScreen.width + x] = 0;
}
