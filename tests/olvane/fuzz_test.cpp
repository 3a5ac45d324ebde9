// Random and truncated inputs for every reader of outside files: none may crash, hang or
// read out of bounds (run with -DVL_SANITIZE=ON to have the sanitizers watch).
#include <gtest/gtest.h>

#include <random>

#include "launcher.h"
#include "olvane_fixture.h"
#include "saves.h"
#include "settings.h"

namespace {

using Fuzz = OlvaneTest;

// About 85 in 100 characters come from the alphabet of settings files, so that many lines get past
// the first syntax checks. The rest are arbitrary bytes, zero bytes included.
std::string RandomText(std::mt19937& rng, size_t maxLen) {
    static const char kAlphabet[] = "=#; \t\r\n-+0123456789abcdefghijklmnopqrstuvwxyz_";
    std::uniform_int_distribution<size_t> len(0, maxLen);
    std::uniform_int_distribution<int> pick(0, 99);
    std::string s(len(rng), ' ');
    for (char& c : s) {
        int p = pick(rng);
        // The -1 keeps the array's terminating zero out of the picks.
        c = p < 85 ? kAlphabet[rng() % (sizeof kAlphabet - 1)] : (char)(rng() & 0xFF);
    }
    return s;
}

TEST_F(Fuzz, SettingsReader) {
    // The fixed seed repeats the same inputs on the next run, so a failure can be reproduced.
    std::mt19937 rng(1234);
    // The added lines hold the smallest int, a number too large for an int, and spaces around key
    // and value.
    std::string valid = IniText() + "zoom=-2147483648\nkb_a=+99999999999\n  pad_a  =  -1  \n";
    for (int i = 0; i < 3000; ++i) {
        // Rounds rotate through a cut-off valid file, a valid file followed by noise, and noise
        // alone. The +1 lets the cut fall at the very end, which keeps the whole text.
        std::string text = i % 3 == 0 ? valid.substr(0, rng() % (valid.size() + 1)) : RandomText(rng, 400);
        if (i % 3 == 1) text = valid + text;
        // Loading first puts the defaults back, so values parsed in one round do not leak into the
        // next.
        LoadIni();
        ParseIniText(text);
        MigrateIni();
        // These must hold after MigrateIni whatever the text said; a zoom is even because it
        // counts two per step.
        EXPECT_EQ(Ini("config_version"), 11);
        EXPECT_EQ(Ini("integer_zoom"), 0);
        EXPECT_EQ(Ini("zoom") % 2, 0);
        EXPECT_NE(Ini("zoom"), 0);
    }
}

TEST_F(Fuzz, StateReader) {
    std::mt19937 rng(99);
    std::string valid = "version=jp\ngame_language=it\nui_language=1\n";
    for (int i = 0; i < 3000; ++i) {
        std::string text = i % 2 ? valid.substr(0, rng() % (valid.size() + 1)) : RandomText(rng, 200);
        // Every fifth round replaces the text to aim at the number parser. Nothing is reset
        // between rounds, so the ranges below must also hold on top of what earlier texts left.
        if (i % 5 == 0) text = "ui_language=" + RandomText(rng, 30);
        ParseLauncherState(text);
        EXPECT_GE(sSelected, 0);
        EXPECT_LT(sSelected, 3);
        EXPECT_GE(sGameLanguage, 0);
        EXPECT_LT(sGameLanguage, kGameLanguageCount);
        EXPECT_GE(sUiLanguage, 0);
        EXPECT_LE(sUiLanguage, 2);
    }
}

TEST_F(Fuzz, SaveImporter) {
    std::mt19937 rng(7);
    std::vector<uint8_t> save = MakeSaveImage('3');
    // With 100 bytes in front, the first record sits at 116 instead of 16, as in a save wrapped in
    // a container.
    std::vector<uint8_t> container(100, 0);
    container.insert(container.end(), save.begin(), save.end());
    SaveConversion conv;
    for (int i = 0; i < 2500; ++i) {
        std::vector<uint8_t> file;
        switch (i % 5) {
            case 0:  // truncated anywhere
                file.assign(container.begin(), container.begin() + rng() % (container.size() + 1));
                break;
            case 1: {  // bytes flipped
                file = save;
                // The mask is 1 to 255 and never 0, so each flip really changes its byte.
                for (int k = 0; k < 8; ++k) file[rng() % file.size()] ^= (uint8_t)(1 + rng() % 255);
                break;
            }
            case 2: {  // signatures sprinkled over noise, some at the very end
                file.resize(rng() % 70000);
                for (uint8_t& b : file) b = (uint8_t)rng();
                // The size check keeps the unsigned subtraction below from wrapping. The first
                // signature goes to the last place where a whole one fits, which tempts the reader
                // to run past the end.
                for (int k = 0; k < 20 && file.size() >= kSaveSignatureSize; ++k) {
                    size_t at = k == 0 ? file.size() - kSaveSignatureSize
                                       : rng() % (file.size() - kSaveSignatureSize + 1);
                    std::copy(kSavePrefix, kSavePrefix + kSavePrefixSize, file.begin() + at);
                }
                break;
            }
            case 3:  // short files around the signature length
                file.assign(save.begin() + 16, save.begin() + 16 + rng() % 40);
                break;
            default:  // a save longer than save memory
                file = container;
                file.insert(file.end(), save.begin(), save.end());
                break;
        }
        // Refusing the file is a fine result too. The same conv serves every round, so a success
        // must replace what an earlier one left in it.
        if (ConvertSave(file, (int)(rng() % 3), conv)) {
            EXPECT_EQ(conv.image.size(), kSaveImageSize);
            EXPECT_GT(conv.blocks, 0);
        }
    }
}

}  // namespace
