// PLACEHOLDER DATA: the pictures of the screens before a game, at the
// cartridge addresses the screens read; the game's own art comes only from a
// dump.
#include "screen_art_cart.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "asset_addresses.h"
#include "evt_assets.h"
#include "gba_compress.h"
#include "msg/msgwin_internal.h"
#include "title/title.h"
#include "typeface_font.h"

namespace {

constexpr uint16_t ScreenRgb(int r, int g, int b) { return uint16_t(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }

// The panels' colours: clear, panel, ink, frame, ink edge, second panel; then
// the pattern behind the panels, the frame's dark and light lines, the ink's
// shadow and the panel's darker shades.
constexpr uint16_t kColours[16] = {0x0000,
                                   0x2884,
                                   0x7FFF,
                                   0x1F7F,
                                   0x4E73,
                                   0x3CE7,
                                   ScreenRgb(24, 40, 64),
                                   ScreenRgb(40, 64, 96),
                                   ScreenRgb(136, 88, 24),
                                   ScreenRgb(248, 240, 176),
                                   ScreenRgb(8, 8, 24),
                                   ScreenRgb(48, 48, 108),
                                   ScreenRgb(40, 40, 96),
                                   ScreenRgb(28, 28, 72),
                                   ScreenRgb(24, 24, 64),
                                   ScreenRgb(16, 16, 56)};
enum : uint8_t { kClear, kPanel, kInk, kFrame, kEdge, kPanel2, kBackA, kBackB, kFrameDark, kFrameLight, kShadow };
// The panel's shades from its top down, a step every two tile rows.
constexpr uint8_t kShades[7] = {kPanel2, 11, 12, kPanel, 13, 14, 15};

// A lattice of light lines with dark dots between them, tiling every 8 pixels.
void Backdrop(TextCanvas& c) {
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            const int d = (x + y) & 7, e = (x - y) & 7;
            c.px[size_t(y) * 256 + size_t(x)] = d == 0 || e == 0 ? kBackB : d == 4 && e == 4 ? kClear : kBackA;
        }
}

// A panel shaded from top to bottom in a frame of three lines (light, gold,
// dark) from the outside in.
void ShadedPanel(TextCanvas& c, int x0, int y0, int x1, int y1) {
    const int rows = y1 / 8 - y0 / 8 + 1;
    for (int y = y0; y <= y1; y++) {
        const int ring = std::min({y - y0, y1 - y, 3});
        for (int x = x0; x <= x1; x++) {
            const int r = std::min({ring, x - x0, x1 - x});
            const uint8_t lines[3] = {kFrameLight, kFrame, kFrameDark};
            c.px[size_t(y) * 256 + size_t(x)] = r < 3 ? lines[r] : kShades[(y / 8 - y0 / 8) * 7 / rows];
        }
    }
}

// UTF-8 to code points (the texts here are plain).
std::vector<uint32_t> CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        uint8_t c = uint8_t(s[i]);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); k++) cp = cp << 6 | (uint8_t(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

void PutPalette(SyntheticCart& cart, uint32_t at, int banks) {
    for (int b = 0; b < banks; b++)
        for (int i = 0; i < 16; i++) cart.Put16(at + 32u * b + 2u * i, kColours[i]);
}

void PutMap(SyntheticCart& cart, uint32_t at, const std::vector<uint16_t>& map, bool lz77) {
    std::vector<uint8_t> bytes(map.size() * 2);
    memcpy(bytes.data(), map.data(), bytes.size());
    if (lz77) bytes = EncodeLz77(bytes);
    cart.PutBytes(at, bytes.data(), bytes.size());
}

void PutTiles(SyntheticCart& cart, uint32_t at, const std::vector<uint8_t>& tiles, bool lz77, uint32_t limit = 0) {
    std::vector<uint8_t> bytes = tiles;
    if (limit && bytes.size() > limit) {
        fprintf(stderr, "screen art: %zu tile bytes at 0x%08X, room for %u\n", bytes.size(), at, limit);
        abort();
    }
    if (lz77) bytes = EncodeLz77(bytes);
    cart.PutBytes(at, bytes.data(), bytes.size());
}

// A sprite frame of one piece: `shape`/`size` as the OBJ attributes take
// them, centred on the sprite's point.
void PutFrame(SyntheticCart& cart, uint32_t at, int shape, int size, int w, int h) {
    cart.PutSpriteFrame(at, {{-w / 2, -h / 2, shape, size, 0}});
}

// Sprite tiles (1D) of a w x h stretch of the canvas at (x0, y0).
std::vector<uint8_t> SpriteTiles(const TextCanvas& c, int x0, int y0, int w, int h) {
    std::vector<uint8_t> out;
    for (int ty = 0; ty < h / 8; ty++)
        for (int tx = 0; tx < w / 8; tx++)
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x += 2) {
                    const size_t p = size_t(y0 + ty * 8 + y) * 256 + size_t(x0 + tx * 8 + x);
                    out.push_back(uint8_t(c.px[p] | c.px[p + 1] << 4));
                }
    return out;
}

// Notices: tiles, their byte budget, palette, palette bytes, map.
struct NoticeArt {
    uint32_t tiles, tilesSize, palette, paletteSize, map;
    std::vector<std::string> lines;
};

void PutNotice(SyntheticCart& cart, const NoticeArt& n) {
    TextCanvas c;
    Backdrop(c);
    ShadedPanel(c, 16, 24, 223, 135);
    int y = 80 - int(n.lines.size()) * 9;
    for (const std::string& line : n.lines) {
        c.Text(line, 11, 120, y, kInk, kEdge, kShadow);
        y += 18;
    }
    std::vector<uint8_t> tiles;
    std::vector<uint16_t> map = TileCanvas(c, tiles, 0, 0);
    PutTiles(cart, n.tiles, tiles, false, n.tilesSize);
    PutPalette(cart, n.palette, int(n.paletteSize / 32));
    PutMap(cart, n.map, map, false);
}

void PutLanguageScreen(SyntheticCart& cart) {
    // The background (BG1) and the menu (BG0) share one tile set.
    TextCanvas back, menu;
    Backdrop(back);
    ShadedPanel(back, 8, 4, 231, 159);
    back.Text("Language", 12, 120, 24, kInk, kEdge, kShadow);
    static const char* const kRows[5] = {"English", "Italiano", "Français", "Español", "Deutsch"};
    for (int r = 0; r < 5; r++) menu.Text(kRows[r], 10, 136, 82 + 16 * r, kInk, kEdge, kShadow);
    std::vector<uint8_t> tiles;
    std::vector<uint16_t> menuMap = TileCanvas(menu, tiles, 0, 0);
    std::vector<uint16_t> backMap = TileCanvas(back, tiles, 0, 1);
    PutTiles(cart, 0x08F77180u, tiles, true);
    PutPalette(cart, 0x08F6A6FCu, 2);
    PutMap(cart, 0x08F7EFB0u, menuMap, true);
    PutMap(cart, 0x08F7EBF8u, backMap, true);
    // The cursor: a 16x16 arrow, one frame per row.
    TextCanvas arrow;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x <= std::min(y, 15 - y); x++) arrow.px[size_t(y) * 256 + size_t(x + 2)] = kInk;
    std::vector<uint8_t> t = SpriteTiles(arrow, 0, 0, 16, 16);
    t.resize(416, 0);
    cart.PutBytes(0x08C9CA58u, t.data(), t.size());
    PutPalette(cart, 0x08F6A6DCu, 1);
    for (uint32_t f : {0x08C9C97Cu, 0x08C9C99Eu, 0x08C9C9C0u, 0x08C9C9E2u, 0x08C9CA04u})
        PutFrame(cart, f, 0, 1, 16, 16);
}

