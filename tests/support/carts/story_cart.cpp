#include "story_cart.h"

#include "sroll_cart.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "asset_addresses.h"
#include "btl_cart.h"
#include "evt/evt_data.h"
#include "evt_assets.h"
#include "gba_compress.h"
#include "lib/movie.h"
#include "overlay_cart.h"
#include "synthetic_movie.h"
#include "worldselect_art.h"
#include "msg/msgwin_internal.h"

namespace {

// Shared pictures, 0x09B10000-0x09B1FFFF.
constexpr uint32_t kTiles = 0x09B10000u;  // 64 4-bit tiles (or 32 8-bit ones)
constexpr uint32_t kTilesSize = 0x800;
constexpr uint32_t kPalette = 0x09B10800u;     // 256 colours
constexpr uint32_t kBlock = 0x09B11000u;       // one 32x32 map block, 2048 bytes
constexpr uint32_t kBlockTable = 0x09B11800u;  // up to 16 entries, all kBlock
constexpr uint32_t kTilesLz = 0x09B12000u;
constexpr uint32_t kBlockLz = 0x09B13000u;
constexpr uint32_t kBlockTableLz = 0x09B13800u;
constexpr uint32_t kAffineMap = 0x09B14000u;  // 4096 bytes
constexpr uint32_t kAffineTable = 0x09B15000u;

std::vector<uint8_t> TileBytes() {
    std::vector<uint8_t> t(kTilesSize);
    for (uint32_t i = 0; i < kTilesSize; i++) t[i] = uint8_t(0x11 * (1 + (i / 32) % 15));
    return t;
}

std::vector<uint8_t> BlockBytes() {
    std::vector<uint8_t> b(2048);
    for (uint32_t i = 0; i < 1024; i++) {
        uint16_t e = uint16_t(((i % 32) + (i / 32)) % 64);
        b[2 * i] = uint8_t(e);
        b[2 * i + 1] = uint8_t(e >> 8);
    }
    return b;
}

void PutSharedPictures(SyntheticCart& cart) {
    if (cart.Get32(kBlockTable)) return;
    std::vector<uint8_t> tiles = TileBytes(), block = BlockBytes();
    cart.PutBytes(kTiles, tiles.data(), tiles.size());
    for (uint32_t c = 0; c < 256; c++) cart.Put16(kPalette + 2 * c, uint16_t(c ? (c * 0x0421u) & 0x7FFF : 0));
    cart.PutBytes(kBlock, block.data(), block.size());
    std::vector<uint8_t> tilesLz = EncodeLz77(tiles), blockLz = EncodeLz77(block);
    cart.PutBytes(kTilesLz, tilesLz.data(), tilesLz.size());
    cart.PutBytes(kBlockLz, blockLz.data(), blockLz.size());
    for (uint32_t i = 0; i < 16; i++) {
        cart.Put32(kBlockTable + 4 * i, kBlock);
        cart.Put32(kBlockTableLz + 4 * i, kBlockLz);
    }
    for (uint32_t i = 0; i < 4096; i++) cart.Put8(kAffineMap + i, uint8_t(i % 32));
    cart.Put32(kAffineTable, kAffineMap);
}

// One 16x16 sprite frame (one piece at tile 0) at `at`; returns its address.
uint32_t PutFrame(SyntheticCart& cart, uint32_t at) {
    cart.PutSpriteFrame(at, {{-8, -8, 0, 1, 0}});
    return at;
}

void PutPalette16(SyntheticCart& cart, uint32_t at, uint16_t base) {
    for (uint32_t c = 0; c < 16; c++) cart.Put16(at + 2 * c, uint16_t(c ? (base + c * 0x0842u) & 0x7FFF : 0));
}

void PutTilePattern(SyntheticCart& cart, uint32_t at, uint32_t bytes, uint8_t seed) {
    for (uint32_t i = 0; i < bytes; i++) cart.Put8(at + i, uint8_t(0x11 * (1 + (seed + i / 32) % 15)));
}

// The characters' animation set: 4 animations of 2 frames, 16x16 sprites.
void PutCharaAnims(SyntheticCart& cart) {
    PutTilePattern(cart, EVT_ANIM_TILES_ADDR, 4 * 32, 3);
    for (uint32_t f = 0; f < 8; f++)
        cart.Put32(EVT_ANIM_GFX_ADDR + 4 * f, PutFrame(cart, EVT_ANIM_GFX_ADDR + 0x100 + 8 * f));
    for (uint32_t a = 0; a < EVT_ANIM_COUNT; a++) {
        uint32_t h = EVT_ANIM_TABLE_ADDR + 0x100 + 0x20 * a;
        cart.Put16(h, 8);
        cart.Put16(h + 2, 8);
        cart.Put16(h + 4, 2);
        for (uint32_t i = 0; i < 2; i++) {
            cart.Put16(h + 6 + 4 * i, uint16_t(2 * a + i));
            cart.Put16(h + 8 + 4 * i, 8);
        }
        cart.Put32(EVT_ANIM_TABLE_ADDR + 4 * a, h);
    }
    PutPalette16(cart, EVT_CHARA_PALETTE_ADDR, 0x1000);
}

void PutShadowSet(SyntheticCart& cart, AssetId tiles, AssetId frames, uint32_t bytes) {
    if (cart.Get32(AssetAddr(frames))) return;  // the battle cartridge's own
    PutTilePattern(cart, AssetAddr(tiles), bytes, 9);
    cart.Put32(AssetAddr(frames), PutFrame(cart, AssetAddr(frames) + 0x10));
}

void PutEffects(SyntheticCart& cart) {
    for (uint32_t n = 0; n < 7; n++) {
        std::vector<uint8_t> map = BlockBytes();
        cart.PutBytes(EVT_BG_EFFECT_MAP_ADDR(n), map.data(), map.size());
        PutTilePattern(cart, EVT_BG_EFFECT_TILES_ADDR(n), 16 * EVT_BG_EFFECT_TILES_SIZE, uint8_t(n));
        PutPalette16(cart, EVT_BG_EFFECT_PALETTE_ADDR(n), uint16_t(0x2000 + n));
    }
}

}  // namespace

