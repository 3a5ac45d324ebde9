/*
 * Lays out song data in a cartridge image by handing out addresses from a cursor that only moves
 * forward. Each piece returns its address for the next one to store, so the order is samples, then
 * the bank that names them, then command streams, then the header, then the table row. The rows
 * are the exception: they go to fixed table addresses and leave the cursor alone.
 */
#include "synthetic_song.h"

#include "lib/m4a.h"

uint32_t SyntheticSong::Reserve(uint32_t size) {
    uint32_t at = cursor;
    // Rounds the size up to a multiple of 4, so 13 bytes take 16. Addresses stay aligned only if
    // the starting cursor is.
    cursor += (size + 3) & ~3u;
    return at;
}

uint32_t SyntheticSong::Bytes(const std::vector<uint8_t>& bytes) {
    uint32_t at = Reserve(uint32_t(bytes.size()));
    if (!bytes.empty()) cart.PutBytes(at, bytes.data(), bytes.size());
    return at;
}

uint32_t SyntheticSong::Sample(const std::vector<int8_t>& data, uint32_t freqHz, bool looped, uint32_t loopStart) {
    uint32_t at = Reserve(16 + uint32_t(data.size()));
    cart.Put16(at, 0);
    cart.Put16(at + 2, looped ? 0x4000 : 0);
    // The rate is stored as fixed point with 10 fraction bits, so it must stay below 4194304 Hz to
    // fit the word.
    cart.Put32(at + 4, freqHz * 1024);
    cart.Put32(at + 8, loopStart);
    cart.Put32(at + 12, uint32_t(data.size()));
    if (!data.empty()) cart.PutBytes(at + 16, data.data(), data.size());
    return at;
}

uint32_t SyntheticSong::Bank(const std::vector<SyntheticTone>& tones) {
    uint32_t at = Reserve(12 * uint32_t(tones.size()));
    for (size_t i = 0; i < tones.size(); i++) {
        const SyntheticTone& t = tones[i];
        // Tones are 12 bytes each, so tone 2 starts 24 bytes into the bank.
        uint32_t a = at + 12 * uint32_t(i);
        cart.Put8(a, t.type);
        cart.Put8(a + 1, t.key);
        cart.Put8(a + 2, t.length);
        cart.Put8(a + 3, t.panSweep);
        cart.Put32(a + 4, t.wav);
        cart.Put8(a + 8, t.attack);
        cart.Put8(a + 9, t.decay);
        cart.Put8(a + 10, t.sustain);
        cart.Put8(a + 11, t.release);
    }
    return at;
}

uint32_t SyntheticSong::Header(uint8_t priority, uint8_t reverb, uint32_t bank, const std::vector<uint32_t>& parts) {
    uint32_t at = Reserve(8 + 4 * uint32_t(parts.size()));
    // The part count is a single byte, which limits a header to 255 parts.
    cart.Put8(at, uint8_t(parts.size()));
    cart.Put8(at + 1, 0);
    cart.Put8(at + 2, priority);
    cart.Put8(at + 3, reverb);
    cart.Put32(at + 4, bank);
    for (size_t i = 0; i < parts.size(); i++) cart.Put32(at + 8 + 4 * uint32_t(i), parts[i]);
    return at;
}

void SyntheticSong::Row(uint16_t song, uint32_t header, uint16_t player) {
    // Rows are 8 bytes, so song 3 lands at table + 24. The player number fills both halfwords,
    // whereas Table takes the second one separately.
    uint32_t at = table + 8u * song;
    cart.Put32(at, header);
    cart.Put16(at + 4, player);
    cart.Put16(at + 6, player);
}

void SyntheticSong::Table(uint32_t at, uint32_t header, uint16_t player, uint16_t last, uint32_t rows) {
    for (uint32_t i = 0; i < rows; i++) {
        cart.Put32(at + 8 * i, header);
        cart.Put16(at + 8 * i + 4, player);
        cart.Put16(at + 8 * i + 6, last);
    }
}

void PutAddress(std::vector<uint8_t>& stream, uint32_t address) {
    // Low byte first: 0x08100000 is appended as 00 00 10 08, with no alignment.
    for (int i = 0; i < 4; i++) stream.push_back(uint8_t(address >> (8 * i)));
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
