#pragma once
// Shared set-up of the display engine tests: fresh heaps and engine records,
// cleared video memory, and a small synthetic cartridge built per test.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine.h"
#include "engine_reset.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "main.h"
#include "heap.h"
#include "synthetic_cart.h"

// Lays out records one after another in a synthetic cartridge.
struct CartBuilder {
    SyntheticCart cart{"Q4XP", 1u << 20};
    u32 next = ROM_START + 0x1000;

    u32 Reserve(u32 size) {
        const u32 at = next;
        next = (next + size + 3) & ~3u;
        return at;
    }
    u32 Bytes(const void* data, u32 size) {
        const u32 at = Reserve(size);
        cart.PutBytes(at, data, size);
        return at;
    }
    u32 Halfwords(std::initializer_list<u16> values) {
        const u32 at = Reserve(u32(values.size()) * 2);
        u32 a = at;
        for (u16 v : values) cart.Put16(a, v), a += 2;
        return at;
    }
    u32 Halfwords(const std::vector<u16>& values) {
        const u32 at = Reserve(u32(values.size()) * 2);
        for (size_t i = 0; i < values.size(); i++) cart.Put16(at + 2 * u32(i), values[i]);
        return at;
    }
    u32 Words(std::initializer_list<u32> values) {
        const u32 at = Reserve(u32(values.size()) * 4);
        u32 a = at;
        for (u32 v : values) cart.Put32(a, v), a += 4;
        return at;
    }
    // A run of `size` bytes where byte i is (seed + i) & 0xFF.
    u32 Pattern(u32 size, u8 seed) {
        std::vector<u8> bytes(size);
        for (u32 i = 0; i < size; i++) bytes[i] = u8(seed + i);
        return Bytes(bytes.data(), size);
    }
    void Load() const { cart.LoadIntoRom(); }
};

// An LZ77 stream of literal bytes only: header, then a zero flag byte before every 8 bytes.
inline std::vector<u8> Lz77Literal(const std::vector<u8>& data, u32 statedSize = 0) {
    const u32 size = statedSize ? statedSize : u32(data.size());
    std::vector<u8> out = {0x10, u8(size), u8(size >> 8), u8(size >> 16)};
    for (size_t i = 0; i < data.size(); i++) {
        if (i % 8 == 0) out.push_back(0);
        out.push_back(data[i]);
    }
    while (out.size() % 4) out.push_back(0);
    return out;
}

template <typename T = u16>
inline T* At(u32 address) {
    return GbaPtrFrom<T>(address);
}

struct DisplayTest : testing::Test {
    void SetUp() override { ResetDisplayEngineForTest(); }
};
