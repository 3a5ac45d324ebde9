/*
 * Tests the settings file from reading to writing, along with the paths, view sizes and zoom
 * levels that go with it. The settings live in the global gPortConfig, which outlasts a test.
 * ConfigTest therefore gives its tests a temporary data folder and default values first; its Load
 * writes a text as the settings file, resets and reads it, after which a test checks gPortConfig
 * or the captured log. Save tests compare the file's bytes, its inode or the notice text. The path
 * and zoom tests stand outside the fixture and set the data path or output size themselves.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "port/config.h"
#include "temp_dir.h"
#include "ui/ui.h"

namespace {

struct ConfigTest : testing::Test {
    TempDir dir;
    // The data path, settings and environment belong to the whole process, so leftovers of earlier
    // tests go here. The two variables would let hd_hud and diorama keep a 1 from the file.
    void SetUp() override {
        PortConfigSetDataPath(dir.path.c_str());
        PortConfigReset();
        unsetenv("TAVRO_HD_HUD_DEV");
        unsetenv("TAVRO_DIORAMA_DEV");
    }
    // Resets between writing and reading, so a key missing from the text shows its default and not
    // the value of the case before.
    void Load(const std::string& text) {
        dir.Write(PORT_CONFIG_FILE, text);
        PortConfigReset();
        PortConfigLoad();
    }
};

TEST_F(ConfigTest, MissingFileKeepsDefaults) {
    PortConfigLoad();
    EXPECT_EQ(gPortConfig.viewMode, PORT_VIEW_AUTO);
    EXPECT_EQ(gPortConfig.zoom, 8);
    // The second index is the binding slot: 0 for the plain key such as kb_select, 1 for
    // kb_select_2. A value of 0 means no key.
    EXPECT_EQ(gPortConfig.keys[PORT_ACTION_SELECT][1], 1073742053);
    EXPECT_EQ(gPortConfig.pad[PORT_ACTION_UNSTOCK], 8);
    EXPECT_EQ(PortConfigVersionRead(), 0);
}

TEST_F(ConfigTest, ReadingRules) {
    struct Case {
        const char* text;
        int PortConfig::*field;
        int expected;
    };
    // The default view_mode is 4, so a 4 here mostly means that the line was not taken. Numbers
    // outside a range move to its nearer end: save_bank 9 gives 5, and a value too long for an
    // integer still ends at 100 or 0 by its sign. Zoom differs: 7 and 0 both give the default 8.
    // The last three keys read as 0 even when the file says 1.
    const Case cases[] = {
        {"config_version=11\nview_mode=2\n", &PortConfig::viewMode, 2},
        {"config_version=11\r\nview_mode=1\r\n", &PortConfig::viewMode, 1},
        {"config_version=11\n  view_mode \t=  3\n", &PortConfig::viewMode, 3},
        {"config_version=11\n#view_mode=1\n", &PortConfig::viewMode, 4},
        {"config_version=11\n;view_mode=1\n", &PortConfig::viewMode, 4},
        {"config_version=11\nVIEW_MODE=1\n", &PortConfig::viewMode, 4},
        {"config_version=11\nview_mode 1\n", &PortConfig::viewMode, 4},
        {"config_version=11\nunknown=1\nview_mode=0\n", &PortConfig::viewMode, 0},
        {"config_version=11\nview_mode=1\nview_mode=2\n", &PortConfig::viewMode, 2},
        {"config_version=11\nview_mode=99\n", &PortConfig::viewMode, 4},
        {"config_version=11\nview_mode=-5\n", &PortConfig::viewMode, 0},
        {"config_version=11\nview_mode=abc\n", &PortConfig::viewMode, 4},  // no number: the default
        {"config_version=11\nview_mode=2x\n", &PortConfig::viewMode, 2},
        {"config_version=11\nsave_bank=9\n", &PortConfig::saveBank, 5},
        {"config_version=11\nsave_bank=0\n", &PortConfig::saveBank, 1},
        {"config_version=11\nmaster_volume=99999999999999999999\n", &PortConfig::masterVolume, 100},
        {"config_version=11\nmaster_volume=-99999999999999999999\n", &PortConfig::masterVolume, 0},
        {"config_version=11\nwindow_scale=\n", &PortConfig::windowScale, 4},
        {"config_version=11\nzoom=7\n", &PortConfig::zoom, 8},
        {"config_version=11\nzoom=0\n", &PortConfig::zoom, 8},
        {"config_version=11\nzoom=12\n", &PortConfig::zoom, 12},
        {"config_version=11\ninteger_zoom=1\n", &PortConfig::integerZoom, 0},
        {"config_version=11\nhd_hud=1\n", &PortConfig::hdHud, 0},
        {"config_version=11\ndiorama=1\n", &PortConfig::diorama, 0},
    };
    for (const Case& c : cases) {
        Load(c.text);
        EXPECT_EQ(gPortConfig.*c.field, c.expected) << c.text;
    }
}

TEST_F(ConfigTest, BindingsAndPads) {
    // A pad number is pulled into -1 to 25, so -7 gives -1 and 30 gives 25. A keyboard key out of
    // range gets its default instead, while 0 is taken as written.
    Load("config_version=11\nkb_a=97\nkb_a_2=0\npad_a=-7\npad_unstock=30\nkb_b=-3\n");
    EXPECT_EQ(gPortConfig.keys[PORT_ACTION_A][0], 97);
    EXPECT_EQ(gPortConfig.keys[PORT_ACTION_A][1], 0);
    EXPECT_EQ(gPortConfig.pad[PORT_ACTION_A], -1);
    EXPECT_EQ(gPortConfig.pad[PORT_ACTION_UNSTOCK], 25);
    EXPECT_EQ(gPortConfig.keys[PORT_ACTION_B][0], 122);  // refused: its default, not "no key"
}

// Values the game does not take as written: what is used, and one log line
// naming the key, the value and what was used.
TEST_F(ConfigTest, RefusedValuesAreLoggedOnce) {
    struct Case {
        const char* text;
        int* field;
        int expected;
        const char* line;  // "" when nothing is to be said
    };
    // The table stores addresses inside the global gPortConfig. Load refills that same object, so
    // the pointers show the values of the case being run.
    PortConfig& c = gPortConfig;
    // 42 bytes are two over the cut at 40. An escaped byte takes four characters, so the expected
    // value is 160 characters long though it stands for only 40 bytes of the file.
    const std::string longLine = "pad_a=" + std::string(42, '\x02') + "\n";
    std::string longNote = "Settings: pad_a=";
    for (int i = 0; i < 40; i++) longNote += "\\x02";
    longNote += " is not a whole number; using its default 0";
    const Case cases[] = {
        {"kb_a=notakey\n", &c.keys[PORT_ACTION_A][0], 120,
         "Settings: kb_a=notakey is not a whole number; using its default key \"X\""},
        {"kb_b=-3\nkb_b_2=0\n", &c.keys[PORT_ACTION_B][0], 122,
         "Settings: kb_b=-3 is out of range; using its default key \"Z\""},
        {"pad_a=x\n", &c.pad[PORT_ACTION_A], 0, "Settings: pad_a=x is not a whole number; using its default 0"},
        {"master_volume=-20\n", &c.masterVolume, 0, "Settings: master_volume=-20 is out of range (0-100); using 0"},
        {"window_scale=abc\n", &c.windowScale, 4,
         "Settings: window_scale=abc is not a whole number; using its default 4"},
        {"window_scale=3x\n", &c.windowScale, 3, "Settings: window_scale=3x is not a whole number (1-8); using 3"},
        {"kb_select_2=-1\n", &c.keys[PORT_ACTION_SELECT][1], 1073742053,
         "Settings: kb_select_2=-1 is out of range; using its default key \"Right Shift\""},
        {"kb_up_2=x\n", &c.keys[PORT_ACTION_UP][1], 119,
         "Settings: kb_up_2=x is not a whole number; using its default key \"W\""},
        {"kb_l_2=x\n", &c.keys[PORT_ACTION_L][1], 0,
         "Settings: kb_l_2=x is not a whole number; using its default (no key)"},
        {"master_volume=50\nmaster_volume=70\n", &c.masterVolume, 70,
         "Settings: master_volume is given more than once; the last value counts"},
        {"volume=5\n", &c.masterVolume, 100, "Settings: unknown key \"volume\" ignored"},
        // Bytes that are not printable reach the log escaped, never raw.
        {"vol\x01ume\x1b[2J=5\n", &c.masterVolume, 100, "Settings: unknown key \"vol\\x01ume\\x1b[2J\" ignored"},
        {"master_volume=4\x7f\xff\t0\n", &c.masterVolume, 4,
         "Settings: master_volume=4\\x7f\\xff\\x090 is not a whole number (0-100); using 4"},
        // A long value is cut at 40 bytes of the file, escaped whole.
        {longLine.c_str(), &c.pad[PORT_ACTION_A], 0, longNote.c_str()},
        {"master_volume= 40 \n", &c.masterVolume, 40, ""},
    };
    for (const Case& k : cases) {
        testing::internal::CaptureStderr();
        Load(std::string("config_version=11\n") + k.text);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(*k.field, k.expected) << k.text;
        if (k.line[0]) {
            EXPECT_EQ(log, std::string(k.line) + "\n") << k.text;
        } else {
            EXPECT_EQ(log, "") << k.text;
        }
    }
    // No game button is left without a keyboard key by a refused binding.
    Load("config_version=11\nkb_a=none\nkb_a_2=0\nkb_start=-1\nkb_start_2=0\n");
    for (int action = 0; action < PORT_ACTION_COUNT; action++)
        EXPECT_TRUE(gPortConfig.keys[action][0] || gPortConfig.keys[action][1]) << action;
}

// A file of many bad lines logs the first few and then one line with the
// count of the rest; the good lines among them are still taken.
TEST_F(ConfigTest, ManyBadLinesAreCounted) {
    std::string text = "config_version=11\n";
    for (int i = 0; i < 200000; i++) text += "unknown_" + std::to_string(i) + "=1\n";
    // The bad zoom line counts as well: 200001 bad lines, less the 8 listed, leave the 199993 in
    // the last log line.
    text += "master_volume=30\nzoom=x\n";
    testing::internal::CaptureStderr();
    Load(text);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gPortConfig.masterVolume, 30);
    std::istringstream lines(log);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    ASSERT_EQ(got.size(), 9u) << log.substr(0, 2000);
    EXPECT_EQ(got[0], "Settings: unknown key \"unknown_0\" ignored");
    EXPECT_EQ(got[7], "Settings: unknown key \"unknown_7\" ignored");
    EXPECT_EQ(got[8], "Settings: 199993 more such lines in " + dir.File(PORT_CONFIG_FILE) + ", not listed one by one");
    // The count starts again with each load.
    testing::internal::CaptureStderr();
    Load("config_version=11\nvolume=1\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Settings: unknown key \"volume\" ignored\n");
}

TEST_F(ConfigTest, LongLinesAreOneLine) {
    // A comment of any length stays a comment: its tail is no setting.
    struct Case {
        // Number of x characters after the #. With 254 the tail starts at the line's 256th
        // character, just where fgets with a 256-byte buffer would begin its second piece; taken
        // for a line, that piece would be a setting.
        size_t length;
        const char* tail;
        int expected;
    } cases[] = {
        {254, "view_mode=1", 4},  {255, "view_mode=1", 4},     {300, "view_mode=1", 4},
        {5000, "view_mode=1", 4}, {5000, "x\nview_mode=1", 1},  // the next line is read
    };
    for (const Case& c : cases) {
        Load("config_version=11\n#" + std::string(c.length, 'x') + c.tail + "\n");
        EXPECT_EQ(gPortConfig.viewMode, c.expected) << c.length << " " << c.tail;
    }
}

TEST_F(ConfigTest, BinaryGarbageIsHarmless) {
    std::string junk;
    // 7919 is odd, so its multiples run through all 256 byte values in every 256 steps, zero bytes
    // and line ends among them.
    for (int i = 0; i < 5000; i++) junk += char((i * 7919) & 0xFF);
    Load(junk + "\nconfig_version=11\nview_mode=1\n");
    EXPECT_EQ(gPortConfig.viewMode, 1);
}

TEST_F(ConfigTest, Migrations) {
    // The rows show the oldest version tested that keeps each value: 2 for view_mode 1, 3 for
    // narrow_fit 0, 4 for the fullscreen size, 6 for aspect 3 and 9 for zoom 4. In the older files
    // tested these go to their defaults 4, 1, 0, 0 and 8.
    struct Case {
        const char* text;
        int viewMode, narrowFit, aspect, zoom, fsW, fsH;
    };
    // clang-format off
    const Case cases[] = {
        // No version: everything migrates.
        {"view_mode=1\nnarrow_fit=0\naspect=3\nzoom=4\n", 4, 1, 0, 8, 0, 0},
        {"config_version=2\nview_mode=1\nnarrow_fit=0\naspect=3\nzoom=4\n", 1, 1, 0, 8, 0, 0},
        {"config_version=3\nnarrow_fit=0\nfullscreen_width=1920\nfullscreen_height=1080\n", 4, 0, 0, 8, 0,
         0},
        {"config_version=4\nfullscreen_width=1920\nfullscreen_height=1080\n", 4, 1, 0, 8, 1920, 1080},
        {"config_version=6\naspect=3\nzoom=4\n", 4, 1, 3, 8, 0, 0},
        {"config_version=9\naspect=3\nzoom=4\n", 4, 1, 3, 4, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        Load(c.text);
        EXPECT_EQ(gPortConfig.viewMode, c.viewMode) << c.text;
        EXPECT_EQ(gPortConfig.narrowFit, c.narrowFit) << c.text;
        EXPECT_EQ(gPortConfig.aspect, c.aspect) << c.text;
        EXPECT_EQ(gPortConfig.zoom, c.zoom) << c.text;
        EXPECT_EQ(gPortConfig.fullscreenWidth, c.fsW) << c.text;
        EXPECT_EQ(gPortConfig.fullscreenHeight, c.fsH) << c.text;
    }
}

// A hand-written file: migrated with a line that says so, and its comments
// written back after the keys, once.
TEST_F(ConfigTest, OldFileIsMigratedAloudAndKeepsItsComments) {
    struct Case {
        const char* text;
        std::string line;
    } cases[] = {
        {"# my settings\r\nview_mode=1\n; the zoom I like\nzoom=4\n",
         " has no config_version; migrated to version 11 (view_mode 1 -> 4, zoom 4 -> 8)"},
        {"config_version=9\nzoom=4\n", " is of version 9; migrated to version 11 (no value changed)"},
    };
    std::string path = dir.path + "/" PORT_CONFIG_FILE;
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        Load(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Settings: " + path + c.line + "\n") << c.text;
    }
    Load("# my settings\nview_mode=1\n; the zoom I like\nzoom=4\n");
    PortConfigSave();
    std::string saved = dir.Read(PORT_CONFIG_FILE);
    EXPECT_EQ(saved.rfind(PORT_CONFIG_HEADER "\nconfig_version=11\n", 0), 0u);
    EXPECT_NE(saved.find("\nkb_unstock_2=0\npad_unstock=8\n# my settings\n; the zoom I like\n"), std::string::npos);
    testing::internal::CaptureStderr();
    // Reading the saved file and saving again is the test for growth: were the header taken for a
    // user comment, or the comments added a second time, the bytes would differ.
    PortConfigReset();
    PortConfigLoad();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a current file is not migrated";
    PortConfigSave();
    EXPECT_EQ(dir.Read(PORT_CONFIG_FILE), saved) << "the comments are kept once";
}

TEST_F(ConfigTest, DeveloperVariablesKeepHdHudAndDiorama) {
    // One variable is empty and the other is 0, yet both switch: being set is what counts, not the
    // value. SetUp clears them before the fixture's next test.
    setenv("TAVRO_HD_HUD_DEV", "", 1);
    setenv("TAVRO_DIORAMA_DEV", "0", 1);
    Load("config_version=11\nhd_hud=1\ndiorama=1\n");
    EXPECT_EQ(gPortConfig.hdHud, 1);
    EXPECT_EQ(gPortConfig.diorama, 1);
}

TEST_F(ConfigTest, SavedFileIsExact) {
    gPortConfig.integerZoom = 1;
    PortConfigSave();
    std::string text = dir.Read(PORT_CONFIG_FILE);
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 72u);
    EXPECT_EQ(lines[0], "# Velmark Lumens: Ledger of Echoes (PC) settings");
    EXPECT_EQ(lines[1], "config_version=11");
    EXPECT_EQ(lines[2], "view_mode=4");
    EXPECT_EQ(lines[4], "integer_zoom=1");
    EXPECT_EQ(lines[32], "aspect=0");
    EXPECT_EQ(lines[33], "kb_a=120");
    EXPECT_EQ(lines[34], "kb_a_2=107");
    EXPECT_EQ(lines[35], "pad_a=0");
    EXPECT_EQ(lines[49], "kb_select_2=1073742053");
    EXPECT_EQ(lines[71], "pad_unstock=8");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_FALSE(dir.Exists(std::string(PORT_CONFIG_FILE) + ".tmp"));

    // What was written reads back the same.
    PortConfig before = gPortConfig;
    PortConfigReset();
    PortConfigLoad();
    // integer_zoom=1 in the file is read as 0, so the expected copy is changed to match.
    before.integerZoom = 0;
    // Compares the raw bytes, so a field added to PortConfig is covered without a new check.
    EXPECT_EQ(memcmp(&before, &gPortConfig, sizeof before), 0);
}

// Quitting saves the settings; a file already holding them is not replaced.
TEST_F(ConfigTest, UnchangedSettingsAreNotWrittenAgain) {
    // Replacing a file by a new one changes its inode, which tells a save that wrote the same
    // bytes again from one that left the file alone. Gives 0 if the file is missing.
    auto inode = [&] {
        struct stat st = {};
        stat((dir.path + "/" + PORT_CONFIG_FILE).c_str(), &st);
        return st.st_ino;
    };
    PortConfigSave();
    std::string first = dir.Read(PORT_CONFIG_FILE);
    ino_t written = inode();
    PortConfigSave();
    EXPECT_EQ(inode(), written) << "the same bytes are left in place";
    EXPECT_EQ(dir.Read(PORT_CONFIG_FILE), first);

    // A changed value, or a file holding more than the settings, is written.
    gPortConfig.integerZoom = !gPortConfig.integerZoom;
    PortConfigSave();
    std::string changed = dir.Read(PORT_CONFIG_FILE);
    EXPECT_NE(changed, first);
    // The settings in memory are unchanged here; the added line alone makes the file differ, so
    // the save has to compare the whole file.
    dir.Write(PORT_CONFIG_FILE, changed + "extra=1\n");
    PortConfigSave();
    EXPECT_EQ(dir.Read(PORT_CONFIG_FILE), changed);
}

// A write that fails (a folder where its temporary file goes) leaves the old
// file whole and says so.
TEST_F(ConfigTest, FailedWriteKeepsOldFile) {
    const std::string old = "config_version=11\nview_mode=1\n";
    Load(old);
    // A folder under the temporary name makes it impossible to open that file for writing, while
    // the settings file itself could still be written. The failure must therefore come before the
    // old file is touched.
    std::filesystem::create_directory(dir.File(PORT_CONFIG_FILE ".tmp"));
    gPortConfig.scanlines = 40;
    EXPECT_EQ(PortConfigSave(), 0);
    EXPECT_EQ(dir.Read(PORT_CONFIG_FILE), old);
}

// Settings that cannot be written are told on screen; a file kept because it
// could not be read is told only once a setting differs from it.
// The notice is held until the file is written (or a key, see the options'
// tests); a save that loses nothing says nothing.
TEST_F(ConfigTest, UnsavedSettingsAreToldOnScreen) {
    auto told = [] { return std::string(PortUiUnsavedText(PORT_UI_UNSAVED_SETTINGS)); };
    EXPECT_EQ(PortConfigSave(), 1);
    EXPECT_EQ(told(), "");

    PortConfigSetDataPath((dir.path + "/missing-folder").c_str());
    EXPECT_EQ(PortConfigSave(), 0);
    EXPECT_EQ(told(), "tavro.ini could not be saved: its folder is no longer there");
    PortConfigSetDataPath(dir.path.c_str());
    EXPECT_EQ(PortConfigSave(), 1);
    EXPECT_EQ(told(), "") << "written at last";

    std::filesystem::remove(dir.File(PORT_CONFIG_FILE));
    std::filesystem::create_directories(dir.File(PORT_CONFIG_FILE));
    PortConfigReset();
    PortConfigLoad();
    // 1 means that nothing is lost, not that a file was written: the settings in use are still
    // those the load left.
    EXPECT_EQ(PortConfigSave(), 1) << "nothing changed: nothing lost";
    EXPECT_EQ(told(), "");
    gPortConfig.scanlines = 40;
    EXPECT_EQ(PortConfigSave(), 0);
    EXPECT_EQ(told(), "tavro.ini could not be saved: not a regular file");
    EXPECT_EQ(std::string(PortUiUnsavedText(PORT_UI_UNSAVED_BATTERY)), "") << "the battery save's is another";
}

// Returned paths share four buffers used in turn. The fifth call gets the buffer of the first,
// whose text then reads /data/e, so a caller must copy a path that has to outlast three further
// calls.
TEST(ConfigPath, RingOfFourBuffers) {
    PortConfigSetDataPath("/data");
    const char* a = PortConfigPath("a");
    const char* b = PortConfigPath("b");
    const char* c = PortConfigPath("c");
    const char* d = PortConfigPath("d");
    EXPECT_STREQ(a, "/data/a");
    EXPECT_STREQ(b, "/data/b");
    EXPECT_STREQ(c, "/data/c");
    EXPECT_STREQ(d, "/data/d");
    EXPECT_EQ(PortConfigPath("e"), a);
    // Paths are never cut: a long one is whole, one too long for the system is empty.
    std::string longName(2000, 'n');
    EXPECT_EQ(std::string(PortConfigPath(longName.c_str())), "/data/" + longName);
    std::string tooLong(PORT_PATH_MAX, 'n');
    EXPECT_STREQ(PortConfigPath(tooLong.c_str()), "");
}

TEST(ConfigPath, UnusableDataFoldersGiveNoPaths) {
    struct Case {
        std::string folder;
        PortDataPathKind kind;
        std::string path;
    } cases[] = {
        {"", PORT_DATA_PATH_EMPTY, ""},
        {std::string(PORT_DATA_PATH_MAX, 'd'), PORT_DATA_PATH_TOO_LONG, ""},
        {std::string(PORT_DATA_PATH_MAX - 1, 'd'), PORT_DATA_PATH_GIVEN,
         std::string(PORT_DATA_PATH_MAX - 1, 'd') + "/tavro.ini"},
        {"/data", PORT_DATA_PATH_GIVEN, "/data/tavro.ini"},
    };
    // A folder of PORT_DATA_PATH_MAX characters is refused and one shorter by a character is
    // taken. An unusable folder gives an empty path, not one relative to the current folder.
    for (const Case& c : cases) {
        PortConfigSetDataPath(c.folder.c_str());
        EXPECT_EQ(PortConfigDataPathKind(), c.kind) << c.folder.size();
        EXPECT_EQ(std::string(PortConfigPath("tavro.ini")), c.path) << c.folder.size();
    }
}

// A settings file that exists but cannot be read keeps the user's values:
// the defaults are used for the run and never written over it.
TEST_F(ConfigTest, UnreadableFileIsKept) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    } cases[] = {
        {"FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0644); }},
        {"folder", [](const std::string& p) { mkdir(p.c_str(), 0755); }},
    };
    for (const Case& c : cases) {
        std::string path = dir.File(PORT_CONFIG_FILE);
        c.make(path);
        PortConfigReset();
        PortConfigLoad();  // must not block on the FIFO
        EXPECT_EQ(gPortConfig.viewMode, PORT_VIEW_AUTO) << c.name;
        // A changed value gives the save something to write, so it has a reason to replace the
        // FIFO or folder and must still refrain.
        gPortConfig.viewMode = 1;
        PortConfigSave();
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0) << c.name;
        EXPECT_FALSE(S_ISREG(st.st_mode)) << c.name;
        EXPECT_FALSE(dir.Exists(std::string(PORT_CONFIG_FILE) + ".tmp")) << c.name;
        std::filesystem::remove_all(path);
    }
    // Once the file is readable again, it is written as usual.
    PortConfigReset();
    PortConfigLoad();
    PortConfigSave();
    EXPECT_EQ(dir.Read(PORT_CONFIG_FILE).rfind(PORT_CONFIG_HEADER, 0), 0u);
}

TEST(ConfigView, Presets) {
    // 4, the automatic view, and the unknown -1 both give the size of preset 2.
    const int expected[][3] = {{0, 240, 160}, {1, 284, 160}, {2, 320, 180},
                               {3, 384, 216}, {4, 320, 180}, {-1, 320, 180}};
    for (auto& e : expected) {
        int w, h;
        PortConfigView(e[0], &w, &h);
        EXPECT_EQ(w, e[1]) << e[0];
        EXPECT_EQ(h, e[2]) << e[0];
    }
}

TEST(ConfigZoom, LevelsForOutputSizes) {
    int w, h, s;
    // The greatest factor is the largest at which 240x160 still fits: 1080 / 160 gives 6, 2160 /
    // 160 gives 13. The least keeps the canvas within 2560x1440: 3840x2160 needs factor 2, giving
    // 1920x1080.
    struct Case {
        int outW, outH, least, greatest, classic;
    };
    // clang-format off
    const Case cases[] = {
        {1920, 1080, 1, 6, 4}, {2560, 1440, 1, 9, 5}, {3840, 2160, 2, 13, 9}, {1280, 720, 1, 4, 2},
        {240, 160, 1, 1, 1},
    };
    // clang-format on
    PortConfig saved = gPortConfig;
    gPortConfig.zoom = 8;
    for (const Case& c : cases) {
        // The call also records the output size that the PortZoom functions below work from, so it
        // has to come first.
        PortConfigAutoView(c.outW, c.outH, &w, &h, &s);
        EXPECT_EQ(PortZoomMin(), c.least) << c.outW << "x" << c.outH;
        EXPECT_EQ(PortZoomMax(), c.greatest) << c.outW << "x" << c.outH;
        EXPECT_EQ(PortZoomClassicScale(), c.classic) << c.outW << "x" << c.outH;
    }
    // The last case left 240x160 behind; the checks below are for 1920x1080.
    PortConfigAutoView(1920, 1080, &w, &h, &s);
    // A zoom id is twice its factor: 8 is 4x, 6 is 3x. Direction 1 goes to the smaller id, and so
    // to a wider view; the ends 2 and 12 stay. Ids off the list move to one on it, 7 to 8 and 100
    // to 12.
    EXPECT_EQ(PortConfigZoomNext(8, 1), 6);
    EXPECT_EQ(PortConfigZoomNext(8, -1), 10);
    EXPECT_EQ(PortConfigZoomNext(2, 1), 2);
    EXPECT_EQ(PortConfigZoomNext(12, -1), 12);
    EXPECT_EQ(PortConfigZoomId(0), 8);
    EXPECT_EQ(PortConfigZoomId(7), 8);
    EXPECT_EQ(PortConfigZoomId(100), 12);
    EXPECT_EQ(PortConfigZoomScale(7), 4);
    EXPECT_FLOAT_EQ(PortConfigZoomScaleF(6), 3.0f);
    EXPECT_EQ(PortConfigZoomExact(5), 1);
    EXPECT_EQ(PortConfigZoomHeavy(2), 1);  // 1920x1080 canvas
    EXPECT_EQ(PortConfigZoomHeavy(4), 1);  // 960x540 = 518400
    EXPECT_EQ(PortConfigZoomHeavy(6), 0);  // 640x360 = 230400
    // The zoom tests have no fixture to reset the settings, so they put them back; a failed EXPECT
    // does not return early and so still reaches this line.
    gPortConfig = saved;
}

TEST(ConfigZoom, AutomaticView) {
    PortConfig saved = gPortConfig;
    int w, h, s;
    gPortConfig.zoom = 8;
    PortConfigAutoView(1920, 1080, &w, &h, &s);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 270);
    EXPECT_EQ(s, 4);
    EXPECT_FLOAT_EQ(gPortAutoScaleF, 4.0f);
    // A tiny output still gives at least the GBA picture.
    PortConfigAutoView(300, 200, &w, &h, &s);
    // Factor 4 would leave 75x50, below the GBA's 240x160; factor 1 gives the output size itself.
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(s, 1);
    // Huge outputs step the factor until the canvas fits the buffers.
    gPortConfig.zoom = 2;
    // Id 2 stands for factor 1, a canvas of 7680x4320; factor 3 is the first whole one that fits,
    // with 2560x1440.
    PortConfigAutoView(7680, 4320, &w, &h, &s);
    EXPECT_LE(w, 2560);
    EXPECT_LE(h, 1440);
    gPortConfig = saved;
}

}  // namespace
