#include "hall_cart.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gba_compress.h"
#include "map/fld_lockon.h"

namespace {

constexpr uint32_t kRecords[6] = {0x09833664u, 0x0983370Cu, 0x098337C0u, 0x09833868u, 0x098338F8u, 0x0983394Cu};
constexpr uint32_t kPalette = 0x09EF0000u;
constexpr uint32_t kRawTiles = 0x09EF0100u;
constexpr uint32_t kLzTiles = 0x09EF0200u;
constexpr uint32_t kCellTypes = 0x09EF1000u;
constexpr uint32_t kGimmicks = 0x09EF1400u;
constexpr uint32_t kColliders = 0x09EF1500u;
constexpr uint32_t kBlockTables = 0x09EF1800u;  // 24 bytes per layer kind
constexpr uint32_t kBlocks = 0x09EF2000u;
constexpr uint32_t kEnd = 0x09EF8000u;
constexpr uint32_t kCursorFrame = 0x09EF8000u;  // the lock-on cursor's sprite frame and animation
constexpr uint32_t kCursorAnim = 0x09EF8010u;
constexpr int kBlockCount = kHallWidth * kHallHeight;

constexpr uint16_t HallRgb(int r, int g, int b) { return uint16_t(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }

// The halls' colours: two stones (mortar, face, lit edge, shaded edge), the
// rail's four shades, moss and a glint.
constexpr uint16_t kColours[16] = {
    0,
    HallRgb(40, 34, 36),
    HallRgb(104, 88, 80),
    HallRgb(144, 124, 108),
    HallRgb(76, 64, 60),
    HallRgb(30, 32, 44),
    HallRgb(72, 82, 108),
    HallRgb(108, 120, 150),
    HallRgb(52, 60, 82),
    HallRgb(232, 200, 136),
    HallRgb(192, 152, 88),
    HallRgb(152, 112, 60),
    HallRgb(104, 72, 36),
    HallRgb(60, 92, 52),
    HallRgb(96, 136, 72),
    HallRgb(248, 240, 216),
};

// Eight 4-bit tiles: empty, bricks in the two stones (the first with moss),
// the rail: lit on top, shaded below, with a rivet; then the stairs: a step
// (lit tread, shaded riser), a stone stringer and a quarter of the landing
// (its rim on the top and left).
enum : uint16_t { kStep = 4, kStringer = 5, kLanding = 6 };
constexpr uint16_t kFlipX = 0x400, kFlipY = 0x800;

std::vector<uint8_t> Tiles() {
    std::vector<uint8_t> t(256, 0);
    auto put = [&](int tile, int x, int y, int v) { SetTilePixel(t, size_t(tile), 1, x, y, v); };
    for (int stone = 0; stone < 2; stone++)
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                const int first = 1 + 4 * stone;  // mortar, face, lit, shaded
                const bool mortar = y % 4 == 3 || x == (y < 4 ? 7 : 3);
                const int v = mortar ? first : y % 4 == 0 ? first + 2 : y % 4 == 2 ? first + 3 : first + 1;
                put(1 + stone, x, y, v);
            }
    put(1, 1, 2, 13), put(1, 2, 2, 14), put(1, 5, 6, 13);
    static const int kRail[8] = {9, 10, 10, 11, 11, 12, 12, 1};
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) put(3, x, y, kRail[y]);
    put(3, 3, 3, 15), put(3, 4, 4, 12);
    static const int kStepRows[8] = {15, 9, 9, 10, 10, 11, 12, 1};
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            put(kStep, x, y, kStepRows[y]);
            put(kStringer, x, y, x == 0 || x == 7 ? 1 : x < 3 ? 3 : 4);
            put(kLanding, x, y, y == 0 || x == 0 ? 15 : y == 1 || x == 1 ? 9 : 10);
        }
    return t;
}

// A stair at a point of the hall (8.8) as map entries: a landing of 2 x 2
// tiles centred on the point, three steps down from it toward the front, a
// stringer on either side.
struct StairCell {
    int col, row;
    uint16_t entry;
};

std::vector<StairCell> StairCells(int32_t x, int32_t y) {
    const int c = x >> 11, r = y >> 11;  // the tile whose top-left corner is the point
    std::vector<StairCell> cells = {{c - 1, r - 1, kLanding},
                                    {c, r - 1, uint16_t(kLanding | kFlipX)},
                                    {c - 1, r, uint16_t(kLanding | kFlipY)},
                                    {c, r, uint16_t(kLanding | kFlipX | kFlipY)}};
    for (int row = r - 1; row <= r + 3; row++) {
        cells.push_back({c - 2, row, kStringer});
        cells.push_back({c + 1, row, kStringer});
        if (row > r) cells.push_back({c - 1, row, kStep}), cells.push_back({c, row, kStep});
    }
    return cells;
}

// One 32 x 32 block of a layer: BG3 a checker of tiles 1 and 2 by block with
// the stairs drawn over it where they fall into the block (block `slot` of
// the map), BG2 a band of tile 3 on row 4, BG1 a band of tile 3 on row 28.
std::vector<uint8_t> Block(int layer, int index, int slot = 0, const std::vector<StairCell>& stairs = {}) {
    std::vector<uint8_t> b(2048, 0);
    auto set = [&](int row, int col, uint16_t e) {
        b[size_t(row * 32 + col) * 2] = uint8_t(e);
        b[size_t(row * 32 + col) * 2 + 1] = uint8_t(e >> 8);
    };
    for (int row = 0; row < 32; row++)
        for (int col = 0; col < 32; col++) {
            uint16_t e = 0;
            if (layer == 3) e = uint16_t(((row / 8 + col / 8 + index) & 1) ? 1 : 2);
            if (layer == 2 && row == 4) e = 3;
            if (layer == 1 && row == 28) e = 3;
            set(row, col, e);
        }
    const int col0 = slot % kHallWidth * 32, row0 = slot / kHallWidth * 32;
    for (const StairCell& s : stairs)
        if (s.col >= col0 && s.col < col0 + 32 && s.row >= row0 && s.row < row0 + 32)
            set(s.row - row0, s.col - col0, s.entry);
    return b;
}

}  // namespace

