/*
 * Fills a battle cartridge with small made-up art, animations and texts for the story scenes.
 * MakeStoryCart starts from the battle cartridge, adds the common assets, then writes a default
 * background record at each address in the event table. Several helpers read a word first and
 * leave data that is already there alone, so the battle cartridge has to come first. The
 * background records all lead to one shared set of pictures, which is placed on first need.
 */
#include "story_cart.h"

#include <cstring>

#include "asset_addresses.h"
#include "btl_cart.h"
#include "evt/evt_data.h"
#include "evt_assets.h"
#include "gba_compress.h"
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

// Each 32-byte tile is one solid colour from 1 to 15: tile 0 is filled with 0x11, tile 14 with
// 0xFF, and tile 15 starts over at 0x11. Colour 0 is left out, so no tile is transparent.
std::vector<uint8_t> TileBytes() {
    std::vector<uint8_t> t(kTilesSize);
    for (uint32_t i = 0; i < kTilesSize; i++) t[i] = uint8_t(0x11 * (1 + (i / 32) % 15));
    return t;
}

std::vector<uint8_t> BlockBytes() {
    std::vector<uint8_t> b(2048);
    for (uint32_t i = 0; i < 1024; i++) {
        // Column plus row, so the picture changes with a scroll of one tile either way. The
        // largest entry is 31 + 31 = 62, which stays within the 64 tiles and sets no flip or
        // palette bits.
        uint16_t e = uint16_t(((i % 32) + (i / 32)) % 64);
        b[2 * i] = uint8_t(e);
        b[2 * i + 1] = uint8_t(e >> 8);
    }
    return b;
}

void PutSharedPictures(SyntheticCart& cart) {
    // The block table is written further down, so a nonzero word means the pictures are in place;
    // PutStoryBackground calls this for each record.
    if (cart.Get32(kBlockTable)) return;
    std::vector<uint8_t> tiles = TileBytes(), block = BlockBytes();
    cart.PutBytes(kTiles, tiles.data(), tiles.size());
    // 0x0421 adds one step to red, green and blue alike: colour 1 is 0x0421 and colour 31 is
    // 0x7FFF. Higher ones are cut to 15 bits.
    for (uint32_t c = 0; c < 256; c++) cart.Put16(kPalette + 2 * c, uint16_t(c ? (c * 0x0421u) & 0x7FFF : 0));
    cart.PutBytes(kBlock, block.data(), block.size());
    std::vector<uint8_t> tilesLz = EncodeLz77(tiles), blockLz = EncodeLz77(block);
    cart.PutBytes(kTilesLz, tilesLz.data(), tilesLz.size());
    cart.PutBytes(kBlockLz, blockLz.data(), blockLz.size());
    for (uint32_t i = 0; i < 16; i++) {
        cart.Put32(kBlockTable + 4 * i, kBlock);
        cart.Put32(kBlockTableLz + 4 * i, kBlockLz);
    }
    // An affine map has one byte per tile, and the shared tiles hold only 32 of the 64-byte 8-bit
    // kind, hence the wrap at 32.
    for (uint32_t i = 0; i < 4096; i++) cart.Put8(kAffineMap + i, uint8_t(i % 32));
    cart.Put32(kAffineTable, kAffineMap);
}

// One 16x16 sprite frame (one piece at tile 0) at `at`; returns its address.
uint32_t PutFrame(SyntheticCart& cart, uint32_t at) {
    cart.Put16(at, 1);
    // An offset of -8 both ways centres the 16x16 piece on the sprite's position. It is cut to
    // OAM's 8-bit y (0xF8) and 9-bit x (0x1F8), and bit 14 of the next halfword picks the 16x16
    // size. The whole record takes 8 bytes, which is why callers space frames by 8.
    cart.Put16(at + 2, uint16_t(-8 & 0xFF));
    cart.Put16(at + 4, uint16_t((-8 & 0x1FF) | (1 << 14)));
    cart.Put16(at + 6, 0);
    return at;
}

// Colour 0 stays 0 and the others climb from base by two steps in each channel: base 0x1000 makes
// colour 1 0x1842.
void PutPalette16(SyntheticCart& cart, uint32_t at, uint16_t base) {
    for (uint32_t c = 0; c < 16; c++) cart.Put16(at + 2 * c, uint16_t(c ? (base + c * 0x0842u) & 0x7FFF : 0));
}

// Solid tiles like those of TileBytes, but starting at colour 1 + seed, so that sets with
// different seeds look different. Seed 3 fills the first tile with 0x44.
void PutTilePattern(SyntheticCart& cart, uint32_t at, uint32_t bytes, uint8_t seed) {
    for (uint32_t i = 0; i < bytes; i++) cart.Put8(at + i, uint8_t(0x11 * (1 + (seed + i / 32) % 15)));
}

