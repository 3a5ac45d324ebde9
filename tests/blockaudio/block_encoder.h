#pragma once
// A small encoder for the block codec's bit stream, for tests.
#include <cstdint>
#include <vector>

struct BlockBits {
    std::vector<uint8_t> bytes;
    int used = 0;  // bits in the last byte

    void Put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; i--) {
            if (used == 0) bytes.push_back(0);
            if ((value >> i) & 1) bytes.back() |= uint8_t(0x80 >> used);
            used = (used + 1) & 7;
        }
    }
    // A unit header: L, f, then c0 and the optional coefficients c1..cg
    // given as raw codes (nullopt-like -99 = absent).
    void Header(int lengthBits, uint32_t L, int c0, std::vector<int> optional = {}, int optionalBits = 3) {
        Put(L, lengthBits);
        if (optional.empty()) {
            Put(1, 1);
        } else {
            Put(0, 1);
            Put(uint32_t(optional.size() - 1), 2);
        }
        Put(uint32_t(c0) & 15, 4);
        for (size_t i = 0; i < optional.size(); i++) {
            if (optional[i] == kAbsent) {
                Put(0, 1);
                continue;
            }
            Put(1, 1);
            int bits = i == 0 ? 4 : optionalBits;
            Put(uint32_t(optional[i]) & ((1u << bits) - 1), bits);
        }
    }
    static constexpr int kAbsent = -99;
};

// A block whose 32 sub-blocks are each one long unit (L, f = 1, c0).
inline std::vector<uint8_t> LongUnitBlock(uint32_t L, int c0) {
    BlockBits b;
    for (int i = 0; i < 32; i++) {
        b.Put(1, 1);
        b.Header(10, L, c0);
    }
    return b.bytes;
}

// The block with its 4-byte header, padded to a multiple of 4 bytes.
inline std::vector<uint8_t> FramedBlock(const std::vector<uint8_t>& data) {
    size_t length = (4 + data.size() + 3) & ~size_t(3);
    std::vector<uint8_t> out(length, 0);
    out[0] = 'S';
    out[2] = uint8_t(length / 1024);
    out[3] = uint8_t((length % 1024) / 4);
    std::copy(data.begin(), data.end(), out.begin() + 4);
    return out;
}

// A block mixing the three unit kinds, with corrections and periods that vary
// with the seed.
inline std::vector<uint8_t> MixedBlock(int seed) {
    BlockBits b;
    for (int j = 0; j < 32; j++) {
        int v = seed * 7 + j;
        int c0 = v % 7 - 3;
        switch (v % 3) {
            case 0:
                b.Put(1, 1);
                b.Header(10, uint32_t(seed * 37 + j * 11) % 1024, c0, {v % 5 - 2}, 4);
                break;
            case 1:
                b.Put(0, 1);
                b.Put(0, 1);
                b.Header(6, uint32_t(v * 5) % 64, c0);
                b.Put(0, 1);
                b.Header(6, uint32_t(v * 3) % 64, -c0, {BlockBits::kAbsent, v % 4 - 2});
                break;
            default:
                b.Put(0, 1);
                b.Put(1, 1);
                b.Header(6, uint32_t(v * 13) % 64, c0 / 2);
                b.Put(0, 1);
                b.Header(6, 63, 1);
                break;
        }
    }
    return b.bytes;
}
