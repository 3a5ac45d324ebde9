// The new game's road in the whole program: power-on with a blank save, the
// opening movie skipped once its subtitle shows, event 0, world select's first
// visit and world 10, events 1 and 2 into battle 178; a story movie between
// events; the soft-reset chord in a movie; the logo viewer.
#include <gtest/gtest.h>

#include "btl_run.h"
#include "child_process.h"
#include "shot_checks.h"
#include "story_run.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

TEST(StoryRoad, PowerOnToTheFirstBattle) {
    TempDir dir;
    ChildOptions o = StoryRunOptions(dir.path, -1, KeyPresses(20, 2400, 8, "A", 1).substr(1), 2300);
    o.env["TAVRO_MOVIELOG"] = "1";
    o.env["TAVRO_SHOTS"] = "1028,1300";
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    ExpectInOrder(
        r.stderrText,
        {"mode: Mode_MenuNew arg 0", "mode: mode_movie arg 1", "story: movie 1 clear", "story: movie 1 plays",
         "story: movie 1 subtitle upper at frame 2", "story: movie 1 subtitle lower at frame 2",
         "movie: upper subtitle at movie frame 3, game frame", "story: movie 1 skipped at frame",
         "story: movie 1 requests Event 0", "story: event 0 requests mode_worldselect 0",
         "story: worldselect 1 worlds, first visit 1", "story: worldselect message 70", "story: worldselect message 71",
         "story: worldselect first visit done", "story: worldselect chooses world 10",
         "story: worldselect world 10 requests Event 1", "story: event 1 requests Event 2",
         "story: event 2 requests mode_battle 178", "mode: mode_battle arg 178"});
    ExpectNoErrorLine(r.stderrText, {"event:", "movie:  refused", "worldselect: no world"});
    EXPECT_GT(ColoursIn(dir.File("shot_01028.bmp")), 4u) << "the movie with its subtitle";
    EXPECT_GT(ColoursIn(dir.File("shot_01300.bmp")), 4u) << "the carousel";
}

TEST(StoryRoad, EventTwentyFiveLeadsThroughMovieTwoToEventTwentySix) {
    TempDir dir;
    ChildResult r = RunChild(TavroPath(), StoryRunOptions(dir.path, 25, "", 400));
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText, {"story: event 25 requests mode_movie 2 (heap reset)", "mode: mode_movie arg 2",
                                 "story: movie 2 plays", "story: movie 2 stops at frame",
                                 "story: movie 2 requests Event 26", "story: event 26 start"});
    EXPECT_EQ(r.stderrText.find("story: movie 2 subtitle"), std::string::npos) << "movie 2 has none";
    ExpectNoErrorLine(r.stderrText, {"event:"});
}

TEST(StoryRoad, TheFourKeyChordSoftResetsAMovie) {
    TempDir dir;
    ChildOptions o = StoryRunOptions(dir.path, -1, "20-24:A+B+SELECT+START", 120);
    o.env["TAVRO_MOVIE"] = "3";
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText, {"mode: mode_movie arg 3", "story: movie 3 plays", "story: movie 3 soft reset at frame",
                                 "start: soft reset", "mode: mode_copyright1 arg 0"});
    EXPECT_EQ(r.stderrText.find("story: movie 3 requests"), std::string::npos);
}

// The logo viewer opened by the harness plays logo 4 for list position 0 and
// comes back to its list.
TEST(StoryRoad, LogoViewerPlaysTheMazeLogoAndReturns) {
    TempDir dir;
    ChildOptions o = StoryRunOptions(dir.path, -1, "40-41:A", 500);
    o.env["TAVRO_MODE"] = "10:mode_wLogo:0";
    o.env["TAVRO_SHOTS"] = "300";
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText,
                  {"mode: mode_wLogo arg 0", "story: logo viewer plays position 0 (logo 4)", "story: logo mzg starts",
                   "story: logo mzg ends at frame 320", "mode: mode_wLogo arg 0"});
    ExpectNoErrorLine(r.stderrText, {"wlogo:"});
    EXPECT_GT(ColoursIn(dir.File("shot_00300.bmp")), 4u) << "the logo fading out over its background";
}

// Every logo from the viewer's list, one run each: the list before it starts,
// then the logo mid-way (its picture or sprites over the list), a different
// picture; the logo ends by itself and the viewer comes back.
class LogoViewerRun : public testing::TestWithParam<int> {};

TEST_P(LogoViewerRun, PlaysTheLogoOfItsPositionToItsEnd) {
    static const char* const kTags[13] = {"brm", "sdm", "dpm", "arn", "mzg", "gpm", "glt",
                                          "skm", "rsp", "bsh", "lnf", "dhb", "fdk"};
    static const int kLogoOfPosition[13] = {4, 5, 6, 2, 7, 3, 8, 9, 1, 10, 0, 11, 12};
    const int position = GetParam();
    const std::string tag = kTags[kLogoOfPosition[position]];
    TempDir dir;
    ChildOptions o = StoryRunOptions(dir.path, -1, "40-41:A", 650);
    o.env["TAVRO_MODE"] = "10:mode_wLogo:" + std::to_string(position);
    o.env["TAVRO_SHOTS"] = "38,240";
    o.terminateWhenSeen = "story: logo " + tag + " ends at frame";
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    ExpectInOrder(r.stderrText, {"story: logo " + tag + " starts", "story: logo " + tag + " ends at frame"});
    ExpectNoErrorLine(r.stderrText, {"wlogo:", "anim:"});
    EXPECT_GT(ShotPixelsDiffering(dir.File("shot_00038.bmp"), dir.File("shot_00240.bmp")), 500)
        << "the logo shows over the list";
}

INSTANTIATE_TEST_SUITE_P(AllThirteen, LogoViewerRun, testing::Range(0, 13));

// The second story's ending movie on the test cartridge in each language:
// its first two subtitles show word by word under the picture.
TEST(StoryRoad, TheSecondEndingsSubtitlesShowEveryWordInEachLanguage) {
    TempDir cart;
    ASSERT_TRUE(MakeTestCart().WriteFile(cart.File("baserom.gba")));
    const InkTest light = [](uint32_t p) {
        return ((p >> 16) & 0xFF) >= 140 && ((p >> 8) & 0xFF) >= 140 && (p & 0xFF) >= 140;
    };
    const struct {
        const char* code;
        const char* article;
    } cases[] = {{"en", "THE"}, {"fr", "LE"}, {"de", "DER"}, {"it", "IL"}, {"es", "EL"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TempDir dir;
        ChildOptions o = HeadlessGameOptions(dir.path);
        o.args.insert(o.args.end(), {"--rom", cart.File("baserom.gba"), "--language", c.code});
        o.env["TAVRO_MOVIE"] = "5";
        o.env["TAVRO_TRACE_STORY"] = "1";
        o.env["TAVRO_SHOTS"] = "60";
        o.env["TAVRO_QUIT"] = "70";
        ChildResult r = RunChild(TavroPath(), o);
        ExpectCleanExit(r);
        ExpectInOrder(r.stderrText,
                      {"story: movie 5 subtitle upper at frame 30", "story: movie 5 subtitle lower at frame 30"});
        const Shot shot = ReadShot(dir.path, 60);
        ASSERT_GT(shot.w, 0);
        // Below the movie's picture (64 x 48 in the middle).
        const std::string line = std::string(c.article) + " DORRAN ENDING LINE ";
        EXPECT_EQ(LinesInked(shot, {0, shot.h / 2 + 30, shot.w, shot.h}, light, {{line + "1"}, {line + "2"}}), "");
    }
}

}  // namespace
