// Whole-program runs of the staff roll: the ending event and movie lead into
// it, every phase passes in order, A on the end screen soft-resets the game.
#include <gtest/gtest.h>

#include <string>

#include "btl_run.h"
#include "sroll_cart.h"
#include "child_process.h"
#include "story_run.h"
#include "temp_dir.h"

namespace {

// Frames of a run from the ending event: the roll starts at frame 346 and its
// song 76 frames later; scene 19 holds around 5,200, the credits scroll from
// about 6,200 and the end screen shows from about 20,400 and waits for a key
// from about 20,580 (20,570 and 20,750 in the second story, whose pictures
// take longer).
struct RollRun {
    int event;
    const char* movie;
    const char* story;
    std::vector<const char*> phases;
    const char* keys;  // A in the end screen's delay, in its fade-in, then in its key wait
    int endShot;
};

int MusicFrameAfter(const std::string& log, const std::string& text) {
    size_t at = log.find(text);
    return at == std::string::npos ? -1 : atoi(log.c_str() + at + text.size());
}

// Pixels of the shot whose colour is the RGB555 colour `c`.
size_t PixelsOf(const std::string& path, uint16_t c) {
    int w = 0, h = 0;
    std::vector<uint32_t> px = LoadShot(path, &w, &h);
    uint32_t r = (c & 31) * 255 / 31, g = ((c >> 5) & 31) * 255 / 31, b = ((c >> 10) & 31) * 255 / 31;
    size_t n = 0;
    for (uint32_t p : px) {
        uint32_t pr = (p >> 16) & 0xFF, pg = (p >> 8) & 0xFF, pb = p & 0xFF;
        if (pr + 8 >= r && pr <= r + 8 && pg + 8 >= g && pg <= g + 8 && pb + 8 >= b && pb <= b + 8) n++;
    }
    return n;
}

bool NearColour(uint32_t p, uint32_t c) {
    const uint32_t want[3] = {(c & 31) * 255 / 31, ((c >> 5) & 31) * 255 / 31, ((c >> 10) & 31) * 255 / 31};
    const uint32_t got[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
    for (int i = 0; i < 3; i++)
        if (got[i] + 8 < want[i] || got[i] > want[i] + 8) return false;
    return true;
}

// Places in the shot where `word` stands in the cartridge's glyphs of `font`,
// every pixel of each glyph's advance as the glyph has it (face, shadow or
// neither).
int WordsInShot(const std::string& path, const char* word, uint32_t font, uint16_t face) {
    int w = 0, h = 0;
    const std::vector<uint32_t> px = LoadShot(path, &w, &h);
    const int rows = font == 0 ? 8 : 16;
    int found = 0;
    for (int y = 0; y + rows <= h; y++)
        for (int x = 0; x < w; x++) {
            bool ok = true;
            int gx = x;
            for (const char* c = word; *c && ok; gx += int(SrollCartWidth(uint8_t(*c), font)), c++)
                for (int r = 0; r < rows && ok; r++)
                    for (int col = 0; col < int(SrollCartWidth(uint8_t(*c), font)) && ok; col++) {
                        if (gx + col >= w) {
                            ok = false;
                            break;
                        }
                        const uint32_t v = SrollCartPixel(font, uint8_t(*c), uint32_t(r), uint32_t(col));
                        const uint32_t p = px[size_t(y + r) * size_t(w) + size_t(gx + col)];
                        const bool isFace = NearColour(p, face), isShadow = NearColour(p, SROLL_CART_TEXT_SHADOW);
                        ok = v == 1 ? isFace : v == 2 ? isShadow : !isFace && !isShadow;
                    }
            found += ok;
        }
    return found;
}

class StaffRollRun : public ::testing::TestWithParam<RollRun> {};

TEST_P(StaffRollRun, PlaysEveryPhaseAndSoftResetsOnA) {
    const RollRun& run = GetParam();
    TempDir dir;
    ChildOptions o = StoryRunOptions(dir.path, run.event, run.keys, 21200);
    o.env["TAVRO_SHOTS"] = "5200,7100," + std::to_string(run.endShot);
    o.timeoutSeconds = 240;
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    std::vector<std::string> lines = {run.movie,
                                      run.story,
                                      "story: staff roll phase 1 at music frame 0",
                                      "story: staff roll scene 0 at music frame 0",
                                      "story: staff roll scene 21 at music frame",
                                      "story: staff roll phase 2 at music frame",
                                      "story: staff roll script 0 starts at credits frame 60",
                                      "story: staff roll script 16 starts at credits frame 10220",
                                      "story: staff roll credits ended after",
                                      "story: staff roll phase 3 at music frame"};
    for (const char* p : run.phases) lines.push_back(p);
    for (const char* l : {"story: staff roll phase 4 at", "story: staff roll phase 10 at",
                          "story: staff roll end screen at", "story: staff roll end screen waits for a key",
                          "story: staff roll end screen closed", "story: staff roll phase 11 at",
                          "story: staff roll soft reset", "start: soft reset", "mode: mode_copyright1 arg 0"})
        lines.push_back(l);
    ExpectInOrder(r.stderrText, lines);
    EXPECT_EQ(r.stderrText.find("story: staff roll script 17"), std::string::npos);
    // The presses in the delay and the fade-in did nothing.
    int waits = MusicFrameAfter(r.stderrText, "end screen waits for a key at music frame ");
    int closed = MusicFrameAfter(r.stderrText, "end screen closed at music frame ");
    EXPECT_GT(closed - waits, 40) << waits << " " << closed;
    ExpectNoErrorLine(r.stderrText, {"sroll:", "event:", "anim:", "sprite:"});

    EXPECT_GT(ColoursIn(dir.File("shot_05200.bmp")), 4u) << "a picture scene";
    std::string credits = dir.File("shot_07100.bmp");
    EXPECT_GT(PixelsOf(credits, SROLL_CART_TEXT_FG), 50u) << "text in the foreground colour";
    EXPECT_GT(PixelsOf(credits, SROLL_CART_TEXT_SHADOW), 20u) << "text in the shadow colour";
    // The first lines read as the cartridge's letters: a heading of the small
    // font with its shadow, a tall line, a role in the accent colours.
    EXPECT_GE(WordsInShot(credits, "Staff", 0, SROLL_CART_TEXT_FG), 1) << credits;
    EXPECT_GE(WordsInShot(credits, "Tall", 1, SROLL_CART_TEXT_FG), 1) << credits;
    EXPECT_GE(WordsInShot(credits, "Role", 1, SROLL_CART_ACCENT_FG), 1) << credits;
    EXPECT_GT(ColoursIn(dir.File("shot_" + std::string(run.endShot < 10000 ? "0" : "") + std::to_string(run.endShot) +
                                 ".bmp")),
              4u)
        << "the end screen";
}

INSTANTIATE_TEST_SUITE_P(Stories, StaffRollRun,
                         ::testing::Values(RollRun{73,
                                                   "story: movie 4 requests mode_StaffRoll 0",
                                                   "story: staff roll starts (first story)",
                                                   {"story: staff roll phase 5 at", "story: staff roll phase 6 at"},
                                                   "20450:A,20550:A,20700:A",
                                                   20650},
                                           RollRun{193,
                                                   "story: movie 5 requests mode_StaffRoll 0",
                                                   "story: staff roll starts (second story)",
                                                   {"story: staff roll phase 7 at", "story: staff roll phase 8 at",
                                                    "story: staff roll phase 9 at"},
                                                   "20600:A,20700:A,20850:A",
                                                   20800}),
                         [](const ::testing::TestParamInfo<RollRun>& i) {
                             return i.param.event == 73 ? "FirstStory" : "SecondStory";
                         });

}  // namespace
