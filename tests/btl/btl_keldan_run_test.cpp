// The player actor in the whole program: on the battle cartridge the
// launcher's stand-in enemy battle, a key script that walks, jumps, dodges and
// plays three weapon cards in a row; the battle trace shows each step and the
// three hits, and a picture shows the actor on the stage.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "btl_cart.h"
#include "child_process.h"
#include "temp_dir.h"

namespace {

// Green pixels without blue (the actor's test colour; the stage always has blue)
// in a written screenshot; -1 when it cannot be read.
long ActorPixels(const std::string& path) {
    SDL_Surface* s = SDL_LoadBMP(path.c_str());
    if (!s) return -1;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(s);
    if (!rgb) return -1;
    long n = 0;
    for (int y = 0; y < rgb->h; y++) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < rgb->w; x++) {
            const uint32_t r = (row[x] >> 16) & 0xFF, g = (row[x] >> 8) & 0xFF, b = row[x] & 0xFF;
            n += r < 0x40 && g > 0xC0 && b < 0x40;
        }
    }
    SDL_FreeSurface(rgb);
    return n;
}

TEST(KeldanRun, WalksJumpsDodgesAndSwingsAThreeHitCombo) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_BATTLE"] = "144";  // the enemy test battle with the stand-in enemy
    o.env["TAVRO_TRACE_BATTLE"] = "1";
    // Start, jump, dodge left, walk up and right to the enemy, then A again and again.
    std::string keys = "30:A,120-122:B,170:LEFT,174:LEFT,220-250:RIGHT+UP,251-265:UP,266-282:RIGHT";
    for (int f = 300; f <= 400; f += 4) keys += "," + std::to_string(f) + ":A";
    o.env["TAVRO_KEYS"] = keys + ",0";
    o.env["TAVRO_SHOTS"] = "250";
    o.env["TAVRO_QUIT"] = "460";
    o.timeoutSeconds = 90;
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    const std::string& log = r.stderrText;
    size_t at = 0;
    // The lock-on target stands more than 40 px ahead at the first card, so the
    // combo opens with the second swing, then the first and the finisher.
    for (const char* line : {"keldan state 2", "keldan state 3", "keldan state 4", "keldan state 1",
                             "keldan state 30", "keldan state 1", "keldan card action move 0",
                             "keldan swing 0 attack 13 result 1", "enemy stand-in hp", "keldan swing 1 attack 12 result 1",
                             "keldan swing 2 attack 14 result 1"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in order\n" << log;
    }
    for (const char* bad : {"FATAL", "error", "battle:", "could not", "no memory", "anim:"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
    EXPECT_GT(ActorPixels(dir.File("shot_00250.bmp")), 100) << "the actor shows on the stage";
}

}  // namespace