// The title menu's column: the menu is drawn at x 0 with the first art and
// at x 120 with the second, so its entries stand around x 60 of either half.
constexpr int kTitleMenuLeft = 28, kTitleCursorX = 10;

// A 64x16 frame of two 32x16 pieces from kTitleMenuLeft, its tiles from `tile`.
void PutWideFrame(SyntheticCart& cart, uint32_t at, uint16_t tile) {
    cart.Put16(at, 2);
    for (int p = 0; p < 2; p++) {
        cart.Put16(at + 2 + 6u * p, uint16_t(1 << 14));                                // wide, y 0
        cart.Put16(at + 4 + 6u * p, uint16_t((kTitleMenuLeft + 32 * p) | (2 << 14)));  // 32x16
        cart.Put16(at + 6 + 6u * p, uint16_t(tile + 8 * p));
    }
}

// The title menu: each choice's words (and, highlighted, the same in the
// frame colour) as 64x16 sprites and the cursor arrow left of the chosen row.
void PutTitleMenu(SyntheticCart& cart) {
    static const char* const kWords[TITLE_MENU_CHOICE_COUNT] = {"New game", "Continue",  "Link battle",
                                                                "Resume",   "Story one", "Story two"};
    std::vector<uint8_t> words, lit;
    for (const char* w : kWords) {
        TextCanvas c, h;
        c.Text(w, 10, 32, 2, kInk, kEdge, kShadow);
        h.Text(w, 10, 32, 2, kFrame, kEdge, kShadow);
        for (int p = 0; p < 2; p++) {
            std::vector<uint8_t> a = SpriteTiles(c, 32 * p, 0, 32, 16), b = SpriteTiles(h, 32 * p, 0, 32, 16);
            words.insert(words.end(), a.begin(), a.end());
            lit.insert(lit.end(), b.begin(), b.end());
        }
    }
    const uint32_t entryTiles[5] = {0x09748BA6u, 0x0974A284u, 0x0974D47Au, 0x0974C504u, 0x0974B306u};
    const uint32_t litTiles[5] = {0x09741E9Au, 0x09742A74u, 0x0974507Eu, 0x097445ACu, 0x09743812u};
    const uint32_t frames = 0x09E7B400u;  // one frame per choice (placeholder rows)
    for (uint16_t choice = 0; choice < TITLE_MENU_CHOICE_COUNT; choice++)
        PutWideFrame(cart, frames + 16u * choice, uint16_t(16 * choice));
    for (int l = 0; l < 5; l++) {
        cart.PutBytes(entryTiles[l], words.data(), words.size());
        cart.PutBytes(litTiles[l], lit.data(), std::min<size_t>(lit.size(), 2592));
        for (uint16_t choice = 0; choice < TITLE_MENU_CHOICE_COUNT; choice++) {
            cart.Put32(gTitleMenuEntryFrameTables[l] + 4u * choice, frames + 16u * choice);
            // The highlight's tiles hold the first five choices' words.
            if (choice < 5) cart.Put32(gTitleMenuHighlightFrameTables[l] + 4u * choice, frames + 16u * choice);
        }
    }
    PutPalette(cart, 0x0981EEA0u, 1);
    // The cursor: an arrow at x 76, animation 0 of one frame.
    TextCanvas arrow;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x <= std::min(y, 15 - y) / 2 + 2 && x < 8; x++)
            arrow.px[size_t(y) * 256 + size_t(x + 4)] = kFrame;
    std::vector<uint8_t> t = SpriteTiles(arrow, 0, 0, 16, 16);
    cart.PutBytes(0x0973F058u, t.data(), t.size());
    const uint32_t cursor = frames + 0x100;
    cart.PutSpriteFrame(cursor, {{kTitleCursorX, 0, 0, 1, 0}});
    const uint16_t h[] = {8, 8, 1, 0, 60};
    for (int i = 0; i < 5; i++) cart.Put16(cursor + 0x10 + 2u * i, h[i]);
    cart.Put32(0x09F81A04u, cursor + 0x10);
    cart.Put32(0x09F819F0u, cursor);
    PutPalette(cart, 0x0981EE60u, 2);
}

