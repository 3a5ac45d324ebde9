// The redrawn HUD (developer setting hd_hud): HUD sprites replaced by PNG
// pictures found by a hash of their pixels, the enemy gauge's frame and
// label from fixed pictures, and the vitality bars as smooth gradients, all
// drawn at window resolution around the HUD layer and clipped where the
// game's own sprites would be covered.
#include "hd/hd_hud.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/dev_switches.h"
#include "gba/io_reg.h"
#include "port/config.h"
#include "port/frame.h"
#include "port/game.h"
#include "port/port.h"
#include "port/ppu.h"
#include "system/files.h"
#include "ui/ui.h"
#include "video/window.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WRITE
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// Distinct sprite hashes remembered, including those without a picture. Entries leave only at
// shutdown, so once the table is full a new sprite is not replaced.
constexpr int kMaxAssets = 512;
// Sprites queued for one HUD layer; registering past this returns 0.
constexpr int kMaxDraws = 128;
constexpr int kMaxExports = 2048;
// Room for one exported sprite, for example 64x64.
constexpr int kExportPixels = 4096;
// Budget for the sprite textures alone; the fixed frame and label pictures are not counted.
constexpr size_t kMaxBytes = 8388608;

// One sprite hash and its textures. A null `image` means there is nothing to draw now, and
// `available` says whether loading is worth another try.
struct HudAsset {
    uint64_t hash;
    SDL_Texture* image;
    SDL_Texture* white;
    SDL_FRect source;
    // Value of sHudFrame when the sprite was last queued; an entry stamped with the current value
    // is not evicted.
    uint32_t lastUsed;
    size_t bytes;
    // 0: no usable picture, not looked for again before a shutdown. 1 with a null `image`:
    // evicted, or no room at the time, so the next registration loads it again.
    int available;
};

// One queued sprite. The rectangle is the ink box in HUD pixels with the flip already applied;
// flip bit 0 mirrors horizontally, bit 1 vertically. `asset` indexes sAssets, whose entries never
// move.
struct HudAssetDraw {
    int asset, slot, x, y, w, h, flip, alpha;
};

HudAsset* sAssets;
int sAssetCount;
HudAssetDraw* sAssetDraws;
int sAssetDrawCount;
// Sum of `bytes` over the cached sprites; loading, eviction and shutdown must keep it in step.
size_t sAssetBytes;
SDL_Renderer* sAssetRenderer;
// HUD layers rendered so far: one a frame, the clock of `lastUsed`.
uint32_t sHudFrame;

SDL_Texture* sFrame;
SDL_Texture* sWhiteFrame;
SDL_FRect sSource;
// Set by the first load attempt whether or not it works, so a missing file is not searched for and
// logged every frame.
bool sAttempted;
SDL_Texture* sLabel;
SDL_Texture* sWhiteLabel;
// sLabelInk is the bright part of the label inside its picture. That part is fitted to the HUD
// rectangle, and the rest of the picture hangs outside it.
SDL_FRect sLabelSource, sLabelInk;
int sLabelLanguage = -1;
SDL_Texture* sPlayerFrame;
SDL_Texture* sWhitePlayerFrame;
SDL_FRect sPlayerSource;

uint32_t* sExportPixels;
uint64_t* sExportHashes;
int sExportCount;

constexpr long long PNG_FILE_MAX = 64LL << 20;  // larger files are refused

// An RGBA picture, 4 bytes a pixel.
struct Picture {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    // No bounds check: x and y must lie inside the picture.
    uint8_t A(int x, int y) const { return px[(size_t(y) * w + x) * 4 + 3]; }
};

// A box with x1 below 0 is empty; the width is x1 - x0 + 1.
struct Box {
    int x0, y0, x1, y1;  // inclusive
};

