// A person's road: one run of the game from power-on on the test cartridge,
// in the default window's wide view, by scripted keys (no automatic player,
// the new-game wizard played): the language and notice screens, the title,
// the file screen, the wizard, the opening movie, the first event with each
// of its messages' pages, world select, the lesson battle with each of its
// instructions, the tutorial hall and its stair, the first field room, a
// field battle, a save point's question and its answer; then, by switches
// for what lies hours of play away, world select and world inspect after a
// few floors, the pause menu and its quick save's question in a field room,
// the deck opened from that menu and left, and the staff roll from the developer menu. Each stop is found by its trace
// line (the log is marked at every shot frame) and checked in its shot for
// what a person must see there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "btl_run.h"
#include "evt_assets.h"
#include "field_run.h"
#include "map/map_menu.h"
#include "msg/msgwin.h"
#include "rom_tables_cart.h"
#include "rom_texts.h"
#include "screen_art_cart.h"
#include "shot_checks.h"
#include "world_descriptions.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

// Shots (and log marks) every 20 frames, 10 frames off the key grid, so a
// shot shows what the frames before a press left on the screen.
constexpr int kShotStep = 20;
constexpr int kShotPhase = 10;
constexpr int kQuit = 15100;

// ---- The key script ----------------------------------------------------------------------

struct Script {
    std::string keys;
    int limit = 1 << 30;  // no key from this frame on
    // Frames without keys, [first, last], where a person reads.
    std::vector<std::pair<int, int>> quiet;
    void Press(int frame, const char* key) { Hold(frame, frame, key); }
    void Hold(int first, int last, const char* key) {
        last = std::min(last, limit - 1);
        for (auto [q0, q1] : quiet)
            if (first <= q1 && last >= q0) {
                if (first < q0) Hold(first, q0 - 1, key);
                if (last > q1) Hold(q1 + 1, last, key);
                return;
            }
        if (first > last) return;
        keys += std::to_string(first);
        if (last > first) keys += "-" + std::to_string(last);
        keys += std::string(":") + key + ",";
    }
    void Every(int first, int last, int step, const char* key) {
        for (int f = first; f <= last; f += step) Press(f, key);
    }
};

// The frames after an instruction shows in which the lesson's cycle presses
// nothing, so that it stays up to be read (else the next A does at once what
// it asks).
constexpr std::pair<int, int> kLessonQuiet[] = {{4190, 4250}};

// The lesson's cycle of what it teaches, 480 frames a turn: walk right with
// A now and then (the friend card, the tutor's lines), A held (cards used,
// the reload card charged), a jump, a dodge (two taps), L and R (the ring),
// SELECT twice (the card list) and A again for the lines after.
void LessonCycle(Script* s, int first, int last) {
    s->limit = last;
    s->quiet = {kLessonQuiet, kLessonQuiet + std::size(kLessonQuiet)};
    for (int at = first; at < last; at += 480) {
        s->Hold(at, at + 119, "RIGHT");
        for (int t = 0; t < 200; t += 20) s->Press(at + t, "A");
        s->Hold(at + 200, at + 259, "A");
        s->Hold(at + 262, at + 265, "B");
        s->Hold(at + 300, at + 302, "RIGHT");
        s->Hold(at + 307, at + 309, "RIGHT");
        for (int t : {320, 340, 380}) s->Hold(at + t, at + t + 1, "R");
        for (int t : {330, 360, 370}) s->Hold(at + t, at + t + 1, "L");
        for (int t : {400, 415}) s->Hold(at + t, at + t + 1, "SELECT");
        for (int t : {420, 440, 460}) s->Press(at + t, "A");
    }
    s->limit = 1 << 30;
    s->quiet.clear();
}

// Frames of the road's key script; each is checked against the trace line
// it answers (a changed course fails there, by name).
constexpr int kTitleSkip = 800, kTitleMenu = 850, kNewGame = 960, kFileChosen = 1110;
constexpr int kEventAFirst = 1660, kEventALast = 3160;  // the first event and world select
constexpr int kLessonFirst = 3250, kLessonLast = 9100;
constexpr int kHallAFirst = 9140, kHallALast = 9460;  // the lesson's closing event
constexpr int kStairFirst = 9480, kStairLast = 9520;
constexpr int kSwingFirst = 10220, kSwingLast = 10690;
constexpr int kBattleWin = 10700;
constexpr int kCrystal = 11180, kToCrystal = 11200, kCrystalA = 11240, kAnswerYes = 11290, kAnswerA = 11300,
              kAnswerClose = 11360;
constexpr int kWorldFloors = 11800, kWorldInspect = 12410, kInspectRight = 12470, kInspectA = 12490;
constexpr int kPauseRoom = 13000, kPauseStart = 13100, kPauseUp = 13160, kPauseA = 13170, kPauseB = 13230,
              kPauseClose = 13270;
constexpr int kDeckRoom = 13330, kDeckFreeze = 13400, kDeckPause = 13430, kDeckA = 13490, kDeckB = 13620,
              kDeckClose = 13720;
constexpr int kDebugMenu = 13800, kEndrollA = 14100;

