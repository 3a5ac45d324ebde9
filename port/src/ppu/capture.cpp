// Picture renderer: what the HD layers need of a frame. Text glyphs the game
// drew are recognised in background tiles and sprites, erased from the
// picture and listed; per-pixel occlusion tells which of them are covered;
// HUD sprites go to a HUD layer of their own at HUD scale, where digits,
// gauges and frames are captured; the sprite mask feeds the post-processing.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frame/dev_switches.h"
#include "hd/hd_hud.h"
#include "port/config.h"
#include "port/diorama.h"
#include "port/frame.h"
#include "port/port.h"
#include "port/ppu.h"
#include "ppu/ppu_internal.h"
#include "ppu/wideview_state.h"
#include "video/window.h"


namespace {

struct BgTextTile {
    uint16_t code;
    uint8_t style, faceIndex, shadowIndex, panelIndex, cap, base;
    uint8_t source[32];
};

struct BgTextGlyph {
    PortTextGlyph glyph;  // face and shadow as 15-bit colours until listed
    uint8_t bg, priority, screen;
};

constexpr int kMaxBgGlyphs = 1024;
constexpr int kMaxDigits = 128;

BgTextTile sBgTextTiles[2048];
BgTextGlyph sBgTextGlyphs[kMaxBgGlyphs];
int sBgTextCount;

PortHudDigit* sHudDigits;
int sHudDigitCount;

uint8_t* sHudDigitOwners;
size_t sHudDigitOwnersSize;
uint8_t* sPlayerBarMask;
size_t sPlayerBarMaskSize;
uint8_t* sEnemyBarMask;
size_t sEnemyBarMaskSize;
int sPlayerBarRect[4] = {1, 1, 0, 0}, sEnemyBarRect[4] = {1, 1, 0, 0}, sPlayerFrameRect[4] = {1, 1, 0, 0};
int sEnemyHudRect[4] = {1, 1, 0, 0}, sEnemyLabelRect[4] = {1, 1, 0, 0};
uint32_t sPlayerBarRows[32], sEnemyBarRows[32];
int sPlayerBarSlot, sEnemyBarSlot, sPlayerFullHp;
uint32_t sEnemyLabelColor;
int sHudW, sHudH;  // the size the capture was built for
bool sOwnersReady;

void RectEmpty(int* r) {
    r[0] = r[1] = 1;
    r[2] = r[3] = 0;
}
bool RectIsEmpty(const int* r) { return r[0] > r[2]; }
void RectGrow(int* r, int x, int y) {
    if (RectIsEmpty(r)) {
        r[0] = r[2] = x;
        r[1] = r[3] = y;
        return;
    }
    r[0] = std::min(r[0], x);
    r[1] = std::min(r[1], y);
    r[2] = std::max(r[2], x);
    r[3] = std::max(r[3], y);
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

inline int Luma(uint16_t c) { return 2 * (c & 31) + 5 * ((c >> 5) & 31) + ((c >> 10) & 31); }

uint16_t Fade(uint16_t c, int effect, int evy) {
    if (effect == 3) return Darken(c, evy);
    if (effect == 2) return Brighten(c, evy);
    return c;
}

// A sprite text code the HD text layer redraws.
bool IsGlyphCode(int c) {
    if (c < 0x21 || c == 0x7F) return false;
    if (c < 0x100) return c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
    return c > 0x8140;
}

bool HdTextGlyph(int slot) { return sHdText && IsGlyphCode(sOamTag[slot].text); }

}  // namespace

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
    sHdText = gPortConfig.hdText != 0;
    sHudLayer = gPortScreen.wide && gPortHudScale > 0 && gPortHudW >= 240;
    sBgTextCount = 0;
    sCaptureOcc = sHdText || sHudLayer || PortDioramaActive();
    if (sCaptureOcc && sOccBg) {
        size_t n = size_t(gPortScreen.width) * gPortScreen.height;
        memset(sOccBg, 4, n);
        memset(sOccBgLayer, 4, n);
        memset(sOccObj, 0xFF, n * sizeof(uint16_t));
        memset(sMsgMask, 0, n);
    }
}