void PutTitle(SyntheticCart& cart) {
    // BG1: the panel and the game's words, on the half the menu leaves free
    // (the first art's right, the second's left); BG0 (same tiles): the
    // intro's empty map, then the press-start line.
    TextCanvas press;
    press.Text("Press Start", 11, 120, 112, kInk, kEdge, kShadow);
    const std::vector<uint16_t> empty(1024, 0);
    for (int art = 0; art < 2; art++) {
        TextCanvas back;
        Backdrop(back);
        ShadedPanel(back, 8, 16, 231, 143);
        const int cx = art ? 64 : 176;
        back.Text("Ledger", 16, cx, 24, kInk, kEdge, kShadow);
        back.Text("of Echoes", 16, cx, 44, kInk, kEdge, kShadow);
        back.Text("test cartridge", 10, cx, 68, kInk, kEdge, kShadow);
        std::vector<uint8_t> tiles;
        std::vector<uint16_t> pressMap = TileCanvas(press, tiles, 0, 0);
        std::vector<uint16_t> backMap = TileCanvas(back, tiles, 0, 0);
        const uint32_t tileAddr[2] = {0x0981F960u, 0x09823D9Cu}, backAt[2] = {0x0982761Cu, 0x09827C34u};
        const uint32_t introAt[2] = {0x098272D0u, 0x09827920u}, paletteAt[2] = {0x0981EAC0u, 0x0981EEC0u};
        PutTiles(cart, tileAddr[art], tiles, true);
        PutMap(cart, backAt[art], backMap, true);
        PutMap(cart, introAt[art], empty, true);
        PutPalette(cart, paletteAt[art], 16);
        // One press-start map serves both arts: the same tiles start both sets.
        if (art == 0) {
            PutMap(cart, 0x09815640u, pressMap, false);
            PutMap(cart, 0x09814E40u, pressMap, false);
        }
    }
    // The press-start sprite of every language: a 64x16 "START" tag that
    // blinks (two frames, the second empty).
    TextCanvas tag;
    tag.Panel(0, 0, 63, 15, kPanel2, kFrame);
    tag.Text("START", 10, 32, 2, kInk, kEdge);
    std::vector<uint8_t> t = SpriteTiles(tag, 0, 0, 32, 16), right = SpriteTiles(tag, 32, 0, 32, 16);
    t.insert(t.end(), right.begin(), right.end());
    const uint32_t tilesAt[5] = {0x0973F402u, 0x0973FC6Au, 0x097415E8u, 0x09740D62u, 0x09740536u};
    const uint32_t anims[5] = {0x09F81A1Cu, 0x09F81A34u, 0x09F81A7Cu, 0x09F81A64u, 0x09F81A4Cu};
    const uint32_t frames[5] = {0x09F81A08u, 0x09F81A20u, 0x09F81A68u, 0x09F81A50u, 0x09F81A38u};
    const uint32_t kRecords = 0x09E7A000u;  // the frame pieces and headers (placeholder rows)
    // Two 32x16 halves, their foot on the sprite's y (the screen's bottom
    // row): the tag stands on the strip under the panel.
    cart.PutSpriteFrame(kRecords, {{-32, -16, 1, 2, 0}, {0, -16, 1, 2, 8}});
    cart.Put16(kRecords + 16, 0);  // an empty frame
    const uint32_t header = kRecords + 0x20;
    const uint16_t h[] = {8, 8, 2, 0, 30, 1, 15};
    for (int i = 0; i < 7; i++) cart.Put16(header + 2u * i, h[i]);
    for (int l = 0; l < 5; l++) {
        cart.PutBytes(tilesAt[l], t.data(), t.size());
        cart.Put32(anims[l], header);
        cart.Put32(frames[l], kRecords);
        cart.Put32(frames[l] + 4, kRecords + 16);
    }
    PutPalette(cart, 0x0981EE20u, 2);
    PutTitleMenu(cart);
}