Script RoadKeys() {
    Script s;
    s.Press(40, "A");              // a language
    s.Press(kTitleSkip, "START");  // the title's intro skipped
    s.Press(kTitleMenu, "START");  // its menu
    s.Press(kNewGame, "A");        // "New game"
    s.Press(kFileChosen, "A");     // the first file: the wizard opens
    s.Every(kEventAFirst, kEventALast, 60, "A");
    LessonCycle(&s, kLessonFirst, kLessonLast);
    s.Every(kHallAFirst, kHallALast, 40, "A");
    s.Hold(kStairFirst, kStairLast, "RIGHT");  // onto the stair beside the spawn
    s.Every(kSwingFirst, kSwingLast, 6, "A");
    s.Hold(kToCrystal, kToCrystal + 15, "RIGHT");
    s.Press(kCrystalA, "A");  // the save point's question
    s.Press(kAnswerYes, "LEFT");
    s.Press(kAnswerA, "A");  // answered: saved
    s.Press(kAnswerClose, "A");
    s.Press(kInspectRight, "RIGHT");
    s.Press(kInspectA, "A");
    s.Press(kPauseStart, "START");  // the pause menu
    s.Press(kPauseUp, "UP");        // to the quick save
    s.Press(kPauseA, "A");
    s.Press(kPauseB, "B");  // its question left unanswered
    s.Press(kPauseClose, "START");
    s.Press(kDeckPause, "START");  // in a new game's room: the pause menu on its first row, the deck
    s.Press(kDeckA, "A");
    s.Press(kDeckB, "B");  // left from the deck list: the pause menu again
    s.Press(kDeckClose, "START");
    for (int i = 0; i < 14; i++) s.Press(kDebugMenu + 100 + 12 * i, "DOWN");  // to "ENDROLL"
    s.Press(kEndrollA, "A");
    return s;
}

std::string RoadModes() {
    std::ostringstream m;
    // A new game again (castle), its floors given worlds, then world select
    // and world inspect over them.
    m << kBattleWin << ":battlewin," << kCrystal << ":crystal," << kWorldFloors - 20 << ":castle," << kWorldFloors
      << ":worldfloors:3," << kWorldFloors + 10 << ":mode_worldselect," << kWorldInspect - 10 << ":worldfloors:3,"
      << kWorldInspect << ":mode_worldinspect," << kPauseRoom << ":room:10101," << kDeckRoom << ":room:10101,"
      << kDeckFreeze << ":fieldfreeze," << kDebugMenu << ":mode_debug";
    return m.str();
}

// ---- What a person sees ---

constexpr uint32_t kWhite = 0xF8F8F8;
constexpr uint32_t kMessageInk = 0x633918;  // the message window's words
constexpr uint32_t kMessagePanel = 0xEFDEB5;
constexpr uint32_t kMenuBand = 0xF8F800;      // the save menu's bands
constexpr uint32_t kInspectInk = 0xDEC69C;    // world inspect's words
constexpr uint32_t kInspectFrame = 0x393939;  // its description panel's frame

// Light words (the narrator's, the movie's subtitles) and dark ones (the
// wizard's on its white panel).
bool Light(uint32_t p) { return ((p >> 16) & 0xFF) >= 140 && ((p >> 8) & 0xFF) >= 140 && (p & 0xFF) >= 140; }
bool Dark(uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 600; }

// ---- The log -----------------------------------------------------------------------------

// The log read by the marks ("frame N") written at every shot frame.
struct RoadLog {
    std::string text;
    // The frame of the last mark before the first `line` after `from`
    // (a text offset), or -1; the line came within the shot step after it.
    int FrameOf(const std::string& line, size_t from = 0, size_t* at = nullptr) const {
        const size_t found = text.find(line, from);
        if (found == std::string::npos) return -1;
        if (at) *at = found;
        return MarkBefore(found);
    }
    int MarkBefore(size_t at) const {
        const size_t mark = text.rfind("\nframe ", at);
        return mark == std::string::npos ? 0 : atoi(text.c_str() + mark + 7);
    }
    // The box (canvas pixels) of the first 16 x 32 sprite the OAM dump lists
    // at the mark of `frame`: the field player's figure.
    PixelBox FigureAt(int frame, const Shot& s) const {
        const size_t mark = text.find("\nframe " + std::to_string(frame) + "\n");
        if (mark == std::string::npos) return {};
        const size_t end = text.find("\nframe ", mark + 1);
        for (size_t at = text.find("\noam ", mark); at < end; at = text.find("\noam ", at + 1)) {
            int x, y;
            if (sscanf(text.c_str() + at, "\noam %*d ext( %d, %d)", &x, &y) != 2) continue;
            const size_t line = text.find('\n', at + 1);
            if (text.substr(at, line - at).find(" shape 2 size 2 ") == std::string::npos) continue;
            // The dump's places are the handheld's screen; the wide canvas
            // centres it.
            const int dx = (s.w - 240) / 2, dy = (s.h - 160) / 2;
            return {x + dx, y + dy, x + dx + 16, y + dy + 32};
        }
        return {};
    }
};

