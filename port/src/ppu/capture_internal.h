#pragma once
// What the HD layers' capture files share (capture*.cpp): the occlusion
// tests, glyph codes and colours, and the HUD layer's captured pieces.
#include <cstddef>
#include <cstdint>

#include "port/ppu.h"
#include "ppu/ppu_internal.h"
#include "ppu/wideview_state.h"
#include "video/window.h"

inline uint16_t Fade(uint16_t c, int effect, int evy) {
    if (effect == 3) return Darken(c, evy);
    if (effect == 2) return Brighten(c, evy);
    return c;
}

// The canvas colour of c. Without colour correction the table holds the
// plain expansion, computed here instead: the renderer then leaves the table
// alone and it is rarely in the cache.
inline uint32_t Convert(uint16_t c) {
    if (sLutMode == 0) {
        const uint32_t v = (c & 31u) << 19 | ((c >> 5) & 31u) << 11 | ((c >> 10) & 31u) << 3;
        return 0xFF000000u | v | ((v >> 5) & 0x070707u);
    }
    return sColorLut[c & 0x7FFF];
}

// A listed glyph's canvas colours, faded when its layer is a first target.
inline void SetGlyphColours(PortTextGlyph* g, uint16_t face, uint16_t shadow, int faded, int effect, int evy) {
    if (faded) {
        face = Fade(face, effect, evy);
        shadow = Fade(shadow, effect, evy);
    }
    g->face = Convert(face);
    g->shadow = Convert(shadow);
}

// A sprite text code the HD text layer redraws.
inline bool IsGlyphCode(int c) {
    if (c < 0x21 || c == 0x7F) return false;
    if (c < 0x100) return c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
    return c > 0x8140;
}

// A glyph sprite that the redrawn text replaces or, small, recolours.
inline bool HdTextGlyph(int slot) { return sHdText && IsGlyphCode(sOamTag[slot].text); }
inline bool SmallGlyph(int slot) { return HdTextGlyph(slot) && sOamTag[slot].style == PORT_TEXT_SMALL; }

// One layer's occlusion record (the canvas or the panel overlay).
struct OccLayer {
    int w, h;
    const uint8_t* occBg;
    const uint8_t* occBgLayer;
    const uint16_t* occObj;
};
inline OccLayer CanvasOcc() { return {gPortScreen.width, gPortScreen.height, sOccBg, sOccBgLayer, sOccObj}; }
inline OccLayer OverlayOcc() { return {gPortOverlayW, 160, sScreenOccBg, sScreenOccBgLayer, sScreenOccObj}; }

// A sprite's test at one point of a layer: nothing of the picture in front.
// A sprite wins a priority tie with a background, so a priority-0 glyph on a
// priority-0 background shows; the sprite itself left no entry there.
inline bool ObjVisible(const OccLayer& l, int x, int y, int prio, int slot) {
    const size_t i = size_t(y) * l.w + x;
    return prio <= l.occBg[i] && prio * 128 + slot <= l.occObj[i];
}

// Where a HUD sprite's box (bw wide, at GBA position x, y) lies on the HUD
// layer (hudW x hudH): by its anchors, or scaled about the centre (ax 2);
// bottom-anchored sprites rise by `raise`.
inline void HudSpot(const SpriteTag& tag, int x, int y, int bw, int hudW, int hudH, int raise, int* hx, int* hy) {
    const int ox0 = gPortScreen.originX, oy0 = gPortScreen.originY;
    if (tag.ax == 2) {
        const int hs = gPortHudScale > 1 ? gPortHudScale : 1, ws = gPortWorldScale > 0 ? gPortWorldScale : hs;
        *hx = hudW / 2 - bw / 2 + ((ox0 + bw / 2 + x - gPortScreen.width / 2) * ws) / hs;
    } else {
        *hx = x - tag.ax * ox0;
        if (tag.ax == 0)
            *hx += (hudW - 240) / 2;
        else if (tag.ax == 1)
            *hx += hudW - 240;
    }
    *hy = y - tag.ay * oy0;
    if (tag.ay == 0)
        *hy += (hudH - 160) / 2;
    else if (tag.ay == 1)
        *hy += hudH - 160 - raise;
}

// Background text glyphs recognised this frame into out[n..max) (hud: 0 the
// picture, 2 the panel overlay; the HUD layer has none); returns the new n.
int ListBgGlyphs(PortTextGlyph* out, int max, int hud, int n);
void ClearBgGlyphs();

// An empty rectangle has x0 > x1; corners are inclusive.
struct HudRect {
    int x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    bool Empty() const { return x0 > x1; }
    void Grow(int x, int y) {
        if (Empty()) {
            x0 = x1 = x;
            y0 = y1 = y;
            return;
        }
        if (x < x0) x0 = x;
        if (y < y0) y0 = y;
        if (x > x1) x1 = x;
        if (y > y1) y1 = y;
    }
};

constexpr int kMaxHudDigits = 128;

// The HUD capture's buffers, allocated when the redrawn HUD first needs them
// and kept: the digits (kMaxHudDigits), the front HUD sprite per HUD pixel
// (slot + 1, 0 none) and the bars' pixels (the player's in the top 32 rows,
// the enemy's anywhere).
struct HudBuffers {
    PortHudDigit* digits;
    uint8_t* owners;
    size_t ownersSize;
    uint8_t* playerBarMask;
    size_t playerBarMaskSize;
    uint8_t* enemyBarMask;
    size_t enemyBarMaskSize;
};
extern HudBuffers sHudBuf;

// What the last HUD layer captured for the redrawn HUD (capture_hud.cpp
// fills it, capture_hud_query.cpp answers from it).
struct HudCapture {
    int digitCount;
    HudRect playerBar, enemyBar, playerFrame, enemyHud, enemyLabel;
    uint32_t playerBarRows[32], enemyBarRows[32];  // a bar's colour per row
    int playerBarSlot = -1, enemyBarSlot = -1, playerFullHp;
    uint32_t enemyLabelColor;
    int w, h;          // the HUD layer size it was built for
    bool ownersReady;  // the owners buffer holds this layer's
};
extern HudCapture sHud;
