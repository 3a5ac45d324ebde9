/*
 * Builds a small cartridge image in memory and drives the sound engine over it one frame at a
 * time. SetUp resets the mixer first, then writes two samples, a wave pattern, a split bank, a
 * drum bank and the voice group that songs refer to, keeping the addresses in fields. A test adds
 * its own streams and songs next, and Boot then loads the image and initializes the engine, so
 * data added after Boot needs another LoadIntoRom. From there each Frame call runs the vsync step
 * and then the main step, and Track and ChannelsOn look at the engine between frames.
 */
#pragma once
// A synthetic cartridge with a voice group and helpers to run engine frames.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gba/io_reg.h"
#include "lib/m4a_internal.h"
#include "lib/sound_mix.h"
#include "port/config.h"
#include "synthetic_cart.h"
#include "synthetic_song.h"

// Command bytes used by the tests.
// clang-format off
enum : uint8_t {
    W01 = 0x81, W24 = 0x98, W96 = 0xB0,
    FINE = 0xB1, GOTO = 0xB2, PATT = 0xB3, PEND = 0xB4, REPT = 0xB5, MEMACC = 0xB9, PRIO = 0xBA,
    TEMPO = 0xBB, KEYSH = 0xBC, VOICE = 0xBD, VOL = 0xBE, PAN = 0xBF, PORT = 0xCC, XCMD = 0xCD,
    EOT = 0xCE, TIE = 0xCF, N03 = 0xD2, N24 = 0xE7,
};
// clang-format on

// Voice numbers of the standard voice group.
enum { V_SAMPLE, V_SQUARE, V_SPLIT, V_DRUM, V_LOOP, V_WAVE, V_NOISE, V_SQUARE1 };

// One full sine period spread over the length, so a looped copy joins without a jump. Length 8
// gives 0, 71, 100, 71, 0 and so on; the amplitude must stay within 127 to fit a signed byte.
inline std::vector<int8_t> SineSamples(int length, int amplitude = 100) {
    std::vector<int8_t> s(length);
    for (int i = 0; i < length; i++) s[i] = int8_t(std::lround(amplitude * std::sin(2 * M_PI * i / length)));
    return s;
}

struct SoundTest : ::testing::Test {
    SyntheticCart cart;
    SyntheticSong song{cart};
    uint32_t oneShot = 0, looped = 0, bank = 0, splitBank = 0, drumBank = 0;

    void SetUp() override {
        PortConfigReset();
        SoundMixReset();
        M4aResetBadDataLog();
        gPortMix.oversample = 4;
        gPortMix.musicGain = gPortMix.sfxGain = 1.0f;
        oneShot = song.Sample(std::vector<int8_t>(8000, 60), 13379);
        looped = song.Sample(SineSamples(32), 8000, true, 0);
        uint32_t wave = song.Bytes(
            {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10});
        splitBank = song.Bank({{0, 0, 0, 0, oneShot, 255, 0, 255, 0}, {0, 0, 0, 0, looped, 255, 0, 255, 0}});
        // Keys 0 to 63 select entry 0 of the split bank, the one-shot sample, and keys 64 to 127
        // select entry 1, the looped one.
        std::vector<uint8_t> splitTable(128, 0);
        for (int k = 64; k < 128; k++) splitTable[k] = 1;
        uint32_t split = song.Bytes(splitTable);
        std::vector<SyntheticTone> drums(128, SyntheticTone{0, 60, 0, 0, oneShot, 255, 0, 255, 0});
        drums[36] = {0, 48, 0, 0xC0 + 20, looped, 255, 0, 255, 0};
        drumBank = song.Bank(drums);
        // The order must match the V_ enum. The split voice carries its table's address in its
        // last four fields, low byte first.
        bank = song.Bank({
            {0, 0, 0, 0, oneShot, 255, 0, 255, 0},
            {2, 0, 0, 0, 2, 0, 0, 15, 0},
            {0x40, 0, 0, 0, splitBank, uint8_t(split), uint8_t(split >> 8), uint8_t(split >> 16), uint8_t(split >> 24)},
            {0x80, 0, 0, 0, drumBank, 0, 0, 0, 0},
            {0, 0, 0, 0, looped, 255, 0, 255, 0},
            {3, 0, 0, 0, wave, 0, 0, 15, 0},
            {4, 0, 0, 0, 0, 0, 0, 15, 0},
            {1, 0, 0, 0, 2, 0, 0, 15, 0},
        });
    }

    // A track stream that ends in an endless wait.
    uint32_t Stream(std::vector<uint8_t> body) {
        // The address is reserved before the body is finished because GOTO needs an absolute
        // target. The 6 extra bytes are W96, GOTO and a four-byte address; a 3-byte body at A
        // loops back to the W96 at A + 3.
        uint32_t at = song.Reserve(uint32_t(body.size()) + 6);
        uint32_t loop = at + uint32_t(body.size());
        body.push_back(W96);
        body.push_back(GOTO);
        PutAddress(body, loop);
        cart.PutBytes(at, body.data(), body.size());
        return at;
    }
    // A track stream placed as given.
    uint32_t Raw(const std::vector<uint8_t>& body) { return song.Bytes(body); }

    uint32_t AddSong(uint16_t number, uint16_t player, const std::vector<uint32_t>& parts, uint8_t priority = 0,
                     uint8_t reverb = 0) {
        uint32_t header = song.Header(priority, reverb, bank, parts);
        song.Row(number, header, player);
        return header;
    }

    // Loads the cartridge and sets the engine up.
    void Boot() {
        cart.LoadIntoRom();
        m4aSoundInit();
    }

    static void Frame() {
        m4aSoundVSync();
        m4aSoundMain();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; i++) Frame();
    }
    static MusicPlayerTrack* Track(MusicPlayerInfo* mp, int i) { return &mp->tracks[i]; }
    static int ChannelsOn() {
        int n = 0;
        for (int i = 0; i < 8; i++) n += (gSoundInfo.chans[i].statusFlags & SOUND_CHANNEL_SF_ON) != 0;
        return n;
    }
};
