#include "deck_cart.h"

#include <cstddef>
#include <vector>

#include "asset_addresses.h"
#include "card/card_def.h"

namespace {

constexpr uint16_t DeckDialogRgb(int r, int g, int b) { return uint16_t(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }

// Tiles of the box: a 16-tile fill block, then the edges and corners.
enum : uint16_t {
    DLG_TILE_FILL = 0,
    DLG_TILE_TOP = 16,
    DLG_TILE_BOTTOM = 20,
    DLG_TILE_LEFT = 24,
    DLG_TILE_RIGHT = 28,
    DLG_TILE_CORNERS = 32,  // top left, top right, bottom left, bottom right
    DLG_TILE_COUNT = 36,
};

// One tile whose pixel (x, y) is colour `at(x, y)`.
template <typename F>
void DeckDialogTile(std::vector<uint8_t>& tiles, uint16_t tile, F at) {
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            uint8_t& b = tiles[size_t(tile) * 32 + size_t(y) * 4 + size_t(x) / 2];
            b = uint8_t(b | (at(x, y) & 15) << ((x & 1) * 4));
        }
}

// A two-pixel border round the fill.
uint8_t DeckDialogPixel(bool edge) { return edge ? kDeckDialogBorderIndex : kDeckDialogFillIndex; }

std::vector<uint8_t> DeckDialogTiles() {
    std::vector<uint8_t> t(3072, 0);
    for (uint16_t i = 0; i < 16; i++) DeckDialogTile(t, i, [](int, int) { return kDeckDialogFillIndex; });
    for (uint16_t i = 0; i < 4; i++) {
        DeckDialogTile(t, uint16_t(DLG_TILE_TOP + i), [](int, int y) { return DeckDialogPixel(y < 2); });
        DeckDialogTile(t, uint16_t(DLG_TILE_BOTTOM + i), [](int, int y) { return DeckDialogPixel(y >= 6); });
        DeckDialogTile(t, uint16_t(DLG_TILE_LEFT + i), [](int x, int) { return DeckDialogPixel(x < 2); });
        DeckDialogTile(t, uint16_t(DLG_TILE_RIGHT + i), [](int x, int) { return DeckDialogPixel(x >= 6); });
    }
    DeckDialogTile(t, DLG_TILE_CORNERS + 0, [](int x, int y) { return DeckDialogPixel(x < 2 || y < 2); });
    DeckDialogTile(t, DLG_TILE_CORNERS + 1, [](int x, int y) { return DeckDialogPixel(x >= 6 || y < 2); });
    DeckDialogTile(t, DLG_TILE_CORNERS + 2, [](int x, int y) { return DeckDialogPixel(x < 2 || y >= 6); });
    DeckDialogTile(t, DLG_TILE_CORNERS + 3, [](int x, int y) { return DeckDialogPixel(x >= 6 || y >= 6); });
    return t;
}

// The box's pieces, none overlapping: 176 x 64 from (-88, -32).
std::vector<SpritePiece> DeckDialogPieces() {
    constexpr int kLeft = -88, kTop = -32, kRight = 80, kBottom = 24;
    std::vector<SpritePiece> p;
    p.push_back({kLeft, kTop, 0, 0, DLG_TILE_CORNERS + 0});
    p.push_back({kRight, kTop, 0, 0, DLG_TILE_CORNERS + 1});
    p.push_back({kLeft, kBottom, 0, 0, DLG_TILE_CORNERS + 2});
    p.push_back({kRight, kBottom, 0, 0, DLG_TILE_CORNERS + 3});
    for (int i = 0; i < 5; i++) {
        const int x = kLeft + 8 + 32 * i;
        p.push_back({x, kTop, 1, 1, DLG_TILE_TOP});        // 32 x 8
        p.push_back({x, kBottom, 1, 1, DLG_TILE_BOTTOM});  // 32 x 8
        p.push_back({x, kTop + 8, 0, 2, DLG_TILE_FILL});   // 32 x 32
        p.push_back({x, kTop + 40, 1, 2, DLG_TILE_FILL});  // 32 x 16
    }
    for (auto [x, tile] : {std::pair{kLeft, DLG_TILE_LEFT}, std::pair{kRight, DLG_TILE_RIGHT}}) {
        p.push_back({x, kTop + 8, 2, 1, tile});   // 8 x 32
        p.push_back({x, kTop + 40, 2, 0, tile});  // 8 x 16
    }
    return p;
}

void PutDeckDialogFrame(SyntheticCart& cart, uint32_t at, const std::vector<SpritePiece>& pieces) {
    cart.Put16(at, uint16_t(pieces.size()));
    uint32_t p = at + 2;
    for (const SpritePiece& c : pieces) {
        cart.Put16(p, uint16_t((c.y & 0xFF) | c.shape << 14));
        cart.Put16(p + 2, uint16_t((c.x & 0x1FF) | c.size << 14));
        cart.Put16(p + 4, uint16_t(c.tile));
        p += 6;
    }
}

}  // namespace

void PutDeckDialogArt(SyntheticCart& cart) {
    // Colours 1 and 2 only: the palette is the message windows' hand cursor's too.
    cart.Put16(AssetAddr(ASSET_DIALOG_BOX_PALETTE) + 2, DeckDialogRgb(248, 248, 248));
    cart.Put16(AssetAddr(ASSET_DIALOG_BOX_PALETTE) + 4, DeckDialogRgb(40, 24, 8));
    const std::vector<uint8_t> tiles = DeckDialogTiles();
    cart.PutBytes(AssetAddr(ASSET_DIALOG_BOX_TILES), tiles.data(), tiles.size());
    // One frame; the table's first entry leads to it.
    const uint32_t table = AssetAddr(ASSET_DIALOG_BOX_FRAMES);
    cart.Put32(table, table + 0x40);
    PutDeckDialogFrame(cart, table + 0x40, DeckDialogPieces());
    PutDeckHandFrames(cart);
}

void PutDeckHandFrames(SyntheticCart& cart) {
    // The menu's other sprites' table is a placeholder row with room after
    // it; the frame lies there. The hand's own table at the dump's address
    // ends where its animation table starts.
    const uint32_t sprites = AssetAddr(ASSET_DECK_MENU_SPRITE_FRAMES), frame = sprites + 0x100;
    cart.PutSpriteFrame(frame, {{0, 0, 0, 0, 0}});
    for (uint32_t i = 0; i < kDeckHandFrames; i++) cart.Put32(sprites + 4 * i, frame);
    const uint32_t hand = AssetAddr(ASSET_HAND_CURSOR_FRAMES);
    if (cart.Get32(hand)) return;
    const uint32_t anims = AssetAddr(ASSET_HAND_CURSOR_ANIMS);
    const uint32_t entries = anims > hand && anims < hand + 4 * kDeckHandFrames ? (anims - hand) / 4 : kDeckHandFrames;
    for (uint32_t i = 0; i < entries; i++) cart.Put32(hand + 4 * i, frame);
}

void PutTestCartCardCosts(SyntheticCart& cart, uint32_t catalog) {
    // Every row of a group carries the group's cost.
    for (auto [group, cost] : {std::pair{18u, 25}, std::pair{20u, 30}})
        for (uint32_t i = 10 * group; i < 10 * group + 10; i++)
            cart.Put16(catalog + uint32_t(i * sizeof(CardDef) + offsetof(CardDef, cpCost)), uint16_t(cost));
}
