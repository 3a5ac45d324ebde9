// A battery save or settings file that cannot be written, in the whole
// program: the save point's write holds the reason on the window at the
// game's text size (checked in its pixels) until a button, the save point
// shows no done text, the quit tells every unwritten file at once, and the
// files on disk stay as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "btl_run.h"
#include "child_process.h"
#include "field_run.h"
#include "map/map_floor.h"
#include "map/map_menu.h"
#include "msg/text.h"
#include "notice_shot.h"
#include "save_image.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

// The save-point menu opens at 150 and writes file slot 0 at 230; its file
// is written at once. Its dialog waits until the pad's A at 400 (a person's
// button, which also takes the notice away); the quit is at 600. The
// window's picture is shown at twice the canvas.
constexpr const char* kSaveModes = "10:room:10101,150:mapsave";
constexpr const char* kSaveKeys = "220:LEFT,230:A,0";
constexpr const char* kPadPress = "400-402:SOUTH";
constexpr const char* kShots = "200,250,380,420,600";
constexpr int kWindowW = 480, kScale = 2;
const uint32_t kWhite = ShownColour(248, 248, 248);

// make_test_cart's cartridge: its font draws the notice's words.
const SyntheticCart& Cart() {
    static const SyntheticCart sCart = MakeTestCart();
    return sCart;
}

struct SaveNoticeRun : testing::Test {
    TempDir dir;
    void SetUp() override { ASSERT_TRUE(Cart().WriteFile(dir.File("baserom.gba"))); }
    ChildOptions Options() {
        ChildOptions o = HeadlessGameOptions(dir.path);
        o.args.push_back("--rom");
        o.args.push_back(dir.File("baserom.gba"));
        o.env["TAVRO_MODE"] = kSaveModes;
        o.env["TAVRO_KEYS"] = kSaveKeys;
        o.env["TAVRO_VPAD"] = kPadPress;
        o.env["SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS"] = "1";  // the headless window has no focus
        o.env["TAVRO_OUTPUT_SHOT"] = kShots;
        o.env["TAVRO_SHOTS"] = "250";
        o.env["TAVRO_QUIT"] = "600";
        o.env["TAVRO_TRACE_FIELD"] = "1";
        o.timeoutSeconds = 120;
        return o;
    }
    static std::string OutName(int frame) {
        char name[32];
        snprintf(name, sizeof name, "out_%05d.bmp", frame);
        return name;
    }
    std::string Out(int frame) { return dir.File(OutName(frame)); }
    double Shown(int frame, const UnsavedWords& battery, const UnsavedWords& settings = {}) {
        return UnsavedShown(Out(frame), DrawnUnsaved(Cart(), battery, settings, kWindowW, kScale), kScale);
    }
    // The save point's dialog in the canvas shot at 250, after its write:
    // the world name over the summary, and what is left of the done text.
    void ExpectNoDoneText(const std::string& log) {
        unsigned world = 0;
        size_t at = log.find("save written: file slot 0 floor 1 world ");
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(sscanf(log.c_str() + at, "save written: file slot 0 floor 1 world %u", &world), 1);
        Cart().LoadIntoRom();
        Shot s = ReadShot(dir.path, 250);
        ASSERT_EQ(s.w, 240);
        const std::string name = reinterpret_cast<const char*>(GetMapWorldName(u8(world)));
        EXPECT_EQ(UninkedLetters(s, name, 100, 57, kWhite), "") << "the dialog is up: " << name;
        std::string done = gMapSaveDoneTextByLanguage.strings[0];
        const int dx = 166 - GetMsgTextWidth(reinterpret_cast<const u8*>(done.c_str())) / 2;
        done.erase(std::remove(done.begin(), done.end(), ' '), done.end());
        EXPECT_EQ(UninkedLetters(s, done, dx, 100, kWhite), done) << "not one letter of the done text";
    }
};

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder at the temporary file's name stops the write (even for root);
// the save file before it is kept byte for byte.
TEST_F(SaveNoticeRun, FolderAtTheTemporaryName) {
    const std::vector<uint8_t> image = SealedSaveImage();
    const std::string old(image.begin(), image.end());
    dir.Write("tavro.sav", old);
    dir.Write("tavro.sav.tmp/inside", "kept");
    ChildResult r = RunChild(TavroPath(), Options());
    ASSERT_EQ(r.exitStatus, 0) << r.stderrText;
    const std::string& log = r.stderrText;
    ExpectInOrder(
        log, {"trace: field save written: file slot 0",
              "Save: could not write tavro.sav (a folder named tavro.sav.tmp is in the way)",
              "trace: field save menu: tavro.sav unwritten, no done text", "trace: field save menu state slideoutx",
              "Save: quitting with tavro.sav unwritten (a folder named tavro.sav.tmp is in the way)"});
    EXPECT_EQ(log.find("Save: tavro.sav is written"), std::string::npos);
    ExpectNoDoneText(log);
    const UnsavedWords notice = {"tavro.sav", "a folder named tavro.sav.tmp is in the way"};
    EXPECT_LT(Shown(200, notice), 0.5) << "no notice before the write";
    EXPECT_EQ(Shown(250, notice), 1.0) << "the notice at the write, at the game's scale";
    EXPECT_EQ(Shown(380, notice), 1.0) << "held, long after a short notice's time";
    EXPECT_LT(Shown(420, notice), 0.5) << "gone with the button";
    EXPECT_EQ(Shown(600, notice), 1.0) << "told again at the quit";
    EXPECT_TRUE(dir.Read("tavro.sav") == old) << "the older save, byte for byte";
    EXPECT_TRUE(IsFolder(dir.File("tavro.sav.tmp")));
    EXPECT_EQ(dir.Read("tavro.sav.tmp/inside"), "kept");
}