void PutPortraitArt(SyntheticCart& cart) {
    PutTilePattern(cart, EVT_PORTRAIT_TILES_ADDR, MSG_FACE_TILES_SIZE, 5);
    PutPalette16(cart, EVT_PORTRAIT_PALETTE_ADDR, 0x0210);
    uint32_t frame = EVT_PORTRAIT_GFX_ADDR + 0x40;
    cart.PutSpriteFrame(frame, {{-32, -32, 0, 3, 0}});  // square, 64x64
    cart.Put32(EVT_PORTRAIT_GFX_ADDR, frame);
    for (uint32_t a = 0; a < 2; a++) {
        uint32_t h = EVT_PORTRAIT_ANIMS_ADDR + 0x40 + 0x20 * a;
        cart.Put16(h, 32);
        cart.Put16(h + 2, 32);
        cart.Put16(h + 4, 1);
        cart.Put16(h + 6, 0);
        cart.Put16(h + 8, 8);
        cart.Put32(EVT_PORTRAIT_ANIMS_ADDR + 4 * a, h);
    }
    // Tile 0 of the window is clear, as the blank map entries show it.
    for (uint32_t i = 0; i < 32; i++) cart.Put8(AssetAddr(ASSET_MSGWIN_TILES) + i, 0);
    // Block 0 blank, 1 a window on the top rows, 2 on the bottom rows.
    for (uint32_t n = 1; n < 3; n++) {
        uint32_t first = n == 1 ? 0 : 13;
        for (uint32_t row = first; row < first + 7; row++)
            for (uint32_t col = 0; col < 32; col++)
                cart.Put16(EVT_MSGWIN_BLOCK_ADDR(n) + 2 * (32 * row + col), uint16_t(0xE000 | (1 + (row + col) % 39)));
    }
    for (uint32_t pos = 0; pos < 4; pos++) {
        uint32_t window = EVT_MSGWIN_BLOCK_ADDR(pos == 0 || pos == 2 ? 1 : 2), blank = EVT_MSGWIN_BLOCK_ADDR(0);
        cart.Put32(EVT_MSGWIN_BLOCKS_ADDR(pos), pos < 2 ? blank : window);
        cart.Put32(EVT_MSGWIN_BLOCKS_ADDR(pos) + 4, pos < 2 ? window : blank);
    }
}

