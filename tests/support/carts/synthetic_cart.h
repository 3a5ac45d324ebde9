#pragma once
// Synthetic cartridge images for tests: 32 MiB, game code at 0xAC, and only
// the records a test places at their GBA addresses.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// One piece of a sprite frame record: its offset, OAM shape and size, and tile.
struct SpritePiece {
    int x, y, shape, size, tile;
};

struct SyntheticCart {
    std::vector<uint8_t> bytes;

    explicit SyntheticCart(const char* gameCode = "Q4XP", size_t size = 32u << 20);

    // Writes little-endian values or raw bytes at a GBA ROM address.
    void Put8(uint32_t address, uint8_t value);
    void Put16(uint32_t address, uint16_t value);
    void Put32(uint32_t address, uint32_t value);
    void PutBytes(uint32_t address, const void* data, size_t size);
    uint32_t Get32(uint32_t address) const;

    // Developer modes: one 32-byte glyph of a debug font (rows of eight
    // 4-bit pixels) at `fontBase` + 32 * `glyph`.
    void PutDebugGlyph(uint32_t fontBase, uint32_t glyph, const uint32_t (&rows)[8]);

    // A sprite frame record at `address`: the piece count, then three
    // halfwords a piece (y with the shape, x with the size, the tile).
    // Returns the address after it.
    uint32_t PutSpriteFrame(uint32_t address, std::initializer_list<SpritePiece> pieces);

    // Copies the image into the live cartridge region at 0x08000000.
    void LoadIntoRom() const;
    // Writes the image to a file; returns false on failure.
    bool WriteFile(const std::string& path) const;
};

// Sets pixel (x, y) of a picture of 4-bit tiles to colour `v`: the picture
// starts at tile `first` of `tiles`, `wide` tiles a row (as 1D sprites are).
void SetTilePixel(std::vector<uint8_t>& tiles, size_t first, int wide, int x, int y, int v);
