// A battery save that cannot be written, in the whole program, for each way
// a write fails (a folder at the save's name or at its temporary file's, a
// read-only data folder, a full disk) and each way the game saves (the save
// point, the pause menu's quick save, the save question after an event):
// the write is tried at once and its notice holds the reason on the window
// at the game's text size (checked in its pixels) until a button, no done
// text is inked, the quit tells every unwritten file at once, and the files
// on disk stay as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "btl_run.h"
#include "child_process.h"
#include "field_run.h"
#include "map/map_floor.h"
#include "map/map_menu.h"
#include "msg/msgwin.h"
#include "msg/text.h"
#include "notice_shot.h"
#include "save_failure.h"
#include "port/sram.h"
#include "temp_dir.h"
#include "test_cart.h"
#include "title/file_screens.h"

namespace {

constexpr int kWindowW = 480, kWindowH = 320, kScale = 2;
const uint32_t kWhite = ShownColour(248, 248, 248);

// make_test_cart's cartridge: its font draws the notice's words.
const SyntheticCart& Cart() {
    static const SyntheticCart sCart = MakeTestCart();
    return sCart;
}

// One way of saving, driven by scripted keys; a pad button at `press` (a
// person's, which takes the notice away) and the quit at `quit`.
struct SaveRoute {
    std::map<std::string, std::string> env;
    std::string press;
    std::vector<int> outShots, canvasShots;
    int quit;
};

struct SaveRun {
    SaveFailure failure;
    FailingDataFolder folder;
    ChildResult result;
    std::string Out(int frame) const {
        char name[32];
        snprintf(name, sizeof name, "/out_%05d.bmp", frame);
        return folder.path + name;
    }
    // The share of the held notices' words inked in the window shot; the
    // settings file joins the battery save at the quit where its folder
    // cannot be written either.
    double Shown(int frame, bool withSettings = false) const {
        const UnsavedWords battery = {"tavro.sav", failure.why};
        const UnsavedWords settings = withSettings ? UnsavedWords{"tavro.ini", failure.why} : UnsavedWords{};
        return UnsavedShown(Out(frame), DrawnUnsaved(Cart(), battery, settings, kWindowW, kScale), kScale);
    }
    bool SettingsUnwritten() const {
        return failure.kind == SAVE_FAILURE_READ_ONLY_FOLDER || failure.kind == SAVE_FAILURE_DISK_FULL;
    }
};

struct SaveNoticeRun : testing::Test {
    TempDir romDir;
    void SetUp() override {
        ASSERT_TRUE(Cart().WriteFile(romDir.File("baserom.gba")));
        chmod(romDir.path.c_str(), 0755);  // read by the runs that drop root
    }

    ChildOptions Options(const SaveRoute& route, const std::string& dataDir) const {
        ChildOptions o = HeadlessGameOptions(dataDir);
        o.args.push_back("--rom");
        o.args.push_back(romDir.File("baserom.gba"));
        for (const auto& [k, v] : route.env) o.env[k] = v;
        o.env["TAVRO_VPAD"] = route.press;
        o.env["SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS"] = "1";  // the headless window has no focus
        auto list = [](const std::vector<int>& frames) {
            std::string s;
            for (int f : frames) s += (s.empty() ? "" : ",") + std::to_string(f);
            return s;
        };
        o.env["TAVRO_OUTPUT_SHOT"] = list(route.outShots);
        o.env["TAVRO_SHOTS"] = list(route.canvasShots);
        o.env["TAVRO_QUIT"] = std::to_string(route.quit);
        o.env["TAVRO_TRACE_FIELD"] = "1";
        o.env["TAVRO_TRACE_STORY"] = "1";
        o.timeoutSeconds = 120;
        return o;
    }