namespace {

// One 4-bit pixel of a sprite `wide` tiles wide (tiles one after another).
void PutSpritePixel(std::vector<uint8_t>& tiles, uint32_t wide, uint32_t x, uint32_t y, uint8_t ink) {
    uint8_t& at = tiles[32 * ((y / 8) * wide + x / 8) + 4 * (y % 8) + (x % 8) / 2];
    at = uint8_t(x % 2 ? (at & 0x0F) | ink << 4 : (at & 0xF0) | ink);
}

// The yes/no choice (unless the cartridge has its art): a 64x64 box with a
// border behind the two words, and a hand cursor, a yellow arrow pointing left
// (the choice draws it mirrored, pointing at the words).
void PutChoiceArt(SyntheticCart& cart, uint32_t frameAt) {
    if (!cart.Get32(ROM_MSG_BOX_FRAMES + 4)) {
        cart.PutSpriteFrame(frameAt, {{-32, -32, 0, 3, 0}});
        cart.Put32(ROM_MSG_BOX_FRAMES + 4, frameAt);
    }
    if (!cart.Get32(ROM_MSG_BOX_TILES)) {
        std::vector<uint8_t> box(64 * 32);
        for (uint32_t y = 0; y < 64; y++)
            for (uint32_t x = 0; x < 64; x++) PutSpritePixel(box, 8, x, y, x < 2 || y < 2 || x > 61 || y > 61 ? 2 : 1);
        cart.PutBytes(ROM_MSG_BOX_TILES, box.data(), box.size());
    }
    if (!cart.Get32(ROM_HAND_CURSOR_TILES)) {
        std::vector<uint8_t> hand(4 * 32);
        for (uint32_t y = 2; y <= 14; y++) {
            uint32_t tip = 2 + 11 * uint32_t(std::abs(int(y) - 8)) / 6;
            for (uint32_t x = tip; x <= 13; x++)
                PutSpritePixel(hand, 2, x, y, x == tip || x == 13 || y == 2 || y == 14 ? 4 : 3);
        }
        // Colours 3 and 4 of its palette: the deck editor's pop-ups take 1 and 2.
        cart.PutBytes(ROM_HAND_CURSOR_TILES, hand.data(), hand.size());
        cart.Put16(ROM_DIALOG_BOX_PALETTE + 6, 0x03FF);  // yellow
        cart.Put16(ROM_DIALOG_BOX_PALETTE + 8, 0x0C63);  // its dark outline
    }
}

// The portraits, the narration box, the wait icon's and cursor's records, the
// choice's art and the script texts.
void PutMessageAssets(SyntheticCart& cart) {
    PutPortraitArt(cart);
    // The narration box (unless the cartridge has one).
    if (!cart.Get32(ROM_SYS_MSG_WIN_MAP)) {
        PutTilePattern(cart, ROM_SYS_MSG_WIN_TILES, 320, 7);
        for (uint32_t row = 0; row < 7; row++)
            for (uint32_t col = 0; col < 30; col++)
                cart.Put16(ROM_SYS_MSG_WIN_MAP + 2 * (32 * row + col), uint16_t(1 + (row + col) % 9));
    }
    // The wait icon's and the hand cursor's animations (four of one frame).
    // Their records lie in the portraits' range (EVT_MSG_PARTS_ADDR).
    uint32_t parts = EVT_MSG_PARTS_ADDR;
    for (uint32_t anims : {ROM_FEVENT_ANIMS, ROM_HAND_CURSOR_ANIMS}) {
        uint32_t frames = anims == ROM_FEVENT_ANIMS ? ROM_FEVENT_FRAMES : ROM_HAND_CURSOR_FRAMES;
        if (uint32_t first = cart.Get32(anims)) {  // the cartridge's own: up to 8 animations
            for (uint32_t a = 1; a < 8; a++)
                if (!cart.Get32(anims + 4 * a)) cart.Put32(anims + 4 * a, first);
            continue;
        }
        uint32_t h = parts, piece = parts + 0x20;
        parts += 0x40;
        cart.Put32(frames, PutFrame(cart, piece));
        cart.Put16(h, 8);
        cart.Put16(h + 2, 8);
        cart.Put16(h + 4, 1);
        cart.Put16(h + 6, 0);
        cart.Put16(h + 8, 8);
        for (uint32_t a = 0; a < 8; a++) cart.Put32(anims + 4 * a, h);
    }
    PutChoiceArt(cart, parts);
    for (uint32_t t = 0; t < EVT_SCRIPT_TEXT_COUNT; t++) {
        const char* text = gEventScriptPlaceholderTexts[t];
        cart.PutBytes(EVT_SCRIPT_STRING_ADDR(t), reinterpret_cast<const uint8_t*>(text), strlen(text) + 1);
        for (uint32_t l = 0; l < 5; l++) cart.Put32(EVT_SCRIPT_TEXT_ADDR(t) + 4 * l, EVT_SCRIPT_STRING_ADDR(t));
    }
}

}  // namespace

