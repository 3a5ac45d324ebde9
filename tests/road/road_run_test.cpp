// The whole road, played by the automatic player from power-on with three
// seeds: the first story to its staff roll and the soft reset after it, then
// the second story, started from the title once the first is finished, to
// its own staff roll and soft reset; and the second story alone from its new
// game (a placed story step, so no road from power-on) with four seeds. Long runs:
// they run only when VL_ROAD is set (./build.sh road) and skip otherwise.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "road_run.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

// The first staff roll comes at about 390,000-560,000, the second at about
// 780,000-920,000 and the soft reset after it 20,000 frames later.
constexpr int kRoadFrames = 1100000;
constexpr int kSecondStoryFrames = 700000;
constexpr const char* kSecondStoryNewGame = "147";

// One road on a fresh test cartridge, capped bosses; its summary printed
// after `what`. The run must end by its frame count, without a signal or an
// error line.
RoadSummary PlayRoad(const char* what, int frames, int seed, const char* story = nullptr) {
    TempDir dir;
    if (!MakeTestCart().WriteFile(dir.File("baserom.gba"))) {
        ADD_FAILURE() << "could not write the cartridge";
        return {};
    }
    ChildOptions o = RoadRunOptions(dir.path, dir.File("baserom.gba"), frames, seed);
    if (story) o.env["TAVRO_STORY"] = story;
    ChildResult r = RunChild(TavroPath(), o);
    const RoadSummary s = SummariseRoad(r.stderrText);
    printf("%s seed %d, bosses capped at 10 hp: %s\n", what, seed, FormatRoadSummary(s).c_str());
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(s.errorLines, 0);
    return s;
}

class RoadRun : public testing::TestWithParam<int> {};

TEST_P(RoadRun, FromPowerOnThroughBothStaffRolls) {
    if (!getenv("VL_ROAD")) GTEST_SKIP() << "a long run: set VL_ROAD=1 (./build.sh road)";
    const RoadSummary s = PlayRoad("both stories from power-on", kRoadFrames, GetParam());
    EXPECT_GE(s.firstStoryRolls, 1);
    EXPECT_GE(s.secondStoryRolls, 1);
    EXPECT_GE(s.staffRolls, 2) << "both end screens closed";
    EXPECT_GE(s.firstStoryResets, 1) << "the soft reset after the first story's staff roll";
    EXPECT_GE(s.secondStoryResets, 1) << "the soft reset after the second story's staff roll";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoadRun, testing::Values(1, 3, 7));

class SecondStoryRoad : public testing::TestWithParam<int> {};

TEST_P(SecondStoryRoad, FromItsNewGameToItsStaffRoll) {
    if (!getenv("VL_ROAD")) GTEST_SKIP() << "a long run: set VL_ROAD=1 (./build.sh road)";
    const RoadSummary s = PlayRoad("second story from its new game", kSecondStoryFrames, GetParam(),
                                   kSecondStoryNewGame);
    EXPECT_GE(s.secondStoryRolls, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SecondStoryRoad, testing::Values(1, 6, 27, 12345));

}  // namespace
