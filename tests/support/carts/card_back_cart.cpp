/*
 * Lays out two frames and two tile sheets per colour, back to back from a fixed address, and
 * collects their addresses into one table written last. All output goes through a callback, which
 * the cartridge overload turns into PutBytes.
 */
#include "card_back_cart.h"

#include <vector>

#include "asset_addresses.h"

namespace {

// The battle HUD art starts at the same address and skips to CardBackArtEnd, so the two must move
// together.
constexpr uint32_t kArt = 0x09DA0000u;  // the start of the battle art's scratch area
constexpr uint32_t kColours = 5, kTiles = 20;
constexpr uint32_t kFrameBytes = 8, kTileBytes = 32 * kTiles;
// Two 8-byte frames and two 640-byte sheets make 1296 bytes; five colours end at kArt + 6480.
constexpr uint32_t kPerColour = 2 * kFrameBytes + 2 * kTileBytes;

void PutFrame(const CardBackPut& put, uint32_t at) {
    // One centred 32x32 piece (square, size 2) at tile 0.
    const uint16_t words[4] = {1, uint16_t((-16 & 0xFF) | 0 << 14), uint16_t((-16 & 0x1FF) | 2 << 14), 0};
    put(at, words, sizeof words);
}

// Tile t is filled with colour (first + t) % 15 + 1.
void PutTiles(const CardBackPut& put, uint32_t at, uint8_t first) {
    std::vector<uint8_t> bytes(kTileBytes);
    for (uint32_t t = 0; t < kTiles; t++) {
        // Colour 0 does not occur: from first = 4, tile 0 has colour 5, tile 10 colour 15 and tile
        // 11 colour 1.
        const uint8_t c = uint8_t((first + t) % 15 + 1);
        for (uint32_t b = 0; b < 32; b++) bytes[32 * t + b] = uint8_t(c | c << 4);
    }
    put(at, bytes.data(), bytes.size());
}

}  // namespace

uint32_t CardBackArtEnd() { return kArt + kColours * kPerColour; }

// The buffers passed to put are locals, so it must use or copy the bytes before it returns.
void PutCardBacks(const CardBackPut& put) {
    std::vector<uint32_t> table;
    for (uint32_t c = 0; c < kColours; c++) {
        const uint32_t frame = kArt + c * kPerColour, full = frame + kFrameBytes;
        const uint32_t tiles = full + kFrameBytes, tiles2 = tiles + kTileBytes;
        PutFrame(put, frame);
        PutFrame(put, full);
        PutTiles(put, tiles, uint8_t(4 + c));
        PutTiles(put, tiles2, uint8_t(9 + c));
        for (uint32_t v : {frame, full, frame, tiles, tiles2, tiles}) table.push_back(v);
    }
    put(AssetAddr(ASSET_CARD_BACKS), table.data(), 4 * table.size());
}

void PutCardBacks(SyntheticCart& cart) {
    PutCardBacks([&cart](uint32_t at, const void* bytes, size_t n) { cart.PutBytes(at, bytes, n); });
}