void PutStoryBackground(SyntheticCart& cart, uint32_t addr, const StoryBgOptions& s) {
    PutSharedPictures(cart);
    uint32_t table = s.affine ? kAffineTable : s.lz77Maps ? kBlockTableLz : kBlockTable;
    cart.Put32(addr + 0, s.tilesOverride ? s.tilesOverride : s.lz77Tiles ? kTilesLz : kTiles);
    cart.Put32(addr + 4, s.tiles2 ? (s.lz77Tiles ? kTilesLz : kTiles) : 0);
    cart.Put32(addr + 8, kPalette);
    cart.Put32(addr + 12, table);
    cart.Put32(addr + 16, s.maps2 ? table : 0);
    cart.Put32(addr + 20, s.maps3 ? table : 0);
    cart.Put16(addr + 24, s.tilesSizeOverride ? s.tilesSizeOverride : uint16_t(kTilesSize));
    cart.Put16(addr + 26, s.tilesSizeOverride ? s.tilesSizeOverride : uint16_t(kTilesSize));
    cart.Put16(addr + 28, s.affine ? 512 : 32);
    cart.Put8(addr + 30, s.width);
    cart.Put8(addr + 31, s.height);
    cart.Put32(addr + 32, uint32_t(s.mapAnim));
    cart.Put8(addr + 36, s.affine ? 1 : 0);
    cart.Put32(addr + 40, s.mapObjects);
    cart.Put8(addr + 44, 0);
    cart.Put8(addr + 45,
              uint8_t((s.bramble ? EVENT_BG_FLAG_BRAMBLE_MAP : 0) | (s.alphaBlend ? EVENT_BG_FLAG_ALPHA_BLEND : 0)));
    cart.Put8(addr + 46, uint8_t((s.lz77Tiles ? 1 : 0) | (s.lz77Maps ? 2 : 0)));
}

void PutStoryMapObjects(SyntheticCart& cart, uint32_t addr, const std::vector<StoryMapObject>& placements) {
    const uint32_t tileRes = addr + 0x20, palRes = addr + 0x80, sprites = addr + 0xE0, places = addr + 0x120;
    const uint32_t data = addr + 0x400;  // per sprite: 128 bytes of tiles, 32 of palette, a frame
    for (uint32_t s = 0; s < EVENT_MAP_OBJECT_SPRITES; s++) {
        uint32_t d = data + 0xC0 * s;
        PutTilePattern(cart, d, 128, uint8_t(s));
        PutPalette16(cart, d + 0x80, uint16_t(0x0400 * s));
        cart.Put32(tileRes + 8 * s, d);
        cart.Put16(tileRes + 8 * s + 4, 128);
        cart.Put32(palRes + 8 * s, d + 0x80);
        cart.Put16(palRes + 8 * s + 4, 32);
        cart.Put32(sprites + 4 * s, PutFrame(cart, d + 0xA0));
    }
    for (size_t i = 0; i < placements.size(); i++) {
        cart.Put32(places + 12 * uint32_t(i), uint32_t(placements[i].x));
        cart.Put32(places + 12 * uint32_t(i) + 4, uint32_t(placements[i].y));
        cart.Put8(places + 12 * uint32_t(i) + 8, placements[i].sprite);
    }
    cart.Put32(addr + 0, tileRes);
    cart.Put32(addr + 4, palRes);
    cart.Put32(addr + 8, sprites);
    cart.Put32(addr + 12, places);
    cart.Put16(addr + 16, uint16_t(placements.size()));
}

