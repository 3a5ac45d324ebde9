// Picture renderer: the HUD layer. On wide frames the HUD-tagged sprites are
// drawn at HUD scale into a layer of their own, only where nothing of the
// picture is in front; for the redrawn HUD the pieces it replaces (digits,
// gauges, bars, frames, the enemy label) are captured instead of drawn.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frame/dev_switches.h"
#include "gba/oam.h"
#include "hd/hd_hud.h"
#include "port/config.h"
#include "port/frame.h"
#include "port/port.h"
#include "port/wideview.h"
#include "ppu/capture_internal.h"

HudBuffers sHudBuf;
HudCapture sHud;

namespace {

// Per layer row, the columns [x0, x1) the last layer drew in and the groups
// of kPortHudGroup columns among them (bit g: group g), and the buffer and
// size it drew them into: the next layer clears only those.
int* sHudRows;
uint64_t* sHudGroups;
int sHudRowsCap;
const uint32_t* sHudRowsBuf;
int sHudRowsW, sHudRowsH;

// Clears buf (w x h): where the last layer drew when it still holds that
// layer (lastLayer), else all of it; then marks every row empty.
void ClearHudLayer(uint32_t* buf, int w, int h, bool lastLayer) {
    if (!buf || w <= 0 || h <= 0) return;
    const bool same = lastLayer && buf == sHudRowsBuf && w == sHudRowsW && h == sHudRowsH;
    if (sHudRowsCap < h) {
        free(sHudRows);
        free(sHudGroups);
        sHudRows = static_cast<int*>(malloc(size_t(h) * 2 * sizeof(int)));
        sHudGroups = static_cast<uint64_t*>(malloc(size_t(h) * sizeof(uint64_t)));
        if (!sHudRows || !sHudGroups) {
            free(sHudRows);
            free(sHudGroups);
            sHudRows = nullptr;
            sHudGroups = nullptr;
        }
        sHudRowsCap = sHudRows ? h : 0;
    }
    if (!same || !sHudRows || w > 64 * kPortHudGroup) {
        memset(buf, 0, size_t(w) * h * sizeof(uint32_t));
    } else {
        for (int y = 0; y < h; y++)
            for (uint64_t g = sHudGroups[y]; g; g &= g - 1) {
                const int x0 = std::max(__builtin_ctzll(g) * kPortHudGroup, sHudRows[2 * y]);
                const int x1 = std::min(x0 - x0 % kPortHudGroup + kPortHudGroup, sHudRows[2 * y + 1]);
                if (x0 < x1) memset(buf + size_t(y) * w + x0, 0, size_t(x1 - x0) * sizeof(uint32_t));
            }
    }
    sHudRowsBuf = sHudRows && w <= 64 * kPortHudGroup ? buf : nullptr;
    sHudRowsW = w;
    sHudRowsH = h;
    for (int y = 0; sHudRows && y < h; y++) {
        sHudRows[2 * y] = w;
        sHudRows[2 * y + 1] = 0;
        sHudGroups[y] = 0;
    }
}

// Rows [y0, y1) of the layer get columns [x0, x1).
void MarkHudRows(int x0, int x1, int y0, int y1) {
    if (!sHudRowsBuf || x0 >= x1) return;
    const int g0 = x0 / kPortHudGroup, g1 = (x1 - 1) / kPortHudGroup;
    const uint64_t groups = (g1 == 63 ? ~0ull : (2ull << g1) - 1) & ~((1ull << g0) - 1);
    for (int y = y0; y < y1; y++) {
        sHudRows[2 * y] = std::min(sHudRows[2 * y], x0);
        sHudRows[2 * y + 1] = std::max(sHudRows[2 * y + 1], x1);
        sHudGroups[y] |= groups;
    }
}

// Grows buf to at least n bytes (cleared); false when memory runs out.
bool Ensure(uint8_t** buf, size_t* size, size_t n) {
    if (*size < n) {
        free(*buf);
        *buf = static_cast<uint8_t*>(calloc(n, 1));
        *size = *buf ? n : 0;
        return *buf != nullptr;
    }
    memset(*buf, 0, n);
    return true;
}

// What stays the same for every sprite of the frame.
struct HudFrame {
    uint32_t* buf;
    int w, h;
    int mapping1d;
    int raise;  // the card HUD's rise in battle
    uint16_t bldcnt;
    int effect, evy;
    bool hdHud, barP, barE;
    bool logLayout, playerFrameReady, lettersReady;
    uint32_t* exportBuf;  // the redrawn HUD's scratch picture, or null
};

// One HUD sprite as it is drawn this frame.
struct HudSprite {
    int slot;
    uint16_t a0, a1, a2;
    ObjBox box;
    ObjAffineMatrix aff;
    int mode, part, prio;
    bool smallText;
    int hx, hy;           // the box corner on the HUD layer
    bool replaced;        // the redrawn HUD draws its own picture instead
    PortHudDigit* digit;  // a digit's capture, or null
    HudRect digitRect;
    uint32_t digitColour;
};

// Clears the last capture and sizes its buffers; false when there is nothing
// to draw (buf is cleared all the same).
bool BeginHud(uint32_t* buf, bool lastLayer, HudFrame* f) {
    const int W = gPortHudW, H = gPortHudH;
    sHud = HudCapture{};
    sHud.w = W;
    sHud.h = H;
    PortHdHudSpriteBegin();

    *f = HudFrame{};
    f->buf = buf;
    f->w = W;
    f->h = H;
    f->hdHud = gPortConfig.hdHud != 0;
    bool owned = false;
    if (f->hdHud && W > 0 && H > 0) {
        owned = Ensure(&sHudBuf.owners, &sHudBuf.ownersSize, size_t(W) * H);
        f->barP = Ensure(&sHudBuf.playerBarMask, &sHudBuf.playerBarMaskSize, size_t(W) * 32);
        f->barE = Ensure(&sHudBuf.enemyBarMask, &sHudBuf.enemyBarMaskSize, size_t(W) * H);
        if (!sHudBuf.digits) sHudBuf.digits = static_cast<PortHudDigit*>(calloc(kMaxHudDigits, sizeof(PortHudDigit)));
    }
    sHud.ownersReady = owned;
    ClearHudLayer(buf, W, H, lastLayer);
    const uint16_t dispcnt = REG_DISPCNT;
    if (!buf || !(dispcnt & 0x1000) || (dispcnt & 0x80) || !sHudLayer) return false;

    f->mapping1d = (dispcnt & 0x40) != 0;
    f->raise = sBattleView ? std::clamp(gPortConfig.cardHudRaise, 0, 16) : 0;
    f->bldcnt = REG_BLDCNT;
    f->effect = (f->bldcnt >> 6) & 3;
    f->evy = std::min(REG_BLDY & 31, 16);
    f->logLayout = PortFrameListed(getenv("TAVRO_HUD_LAYOUT"), PortFrameCount());
    f->exportBuf = PortHdHudExportBuffer();
    f->playerFrameReady = PortHdHudPlayerFrameReady() != 0;
    f->lettersReady = PortHdHudLettersReady() != 0;
    return true;
}

// Slot `slot` as a HUD sprite; false when it is none or is not drawn here
// (hidden, a window, prohibited shape, a glyph the redrawn text takes).
bool HudSpriteOf(const HudFrame& f, int slot, HudSprite* s) {
    const uint16_t* oam = GBA_PTR(const uint16_t, OAM_START);
    const SpriteTag& tag = sOamTag[slot];
    const uint16_t a0 = oam[slot * 4], a1 = oam[slot * 4 + 1], a2 = oam[slot * 4 + 2];
    const int mode = OamMode(a0);
    if (!tag.hud || OamAffineMode(a0) == OAM_AFFINE_MODE_HIDDEN || mode > 1 || OamShape(a0) == OAM_SHAPE_NOT_ALLOWED)
        return false;
    if (HdTextGlyph(slot) && !SmallGlyph(slot)) return false;
    *s = HudSprite{};
    s->slot = slot;
    s->a0 = a0;
    s->a1 = a1;
    s->a2 = a2;
    s->box = ObjBoxOf(slot, a0, a1);
    s->aff = ObjAffineParams(oam, a0, a1);
    s->mode = mode;
    s->part = tag.hdHudPart;
    s->prio = OamPriority(a2);
    s->smallText = SmallGlyph(slot);
    if (f.hdHud && sHud.ownersReady && sHudBuf.digits && tag.digit >= 1 && tag.digit <= 10 &&
        sHud.digitCount < kMaxHudDigits) {
        s->digit = &sHudBuf.digits[sHud.digitCount];
        *s->digit = {0, 0, 0, 0, '0' + tag.digit - 1, slot, 0};
    }
    HudSpot(tag, s->box.x, s->box.y, s->box.bw, f.w, f.h, f.raise, &s->hx, &s->hy);
    return true;
}

// Hands the sprite's picture to the redrawn HUD, which may replace it.
void OfferHudSprite(const HudFrame& f, HudSprite* s) {
    const SpriteTag& tag = sOamTag[s->slot];
    const int ow = s->box.ow, oh = s->box.oh;
    if (!f.exportBuf || ow * oh > 4096) return;
    for (int r = 0; r < oh; r++)
        for (int c = 0; c < ow; c++) {
            const int v = ObjColor(s->a0, s->a2, c, r, ow, f.mapping1d);
            f.exportBuf[r * ow + c] = v < 0 ? 0 : sColorLut[v];
        }
    PortHdHudExportSprite(ow, oh, s->part, tag.ax, tag.ay);
    if (sHud.ownersReady && !s->box.affine && !s->part && !s->digit) {
        const int flip = OamFlip(s->a1);
        s->replaced = PortHdHudSpriteRegister(f.exportBuf, ow, oh, s->slot, s->hx, s->hy, flip,
                                              s->mode == 1 ? 0xA0 : 0xFF) != 0;
    }
}

// The 15-bit colour box pixel (c, r) shows on the HUD layer, or -1: outside
// the sprite, transparent, or behind something of the main picture.
int HudPixelColour(const HudFrame& f, const HudSprite& s, int c, int r) {
    int tx, ty;
    if (!ObjTexel(s.box, s.aff, s.a1, c, r, &tx, &ty)) return -1;
    const int v = ObjColor(s.a0, s.a2, tx, ty, s.box.ow, f.mapping1d);
    if (v < 0) return -1;
    uint16_t col = uint16_t(v);
    // Small glyphs: the two outline shades take the body colour.
    const uint16_t* bank = PlttBase() + 256 + OamPalette(s.a2) * 16;
    if (s.smallText && (col == (bank[14] & 0x7FFF) || col == (bank[15] & 0x7FFF))) col = bank[13] & 0x7FFF;
    const int cw = gPortScreen.width, ch = gPortScreen.height;
    const int cx = gPortScreen.originX + s.box.x + c, cy = gPortScreen.originY + s.box.y + r;
    if (cx >= 0 && cy >= 0 && cx < cw && cy < ch && sOccBg && OccRecorded(cx, cy) &&
        !ObjVisible(CanvasOcc(), cx, cy, s.prio, s.slot))
        return -1;
    return col;
}

// One shown pixel at HUD (px, py): its owner is recorded, then it is either
// captured as part of a piece the redrawn HUD draws, or drawn.
void CaptureHudPixel(const HudFrame& f, HudSprite* s, int px, int py, uint16_t col) {
    const int R = col & 31, G = (col >> 5) & 31, B = (col >> 10) & 31;
    const int hi = std::max({R, G, B}), lo = std::min({R, G, B});
    const bool colourful = hi - lo > 3, grey = !colourful && hi > 0;
    const size_t hp = size_t(py) * f.w + px;
    const int part = s->part;
    if (sHud.ownersReady) sHudBuf.owners[hp] = uint8_t(s->slot + 1);
    if (s->replaced) return;
    if (part == PORT_HUD_PART_PLAYER_FRAME && f.playerFrameReady && px > 30 && grey) {
        sHud.playerFrame.Grow(px, py);
        return;
    }
    if ((part == PORT_HUD_PART_ENEMY_FRAME || part == PORT_HUD_PART_ENEMY_CAP) && f.hdHud) {
        sHud.enemyHud.Grow(px, py);
        // The label's coloured letters at the right edge; the gauge keeps
        // only its black and coloured pixels.
        if (part == PORT_HUD_PART_ENEMY_FRAME && px >= f.w - 20 && colourful && f.lettersReady) {
            sHud.enemyLabel.Grow(px, py);
            sHud.enemyLabelColor = std::max(sHud.enemyLabelColor, Convert(col));
            return;
        }
        if (!(hi == 0 || colourful)) return;
    }
    if (f.bldcnt & 0x10) col = Fade(col, f.effect, f.evy);
    const uint32_t argb = Convert(col);
    const bool bar = part == PORT_HUD_PART_ENEMY_FILL || part == PORT_HUD_PART_PLAYER_FILL ||
                     part == PORT_HUD_PART_PLAYER_FILL_FULL;
    if (f.hdHud && py < 32 && colourful && bar) {
        if (part == PORT_HUD_PART_ENEMY_FILL) {
            if (f.barE) sHudBuf.enemyBarMask[hp] = 1;
            sHud.enemyBar.Grow(px, py);
            sHud.enemyBarRows[py] = argb;
            sHud.enemyBarSlot = s->slot;
        } else {
            if (f.barP) sHudBuf.playerBarMask[size_t(py) * f.w + px] = 1;
            sHud.playerBar.Grow(px, py);
            sHud.playerBarRows[py] = argb;
            sHud.playerBarSlot = s->slot;
            sHud.playerFullHp = part == PORT_HUD_PART_PLAYER_FILL_FULL;
        }
        return;
    }
    // A digit's bright pixels are its glyph.
    if (s->digit && std::max({R & ~1, G & ~1, B & ~1}) >= 22) {
        s->digitRect.Grow(px, py);
        s->digitColour = std::max(s->digitColour, argb);
        return;
    }
    f.buf[hp] = s->mode == 1 ? (argb & 0xFFFFFF) | 0xA0000000u : argb;
}

// The layer's pixel for each colour index of the sprite (index 0 unused):
// HudPixelColour's colour as CaptureHudPixel draws it without the redrawn HUD.
void HudSpriteColours(const HudFrame& f, const HudSprite& s, uint32_t* out) {
    const uint16_t* pal = PlttBase() + 256;
    const uint16_t* bank = pal + OamPalette(s.a2) * 16;
    const bool wide = OamColor256(s.a0);
    const int n = wide ? 256 : 16;
    for (int i = 1; i < n; i++) {
        uint16_t col = (wide ? pal[i] : bank[i]) & 0x7FFF;
        if (s.smallText && (col == (bank[14] & 0x7FFF) || col == (bank[15] & 0x7FFF))) col = bank[13] & 0x7FFF;
        if (f.bldcnt & 0x10) col = Fade(col, f.effect, f.evy);
        const uint32_t argb = Convert(col);
        out[i] = s.mode == 1 ? (argb & 0xFFFFFF) | 0xA0000000u : argb;
    }
}

// The colour indices of sprite row ty, left to right in the sprite (tx).
void HudSpriteRow(const HudSprite& s, int ty, int mapping1d, const uint8_t* objVram, uint8_t* out) {
    const int ow = s.box.ow;
    if (OamColor256(s.a0)) {
        for (int tx = 0; tx < ow; tx++) out[tx] = uint8_t(ObjIndexAt(objVram, s.a0, s.a2, tx, ty, ow, mapping1d));
        return;
    }
    const uint32_t first = OamTile(s.a2) + (ty >> 3) * (mapping1d ? ow >> 3 : 32);
    for (int k = 0; k < ow / 8; k++) {
        const uint8_t* p = objVram + (((first + k) * 32) & 0x7FE0) + (ty & 7) * 4;
        for (int i = 0; i < 4; i++) {
            out[k * 8 + 2 * i] = p[i] & 15;
            out[k * 8 + 2 * i + 1] = p[i] >> 4;
        }
    }
}

// DrawHudSprite where nothing is captured (no redrawn HUD): each shown pixel
// is its colour index's layer pixel.
void DrawHudSpriteQuick(const HudFrame& f, const HudSprite& s) {
    uint32_t colours[256];
    HudSpriteColours(f, s, colours);
    const uint8_t* objVram = VramBase() + 0x10000;
    const int cw = gPortScreen.width, ch = gPortScreen.height;
    const int cx0 = gPortScreen.originX + s.box.x, cy0 = gPortScreen.originY + s.box.y;
    const int c0 = std::max(0, -s.hx), c1 = std::min(s.box.bw, f.w - s.hx);
    const int r0 = std::max(0, -s.hy), r1 = std::min(s.box.bh, f.h - s.hy);
    const uint32_t key = uint32_t(s.prio * 128 + s.slot);
    const bool hflip = OamHFlip(s.a1), vflip = OamVFlip(s.a1);
    uint8_t indices[64];
    for (int r = r0; r < r1; r++) {
        uint32_t* row = f.buf + size_t(s.hy + r) * f.w + s.hx;
        const int cy = cy0 + r;
        // A row with a record: OccRecorded's test, the row's half first.
        const bool occRow = sOccBg && cy >= 0 && cy < ch && (sOccWhole || sOccHudRow[cy] == 2);
        const uint8_t* ob = occRow ? sOccBg + size_t(cy) * cw : nullptr;
        const uint16_t* oo = occRow ? sOccObj + size_t(cy) * cw : nullptr;
        const uint8_t* blocks = occRow ? sOccHudBlock[cy] : nullptr;
        // In front of the picture's pixel at canvas column cx.
        auto shown = [&](int cx) {
            return !occRow || unsigned(cx) >= unsigned(cw) || !(sOccWhole || blocks[cx / kOccBlock]) ||
                   (uint32_t(s.prio) <= ob[cx] && key <= oo[cx]);
        };
        if (!s.box.affine) {
            HudSpriteRow(s, vflip ? s.box.oh - 1 - r : r, f.mapping1d, objVram, indices);
            for (int c = c0; c < c1; c++) {
                const uint32_t idx = indices[hflip ? s.box.ow - 1 - c : c];
                if (idx && shown(cx0 + c)) row[c] = colours[idx];
            }
            continue;
        }
        for (int c = c0; c < c1; c++) {
            int tx, ty;
            if (!ObjTexel(s.box, s.aff, s.a1, c, r, &tx, &ty)) continue;
            const uint32_t idx = ObjIndexAt(objVram, s.a0, s.a2, tx, ty, s.box.ow, f.mapping1d);
            if (idx && shown(cx0 + c)) row[c] = colours[idx];
        }
    }
}

void DrawHudSprite(const HudFrame& f, HudSprite* s) {
    MarkHudRows(std::max(s->hx, 0), std::min(s->hx + s->box.bw, f.w), std::max(s->hy, 0),
                std::min(s->hy + s->box.bh, f.h));
    if (!f.hdHud && !gPpuPlainPaths) {
        DrawHudSpriteQuick(f, *s);
        return;
    }
    for (int r = 0; r < s->box.bh; r++) {
        const int py = s->hy + r;
        if (py < 0 || py >= f.h) continue;
        for (int c = 0; c < s->box.bw; c++) {
            const int px = s->hx + c;
            if (px < 0 || px >= f.w) continue;
            const int col = HudPixelColour(f, *s, c, r);
            if (col >= 0) CaptureHudPixel(f, s, px, py, uint16_t(col));
        }
    }
    const HudRect& d = s->digitRect;
    if (s->digit && !d.Empty()) {
        *s->digit = {d.x0, d.y0, d.x1 - d.x0 + 1, d.y1 - d.y0 + 1, s->digit->code, s->slot, s->digitColour};
        sHud.digitCount++;
    }
}

}  // namespace

void PortPpuRenderHud(uint32_t* buf, bool lastLayer) {
    HudFrame f;
    if (!BeginHud(buf, lastLayer, &f)) return;
    // Back to front: lower slots are drawn over higher ones.
    for (int slot = 127; slot >= 0; slot--) {
        HudSprite s;
        if (!HudSpriteOf(f, slot, &s)) continue;
        OfferHudSprite(f, &s);
        if (f.logLayout)
            PortLog("hud-layout: frame=%u slot=%d x=%d y=%d w=%d h=%d tile=%d palette=%d part=%d affine=%d",
                    PortFrameCount(), slot, s.hx, s.hy, s.box.bw, s.box.bh, OamTile(s.a2), OamPalette(s.a2), s.part,
                    int(s.box.affine));
        DrawHudSprite(f, &s);
    }
}

int PortPpuHudActive() { return sHudLayer; }

const int* PortPpuHudRows(const uint32_t* buf, int w, int h) {
    return buf && buf == sHudRowsBuf && w == sHudRowsW && h == sHudRowsH ? sHudRows : nullptr;
}

const uint64_t* PortPpuHudRowGroups(const uint32_t* buf, int w, int h) {
    return PortPpuHudRows(buf, w, h) ? sHudGroups : nullptr;
}
