#pragma once
// Synthetic cartridge images for tests: 32 MiB, game code at 0xAC, and only
// the records a test places at their GBA addresses.
#include <cstdint>
#include <string>
#include <vector>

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

    // Copies the image into the live cartridge region at 0x08000000.
    void LoadIntoRom() const;
    // Writes the image to a file; returns false on failure.
    bool WriteFile(const std::string& path) const;
};
