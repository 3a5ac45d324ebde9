/*
 * Checks how tavro.ini and olvane.ini are read, migrated and written. The tests put a text into
 * the root folder, call the loader and compare what Ini or the launcher's globals hold afterwards;
 * the saving tests then read the file back as text. The table and the globals are shared state, so
 * a test that goes through many cases in one body has to bring them back to a known start before
 * each load.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "launcher.h"
#include "olvane_fixture.h"
#include "settings.h"

namespace {

namespace fs = std::filesystem;
using Settings = OlvaneTest;

// A key and the number Ini must give for it after loading.
struct Pair {
    const char* key;
    int value;
};

// The expected list holds only the keys a case is about; a wrong value in another key goes
// unnoticed. The name is printed on failure because all cases share one EXPECT.
struct MigrationCase {
    const char* name;
    const char* file;
    std::vector<Pair> expected;
};

TEST_F(Settings, MigrationTable) {
    // The rows at version 11 show what happens on each load: zoom 7 and zoom 0 both become 8, and
    // integer_zoom 1 becomes 0. The older versions show where a step ends: 1920x1080 becomes 0x0
    // from version 3 but stays from version 4, and zoom 12 becomes 8 from version 6 but stays from
    // version 9.
    const MigrationCase cases[] = {
        {"odd zoom rounds up", "config_version=11\nzoom=7\n", {{"zoom", 8}}},
        {"zoom 0 loads as 8", "config_version=11\nzoom=0\n", {{"zoom", 8}}},
        {"integer_zoom always 0", "config_version=11\ninteger_zoom=1\n", {{"integer_zoom", 0}}},
        {"v3 desktop 1920x1080 becomes 0x0",
         "config_version=3\nfullscreen_width=1920\nfullscreen_height=1080\n",
         {{"fullscreen_width", 0}, {"fullscreen_height", 0}}},
        {"v4 keeps 1920x1080",
         "config_version=4\nfullscreen_width=1920\nfullscreen_height=1080\n",
         {{"fullscreen_width", 1920}, {"fullscreen_height", 1080}}},
        {"v1 goes through every step",
         "config_version=1\nview_mode=0\nnarrow_fit=0\nzoom=5\naspect=3\n",
         {{"view_mode", 4},
          {"narrow_fit", 1},
          {"zoom", 8},
          {"aspect", 0},
          {"integer_zoom", 0},
          {"config_version", 11}}},
        {"v6 takes the v7 step then v8",
         "config_version=6\nzoom=12\naspect=2\n",
         {{"zoom", 8}, {"aspect", 2}, {"config_version", 11}}},
        {"v9 keeps zoom", "config_version=9\nzoom=12\n", {{"zoom", 12}}},
        {"no config_version is not migrated",
         "view_mode=1\nzoom=12\naspect=2\n",
         {{"view_mode", 1}, {"zoom", 12}, {"aspect", 2}, {"config_version", 11}}},
        {"comments and lines without = are skipped", "#zoom=4\n;zoom=6\nzoom 10\nconfig_version=11\n", {{"zoom", 8}}},
        {"keys are trimmed on both sides",
         "config_version=11\n  vsync = 0\n\tshow_fps\t=  1 \n",
         {{"vsync", 0}, {"show_fps", 1}}},
        {"CR LF lines", "config_version=11\r\nzoom=12\r\npad_a=-1\r\n", {{"zoom", 12}, {"pad_a", -1}}},
        {"out of range values stay",
         "config_version=11\nsave_bank=9\nscanlines=60\n",
         {{"save_bank", 9}, {"scanlines", 60}}},
        {"no number reads 0", "config_version=11\nvsync=yes\n", {{"vsync", 0}}},
        {"huge numbers saturate",
         "config_version=11\nkb_a=99999999999999\nkb_b=-99999999999999\n",
         {{"kb_a", 2147483647}, {"kb_b", -2147483647 - 1}}},
    };
    for (const MigrationCase& c : cases) {
        WriteText(root / "tavro.ini", c.file);
        // Nothing clears the table between cases, so each load has to start from the defaults. The
        // case of the skipped lines depends on it: it expects zoom 8 right after a case that left
        // 12.
        LoadIni();
        for (const Pair& p : c.expected) EXPECT_EQ(Ini(p.key), p.value) << c.name << ": " << p.key;
    }
}

TEST_F(Settings, MissingFileGivesMigratedDefaults) {
    LoadIni();
    const Pair defaults[] = {
        {"config_version", 11}, {"view_mode", 4},      {"zoom", 8},
        {"vsync", 1},           {"hud_size", 1},       {"window_scale", 4},
        {"master_volume", 100}, {"card_hud_raise", 8}, {"save_bank", 1},
        {"aspect", 0},          {"kb_a", 120},         {"kb_a_2", 107},
        {"pad_a", 0},           {"kb_l_2", 0},         {"kb_select_2", 1073742053},
        {"kb_up", 1073741906},  {"pad_right", 14},     {"kb_unstock", 118},
        {"pad_unstock", 8},
    };
    for (const Pair& p : defaults) EXPECT_EQ(Ini(p.key), p.value) << p.key;
}

// The input has a key that is not in the table and an aspect that the migration changes, so the
// saved text shows that the table decides the lines and that migrated values are the ones written.
TEST_F(Settings, SavedFileHas72LinesInTableOrder) {
    WriteText(root / "tavro.ini", "config_version=4\nstray_key=5\naspect=3\n");
    LoadIni();
    ASSERT_TRUE(SaveIni());
    std::istringstream in(ReadText(root / "tavro.ini"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // One heading and 71 keys. A row added to the table changes this count and moves the indexes
    // below that come after it.
    ASSERT_EQ(lines.size(), 72u);
    EXPECT_EQ(lines[0], "# Velmark Lumens: Ledger of Echoes (PC) settings");
    EXPECT_EQ(lines[1], "config_version=11");
    EXPECT_EQ(lines[31], "aspect=0");  // cv 4 goes through the aspect step
    EXPECT_EQ(lines[32], "integer_zoom=0");
    EXPECT_EQ(lines[33], "kb_a=120");
    EXPECT_EQ(lines[71], "pad_unstock=8");
    const std::pair<size_t, const char*> keys[] = {{2, "view_mode"}, {16, "master_volume"}, {30, "hd_hud"},
                                                   {34, "kb_a_2"},   {35, "pad_a"},         {49, "kb_select_2"},
                                                   {53, "pad_up"},   {69, "kb_unstock"},    {70, "kb_unstock_2"}};
    for (const auto& [at, key] : keys) EXPECT_EQ(lines[at].substr(0, lines[at].find('=')), key) << "line " << at;
    EXPECT_EQ(ReadText(root / "tavro.ini").find("stray_key"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(root / "tavro.ini.tmp"));
}

TEST_F(Settings, RoundTripKeepsEveryValue) {
    LoadIni();
    int n = 0;
    // Each key gets a number of its own, so a value saved under the wrong key shows up.
    // config_version stays 11, or the next load would run the migration steps over these numbers.
    for (const SettingDefault& row : kSettings)
        Ini(row.key) = std::string(row.key) == "config_version" ? 11 : 1000 + n++;
    // Loading rounds an odd zoom up and sets integer_zoom to 0, so these two need values that
    // loading leaves alone.
    Ini("zoom") = 40;
    Ini("integer_zoom") = 0;
    auto before = sIni;
    ASSERT_TRUE(SaveIni());
    // With the table emptied, what the comparison sees can only come from the load.
    sIni.clear();
    LoadIni();
    EXPECT_EQ(sIni, before);
}

TEST_F(Settings, FailedWritePostsNoticeAndKeepsTheOldFile) {
    WriteText(root / "tavro.ini", "config_version=11\nzoom=12\n");
    LoadIni();
    // A folder that does not exist makes the write fail even for a user whom file permissions do
    // not stop. The reason in brackets is the system's text for a missing path.
    sRoot = root / "missing-folder";
    EXPECT_FALSE(SaveIni());
    EXPECT_TRUE(sNoticeError);
    EXPECT_EQ(sNotice, "Could not write the settings file tavro.ini (No such file or directory).");
    EXPECT_EQ(ReadText(root / "tavro.ini"), "config_version=11\nzoom=12\n");
}

struct StateCase {
    const char* name;
    const char* file;
    int selected, gameLanguage, uiLanguage;
};

TEST_F(Settings, LauncherStateReading) {
    // Version us is 1 and jp is 2. ui_language is held to 0 to 2, so 7 reads as 2 and -4 as 0,
    // while an unknown version or game language is ignored.
    const StateCase cases[] = {
        {"all three", "version=us\ngame_language=de\nui_language=1\n", 1, 3, 1},
        {"ui_language 7 reads as 2", "ui_language=7\n", 0, 0, 2},
        {"negative ui_language reads as 0", "ui_language=-4\n", 0, 0, 0},
        {"empty game language keeps choose at start", "game_language=\nversion=jp\n", 2, 0, 0},
        {"unknown values change nothing", "version=xx\ngame_language=ja\n", 0, 0, 0},
        {"short and other lines are ignored", "ver=us\nfoo=bar\n\nversion=\n", 0, 0, 0},
        {"CR LF", "version=jp\r\ngame_language=es\r\nui_language=2\r\n", 2, 5, 2},
    };
    for (const StateCase& c : cases) {
        // A result left over from the case before could hide a value that was not read.
        sSelected = sGameLanguage = sUiLanguage = 0;
        WriteText(root / "olvane.ini", c.file);
        LoadLauncherState();
        EXPECT_EQ(sSelected, c.selected) << c.name;
        EXPECT_EQ(sGameLanguage, c.gameLanguage) << c.name;
        EXPECT_EQ(sUiLanguage, c.uiLanguage) << c.name;
    }
}

TEST_F(Settings, LauncherStateRoundTrip) {
    for (int v = 0; v < 3; ++v)
        for (int lang = 0; lang < kGameLanguageCount; ++lang)
            for (int ui = 0; ui <= 2; ++ui) {
                sSelected = v;
                sGameLanguage = lang;
                sUiLanguage = ui;
                ASSERT_TRUE(SaveLauncherState());
                // Wiped between saving and loading, so the three values have to come from the
                // file.
                sSelected = sGameLanguage = sUiLanguage = 0;
                LoadLauncherState();
                EXPECT_EQ(sSelected, v);
                EXPECT_EQ(sGameLanguage, lang);
                EXPECT_EQ(sUiLanguage, ui);
            }
    sSelected = 1;
    sGameLanguage = 0;
    sUiLanguage = 2;
    SaveLauncherState();
    // Game language 0 is written as an empty value, which reads back as 0.
    EXPECT_EQ(ReadText(root / "olvane.ini"), "version=us\ngame_language=\nui_language=2\n");
}

// Saving unchanged settings leaves the file untouched; a change is written.
TEST_F(Settings, LauncherStateIsWrittenOnlyWhenChanged) {
    sSelected = 1;
    sGameLanguage = 0;
    sUiLanguage = 1;
    ASSERT_TRUE(SaveLauncherState());
    // A day back is far more than the resolution of file times, so a rewrite is sure to show, even
    // if it follows at once.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(root / "olvane.ini", old);
    // Having nothing to write still counts as success.
    EXPECT_TRUE(SaveLauncherState());
    EXPECT_EQ(fs::last_write_time(root / "olvane.ini"), old);
    sUiLanguage = 2;
    EXPECT_TRUE(SaveLauncherState());
    EXPECT_NE(fs::last_write_time(root / "olvane.ini"), old);
    EXPECT_EQ(ReadText(root / "olvane.ini"), "version=us\ngame_language=\nui_language=2\n");
}

TEST_F(Settings, IniCreatesMissingKeysWithZero) {
    EXPECT_EQ(Ini("no_such_key"), 0);
    Ini("no_such_key") = 3;
    EXPECT_EQ(Ini("no_such_key"), 3);
    // A mistyped key therefore raises no error: it reads as 0, keeps what is assigned to it, and
    // is missing from the text.
    EXPECT_EQ(IniText().find("no_such_key"), std::string::npos);
}

}  // namespace