int ShotAtOrAfter(int frame) {
    const int k = (frame - kShotPhase + kShotStep - 1) / kShotStep;
    return k * kShotStep + kShotPhase;
}

// The road played once; every stop's check reads its log and shots.
struct Road {
    TempDir dir;
    ChildResult run;
    RoadLog log;

    // False when the cartridge could not be written.
    bool Play() {
        if (!MakeTestCart().WriteFile(dir.File("baserom.gba"))) return false;
        ChildOptions o = HeadlessGameOptions(dir.path);
        o.env.erase("TAVRO_WINDOW");  // the default window: the wide view
        o.args.insert(o.args.end(), {"--rom", dir.File("baserom.gba")});
        std::string shots;
        for (int f = kShotPhase; f < kQuit; f += kShotStep) shots += std::to_string(f) + ",";
        shots.pop_back();
        o.env["TAVRO_SHOTS"] = shots;
        o.env["TAVRO_OAMDUMP"] = shots;  // its "frame N" lines mark the log
        o.env["TAVRO_KEYS"] = RoadKeys().keys + "0";
        o.env["TAVRO_WIZARD_KEYS"] = "10:3,20:1,30:1,40:3";  // its first page as it stands, then start
        o.env["TAVRO_MODE"] = RoadModes();
        o.env["TAVRO_SEED"] = "1";
        o.env["TAVRO_QUIT"] = std::to_string(kQuit);
        for (const char* trace :
             {"TAVRO_TRACE_MODES", "TAVRO_TRACE_STORY", "TAVRO_TRACE_FIELD", "TAVRO_TRACE_BATTLE", "TAVRO_TRACE_MENUS"})
            o.env[trace] = "1";
        o.timeoutSeconds = 600;
        run = RunChild(TavroPath(), o);
        log.text = run.stderrText;
        return true;
    }
    // With VL_KEEP_ROAD set, its folder (shots, log, cartridge) is copied there.
    void Keep() const {
        const char* keep = getenv("VL_KEEP_ROAD");
        if (!keep) return;
        const std::string to(keep);
        if (system(("rm -rf '" + to + "' && cp -r '" + dir.path + "' '" + to + "'").c_str()) == 0)
            printf("shots kept in %s\n", to.c_str());
    }

    // The shot of a frame; fails the check when it was not written.
    Shot ShotAt(int frame) const {
        Shot s = ReadShot(dir.path, frame);
        EXPECT_GT(s.w, 0) << "no shot at frame " << frame;
        return s;
    }
    // "" when some shot from frame `from` to `to` shows `lines` whole in
    // `ink` (inside the message window's panel when `inPanel`), else why the
    // one with the most ink does not.
    std::string FirstWhole(int from, int to, const std::vector<TextLine>& lines, const InkTest& ink,
                           bool inPanel) const;
    // The frame of `line`, which must come before `before` (the keys meant for
    // the stop that follows it).
    int Stop(const std::string& line, int before, size_t from = 0, size_t* at = nullptr) const {
        const int f = log.FrameOf(line, from, at);
        EXPECT_GE(f, 0) << "\"" << line << "\" never came: the road went elsewhere";
        EXPECT_LT(f, before) << "\"" << line << "\" came at frame " << f << ", after the keys meant for it (frame "
                             << before << "): the road's timing changed";
        return f;
    }
};

// The panel's inside: its frame and shading left out.
PixelBox PanelInside(const Shot& s, uint32_t panel) {
    PixelBox b = InkBounds(s, WholeShot(s), ColourNear(panel, 6));
    return b.empty() ? b : PixelBox{b.x0 + 3, b.y0 + 3, b.x1 - 3, b.y1 - 3};
}

std::string Road::FirstWhole(int from, int to, const std::vector<TextLine>& lines, const InkTest& ink,
                             bool inPanel) const {
    std::string why = "no shot";
    long most = -1;  // the ink of the shot that came nearest
    for (int f = ShotAtOrAfter(from); f <= to + kShotStep; f += kShotStep) {
        const Shot s = ShotAt(f);
        if (!s.w) break;
        const PixelBox where = inPanel ? PanelInside(s, kMessagePanel) : WholeShot(s);
        const std::string now = where.empty() ? "no window" : LinesInked(s, where, ink, lines);
        if (now.empty()) return "";
        const long inked = where.empty() ? 0 : InkIn(s, where, ink);
        if (inked > most) most = inked, why = "frame " + std::to_string(f) + ": " + now;
    }
    return why;
}

// ---- The stops, in the road's order -------------------------------------------------------

