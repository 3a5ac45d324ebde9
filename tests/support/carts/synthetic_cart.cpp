/*
 * Builds a cartridge image in memory record by record, then hands it on, either copied into the
 * live ROM region or written to a file. Reads and writes by GBA address go through Offset, which
 * turns the address into an index into `bytes` and throws if the range leaves the image. The glyph
 * and sprite frame writers sit on Put16 and Put32 and so share that check and the little-endian
 * order. SetTilePixel works on a caller's tile vector instead of the image.
 */
#include "synthetic_cart.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "gba/memory.h"

SyntheticCart::SyntheticCart(const char* gameCode, size_t size) : bytes(size, 0) {
    if (size >= 0xB0) memcpy(bytes.data() + 0xAC, gameCode, 4);
}

static size_t Offset(const SyntheticCart& c, uint32_t address, size_t size) {
    size_t off = address - ROM_START;
    // An address below ROM_START wraps round in the subtraction above, so it is compared on its
    // own. The throw comes before any byte changes.
    if (address < ROM_START || off + size > c.bytes.size()) throw std::out_of_range("cartridge address");
    return off;
}

void SyntheticCart::Put8(uint32_t a, uint8_t v) { bytes[Offset(*this, a, 1)] = v; }
void SyntheticCart::Put16(uint32_t a, uint16_t v) {
    size_t o = Offset(*this, a, 2);
    bytes[o] = uint8_t(v);
    bytes[o + 1] = uint8_t(v >> 8);
}
void SyntheticCart::Put32(uint32_t a, uint32_t v) {
    size_t o = Offset(*this, a, 4);
    for (int i = 0; i < 4; i++) bytes[o + i] = uint8_t(v >> (8 * i));
}
void SyntheticCart::PutBytes(uint32_t a, const void* data, size_t size) {
    memcpy(bytes.data() + Offset(*this, a, size), data, size);
}
uint32_t SyntheticCart::Get32(uint32_t a) const {
    size_t o = Offset(*this, a, 4);
    return uint32_t(bytes[o]) | uint32_t(bytes[o + 1]) << 8 | uint32_t(bytes[o + 2]) << 16 |
           uint32_t(bytes[o + 3]) << 24;
}

void SyntheticCart::PutDebugGlyph(uint32_t fontBase, uint32_t glyph, const uint32_t (&rows)[8]) {
    for (uint32_t r = 0; r < 8; r++) Put32(fontBase + 32 * glyph + 4 * r, rows[r]);
}

uint32_t SyntheticCart::PutSpriteFrame(uint32_t address, std::initializer_list<SpritePiece> pieces) {
    Put16(address, uint16_t(pieces.size()));
    uint32_t p = address + 2;
    for (const SpritePiece& c : pieces) {
        // Negative offsets are cut to their OAM widths, 8 bits for y and 9 for x: -16 becomes 0xF0
        // and 0x1F0, and size 2 makes the second halfword 0x81F0.
        Put16(p, uint16_t((c.y & 0xFF) | c.shape << 14));
        Put16(p + 2, uint16_t((c.x & 0x1FF) | c.size << 14));
        Put16(p + 4, uint16_t(c.tile));
        p += 6;
    }
    return p;
}

void SyntheticCart::LoadIntoRom() const {
    size_t n = bytes.size() < ROM_SIZE ? bytes.size() : ROM_SIZE;
    memcpy(RomBase(), bytes.data(), n);
    // Clears what an earlier, longer image may have left behind.
    if (n < ROM_SIZE) memset(RomBase() + n, 0, ROM_SIZE - n);
}

// Blocks of zeros become holes: a 32 MiB image takes only what it holds.
// Written beside and renamed over: a dump the game has mapped keeps its
// contents when a test writes another cartridge at the same path.
bool SyntheticCart::WriteFile(const std::string& path) const {
    const std::string temp = path + ".part";
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f) return false;
    const size_t block = 64 * 1024;
    static const char zeros[block] = {};
    bool ok = true;
    for (size_t at = 0; ok && at < bytes.size(); at += block) {
        size_t n = std::min(block, bytes.size() - at);
        if (n == block && memcmp(bytes.data() + at, zeros, n) == 0)
            ok = fseek(f, long(n), SEEK_CUR) == 0;
        else
            ok = fwrite(bytes.data() + at, 1, n, f) == n;
    }
    // A seek over trailing zeros does not lengthen the file, so the full size is set here, after
    // the buffered data is out.
    ok = ok && fflush(f) == 0 && ftruncate(fileno(f), off_t(bytes.size())) == 0;
    // fclose comes first in the condition so that the file is closed even after a failure.
    ok = fclose(f) == 0 && ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) remove(temp.c_str());
    return ok;
}

void SetTilePixel(std::vector<uint8_t>& tiles, size_t first, int wide, int x, int y, int v) {
    // With `first` 0 and `wide` 4, pixel (13, 9) is in tile 1 * 4 + 1 = 5, byte 5 * 32 + 4 + 2 =
    // 166. Its odd x selects the high four bits; `v` must be 0-15.
    const size_t tile = first + size_t((y / 8) * wide + x / 8);
    uint8_t& b = tiles[tile * 32 + size_t(y % 8) * 4 + size_t(x % 8) / 2];
    b = uint8_t((x & 1) ? (b & 0x0F) | v << 4 : (b & 0xF0) | v);
}