void PutStoryAssets(SyntheticCart& cart) {
    PutSharedPictures(cart);
    PutCharaAnims(cart);
    PutShadowSet(cart, ASSET_BTL_SHADOW_TILES, ASSET_BTL_SHADOW_FRAMES, 256);
    PutShadowSet(cart, ASSET_BTL_SHADOW_LARGE_TILES, ASSET_BTL_SHADOW_LARGE_FRAMES, 320);
    PutShadowSet(cart, ASSET_BTL_SHADOW_SMALL_TILES, ASSET_BTL_SHADOW_SMALL_FRAMES, 512);
    for (uint32_t c = 0; c < 16; c++) cart.Put16(AssetAddr(ASSET_EVT_SILHOUETTE_PALETTE) + 2 * c, 0);
    PutTilePattern(cart, AssetAddr(ASSET_MSGWIN_TILES), 1280, 1);
    PutPalette16(cart, AssetAddr(ASSET_MSGWIN_PALETTE), 0x4000);
    PutEffects(cart);
    PutMessageAssets(cart);
    // The effect tasks' art: per set 8 animations of two 16x16 frames.
    for (uint32_t n = 0; n < EVT_FX_ART_COUNT; n++) {
        PutTilePattern(cart, EVT_FX_TILES_ADDR(n), 256, uint8_t(2 + n));
        PutPalette16(cart, EVT_FX_PALETTE_ADDR(n), uint16_t(0x0100 * n));
        for (uint32_t f = 0; f < 2; f++)
            cart.Put32(EVT_FX_FRAMES_ADDR(n) + 4 * f, PutFrame(cart, EVT_FX_ART_ADDR(n) + 0x600 + 8 * f));
        uint32_t h = EVT_FX_ART_ADDR(n) + 0x400;
        cart.Put16(h, 8);
        cart.Put16(h + 2, 8);
        cart.Put16(h + 4, 2);
        for (uint32_t i = 0; i < 2; i++) {
            cart.Put16(h + 6 + 4 * i, uint16_t(i));
            cart.Put16(h + 8 + 4 * i, 4);
        }
        for (uint32_t a = 0; a < EVT_FX_ANIM_COUNT; a++) cart.Put32(EVT_FX_ANIMS_ADDR(n) + 4 * a, h);
    }
}

namespace {

// A 16x16-pixel-per-piece frame record with one piece of the given shape and
// size, centred, at tile 0.
void PutCentredFrame(SyntheticCart& cart, uint32_t at, int shape, int size, int w, int h) {
    cart.PutSpriteFrame(at, {{-w / 2, -h / 2, shape, size, 0}});
}

void PutFill(SyntheticCart& cart, uint32_t at, uint32_t size, uint8_t seed) {
    std::vector<uint8_t> b(size);
    for (uint32_t i = 0; i < size; i++) b[i] = uint8_t(0x11 * (1 + (seed + i / 32) % 15));
    cart.PutBytes(at, b.data(), b.size());
}

void PutPalette(SyntheticCart& cart, uint32_t at, uint32_t colours, uint16_t base) {
    for (uint32_t c = 0; c < colours; c++) cart.Put16(at + 2 * c, WorldselectColour(base, c));
}

}  // namespace

void PutStoryMovies(SyntheticCart& cart) {
    for (int id = 1; id <= MOVIE_COUNT; id++) {
        // The opening runs longest so that a run can skip it; movie 2 must fit before movie 3.
        int frames = id == 1 ? 360 : id == 2 ? 40 : 90;
        MovieFixture f = MakeMovieFixture(64, 48, frames, 0, 0, 13379, 60, uint32_t(id));
        f.movie.Put(cart, gMovieContainers[id - 1]);
    }
    PutPalette(cart, AssetAddr(ASSET_MOVIE_OBJ_PALETTE), 16, 0x0421);
    PutPalette(cart, AssetAddr(ASSET_TEXT_WHITE_PALETTE), 16, 0x7BDE);
    cart.Put16(AssetAddr(ASSET_TEXT_WHITE_PALETTE) + 2, 0x7FFF);
    cart.Put16(AssetAddr(ASSET_TEXT_WHITE_PALETTE) + 4, 0x2108);
}

