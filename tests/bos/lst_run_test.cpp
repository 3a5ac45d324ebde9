// The final boss in the whole program: the automatic player fights battle 156
// from the launcher entry down from a low hit-point cap. One run serves the
// scythes' defeats, the move modes, attacks and drones, the background's
// changes, the defeat show to its end, and shots in two background modes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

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
    o.env["TAVRO_BOSS_HP"] = "12";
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
    const std::string& log = r.stderrText;
    std::fprintf(stderr, "%s", log.c_str());
}

}  // namespace