// A folder at the save's own name is never written over.
TEST_F(SaveNoticeRun, SaveFileThatIsAFolder) {
    ASSERT_EQ(mkdir(dir.File("tavro.sav").c_str(), 0755), 0);
    dir.Write("tavro.sav/inside", "kept");
    ChildResult r = RunChild(TavroPath(), Options());
    ASSERT_EQ(r.exitStatus, 0) << r.stderrText;
    ExpectInOrder(r.stderrText, {"trace: field save written: file slot 0",
                                 "Save: could not write tavro.sav (a folder named tavro.sav is in its place)",
                                 "trace: field save menu: tavro.sav unwritten, no done text"});
    ExpectNoDoneText(r.stderrText);
    const UnsavedWords notice = {"tavro.sav", "a folder named tavro.sav is in its place"};
    EXPECT_EQ(Shown(250, notice), 1.0) << "at the write";
    EXPECT_EQ(Shown(600, notice), 1.0) << "at the quit";
    EXPECT_TRUE(IsFolder(dir.File("tavro.sav")));
    EXPECT_EQ(dir.Read("tavro.sav/inside"), "kept");
    EXPECT_FALSE(dir.Exists("tavro.sav.tmp"));
}

// Run as "nobody" when the tests run as root, whose writes the folder's mode
// would not stop. At the quit both files are told at once.
TEST_F(SaveNoticeRun, ReadOnlyDataFolder) {
    std::string save(64 * 1024, '\xFF');
    save.replace(0, 4, "OLD!");
    dir.Write("tavro.sav", save);
    const std::string ini = "config_version=11\nvsync=0\n";
    dir.Write("tavro.ini", ini);
    for (const std::string& shot :
         {OutName(200), OutName(250), OutName(380), OutName(420), OutName(600), std::string("shot_00250.bmp")}) {
        dir.Write(shot, "");  // the shots are written into files there already
        chmod(dir.File(shot).c_str(), 0666);
    }
    chmod(dir.path.c_str(), 0555);
    ChildOptions o = Options();
    o.dropRoot = true;
    ChildResult r = RunChild(TavroPath(), o);
    chmod(dir.path.c_str(), 0755);
    ASSERT_EQ(r.exitStatus, 0) << r.stderrText;
    const std::string& log = r.stderrText;
    ExpectInOrder(log,
                  {"trace: field save written: file slot 0",
                   "Save: could not write tavro.sav (no permission to write in its folder)",
                   "trace: field save menu: tavro.sav unwritten, no done text",
                   "Save: quitting with tavro.sav unwritten (no permission to write in its folder)",
                   "Settings: could not write " + dir.File("tavro.ini") + " (no permission to write in its folder)"});
    ExpectNoDoneText(log);
    const UnsavedWords battery = {"tavro.sav", "no permission to write in its folder"},
                       settings = {"tavro.ini", "no permission to write in its folder"};
    EXPECT_EQ(Shown(250, battery), 1.0) << "at the write";
    EXPECT_EQ(Shown(600, battery, settings), 1.0) << "both at the quit";
    EXPECT_EQ(dir.Read("tavro.sav"), save);
    EXPECT_EQ(dir.Read("tavro.ini"), ini);
}

}  // namespace