// The file screens' slot cursor: an arrow, animation 0 of one frame.
void PutFileScreenCursor(SyntheticCart& cart) {
    TextCanvas arrow;
    for (int y = 2; y < 14; y++)
        for (int x = 0; x <= std::min(y - 2, 13 - y) && x < 8; x++) arrow.px[size_t(y) * 256 + size_t(x + 4)] = kFrame;
    std::vector<uint8_t> t = SpriteTiles(arrow, 0, 0, 16, 16);
    cart.PutBytes(0x09886222u, t.data(), t.size());
    PutPalette(cart, 0x09997BD0u, 1);
    const uint32_t frame = 0x09E7B600u;  // placeholder rows
    PutFrame(cart, frame, 0, 1, 16, 16);
    const uint16_t h[] = {8, 8, 1, 0, 60};
    for (int i = 0; i < 5; i++) cart.Put16(frame + 0x10 + 2u * i, h[i]);
    cart.Put32(0x09F84438u, frame + 0x10);
    cart.Put32(0x09F84428u, frame);
}

// The message windows (the events' and the card messages'): a light panel
// with a dark rule at its top and bottom, so that the brown text reads.
void PutMessageWindowArt(SyntheticCart& cart) {
    constexpr uint8_t kFill = 1, kRule = 2;
    uint8_t tiles[4][32] = {};
    for (int t = 1; t < 4; t++)
        for (int y = 0; y < 8; y++) {
            const bool rule = (t == 2 && y < 2) || (t == 3 && y > 5);
            memset(&tiles[t][4 * y], (rule ? kRule : kFill) * 0x11, 4);
        }
    cart.PutBytes(AssetAddr(ASSET_MSGWIN_TILES), tiles, sizeof tiles);
    cart.Put16(AssetAddr(ASSET_MSGWIN_PALETTE) + 2 * kFill, 0x5B7D);  // parchment (232, 216, 176)
    cart.Put16(AssetAddr(ASSET_MSGWIN_PALETTE) + 2 * kRule, 0x0CEC);  // brown (96, 56, 24)
    // Block 1: the window on the top seven rows; block 2 on rows 13-19.
    for (uint32_t n = 1; n < 3; n++) {
        const uint32_t first = n == 1 ? 0 : 13;
        for (uint32_t row = first; row < first + 7; row++)
            for (uint32_t col = 0; col < 32; col++) {
                const uint16_t tile = row == first ? 2 : row == first + 6 ? 3 : 1;
                cart.Put16(EVT_MSGWIN_BLOCK_ADDR(n) + 2 * (32 * row + col), uint16_t(0xE000 | tile));
            }
    }
}

}  // namespace