// Reads an RGBA PNG within the size limits; false with nothing read otherwise.
// Read through the checked open: a FIFO or device named as a picture is
// refused at once instead of blocking the game.
bool LoadPng(const char* path, Picture* out) {
    std::vector<unsigned char> file;
    PortFileCheck check;
    if (!PortFileReadWhole(path, &file, PNG_FILE_MAX, &check)) return false;  // the caller says why
    int w, h, comp;
    const int size = int(file.size());
    // The header is read first, so an oversized picture is refused before its pixels are decoded
    // into memory.
    if (!stbi_info_from_memory(file.data(), size, &w, &h, &comp)) return false;
    // Both the sides and the area are limited: 4096x1024 just fits. comp is the file's own channel
    // count, so a picture without alpha is refused rather than made opaque.
    if (w < 1 || h < 1 || w > 4096 || h > 4096 || int64_t(w) * h > 4194304 || comp != 4) return false;
    uint8_t* data = stbi_load_from_memory(file.data(), size, &w, &h, &comp, 4);
    if (!data) return false;
    out->w = w;
    out->h = h;
    out->px.assign(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    return true;
}

// Tests only the outermost ring of pixels, which is enough to refuse a picture on a solid
// background or one cut off at its edge.
bool BorderClear(const Picture& p, int maxAlpha) {
    for (int x = 0; x < p.w; x++)
        if (p.A(x, 0) > maxAlpha || p.A(x, p.h - 1) > maxAlpha) return false;
    for (int y = 0; y < p.h; y++)
        if (p.A(0, y) > maxAlpha || p.A(p.w - 1, y) > maxAlpha) return false;
    return true;
}

// The box starts inside out, so the first pixel found sets all four sides. With no pixel at
// minAlpha or above, x1 stays -1 and the result is false.
bool InkBox(const Picture& p, int minAlpha, Box* box) {
    *box = {p.w, p.h, -1, -1};
    for (int y = 0; y < p.h; y++)
        for (int x = 0; x < p.w; x++)
            if (p.A(x, y) >= minAlpha) {
                box->x0 = std::min(box->x0, x);
                box->y0 = std::min(box->y0, y);
                box->x1 = std::max(box->x1, x);
                box->y1 = std::max(box->y1, y);
            }
    return box->x1 >= 0;
}

// The box must be non-empty and lie inside p, since the rows are copied unchecked.
Picture Crop(const Picture& p, const Box& b) {
    Picture out;
    out.w = b.x1 - b.x0 + 1;
    out.h = b.y1 - b.y0 + 1;
    out.px.resize(size_t(out.w) * out.h * 4);
    for (int y = 0; y < out.h; y++)
        memcpy(&out.px[size_t(y) * out.w * 4], &p.px[(size_t(b.y0 + y) * p.w + b.x0) * 4], size_t(out.w) * 4);
    return out;
}

// Scaled down (linear filtering) so that the longer side, or only the width,
// is at most `limit`; at least 1 pixel each way.
Picture ScaleDown(const Picture& p, int limit, bool widthOnly) {
    int side = widthOnly ? p.w : std::max(p.w, p.h);
    // A picture that is small enough comes back unchanged; nothing is ever enlarged.
    if (side <= limit) return p;
    // With limit 256 and both sides counted, 1000x500 gives k = 0.256 and a result of 256x128.
    double k = double(limit) / side;
    Picture out;
    out.w = std::max(1, int(p.w * k + 0.5));
    out.h = std::max(1, int(p.h * k + 0.5));
    out.px.resize(size_t(out.w) * out.h * 4);
    for (int y = 0; y < out.h; y++) {
        // Pixel centres are mapped, not corners: going from 4 rows to 2, output row 0 samples at
        // 0.5, an even mix of rows 0 and 1. The clamp keeps edge samples inside the picture.
        double sy = std::clamp((y + 0.5) * p.h / out.h - 0.5, 0.0, double(p.h - 1));
        int y0 = int(sy), y1 = std::min(y0 + 1, p.h - 1);
        double fy = sy - y0;
        for (int x = 0; x < out.w; x++) {
            double sx = std::clamp((x + 0.5) * p.w / out.w - 0.5, 0.0, double(p.w - 1));
            int x0 = int(sx), x1 = std::min(x0 + 1, p.w - 1);
            double fx = sx - x0;
            for (int c = 0; c < 4; c++) {
                auto at = [&](int xx, int yy) { return double(p.px[(size_t(yy) * p.w + xx) * 4 + c]); };
                double v = (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
                           (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
                out.px[(size_t(y) * out.w + x) * 4 + c] = uint8_t(std::clamp(int(v + 0.5), 0, 255));
            }
        }
    }
    return out;
}

bool SoftwareRenderer(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && info.name && strcmp(info.name, "software") == 0;
}

// The picture and its white copy (colour 255, alpha kept), both blended.
bool MakeTextures(SDL_Renderer* r, const Picture& p, SDL_Texture** image, SDL_Texture** white) {
    *image = *white = nullptr;
    if (!r) return false;
    std::vector<uint8_t> whitePx(p.px);
    // A colour mod can only darken, so lightening is done by drawing this white shape over the
    // picture with partial alpha.
    for (size_t i = 0; i < whitePx.size(); i += 4) whitePx[i] = whitePx[i + 1] = whitePx[i + 2] = 255;
    const SDL_ScaleMode mode = SoftwareRenderer(r) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_Texture* t[2] = {};
    const std::vector<uint8_t>* src[2] = {&p.px, &whitePx};
    for (int i = 0; i < 2; i++) {
        // On a little-endian machine this format lies in memory as R, G, B, A, the byte order of
        // Picture.
        t[i] = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, p.w, p.h);
        if (!t[i] || SDL_UpdateTexture(t[i], nullptr, src[i]->data(), p.w * 4) != 0) {
            // Either both textures are handed out or neither, so callers need no half-built case.
            if (t[0]) SDL_DestroyTexture(t[0]);
            if (t[1]) SDL_DestroyTexture(t[1]);
            return false;
        }
        SDL_SetTextureBlendMode(t[i], SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t[i], mode);
    }
    *image = t[0];
    *white = t[1];
    return true;
}

// Clears the pointer as well, so a second call does nothing and the null tests elsewhere hold.
void Destroy(SDL_Texture** t) {
    if (*t) SDL_DestroyTexture(*t);
    *t = nullptr;
}

// The sprites' brightness effect: the tint m and, when lightening, evy.
struct Brightness {
    // Colour mod for the picture, 0 (black) to 255 (unchanged).
    int m;
    // Strength of the white pass, 1-16, or 0 for none. It is never set together with a darkened m.
    int lightenEvy;
};
Brightness CurrentBrightness() {
    const uint16_t bldcnt = REG_BLDCNT;
    // BLDY holds 5 bits, but the effect is full at 16, hence the cap. Of the blend modes, 2
    // lightens and 3 darkens.
    const int evy = std::min(REG_BLDY & 31, 16), mode = (bldcnt >> 6) & 3;
    // The effect counts only when sprites are selected as a first target.
    const bool obj = (bldcnt & 0x10) != 0;
    Brightness b = {255, 0};
    // evy 8 gives 8 * 255 / 16 = 127, about half brightness; evy 16 gives black.
    if (mode == 3 && obj) b.m = (16 - evy) * 255 / 16;
    if (mode == 2 && obj && evy > 0) b.lightenEvy = evy;
    return b;
}

// The common gate for registering and drawing: the setting is on, Prepare has given a renderer,
// the HUD has a scale and no port menu is open.
bool Ready() { return gPortConfig.hdHud && sAssetRenderer && gPortHudScale > 0 && !PortUiActive(); }

// The HUD layer's origin in the window.
void HudOrigin(int width, int height, int* ox, int* oy) {
    // Centres the scaled layer; the origin turns negative when the layer is larger than the
    // window.
    const int s = gPortHudScale;
    *ox = (width - gPortHudW * s) / 2;
    *oy = (height - gPortHudH * s) / 2;
}

bool PlayerFrameProbe() { return getenv("TAVRO_HDHUD_FRAME_PROBE") != nullptr; }

int LanguageNow() {
    const uint32_t* l = gPortGameCalls ? gPortGameCalls->language : nullptr;
    return l ? int(*l) : 0;
}

// Drops the least recently used sprite textures until `bytes` more would fit. Sprites stamped in
// this frame are skipped because they are already queued for drawing. It may therefore give up
// early, and the caller must check the budget again.
void EvictFor(size_t bytes) {
    const uint32_t frame = sHudFrame;
    while (sAssetBytes + bytes > kMaxBytes) {
        int victim = -1;
        for (int i = 0; i < sAssetCount; i++) {
            const HudAsset& a = sAssets[i];
            if (!a.image || a.lastUsed == frame) continue;
            if (victim < 0 || a.lastUsed < sAssets[victim].lastUsed) victim = i;
        }
        if (victim < 0) return;
        HudAsset& a = sAssets[victim];
        Destroy(&a.image);
        Destroy(&a.white);
        sAssetBytes -= a.bytes;
        // The hash and `available` stay, so the entry keeps its index and is loaded again when its
        // sprite returns.
        a.bytes = 0;
    }
}

// Looks for the picture of one hash and caches it. `available` starts at 0 and every refusal
// leaves it there, so a missing or bad file costs one try and one log line at most.
void LoadHudAsset(HudAsset* a) {
    a->available = 0;
    char name[64];
    // The name is the hash in 16 hex digits, the same name the sprite export gives its BMP, so a
    // redrawn picture keeps the exported name.
    snprintf(name, sizeof name, "assets/hd-hud/sprites/%016llx.png", static_cast<unsigned long long>(a->hash));
    const char* path = PortConfigPath(name);
    struct stat st;
    if (stat(path, &st) != 0) return;  // no replacement for this sprite
    Picture p;
    Box ink;
    if (!LoadPng(path, &p) || !BorderClear(p, 1)) {
        PortLog("HD HUD: refused %s (not an RGBA PNG within 4096x4096 with a transparent border)", name);
        return;
    }
    // Pixels with alpha 0 or 1 lose their colour too, so it cannot leak into the edges when the
    // picture is filtered.
    for (size_t i = 0; i < p.px.size(); i += 4)
        if (p.px[i + 3] <= 1) p.px[i] = p.px[i + 1] = p.px[i + 2] = p.px[i + 3] = 0;
    if (!InkBox(p, 32, &ink)) {
        PortLog("HD HUD: refused %s (no ink)", name);
        return;
    }
    // The crop matches registration, which also queues only the ink box of the game's sprite: ink
    // is laid over ink whatever margin the PNG has.
    Picture q = ScaleDown(Crop(p, ink), 256, false);
    // 4 bytes a pixel for each of the two textures. A full 256x256 picture takes 524288, so
    // sixteen of them fill the budget.
    const size_t bytes = size_t(q.w) * q.h * 8;
    EvictFor(bytes);
    // Eviction could not free enough, as this frame's sprites hold the space.
    if (sAssetBytes + bytes > kMaxBytes) {
        a->available = 1;  // a good picture that did not fit now: tried again on a later frame
        return;
    }
    // A texture failure leaves `available` at 0, so it is not tried again before a shutdown.
    if (!MakeTextures(sAssetRenderer, q, &a->image, &a->white)) return;
    a->source = {0, 0, float(q.w), float(q.h)};
    a->bytes = bytes;
    sAssetBytes += bytes;
    a->available = 1;
    PortLog("HD HUD: cached sprite %016llx", static_cast<unsigned long long>(a->hash));
}

// A fixed picture: border of alpha 0, cropped to its ink (alpha 32 or more,
// plus `margin` where the picture has it) and scaled to a width of `limit`.
bool LoadFixed(const char* file, int margin, int limit, Picture* out, bool* borderBad) {
    Picture p;
    *borderBad = false;
    if (!LoadPng(PortConfigPath(file), &p)) return false;
    if (!BorderClear(p, 0)) {
        *borderBad = true;
        return false;
    }
    Box ink;
    if (!InkBox(p, 32, &ink)) return false;
    // The margin keeps faint edge pixels below alpha 32 that lie just outside the ink, and is cut
    // at the picture's edge.
    ink = {std::max(0, ink.x0 - margin), std::max(0, ink.y0 - margin), std::min(p.w - 1, ink.x1 + margin),
           std::min(p.h - 1, ink.y1 + margin)};
    *out = ScaleDown(Crop(p, ink), limit, true);
    return true;
}

void LoadLabel() {
    // Indexed by the game's language number; a number outside the table uses the first entry.
    static const char* const kFiles[] = {"assets/hd-hud/pilot/label-hp-v2.png", "assets/hd-hud/pilot/label-hp-v2.png",
                                         "assets/hd-hud/pilot/label-lp-v1.png", "assets/hd-hud/pilot/label-pv-v3.png",
                                         "assets/hd-hud/pilot/label-vt-v2.png"};
    Destroy(&sLabel);
    Destroy(&sWhiteLabel);
    // Noted before loading, so a label that fails is not tried again until the language changes.
    sLabelLanguage = LanguageNow();
    const char* file = sLabelLanguage >= 0 && sLabelLanguage < 5 ? kFiles[sLabelLanguage] : kFiles[0];
    Picture p;
    bool borderBad;
    if (!LoadFixed(file, 0, 256, &p, &borderBad)) return;
    if (!MakeTextures(sAssetRenderer, p, &sLabel, &sWhiteLabel)) return;
    sLabelSource = {0, 0, float(p.w), float(p.h)};
    Box b = {p.w, p.h, -1, -1};
    for (int y = 0; y < p.h; y++)
        for (int x = 0; x < p.w; x++) {
            const uint8_t* c = &p.px[(size_t(y) * p.w + x) * 4];
            // Opaque and bright pixels only: a dark outline or shadow in the picture does not
            // count towards the label's size.
            if (c[3] >= 128 && std::max({c[0], c[1], c[2]}) >= 128) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
        }
    // With no bright pixel the box is empty, and drawing then stretches the whole picture over the
    // rectangle.
    sLabelInk = b.x1 >= 0 ? SDL_FRect{float(b.x0), float(b.y0), float(b.x1 - b.x0 + 1), float(b.y1 - b.y0 + 1)}
                          : SDL_FRect{0, 0, 0, 0};
    PortLog("HD HUD: cached label %s", file);
}

void LoadPlayerFrame() {
    Picture p;
    bool borderBad;
    if (!LoadFixed("assets/hd-hud/pilot/player-double-frame-v1.png", 0, 512, &p, &borderBad)) return;
    if (MakeTextures(sAssetRenderer, p, &sPlayerFrame, &sWhitePlayerFrame))
        sPlayerSource = {0, 0, float(p.w), float(p.h)};
}

// A fixed picture over a HUD rectangle, with the brightness rules.
void DrawOverRect(SDL_Renderer* r, SDL_Texture* image, SDL_Texture* white, const int* rect, int width, int height,
                  SDL_FRect* dstOut = nullptr) {
    const int s = gPortHudScale;
    int ox, oy;
    HudOrigin(width, height, &ox, &oy);
    // The rectangle is inclusive, hence the + 1: columns 10 to 19 at scale 4 are 40 window pixels.
    SDL_FRect d = {float(ox + rect[0] * s), float(oy + rect[1] * s), float((rect[2] - rect[0] + 1) * s),
                   float((rect[3] - rect[1] + 1) * s)};
    const Brightness b = CurrentBrightness();
    // Mods stay on a texture between draws, so they are set anew each time.
    SDL_SetTextureColorMod(image, uint8_t(b.m), uint8_t(b.m), uint8_t(b.m));
    SDL_SetTextureAlphaMod(image, 255);
    SDL_RenderCopyF(r, image, nullptr, &d);
    // White at evy / 16 alpha over the picture moves each colour that far towards white; at 16 the
    // alpha is 255 and the shape is all white.
    if (b.lightenEvy) {
        SDL_SetTextureAlphaMod(white, uint8_t(b.lightenEvy * 255 / 16));
        SDL_RenderCopyF(r, white, nullptr, &d);
    }
    if (dstOut) *dstOut = d;
}

// Draws one bar as window-high lines, each a blend of the colours of two neighbouring HUD rows.
// The rectangle and one 0xRRGGBB colour per row come from the picture unit; without a bar nothing
// is drawn.
void DrawVitalityBar(SDL_Renderer* r, int width, int height, int player) {
    int rect[4];
    uint32_t rows[32];
    if (!(player ? PortPpuPlayerHudBar(rect, rows) : PortPpuEnemyHudBar(rect, rows))) return;
    if (player && PortFrameListed(getenv("TAVRO_HUD_FULLHP_TRACE"), PortFrameCount()))
        PortLog("HD HUD: fullhp frame=%u value=%d", PortFrameCount(), PortPpuPlayerHudFullHp());
    const int s = gPortHudScale;
    int ox, oy;
    HudOrigin(width, height, &ox, &oy);
    // `rows` has 32 entries, so lower rows are cut off.
    const int y0 = rect[1], y1 = std::min(rect[3], 31);
    for (int k = 0; k < (y1 - y0 + 1) * s; k++) {
        const int row = y0 + k / s;
        const double f = double(k) / s + y0 - row;
        const uint32_t a = rows[row], b = rows[std::min(row + 1, y1)];
        uint8_t ch[3];
        for (int c = 0; c < 3; c++) {
            const int sh = 16 - 8 * c;
            ch[c] = uint8_t(((a >> sh) & 255) * (1 - f) + ((b >> sh) & 255) * f);
        }
        SDL_SetRenderDrawColor(r, ch[0], ch[1], ch[2], 255);
        // Splits the line into runs of visible HUD pixels, so the game's sprites in front of the
        // bar stay uncovered. A run holds at least one pixel, so x always advances.
        for (int x = rect[0]; x <= rect[2];) {
            auto visible = [&](int xx) {
                return player ? PortPpuPlayerHudBarVisible(xx, row) : PortPpuEnemyHudBarVisible(xx, row);
            };
            if (!visible(x)) {
                x++;
                continue;
            }
            int end = x;
            while (end <= rect[2] && visible(end)) end++;
            SDL_Rect fill = {ox + x * s, oy + y0 * s + k, (end - x) * s, 1};
            SDL_RenderFillRect(r, &fill);
            x = end;
        }
    }
}

}  // namespace

// Mixes in whole 32-bit words, the size first, so 8x16 and 16x8 sprites with the same pixel
// sequence differ. The picture files are named by this value: any change here leaves them unfound.
uint64_t PortHdHudHash(const uint32_t* pixels, int w, int h) {
    uint64_t hash = 0xCBF29CE484222325ull;
    auto step = [&](uint32_t word) {
        hash ^= word;
        hash *= 0x100000001B3ull;
    };
    step(uint32_t(w));
    step(uint32_t(h));
    for (int i = 0; i < w * h; i++) step(pixels[i]);
    return hash;
}

// Reads back one entry of the current queue. Outside the queue it returns 0 and leaves the outputs
// untouched.
int PortHdHudQueued(int index, int* asset, int* x, int* y, int* w, int* h, int* flip) {
    if (index < 0 || index >= sAssetDrawCount) return 0;
    const HudAssetDraw& d = sAssetDraws[index];
    *asset = d.asset;
    *x = d.x;
    *y = d.y;
    *w = d.w;
    *h = d.h;
    *flip = d.flip;
    return 1;
}

// Must run before sprites are registered, as it supplies the renderer their textures are made
// with. The first call with the setting on loads the fixed pictures; later ones only follow a
// language change.
void PortHdHudPrepare(SDL_Renderer* r) {
    // Stored even when the setting is off or r is null; a null renderer closes the gate in Ready.
    sAssetRenderer = r;
    if (!gPortConfig.hdHud || !r) return;
    if (!sAttempted) {
        sAttempted = true;
        Picture p;
        bool borderBad;
        if (!LoadFixed("assets/hd-hud/pilot/enemy-hp-frame-v2.png", 1, 512, &p, &borderBad)) {
            PortLog(borderBad ? "HD HUD: exterior is not transparent; original HUD retained"
                              : "HD HUD: missing or invalid RGBA pilot; original HUD retained");
            return;
        }
        if (!MakeTextures(r, p, &sFrame, &sWhiteFrame)) {
            // Shutdown also clears sAttempted, so it is set again below to keep the next frame
            // from repeating the failure.
            PortHdHudShutdown();
            sAttempted = true;
            return;
        }
        sSource = {0, 0, float(p.w), float(p.h)};
        PortLog("HD HUD: cached transparent enemy HP pilot (%dx%d crop)", p.w, p.h);
        // Reached only once the enemy frame is in place: without it neither the label nor the
        // player frame is loaded.
        LoadLabel();
        if (PlayerFrameProbe()) LoadPlayerFrame();
        return;
    }
    if (sFrame && LanguageNow() != sLabelLanguage) LoadLabel();
}

// Starts a new HUD layer and must come before its sprites are registered. Advancing the clock also
// makes the pictures of the previous layer open to eviction.
void PortHdHudSpriteBegin() {
    sAssetDrawCount = 0;
    sHudFrame++;
}

// Queues the replacement for one sprite and returns 1; 0 means nothing was queued and the sprite
// has no replacement in this layer.
int PortHdHudSpriteRegister(const uint32_t* pixels, int w, int h, int slot, int x, int y, int flip, int alpha) {
    if (!Ready() || !pixels || w <= 0 || h <= 0) return 0;
    Box ink = {w, h, -1, -1};
    for (int yy = 0; yy < h; yy++)
        for (int xx = 0; xx < w; xx++)
            if (pixels[yy * w + xx] > 0xFFFFFFu) {
                ink.x0 = std::min(ink.x0, xx);
                ink.y0 = std::min(ink.y0, yy);
                ink.x1 = std::max(ink.x1, xx);
                ink.y1 = std::max(ink.y1, yy);
            }
    if (ink.x1 < 0) return 0;
    // Taken from the pixels as passed in; the flip plays no part, so one picture serves all
    // orientations.
    const uint64_t hash = PortHdHudHash(pixels, w, h);
    if (PortFrameListed(getenv("TAVRO_HUD_LAYOUT"), PortFrameCount()))
        PortLog("hud-asset: frame=%u slot=%d hash=%016llx", PortFrameCount(), slot,
                static_cast<unsigned long long>(hash));
    if (!sAssets) sAssets = static_cast<HudAsset*>(calloc(kMaxAssets, sizeof(HudAsset)));
    if (!sAssetDraws) sAssetDraws = static_cast<HudAssetDraw*>(calloc(kMaxDraws, sizeof(HudAssetDraw)));
    if (!sAssets || !sAssetDraws || sAssetDrawCount >= kMaxDraws) return 0;
    int index = -1;
    for (int i = 0; i < sAssetCount; i++)
        if (sAssets[i].hash == hash) {
            index = i;
            break;
        }
    if (index < 0) {
        if (sAssetCount >= kMaxAssets) return 0;
        index = sAssetCount++;
        sAssets[index] = {};
        sAssets[index].hash = hash;
        sAssets[index].available = 1;
        LoadHudAsset(&sAssets[index]);
    }
    HudAsset& a = sAssets[index];
    // An evicted picture, or one that found no room, is loaded again; a sprite known to have none
    // stops here without touching the disk.
    if (!a.image) {
        if (!a.available) return 0;
        LoadHudAsset(&a);
        if (!a.image) return 0;
    }
    // Stamped at once, so that loading a later sprite of this layer cannot evict this picture.
    a.lastUsed = sHudFrame;
    HudAssetDraw& d = sAssetDraws[sAssetDrawCount++];
    d.asset = index;
    d.slot = slot;
    // Mirrors the ink box inside the sprite: with w 16 and ink in columns 2 to 9, a flipped sprite
    // has its ink from 16 - 1 - 9 = 6.
    d.x = x + ((flip & 1) ? w - 1 - ink.x1 : ink.x0);
    d.y = y + ((flip & 2) ? h - 1 - ink.y1 : ink.y0);
    d.w = ink.x1 - ink.x0 + 1;
    d.h = ink.y1 - ink.y0 + 1;
    d.flip = flip;
    d.alpha = alpha;
    return 1;
}

// Draws the queue in order of registration, each sprite first as its picture and then, when
// lightening, as its white copy. The queue stays in place until the next SpriteBegin.
void PortHdHudDrawSprites(SDL_Renderer* r, int width, int height) {
    if (!r || !Ready() || !sAssetDrawCount) return;
    const int s = gPortHudScale;
    int ox, oy;
    HudOrigin(width, height, &ox, &oy);
    const Brightness b = CurrentBrightness();
    for (int i = 0; i < sAssetDrawCount; i++) {
        const HudAssetDraw& d = sAssetDraws[i];
        const HudAsset& a = sAssets[d.asset];
        if (!a.image) continue;
        const SDL_RendererFlip flip = SDL_RendererFlip(((d.flip & 1) ? SDL_FLIP_HORIZONTAL : 0) |
                                                       ((d.flip & 2) ? SDL_FLIP_VERTICAL : 0));
        const float sw = a.source.w, sh = a.source.h;
        for (int pass = 0; pass < (b.lightenEvy ? 2 : 1); pass++) {
            SDL_Texture* tex = pass ? a.white : a.image;
            if (pass) {
                // The sprite's own alpha scales the white pass as well: alpha 128 with evy 8 gives
                // 64.
                SDL_SetTextureAlphaMod(tex, uint8_t(d.alpha * b.lightenEvy / 16));
            } else {
                SDL_SetTextureColorMod(tex, uint8_t(b.m), uint8_t(b.m), uint8_t(b.m));
                SDL_SetTextureAlphaMod(tex, uint8_t(d.alpha));
            }
            // Coverage can change from pixel to pixel, so each HUD row is drawn as separate
            // visible runs.
            for (int row = 0; row < d.h; row++) {
                for (int c = 0; c < d.w;) {
                    if (!PortPpuHudSpriteVisible(d.slot, d.x + c, d.y + row)) {
                        c++;
                        continue;
                    }
                    int end = c;
                    while (end < d.w && PortPpuHudSpriteVisible(d.slot, d.x + end, d.y + row)) end++;
                    // The run's strip of the picture, from the mirrored side when flipped.
                    const int sc = (d.flip & 1) ? d.w - end : c, sr = (d.flip & 2) ? d.h - 1 - row : row;
                    // With 8 HUD columns and a picture 64 wide, columns 2 to 4 take 24 pixels from
                    // x 16, or from x 24 when mirrored. The minimum of 1 keeps a strip from
                    // vanishing when the picture is smaller than the sprite.
                    SDL_Rect src = {int(sc * sw / d.w), int(sr * sh / d.h), std::max(1, int((end - c) * sw / d.w)),
                                    std::max(1, int(sh / d.h))};
                    SDL_FRect dst = {float(ox + (d.x + c) * s), float(oy + (d.y + row) * s), float((end - c) * s),
                                     float(s)};
                    // The renderer mirrors only within the strip it is given, so choosing the
                    // strip and flipping it are both needed.
                    SDL_RenderCopyExF(r, tex, &src, &dst, 0.0, nullptr, flip);
                    c = end;
                }
            }
        }
    }
}

// Draws the frames only; the bars and the label have their own calls.
void PortHdHudDraw(SDL_Renderer* r, int width, int height) {
    if (!r || !Ready()) return;
    int rect[4];
    if (PlayerFrameProbe() && sPlayerFrame && sWhitePlayerFrame && PortPpuPlayerHudFrame(rect))
        DrawOverRect(r, sPlayerFrame, sWhitePlayerFrame, rect, width, height);
    if (sFrame && PortPpuEnemyHudRect(rect)) {
        SDL_FRect d;
        DrawOverRect(r, sFrame, sWhiteFrame, rect, width, height, &d);
        if (getenv("TAVRO_HDHUDLOG"))
            PortLog("HD HUD rect: %d,%d,%d,%d -> %.1f,%.1f %.1fx%.1f src %.1fx%.1f", rect[0], rect[1], rect[2], rect[3],
                    double(d.x), double(d.y), double(d.w), double(d.h), double(sSource.w), double(sSource.h));
    }
}

void PortHdHudDrawBar(SDL_Renderer* r, int width, int height) {
    if (!r || !Ready()) return;
    DrawVitalityBar(r, width, height, 0);
    DrawVitalityBar(r, width, height, 1);
}

void PortHdHudDrawLabel(SDL_Renderer* r, int width, int height) {
    int rect[4];
    uint32_t colour;
    if (!r || !Ready() || !sLabel || !PortPpuEnemyHudLabel(rect, &colour)) return;
    const int s = gPortHudScale;
    int ox, oy;
    HudOrigin(width, height, &ox, &oy);
    SDL_FRect d = {float(ox + rect[0] * s), float(oy + rect[1] * s), float((rect[2] - rect[0] + 1) * s),
                   float((rect[3] - rect[1] + 1) * s)};
    if (sLabelInk.w > 0 && sLabelInk.h > 0) {
        // Scales so that the ink, not the whole picture, fills the rectangle. For a rectangle 40
        // wide and ink 100 wide starting at x 10 of a 120 wide picture, kx is 0.4: the picture is
        // drawn 48 wide, starting 4 to the left.
        const float kx = d.w / sLabelInk.w, ky = d.h / sLabelInk.h;
        d = {d.x - sLabelInk.x * kx, d.y - sLabelInk.y * ky, sLabelSource.w * kx, sLabelSource.h * ky};
    }
    const Brightness b = CurrentBrightness();
    // The shadow is the label itself at a fifth of its brightness, half a HUD pixel to the right
    // and down.
    SDL_FRect shadow = {d.x + s / 2.0f, d.y + s / 2.0f, d.w, d.h};
    const uint8_t ms = uint8_t(b.m / 5);
    SDL_SetTextureAlphaMod(sLabel, 255);
    SDL_SetTextureColorMod(sLabel, ms, ms, ms);
    SDL_RenderCopyF(r, sLabel, nullptr, &shadow);
    // The same texture was just darkened for the shadow, so its colour must be restored before the
    // label goes on top.
    SDL_SetTextureColorMod(sLabel, uint8_t(b.m), uint8_t(b.m), uint8_t(b.m));
    SDL_RenderCopyF(r, sLabel, nullptr, &d);
    if (b.lightenEvy) {
        // White goes over the shadow too, so both lighten together.
        SDL_SetTextureAlphaMod(sWhiteLabel, uint8_t(b.lightenEvy * 255 / 16));
        SDL_RenderCopyF(r, sWhiteLabel, nullptr, &shadow);
        SDL_RenderCopyF(r, sWhiteLabel, nullptr, &d);
    }
}

// Tells whether the replacement frame can stand in for a visible enemy gauge; the conditions
// follow those of PortHdHudDraw, apart from the renderer.
int PortHdHudEnemy(int visible, int ratio, int layer) {
    (void)ratio;
    (void)layer;
    return visible && gPortConfig.hdHud && sFrame && gPortHudScale > 0 && !PortUiActive();
}

int PortHdHudPlayerFrameReady() {
    return PlayerFrameProbe() && gPortConfig.hdHud && sPlayerFrame && sWhitePlayerFrame && gPortHudScale > 0 &&
           !PortUiActive();
}

// Tells only that the label is loaded; the setting and the menu are not checked here.
int PortHdHudLettersReady() { return sLabel != nullptr; }

// One shared buffer of kExportPixels, kept until shutdown. Null means that neither the export nor
// the redrawn HUD wants the pixels, or that allocation failed.
uint32_t* PortHdHudExportBuffer() {
    if (!getenv("TAVRO_HUD_EXPORT") && !(gPortConfig.hdHud && gPortHudScale > 0)) return nullptr;
    if (!sExportPixels) sExportPixels = static_cast<uint32_t*>(calloc(kExportPixels, sizeof(uint32_t)));
    return sExportPixels;
}

// Writes the sprite now in the export buffer, packed w pixels to a row, as a BMP plus a line in
// the index. Each hash is written once until shutdown.
void PortHdHudExportSprite(int w, int h, int part, int ax, int ay) {
    if (!getenv("TAVRO_HUD_EXPORT") || !sExportPixels || w <= 0 || h <= 0 || w * h > kExportPixels) return;
    const uint64_t hash = PortHdHudHash(sExportPixels, w, h);
    if (!sExportHashes) sExportHashes = static_cast<uint64_t*>(calloc(kMaxExports, sizeof(uint64_t)));
    if (!sExportHashes || sExportCount >= kMaxExports) return;
    for (int i = 0; i < sExportCount; i++)
        if (sExportHashes[i] == hash) return;
    // Noted before writing, so a failed write is not repeated each time the sprite appears.
    sExportHashes[sExportCount++] = hash;
    mkdir(PortConfigPath("hud-source"), 0755);
    char name[64];
    snprintf(name, sizeof name, "hud-source/%016llx.bmp", static_cast<unsigned long long>(hash));
    if (!PortWriteBmp(PortConfigPath(name), sExportPixels, w, h, w)) {
        PortLog("hud export: could not write %s", name);
        return;
    }
    // Opened for appending, so lines from earlier runs stay.
    if (FILE* f = fopen(PortConfigPath("hud-source/index.csv"), "a")) {
        fprintf(f, "%016llx,%d,%d,%d,%d,%d\n", static_cast<unsigned long long>(hash), w, h, part, ax, ay);
        fclose(f);
    }
}

// Call it while the renderer still exists, since the textures belong to it. Everything returns to
// its unloaded state, so a later Prepare can load it all again; Prepare also uses it to clean up
// after a failure.
void PortHdHudShutdown() {
    for (int i = 0; i < sAssetCount; i++) {
        Destroy(&sAssets[i].image);
        Destroy(&sAssets[i].white);
    }
    free(sAssets);
    free(sAssetDraws);
    free(sExportPixels);
    free(sExportHashes);
    sAssets = nullptr;
    sAssetDraws = nullptr;
    sExportPixels = nullptr;
    sExportHashes = nullptr;
    sAssetCount = sAssetDrawCount = sExportCount = 0;
    sAssetBytes = 0;
    Destroy(&sFrame);
    Destroy(&sWhiteFrame);
    Destroy(&sLabel);
    Destroy(&sWhiteLabel);
    Destroy(&sPlayerFrame);
    Destroy(&sWhitePlayerFrame);
    sLabelLanguage = -1;
    sAttempted = false;
}
