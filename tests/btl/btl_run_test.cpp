// A whole battle headless: the game started on the battle cartridge goes
// straight into the battle mode, shows the stage and runs 600 frames cleanly.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <string>

#include "btl_cart.h"
#include "child_process.h"
#include "temp_dir.h"

namespace {

// Distinct colours of a written screenshot; 0 when it cannot be read.
size_t ColoursIn(const std::string& path) {
    SDL_Surface* s = SDL_LoadBMP(path.c_str());
    if (!s) return 0;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(s);
    if (!rgb) return 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < rgb->h; y++) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < rgb->w; x++) colours.insert(row[x] & 0xFFFFFF);
    }
    SDL_FreeSurface(rgb);
    return colours.size();
}

TEST(BattleRun, SixHundredFramesOfABattleOnTheSyntheticCartridge) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_MODE"] = "10:mode_battle:0";
    o.env["TAVRO_KEYS"] = "100-101:A,300-301:B,0";
    o.env["TAVRO_SHOTS"] = "200";
    o.env["TAVRO_QUIT"] = "615";
    o.timeoutSeconds = 90;
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find("mode: mode_battle arg 0"), std::string::npos) << r.stderrText;
    for (const char* bad : {"FATAL", "error", "battle:", "could not", "no memory"})
        EXPECT_EQ(r.stderrText.find(bad), std::string::npos) << bad << "\n" << r.stderrText;
    EXPECT_GT(ColoursIn(dir.File("shot_00200.bmp")), 4u) << "the stage shows";
}

}  // namespace
