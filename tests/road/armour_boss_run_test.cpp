// The first boss every new game meets, the armour boss, fought uncapped by
// the automatic player with a new game's player (level 1, 80 hit points, the
// starter deck): the room fixture's new game on floor 0, the battle raised
// as an enemy's touch raises it. It falls in one try; its landings are
// jumped over and the cure heals. A long run (some 13,500 frames of fight):
// it runs only when VL_ROAD is set (./build.sh road) and skips otherwise.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "btl_run.h"
#include "child_process.h"
#include "field_run.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

constexpr int kShotFrame = 3000;

// Hit points lost while the boss is in the air over its leap or its body's
// hops, and all hit points lost, in the first try.
struct Hits {
    int landings = 0, all = 0;
};
Hits CountHits(const std::string& log) {
    Hits h;
    std::istringstream in(log.substr(log.find("battle starts with id 148")));
    std::string line, state = "IDLE";
    int hp = -1;
    while (std::getline(in, line)) {
        if (line.find("battle phase 3") != std::string::npos || line.find("battle phase 4") != std::string::npos) break;
        const size_t s = line.find("boss task_bos_ga state ");
        if (s != std::string::npos) state = line.substr(s + 23);
        const size_t k = line.find(" keldan hp ");
        if (k == std::string::npos) continue;
        const int now = atoi(line.c_str() + k + 11);
        if (hp >= 0 && now < hp) {
            h.all++;
            if (state == "JUMP" || state == "BODY_JUMP") h.landings++;
        }
        hp = now;
    }
    return h;
}

int Count(const std::string& log, const std::string& s) {
    int n = 0;
    for (size_t at = log.find(s); at != std::string::npos; at = log.find(s, at + 1)) n++;
    return n;
}

TEST(ArmourBossRoad, FallsUncappedToANewGamesPlayerInOneTry) {
    if (!getenv("VL_ROAD")) GTEST_SKIP() << "a long run: set VL_ROAD=1 (./build.sh road)";
    TempDir dir;
    ASSERT_TRUE(MakeTestCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_BOT"] = "1";
    o.env["TAVRO_TRACE_BATTLE"] = "1";
    o.env["TAVRO_TRACE_MODES"] = "1";
    o.env["TAVRO_MODE"] = "10:room:10000,20:fieldfreeze,30:fieldbattle:148";
    o.env["TAVRO_SHOTS"] = std::to_string(kShotFrame);
    o.env["TAVRO_QUIT"] = "30000";
    o.timeoutSeconds = 300;
    o.terminateWhenLog = [](const std::string& log) {
        return log.find("battle phase 3") != std::string::npos || log.find("battle phase 4") != std::string::npos;
    };
    const ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"battle:"});
    // A new game's player against the boss's full hit points.
    ExpectInOrder(log, {"battle starts with id 148", "boss task_bos_ga hp 1000", "keldan hp 80", "battle phase 4"});
    EXPECT_EQ(Count(log, "battle phase 3"), 0) << "the player fell";
    const Hits hits = CountHits(log);
    EXPECT_EQ(hits.landings, 0) << "a landing hurt the player";
    EXPECT_GE(Count(log, "armour boss: the armour boss comes down on the floor: jumped over its landing"), 1);
    EXPECT_GE(Count(log, "keldan card action move 22 "), 1) << "no cure played";
    const size_t won = log.find("battle phase 4");
    const size_t at = won == std::string::npos ? std::string::npos : log.rfind("frame ", won);
    printf("armour boss uncapped: fell at frame %d, %d hits taken, %d cures\n",
           at == std::string::npos ? -1 : atoi(log.c_str() + at + 6), hits.all,
           Count(log, "keldan card action move 22 "));
    // The fight shows, the boss's limbs (drawn as the test cartridge's
    // magenta squares, 16 px a side) among it: two or more at least.
    Shot fight = ReadShot(dir.path, kShotFrame);
    ASSERT_GT(fight.w, 0);
    EXPECT_GE(DistinctColours(fight, 0, fight.w), 16u);
    long limbs = 0;
    for (uint32_t p : fight.px)
        if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) > 200) limbs++;
    EXPECT_GE(limbs, 2 * 16 * 16);
}

}  // namespace