// The characters' animation set: 4 animations of 2 frames, 16x16 sprites.
void PutCharaAnims(SyntheticCart& cart) {
    PutTilePattern(cart, EVT_ANIM_TILES_ADDR, 4 * 32, 3);
    // The eight records have the same content and show the same tiles; only their addresses tell
    // the frames apart. They start 0x100 past the pointer table.
    for (uint32_t f = 0; f < 8; f++)
        cart.Put32(EVT_ANIM_GFX_ADDR + 4 * f, PutFrame(cart, EVT_ANIM_GFX_ADDR + 0x100 + 8 * f));
    for (uint32_t a = 0; a < EVT_ANIM_COUNT; a++) {
        uint32_t h = EVT_ANIM_TABLE_ADDR + 0x100 + 0x20 * a;
        cart.Put16(h, 8);
        cart.Put16(h + 2, 8);
        cart.Put16(h + 4, 2);
        for (uint32_t i = 0; i < 2; i++) {
            // Animation a plays graphics 2a and 2a + 1, so the last one, a = 3, uses 6 and 7 and
            // no two animations share a frame record.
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
        // The set number seeds both tiles and palette: set 0 begins with tiles of 0x11, set 6 with
        // 0x77.
        PutTilePattern(cart, EVT_BG_EFFECT_TILES_ADDR(n), 16 * EVT_BG_EFFECT_TILES_SIZE, uint8_t(n));
        PutPalette16(cart, EVT_BG_EFFECT_PALETTE_ADDR(n), uint16_t(0x2000 + n));
    }
}

}  // namespace

void PutPortraitArt(SyntheticCart& cart) {
    PutTilePattern(cart, EVT_PORTRAIT_TILES_ADDR, MSG_FACE_TILES_SIZE, 5);
    PutPalette16(cart, EVT_PORTRAIT_PALETTE_ADDR, 0x0210);
    // The frame record lies 0x40 past the pointer table's start, where the table's single entry
    // does not reach it.
    uint32_t frame = EVT_PORTRAIT_GFX_ADDR + 0x40;
    cart.Put16(frame, 1);
    cart.Put16(frame + 2, uint16_t((-32 & 0xFF) | (0 << 14)));     // square
    cart.Put16(frame + 4, uint16_t((-32 & 0x1FF) | (3u << 14)));  // 64x64
    cart.Put16(frame + 6, 0);
    cart.Put32(EVT_PORTRAIT_GFX_ADDR, frame);
    // Both animations consist of the one portrait frame, graphics 0, yet have headers of their
    // own.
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
        // Seven rows each: 0-6 at the top, or 13-19, the last of the 20 rows the screen shows.
        uint32_t first = n == 1 ? 0 : 13;
        // 0xE000 selects palette 14. Tiles run from 1 to 39, the rest of the 40 in the window's
        // 1280 bytes, and so never hit the clear tile 0.
        for (uint32_t row = first; row < first + 7; row++)
            for (uint32_t col = 0; col < 32; col++)
                cart.Put16(EVT_MSGWIN_BLOCK_ADDR(n) + 2 * (32 * row + col), uint16_t(0xE000 | (1 + (row + col) % 39)));
    }
    // The pairs come out as (0, 1), (0, 2), (1, 0) and (2, 0): the first two positions have the
    // window in the second block, the last two in the first, with even positions at the top and
    // odd ones at the bottom.
    for (uint32_t pos = 0; pos < 4; pos++) {
        uint32_t window = EVT_MSGWIN_BLOCK_ADDR(pos == 0 || pos == 2 ? 1 : 2), blank = EVT_MSGWIN_BLOCK_ADDR(0);
        cart.Put32(EVT_MSGWIN_BLOCKS_ADDR(pos), pos < 2 ? blank : window);
        cart.Put32(EVT_MSGWIN_BLOCKS_ADDR(pos) + 4, pos < 2 ? window : blank);
    }
}

namespace {

// The portraits, the narration box, the wait icon's and cursor's records and
// the script texts.
void PutMessageAssets(SyntheticCart& cart) {
    PutPortraitArt(cart);
    // The narration box (unless the cartridge has one).
    if (!cart.Get32(ROM_SYS_MSG_WIN_MAP)) {
        PutTilePattern(cart, ROM_SYS_MSG_WIN_TILES, 320, 7);
        // The map is 32 entries wide though only 30 are filled, so a row is 64 bytes. Tiles 1 to 9
        // are used out of the ten that 320 bytes hold.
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
            // Empty slots get the first animation, so that any index from 0 to 7 leads to a valid
            // record.
            for (uint32_t a = 1; a < 8; a++)
                if (!cart.Get32(anims + 4 * a)) cart.Put32(anims + 4 * a, first);
            continue;
        }
        uint32_t h = parts, piece = parts + 0x20;
        // Each record made here takes 0x40 bytes, header first and frame at 0x20. A set the
        // cartridge already has takes none, and what parts points at after the loop is free for
        // the message box frame.
        parts += 0x40;
        cart.Put32(frames, PutFrame(cart, piece));
        cart.Put16(h, 8);
        cart.Put16(h + 2, 8);
        cart.Put16(h + 4, 1);
        cart.Put16(h + 6, 0);
        cart.Put16(h + 8, 8);
        for (uint32_t a = 0; a < 8; a++) cart.Put32(anims + 4 * a, h);
    }
    if (!cart.Get32(ROM_MSG_BOX_FRAMES + 4)) cart.Put32(ROM_MSG_BOX_FRAMES + 4, PutFrame(cart, parts));
    for (uint32_t t = 0; t < EVT_SCRIPT_TEXT_COUNT; t++) {
        const char* text = gEventScriptPlaceholderTexts[t];
        cart.PutBytes(EVT_SCRIPT_STRING_ADDR(t), reinterpret_cast<const uint8_t*>(text), strlen(text) + 1);
        // All five pointers of a text lead to the same string, so the words do not depend on which
        // one is read.
        for (uint32_t l = 0; l < 5; l++) cart.Put32(EVT_SCRIPT_TEXT_ADDR(t) + 4 * l, EVT_SCRIPT_STRING_ADDR(t));
    }
}

}  // namespace