void RunsToItsEndWithoutAnError(const Road& r) {
    EXPECT_FALSE(r.run.timedOut);
    EXPECT_EQ(r.run.exitStatus, 0);
    ExpectNoErrorLine(r.log.text, {"refused", "no mode"});
    // The stops in their order: the first missing one names where the road left its course.
    size_t at = 0;
    for (const char* line : {"mode: mode_lang",
                             "mode: mode_copyright1",
                             "mode: mode_copyright2",
                             "mode: mode_title",
                             "title: menu layout",
                             "mode: Mode_MenuNew",
                             "wizard-test: tick=40 ",
                             "wizard: version=",
                             "mode: mode_movie arg 1",
                             "story: event 0 message 2",
                             "mode: mode_worldselect",
                             "mode: mode_battle arg 178",
                             "tutorial step 42",
                             "mode: Mode_MapFix",
                             "trace: field stair stepped on",
                             "mode: Mode_MapFld",
                             "trace: field state main",
                             "mode: mode_battle arg",
                             "trace: field save menu opened",
                             "mode: mode_worldselect",
                             "mode: mode_worldinspect",
                             "mode: mode_debug",
                             "story: staff roll starts"}) {
        const size_t found = r.log.text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" never came after frame " << r.log.MarkBefore(at);
        at = found;
    }
}

