/*
 * Paints placeholder art for the world tower screens straight into a cartridge, at the addresses
 * AssetAddr gives. Plain colours and simple patterns stand in for pictures, so that boxes, labels,
 * icons and frames can be told apart on screen. Background tiles and maps are built in vectors and
 * copied over whole, while palettes, glyphs and sprites are written piece by piece. The maps refer
 * to tiles by the WORLD_TILE_ numbers, so tiles and maps must change together.
 */
#include "world_cart.h"

#include <vector>

#include "asset_addresses.h"
#include "box_art.h"
#include "menu_anim_cart.h"

namespace {

constexpr uint32_t kFrames = 0x09570000u;  // frame records, 0x10 apart
constexpr uint32_t kMapWords = 32 * 20;

// A frame of one 32x32 piece at (-16, -16) from tile `tile` on.
uint32_t Frame(SyntheticCart& cart, uint32_t at, int tile) {
    // Shape 0 with size 2 is a 32x32 square, which takes 16 tiles of 32 bytes. The record is 8
    // bytes long, within the 0x10 spacing of kFrames.
    cart.PutSpriteFrame(at, {{-16, -16, 0, 2, tile}});
    // Returns the record's start, not its end, so that callers can store it in a frame table
    // directly.
    return at;
}

void PutMap(SyntheticCart& cart, AssetId id, uint32_t offset, const std::vector<uint16_t>& m) {
    // `offset` counts bytes, while the map's size counts halfwords, hence the doubling.
    cart.PutBytes(AssetAddr(id) + offset, m.data(), 2 * m.size());
}

void Fill(SyntheticCart& cart, uint32_t at, uint32_t size, uint8_t byte) {
    for (uint32_t i = 0; i < size; i++) cart.Put8(at + i, byte);
}

}  // namespace