uint16_t HallCartColour(int i) { return i >= 0 && i < 16 ? kColours[i] : 0; }

uint32_t HallRecordAddr(int hall) { return kRecords[hall]; }

// One 16 x 16 frame of colour 2, looping.
static void PutLockonCursor(SyntheticCart& cart) {
    for (uint32_t i = 0; i < LOCKON_CURSOR_TILE_BYTES; i++) cart.Put8(LOCKON_CURSOR_TILES + i, 0x22);
    cart.PutSpriteFrame(kCursorFrame, {{-8, -8, 0, 1, 0}});
    cart.Put32(LOCKON_CURSOR_FRAMES, kCursorFrame);
    const uint16_t header[5] = {8, 8, 1, 0, 8};
    cart.PutBytes(kCursorAnim, header, sizeof header);
    cart.Put32(LOCKON_CURSOR_ANIMS, kCursorAnim);
}

void PutHallRecords(SyntheticCart& cart) {
    PutLockonCursor(cart);
    for (int i = 0; i < 16; i++) cart.Put16(kPalette + 2 * uint32_t(i), kColours[i]);
    std::vector<uint8_t> tiles = Tiles();
    cart.PutBytes(kRawTiles, tiles.data(), tiles.size());
    std::vector<uint8_t> lz = EncodeLz77(tiles);
    cart.PutBytes(kLzTiles, lz.data(), lz.size());

    std::vector<uint8_t> cells(size_t(kHallWidth) * 8 * kHallHeight * 16, 0);
    memset(cells.data(), 7, size_t(kHallWidth) * 8 * 2);  // the back wall
    cart.PutBytes(kCellTypes, cells.data(), cells.size());

    for (int i = 0; i < 2; i++) {
        uint32_t at = kGimmicks + 12u * uint32_t(i);
        cart.Put8(at, kHallGimmickKinds[i]);
        cart.Put32(at + 4, uint32_t(0x8000 + 0x4000 * i));
        cart.Put32(at + 8, 0xC000);
    }
    cart.Put8(kGimmicks + 24, 255);
    cart.Put16(kColliders, 16);
    cart.Put32(kColliders + 4, 0x20000);
    cart.Put32(kColliders + 8, 0x10000);
    cart.Put16(kColliders + 12, 0);

    // Block tables of the three layer kinds; hall 5's BG2 gets its own, and
    // hall 4's BG3 shows only its one stair.
    std::vector<StairCell> both = StairCells(kHallStairX, kHallStairY), first = both;
    for (const StairCell& c : StairCells(kHallStair2X, kHallStair2Y)) both.push_back(c);
    uint32_t next = kBlocks;
    uint32_t tables[5];
    const int layers[5] = {3, 2, 1, 2, 3};
    for (int k = 0; k < 5; k++) {
        tables[k] = kBlockTables + 0x20u * uint32_t(k);
        for (int i = 0; i < kBlockCount; i++) {
            const std::vector<StairCell> none;
            const std::vector<StairCell>& stairs = k == 0 ? both : k == 4 ? first : none;
            std::vector<uint8_t> packed = EncodeLz77(Block(layers[k], k == 4 ? i : i + k, i, stairs));
            cart.PutBytes(next, packed.data(), packed.size());
            cart.Put32(tables[k] + 4u * uint32_t(i), next);
            next = (next + uint32_t(packed.size()) + 3) & ~3u;
        }
    }
    if (next > kEnd) abort();

    for (int hall = 0; hall < 6; hall++) {
        uint32_t r = kRecords[hall];
        bool lzTiles = hall == 2;
        cart.Put32(r + 0, kPalette);
        cart.Put16(r + 4, 32);
        cart.Put32(r + 8, lzTiles ? kLzTiles : kRawTiles);
        cart.Put16(r + 12, uint16_t(tiles.size()));
        cart.Put32(r + 16, lzTiles ? kLzTiles : kRawTiles);
        cart.Put16(r + 20, uint16_t(tiles.size()));
        cart.Put32(r + 24, hall == 4 ? tables[4] : tables[0]);
        cart.Put32(r + 28, hall == 5 ? tables[3] : tables[1]);
        cart.Put32(r + 32, (hall == 0 || hall == 4) ? tables[2] : 0);
        cart.Put8(r + 36, kHallWidth);
        cart.Put8(r + 37, kHallHeight);
        cart.Put32(r + 40, kCellTypes);
        cart.Put32(r + 44, hall == 0 ? kGimmicks : kGimmicks + 24);  // the others: an empty list
        cart.Put32(r + 48, hall == 0 ? kColliders : 0);
        cart.Put16(r + 52, kHallSong);
        cart.Put32(r + 56, uint32_t(kHallStairX));
        cart.Put32(r + 60, uint32_t(kHallStairY));
        cart.Put32(r + 64, hall == 4 ? 0 : uint32_t(kHallStair2X));
        cart.Put32(r + 68, hall == 4 ? 0 : uint32_t(kHallStair2Y));
        cart.Put32(r + 72, uint32_t(kHallSpawnX));
        cart.Put32(r + 76, uint32_t(kHallSpawnY));
        cart.Put8(r + 80, lzTiles ? 0 : 1);
    }
}
