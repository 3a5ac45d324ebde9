// Story events in the whole program with their messages: the question events
// answered by scripted keys, a picture of an open window, and the words on
// every page of the opening event and of a question.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "story_run.h"
#include "story_steps_run.h"
#include "temp_dir.h"

namespace {

// Event 68 asks; B (after A shows the choice) is no: the event ends at once
// and the game leaves for the field without advancing the floor story.
TEST(StoryRun, EventSixtyEightAnsweredNoLeavesForTheField) {
    TempDir dir;
    ChildResult r = RunChild(TavroPath(), StoryRunOptions(dir.path, 68, "80:A,95:B", 400));
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText,
                  {"story: event 68 message 0 portrait 1 position 1", "story: event 68 answer no",
                   "story: event 68 skipped at frame 20", "story: event 68 requests the map\n", "mode: Mode_MapF"});
    EXPECT_EQ(r.stderrText.find("story advanced"), std::string::npos);
    ExpectNoErrorLine(r.stderrText, {"event:"});
}

// Event 83 answered Up, A is yes: battle 121 at stage 5.
TEST(StoryRun, EventEightyThreeAnsweredYesEntersItsBattle) {
    TempDir dir;
    ChildResult r = RunChild(TavroPath(), StoryRunOptions(dir.path, 83, "80:A,95:UP,110:A", 600));
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText, {"story: event 83 message 0 portrait 1 position 1", "story: event 83 answer yes",
                                 "story: event 83 ends at frame 180", "story: event 83 requests mode_battle 121",
                                 "mode: mode_battle arg 121"});
    ExpectNoErrorLine(r.stderrText, {"event:"});
}

}  // namespace

namespace {

// The developer list preset to event 0: A plays it with its cues, its
// narration and a portrait message typed and paged, then the list returns
// without grants.
TEST(StoryRun, EventListPlaysEventZeroWithItsMessagesAndReturns) {
    TempDir dir;
    ChildOptions o = StoryRunOptions(dir.path, 0, StoryKeyTaps("A", 10, 250, 15), 520);
    o.env.erase("TAVRO_STORY");
    o.env["TAVRO_EVENT"] = "0:0";
    o.env["TAVRO_SHOTS"] = "150";
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    ExpectInOrder(
        r.stderrText,
        {"mode: mode_eventselect", "story: event 0 start background text", "story: event 0 cue song 5 frame 0",
         "story: event 0 message 0 portrait 62 position 1", "story: event 0 cue song 302 frame 30",
         "story: event 0 message 1 portrait 0 position 0", "story: event 0 message 2 portrait 0 position 4",
         "story: event 0 ends at frame 180", "mode: mode_eventselect"});
    EXPECT_EQ(r.stderrText.find("story: event 0 friends"), std::string::npos) << "no grants";
    ExpectNoErrorLine(r.stderrText, {"event:"});
    // The window's colours (the event's picture is grey) on the left of the top rows; the portrait is right.
    int w = 0, h = 0;
    std::vector<uint32_t> px = LoadShot(dir.File("shot_00150.bmp"), &w, &h);
    int coloured = 0;
    for (int y = 0; y < h / 4; y++)
        for (int x = 0; x < w / 3; x++) {
            uint32_t p = px[size_t(y) * w + x];
            coloured += ((p >> 16) & 0xFF) != ((p >> 8) & 0xFF) || ((p >> 8) & 0xFF) != (p & 0xFF);
        }
    EXPECT_GT(coloured, w * h / 100) << "the open window";
}

}  // namespace

namespace {

// A page of a message as the trace tells it: shown whole at `frame`, in a
// window of `portrait` at `position` (after a kept window's 4, the one kept).
struct ShownPage {
    int message, page, portrait, position, frame;
};

std::vector<ShownPage> ShownPages(const std::string& log, int event) {
    std::vector<ShownPage> pages;
    const std::string head = "story: event " + std::to_string(event) + " message ";
    int portrait = -1, position = 0;
    for (size_t at = log.find(head); at != std::string::npos; at = log.find(head, at + 1)) {
        int m, a, b, f;
        const char* line = log.c_str() + at + head.size();
        if (sscanf(line, "%d portrait %d position %d", &m, &a, &b) == 3) {
            portrait = a;
            if (b != 4) position = b;
        } else if (sscanf(line, "%d page %d shown whole at game frame %d", &m, &a, &f) == 3) {
            pages.push_back({m, a, portrait, position, f});
        }
    }
    return pages;
}

// Pixels of the colour (within a step of the 5-bit colour) inside the rectangle.
long InkIn(const std::vector<uint32_t>& px, int w, int x0, int y0, int x1, int y1, uint32_t rgb) {
    auto near = [](uint32_t v, uint32_t want) { return v + 8 >= want && v <= want + 8; };
    long n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            const uint32_t p = px[size_t(y) * w + x];
            n += near((p >> 16) & 0xFF, rgb >> 16) && near((p >> 8) & 0xFF, (rgb >> 8) & 0xFF) &&
                 near(p & 0xFF, rgb & 0xFF);
        }
    return n;
}