void PutWorldselectArt(SyntheticCart& cart) {
    for (uint32_t row = 0; row < 13; row++) {
        PutPalette(cart, WORLDSELECT_WORLD_PALETTE(row), 16, WorldselectPictureBase(row));
        PutCentredFrame(cart, WORLDSELECT_WORLD_FRAME(row), 0, 2, 32, 32);
        PutFill(cart, WORLDSELECT_WORLD_TILES(row), WORLDSELECT_WORLD_TILES_SIZE, uint8_t(row));
    }
    PutPalette(cart, WORLDSELECT_ALT_PALETTE, 32, 0x1234);
    PutCentredFrame(cart, WORLDSELECT_ALT_FRAME, 0, 2, 32, 32);
    PutFill(cart, WORLDSELECT_ALT_TILES, WORLDSELECT_WORLD_TILES_SIZE, 7);
    PutPalette(cart, WORLDSELECT_CARD_PALETTE, 16, kWorldselectCardBase);
    PutCentredFrame(cart, WORLDSELECT_CARD_FRAME, 2, 3, 32, 64);
    PutFill(cart, WORLDSELECT_CARD_TILES, WORLDSELECT_CARD_TILES_SIZE, 3);
    PutPalette(cart, WORLDSELECT_FLIP_PALETTE, 16, kWorldselectFlipBase);
    for (uint32_t n = 0; n < 5; n++) PutCentredFrame(cart, WORLDSELECT_FLIP_FRAME(n), 2, 2, 16, 32);
    PutFill(cart, WORLDSELECT_FLIP_TILES, WORLDSELECT_FLIP_TILES_SIZE, 5);
    PutPalette(cart, WORLDSELECT_OVERLAY_PALETTE, 16, 0x7C1F);
    PutCentredFrame(cart, WORLDSELECT_TOP_BAR_FRAME, 1, 3, 64, 32);
    PutCentredFrame(cart, WORLDSELECT_BOTTOM_BAR_FRAME, 1, 3, 64, 32);
    PutFill(cart, WORLDSELECT_BAR_TILES, WORLDSELECT_BAR_TILES_SIZE, 9);
    for (uint32_t lang = 0; lang < 5; lang++) {
        PutFill(cart, WORLDSELECT_TITLE_TILES(lang), kWorldselectTitleTileSizes[lang], uint8_t(lang));
        PutCentredFrame(cart, WORLDSELECT_TITLE_FRAME(lang), 1, 2, 32, 16);
        PutFill(cart, WORLDSELECT_NAME_TILES(lang), 24576 + 1728, uint8_t(lang + 2));
        std::vector<uint8_t> map(WORLDSELECT_MAP_SIZE, 0);
        for (uint32_t i = 0; i < 64; i++) map[2 * i] = uint8_t(1 + i % 8);  // two rows of bar tiles
        cart.PutBytes(WORLDSELECT_BAR_MAP(lang), map.data(), map.size());
    }
    PutPalette(cart, WORLDSELECT_BG_PALETTES, 48, 0x0C63);
    PutFill(cart, WORLDSELECT_BG_TILES, WORLDSELECT_BG_TILES_SIZE, 1);
    std::vector<uint8_t> glow(WORLDSELECT_MAP_SIZE, 0);
    for (uint32_t i = 0; i < 1024; i++) glow[2 * i] = uint8_t(i % 31 + 1);
    cart.PutBytes(WORLDSELECT_GLOW_MAP, glow.data(), glow.size());
    for (uint32_t n = 0; n < 30; n++) PutPalette(cart, WORLDSELECT_PALETTE_CYCLE + 32 * n, 16, uint16_t(0x0421 * n));
}