// The renderer's hooks.
int ExtHudLayer() { return sHudLayer; }
int ExtObjSkip(int slot) {
    if (sHudLayer && sOamTag[slot].hud) return 1;
    return HdTextGlyph(slot) && sOamTag[slot].style != PORT_TEXT_SMALL;
}
int ExtObjSmallText(int slot) { return HdTextGlyph(slot) && sOamTag[slot].style == PORT_TEXT_SMALL; }

void PortClearBgTextTiles() { memset(sBgTextTiles, 0, sizeof sBgTextTiles); }

void PortRegisterBgTextTile(void* address, int code, int style, const void* source32) {
    uintptr_t a = reinterpret_cast<uintptr_t>(address), base = reinterpret_cast<uintptr_t>(VramBase());
    if (!source32 || a < base || a >= base + 0x10000 || ((a - base) & 31)) return;
    BgTextTile& t = sBgTextTiles[(a - base) / 32];
    const uint8_t* src = static_cast<const uint8_t*>(source32);
    t.code = uint16_t(code);
    t.style = uint8_t(style & 0xFF);
    int face = 15, shadow = 14, panel = 13;
    if (style & 0xFF00) {
        face = (style >> 8) & 15;
        shadow = (style >> 12) & 15;
        panel = (style >> 16) & 15;
    } else {
        int count[16] = {};
        for (int i = 0; i < 32; i++) {
            count[src[i] & 15]++;
            count[src[i] >> 4]++;
        }
        // The most frequent index other than the excluded ones (ties: lower).
        auto most = [&](int ex0, int ex1) {
            int best = -1;
            for (int k = 1; k < 16; k++)
                if (k != ex0 && k != ex1 && count[k] && (best < 0 || count[k] > count[best])) best = k;
            return best;
        };
        int p = most(-1, -1), f = p >= 0 ? most(p, -1) : -1;
        if (f >= 0) {
            int s = most(p, f);
            panel = p;
            face = f;
            shadow = s >= 0 ? s : p;
        }
    }
    t.faceIndex = uint8_t(face);
    t.shadowIndex = uint8_t(shadow);
    t.panelIndex = uint8_t(panel);
    int top = -1, bottom = -1;
    for (int r = 0; r < 8; r++) {
        for (int c = 0; c < 8; c++) {
            int idx = (src[r * 4 + c / 2] >> ((c & 1) * 4)) & 15;
            if (idx && idx != panel && (idx == face || idx == shadow)) {
                if (top < 0) top = r;
                bottom = r;
                break;
            }
        }
    }
    bool rows = top >= 0 && top < bottom;
    t.cap = uint8_t(rows ? bottom - top : 0);
    t.base = uint8_t(rows ? bottom : 0);
    memcpy(t.source, src, 32);
}

void CaptureTextTile(int bg, uint16_t entry, uint32_t o, int canvasX, int leftDrawn, int fy, int gy, uint16_t* px8) {
    if (o >= 0x10000) return;
    const BgTextTile& t = sBgTextTiles[o / 32];
    const uint8_t* vram = VramBase() + o;
    if (t.code <= 32 || memcmp(vram, t.source, 32) != 0) return;
    const int bank = (entry >> 12) * 16;
    if (leftDrawn && (fy == 0 || gy == 0) && sBgTextCount < kMaxBgGlyphs) {
        BgTextGlyph& g = sBgTextGlyphs[sBgTextCount++];
        memset(&g, 0, sizeof g);
        uint16_t face = PlttBase()[bank + t.faceIndex] & 0x7FFF, shadow = PlttBase()[bank + t.shadowIndex] & 0x7FFF;
        if (Luma(shadow) > Luma(face)) std::swap(face, shadow);
        g.glyph.code = t.code;
        g.glyph.style = t.style;
        g.glyph.cap = t.cap;
        g.glyph.base = t.base;
        g.glyph.face = face;
        g.glyph.shadow = shadow;
        g.bg = uint8_t(bg);
        g.priority = uint8_t(REG_BGCNT(bg) & 3);
        const int gc = canvasX - gPortScreen.originX, top = gy - fy;
        if (ExtOverlayActive() && (ExtPanelBgs() >> bg & 1)) {
            const int m = PortScreenMarginX(), s = sBgSplit[bg];
            g.screen = 1;
            g.glyph.x = gc + m + (s ? (gc < s ? -m : m) : 0);
            g.glyph.y = top;
        } else {
            g.glyph.x = canvasX;
            g.glyph.y = top + gPortScreen.originY;
        }
    }
    uint32_t row;
    memcpy(&row, vram + fy * 4, 4);
    const uint16_t erased = sBgPal4[bank + t.panelIndex];
    for (int i = 0; i < 8; i++) {
        int idx = (row >> (i * 4)) & 15;
        if (idx == t.faceIndex || idx == t.shadowIndex) px8[i] = erased;
    }
}