void TextCanvas::Fill(int x0, int y0, int x1, int y1, uint8_t colour) {
    for (int y = std::max(0, y0); y <= std::min(255, y1); y++)
        for (int x = std::max(0, x0); x <= std::min(255, x1); x++) px[size_t(y) * 256 + size_t(x)] = colour;
}

void TextCanvas::Panel(int x0, int y0, int x1, int y1, uint8_t fill, uint8_t frame) {
    Fill(x0, y0, x1, y1, frame);
    Fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill);
}

bool TextCanvas::Text(const std::string& utf8, int pixels, int cx, int y, uint8_t ink, uint8_t edge, uint8_t shadow) {
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) return false;
    FT_Face face;
    if (FT_New_Face(lib, kTestFontPath, 0, &face) || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels))) {
        FT_Done_FreeType(lib);
        return false;
    }
    const std::vector<uint32_t> cps = CodePoints(utf8);
    int width = 0;
    for (uint32_t cp : cps)
        if (!FT_Load_Char(face, cp, FT_LOAD_DEFAULT)) width += int(face->glyph->advance.x >> 6);
    int pen = cx - width / 2;
    std::vector<bool> drawn(px.size(), false);
    const int baseline = y + int(face->size->metrics.ascender >> 6);
    for (uint32_t cp : cps) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER)) continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        for (unsigned r = 0; r < bm.rows; r++)
            for (unsigned col = 0; col < bm.width; col++) {
                const uint8_t v = bm.buffer[r * unsigned(bm.pitch) + col];
                const int x = pen + face->glyph->bitmap_left + int(col),
                          yy = baseline - face->glyph->bitmap_top + int(r);
                if (x < 0 || x > 255 || yy < 0 || yy > 255 || v < 64) continue;
                px[size_t(yy) * 256 + size_t(x)] = v >= 150 ? ink : edge;
                drawn[size_t(yy) * 256 + size_t(x)] = true;
            }
        pen += int(face->glyph->advance.x >> 6);
    }
    // The shadow: one pixel down and right of the words, under them.
    for (size_t p = 0; shadow && p < px.size(); p++) {
        const size_t below = p + 257;
        if (drawn[p] && p % 256 < 255 && below < px.size() && !drawn[below]) px[below] = shadow;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return true;
}

std::vector<uint16_t> TileCanvas(const TextCanvas& c, std::vector<uint8_t>& tiles, uint16_t firstTile, uint8_t bank) {
    if (tiles.empty()) tiles.assign(32, 0);  // tile 0: clear
    std::vector<uint16_t> map(1024, 0);
    for (int ty = 0; ty < 32; ty++)
        for (int tx = 0; tx < 32; tx++) {
            uint8_t t[32];
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x += 2) {
                    const size_t p = size_t(ty * 8 + y) * 256 + size_t(tx * 8 + x);
                    t[y * 4 + x / 2] = uint8_t(c.px[p] | c.px[p + 1] << 4);
                }
            size_t index = tiles.size() / 32;
            for (size_t i = 0; i < tiles.size() / 32; i++)
                if (!memcmp(&tiles[i * 32], t, 32)) {
                    index = i;
                    break;
                }
            if (index == tiles.size() / 32) tiles.insert(tiles.end(), t, t + 32);
            map[size_t(ty) * 32 + size_t(tx)] = uint16_t((firstTile + index) | (uint16_t(bank) << 12));
        }
    return map;
}

const std::vector<std::string> kNoticeLines[3] = {
    {"Notice"},
    {"This is a test cartridge.", "Its pictures and texts are", "placeholders, not the game's."},
    {"Saves made with it are", "test saves."}};

void PutScreenArt(SyntheticCart& cart) {
    PutLanguageScreen(cart);
    PutNotice(cart, {0x097DB0A0u, 1952, 0x0981F940u, 32, 0x0981D740u, kNoticeLines[0]});
    PutNotice(cart, {0x097B1D00u, 20416, 0x0981F0E0u, 512, 0x09815E40u, kNoticeLines[1]});
    PutNotice(cart, {0x097B6CC0u, 20416, 0x0981F2E0u, 512, 0x09816640u, kNoticeLines[2]});
    PutTitle(cart);
    PutFileScreenCursor(cart);
    PutMessageWindowArt(cart);
}