void PutWorldLogoSprites(SyntheticCart& cart) {
    // Sprite frames (one 32x32 piece at tile 0) and animation headers from
    // kWlogoCartScratch; every animation has kWlogoCartAnimFrames frames.
    uint32_t cursor = kWlogoCartScratch;
    const uint32_t frame = cursor;
    PutCentredFrame(cart, frame, 0, 2, 32, 32);
    cursor += 16;
    const uint32_t header = cursor;
    cart.Put16(header, 16);
    cart.Put16(header + 2, 16);
    cart.Put16(header + 4, kWlogoCartAnimFrames);
    for (uint16_t i = 0; i < kWlogoCartAnimFrames; i++) {
        cart.Put16(header + 6 + 4 * i, i);
        cart.Put16(header + 8 + 4 * i, kWlogoCartFrameTime);
    }
    // Animation tables (ids up to `ids`) and their graphics tables.
    static const struct {
        uint32_t anims, ids, gfx, gfxCount;
    } kSets[] = {
        {0x09F7EA28u, 5, 0x09F7E9C8u, 24},   // memory town
        {0x09F7EA50u, 2, 0x09F7EA40u, 4},    // its sparkles (the still picture's frame first)
        {0x09F7E9B8u, 3, 0x09F7E980u, 14},   // the picture-book friends
        {0x09F7E7B8u, 2, 0x09F7E794u, 9},    // ghosts
        {0x09F7E790u, 1, 0x09F7E768u, 10},   // the whale world's eye
        {0x09F7E7F0u, 5, 0x09F7E7C0u, 12},   // the flyer and its trail
        {0x09F7E85Cu, 1, 0x09F7E804u, 22},   // the arena's sparkle
        {0x09F7E8F8u, 9, 0x09F7E860u, 38},   // the lamp world's smoke, flashes and lamp
        {0x09F7E97Cu, 1, 0x09F7E924u, 22},   // the sign world's name
        {0x09F7EA9Cu, 13, 0x09F7EA58u, 17},  // the castle's name and letters
    };
    for (const auto& set : kSets) {
        for (uint32_t i = 0; i < set.ids; i++) cart.Put32(set.anims + 4 * i, header);
        for (uint32_t i = 0; i < set.gfxCount; i++) cart.Put32(set.gfx + 4 * i, frame);
    }
    cart.Put32(0x09F7E91Cu, frame);  // the home islands' island
    cart.Put16(0x095DDC72u, 100);    // the arena's sparkle at (100, 60)
    cart.Put16(0x095DDC74u, 60);
    // Sprite tiles: the streamed sources and the loaded sets.
    for (uint32_t src : {0x095E6452u, 0x095E996Au, 0x095E5ED4u, 0x095DC552u, 0x095DBF72u, 0x095DDCD4u, 0x095DF0EEu,
                         0x095E1FEEu, 0x095EA2A0u, 0x095E0F08u, 0x095DD542u})
        PutFill(cart, src, 512, uint8_t(src >> 4));
    // Memory town's sprite palette steps and name palette.
    for (uint32_t n = 0; n < 10; n++) PutPalette(cart, 0x096C83CCu + 32 * n, 16, uint16_t(0x0421 * (n + 1)));
    PutPalette(cart, 0x096C84CCu, 16, 0x7C00);
    // Tile frames copied into the pictures: the sea world's, the flying boy's
    // shine, the arena's, the sign world's lights and its full picture.
    for (uint32_t n = 0; n <= 15; n++) PutFill(cart, 0x095FE5ECu + 1024 * n, 864, uint8_t(n));
    for (uint32_t n = 0; n <= 5; n++) PutFill(cart, 0x09602C0Cu + 1024 * n, 832, uint8_t(3 * n));
    for (uint32_t n = 0; n <= 10; n++) PutFill(cart, 0x0960746Cu + 2048 * n, 1568, uint8_t(2 * n));
    for (uint32_t n = 0; n <= 3; n++) PutFill(cart, 0x0961142Cu + 1024 * n, 800, uint8_t(5 * n));
    PutFill(cart, 0x0961080Cu, 3072, 7);
    // The whale world's and the castle's palette steps.
    for (uint32_t n = 0; n < 5; n++) {
        PutPalette(cart, 0x096C81ECu + 32 * n, 16, uint16_t(0x1042 + 0x0C63 * n));
        PutPalette(cart, 0x096C85ECu + 32 * n, 16, uint16_t(0x2108 + 0x0842 * n));
    }
}