namespace {

struct Layer {
    int w, h;
    const uint8_t* occBg;
    const uint8_t* occBgLayer;
    const uint16_t* occObj;
};

// A background glyph's pixel test: its background in front, no sprite over it.
bool BgVisible(const Layer& l, int x, int y, int p, int b) {
    if (x < 0 || y < 0 || x >= l.w || y >= l.h) return false;
    size_t i = size_t(y) * l.w + x;
    int ob = l.occBg[i];
    return ob >= p && (ob != p || l.occBgLayer[i] >= b) && l.occObj[i] >= (p + 1) * 128;
}

// A sprite glyph's test at one point: nothing of the picture in front. A
// sprite wins a priority tie with a background, so a priority-0 glyph on a
// priority-0 background shows; the glyph itself left no sprite entry there.
bool ObjVisible(const Layer& l, int x, int y, int p, int slot) {
    size_t i = size_t(y) * l.w + x;
    int ob = l.occBg[i], oo = l.occObj[i];
    return p <= ob && p * 128 + slot <= oo;
}

uint32_t Convert(uint16_t c) { return sColorLut[c & 0x7FFF]; }

// A listed glyph's canvas colours, faded when its layer is a first target.
void SetGlyphColours(PortTextGlyph* g, uint16_t face, uint16_t shadow, int faded, int effect, int evy) {
    if (faded) {
        face = Fade(face, effect, evy);
        shadow = Fade(shadow, effect, evy);
    }
    g->face = Convert(face);
    g->shadow = Convert(shadow);
}

int ListBgGlyphs(PortTextGlyph* out, int max, int hud, int n) {
    if (!sHdText || (REG_DISPCNT & 0x80)) return n;
    const int screen = hud == 2;
    if (hud == 1) return n;
    Layer l;
    if (screen) {
        l = {gPortOverlayW, 160, sScreenOccBg, sScreenOccBgLayer, sScreenOccObj};
    } else {
        if (!sOccBg) return n;
        l = {gPortScreen.width, gPortScreen.height, sOccBg, sOccBgLayer, sOccObj};
    }
    const uint16_t bldcnt = REG_BLDCNT;
    const int effect = (bldcnt >> 6) & 3, evy = std::min(REG_BLDY & 31, 16);
    for (int p = 3; p >= 0; p--) {
        for (int b = 3; b >= 0; b--) {
            for (int k = 0; k < sBgTextCount && n < max; k++) {
                const BgTextGlyph& g = sBgTextGlyphs[k];
                if (g.priority != p || g.bg != b || g.screen != screen) continue;
                const int x = g.glyph.x, y = g.glyph.y;
                if (!(-5 < x && x + 4 < l.w && -5 < y && y + 4 < l.h)) continue;
                size_t c = size_t(y + 4) * l.w + (x + 4);
                if (l.occBg[c] == 0 && l.occObj[c] == 0) continue;
                if (!BgVisible(l, x + 4, y + 4, p, b)) continue;
                int c0 = 4, c1 = 4;
                while (c0 > 0 && BgVisible(l, x + c0 - 1, y + 4, p, b)) c0--;
                while (c1 < 8 && BgVisible(l, x + c1, y + 4, p, b)) c1++;
                PortTextGlyph o = g.glyph;
                if (c0 == 0 && c1 == 8) {
                    o.clip0 = o.clip1 = 0;
                } else {
                    o.clip0 = uint8_t(c0);
                    o.clip1 = uint8_t(c1);
                }
                SetGlyphColours(&o, uint16_t(g.glyph.face), uint16_t(g.glyph.shadow), bldcnt >> b & 1, effect, evy);
                out[n++] = o;
            }
        }
    }
    return n;
}

int ListObjGlyphs(PortTextGlyph* out, int max, int hud, int n) {
    const uint16_t dispcnt = REG_DISPCNT;
    if (!sHdText || !(dispcnt & 0x1000)) return n;
    const uint16_t* oam = GBA_PTR(const uint16_t, OAM_START);
    const uint16_t* objPal = PlttBase() + 256;
    const uint16_t bldcnt = REG_BLDCNT;
    const int effect = (bldcnt >> 6) & 3, evy = std::min(REG_BLDY & 31, 16), eva = REG_BLDALPHA & 31;
    const int overlay = ExtOverlayActive(), W = gPortScreen.width, H = gPortScreen.height;
    const int ox0 = gPortScreen.originX, oy0 = gPortScreen.originY;
    for (int slot = 127; slot >= 0 && n < max; slot--) {
        const SpriteTag& tag = sOamTag[slot];
        if (!IsGlyphCode(tag.text)) continue;
        uint16_t a0 = oam[slot * 4], a1 = oam[slot * 4 + 1], a2 = oam[slot * 4 + 2];
        int mode = (a0 >> 10) & 3;
        if (((a0 >> 8) & 3) == 2 || mode > 1) continue;
        int layer = overlay && tag.screen ? 2 : sHudLayer && tag.hud ? 1 : 0;
        if (layer != hud) continue;
        int ox, oy;
        ObjPosition(slot, a0, a1, &ox, &oy);
        const int p = (a2 >> 10) & 3;
        PortTextGlyph g = {};
        if (layer == 2) {
            const int m = PortScreenMarginX();
            g.x = ox + m;
            g.y = oy;
            int px = g.x + 4, py = oy + 6;
            if (px >= 0 && py >= 0 && px < gPortOverlayW && py < 160) {
                Layer l = {gPortOverlayW, 160, sScreenOccBg, sScreenOccBgLayer, sScreenOccObj};
                if (!ObjVisible(l, px, py, p, slot)) continue;
            }
        } else if (layer == 1) {
            const int hs = std::max(gPortHudScale, 1), ws = gPortWorldScale > 0 ? gPortWorldScale : hs;
            if (tag.ax == 2) {
                g.x = gPortHudW / 2 + ((ox + ox0 + 4 - W / 2) * ws) / hs - 4;
            } else {
                g.x = ox - tag.ax * ox0;
                if (tag.ax == 0) g.x += (gPortHudW - 240) / 2;
                if (tag.ax == 1) g.x += gPortHudW - 240;
            }
            g.y = oy - tag.ay * oy0;
            if (tag.ay == 0) g.y += (gPortHudH - 160) / 2;
            if (tag.ay == 1) g.y += gPortHudH - 160;
        } else {
            g.x = ox0 + ox;
            g.y = oy0 + oy;
            int px = g.x + 4, py = g.y + 6;
            bool test = sOccBg && px >= 0 && py >= 0 && px < W && py < H &&
                        !(sHudLayer && sMsgMask[size_t(py) * W + px]);
            if (test) {
                Layer l = {W, H, sOccBg, sOccBgLayer, sOccObj};
                if (!ObjVisible(l, px, py, p, slot)) continue;
            }
            if (ox + 16 <= sLeft || ox >= sRight || oy + 16 <= sTop || oy >= sBottom) continue;
        }
        g.code = tag.text;
        g.style = tag.style;
        g.semi = mode == 1 ? uint8_t(eva >= 1 && eva <= 16 ? eva * 255 / 16 : 160) : 0;
        int bank = (a2 >> 12) * 16;
        SetGlyphColours(&g, objPal[bank + (tag.style == PORT_TEXT_SMALL ? 15 : 1)] & 0x7FFF,
                        objPal[bank + (tag.style == PORT_TEXT_SMALL ? 14 : 2)] & 0x7FFF, bldcnt & 0x10, effect, evy);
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

void PortPpuRenderHud(uint32_t* buf) {
    const int W = gPortHudW, H = gPortHudH;
    RectEmpty(sPlayerBarRect);
    RectEmpty(sEnemyBarRect);
    RectEmpty(sPlayerFrameRect);
    RectEmpty(sEnemyHudRect);
    RectEmpty(sEnemyLabelRect);
    memset(sPlayerBarRows, 0, sizeof sPlayerBarRows);
    memset(sEnemyBarRows, 0, sizeof sEnemyBarRows);
    sEnemyLabelColor = 0;
    sPlayerFullHp = 0;
    sHudDigitCount = 0;
    sPlayerBarSlot = sEnemyBarSlot = -1;
    sHudW = W;
    sHudH = H;
    PortHdHudSpriteBegin();
    const bool hdHud = gPortConfig.hdHud != 0;
    bool owners = false, barP = false, barE = false;
    if (hdHud && W > 0 && H > 0) {
        owners = Ensure(&sHudDigitOwners, &sHudDigitOwnersSize, size_t(W) * H);
        barP = Ensure(&sPlayerBarMask, &sPlayerBarMaskSize, size_t(W) * 32);
        barE = Ensure(&sEnemyBarMask, &sEnemyBarMaskSize, size_t(W) * H);
        if (!sHudDigits) sHudDigits = static_cast<PortHudDigit*>(calloc(kMaxDigits, sizeof(PortHudDigit)));
    }
    sOwnersReady = owners;
    if (buf && W > 0 && H > 0) memset(buf, 0, size_t(W) * H * sizeof(uint32_t));
    const uint16_t dispcnt = REG_DISPCNT;
    if (!buf || !(dispcnt & 0x1000) || (dispcnt & 0x80) || !sHudLayer) return;

    const uint16_t* oam = GBA_PTR(const uint16_t, OAM_START);
    const int mapping1d = (dispcnt & 0x40) != 0;
    const int cw = gPortScreen.width, ch = gPortScreen.height, ox0 = gPortScreen.originX, oy0 = gPortScreen.originY;
    const int hs = std::max(gPortHudScale, 1), ws = gPortWorldScale > 0 ? gPortWorldScale : hs;
    const int raise = sBattleView ? std::clamp(gPortConfig.cardHudRaise, 0, 16) : 0;
    const uint16_t bldcnt = REG_BLDCNT;
    const int effect = (bldcnt >> 6) & 3, evy = std::min(REG_BLDY & 31, 16);
    const bool logLayout = PortFrameListed(getenv("TAVRO_HUD_LAYOUT"), PortFrameCount());
    uint32_t* exportBuf = PortHdHudExportBuffer();
    const bool playerFrameReady = PortHdHudPlayerFrameReady() != 0;
    const bool lettersReady = PortHdHudLettersReady() != 0;

    for (int slot = 127; slot >= 0; slot--) {
        const SpriteTag& tag = sOamTag[slot];
        uint16_t a0 = oam[slot * 4], a1 = oam[slot * 4 + 1], a2 = oam[slot * 4 + 2];
        const int mode = (a0 >> 10) & 3, shape = a0 >> 14;
        if (!tag.hud || ((a0 >> 8) & 3) == 2 || mode > 1 || shape == 3) continue;
        if (HdTextGlyph(slot) && tag.style != PORT_TEXT_SMALL) continue;
        const int ow = sObjSize[shape][a1 >> 14][0], oh = sObjSize[shape][a1 >> 14][1];
        const int affine = (a0 & 0x100) != 0, dbl = ((a0 >> 8) & 3) == 3;
        const int bw = ow << dbl, bh = oh << dbl;
        const int part = tag.hdHudPart, prio = (a2 >> 10) & 3;
        const int smallText = HdTextGlyph(slot) && tag.style == PORT_TEXT_SMALL;

        PortHudDigit* digit = nullptr;
        int db[4];
        RectEmpty(db);
        uint32_t dcolor = 0;
        if (hdHud && owners && sHudDigits && tag.digit >= 1 && tag.digit <= 10 && sHudDigitCount < kMaxDigits) {
            digit = &sHudDigits[sHudDigitCount];
            *digit = {0, 0, 0, 0, '0' + tag.digit - 1, slot, 0};
        }
        const ObjAffineMatrix aff = ObjAffineParams(oam, a0, a1);
        const int pa = aff.pa, pb = aff.pb, pc = aff.pc, pd = aff.pd;
        const int hflip = (a1 & 0x1000) != 0, vflip = (a1 & 0x2000) != 0;
        // The box pixel (c, r) as an object colour, -1 transparent.
        auto fetch = [&](int c, int r) {
            int tx, ty;
            if (affine) {
                int cx = c - bw / 2, cy = r - bh / 2;
                tx = ((cx * pa + cy * pb) >> 8) + ow / 2;
                ty = ((cx * pc + cy * pd) >> 8) + oh / 2;
                if (unsigned(tx) >= unsigned(ow) || unsigned(ty) >= unsigned(oh)) return -1;
            } else {
                tx = hflip ? ow - 1 - c : c;
                ty = vflip ? oh - 1 - r : r;
            }
            return ObjColor(a0, a2, tx, ty, ow, mapping1d);
        };

        if (exportBuf && ow * oh <= 4096) {
            for (int r = 0; r < oh; r++)
                for (int c = 0; c < ow; c++) {
                    int v = ObjColor(a0, a2, c, r, ow, mapping1d);
                    exportBuf[r * ow + c] = v < 0 ? 0 : sColorLut[v];
                }
            PortHdHudExportSprite(ow, oh, part, tag.ax, tag.ay);
        }

        int x, y;
        ObjPosition(slot, a0, a1, &x, &y);
        int hx = x - (tag.ax == 2 ? 0 : tag.ax) * ox0;
        if (tag.ax == 2) hx = W / 2 - bw / 2 + ((ox0 + bw / 2 + hx - cw / 2) * ws) / hs;
        else if (tag.ax == 0) hx += (W - 240) / 2;
        else if (tag.ax == 1) hx += W - 240;
        int hy = y - tag.ay * oy0;
        if (tag.ay == 0) hy += (H - 160) / 2;
        else if (tag.ay == 1) hy += H - 160 - raise;

        bool replaced = false;
        if (owners && !affine && !part && !digit && exportBuf && ow * oh <= 4096) {
            int flip = (a1 >> 12) & 3;
            replaced = PortHdHudSpriteRegister(exportBuf, ow, oh, slot, hx, hy, flip, mode == 1 ? 0xA0 : 0xFF) != 0;
        }
        if (logLayout)
            PortLog("hud-layout: frame=%u slot=%d x=%d y=%d w=%d h=%d tile=%d palette=%d part=%d affine=%d",
                    PortFrameCount(), slot, hx, hy, bw, bh, a2 & 0x3FF, a2 >> 12, part, affine);

        const uint16_t* bankPal = PlttBase() + 256 + (a2 >> 12) * 16;
        for (int r = 0; r < bh; r++) {
            const int py = hy + r;
            if (py < 0 || py >= H) continue;
            for (int c = 0; c < bw; c++) {
                const int px = hx + c;
                if (px < 0 || px >= W) continue;
                int v = fetch(c, r);
                if (v < 0) continue;
                uint16_t col = uint16_t(v);
                if (smallText && ((col == (bankPal[14] & 0x7FFF)) || col == (bankPal[15] & 0x7FFF)))
                    col = bankPal[13] & 0x7FFF;
                // Only where nothing of the main picture is in front.
                const int cx = ox0 + x + c, cy = oy0 + y + r;
                if (cx >= 0 && cy >= 0 && cx < cw && cy < ch && sOccBg) {
                    size_t i = size_t(cy) * cw + cx;
                    if (!(prio <= sOccBg[i] && prio * 128 + slot <= sOccObj[i])) continue;
                }
                const int R = col & 31, G = (col >> 5) & 31, B = (col >> 10) & 31;
                const int hi = std::max({R, G, B}), lo = std::min({R, G, B});
                const bool colourful = hi - lo > 3, grey = !colourful && hi > 0;
                const size_t hp = size_t(py) * W + px;
                if (owners) sHudDigitOwners[hp] = uint8_t(slot + 1);
                if (replaced) continue;
                if (part == 5 && playerFrameReady && px > 30 && grey) {
                    RectGrow(sPlayerFrameRect, px, py);
                    continue;
                }
                if ((part == 1 || part == 2) && hdHud) {
                    RectGrow(sEnemyHudRect, px, py);
                    if (part == 1 && px >= W - 20 && colourful && lettersReady) {
                        RectGrow(sEnemyLabelRect, px, py);
                        sEnemyLabelColor = std::max(sEnemyLabelColor, Convert(col));
                        continue;
                    }
                    if (!(hi == 0 || colourful)) continue;
                }
                if (bldcnt & 0x10) col = Fade(col, effect, evy);
                const uint32_t argb = Convert(col);
                if (hdHud && py < 32 && colourful && (part == 3 || part == 4 || part == 6)) {
                    if (part == 3) {
                        if (barE) sEnemyBarMask[hp] = 1;
                        RectGrow(sEnemyBarRect, px, py);
                        sEnemyBarRows[py] = argb;
                        sEnemyBarSlot = slot;
                    } else {
                        if (barP) sPlayerBarMask[size_t(py) * W + px] = 1;
                        RectGrow(sPlayerBarRect, px, py);
                        sPlayerBarRows[py] = argb;
                        sPlayerBarSlot = slot;
                        sPlayerFullHp = part == 6;
                    }
                    continue;
                }
                if (digit && std::max({R & ~1, G & ~1, B & ~1}) >= 22) {
                    RectGrow(db, px, py);
                    dcolor = std::max(dcolor, argb);
                    continue;
                }
                buf[hp] = mode == 1 ? (argb & 0xFFFFFF) | 0xA0000000u : argb;
            }
        }
        if (digit && !RectIsEmpty(db)) {
            *digit = {db[0], db[1], db[2] - db[0] + 1, db[3] - db[1] + 1, '0' + tag.digit - 1, slot, dcolor};
            sHudDigitCount++;
        }
    }
}

int PortPpuHudActive() { return sHudLayer; }

int PortPpuHudDigits(PortHudDigit* out, int max) {
    int n = std::min(sHudDigitCount, max);
    if (n <= 0 || !out || !sHudDigits) return 0;
    memcpy(out, sHudDigits, size_t(n) * sizeof *out);
    return n;
}

namespace {
// The front HUD owner at a HUD pixel; -1 when the capture has none there.
int Owner(int x, int y) {
    if (!sOwnersReady || x < 0 || y < 0 || x >= sHudW || y >= sHudH) return -1;
    if (size_t(sHudW) * sHudH > sHudDigitOwnersSize) return -1;
    return sHudDigitOwners[size_t(y) * sHudW + x];
}
}  // namespace

int PortPpuHudDigitVisible(int digit, int x, int y) {
    if (digit < 0 || digit >= sHudDigitCount) return 0;
    int o = Owner(x, y);
    return o == 0 || (o > 0 && sHudDigits[digit].slot < o);
}

int PortPpuHudSpriteVisible(int slot, int x, int y) {
    int o = Owner(x, y);
    return o > 0 && slot < o;
}

int PortPpuPlayerHudBarVisible(int x, int y) {
    int o = Owner(x, y);
    if (o < 0 || y >= 32 || !sPlayerBarMask || size_t(sHudW) * 32 > sPlayerBarMaskSize) return 0;
    return sPlayerBarMask[size_t(y) * sHudW + x] && (o == 0 || sPlayerBarSlot < o);
}

int PortPpuEnemyHudBarVisible(int x, int y) {
    int o = Owner(x, y);
    if (o < 0 || !sEnemyBarMask || size_t(sHudW) * sHudH > sEnemyBarMaskSize) return 0;
    return sEnemyBarMask[size_t(y) * sHudW + x] && (o == 0 || sEnemyBarSlot < o);
}

static int CopyBar(const int* r, const uint32_t* rows, int* rect, uint32_t* outRows) {
    if (RectIsEmpty(r)) return 0;
    if (rect) memcpy(rect, r, 4 * sizeof(int));
    if (outRows) memcpy(outRows, rows, 32 * sizeof(uint32_t));
    return 1;
}

int PortPpuPlayerHudBar(int* rect, uint32_t* rows) { return CopyBar(sPlayerBarRect, sPlayerBarRows, rect, rows); }
int PortPpuEnemyHudBar(int* rect, uint32_t* rows) { return CopyBar(sEnemyBarRect, sEnemyBarRows, rect, rows); }
int PortPpuPlayerHudFrame(int* rect) { return CopyBar(sPlayerFrameRect, sPlayerBarRows, rect, nullptr); }
int PortPpuEnemyHudRect(int* rect) { return CopyBar(sEnemyHudRect, sEnemyBarRows, rect, nullptr); }
int PortPpuEnemyHudLabel(int* rect, uint32_t* color) {
    if (!CopyBar(sEnemyLabelRect, sEnemyBarRows, rect, nullptr)) return 0;
    if (color) *color = sEnemyLabelColor;
    return 1;
}
int PortPpuPlayerHudFullHp() { return sPlayerFullHp; }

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
