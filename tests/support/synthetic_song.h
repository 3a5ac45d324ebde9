#pragma once
// Song data for synthetic cartridges: samples, instrument banks, command
// streams, song headers and song-table rows, laid out from a cursor.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "lib/m4a.h"
#include "synthetic_cart.h"

struct SyntheticTone {
    uint8_t type, key, length, panSweep;
    uint32_t wav;
    uint8_t attack, decay, sustain, release;
};

struct SyntheticSong {
    SyntheticCart& cart;
    uint32_t cursor;
    uint32_t table = M4A_SONG_TABLE_ADDR;  // where Row writes

    explicit SyntheticSong(SyntheticCart& c, uint32_t base = 0x08100000u) : cart(c), cursor(base) {}

    // Reserves size bytes (4-aligned) and returns their address.
    uint32_t Reserve(uint32_t size);
    // Places bytes at a new address and returns it.
    uint32_t Bytes(const std::vector<uint8_t>& bytes);
    // A sample: header and signed 8-bit data; freq is the rate of key 60 in Hz.
    uint32_t Sample(const std::vector<int8_t>& data, uint32_t freqHz, bool looped = false, uint32_t loopStart = 0);
    uint32_t Bank(const std::vector<SyntheticTone>& tones);
    uint32_t Header(uint8_t priority, uint8_t reverb, uint32_t bank, const std::vector<uint32_t>& parts);
    // Writes a row of the song table.
    void Row(uint16_t song, uint32_t header, uint16_t player);
    // Writes a whole table of `rows` rows at `at`, every row naming one header.
    void Table(uint32_t at, uint32_t header, uint16_t player, uint16_t last = 0, uint32_t rows = NUM_SONGS);
};

// Appends a little-endian address to a command stream.
void PutAddress(std::vector<uint8_t>& stream, uint32_t address);
// Joins pieces of a command stream.
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts);
