// PLACEHOLDER DATA: the test cartridge's songs; the game's own songs come
// only from a dump.
#include "song_cart.h"

#include <vector>

#include "asset_addresses.h"
#include "lib/m4a.h"
#include "synthetic_song.h"

namespace {

// clang-format off
enum : uint8_t {
    kFine = 0xB1, kGoto = 0xB2, kTempo = 0xBB, kVoice = 0xBD, kVol = 0xBE,
    kWait6 = 0x86, kWait12 = 0x8C, kNote6 = 0xD5, kNote12 = 0xDB,
};
// clang-format on
constexpr uint16_t kMusicSongs = 100;
// Players with tracks besides the music player (13-15 have none).
constexpr uint16_t kSoundPlayers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

// A tune: eight notes of a chord, looping.
uint32_t Tune(SyntheticSong& song, const std::vector<uint8_t>& keys) {
    std::vector<uint8_t> s = {kTempo, 60, kVoice, 0, kVol, 110};
    const uint32_t loopOffset = uint32_t(s.size());
    for (uint8_t k : keys) s.insert(s.end(), {kNote12, k, 90, kWait12});
    uint32_t at = song.Reserve(uint32_t(s.size()) + 5);
    s.push_back(kGoto);
    PutAddress(s, at + loopOffset);
    song.cart.PutBytes(at, s.data(), s.size());
    return at;
}

}  // namespace

uint32_t TestSongTableAddr() { return AssetAddr(ASSET_SONG_TABLE); }

void PutTestSongs(SyntheticCart& cart) {
    SyntheticSong song(cart, TestSongTableAddr() + ((8u * NUM_SONGS + 0xFFu) & ~0xFFu));
    // Voice 0: a square wave of half duty; voice 1: a short-decaying square.
    const uint32_t bank = song.Bank({{2, 0, 0, 0, 2, 0, 0, 12, 2}, {1, 0, 0, 0, 1, 0, 3, 6, 1}});
    const std::vector<std::vector<uint8_t>> chords = {{60, 64, 67, 72, 67, 64, 60, 55},
                                                      {57, 60, 64, 69, 64, 60, 57, 52},
                                                      {62, 65, 69, 74, 69, 65, 62, 57},
                                                      {55, 59, 62, 67, 62, 59, 55, 50}};
    uint32_t tunes[4];
    for (uint32_t i = 0; i < 4; i++) tunes[i] = song.Header(0, 0, bank, {Tune(song, chords[i])});
    const uint32_t blip = song.Header(
        0, 0, bank, {song.Bytes({kVoice, 1, kVol, 100, kNote6, 76, 100, kWait6, kNote6, 83, 100, kWait6, kFine})});
    const uint32_t table = TestSongTableAddr();
    for (uint16_t n = 0; n < NUM_SONGS; n++) {
        const bool music = n < kMusicSongs;
        cart.Put32(table + 8u * n, music ? tunes[n % 4] : blip);
        cart.Put16(table + 8u * n + 4, music ? 0 : kSoundPlayers[n % (sizeof kSoundPlayers / sizeof kSoundPlayers[0])]);
        cart.Put16(table + 8u * n + 6, 0);
    }
}