// Writes one background record at addr, with the pictures it points to put in place first. The
// spec's flags choose among the shared plain, compressed and affine pictures; a second tile set or
// further map layers reuse the first one's data, and a zero pointer marks them absent.
void PutStoryBackground(SyntheticCart& cart, uint32_t addr, const StoryBgSpec& s) {
    PutSharedPictures(cart);
    uint32_t table = s.affine ? kAffineTable : s.lz77Maps ? kBlockTableLz : kBlockTable;
    cart.Put32(addr + 0, s.tilesOverride ? s.tilesOverride : s.lz77Tiles ? kTilesLz : kTiles);
    cart.Put32(addr + 4, s.tiles2 ? (s.lz77Tiles ? kTilesLz : kTiles) : 0);
    cart.Put32(addr + 8, kPalette);
    cart.Put32(addr + 12, table);
    cart.Put32(addr + 16, s.maps2 ? table : 0);
    cart.Put32(addr + 20, s.maps3 ? table : 0);
    // An override replaces both sizes; zero keeps the default. For compressed tiles this is the
    // unpacked size.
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
    // Bit 0 marks compressed tiles and bit 1 compressed maps, so both together give 3.
    cart.Put8(addr + 46, uint8_t((s.lz77Tiles ? 1 : 0) | (s.lz77Maps ? 2 : 0)));
}

// Lays out the header, its four tables and the sprites' data in one stretch from addr. The gaps
// between the tables set the limits: 12 sprites fit in the tile and palette tables (0x60 bytes at
// 8 each), and 61 placements of 12 bytes fit before the data at 0x400.
void PutStoryMapObjects(SyntheticCart& cart, uint32_t addr, const std::vector<StoryMapObject>& placements) {
    const uint32_t tileRes = addr + 0x20, palRes = addr + 0x80, sprites = addr + 0xE0, places = addr + 0x120;
    const uint32_t data = addr + 0x400;  // per sprite: 128 bytes of tiles, 32 of palette, a frame
    for (uint32_t s = 0; s < EVENT_MAP_OBJECT_SPRITES; s++) {
        // 128 bytes of tiles and 32 of palette end at 0xA0, where the 8-byte frame goes; the 0xC0
        // stride leaves room after it.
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
    if (!cart.Get32(AssetAddr(ASSET_COMMON_OBJ_PALETTE))) PutPalette16(cart, AssetAddr(ASSET_COMMON_OBJ_PALETTE), 0);
    for (uint32_t c = 0; c < 16; c++) cart.Put16(AssetAddr(ASSET_EVT_SILHOUETTE_PALETTE) + 2 * c, 0);
    // This has to run before PutMessageAssets, which clears tile 0 again for the blank map
    // entries.
    PutTilePattern(cart, AssetAddr(ASSET_MSGWIN_TILES), 1280, 1);
    PutPalette16(cart, AssetAddr(ASSET_MSGWIN_PALETTE), 0x4000);
    PutEffects(cart);
    PutMessageAssets(cart);
    // The effect tasks' art: per set 8 animations of two 16x16 frames.
    for (uint32_t n = 0; n < EVT_FX_ART_COUNT; n++) {
        PutTilePattern(cart, EVT_FX_TILES_ADDR(n), 256, uint8_t(2 + n));
        PutPalette16(cart, EVT_FX_PALETTE_ADDR(n), uint16_t(0x0100 * n));
        // Both frames show tile 0 and differ only in address. They sit at 0x600 in the set, beyond
        // the header at 0x400 that all its animations share.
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

SyntheticCart MakeStoryCart() {
    SyntheticCart cart = MakeBattleCart();
    PutStoryAssets(cart);
    // Events with a zero address have no background and are skipped.
    for (uint32_t id = 0; id < EVENT_COUNT; id++)
        if (gEventBackgroundDefs[id]) PutStoryBackground(cart, gEventBackgroundDefs[id], StoryBgSpec{});
    return cart;
}

const SyntheticCart& StoryCart() {
    // Built on first use and then shared by all callers, hence const; a test that needs changes
    // takes its own from MakeStoryCart.
    static const SyntheticCart cart = MakeStoryCart();
    return cart;
}
