// The whole road, played by the automatic player from power-on: the first
// story to its staff roll and the soft reset after it, then the second story,
// started from the title once the first is finished, to its own staff roll,
// with ten seeds in the default window (the wide view a person gets) and ten
// in a 480x320 one; and the second story alone from its new game (a placed
// story step, so no road from power-on) with four seeds. Long runs: they run
// only when VL_ROAD is set (./build.sh road) and skip otherwise. Each run adds
// its row to the file VL_ROAD_TABLE names, when set (./build.sh road prints it).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "road_run.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

// The first staff roll comes at about 390,000-700,000 frames, the second at
// about 780,000-1,200,000.
constexpr int kRoadFrames = 1300000;
constexpr int kSecondStoryFrames = 700000;
constexpr const char* kSecondStoryNewGame = "147";

struct RoadView {
    const char* name;
    const char* window;  // TAVRO_WINDOW, or null for the default window
};
constexpr RoadView kWide = {"default", nullptr};
constexpr RoadView kSmall = {"480x320", "480x320"};

// What a road's log says beyond its summary: where each staff roll came
// (the last status line's frame before it), whether the second story began,
// and the automatic player's line when its walk ended in a room.
struct RoadMarks {
    int firstRollFrame = -1, secondRollFrame = -1;
    bool secondStoryBegun = false;
    std::string stuck;
};

RoadMarks ReadRoadMarks(const std::string& log) {
    RoadMarks m;
    std::istringstream in(log);
    std::string line;
    int frame = 0;
    while (std::getline(in, line)) {
        if (line.rfind("bot: frame ", 0) == 0) frame = atoi(line.c_str() + 11);
        if (line.rfind("story: staff roll starts (first story)", 0) == 0 && m.firstRollFrame < 0)
            m.firstRollFrame = frame;
        if (line.rfind("story: staff roll starts (second story)", 0) == 0 && m.secondRollFrame < 0)
            m.secondRollFrame = frame;
        if (line.rfind("story: event 147 start", 0) == 0) m.secondStoryBegun = true;
        if (line.rfind("bot: frame ", 0) == 0 && line.find(" stuck: ") != std::string::npos && m.stuck.empty())
            m.stuck = line;
    }
    return m;
}

// The run is over once the second story's staff roll has been followed by
// the soft reset, or once the automatic player's walk has ended.
bool RoadOver(const std::string& log) {
    const size_t second = log.find("story: staff roll starts (second story)");
    if (second != std::string::npos && log.find("start: soft reset", second) != std::string::npos) return true;
    return log.find(" stuck: floor ") != std::string::npos;
}

// RoadOver for a log that grows: each call reads only what came since the
// last (with a line's overlap), not the whole log again.
struct RoadOverWatch {
    size_t seen = 0;
    bool rolled = false;
    bool operator()(const std::string& log) {
        const size_t from = seen > 200 ? seen - 200 : 0;
        seen = log.size();
        if (!rolled) {
            const size_t at = log.find("story: staff roll starts (second story)", from);
            if (at == std::string::npos) return log.find(" stuck: floor ", from) != std::string::npos;
            rolled = true;
            return log.find("start: soft reset", at) != std::string::npos;
        }
        return log.find("start: soft reset", from) != std::string::npos ||
               log.find(" stuck: floor ", from) != std::string::npos;
    }
};

void AddTableRow(int seed, const RoadView& view, const RoadSummary& s, const RoadMarks& m) {
    const char* path = getenv("VL_ROAD_TABLE");
    if (!path || !*path) return;
    FILE* f = fopen(path, "a");
    if (!f) return;
    fprintf(f, "| %d | %s | %d | %d+%d | %s | %s | %d | %s |\n", seed, view.name, s.frames, s.floors[0], s.floors[1],
            m.firstRollFrame >= 0 ? std::to_string(m.firstRollFrame).c_str() : "-",
            m.secondRollFrame >= 0 ? std::to_string(m.secondRollFrame).c_str() : (m.secondStoryBegun ? "no" : "-"),
            s.errorLines, m.stuck.empty() ? "" : m.stuck.c_str());
    fclose(f);
}