void PutWorldLogoArt(SyntheticCart& cart) {
    auto empty = [&](uint32_t at, uint32_t size) {
        for (uint32_t i = 0; i < size; i += 4)
            if (cart.Get32(at + i)) return false;
        return true;
    };
    // The maze world's picture: palette, tiles and a map of its first 96 tiles.
    if (empty(0x095FA04Cu, 3072)) {
        PutPalette(cart, 0x096C81ACu, 16, 0x1CE7);
        PutFill(cart, 0x095FA04Cu, 3072, 4);
        std::vector<uint8_t> map(2048, 0);
        for (uint32_t i = 0; i < 96; i++) map[2 * (8 * 32 + 4 + (i / 24) * 32 + i % 24)] = uint8_t(i);
        for (uint32_t i = 0; i < 1024; i++) map[2 * i + 1] |= 0xE0;  // palette 14
        cart.PutBytes(0x0967E18Cu, map.data(), map.size());
    }
    // The maze world's ten card frames (one 32x32 piece each, at 0x09A4C000) and their tiles.
    if (empty(0x09F7EC18u, 40)) {
        for (uint32_t i = 0; i < 10; i++) {
            PutCentredFrame(cart, 0x09A4C000u + 16 * i, 0, 2, 32, 32);
            cart.Put16(0x09A4C000u + 16 * i + 6, uint16_t(16 * (i % 12)));
            cart.Put32(0x09F7EC18u + 4 * i, 0x09A4C000u + 16 * i);
        }
        PutFill(cart, 0x095FAC4Cu, 6144, 8);
    }
    // Every other logo's picture: its palette, tiles and a block of its first
    // 96 tiles in its maps (the later maps too), in palette 14.
    static const struct {
        uint32_t palette, tiles, size, maps[3];
    } kPictures[] = {
        {0x096C838Cu, 0x0961240Cu, 2592, {0x0968518Cu}},
        {0x096C830Cu, 0x0960CC6Cu, 3072, {0x0968198Cu, 0x0968218Cu}},
        {0x096C82ACu, 0x095FDCECu, 2304, {0x0968018Cu}},
        {0x096C82ECu, 0x09606C0Cu, 4192, {0x0968118Cu}},
        {0x096C81CCu, 0x095FC44Cu, 3200, {0x0967E98Cu, 0x0967F18Cu}},
        {0x096C828Cu, 0x095FD0CCu, 3104, {0x0967F98Cu}},
        {0x096C82CCu, 0x096025ECu, 1568, {0x0968098Cu}},
        {0x096C832Cu, 0x0960D86Cu, 3072, {0x0968298Cu}},
        {0x096C834Cu, 0x0960E46Cu, 6048, {0x0968318Cu, 0x0968398Cu, 0x0968418Cu}},
        {0x096C836Cu, 0x0960FC0Cu, 3072, {0x0968498Cu}},
        {0x096C83ACu, 0x09612E2Cu, 4704, {0x0968618Cu, 0x0968598Cu}},
        {0x096C85CCu, 0x0961408Cu, 3456, {0x0968698Cu, 0x0968718Cu}},
    };
    uint16_t hue = 0x0C63;
    for (const auto& p : kPictures) {
        hue = uint16_t((hue + 0x1CE7) & 0x7FFF);
        if (!empty(p.tiles, p.size)) continue;
        PutPalette(cart, p.palette, 16, hue);
        PutFill(cart, p.tiles, p.size, uint8_t(hue));
        std::vector<uint8_t> map(2048, 0);
        for (uint32_t i = 0; i < 96; i++) map[2 * (8 * 32 + 4 + (i / 24) * 32 + i % 24)] = uint8_t(i);
        for (uint32_t i = 0; i < 1024; i++) map[2 * i + 1] |= 0xE0;
        for (uint32_t m : p.maps)
            if (m) cart.PutBytes(m, map.data(), map.size());
    }
    PutWorldLogoSprites(cart);
    // The viewer's list background.
    if (empty(0x096769CCu, 3008)) {
        PutFill(cart, 0x096769CCu, 3008, 6);
        PutPalette(cart, 0x096C8F2Cu, 32, 0x2108);
        std::vector<uint8_t> map(2048, 0);
        for (uint32_t i = 0; i < 1024; i++) map[2 * i] = uint8_t(i % 90);
        cart.PutBytes(0x096BD18Cu, map.data(), map.size());
        PutPalette(cart, 0x096C91ECu, 16, 0x7FFF);
    }
}

SyntheticCart MakeStoryCart() {
    SyntheticCart cart = MakeBattleCart();
    PutStoryAssets(cart);
    PutOverlayFont(cart);
    PutStoryMovies(cart);
    PutWorldselectArt(cart);
    PutWorldLogoArt(cart);
    PutStaffRollArt(cart);
    // The common sprite palette: the staff roll's effects', else a plain one.
    if (!cart.Get32(AssetAddr(ASSET_COMMON_OBJ_PALETTE))) PutPalette16(cart, AssetAddr(ASSET_COMMON_OBJ_PALETTE), 0);
    for (uint32_t id = 0; id < EVENT_COUNT; id++)
        if (gEventBackgroundDefs[id]) PutStoryBackground(cart, gEventBackgroundDefs[id], StoryBgOptions{});
    return cart;
}

const SyntheticCart& StoryCart() {
    static const SyntheticCart cart = MakeStoryCart();
    return cart;
}
