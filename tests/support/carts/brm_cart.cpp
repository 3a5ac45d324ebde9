/*
 * Writes the map, the player and the sprite families at the addresses the game's tables name. A
 * family's table of graphics points at sprite frames and its table of rows at animation records,
 * and PutFamily lays both out from a list of CartRow, behind the family's tiles. The callers
 * differ in the tiles, palettes and rows they hand it; the player has a writer of its own, because
 * its tables come from a descriptor for each row and column. PutBrmCart writes everything,
 * PutBrmBrambleCart only the bramble and the lures.
 */
#include "brm_cart.h"

#include <vector>

#include "asset_addresses.h"
#include "brm_art.h"
#include "brm_keldan_anims.h"

namespace {

constexpr int kBlocksW = 16, kBlocksH = 9;
constexpr uint32_t kBlockBytes = 32 * 32 * 2;

// The upper bounds are exclusive, so two areas that share an edge do not both claim the tile
// there.
bool Inside(const BrmCartArea& a, int32_t x, int32_t y) { return x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1; }

// One 8x8 tile in 4-bit colour: `a` with a frame of `b`, so scrolling shows.
void PutTile(SyntheticCart& cart, uint32_t addr, uint8_t a, uint8_t b) {
    for (uint32_t row = 0; row < 8; row++)
        for (uint32_t col = 0; col < 8; col += 2) {
            // A byte holds two pixels, the left one in the low nibble. Only left pixels can take
            // `b`, which gives a full line down column 0 and every second pixel along the top row.
            uint8_t left = (row == 0 || col == 0) ? b : a;
            cart.Put8(addr + row * 4 + col / 2, uint8_t(left | (a << 4)));
        }
}

void PutMap(SyntheticCart& cart) {
    uint32_t tiles = AssetAddr(ASSET_BRM_BG3_TILES);
    PutTile(cart, tiles + 32 * kBrmCartWalkTile, 1, 2);
    PutTile(cart, tiles + 32 * kBrmCartBlockedTile, 3, 4);
    PutTile(cart, tiles + 32 * kBrmCartExitTile, 5, 6);
    const uint16_t colours[7] = {0, 0x1B6A, 0x1249, 0x2D4A, 0x1CE7, 0x7FE0, 0x6F60};
    for (uint32_t i = 0; i < 7; i++) cart.Put16(AssetAddr(ASSET_BRM_BG3_PALETTE) + 2 * i, colours[i]);
    // The map animation: 4 frames 0x400 apart, 0x240 bytes (18 tiles) each, in plain colours.
    for (uint32_t f = 0; f < 4; f++) {
        // Frame f is solid in colour 7 + f, past the seven colours of the still tiles: frame 3 is
        // colour 10, bytes of 0xAA.
        cart.Put16(AssetAddr(ASSET_BRM_BG3_PALETTE) + 2 * (7 + f), kBrmCartAnimColours[f]);
        for (AssetId id : {ASSET_BRM_MAPANIME0_TILES, ASSET_BRM_MAPANIME1_TILES})
            for (uint32_t i = 0; i < 0x240; i++) cart.Put8(AssetAddr(id) + 0x400 * f + i, uint8_t((7 + f) * 0x11));
    }
    // BG3's blocks; BG1's and BG2's stay blank (tile 0).
    uint32_t blocks = AssetAddr(ASSET_BRM_MAP_BLOCKS);
    for (int by = 0; by < kBlocksH; by++)
        for (int bx = 0; bx < kBlocksW; bx++) {
            uint32_t block = blocks + kBlockBytes * uint32_t(by * kBlocksW + bx);
            for (int ty = 0; ty < 32; ty++)
                for (int tx = 0; tx < 32; tx++) {
                    // The areas are tested in pixels at the tile's top left corner. Later tests
                    // overwrite earlier ones, so where areas overlap an exit wins over an animated
                    // tile, and that over a blocked one.
                    int32_t x = bx * 256 + tx * 8, y = by * 256 + ty * 8;
                    uint16_t tile = kBrmCartWalkTile;
                    if (Inside(kBrmCartBlocked, x, y)) tile = kBrmCartBlockedTile;
                    // Eight tiles in a row across, then again from the first: x = 264 is column 33
                    // and takes the second of them.
                    if (Inside(kBrmCartAnimated, x, y)) tile = uint16_t(kBrmCartAnimTile + (x / 8) % 8);
                    if (Inside(kBrmCartUpperExit, x, y) || Inside(kBrmCartLowerExit, x, y)) tile = kBrmCartExitTile;
                    cart.Put16(block + 2 * uint32_t(ty * 32 + tx), tile);
                }
        }
}

// Each column's family: one 16x32 sprite frame, the rows as animation ids.
void PutPlayer(SyntheticCart& cart) {
    uint32_t palette = AssetAddr(ASSET_BRM_KELDAN_PALETTE);
    for (uint32_t i = 1; i < 16; i++) cart.Put16(palette + 2 * i, uint16_t(0x001F | (i << 5) | (i << 10)));
    for (int column = 0; column < BRM_KELDAN_ANIM_COLUMNS; column++) {
        // Row 0's descriptor stands for the whole column when tiles and the frame are written, so
        // one 16x32 picture (8 tiles, 256 bytes) serves each row; only the records differ.
        const BrmAnimDesc& d = gBrmKeldanAnimDescs[0][column];
        for (uint32_t i = 0; i < 256; i++) cart.Put8(d.tiles + i, uint8_t(0x77 + 0x11 * (i / 64)));
        uint32_t cursor = d.tiles + 0x200;  // the family's records
        uint32_t frame = cursor;
        cart.PutSpriteFrame(frame, {{-8, -32, 2, 2, 0}});  // tall, 16x32
        cart.Put32(d.frames, frame);
        cursor += 8;
        for (int row = 0; row < BRM_KELDAN_ANIM_ROWS; row++) {
            const BrmAnimDesc& r = gBrmKeldanAnimDescs[row][column];
            uint16_t n = kBrmKeldanCartFrames[row];
            cart.Put16(cursor, 8);
            cart.Put16(cursor + 2, 32);
            cart.Put16(cursor + 4, n);
            for (uint16_t i = 0; i < n; i++) {
                cart.Put16(cursor + 6 + 4 * i, 0);
                cart.Put16(cursor + 8 + 4 * i, kBrmKeldanCartFrameTime);
            }
            cart.Put32(r.anims + 4 * r.animId, cursor);
            // A record takes 6 + 4n bytes, which is never a multiple of 4, so rounding up adds 2:
            // one frame uses 10 bytes and the next record starts at 12.
            cursor = (cursor + 6 + 4 * n + 3) & ~3u;
        }
    }
}

// A family's sprite frames and rows in the one layout (data/brm_art.h):
// `graphics` square frames of `size` pixels, then the rows, written from
// `records` on.
struct CartRow {
    // The slot in the family's table of rows, not the position in the list, so rows may come in
    // any order and leave gaps.
    uint16_t id;
    std::vector<uint16_t> gfx;
    uint16_t frameTime;
};

void PutFamily(SyntheticCart& cart, uint32_t family, uint16_t size, uint32_t graphics, const std::vector<CartRow>& rows,
               uint32_t records) {
    uint32_t base = BrmFamilyAddr(family), cursor = records;
    for (uint32_t g = 0; g < graphics; g++, cursor += 8) {
        // The square is centred on x and stands on the origin: size 16 starts at (-8, -16), size
        // 32 at (-16, -32).
        cart.PutSpriteFrame(cursor, {{-(size / 2), -size, 0, size == 32 ? 2 : 1, 0}});  // square, 16 or 32 wide
        cart.Put32(base + 4 * g, cursor);
    }
    for (const CartRow& r : rows) {
        uint16_t n = uint16_t(r.gfx.size());
        cart.Put16(cursor, uint16_t(size / 2));
        cart.Put16(cursor + 2, size);
        cart.Put16(cursor + 4, n);
        for (uint16_t i = 0; i < n; i++) {
            cart.Put16(cursor + 6 + 4 * i, r.gfx[i]);
            cart.Put16(cursor + 8 + 4 * i, r.frameTime);
        }
        cart.Put32(BrmFamilyAnims(family) + 4 * r.id, cursor);
        cursor = (cursor + 6 + 4 * n + 3) & ~3u;
    }
}

std::vector<uint16_t> Frames(uint16_t n, uint16_t first = 0) {
    std::vector<uint16_t> g;
    for (uint16_t i = 0; i < n; i++) g.push_back(uint16_t(first + i));
    return g;
}

// Four 16x16 graphics; rows 0-7 of graphics 0-3 in turn.
void PutFriendFamilies(SyntheticCart& cart) {
    for (uint32_t family = 0; family < BRM_FAMILY_BRAMBLE; family++) {
        for (uint32_t i = 1; i < 16; i++) cart.Put16(BrmFamilyPalette(family, 0) + 2 * i, uint16_t(0x03E0 | i));
        for (uint32_t i = 0; i < 128; i++) cart.Put8(BrmFamilyTiles(family) + i, uint8_t(0x11 * (1 + family % 15)));
        // Rows 2 and 3 of these two families have a frame count of their own; the other rows share
        // the common one.
        bool hopper = family == BRM_FAMILY_BOUNDER || family == BRM_FAMILY_KIP;
        std::vector<CartRow> rows;
        for (uint16_t row = 0; row < 8; row++) {
            uint16_t n = hopper && (row == 2 || row == 3) ? kBrmHopCartFrames : kBrmFriendCartFrames;
            std::vector<uint16_t> gfx;
            // Only four graphics exist, so longer rows wrap round to the first.
            for (uint16_t i = 0; i < n; i++) gfx.push_back(uint16_t(i % 4));
            rows.push_back({row, gfx, kBrmFriendCartFrameTime});
        }
        PutFamily(cart, family, 16, 4, rows, BrmFamilyTiles(family) + 0x1D80);  // past the largest tiles
    }
}

// Each family: two palettes (normal, warning), 16x16 graphics over one block
// of tiles and rows of the graphics in turn.
void PutDecorArt(SyntheticCart& cart) {
    for (uint32_t family = BRM_ART_SHADOW; family < BRM_FAMILY_COUNT; family++) {
        uint32_t id = family - BRM_ART_SHADOW;
        for (uint32_t i = 1; i < 16; i++) {
            // Red rises by 2 and blue falls by 1 with each entry, so all fifteen colours differ:
            // entry 1 is 0x7802. The second palette is plain red, which makes a switch between the
            // two easy to see.
            cart.Put16(BrmFamilyPalette(family, 0) + 2 * i, uint16_t((i << 1) | ((31 - i) << 10)));
            cart.Put16(BrmFamilyPalette(family, 1) + 2 * i, 0x001F);
        }
        // Each of the four tiles gets its own colour, and the remainder keeps it within 1-15: id
        // 13 gives 14, 15, 1, 2.
        for (uint32_t i = 0; i < 128; i++)
            cart.Put8(BrmFamilyTiles(family) + i, uint8_t(0x11 * (1 + (id + i / 32) % 15)));
        std::vector<CartRow> rows;
        for (uint16_t row = 0; row < kBrmArtCartRows; row++)
            rows.push_back({row, Frames(kBrmArtCartRowFrames), kBrmArtCartFrameTime});
        PutFamily(cart, family, 16, kBrmArtCartStills, rows, BrmFamilyTiles(family) + BRM_ART_TILE_BYTES);
    }
}

// Patterned tiles so pictures show; sixteen graphics of `size` (32 or 16) pixels.
void PutBigFamily(SyntheticCart& cart, uint32_t family, uint32_t tileBytes, const std::vector<CartRow>& rows,
                  uint16_t size = 32) {
    // Both nibbles stay within 1-15, so no pixel is transparent: tile 0 is 0x12, tile 13 is 0xEF,
    // and tile 14 starts over. A fifteenth step would give 0x100, which is 0 in a byte.
    for (uint32_t i = 0; i < tileBytes; i++)
        cart.Put8(BrmFamilyTiles(family) + i, uint8_t(0x12 + 0x11 * ((i / 32) % 14)));
    PutFamily(cart, family, size, 16, rows, BrmFamilyTiles(family) + tileBytes);
}

void PutBramble(SyntheticCart& cart) {
    std::vector<CartRow> rows;
    // The longest action has 16 frames, just as many as the graphics PutBigFamily writes; a longer
    // one would name a graphic without a frame.
    for (uint16_t action = 0; action < 40; action++)
        for (uint16_t column = 0; column < 8; column++)
            rows.push_back(
                {BRM_BRAMBLE_ROW(action, column), Frames(kBrmBrambleCartFrames[action]),
                 action == 19 /* stump jump */ ? kBrmBrambleCartStumpJumpFrameTime : kBrmBrambleCartFrameTime});
    for (uint16_t body = 0; body < 5; body++)
        for (uint16_t head = 0; head < 5; head++)
            rows.push_back({BRM_BRAMBLE_HEAD_ROW(body, head), {0}, kBrmBrambleCartFrameTime});
    PutBigFamily(cart, BRM_FAMILY_BRAMBLE, BRM_BRAMBLE_TILE_BYTES, rows);
    for (uint32_t p = 0; p < BRM_BRAMBLE_PALETTE_COUNT; p++)
        for (uint32_t i = 1; i < 16; i++)
            cart.Put16(BrmFamilyPalette(BRM_FAMILY_BRAMBLE, p) + 2 * i, BrmBrambleCartColour(p, i));
}

void PutLures(SyntheticCart& cart) {
    for (uint32_t family = BRM_LURE_ART_TRAP; family < BRM_ART_SHADOW; family++) {
        uint32_t kind = family - BRM_LURE_ART_TRAP;
        std::vector<CartRow> rows;
        if (family == BRM_LURE_ART_HONEY) {
            // Graphic 0 is kept for row 3, so the three moving rows run over graphics 1 to 13.
            for (uint16_t r = 0; r < 3; r++) rows.push_back({r, Frames(13, 1), kBrmLureCartFrameTime});
            rows.push_back({3, {0}, kBrmLureCartFrameTime});
        } else if (family == BRM_LURE_ART_PILE) {
            // Odd stages are the ones with several frames; even stages hold graphic 0.
            for (uint16_t stage = 0; stage < 8; stage++)
                rows.push_back({stage, Frames(stage & 1 ? kBrmPileCartHitFrames : 1), kBrmLureCartFrameTime});
        } else {
            rows.push_back({0, Frames(2), kBrmLureCartFrameTime});
        }
        // The trap and the pit load 256 bytes of tiles: their graphics are 16x16.
        const bool small = family == BRM_LURE_ART_TRAP || family == BRM_LURE_ART_PIT;
        PutBigFamily(cart, family, 1024, rows, small ? 16 : 32);
        // 0x421 adds one to each of the three channels, and the mask keeps the sum within 15 bits.
        // Red can carry into green: kind 1, entry 1 gives 0x0440.
        for (uint32_t i = 1; i < 16; i++)
            cart.Put16(BrmFamilyPalette(family, 0) + 2 * i, uint16_t((0x1F * kind + 0x421 * i) & 0x7FFF));
    }
}

}  // namespace

// Walk rows show graphics 0-9 (steps on 3 and 9, the trip roll on 8).
const uint16_t kBrmBrambleCartFrames[40] = {1, 4, 1, 10, 10, 4, 4, 10, 1, 1, 1, 1, 1, 1, 1, 1, 6, 11, 16, 8,
                                            6, 6, 2, 3,  1,  3, 2, 3,  3, 2, 3, 2, 3, 6, 6, 6, 4, 4,  2,  2};

// Can be called without PutBrmCart when a test needs no map, player or other families.
void PutBrmBrambleCart(SyntheticCart& cart) {
    PutBramble(cart);
    PutLures(cart);
}

void PutBrmCart(SyntheticCart& cart) {
    PutMap(cart);
    PutPlayer(cart);
    PutFriendFamilies(cart);
    PutDecorArt(cart);
    PutBrmBrambleCart(cart);
}
