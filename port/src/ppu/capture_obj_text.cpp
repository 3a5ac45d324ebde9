// Picture renderer, HD text: the glyph sprites of a layer (picture, HUD or
// panel overlay) listed where nothing covers them, after the background
// glyphs (capture_bg_text.cpp).
#include <algorithm>

#include "gba/oam.h"
#include "port/wideview.h"
#include "ppu/capture_internal.h"

namespace {

// A glyph sprite's place on its layer (0 the picture, 1 the HUD, 2 the panel
// overlay); false when it is covered there or, in the picture, out of view.
bool PlaceObjGlyph(int layer, int slot, const SpriteTag& tag, int ox, int oy, int prio, PortTextGlyph* g) {
    if (layer == 2) {
        g->x = ox + PortScreenMarginX();
        g->y = oy;
        const int px = g->x + 4, py = oy + 6;
        if (px >= 0 && py >= 0 && px < gPortOverlayW && py < 160 && !ObjVisible(OverlayOcc(), px, py, prio, slot))
            return false;
        return true;
    }
    if (layer == 1) {
        HudSpot(tag, ox, oy, 8, gPortHudW, gPortHudH, 0, &g->x, &g->y);
        return true;
    }
    const int W = gPortScreen.width, H = gPortScreen.height;
    g->x = gPortScreen.originX + ox;
    g->y = gPortScreen.originY + oy;
    const int px = g->x + 4, py = g->y + 6;
    // Under a message window on the HUD layer's frames the picture's test is skipped.
    const bool test = sOccBg && px >= 0 && py >= 0 && px < W && py < H && !(sHudLayer && sMsgMask[size_t(py) * W + px]);
    if (test && !ObjVisible(CanvasOcc(), px, py, prio, slot)) return false;
    return !(ox + 16 <= sLeft || ox >= sRight || oy + 16 <= sTop || oy >= sBottom);
}

int ListObjGlyphs(PortTextGlyph* out, int max, int hud, int n) {
    const uint16_t dispcnt = REG_DISPCNT;
    if (!sHdText || !(dispcnt & 0x1000)) return n;
    const uint16_t* oam = GBA_PTR(const uint16_t, OAM_START);
    const uint16_t* objPal = PlttBase() + 256;
    const uint16_t bldcnt = REG_BLDCNT;
    const int effect = (bldcnt >> 6) & 3, evy = std::min(REG_BLDY & 31, 16), eva = REG_BLDALPHA & 31;
    const int overlay = ExtOverlayActive();
    for (int slot = 127; slot >= 0 && n < max; slot--) {
        const SpriteTag& tag = sOamTag[slot];
        if (!IsGlyphCode(tag.text)) continue;
        const uint16_t a0 = oam[slot * 4], a1 = oam[slot * 4 + 1], a2 = oam[slot * 4 + 2];
        const int mode = OamMode(a0);
        if (OamAffineMode(a0) == OAM_AFFINE_MODE_HIDDEN || mode > 1) continue;
        const int layer = overlay && tag.screen ? 2 : sHudLayer && tag.hud ? 1 : 0;
        if (layer != hud) continue;
        int ox, oy;
        ObjPosition(slot, a0, a1, &ox, &oy);
        PortTextGlyph g = {};
        if (!PlaceObjGlyph(layer, slot, tag, ox, oy, OamPriority(a2), &g)) continue;
        g.code = tag.text;
        g.style = tag.style;
        g.semi = mode == 1 ? uint8_t(eva >= 1 && eva <= 16 ? eva * 255 / 16 : 160) : 0;
        // Small glyphs draw face and shadow in indices 15 and 14, others in 1 and 2.
        const int bank = OamPalette(a2) * 16, small = tag.style == PORT_TEXT_SMALL;
        SetGlyphColours(&g, objPal[bank + (small ? 15 : 1)] & 0x7FFF, objPal[bank + (small ? 14 : 2)] & 0x7FFF,
                        bldcnt & 0x10, effect, evy);
        out[n++] = g;
    }
    return n;
}

}  // namespace

int PortPpuTextGlyphs(PortTextGlyph* out, int max, int hud) {
    if (!out || max <= 0) return 0;
    int n = ListBgGlyphs(out, max, hud, 0);
    return ListObjGlyphs(out, max, hud, n);
}
