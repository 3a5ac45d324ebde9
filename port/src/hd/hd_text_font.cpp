// Outline fonts for the redrawn text: FreeType faces found through
// fontconfig (or the two bundled files), fitted to the game's cap height and
// text width, and their glyphs cached as blended white textures.
//
// A style keeps up to HD_FONT_SLOTS sizes and replaces the one used least
// recently, so the picture, overlay and HUD scales of one frame stay cached
// together.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <iconv.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hd/hd_text.h"
#include "hd/hd_text_internal.h"
#include "port/config.h"
#include "port/font.h"
#include "port/game.h"
#include "port/port.h"
#include "system/files.h"
#include "system/font_match.h"

namespace {

constexpr int HD_FONT_SLOTS = 4;
constexpr int JP_SLOTS = 1024;
constexpr long FONT_FILE_MAX = 32L << 20;  // larger files are refused
constexpr int GLYPH_MAX = 1024;            // a bitmap side beyond this is refused
constexpr int FAINT = 24;                  // coverage at or below this is no ink

}  // namespace

struct HdFont {
    int key;
    float cap;
    FT_Face font;
    FT_Face fallback;  // == font when the main face is the fallback face
    FT_Face jp;
    uint64_t lastUse;
    HdGlyph glyphs[256];
    uint16_t jpCodes[JP_SLOTS];
    HdGlyph jpGlyphs[JP_SLOTS];
};

