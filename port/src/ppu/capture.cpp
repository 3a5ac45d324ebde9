// Picture renderer: what the HD layers need of a frame. This file holds the
// frame start, the per-pixel occlusion record the composition fills, the
// sprite stage's hooks and the sprite mask for the post-processing. Text
// glyphs are capture_bg_text.cpp and capture_obj_text.cpp, the HUD layer
// capture_hud.cpp and capture_hud_query.cpp.
#include <cstdlib>
#include <cstring>

#include "hd/hd_text.h"
#include "port/config.h"
#include "port/diorama.h"
#include "port/port.h"
#include "ppu/capture_internal.h"
#include "video/window.h"

int sHdText, sHudLayer, sCaptureOcc;
uint8_t* sOccBg;
uint8_t* sOccBgLayer;
uint16_t* sOccObj;
uint8_t* sMsgMask;
uint8_t sScreenOccBg[PPU_LINE_W * 160], sScreenOccBgLayer[PPU_LINE_W * 160];
uint16_t sScreenOccObj[PPU_LINE_W * 160];

void CaptureAlloc() {
    if (sOccBg) return;
    size_t n = size_t(PORT_CANVAS_MAX_W) * PORT_CANVAS_MAX_H;
    sOccBg = static_cast<uint8_t*>(malloc(n));
    sOccBgLayer = static_cast<uint8_t*>(malloc(n));
    sOccObj = static_cast<uint16_t*>(malloc(n * sizeof(uint16_t)));
    sMsgMask = static_cast<uint8_t*>(calloc(n, 1));
    if (!sOccBg || !sOccBgLayer || !sOccObj || !sMsgMask) PortFatal("Out of memory for the picture buffers");
}

void CaptureBeginFrame() {
    sHdText = gPortConfig.hdText != 0 && PortHdTextUsable();
    sHudLayer = gPortScreen.wide && gPortHudScale > 0 && gPortHudW >= 240;
    ClearBgGlyphs();
    sCaptureOcc = sHdText || sHudLayer || PortDioramaActive();
    if (sCaptureOcc && sOccBg) {
        size_t n = size_t(gPortScreen.width) * gPortScreen.height;
        memset(sOccBg, 4, n);
        memset(sOccBgLayer, 4, n);
        memset(sOccObj, 0xFF, n * sizeof(uint16_t));
        memset(sMsgMask, 0, n);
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
        if (sMsgMask[i]) out[i] = 2;
        else if (sOccObj[i] == 0xFFFF || (sOccBg[i] == 0 && sOccObj[i] == 0)) out[i] = 0;
        else out[i] = (sOccObj[i] >> 7) <= sOccBg[i] ? 1 : 0;
    }
}