// One road on a fresh test cartridge, capped bosses; its summary printed
// after `what`. The run must end by its frame count (or be ended by the test
// once its road is over), without another signal or an error line.
RoadSummary PlayRoad(const char* what, int frames, int seed, const RoadView& view, const char* story = nullptr,
                     RoadMarks* marks = nullptr) {
    TempDir dir;
    if (!MakeTestCart().WriteFile(dir.File("baserom.gba"))) {
        ADD_FAILURE() << "could not write the cartridge";
        return {};
    }
    ChildOptions o = RoadRunOptions(dir.path, dir.File("baserom.gba"), frames, seed);
    if (view.window)
        o.env["TAVRO_WINDOW"] = view.window;
    else
        o.env.erase("TAVRO_WINDOW");
    if (story) o.env["TAVRO_STORY"] = story;
    o.terminateWhenLog = RoadOverWatch{};
    ChildResult r = RunChild(TavroPath(), o);
    const RoadSummary s = SummariseRoad(r.stderrText);
    const RoadMarks m = ReadRoadMarks(r.stderrText);
    printf("%s seed %d, window %s, bosses capped at 10 hp: %s\n", what, seed, view.name, FormatRoadSummary(s).c_str());
    if (!m.stuck.empty()) printf("%s\n", m.stuck.c_str());
    const bool ended = RoadOver(r.stderrText) && r.signal == SIGTERM;
    EXPECT_TRUE(r.signal == 0 || ended) << "signal " << r.signal;
    if (!ended) {
        EXPECT_EQ(r.exitStatus, 0);
    }
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(s.errorLines, 0);
    if (marks) *marks = m;
    return s;
}

struct RoadCase {
    int seed;
    RoadView view;
};
void PrintTo(const RoadCase& c, std::ostream* os) { *os << "seed " << c.seed << " window " << c.view.name; }

class RoadRun : public testing::TestWithParam<RoadCase> {};

TEST_P(RoadRun, FromPowerOnThroughBothStaffRolls) {
    if (!getenv("VL_ROAD")) GTEST_SKIP() << "a long run: set VL_ROAD=1 (./build.sh road)";
    const RoadCase c = GetParam();
    RoadMarks m;
    const RoadSummary s = PlayRoad("both stories from power-on", kRoadFrames, c.seed, c.view, nullptr, &m);
    AddTableRow(c.seed, c.view, s, m);
    EXPECT_TRUE(m.stuck.empty()) << m.stuck;
    EXPECT_GE(s.firstStoryRolls, 1);
    EXPECT_GE(s.firstStoryResets, 1) << "the soft reset after the first story's staff roll";
    EXPECT_TRUE(m.secondStoryBegun) << "the second story's new game from the title";
    EXPECT_GE(s.secondStoryRolls, 1) << "the second story's staff roll";
    EXPECT_GE(s.staffRolls, 2) << "both end screens closed";
    EXPECT_GE(s.secondStoryResets, 1) << "the soft reset after the second story's staff roll";
}

std::string RoadCaseName(const testing::TestParamInfo<RoadCase>& info) {
    return std::string(info.param.view.window ? "Small" : "Wide") + "Seed" + std::to_string(info.param.seed);
}

// Ten fixed seeds, so that a failing run repeats; fixed once and not picked
// for passing, so they sample the road rather than show its lucky walks.
std::vector<RoadCase> RoadSeeds(const RoadView& view) {
    std::vector<RoadCase> cases;
    for (int seed = 11; seed <= 20; seed++) cases.push_back({seed, view});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Wide, RoadRun, testing::ValuesIn(RoadSeeds(kWide)), RoadCaseName);
INSTANTIATE_TEST_SUITE_P(Small, RoadRun, testing::ValuesIn(RoadSeeds(kSmall)), RoadCaseName);

class SecondStoryRoad : public testing::TestWithParam<int> {};

TEST_P(SecondStoryRoad, FromItsNewGameToItsStaffRoll) {
    if (!getenv("VL_ROAD")) GTEST_SKIP() << "a long run: set VL_ROAD=1 (./build.sh road)";
    const RoadSummary s = PlayRoad("second story from its new game", kSecondStoryFrames, GetParam(), kSmall,
                                   kSecondStoryNewGame);
    EXPECT_GE(s.secondStoryRolls, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SecondStoryRoad, testing::Values(1, 6, 27, 12345));

}  // namespace