void PutWorldTowerArt(SyntheticCart& cart) {
    // Bank 0 backdrop greys, banks 1-3 boxes, bank 4 the detail panel.
    for (uint32_t b = 0; b < 16; b++)
        for (uint32_t c = 1; c < 16; c++)
            cart.Put16(AssetAddr(ASSET_WORLD_TOWER_BG_PALETTE) + 32 * b + 2 * c, uint16_t(0x0421 * (c + b) & 0x7FFF));
    // Must follow the loop above, which gives colour 1 of these banks a grey.
    for (uint32_t b = 1; b < 4; b++) cart.Put16(AssetAddr(ASSET_WORLD_TOWER_BG_PALETTE) + 32 * b + 2, kWorldBoxFill[b]);
    std::vector<uint8_t> tiles(27584, 0);
    PaintBoxTiles(tiles, WORLD_TILE_BOX, {5, 6, 1, 4});
    for (uint32_t i = 0; i < 32; i++) {
        // One byte holds two pixels, so 0x77 paints both in colour 7.
        tiles[WORLD_TILE_LABEL * 32 + i] = 0x77;
        tiles[WORLD_TILE_TITLE * 32 + i] = 0x88;
    }
    cart.PutBytes(AssetAddr(ASSET_WORLD_TOWER_BG_TILES), tiles.data(), tiles.size());

    std::vector<uint16_t> plain(1024);
    // Alternates tiles 20 and 21 like a chessboard: adding the row number shifts every second row
    // by one cell.
    for (uint32_t i = 0; i < plain.size(); i++) plain[i] = uint16_t(WORLD_TILE_BOX + ((i / 32 + i) & 1));
    PutMap(cart, ASSET_WORLD_TOWER_PLAIN_MAP, 0, plain);
    std::vector<uint16_t> title = plain;
    // 64 entries are the top two rows of the 32-wide map.
    for (uint32_t i = 0; i < 64; i++) title[i] = WORLD_TILE_TITLE;
    for (uint32_t lang = 0; lang < 5; lang++) PutMap(cart, ASSET_WORLD_TOWER_TITLE_MAPS, 2048 * lang, title);
    std::vector<uint16_t> base(kMapWords, 0);
    PutMap(cart, ASSET_WORLD_TOWER_BASE_MAP, 0, base);

    // The box at (0, 0); connectors at their source rectangles.
    std::vector<uint16_t> boxes(kMapWords, 0);
    DrawBox(boxes, WORLD_TILE_BOX, 0, 0, 6, 3, 1);
    // Width and height come before the position: the first entry covers cells (20, 2) and (21, 2).
    struct Rect {
        int w, h, x, y;
    } rects[] = {{2, 1, 20, 2}, {2, 5, 0, 13}, {2, 5, 3, 13}, {4, 6, 6, 13}};
    for (const Rect& r : rects)
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++)
                boxes[size_t(y) * 32 + x] = uint16_t((int(WORLD_TILE_BOX) + int(BOX_FILL)) | 1 << 12);
    PutMap(cart, ASSET_WORLD_TOWER_BOX_MAP, 0, boxes);
    for (uint32_t i = 0; i < 2 * 13 * 4; i++)
        cart.Put16(AssetAddr(ASSET_WORLD_TOWER_LABEL_MAP) + 2 * i, WORLD_TILE_LABEL | 1 << 12);

    // Floor number glyphs: entry e of every set in colour e % 7 + 1.
    for (uint32_t set = 0; set < 8; set++)
        for (uint32_t e = 0; e < 14; e++)
            Fill(cart, AssetAddr(ASSET_WORLD_TOWER_FLOOR_GLYPHS) + set * 3584 + 256 * e, 256,
                 uint8_t(0x11 * (e % 7 + 1)));

    std::vector<uint16_t> panel(1024, 0);
    DrawBox(panel, WORLD_TILE_BOX, 1, 5, 28, 18, 4);
    PutMap(cart, ASSET_WORLD_INSPECT_PANEL_MAPS, 0, panel);

    // Icons: world w in colour w % 15 + 1 of its own palette.
    for (uint32_t w = 1; w < 14; w++) {
        // Each icon has 0x400 bytes: the palette at 0, its frame record at 0x20 and 512 bytes of
        // tiles from 0x100.
        const uint32_t at = AssetAddr(ASSET_WORLD_ICON_ART) + 0x400 * w;
        // The sum passes 15 bits for the higher worlds, so the mask keeps bit 15 clear.
        for (uint32_t c = 1; c < 16; c++) cart.Put16(at + 2 * c, uint16_t(0x1084 * w + 0x0421 * c) & 0x7FFF);
        Frame(cart, at + 0x20, 0);
        Fill(cart, at + 0x100, 512, uint8_t(0x11 * (w % 15 + 1)));
    }

    // The sheet: 512-byte blocks in colours 1-7; frames over them.
    for (uint32_t b = 0; b < 8192; b++)
        cart.Put8(AssetAddr(ASSET_WORLD_TOWER_SPRITE_TILES) + b, uint8_t(0x11 * ((b / 512) % 7 + 1)));
    // 0x0421 adds one step to red, green and blue alike; 0x2000 adds 8 to blue, which tints the
    // greys.
    for (uint32_t c = 1; c < 16; c++)
        cart.Put16(AssetAddr(ASSET_WORLD_TOWER_SPRITE_PALETTE) + 2 * c, uint16_t(0x2000 + 0x0421 * c));
    for (uint32_t i = 0; i < 15; i++)
        cart.Put32(AssetAddr(ASSET_WORLD_TOWER_FRAMES) + 4 * i, Frame(cart, kFrames + 0x10 * i, int(16 * (i % 8))));
    // Highlight, arrow and marker alternate with the next block's colour.
    for (uint16_t a = 0; a < 3; a++) {
        // The alternates take frame entries 15-17, right after the 15 above. For `a` = 0, frame 0
        // shows tile 0 and frame 15 shows tile 16.
        const uint16_t alt = uint16_t(15 + a);
        cart.Put32(AssetAddr(ASSET_WORLD_TOWER_FRAMES) + 4 * alt, Frame(cart, kFrames + 0x10 * alt, int(16 * (a + 1))));
        PutMenuAnim(cart, AssetAddr(ASSET_WORLD_TOWER_ANIMS), a, kFrames + 0x800 + 0x10 * a, a, alt);
    }
}
