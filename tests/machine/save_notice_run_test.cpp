// A battery save or settings file that cannot be written, in the whole
// program: the save point's write and the quit each put the reason on the
// window (checked in its pixels) and in the log, and the files on disk stay
// as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "btl_run.h"
#include "child_process.h"
#include "notice_shot.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

// The save-point menu writes file slot 0 between frames 200 and 240; the
// battery save is written at the check of frame 240, its notice shown for 120
// frames. The quit at 600 comes after that notice is gone.
constexpr const char* kSaveModes = "10:room:10101,150:mapsave";
constexpr const char* kSaveKeys = "220:LEFT,230:A,260:A,0";
constexpr const char* kShots = "200,250,600";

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
        o.env["TAVRO_OUTPUT_SHOT"] = kShots;
        o.env["TAVRO_QUIT"] = "600";
        o.env["TAVRO_TRACE_FIELD"] = "1";
        o.timeoutSeconds = 120;
        return o;
    }
    double Shown(int frame, const std::string& text) {
        char name[32];
        snprintf(name, sizeof name, "/out_%05d.bmp", frame);
        return NoticeShown(dir.path + name, DrawnNotice(Cart(), text));
    }
};

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST_F(SaveNoticeRun, SaveFileThatIsAFolder) {
    ASSERT_EQ(mkdir(dir.File("tavro.sav").c_str(), 0755), 0);
    dir.Write("tavro.sav/inside", "kept");
    ChildResult r = RunChild(TavroPath(), Options());
    ASSERT_EQ(r.exitStatus, 0) << r.stderrText;
    const std::string& log = r.stderrText;
    const std::string words = "tavro.sav could not be saved: not a regular file";
    ExpectInOrder(log,
                  {"trace: field save written: file slot 0", "Save: could not write tavro.sav (not a regular file)",
                   "Save: quitting with tavro.sav unwritten (not a regular file)"});
    EXPECT_LT(Shown(200, words), 0.5) << "no notice before the write";
    EXPECT_EQ(Shown(250, words), 1.0) << "the notice at the write";
    EXPECT_EQ(Shown(600, words), 1.0) << "the notice at the quit";
    EXPECT_TRUE(IsFolder(dir.File("tavro.sav")));
    EXPECT_EQ(dir.Read("tavro.sav/inside"), "kept");
    EXPECT_FALSE(dir.Exists("tavro.sav.tmp"));
}

// Run as "nobody" when the tests run as root, whose writes the folder's mode
// would not stop.
TEST_F(SaveNoticeRun, ReadOnlyDataFolder) {
    std::string save(64 * 1024, '\xFF');
    save.replace(0, 4, "OLD!");
    dir.Write("tavro.sav", save);
    const std::string ini = "config_version=11\nvsync=0\n";
    dir.Write("tavro.ini", ini);
    for (const char* shot : {"out_00250.bmp", "out_00600.bmp"}) {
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
    ExpectInOrder(log, {"trace: field save written: file slot 0", "Save: could not write tavro.sav (Permission denied)",
                        "Save: quitting with tavro.sav unwritten (Permission denied)",
                        "Settings: could not write " + dir.File("tavro.ini") + " (Permission denied)"});
    EXPECT_EQ(Shown(250, "tavro.sav could not be saved: Permission denied"), 1.0) << "at the write";
    // At the quit the battery save's notice is held first, then the settings'.
    EXPECT_EQ(Shown(600, "tavro.ini could not be saved: Permission denied"), 1.0) << "at the quit";
    EXPECT_EQ(dir.Read("tavro.sav"), save);
    EXPECT_EQ(dir.Read("tavro.ini"), ini);
}

}  // namespace