namespace {

FT_Library sLib;
bool sLibFailed;
HdFont sFonts[PORT_TEXT_STYLE_COUNT][HD_FONT_SLOTS];
uint64_t sUseClock;
int sFontBuilds;
SDL_Renderer* sRenderer;  // the renderer the cached textures belong to

constexpr const char* FALLBACK_FACE = "Segoe UI";
const char* sFace[2] = {FALLBACK_FACE, FALLBACK_FACE};
std::string sFacePath[2];  // the bundled file behind a face, once loaded
bool sCustomTried;
std::string sFontsMissing;  // the bundled fonts found nowhere, for the one line about them
int sUsable = -1;           // some face opens: 1, none: 0, not yet known: -1
bool sNoFontLogged[PORT_TEXT_STYLE_COUNT];

const uint32_t* sHidden;
int sHiddenCount;

int Round(double v) { return int(std::floor(v + 0.5)); }

// ---- Code pages ----

// Windows-1252's 0x80-0x9F; 0 marks the five unassigned codes.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

uint32_t Cp1252ToUnicode(int code) {
    if (code < 0x20 || code > 0xFF) return 0;  // below 0x20 the game's own symbols, no character
    if (code >= 0x80 && code < 0xA0) return kCp1252High[code - 0x80];
    return uint32_t(code);
}

// Converts between code page 932 and UTF-32 with glibc's converter; the
// descriptors are opened once and kept.
size_t Convert(bool toSjis, const char* in, size_t inLen, char* out, size_t outLen) {
    static iconv_t toCd = iconv_t(-1), fromCd = iconv_t(-1);
    static bool tried;
    if (!tried) {
        tried = true;
        toCd = iconv_open("CP932", "UTF-32LE");
        fromCd = iconv_open("UTF-32LE", "CP932");
        if (toCd == iconv_t(-1) || fromCd == iconv_t(-1)) PortLog("HD text: no Shift-JIS converter");
    }
    iconv_t cd = toSjis ? toCd : fromCd;
    if (cd == iconv_t(-1)) return 0;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    char* dst = out;
    size_t left = inLen, room = outLen;
    if (iconv(cd, &src, &left, &dst, &room) == size_t(-1) || left != 0) return 0;
    return outLen - room;
}

uint32_t SjisToUnicode(uint16_t sjis) {
    char in[2] = {char(sjis >> 8), char(sjis & 0xFF)};
    uint8_t out[8];
    if (Convert(false, in, 2, reinterpret_cast<char*>(out), sizeof out) != 4) return 0;
    return uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16 | uint32_t(out[3]) << 24;
}

// ---- Faces ----

bool LibReady() {
    if (sLib) return true;
    if (sLibFailed) return false;
    if (FT_Init_FreeType(&sLib) != 0 || !FcInit()) {
        sLibFailed = true;
        sLib = nullptr;
        PortLog("HD text: no font engine");
        return false;
    }
    return true;
}

// Opens a file as a scalable face, refusing anything else; null on failure.
// The file is read through the checked open (a FIFO never blocks) and the
// face made from memory, which the face owns.
FT_Face OpenFile(const char* path, int index) {
    auto* bytes = new std::vector<unsigned char>;
    PortFileCheck check;
    FT_Face face;
    if (!PortFileReadWhole(path, bytes, FONT_FILE_MAX, &check) ||
        FT_New_Memory_Face(sLib, bytes->data(), FT_Long(bytes->size()), index, &face) != 0) {
        delete bytes;
        return nullptr;
    }
    face->generic.data = bytes;
    face->generic.finalizer = [](void* object) {
        delete static_cast<std::vector<unsigned char>*>(static_cast<FT_Face>(object)->generic.data);
    };
    // A face must at least draw its capital H: truncated glyph data fails here.
    if (!FT_IS_SCALABLE(face) || !face->charmap || FT_Get_Char_Index(face, 'H') == 0 ||
        FT_Set_Pixel_Sizes(face, 0, 16) != 0 || FT_Load_Char(face, 'H', FT_LOAD_RENDER) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

// A system face by family name and weight (OpenType scale) through
// fontconfig, which always offers its nearest match.
FT_Face OpenSystem(const char* family, int weight, const char* lang) {
    FcPattern* pat = FcPatternCreate();
    if (!pat) return nullptr;
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    if (lang) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    std::string file;
    int index = 0;
    return PortFontMatchFile(pat, &file, &index) ? OpenFile(file.c_str(), index) : nullptr;
}

FT_Face OpenFace(const char* family, int weight, const char* lang = nullptr) {
    for (int i = 0; i < 2; i++)
        if (!sFacePath[i].empty() && strcmp(family, sFace[i]) == 0) return OpenFile(sFacePath[i].c_str(), 0);
    return OpenSystem(family, weight, lang);
}

// The two bundled fonts, from the data folder or else the program's folder.
// Fonts that are absent are told once by FontsUsable, a broken one here.
void LoadCustomFonts() {
    static const char* const kPaths[2] = {"assets/fonts/VLMenu.otf", "assets/fonts/ComicLumens.otf"};
    static const char* const kNames[2] = {"VLMenu", "Comic Lumens"};
    sCustomTried = true;
    sFontsMissing.clear();
    for (int i = 0; i < 2; i++) {
        std::string path = PortConfigPath(kPaths[i]);
        struct stat st;
        if (stat(path.c_str(), &st) != 0) {
            char* base = SDL_GetBasePath();
            path = std::string(base ? base : "") + kPaths[i];
            SDL_free(base);
            if (stat(path.c_str(), &st) != 0) {
                sFontsMissing += std::string(sFontsMissing.empty() ? "" : ", ") + kPaths[i];
                continue;
            }
        }
        FT_Face face = OpenFile(path.c_str(), 0);
        if (!face) {
            PortLog("HD text: unable to load %s; using fallback", path.c_str());
            continue;
        }
        FT_Done_Face(face);
        sFace[i] = kNames[i];
        sFacePath[i] = path;
        PortLog("HD text: font %s", path.c_str());
    }
}

// ---- Sizing ----

// Height in pixels of a character's rendered ink, 0 when it has none.
int InkHeight(FT_Face face, uint32_t cp) {
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return 0;
    return int(face->glyph->bitmap.rows);
}

int Advance(FT_Face face, uint32_t cp) {
    if (FT_Load_Char(face, cp, FT_LOAD_TARGET_LIGHT) != 0) return 0;
    return int((face->glyph->advance.x + 32) >> 6);
}

const uint16_t* GameWidths() {
    const GlyphWidthTable* table = gPortGameCalls && gPortGameCalls->latinGlyphWidths
                                       ? gPortGameCalls->latinGlyphWidths()
                                       : nullptr;
    return table ? table->widths : nullptr;
}

// A face whose capital H is `cap` pixels high and whose a-z A-Z take no more
// room than the game's own letters at `scale`.
FT_Face FontWithCap(const char* family, float cap, float scale, int weight) {
    FT_Face face = OpenFace(family, weight);
    if (!face) return nullptr;
    int px = std::max(1, Round(1.5 * cap));
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
    int h = InkHeight(face, 'H');
    if (h > 0) {
        int c = Round(cap * px / h);
        if (c > 0 && c != px) {
            px = c;
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
        }
    }
    if (const uint16_t* widths = GameWidths()) {
        double game = 0, measured = 0;
        for (int c = 0; c < 26; c++) {
            game += widths['a' + c] + widths['A' + c];
            measured += Advance(face, uint32_t('a' + c)) + Advance(face, uint32_t('A' + c));
        }
        game *= scale;
        if (game > 0 && measured > 1.02 * game) {
            // Narrower letters at the same height: the char width in 26.6.
            long w = std::max(1L, std::lround(px * 64.0 * game / measured));
            FT_Set_Char_Size(face, w, FT_F26Dot6(px) * 64, 72, 72);
        }
    }
    return face;
}

void ClearGlyph(HdGlyph* g, bool destroyTextures) {
    if (destroyTextures) {
        if (g->tex) SDL_DestroyTexture(g->tex);
        for (SDL_Texture* t : g->tinted)
            if (t) SDL_DestroyTexture(t);
    }
    free(g->coverage);
}

void ClearFont(HdFont* f, bool destroyTextures) {
    for (HdGlyph& g : f->glyphs) ClearGlyph(&g, destroyTextures);
    for (HdGlyph& g : f->jpGlyphs) ClearGlyph(&g, destroyTextures);
    if (f->fallback && f->fallback != f->font) FT_Done_Face(f->fallback);
    if (f->font) FT_Done_Face(f->font);
    if (f->jp) FT_Done_Face(f->jp);
    memset(static_cast<void*>(f), 0, sizeof *f);
}

void ClearAll(bool destroyTextures) {
    for (auto& style : sFonts)
        for (HdFont& f : style) ClearFont(&f, destroyTextures);
}

// Textures belong to one renderer; a new one starts the cache afresh (the
// old one took its textures with it).
void UseRenderer(SDL_Renderer* r) {
    if (!r || r == sRenderer) return;
    if (sRenderer) ClearAll(false);
    sRenderer = r;
}

// ---- Glyph bitmaps ----

bool Hidden(uint32_t cp) {
    for (int i = 0; i < sHiddenCount; i++)
        if (sHidden[i] == cp) return true;
    return false;
}

bool HasMain(const HdFont* f, uint32_t cp) { return !Hidden(cp) && FT_Get_Char_Index(f->font, cp) != 0; }

// Renders a character in 8-bit coverage; false when the face lacks it or it
// cannot be rendered. A blank succeeds with no coverage.
bool Render(FT_Face face, uint32_t cp, HdBitmap* out) {
    *out = HdBitmap{};
    FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    out->advance = int((slot->advance.x + 32) >> 6);
    out->left = slot->bitmap_left;
    out->top = slot->bitmap_top;
    if (bm.width == 0 || bm.rows == 0) return true;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width > GLYPH_MAX || bm.rows > GLYPH_MAX) return false;
    out->w = int(bm.width);
    out->h = int(bm.rows);
    out->a.resize(size_t(out->w) * out->h);
    for (int y = 0; y < out->h; y++)
        memcpy(&out->a[size_t(y) * out->w], bm.buffer + long(y) * bm.pitch, size_t(out->w));
    return true;
}

// "¿" and "¡" from "?" and "!" turned half a turn.
bool RenderInverted(HdFont* f, uint32_t upright, HdBitmap* out) {
    if (!HasMain(f, upright) || !Render(f->font, upright, out)) return false;
    std::reverse(out->a.begin(), out->a.end());
    out->top = Round(f->cap * 0.72);
    return true;
}

bool RowHasInk(const HdBitmap& b, int y) {
    for (int x = 0; x < b.w; x++)
        if (b.a[size_t(y) * b.w + x] > FAINT) return true;
    return false;
}

// "i" without its dot: the inked rows at the top and the faint rows under
// them are dropped, up to the stem.
void DropDot(HdBitmap* b) {
    int y = 0;
    while (y < b->h && RowHasInk(*b, y)) y++;
    while (y < b->h && !RowHasInk(*b, y)) y++;
    if (y == 0 || y >= b->h) return;
    b->a.erase(b->a.begin(), b->a.begin() + long(y) * b->w);
    b->h -= y;
    b->top -= y;
}

struct Accented {
    uint8_t code;
    uint16_t base, accent;
};
constexpr uint16_t GRAVE = 0x60, ACUTE = 0xB4, CIRC = 0x2C6, TILDE = 0x2DC, DIAER = 0xA8, RING = 0x2DA, CEDIL = 0xB8,
                   DOTLESS_I = 0x131;
constexpr Accented kAccented[53] = {
    {0xC0, 'A', GRAVE},       {0xC1, 'A', ACUTE},       {0xC2, 'A', CIRC},        {0xC3, 'A', TILDE},
    {0xC4, 'A', DIAER},       {0xC5, 'A', RING},        {0xC7, 'C', CEDIL},       {0xC8, 'E', GRAVE},
    {0xC9, 'E', ACUTE},       {0xCA, 'E', CIRC},        {0xCB, 'E', DIAER},       {0xCC, 'I', GRAVE},
    {0xCD, 'I', ACUTE},       {0xCE, 'I', CIRC},        {0xCF, 'I', DIAER},       {0xD1, 'N', TILDE},
    {0xD2, 'O', GRAVE},       {0xD3, 'O', ACUTE},       {0xD4, 'O', CIRC},        {0xD5, 'O', TILDE},
    {0xD6, 'O', DIAER},       {0xD9, 'U', GRAVE},       {0xDA, 'U', ACUTE},       {0xDB, 'U', CIRC},
    {0xDC, 'U', DIAER},       {0xDD, 'Y', ACUTE},       {0xE0, 'a', GRAVE},       {0xE1, 'a', ACUTE},
    {0xE2, 'a', CIRC},        {0xE3, 'a', TILDE},       {0xE4, 'a', DIAER},       {0xE5, 'a', RING},
    {0xE7, 'c', CEDIL},       {0xE8, 'e', GRAVE},       {0xE9, 'e', ACUTE},       {0xEA, 'e', CIRC},
    {0xEB, 'e', DIAER},       {0xEC, DOTLESS_I, GRAVE}, {0xED, DOTLESS_I, ACUTE}, {0xEE, DOTLESS_I, CIRC},
    {0xEF, DOTLESS_I, DIAER}, {0xF1, 'n', TILDE},       {0xF2, 'o', GRAVE},       {0xF3, 'o', ACUTE},
    {0xF4, 'o', CIRC},        {0xF5, 'o', TILDE},       {0xF6, 'o', DIAER},       {0xF9, 'u', GRAVE},
    {0xFA, 'u', ACUTE},       {0xFB, 'u', CIRC},        {0xFC, 'u', DIAER},       {0xFD, 'y', ACUTE},
    {0xFF, 'y', DIAER},
};

const Accented* FindAccented(int code) {
    for (const Accented& a : kAccented)
        if (a.code == code) return &a;
    return nullptr;
}

// Base letter from the main font, accent from the fallback font, the accent
// centred over the base's ink one game pixel above it (the cedilla hangs
// from its foot). False when the base cannot be made.
bool Compose(HdFont* f, const Accented& acc, HdBitmap* out) {
    HdBitmap base, mark;
    if (acc.base == DOTLESS_I && !HasMain(f, DOTLESS_I)) {
        if (!HasMain(f, 'i') || !Render(f->font, 'i', &base)) return false;
        DropDot(&base);
    } else if (!HasMain(f, acc.base) || !Render(f->font, acc.base, &base)) {
        return false;
    }
    if (!Render(f->fallback, acc.accent, &mark) || mark.a.empty() || base.a.empty()) {
        *out = std::move(base);
        return true;
    }
    int g = std::max(1, Round(f->cap / 7));
    mark.left = base.left + (base.w - mark.w) / 2;
    mark.top = acc.accent == CEDIL ? base.top - base.h + g / 2 : base.top + g + mark.h;
    int left = std::min(base.left, mark.left), right = std::max(base.left + base.w, mark.left + mark.w);
    int top = std::max(base.top, mark.top), bottom = std::min(base.top - base.h, mark.top - mark.h);
    *out = HdBitmap{};
    out->w = right - left;
    out->h = top - bottom;
    out->left = left;
    out->top = top;
    out->advance = base.advance;
    out->a.assign(size_t(out->w) * out->h, 0);
    for (const HdBitmap* part : {&base, &mark}) {
        int ox = part->left - left, oy = top - part->top;
        for (int y = 0; y < part->h; y++)
            for (int x = 0; x < part->w; x++) {
                uint8_t& d = out->a[size_t(oy + y) * out->w + ox + x];
                d = std::max(d, part->a[size_t(y) * part->w + x]);
            }
    }
    return true;
}

// A blended texture of one colour carrying the coverage as alpha.
SDL_Texture* CoverageTexture(SDL_Renderer* r, const uint8_t* a, int w, int h, uint32_t colour) {
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = uint32_t(a[i]) << 24 | (colour & 0xFFFFFF);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

// GlyphTexture: the white texture, and the coverage kept for tinted copies.
// The glyph keeps the metrics either way and has no texture when there is
// nothing to draw.
void GlyphTexture(SDL_Renderer* r, HdGlyph* g, const HdBitmap& b) {
    g->advance = b.advance;
    g->left = b.left;
    g->top = b.top;
    g->w = b.w;
    g->h = b.h;
    if (b.a.empty() || !r) return;
    g->tex = CoverageTexture(r, b.a.data(), b.w, b.h, 0xFFFFFF);
    if (!g->tex) return;
    g->coverage = static_cast<uint8_t*>(malloc(b.a.size()));
    if (g->coverage) memcpy(g->coverage, b.a.data(), b.a.size());
}

HdGlyph sNone;

}  // namespace

// Whether any face opens for the redrawn text: the bundled one or a system
// font. Decided once (and logged in one line) until PortHdTextReset.
bool FontsUsable() {
    if (sUsable >= 0) return sUsable != 0;
    if (!LibReady()) {
        sUsable = 0;
        return false;
    }
    if (!sCustomTried) LoadCustomFonts();
    FT_Face face = OpenFace(sFace[0], 400);
    if (!face) face = OpenFace(sFace[1], 400);
    sUsable = face != nullptr;
    if (face) FT_Done_Face(face);
    std::string missing = sFontsMissing.empty() ? "" : "bundled fonts not found (" + sFontsMissing + ")";
    if (!sUsable)
        PortLog("HD text: no usable font (%s%sno system font matches); the game's own text is drawn instead",
                missing.c_str(), missing.empty() ? "" : "; ");
    else if (!missing.empty())
        PortLog("HD text: %s; using system fonts", missing.c_str());
    return sUsable != 0;
}

// FontForScale.
HdFont* HdFontForScale(float scale, int style) {
    if (style < 0 || style >= PORT_TEXT_STYLE_COUNT || !(scale > 0) || !FontsUsable()) return nullptr;
    int key = Round(scale * 16);
    HdFont* slots = sFonts[style];
    for (int i = 0; i < HD_FONT_SLOTS; i++)
        if (slots[i].font && slots[i].key == key) {
            slots[i].lastUse = ++sUseClock;
            return &slots[i];
        }
    if (!sCustomTried) LoadCustomFonts();
    HdFont* f = &slots[0];
    for (int i = 1; i < HD_FONT_SLOTS; i++)
        if (slots[i].lastUse < f->lastUse) f = &slots[i];
    ClearFont(f, true);
    f->key = key;
    f->cap = 7 * scale;
    f->lastUse = ++sUseClock;
    const char* face = sFace[style == PORT_TEXT_SUBTITLE ? 1 : 0];
    bool isFallback = strcmp(face, FALLBACK_FACE) == 0;
    f->font = FontWithCap(face, f->cap, scale, isFallback ? 600 : 400);
    if (!f->font) {
        if (!sNoFontLogged[style]) PortLog("HD text: no font for style=%d", style);
        sNoFontLogged[style] = true;
        ClearFont(f, false);
        return nullptr;
    }
    sFontBuilds++;
    PortLog("HD text: selected style=%d face=%s", style, f->font->family_name ? f->font->family_name : "?");
    if (isFallback)
        f->fallback = f->font;
    else if (style == PORT_TEXT_FLOWING)
        f->fallback = FontWithCap(FALLBACK_FACE, f->cap, scale, 600);
    else
        f->fallback = FontWithCap("Comic Sans MS", f->cap, scale, 400);
    if (!f->fallback) f->fallback = f->font;
    return f;
}


bool HdRenderLatin(HdFont* f, int code, HdBitmap* out) {
    uint32_t cp = Cp1252ToUnicode(code);
    if (!f || cp == 0) return false;
    if (HasMain(f, cp)) return Render(f->font, cp, out);
    if ((cp == 0xBF || cp == 0xA1) && RenderInverted(f, cp == 0xBF ? '?' : '!', out)) return true;
    if (const Accented* acc = FindAccented(code))
        if (Compose(f, *acc, out)) return true;
    return Render(f->fallback, cp, out);
}

// Glyph: made once per font, and kept empty when it cannot be made.
HdGlyph* HdGlyphLatin(SDL_Renderer* r, HdFont* f, int code) {
    if (!f || code < 0 || code > 255) return &sNone;
    UseRenderer(r);
    HdGlyph* g = &f->glyphs[code];
    if (!g->ready) {
        g->ready = 1;
        HdBitmap b;
        if (HdRenderLatin(f, code, &b)) GlyphTexture(r, g, b);
    }
    return g;
}

// GlyphJp: an open-addressing table of Shift-JIS codes; when it is full,
// further codes draw nothing.
HdGlyph* HdGlyphJp(SDL_Renderer* r, HdFont* f, uint16_t sjis) {
    if (!f || sjis == 0) return &sNone;
    UseRenderer(r);
    unsigned slot = (uint32_t(sjis) * 0x9E3779B1u) >> 22;
    for (int probe = 0; probe < JP_SLOTS; probe++, slot = (slot + 1) % JP_SLOTS) {
        if (f->jpCodes[slot] == sjis) return &f->jpGlyphs[slot];
        if (f->jpCodes[slot] != 0) continue;
        f->jpCodes[slot] = sjis;
        HdGlyph* g = &f->jpGlyphs[slot];
        g->ready = 1;
        if (!f->jp) {
            f->jp = OpenFace("Yu Gothic UI", 700, "ja");
            if (f->jp) FT_Set_Pixel_Sizes(f->jp, 0, FT_UInt(std::max(1, Round(f->cap * 11 / 7))));
        }
        uint32_t cp = SjisToUnicode(sjis);
        HdBitmap b;
        if (f->jp && cp && Render(f->jp, cp, &b)) GlyphTexture(r, g, b);
        return g;
    }
    return &sNone;
}

SDL_Texture* HdGlyphTinted(SDL_Renderer* r, HdGlyph* g, uint32_t colour) {
    colour &= 0xFFFFFF;
    if (!g->tex || colour == 0xFFFFFF || !g->coverage) return g->tex;
    for (int i = 0; i < 2; i++)
        if (g->tinted[i] && g->tint[i] == colour) return g->tinted[i];
    int i = g->tintNext;
    g->tintNext ^= 1;
    if (g->tinted[i]) SDL_DestroyTexture(g->tinted[i]);
    g->tinted[i] = CoverageTexture(r, g->coverage, g->w, g->h, colour);
    g->tint[i] = colour;
    return g->tinted[i];
}

int HdGameAdvance(int code) {
    const uint16_t* widths = GameWidths();
    return widths && code >= 0 && code < 256 ? widths[code] : 0;
}

uint16_t PortCodepointToSjis(uint32_t cp) {
    uint8_t in[4] = {uint8_t(cp), uint8_t(cp >> 8), uint8_t(cp >> 16), uint8_t(cp >> 24)};
    uint8_t out[4];
    if (cp == 0 || Convert(true, reinterpret_cast<const char*>(in), 4, reinterpret_cast<char*>(out), sizeof out) != 2)
        return 0;
    return uint16_t(out[0] << 8 | out[1]);
}

int PortHdTextUsable() { return FontsUsable(); }

void PortHdTextReset() {
    ClearAll(true);
    sRenderer = nullptr;
    sCustomTried = false;
    sUsable = -1;
    for (bool& logged : sNoFontLogged) logged = false;
    for (int i = 0; i < 2; i++) {
        sFace[i] = FALLBACK_FACE;
        sFacePath[i].clear();
    }
}

int HdTextFontBuilds() { return sFontBuilds; }

void HdTextHideFromMain(const uint32_t* cps, int n) {
    sHidden = cps;
    sHiddenCount = cps ? n : 0;
}