    // Runs each route in its failing folder, all at once; `skip` says why a
    // folder cannot be set up here (and nothing runs then).
    std::vector<std::unique_ptr<SaveRun>> RunAll(const std::vector<std::pair<const SaveRoute*, SaveFailure>>& specs,
                                                 std::string* skip) {
        std::vector<std::unique_ptr<SaveRun>> runs;
        std::vector<ChildOptions> options;
        for (const auto& [route, f] : specs) {
            std::vector<ShotFile> shots = OutShots(route->outShots, kWindowW, kWindowH);
            for (const ShotFile& s : CanvasShots(route->canvasShots)) shots.push_back(s);
            auto run = std::make_unique<SaveRun>();
            run->failure = f;
            run->folder.SetUp(f, shots);
            if (!run->folder.skip.empty()) {
                *skip = std::string(f.name) + ": " + run->folder.skip;
                return {};
            }
            options.push_back(Options(*route, run->folder.path));
            run->folder.Adjust(f, &options.back());
            runs.push_back(std::move(run));
        }
        std::vector<ChildResult> results = RunChildren(TavroPath(), options);
        for (size_t i = 0; i < runs.size(); i++) {
            runs[i]->folder.AfterRun();
            runs[i]->result = results[i];
        }
        return runs;
    }

    // The route once for each failure that needs no mount (after a run where
    // the write succeeds, when asked); the full disk is a test of its own.
    std::vector<std::unique_ptr<SaveRun>> RunEveryFailure(const SaveRoute& route, bool andAGoodWrite = false) {
        std::vector<std::pair<const SaveRoute*, SaveFailure>> specs;
        if (andAGoodWrite) specs.push_back({&route, kSaveWritten});
        for (const SaveFailure& f : kSaveFailures)
            if (f.kind != SAVE_FAILURE_DISK_FULL) specs.push_back({&route, f});
        std::string skip;
        auto runs = RunAll(specs, &skip);
        EXPECT_EQ(skip, "");
        return runs;
    }
};

// The log lines of a failed write (with the save's own after it) and of the
// quit, around the route's own.
void ExpectToldInTheLog(const SaveRun& run, const std::vector<std::string>& route) {
    const std::string& log = run.result.stderrText;
    const std::string why = std::string(" (") + run.failure.why + ")";
    std::vector<std::string> lines = {"Save: could not write tavro.sav" + why + "; retrying"};
    lines.insert(lines.end(), route.begin(), route.end());
    lines.push_back("Save: quitting with tavro.sav unwritten" + why);
    ExpectInOrder(log, lines);
    EXPECT_EQ(log.find("Save: tavro.sav is written"), std::string::npos);
    if (run.SettingsUnwritten()) {
        EXPECT_NE(log.find(std::string("Settings: could not write ") + run.folder.File("tavro.ini") + " (" +
                           run.failure.why + ")"),
                  std::string::npos);
    }
}

// Whether the save point's done text is inked on its row of the dialog,
// anywhere across it, in a canvas shot holding the handheld's picture in its
// middle.
bool DoneTextShown(const Shot& s) {
    Cart().LoadIntoRom();
    const std::string done = gMapSaveDoneTextByLanguage.strings[0];
    for (int x = 100; x < 210; x++)
        if (UninkedLetters(s, done, (s.w - 240) / 2 + x, (s.h - 160) / 2 + 100, kWhite) == "") return true;
    return false;
}

// The save point opens at 150 and writes file slot 0 at 230. Its dialog
// waits until the pad's A at 400; the quit is at 600.
const SaveRoute kSavePointRoute = {
    {{"TAVRO_MODE", "10:room:10101,150:mapsave"}, {"TAVRO_KEYS", "220:LEFT,230:A,0"}},
    "400-402:SOUTH",
    {200, 250, 380, 420, 600},
    {250},
    600,
};

void ExpectSavePoint(const SaveRun& run) {
    SCOPED_TRACE(std::string("the save point, ") + run.failure.name);
    ASSERT_EQ(run.result.exitStatus, 0) << run.result.stderrText;
    const std::string& log = run.result.stderrText;
    ExpectToldInTheLog(
        run, {"trace: field save written: file slot 0", "trace: field save menu: tavro.sav unwritten, no done text",
              "trace: field save menu state slideoutx"});
    // The dialog in the canvas after the write: the world name over the
    // summary, and not one letter of the done text.
    unsigned world = 0;
    size_t at = log.find("save written: file slot 0 floor 1 world ");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(sscanf(log.c_str() + at, "save written: file slot 0 floor 1 world %u", &world), 1);
    Cart().LoadIntoRom();
    Shot s = ReadShot(run.folder.path, 250);
    ASSERT_EQ(s.w, 240);
    const std::string name = reinterpret_cast<const char*>(GetMapWorldName(u8(world)));
    EXPECT_EQ(UninkedLetters(s, name, 100, 57, kWhite), "") << "the dialog is up: " << name;
    EXPECT_FALSE(DoneTextShown(s)) << "no done text";

    EXPECT_LT(run.Shown(200), 0.5) << "no notice before the write";
    EXPECT_EQ(run.Shown(250), 1.0) << "the notice at the write, at the game's scale";
    EXPECT_EQ(run.Shown(380), 1.0) << "held, long after a short notice's time";
    EXPECT_LT(run.Shown(420), 0.5) << "gone with the button";
    EXPECT_EQ(run.Shown(600, run.SettingsUnwritten()), 1.0) << "told again at the quit";
    EXPECT_EQ(run.folder.Unchanged(run.failure), "");
    if (run.SettingsUnwritten()) {
        EXPECT_EQ(run.folder.Read("tavro.ini"), "config_version=11\nvsync=0\n");
    }
}

TEST_F(SaveNoticeRun, SavePoint) {
    for (const auto& run : RunEveryFailure(kSavePointRoute)) ExpectSavePoint(*run);
}

// The quick save and quit (the brief's keys: Start, the menu's last row, its
// question answered yes) writes at 210 and opens the message screen. With
// the file unwritten the screen stays blank under the notice; the pad's A at
// 300 takes the notice away and the screen goes on to the title. Where the
// write succeeds the done text shows (the same check sees it).
const SaveRoute kQuickSaveRoute = {
    {{"TAVRO_MODE", "10:room:10101"}, {"TAVRO_KEYS", "100:START,160:UP,170:A,180:B,190:A,200:LEFT,210:A,0"}},
    "300-302:SOUTH",
    {200, 250, 310, 400},
    {250, 310},
    400,
};

void ExpectQuickSave(const SaveRun& run) {
    SCOPED_TRACE(std::string("the quick save, ") + run.failure.name);
    const std::string done = gCardMessageDefs[CARD_MSG_QUICK_SAVE_COMPLETE].text->strings[0];
    std::string letters = done;
    letters.erase(std::remove(letters.begin(), letters.end(), ' '), letters.end());
    auto uninked = [&](int frame) {
        Cart().LoadIntoRom();
        Shot s = ReadShot(run.folder.path, frame);
        return s.w == 240 ? UninkedLetters(s, done, 46, 14, kWhite) : std::string("no shot");
    };
    ASSERT_EQ(run.result.exitStatus, 0) << run.result.stderrText;
    const std::string& log = run.result.stderrText;
    if (run.failure.kind == SAVE_FAILURE_NONE) {
        ExpectInOrder(log, {"trace: field save written: system", "mode: Mode_MenuMsg arg 1", "mode: mode_title"});
        EXPECT_EQ(log.find("Save: could not write"), std::string::npos);
        EXPECT_EQ(uninked(250), "") << "the done text once the file is written";
        EXPECT_EQ(run.folder.Read("tavro.sav").size(), 0x10000u);
        EXPECT_NE(run.folder.Read("tavro.sav"), run.folder.oldSave) << "the quick save is on disk";
        return;
    }
    ExpectToldInTheLog(run, {"trace: field save written: system", "trace: field quick save: tavro.sav unwritten",
                             "mode: Mode_MenuMsg arg 1", "menu_msg: tavro.sav unwritten, no done text",
                             "menu_msg: notice gone, tavro.sav still unwritten", "mode: mode_title"});
    EXPECT_EQ(uninked(250), letters) << "no done text under the notice";
    EXPECT_EQ(uninked(310), letters) << "nor once the notice is gone";
    EXPECT_LT(run.Shown(200), 0.5) << "no notice before the write";
    EXPECT_EQ(run.Shown(250), 1.0) << "the notice on the message screen";
    EXPECT_LT(run.Shown(310), 0.5) << "gone with the button";
    EXPECT_EQ(run.Shown(400, run.SettingsUnwritten()), 1.0) << "told again at the quit";
    EXPECT_EQ(run.folder.Unchanged(run.failure), "");
}

TEST_F(SaveNoticeRun, QuickSave) {
    for (const auto& run : RunEveryFailure(kQuickSaveRoute, true)) ExpectQuickSave(*run);
}

// Event 143 asks whether to save when it ends: up and A answer yes at 300,
// the file is written at once and the game goes on to the exit hall's event.
// No message there claims a save; the notice is on the window from the
// answer until the pad's A at 360.
const SaveRoute kEventRoute = {
    {{"TAVRO_STORY", "143"}, {"TAVRO_KEYS", "280:A,290:UP,300:A,0"}}, "360-362:SOUTH", {290, 330, 380, 440}, {}, 440,
};

void ExpectSaveAfterAnEvent(const SaveRun& run) {
    SCOPED_TRACE(std::string("the save after an event, ") + run.failure.name);
    ASSERT_EQ(run.result.exitStatus, 0) << run.result.stderrText;
    ExpectToldInTheLog(
        run, {"story: event 143 saved file 0", "story: event 143: tavro.sav unwritten", "story: event 10 background"});
    EXPECT_LT(run.Shown(290), 0.5) << "no notice before the answer";
    EXPECT_EQ(run.Shown(330), 1.0) << "the notice as the question closes";
    EXPECT_LT(run.Shown(380), 0.5) << "gone with the button";
    EXPECT_EQ(run.Shown(440, run.SettingsUnwritten()), 1.0) << "told again at the quit";
    EXPECT_EQ(run.folder.Unchanged(run.failure), "");
}

TEST_F(SaveNoticeRun, SaveAfterAnEvent) {
    for (const auto& run : RunEveryFailure(kEventRoute)) ExpectSaveAfterAnEvent(*run);
}

// The three ways of saving on a full disk (a small disk mounted for the
// runs): skipped, with the reason, where no disk can be mounted.
TEST_F(SaveNoticeRun, EveryWayOfSavingOnAFullDisk) {
    const SaveFailure full = *std::find_if(kSaveFailures.begin(), kSaveFailures.end(),
                                           [](const SaveFailure& f) { return f.kind == SAVE_FAILURE_DISK_FULL; });
    std::string skip;
    const auto runs = RunAll({{&kSavePointRoute, full}, {&kQuickSaveRoute, full}, {&kEventRoute, full}}, &skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_EQ(runs.size(), 3u);
    ExpectSavePoint(*runs[0]);
    ExpectQuickSave(*runs[1]);
    ExpectSaveAfterAnEvent(*runs[2]);
}

// A folder at tavro.sav when the game starts is kept while it is there:
// the save point's write fails and its notice holds the reason, with even
// room around its words in the 1280x720 window. The folder is removed once
// the failure is logged (the run is paced, so the game goes on meanwhile);
// the next try writes the save, the notice goes, the quit loses nothing,
// and a later run's load screen shows the saved file.
TEST_F(SaveNoticeRun, KeptFolderRemovedThenTheSaveIsWritten) {
    const SaveFailure& failure = kSaveFailures[0];
    ASSERT_EQ(failure.kind, SAVE_FAILURE_FOLDER_AT_NAME);
    FailingDataFolder folder;
    folder.SetUp(failure, {});
    // The folder goes as soon as the failure is logged; the retries come every
    // 60 frames, so the shots at 450 leave the test three retries of slack.
    const SaveRoute route = {
        {{"TAVRO_MODE", "10:room:10101,150:mapsave"}, {"TAVRO_KEYS", "220:LEFT,230:A,0"}},
        "",
        {232, 233, 234, 235, 236, 237, 238, 450, 451, 452, 453},
        {450},
        470,
    };
    ChildOptions o = Options(route, folder.path);
    o.env.erase("TAVRO_FAST");
    o.env.erase("TAVRO_VPAD");
    o.env["TAVRO_WINDOW"] = "1280x720";
    bool removed = false;
    o.terminateWhenLog = [&](const std::string& log) {
        if (!removed && log.find("Save: could not write tavro.sav") != std::string::npos) {
            std::filesystem::remove_all(folder.File("tavro.sav"));
            removed = true;
        }
        return false;
    };
    const ChildResult r = RunChild(TavroPath(), o);
    ASSERT_EQ(r.exitStatus, 0) << r.stderrText;
    ASSERT_TRUE(removed);
    const std::string& log = r.stderrText;
    ExpectInOrder(log, {std::string("Save: could not write tavro.sav (") + failure.why + "); retrying",
                        "trace: field save written: file slot 0", "Save: tavro.sav is written"});
    EXPECT_EQ(log.find("Save: quitting with"), std::string::npos);
    const std::string save = folder.Read("tavro.sav");
    ASSERT_EQ(save.size(), 0x10000u);
    EXPECT_TRUE(PortSramHoldsRecord(reinterpret_cast<const uint8_t*>(save.data()), save.size()));

    // The paced run presents most frames, not every one: the first of each
    // span that was shown.
    auto out = [&](int from, int to) {
        for (int frame = from; frame <= to; frame++) {
            char name[32];
            snprintf(name, sizeof name, "/out_%05d.bmp", frame);
            if (access((folder.path + name).c_str(), F_OK) == 0) return folder.path + name;
        }
        return std::string();
    };
    const NoticeRoom room = UnsavedRoom(out(232, 238));
    ASSERT_GT(room.scale, 1) << "the notice at the failed write";
    EXPECT_GE(room.above, room.scale);
    EXPECT_EQ(room.above, room.below) << "room above the words and below them, at scale " << room.scale;
    EXPECT_EQ(UnsavedRoom(out(450, 453)).scale, -1) << "the notice gone once the save is written";
    const Shot canvas = ReadShot(folder.path, 450);
    ASSERT_GE(canvas.w, 240);
    EXPECT_TRUE(DoneTextShown(canvas)) << "the save point's done text, once the file is on disk";

    // A later run: the title's first choice with a file is the load screen,
    // showing the saved file's world.
    unsigned world = 0;
    const size_t at = log.find("save written: file slot 0 floor 1 world ");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(sscanf(log.c_str() + at, "save written: file slot 0 floor 1 world %u", &world), 1);
    SaveRoute title = {{{"TAVRO_KEYS", ""}, {"TAVRO_TRACE_MODES", "1"}}, "", {}, {960}, 975};
    for (int f = 20; f < 850; f += 8)
        title.env["TAVRO_KEYS"] += std::to_string(f) + "-" + std::to_string(f + 1) + ":A,";
    title.env["TAVRO_KEYS"] += "0";
    ChildOptions later = Options(title, folder.path);
    later.env.erase("TAVRO_VPAD");
    const ChildResult again = RunChild(TavroPath(), later);
    ASSERT_EQ(again.exitStatus, 0) << again.stderrText;
    ExpectInOrder(again.stderrText, {"Save: loaded 65536 bytes from tavro.sav", " mode Mode_MenuLoad\n"});
    Cart().LoadIntoRom();
    const Shot load = ReadShot(folder.path, 960);
    ASSERT_EQ(load.w, 240);
    const std::string name = reinterpret_cast<const char*>(GetMapWorldName(u8(world)));
    EXPECT_EQ(UninkedLetters(load, name, FILE_WORLD_NAME_X, 63, ShownColour(248, 224, 120)), "") << name;
}

}  // namespace
