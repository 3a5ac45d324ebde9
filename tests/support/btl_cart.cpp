/*
 * Generates plain pictures for the addresses named in gBtlStageDefs and writes them to a
 * cartridge. PutBattleStages first gathers the pieces as Placements, then sorts them by address so
 * that each need only be compared with the next one.
 */
#include "btl_cart.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

#include "btl_stages.h"
#include "gba_compress.h"

namespace {

// 8-bit tiles: sixteen plain tiles of colours 1-16 (colour 0 shows the backdrop).
std::vector<uint8_t> StageTiles(size_t bytes) {
    std::vector<uint8_t> tiles(bytes);
    // A tile is 64 bytes, so byte 64 starts tile 1 in colour 2, and tile 16 is back to colour 1.
    for (size_t i = 0; i < bytes; i++) tiles[i] = uint8_t(1 + (i / 64) % 16);
    return tiles;
}

// A 64x64 affine map of diagonal bands.
std::vector<uint8_t> StageMap() {
    std::vector<uint8_t> map(64 * 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) map[size_t(y * 64 + x)] = uint8_t(((x + y) / 4) % 16);
    return map;
}

std::vector<uint8_t> StagePalette(size_t bytes) {
    std::vector<uint8_t> pal(bytes);
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        // Blue is always full, so no colour but the first is black. Colour 1 (i = 2) has red 10
        // and green 6, which gives 0x7CCA.
        uint16_t c = uint16_t((i * 5) & 0x1F) | uint16_t(((i * 3) & 0x1F) << 5) | uint16_t(0x1F << 10);
        if (i == 0) c = 0;
        pal[i] = uint8_t(c);
        pal[i + 1] = uint8_t(c >> 8);
    }
    return pal;
}

struct Placement {
    uint32_t address;
    std::vector<uint8_t> bytes;
};

}  // namespace

void PutBattleStages(SyntheticCart& cart) {
    std::vector<Placement> items;
    // Rows may share an address. The first row to name it decides the contents and size.
    std::set<uint32_t> seen;
    for (const BtlStageDef& s : gBtlStageDefs) {
        // A size of 0 marks tiles stored as an LZ77 stream.
        if (seen.insert(s.tiles).second)
            items.push_back({s.tiles, s.tilesSize ? StageTiles(s.tilesSize) : EncodeLz77(StageTiles(16 * 64))});
        if (seen.insert(s.map).second) items.push_back({s.map, EncodeLz77(StageMap())});
        if (seen.insert(s.palette).second) items.push_back({s.palette, StagePalette(s.paletteSize)});
    }
    std::sort(items.begin(), items.end(), [](const Placement& a, const Placement& b) { return a.address < b.address; });
    for (size_t i = 0; i < items.size(); i++) {
        // A piece may end exactly where the next begins. Lower pieces are already written when
        // this throws.
        if (i + 1 < items.size() && items[i].address + items[i].bytes.size() > items[i + 1].address)
            throw std::length_error("battle stage data overlaps the next asset");
        cart.PutBytes(items[i].address, items[i].bytes.data(), items[i].bytes.size());
    }
}

SyntheticCart MakeBattleCart() {
    SyntheticCart cart;
    PutBattleStages(cart);
    return cart;
}
