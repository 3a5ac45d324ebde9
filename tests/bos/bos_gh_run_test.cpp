// The dragon boss in the whole program, from the launcher's entry on the
// battle cartridge with the automatic player and the gimmick used once. The
// player plays no card while the dragon holds none and strikes it when it
// breaks the dragon's cards: one run caps the hit points to see the defeat,
// the other leaves the dragon standing to see its attacks knock down the
// platform stack.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bos_fixture.h"
#include "bos_gh_cart.h"
#include "btl_cart.h"
#include "btl_run.h"
#include "temp_dir.h"

namespace {

constexpr const char* kBoss = "boss task_bos_gh ";

struct DragonRun {
    const char* name;
    int hp, quit;
    std::vector<std::string> order;  // trace lines in this order
    int minAttacks;                  // attack states named at least this often
};

bool Near(uint16_t c, uint32_t r, uint32_t g, uint32_t b) {
    auto near = [](int five, uint32_t eight) { return std::abs(five * 255 / 31 - int(eight)) <= 12; };
    return near(c & 31, r) && near((c >> 5) & 31, g) && near((c >> 10) & 31, b);
}

std::string Boss(const std::string& what) { return kBoss + what; }

class BosGhRun : public testing::TestWithParam<DragonRun> {};

TEST_P(BosGhRun, TheDragonFightsFromItsPicture) {
    const DragonRun& c = GetParam();
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = BattleRunOptions(dir.path, "182", "30:A" + BosPrizeSweepKeys(1700, c.quit), c.quit);
    o.env["TAVRO_BOT"] = "1";
    o.env["TAVRO_BOSS_HP"] = std::to_string(c.hp);
    o.env["TAVRO_GIMMICK"] = "150";
    std::string shots;
    for (int f = 120; f < 1200; f += 60) shots += (shots.empty() ? "" : ",") + std::to_string(f);
    o.env["TAVRO_SHOTS"] = shots;
    o.env["TAVRO_TRACE_MODES"] = "1";
    o.timeoutSeconds = 150;
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectInOrder(log, c.order);
    int attacks = 0;
    for (const char* s : {"BITE", "QUAKE", "FIRE_BREATH"})
        attacks += log.find(Boss(std::string("state ") + s + "\n")) != std::string::npos;
    EXPECT_GE(attacks, c.minAttacks) << log;
    ExpectNoErrorLine(log, {"battle:", "anim:", "card:", "sprite:"});
    long best = 0;
    for (int f = 120; f < 1200; f += 60) {
        char name[32];
        std::snprintf(name, sizeof name, "shot_%05d.bmp", f);
        auto count = [&](uint16_t colour) {
            return CountShotPixels(dir.File(name),
                                   [&](uint32_t r, uint32_t g, uint32_t b) { return Near(colour, r, g, b); });
        };
        long body = count(kBosGhColour);
        if (count(kBosGhStageColour) > 1000 && body > best) best = body;
    }
    EXPECT_GT(best, 50) << "the dragon on its stage in a shot";
}

INSTANTIATE_TEST_SUITE_P(
    Dragon, BosGhRun,
    testing::Values(DragonRun{"Defeat",
                              20,
                              4000,
                              {"mode: mode_battle arg 153", Boss("state IDLE"), Boss("hp 20"), Boss("hp 10"),
                               Boss("hp 0"), Boss("state DEFEATED"), "battle phase 4", Boss("state DEATH_FX"),
                               Boss("state DEATH_FLASH"), Boss("hidden"), Boss("gone"), "mode: mode_chkbtl arg 0"},
                              0},
                    DragonRun{"Attacks",
                              150,
                              1800,
                              {"mode: mode_battle arg 153", Boss("state IDLE"), Boss("hp 150"), "gimmick 0 used",
                               Boss("dai STACKED"), Boss("hp 140"), Boss("slam"), Boss("dai knocked")},
                              2}),
    [](const testing::TestParamInfo<DragonRun>& i) { return std::string(i.param.name); });

}  // namespace