// The opening event (narration, a portrait's two pages, a kept window) and a
// question: A pressed every 40 frames, a picture at each press (the game reads
// a frame's keys in the next one). Every page the trace says is shown whole
// has its words in the text's colour where the window puts its text, in the
// picture at the first press from then on.
TEST(StoryRun, EveryPageOfAMessageShowsItsWords) {
    struct Case {
        int event;
        size_t pages;
        bool asks;         // the last page asks yes or no
        const char* last;  // the log line after the last page
    } const kCases[] = {{0, 4, false, "story: event 0 ends at frame 180"}, {83, 1, true, "story: event 83 answer no"}};
    constexpr int kFirstPress = 90, kStep = 40, kQuit = 600;  // the event's fade-in is over by the first press
    std::string shots;
    for (int f = kFirstPress; f < kQuit; f += kStep) shots += (shots.empty() ? "" : ",") + std::to_string(f);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.event);
        TempDir dir;
        ChildOptions o = TestCartRunOptions(dir.path, kQuit);
        o.env["TAVRO_STORY"] = std::to_string(c.event);
        o.env["TAVRO_KEYS"] = StoryKeyTaps("A", kFirstPress, kQuit, kStep) + ",0";
        o.env["TAVRO_SHOTS"] = shots;
        o.env["TAVRO_WINDOW"] = "240x160";
        ChildResult r = RunChild(TavroPath(), o);
        ExpectCleanExit(r);
        ExpectInOrder(r.stderrText,
                      {"story: event " + std::to_string(c.event) + " message 0 page 0 shown whole", c.last});
        ExpectNoErrorLine(r.stderrText, {"event:"});
        const std::vector<ShownPage> pages = ShownPages(r.stderrText, c.event);
        EXPECT_EQ(pages.size(), c.pages) << r.stderrText;
        for (const ShownPage& p : pages) {
            SCOPED_TRACE("message " + std::to_string(p.message) + " page " + std::to_string(p.page));
            const int press = p.frame <= kFirstPress
                                  ? kFirstPress
                                  : kFirstPress + (p.frame - kFirstPress + kStep - 1) / kStep * kStep;
            ASSERT_LT(press, kQuit) << "no press after the page";
            char name[32];
            snprintf(name, sizeof name, "shot_%05d.bmp", press);
            int w = 0, h = 0;
            const std::vector<uint32_t> px = LoadShot(dir.File(name), &w, &h);
            ASSERT_EQ(w, 240) << name;
            ASSERT_EQ(h, 160) << name;
            // Narration is white from x 46 in a centred box; a portrait's window
            // has brown text (its border's colour) from x 16 (face on the right)
            // or 72; three lines of 12 pixels from y 12 or 108, inside the border.
            const bool narration = p.portrait == 62;
            const int x0 = narration ? 46 : p.position < 2 ? 16 : 72;
            const int y0 = p.position == 0 || p.position == 2 ? 12 : 108;
            const long ink = InkIn(px, w, x0, y0 + 2, x0 + 160, y0 + 40, narration ? 0xF8F8F8u : 0x603818u);
            EXPECT_GT(ink, 60) << name << ": the page's words";
            // A portrait's window is the character window's own art: parchment.
            if (!narration) {
                EXPECT_GT(InkIn(px, w, x0, y0, x0 + 160, y0 + 40, 0xE8D8B0u), 2000)
                    << name << ": the window's parchment";
            }
            if (!c.asks || &p != &pages.back()) continue;
            // The press shows the choice; at the next one it waits for an answer:
            // white words in its box, the yellow cursor on no, left of them.
            snprintf(name, sizeof name, "shot_%05d.bmp", press + kStep);
            const std::vector<uint32_t> choice = LoadShot(dir.File(name), &w, &h);
            ASSERT_EQ(choice.size(), px.size()) << name;
            EXPECT_GT(InkIn(choice, w, 100, 62, 140, 98, 0xF8F8F8u), 30) << name << ": yes and no";
            EXPECT_GT(InkIn(choice, w, 80, 70, 96, 86, 0xF8F800u), 30) << name << ": the cursor on no";
            EXPECT_EQ(InkIn(choice, w, 80, 55, 96, 71, 0xF8F800u), 0) << name << ": no cursor on yes";
        }
    }
}

}  // namespace
