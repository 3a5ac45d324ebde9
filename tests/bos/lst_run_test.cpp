// The final boss in the whole program: the automatic player fights battle 156
// from the launcher entry down from a low hit-point cap. One run serves the
// scythes' defeats, the move modes, attacks and drones, the background's
// changes, the defeat show to its end, and shots in two background modes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bos_cart.h"
#include "bos_defs.h"
#include "bos_lst_cart.h"
#include "btl_cart.h"
#include "btl_run.h"
#include "temp_dir.h"

namespace {

constexpr int kQuit = 9000, kShotStep = 20;

// The frame of every "<key><name>" line, by name.
std::vector<std::pair<int, std::string>> Lines(const std::string& log, const std::string& key) {
    std::vector<std::pair<int, std::string>> out;
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1)) {
        size_t line = log.rfind('\n', at);
        line = line == std::string::npos ? 0 : line + 1;
        size_t f = log.find("frame ", line);
        if (f == std::string::npos || f > at) continue;
        size_t end = log.find('\n', at);
        out.push_back({std::atoi(log.c_str() + f + 6), log.substr(at + key.size(), end - at - key.size())});
    }
    return out;
}

TEST(BosLstRun, TheAutomaticPlayerFightsTheFinalBossToTheEndOfItsDefeat) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = BattleRunOptions(dir.path, "185", "30:A", kQuit);
    o.env["TAVRO_BOT"] = "1";
    o.env["TAVRO_BOSS_HP"] = "24";
    o.env["TAVRO_TRACE_MODES"] = "1";
    std::string shots;
    for (int f = kShotStep; f < kQuit; f += kShotStep) shots += (shots.empty() ? "" : ",") + std::to_string(f);
    o.env["TAVRO_SHOTS"] = shots;
    o.timeoutSeconds = 240;
    o.terminateWhenLog = [](const std::string& err) {
        size_t end = err.find("battle phase 4");
        return end != std::string::npos && err.find("mode: mode_chkbtl arg 0", end) != std::string::npos;
    };
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    // The run is stopped at the check mode after the defeat; a loaded machine
    // may run it on into the next battle before it stops, so read up to there.
    std::string log = r.stderrText;
    const size_t phase4 = log.find("battle phase 4");
    const size_t check = phase4 == std::string::npos ? phase4 : log.find("mode: mode_chkbtl arg 0", phase4);
    if (check != std::string::npos)
        log.resize(log.find('\n', check) == std::string::npos ? log.size() : log.find('\n', check) + 1);
    const std::string boss = "boss task_bos_lst ";
    ExpectInOrder(log, {"mode: mode_battle arg 156", boss + "enters", boss + "scythe defeated", boss + "state DEFEATED",
                        "battle phase 4", boss + "defeat SHAKE_HEAVY", boss + "defeat FLASHES", boss + "defeat WAIT",
                        boss + "defeat END", boss + "gone", "mode: mode_chkbtl arg 0"});
    EXPECT_NE(log.find(boss + "scythe defeated 0"), std::string::npos);
    EXPECT_NE(log.find(boss + "scythe defeated 1"), std::string::npos);
    EXPECT_NE(log.find(boss + "drone 0 state "), std::string::npos) << "the drones' states";
    std::set<std::string> modes, attacks, fields;
    for (auto& [f, m] : Lines(log, boss + "mode ")) modes.insert(m.substr(0, m.find('/')));
    for (auto& [f, a] : Lines(log, boss + "attack ")) attacks.insert(a);
    const auto changes = Lines(log, boss + "background ");
    for (auto& [f, m] : changes) fields.insert(m);
    EXPECT_GE(modes.size(), 3u) << "move modes";
    EXPECT_GE(attacks.size(), 2u) << "attack kinds";
    EXPECT_GE(fields.size(), 2u) << "background modes";
    // The hit points fall from the cap to 0.
    const auto hp = Lines(log, boss + "hp ");
    ASSERT_GE(hp.size(), 2u);
    EXPECT_EQ(hp.front().second, "24");
    std::string hpLines;
    for (auto& [f, v] : hp) hpLines += std::to_string(f) + ":" + v + " ";
    EXPECT_EQ(hp.back().second, "0") << hpLines;
    // The defeat's flashes and their fades back, and one end.
    std::vector<std::string> flashes, backs;
    for (auto& [f, t] : Lines(log, boss + "flash ")) flashes.push_back(t);
    for (auto& [f, t] : Lines(log, boss + "fade back ")) backs.push_back(t);
    EXPECT_EQ(flashes, (std::vector<std::string>{"40", "120", "170", "190"}));
    EXPECT_EQ(backs, (std::vector<std::string>{"44", "122", "172", "192", "200"}));
    EXPECT_EQ(Lines(log, boss + "gone").size(), 1u);
    ExpectNoErrorLine(log, {"battle:", "anim:", "card:", "chara:", "switch:"});
    // A shot in each of two background modes, taken while the boss shows: the
    // pictures differ in their space colours and both show the boss's colour.
    const int defeated = Lines(log, boss + "state DEFEATED").empty() ? kQuit
                                                                     : Lines(log, boss + "state DEFEATED")[0].first;
    auto near = [](int five, uint32_t eight) { return std::abs(five * 255 / 31 - int(eight)) <= 24; };
    std::map<std::string, std::pair<long, long>> byMode;  // mode: boss pixels, its own space pixels
    for (size_t i = 0; i < changes.size(); i++) {
        const int from = changes[i].first + 40, to = i + 1 < changes.size() ? changes[i + 1].first : defeated;
        const std::string& mode = changes[i].second;
        const int modeIndex = mode == "HORIZON" ? 0 : mode == "TUNNEL" ? 1 : mode == "STAR_DRIFT" ? 2 : 3;
        const BosLstRgb c = BosLstFieldColour(modeIndex);
        for (int f = (from / kShotStep + 1) * kShotStep; f < to && f < defeated; f += kShotStep) {
            char name[32];
            std::snprintf(name, sizeof name, "shot_%05d.bmp", f);
            long own = CountShotPixels(dir.File(name), [&](uint32_t r, uint32_t g, uint32_t b) {
                return IsBosTestColour(int(BOS_DEF_LST), r, g, b);
            });
            long space = CountShotPixels(dir.File(name), [&](uint32_t r, uint32_t g, uint32_t b) {
                return near(c.r, r) && near(c.g, g) && near(c.b, b);
            });
            auto& best = byMode[mode];
            if (own > 50 && space > best.second) best = {own, space};
        }
    }
    int shown = 0;
    for (auto& [mode, counts] : byMode) shown += counts.first > 50 && counts.second > 2000;
    EXPECT_GE(shown, 2) << "two background modes with the boss on a shot\n" << testing::PrintToString(byMode);
}

}  // namespace