// Before the game: the language screen, the two notices' pages, the title and
// its menu, the file screen; each with its words, and no box cut.
void PowerOnScreensShowTheirWordsInWholeBoxes(const Road& r) {
    struct Case {
        const char* what;
        int frame;  // at or after its mode's start
        const char* mode;
        long least;                            // white ink
        const std::vector<std::string>* page;  // a notice's lines, each whole
    } const kCases[] = {
        {"the language screen", 50, "mode: mode_lang", 150, nullptr},
        {"the first notice", 250, "mode: mode_copyright1", 40, &kNoticeLines[0]},
        {"the first notice's second page", 430, "mode: mode_copyright1", 40, &kNoticeLines[1]},
        {"the title with \"Press Start\"", 830, "mode: mode_title", 150, nullptr},
        {"the title's menu", 930, "title: menu layout", 100, nullptr},
        {"the file screen", kFileChosen - 20, "mode: Mode_MenuNew", 40, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(r.log.FrameOf(c.mode), 0) << c.mode;
        ASSERT_LE(r.log.FrameOf(c.mode), c.frame);
        const Shot s = r.ShotAt(c.frame);
        if (!s.w) continue;
        EXPECT_GE(InkIn(s, WholeShot(s), ColourNear(kWhite)), c.least) << "its words";
        if (c.page) {
            std::vector<TextLine> lines;
            for (const std::string& line : *c.page) lines.push_back({line});
            EXPECT_EQ(LinesInked(s, WholeShot(s), ColourNear(kWhite), lines), "") << "its lines";
        }
        // No box with words runs into the screen's foot: the picture's last
        // rows (the handheld's screen, centred in the wide canvas) hold no
        // light ink.
        const int dx = (s.w - 240) / 2, dy = (s.h - 160) / 2;
        const PixelBox foot{dx, dy + 160 - 4, dx + 240, dy + 160};
        const PixelBox cut = InkBounds(s, foot, ColourNear(kWhite, 40));
        EXPECT_TRUE(cut.empty()) << "a box cut by the picture's bottom edge at " << Describe(cut);
    }
}

// The new-game wizard's last page (its own picture, written as it is
// played): its hint line shows every sign, arrows included; then the
// opening movie's first two subtitles, every word.
void TheWizardsHintAndTheMoviesSubtitlesShowEveryWord(const Road& r) {
    Shot page;
    page.px = LoadShot(r.dir.File("options_0040_00.bmp"), &page.w, &page.h);
    ASSERT_GT(page.w, 0) << "the wizard's last page was not written";
    const PixelBox panel = InkBounds(page, WholeShot(page), ColourNear(0xFFFFFF, 0));
    const std::vector<PixelBox> lines = InkLines(page, {panel.x0 + 2, panel.y0 + 2, panel.x1 - 2, panel.y1 - 2}, Dark);
    ASSERT_FALSE(lines.empty()) << "no words on the wizard's panel at " << Describe(panel);
    const PixelBox hint{panel.x0 + 2, lines.back().y0 - 2, panel.x1 - 2, lines.back().y1 + 2};
    EXPECT_EQ(LinesInked(page, hint, Dark, {{"\u2191\u2193 Select  \u2190\u2192 Change  A Start  B Back"}}), "")
        << "the wizard's hint line";
    EXPECT_EQ(GlyphsMissing(page, {10, 11, 12, 13}, kWizardHelpGrey), "") << "the hint line's arrows";

    const int movie = r.Stop("mode: mode_movie arg 1", kEventAFirst);
    const Shot subtitles = r.ShotAt(ShotAtOrAfter(movie + 2 * kShotStep));
    if (subtitles.w) {
        // Below the movie's picture (64 x 48 in the middle).
        EXPECT_EQ(LinesInked(subtitles, {0, subtitles.h / 2 + 30, subtitles.w, subtitles.h}, Light,
                             {{"THE OPENING LINE 1"}, {"THE OPENING LINE 2"}}),
                  "")
            << "the movie's subtitles";
    }
}

// The first event: each page of each message shows all its words in the
// window (some shot between its opening and the next message's).
void EveryPageOfTheFirstEventsMessagesIsDrawn(const Road& r) {
    struct Case {
        int message;
        int text;     // in the cartridge's placeholder texts
        bool window;  // else the narrator's line, light on the darkened scene
    } const kCases[] = {
        {0, 0, false},
        {1, 1, true},
        {2, 2, true},
    };
    for (const Case& c : kCases) {
        const std::string open = "story: event 0 message " + std::to_string(c.message) + " ";
        const int from = r.Stop(open, kEventALast);
        const int to = c.message < 2 ? r.log.FrameOf("story: event 0 message " + std::to_string(c.message + 1) + " ")
                                     : r.log.FrameOf("story: event 0 ends");
        ASSERT_GT(to, from);
        const std::string text = gEventScriptPlaceholderTexts[c.text];
        for (int page = 0; page < PageCount(text); page++) {
            const std::vector<TextLine> lines = PageLines(text, page);
            EXPECT_EQ(r.FirstWhole(from, to, lines, c.window ? ColourNear(kMessageInk) : InkTest(Light), c.window), "")
                << "message " << c.message << " page " << page << " (\"" << lines[0].text
                << "\") never shows whole between frames " << from << " and " << to;
        }
        if (!c.window) continue;
        // The window, once open, lies whole inside the picture.
        const Shot s = r.ShotAt(ShotAtOrAfter(from + 4 * kShotStep));
        if (s.w) {
            const PixelBox panel = InkBounds(s, WholeShot(s), ColourNear(kMessagePanel, 6));
            EXPECT_EQ(CutByEdge(panel, WholeShot(s)), "") << "message " << c.message << "'s window";
        }
    }
}

// World select's lessons on a new game's first visit, each with every word
// in its window.
void WorldSelectsLessonsShowEveryWord(const Road& r) {
    const std::string visit = "story: worldselect 1 worlds, first visit ";
    size_t at = 0;
    r.Stop(visit, kEventALast, 0, &at);
    ASSERT_EQ(r.log.text.compare(at + visit.size(), 1, "1"), 0) << "a new game's first world select gives its lessons";
    for (int m : {70, 71}) {
        const int from = r.Stop("story: worldselect message " + std::to_string(m) + "\n", kEventALast, at);
        const int to = r.log.FrameOf(
            m == 70 ? "story: worldselect message 71\n" : "story: worldselect first visit done", at);
        ASSERT_GT(to, from) << m;
        const std::vector<TextLine> lines = PageLines(gCardMessageDefs[m].text->strings[0], 0);
        EXPECT_EQ(r.FirstWhole(from, to, lines, ColourNear(kMessageInk), true), "") << "world select's message " << m;
    }
}

// The lesson battle: each instruction of the tutor stands in white on the
// stage, every word there and readable against what lies behind it.
void EveryLessonInstructionIsReadable(const Road& r) {
    struct Case {
        int step;  // its instruction's step
        int line;  // of the tutor's lines
    } const kCases[] = {{10, 2}, {14, 4}, {18, 7}, {21, 9}, {31, 15}, {35, 18}, {39, 21}};
    for (const Case& c : kCases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        const int from = r.Stop(" tutorial step " + std::to_string(c.step) + "\n", kLessonLast);
        const int to = r.log.FrameOf(" tutorial step " + std::to_string(c.step + 1) + "\n");
        ASSERT_GT(to, from);
        const std::vector<TextLine> lines = PageLines(gCardMessageDefs[72 + c.line].text->strings[0], 0);
        std::string why = "no shot";
        long most = -1;
        for (int f = ShotAtOrAfter(from); f < to; f += kShotStep) {
            const Shot s = r.ShotAt(f);
            if (!s.w) break;
            const PixelBox lower{0, s.h / 2, s.w, s.h};
            std::string now = LinesInked(s, lower, ColourNear(kWhite), lines);
            const double melted = LowContrastShare(s, lower, ColourNear(kWhite));
            if (now.empty() && melted > kMeltedShare)
                now = std::to_string(int(100 * melted)) + "% of its words' edges melt into the stage";
            if (now.empty()) {
                why = "";
                break;
            }
            const long inked = InkIn(s, lower, ColourNear(kWhite));
            if (inked > most) most = inked, why = "frame " + std::to_string(f) + ": " + now;
        }
        EXPECT_EQ(why, "") << "\"" << lines[0].text << "\"";
    }
}

// The tutorial hall: the player stands beside the stair, whose tiles show;
// the first field room shows the player's figure as the hall did.
void TheHallsStairAndThePlayerShow(const Road& r) {
    const int hall = r.Stop("mode: Mode_MapFix", kStairFirst);
    const int shot = ShotAtOrAfter(hall + 2 * kShotStep);
    ASSERT_LT(shot, kStairFirst);
    const Shot s = r.ShotAt(shot);
    if (!s.w) return;
    const PixelBox figure = r.log.FigureAt(shot, s);
    ASSERT_FALSE(figure.empty()) << "no figure in the OAM dump at frame " << shot;
    const std::vector<uint32_t> own = ColoursOnlyIn(s, figure);
    const long body = PixelsOf(s, figure, own);
    EXPECT_GE(body, 120) << "the player's figure at " << Describe(figure);
    // The stair the player steps onto, to the right and below.
    const PixelBox stair{figure.x1 + 4, figure.y0 - 8, figure.x1 + 76, figure.y1 + 48};
    EXPECT_GE(HallStairLandings(s, stair), 1)
        << "the stair's landing in " << Describe(stair) << " (frame " << shot << ")";

    // In the first room, after its world's logo, before the enemy meets the player.
    size_t field = 0;
    r.Stop("mode: Mode_MapFld", kSwingFirst, 0, &field);
    const int main = r.Stop("trace: field state main", kSwingFirst, field);
    const int battle = r.log.FrameOf("mode: mode_battle arg", field);
    const int roomShot = ShotAtOrAfter(main + kShotStep);
    ASSERT_LT(roomShot, battle);
    const Shot room = r.ShotAt(roomShot);
    if (!room.w) return;
    EXPECT_GE(PixelsOf(room, WholeShot(room), own), body * 8 / 10)
        << "the player's figure in the first room (frame " << roomShot << ")";
}

// The field battle an enemy starts in the first room shows its stage and,
// once won, the room again; the save point's menu then shows its words in
// its rows, and its answer closes it.
void TheSavePointsMenuShowsItsWords(const Road& r) {
    size_t at = 0;
    const int battle = r.Stop("mode: mode_battle arg 10", kBattleWin, 0, &at);
    const Shot fight = r.ShotAt(ShotAtOrAfter(battle + 10 * kShotStep));
    ExpectBattleShows(fight, "the field battle");
    r.Stop("trace: field state main", kCrystal, at, &at);
    const int input = r.Stop("trace: field save menu state input", kAnswerA, at, &at);
    const int shot = ShotAtOrAfter(input + kShotStep);
    ASSERT_LT(shot, kAnswerA);
    const Shot s = r.ShotAt(shot);
    if (!s.w) return;
    // The question's rows (the world's name, the question, yes and no)
    // between the menu's bands hold light ink over the darkened room.
    const auto light = [](uint32_t p) {
        return ((p >> 16) & 0xFF) >= 140 && ((p >> 8) & 0xFF) >= 140 && (p & 0xFF) >= 140;
    };
    const int dx = (s.w - 240) / 2, dy = (s.h - 160) / 2;
    const PixelBox rows{dx + 40, dy + 52, dx + 240, dy + 130};
    EXPECT_GE(InkIn(s, rows, light), 150)
        << "the save question's words in " << Describe(rows) << " (frame " << shot << ")";
    const int saved = r.Stop("trace: field save written", kAnswerClose, at, &at);
    const Shot answer = r.ShotAt(ShotAtOrAfter(saved + kShotStep));
    if (answer.w) {
        EXPECT_GE(InkIn(answer, rows, light), 60) << "the answer's words in " << Describe(rows);
    }
    EXPECT_GE(r.Stop("trace: field save menu closed", kWorldFloors, at), 0);
}

// The pause menu, opened in a field room (by the harness: the tutorial
// teaches it floors later): its command list's cursor on the first row and
// the deck's name; then, on the quick save's row, its question with yes and
// no and the cursor before no, left unanswered.
void ThePauseMenuShowsItsRowsAndTheQuickSaveItsQuestion(const Road& r) {
    size_t at = r.log.text.find("mode: mode_worldinspect");
    r.Stop("trace: field state main", kPauseStart, at, &at);
    const int input = r.Stop("trace: field menu state input", kPauseUp, at, &at);
    const int open = ShotAtOrAfter(input + kShotStep);
    ASSERT_LT(open, kPauseUp);
    const Shot menu = r.ShotAt(open);
    const int confirm = r.Stop("trace: field menu state confirm", kPauseB, at, &at);
    const int asked = ShotAtOrAfter(confirm + 2 * kShotStep);
    ASSERT_LT(asked, kPauseB);
    const Shot ask = r.ShotAt(asked);
    EXPECT_GE(r.Stop("trace: field menu closed", kDebugMenu, at), 0);
    if (!menu.w || !ask.w) return;
    const int dx = (menu.w - 240) / 2, dy = (menu.h - 160) / 2;
    // The list's cursor, an 8-pixel square left of the list (easing by
    // halves toward its row, a pixel short), on row 0 and then on the quick
    // save's, row 6.
    const uint32_t cursor = menu.at(dx - 4, dy + 20) & 0xFFFFFF;
    const auto onRow = [&](const Shot& s, int row) {
        const int y = dy + 16 + 19 * row;
        return PixelsOf(s, {dx - 8, y, dx + 8, y + 8}, {cursor});
    };
    EXPECT_EQ(onRow(menu, 0), 64) << "the list's cursor on its first row (frame " << open << ")";
    EXPECT_EQ(onRow(menu, 6), 0);
    EXPECT_GE(onRow(ask, 6), 48) << "the list's cursor on the quick save (frame " << asked << ")";
    EXPECT_EQ(onRow(ask, 0), 0);
    const PixelBox deck{dx + 100, dy + 143, menu.w, dy + 157};
    EXPECT_GE(InkIn(menu, deck, ColourNear(kWhite)), 30) << "the deck's name in " << Describe(deck);
    const uint32_t letters = ShownColour(248, 248, 248);
    const std::string question = gMapMenuQuickSaveTextByLanguage.strings[0];
    const std::string yes = CartridgeText(gYesChoiceTextByLanguage).strings[0];
    const std::string no = CartridgeText(gNoChoiceTextByLanguage).strings[0];
    const int qx = dx + 120 - GetMsgTextWidth(reinterpret_cast<const u8*>(question.c_str())) / 2;
    EXPECT_EQ(UninkedLetters(ask, question, qx, dy + 62, letters), "") << question << " (frame " << asked << ")";
    EXPECT_EQ(UninkedLetters(ask, yes, dx + 80, dy + 82, letters), "") << yes;
    EXPECT_EQ(UninkedLetters(ask, no, dx + 144, dy + 82, letters), "") << no;
    // The choice's cursor, ending at x 0x88 (no), none before yes (0x48).
    const uint32_t c = ask.at(dx + 0x88 - 4, dy + 84) & 0xFFFFFF;
    EXPECT_EQ(PixelsOf(ask, {dx + 0x88 - 8, dy + 80, dx + 0x88, dy + 88}, {c}), 64) << "the cursor before no";
    EXPECT_LT(PixelsOf(ask, {dx + 0x48 - 8, dy + 80, dx + 0x48, dy + 88}, {c}), 8) << "none before yes";
}

// The deck from the pause menu of a new game's room (by the harness, its
// enemies stopped): the editor shows the equipped deck's cards and the
// other decks' names, and B leaves it (a new game's deck fits its CP) for
// the pause menu, back in the field.
void TheDeckOpensFromThePauseMenuAndBLeavesIt(const Road& r) {
    size_t at = r.log.text.find("trace: field menu closed", r.log.text.find("trace: field menu state confirm"));
    ASSERT_NE(at, std::string::npos);
    r.Stop("trace: field menu opened at entry 0", kDeckA, at, &at);
    const int deck = r.Stop("mode: Mode_Deck arg 0", kDeckB, at, &at);
    const int list = ShotAtOrAfter(deck + 85);
    ASSERT_LT(list, kDeckB);
    const int left = r.Stop("deck: left with result 8; equipped deck 0; decks hold 15, 0, 0 cards", kDeckClose, at,
                            &at);
    EXPECT_EQ(r.log.text.find("deck: exit refused"), std::string::npos) << "a new game's deck fits its CP";
    EXPECT_GE(r.Stop("mode: Mode_MapFld arg 0", kDeckClose, at, &at), left) << "back in the field";
    const int reopened = r.Stop("trace: field menu reopened at entry 0", kDeckClose, at, &at);
    EXPECT_GE(reopened, left);
    const int back = ShotAtOrAfter(reopened + 2 * kShotStep);
    ASSERT_LT(back, kDeckClose);
    EXPECT_GE(r.Stop("trace: field menu closed", kDebugMenu, at), 0);
    const Shot s = r.ShotAt(list);
    const Shot menu = r.ShotAt(back);
    if (!s.w || !menu.w) return;
    // The deck's 15 cards (the catalogue's art) in the grid's four visible
    // rows of three, and the other decks' names beside the grid.
    const int dx = (s.w - 240) / 2, dy = (s.h - 160) / 2;
    const PixelBox grid{dx, dy + 30, dx + 76, dy + 142};
    EXPECT_GE(InkIn(s, grid, ColourNear(kMovedCardRgb)), 12 * 200) << "the deck's cards in " << Describe(grid);
    const PixelBox names{dx + 90, dy + 30, dx + 240, dy + 160};
    EXPECT_GE(InkIn(s, names, ColourNear(kWhite)), 40) << "the decks' names in " << Describe(names);
    // Left: the pause menu over the room again, with the deck's name, and
    // none of the editor's grid.
    const PixelBox deckName{dx + 100, dy + 143, menu.w, dy + 157};
    EXPECT_GE(InkIn(menu, deckName, ColourNear(kWhite)), 30) << "the pause menu's deck name in " << Describe(deckName);
    EXPECT_LT(InkIn(menu, grid, ColourNear(kMovedCardRgb)), 12 * 20) << "the editor's grid gone (frame " << back << ")";
}

// After a few floors (by the harness): world select's carousel, then world
// inspect with a world's description inside its panel.
void WorldSelectAndWorldInspectAfterAFewFloors(const Road& r) {
    size_t at = 0;
    const int select = r.Stop("story: worldselect 13 worlds", kWorldInspect, 0, &at);
    const Shot carousel = r.ShotAt(ShotAtOrAfter(select + 5 * kShotStep));
    if (carousel.w) {
        EXPECT_GE(WorldselectArtPixels(carousel, WholeShot(carousel)), 2 * 32 * 32)
            << "world select's cards and the worlds' pictures on the carousel";
    }
    const int inspect = r.Stop("trace: menus: worldinspect state select", kInspectRight, at, &at);
    const Shot list = r.ShotAt(ShotAtOrAfter(inspect + kShotStep));
    if (list.w) {
        EXPECT_GE(InkIn(list, WholeShot(list), ColourNear(kInspectInk)), 60) << "the world's name";
    }
    // The description after A: its two lines, inside the panel's frame.
    const int panel = r.Stop("trace: menus: worldinspect panel open world ", kDebugMenu, at, &at);
    const Shot shown = r.ShotAt(ShotAtOrAfter(panel + 2 * kShotStep));
    if (!shown.w) return;
    const PixelBox frame = InkBounds(shown, WholeShot(shown), ColourNear(kInspectFrame, 2));
    ASSERT_FALSE(frame.empty()) << "no description panel";
    const PixelBox inside{frame.x0 + 2, frame.y0 + 2, frame.x1 - 2, frame.y0 + 40};
    const size_t desc = r.log.text.find(" desc ", at);
    ASSERT_NE(desc, std::string::npos);
    const int world = atoi(r.log.text.c_str() + desc + 6);
    ASSERT_LT(world, WORLD_DESCRIPTION_COUNT);
    // Its lines as laid out ('\n' and the encoding's 0x1F alike end a line).
    std::string text = gWorldDescriptions[world].strings[0];
    std::replace(text.begin(), text.end(), '\n', '\x1f');
    EXPECT_EQ(LinesInked(shown, inside, ColourNear(kInspectInk), PageLines(text, 0)), "")
        << "description " << world << " in " << Describe(inside);
    const PixelBox ink = InkBounds(shown, {frame.x0, frame.y0, shown.w, frame.y0 + 40}, ColourNear(kInspectInk));
    EXPECT_LE(ink.x1, frame.x1 - 4) << "the description's words at " << Describe(ink) << " reach the panel's frame at "
                                    << Describe(frame);
}

// The staff roll from the developer menu: its first credit lines are words,
// not blocks: each line's ink breaks into letters.
void TheStaffRollsFirstLinesAreWords(const Road& r) {
    const int roll = r.Stop("story: staff roll starts", kQuit);
    int lines = 0;
    std::string why;
    for (int f = ShotAtOrAfter(roll + 200); f < kQuit - kShotStep && lines == 0; f += kShotStep) {
        const Shot s = r.ShotAt(f);
        if (!s.w) break;
        for (const PixelBox& line : InkLines(s, WholeShot(s), BrighterThan(64))) {
            if (line.h() < 5) continue;
            lines++;
            // Letters are narrow: a line of letters has a gap at least every
            // 12 columns.
            const auto gaps = InkWords(s, line, BrighterThan(64), 1);
            if (int(gaps.size()) * 12 < line.w())
                why = "frame " + std::to_string(f) + ": the line at " + Describe(line) + " is " +
                      std::to_string(gaps.size()) + " blocks of ink, not letters";
        }
    }
    EXPECT_GT(lines, 0) << "no credit line after frame " << roll;
    EXPECT_EQ(why, "");
}

// Each stop checked on the one run; the stops that failed are named at the end.
struct RoadStop {
    const char* name;
    void (*check)(const Road&);
};
constexpr RoadStop kStops[] = {
    {"RunsToItsEndWithoutAnError", RunsToItsEndWithoutAnError},
    {"PowerOnScreensShowTheirWordsInWholeBoxes", PowerOnScreensShowTheirWordsInWholeBoxes},
    {"TheWizardsHintAndTheMoviesSubtitlesShowEveryWord", TheWizardsHintAndTheMoviesSubtitlesShowEveryWord},
    {"EveryPageOfTheFirstEventsMessagesIsDrawn", EveryPageOfTheFirstEventsMessagesIsDrawn},
    {"WorldSelectsLessonsShowEveryWord", WorldSelectsLessonsShowEveryWord},
    {"EveryLessonInstructionIsReadable", EveryLessonInstructionIsReadable},
    {"TheHallsStairAndThePlayerShow", TheHallsStairAndThePlayerShow},
    {"TheSavePointsMenuShowsItsWords", TheSavePointsMenuShowsItsWords},
    {"ThePauseMenuShowsItsRowsAndTheQuickSaveItsQuestion", ThePauseMenuShowsItsRowsAndTheQuickSaveItsQuestion},
    {"TheDeckOpensFromThePauseMenuAndBLeavesIt", TheDeckOpensFromThePauseMenuAndBLeavesIt},
    {"WorldSelectAndWorldInspectAfterAFewFloors", WorldSelectAndWorldInspectAfterAFewFloors},
    {"TheStaffRollsFirstLinesAreWords", TheStaffRollsFirstLinesAreWords},
};

int FailuresSoFar() {
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    int n = 0;
    for (int i = 0; i < result->total_part_count(); i++) n += result->GetTestPartResult(i).failed();
    return n;
}

TEST(PersonRoad, EveryStopShowsWhatAPersonMustSee) {
    Road road;
    ASSERT_TRUE(road.Play()) << "the test cartridge was not written";
    road.Keep();
    std::string failed;
    for (const RoadStop& stop : kStops) {
        SCOPED_TRACE(stop.name);
        const int before = FailuresSoFar();
        stop.check(road);
        if (FailuresSoFar() > before) failed += std::string(failed.empty() ? "" : ", ") + stop.name;
    }
    EXPECT_EQ(failed, "") << "the stops that failed";
}

}  // namespace
