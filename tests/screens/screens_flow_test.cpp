// The road from power-on through the language, notice and title screens to
// the file screens, driven through the main loop with scripted keys and save
// images: the order of screens, the menu layouts the save gives, the file
// flags of a new game, the save-lost message and the load screen's way on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "btl_recorders.h"
#include "file_screen_cart.h"
#include "fld_player_anims.h"
#include "fld_player_cart.h"
#include "hall_art_cart.h"
#include "gba/io_reg.h"
#include "intr.h"
#include "key.h"
#include "main.h"
#include "map/map_floor.h"
#include "mode.h"
#include "mode_table.h"
#include "msg/text.h"
#include "port/config.h"
#include "port/port.h"
#include "port/sram.h"
#include "msg/msgwin.h"
#include "save.h"
#include "save_fixture.h"
#include "temp_dir.h"
#include "text_fixture.h"
#include "title/copyright.h"
#include "title/file_screens.h"
#include "title/lang.h"
#include "title/title.h"
#include "ui/ui.h"
#include "test_reset.h"

namespace {

// Drives the real main loop inside the test process: Boot lays down a save and cold-boots, Frame
// is the single place that steps the game, and the Run helpers repeat Frame until a mode or
// condition comes. Tests then read the game's own globals, so each pass of a case table boots
// afresh instead of relying on what the last one left.
struct ScreensFlowTest : testing::Test {
    std::vector<std::string> modes;  // every mode started
    // The display-held flag as it stood after the previous frame, kept so that Frame can tell a
    // new start from one still being held.
    bool held = false;

    // A confirmed new game opens the wizard; close it for the next test.
    void TearDown() override { PortUiForceClose(); }

    // The save image goes in before the cold boot, so the boot finds it. The record is emptied
    // last and `held` lowered, so the list begins with this boot's first mode even when a test
    // boots several times.
    void Boot(const SaveFixture& save = {}) {
        BuildSave(save);
        ColdBootForTest();
        InstallSyntheticFont();
        modes.clear();
        held = false;
    }
    void Frame(u16 keys = 0) {
        // The key register is active low: a pressed key reads as 0. With no keys, all the bits of
        // KEYS_MASK are set.
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        MainLoopFrame();
        // No interrupt fires by itself here, so the installed VBlank handler is called by hand
        // after the main loop's pass, and the frame counter is moved on with it.
        if (gIntrTable[INTR_SLOT_VBLANK]) gIntrTable[INTR_SLOT_VBLANK]();
        gFrameCounter++;
        // A mode start holds the display for the frame after it.
        bool nowHeld = gModeFlags & MODE_FLAG_DISPLAY_HELD;
        // Only the rise of the flag adds a name, so a start held over several frames counts once.
        // The same mode started again adds its name again, which comparing gCurrentMode would
        // miss.
        if (nowHeld && !held) modes.push_back(gCurrentMode ? gCurrentMode->name : "none");
        held = nowHeld;
    }
    // Runs until `mode` is current (true) or the frames run out; `keys`
    // gives the keys of each frame.
    bool RunUntil(const Mode* mode, int frames, const std::function<u16(int)>& keys = nullptr) {
        // A frame runs before the first check, and `i` starts from 0 in every call, so PulseA
        // presses A on the very first frame. The mode has to report itself started as well as be
        // current.
        for (int i = 0; i < frames; i++) {
            Frame(keys ? keys(i) : 0);
            if (gCurrentMode == mode && IsModeStarted()) return true;
        }
        return false;
    }
    // Runs until `done` holds (true) or `frames` frames have passed.
    bool RunUntilDone(int frames, const std::function<bool()>& done) {
        // The condition is tested before each frame, so nothing runs if it already holds. It is
        // asked once more at the end, which lets a condition met on the last frame count; `done`
        // must therefore have no side effects.
        for (int i = 0; i < frames && !done(); i++) Frame();
        return done();
    }
    // A pressed for one frame in four.
    static u16 PulseA(int i) { return i % 4 == 0 ? A_BUTTON : 0; }
    // Runs to the title menu with A pulses; returns the menu's work.
    TitleMenuWork* RunToMenu() {
        EXPECT_TRUE(RunUntil(&gModeTitle, 1500, PulseA));
        // START is pulsed one frame in four, so each press is a new one, and the loop stops on the
        // frame the menu state appears, before another key can act on the menu.
        for (int i = 0; i < 600 && sTitleState != TITLE_STATE_MENU; i++) Frame(i % 4 == 0 ? START_BUTTON : 0);
        EXPECT_EQ(sTitleState, TITLE_STATE_MENU);
        // Null when the menu's task is not running. The checks above don't stop the caller, so a
        // test that reads the work must test the pointer first.
        return IsTaskActive(sTitleMenuTask) ? static_cast<TitleMenuWork*>(sTitleMenuTask->work.get()) : nullptr;
    }
};

TEST_F(ScreensFlowTest, ColdBootWalksLanguageNoticesAndTitleToANewGame) {
    Boot();
    ASSERT_TRUE(RunUntil(&gModeMenuNew, 3000, PulseA));
    // mode_copyright1 stands twice because its two pages are separate starts of one mode. With a
    // blank save the pulsed A then confirms New Game, the row the menu opens on.
    const std::vector<std::string> road = {"mode_lang",       "mode_copyright1", "mode_copyright1",
                                           "mode_copyright2", "mode_title",      "Mode_MenuNew"};
    EXPECT_EQ(modes, road);
    // The same pulses confirm the file row that the new game screen opens on, which for a blank
    // save is the first.
    ASSERT_TRUE(RunUntil(&gModeMovie, 600, PulseA));
    EXPECT_FALSE(gGameState.flags & GAME_FLAG_SECOND_FILE) << "a blank save starts on the first file";
    EXPECT_FALSE(gGameState.flags & GAME_FLAG_DORRAN);
}

TEST_F(ScreensFlowTest, NoticePagesHoldAndFadeInTurn) {
    Boot();
    ASSERT_TRUE(RunUntil(&gModeCopyright1, 200, PulseA));
    EXPECT_EQ(sCopyrightExtraScreen, 1);
    // Counted without keys, so the page runs on its own timing. The loop ends when the page or the
    // mode changes, and 1000 frames bound it if neither happens.
    int frames = 0;
    while (gCurrentMode == &gModeCopyright1 && sCopyrightExtraScreen && frames < 1000) Frame(), frames++;
    // 67 frames in, 60 held, 67 out, give or take the switch.
    EXPECT_GE(frames, 194);
    // 67 + 60 + 67 is 194, the lower bound; ten frames more are allowed for the switch between
    // pages.
    EXPECT_LE(frames, 204);
    EXPECT_EQ(sCopyrightExtraScreen, 0) << "page B follows page A";
}

// The fixture's flags and files decide both the layout and the row the cursor opens on. A file of
// either story is enough for Continue, and the cleared flag alone changes which new game is
// offered.
TEST_F(ScreensFlowTest, TitleMenuLayoutFollowsTheSave) {
    struct Case {
        const char* name;
        SaveFixture save;
        u8 layout;
        s16 choice;
    } cases[] = {
        {"blank", {}, TITLE_MENU_LAYOUT_SINGLE_NEW_GAME, TITLE_MENU_NEW_GAME},
        {"suspend only", {.suspend = true}, TITLE_MENU_LAYOUT_SINGLE_RESUME, TITLE_MENU_RESUME},
        {"a file", {.largeFileWorld = {4, -1}}, TITLE_MENU_LAYOUT_BASIC, TITLE_MENU_CONTINUE},
        {"a file, story cleared",
         {.keldanClear = true, .largeFileWorld = {-1, 4}},
         TITLE_MENU_LAYOUT_FULL,
         TITLE_MENU_CONTINUE},
        {"story cleared, no file", {.keldanClear = true}, TITLE_MENU_LAYOUT_NEW_GAME, TITLE_MENU_NEW_GAME_KELDAN},
        {"second story file only",
         {.keldanClear = true, .smallFileWorld = {2, -1}},
         TITLE_MENU_LAYOUT_FULL,
         TITLE_MENU_CONTINUE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Boot(k.save);
        TitleMenuWork* menu = RunToMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->layout, k.layout);
        EXPECT_EQ(sTitleMenuChoice, k.choice);
    }
}

// Calls the move function directly, without a boot, as it needs only a layout, a choice to change
// in place and a key. In the full layout the ends join: down from Link Battle gives the Keldan new
// game, and up from there gives Link Battle. A layout of one row stays put.
TEST_F(ScreensFlowTest, MenuMovesWithinItsLayout) {
    struct Case {
        u8 layout;
        s16 from;
        u16 key;
        s16 to;
    } cases[] = {
        {TITLE_MENU_LAYOUT_BASIC, TITLE_MENU_NEW_GAME, DPAD_UP, TITLE_MENU_CONTINUE},
        {TITLE_MENU_LAYOUT_FULL, TITLE_MENU_NEW_GAME_KELDAN, DPAD_UP, TITLE_MENU_LINK_BATTLE},
        {TITLE_MENU_LAYOUT_FULL, TITLE_MENU_CONTINUE, DPAD_DOWN, TITLE_MENU_LINK_BATTLE},
        {TITLE_MENU_LAYOUT_FULL, TITLE_MENU_LINK_BATTLE, DPAD_DOWN, TITLE_MENU_NEW_GAME_KELDAN},
        {TITLE_MENU_LAYOUT_NEW_GAME, TITLE_MENU_NEW_GAME_DORRAN, DPAD_DOWN, TITLE_MENU_NEW_GAME_KELDAN},
        {TITLE_MENU_LAYOUT_SINGLE_RESUME, TITLE_MENU_RESUME, DPAD_DOWN, TITLE_MENU_RESUME},
    };
    for (const Case& k : cases) {
        s16 choice = k.from;
        TitleMenuMove(k.layout, &choice, k.key);
        EXPECT_EQ(choice, k.to) << int(k.layout) << " from " << k.from;
    }
}

// The state is read straight after the frame with START, so the skip must take effect within that
// frame, and the logo and object tasks must exist although the rest of the zoom never played.
TEST_F(ScreensFlowTest, StartDuringTheZoomSkipsToPressStart) {
    Boot();
    ASSERT_TRUE(RunUntil(&gModeTitle, 1500, PulseA));
    ASSERT_TRUE(RunUntilDone(600, [] { return sTitleState == TITLE_STATE_ZOOM; })) << "the title never zooms";
    Frame();
    Frame(START_BUTTON);
    EXPECT_EQ(sTitleState, TITLE_STATE_PRESS_START);
    EXPECT_TRUE(IsTaskActive(sTitleLogoTask)) << "the logo is shown";
    EXPECT_TRUE(IsTaskActive(sTitleObjTask));
}

TEST_F(ScreensFlowTest, BInTheMenuRestartsTheTitle) {
    Boot();
    RunToMenu();
    Frame(B_BUTTON);
    EXPECT_EQ(sTitleCancelled, 1);
    // The restart goes from the title to the title, so RunUntil could be satisfied by the old one.
    // A new entry in the list is what shows that the mode really started again.
    size_t before = modes.size();
    for (int i = 0; i < 200 && modes.size() == before; i++) Frame();
    ASSERT_EQ(modes.size(), before + 1);
    EXPECT_EQ(modes.back(), "mode_title");
    // The wait ends on the frame the new title starts, early enough to still see its first state.
    EXPECT_EQ(sTitleState, TITLE_STATE_FADE_IN);
}

TEST_F(ScreensFlowTest, NewGameFileRowSetsTheSecondFileFlag) {
    struct Case {
        const char* name;
        SaveFixture save;
        // The row the cursor opens on: the free file if there is one, so 1 when only file 0 is
        // used, and 0 when both are.
        u8 firstRow;
        u16 move;  // a key on the file screen before confirming
        bool secondFile;
    } cases[] = {
        {"first file used", {.largeFileWorld = {4, -1}}, 1, 0, true},
        {"both used", {.largeFileWorld = {4, 5}}, 0, 0, false},
        {"both used, moved down", {.largeFileWorld = {4, 5}}, 0, DPAD_DOWN, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Boot(k.save);
        RunToMenu();
        // A save with a file opens the menu on Continue, with New Game one step up.
        if (sTitleMenuChoice == TITLE_MENU_CONTINUE) Frame(DPAD_UP);  // to New Game
        ASSERT_EQ(sTitleMenuChoice, TITLE_MENU_NEW_GAME);
        Frame(A_BUTTON);
        // No keys are given while waiting, or a stray press could move or confirm the file row
        // before it is checked.
        ASSERT_TRUE(RunUntil(&gModeMenuNew, 300));
        NewGameSlotMenuWork* w = GetNewGameSlotMenuWork();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->selectedSlot, k.firstRow);
        for (int i = 0; i < 20; i++) Frame();  // slide in
        if (k.move) {
            Frame(k.move);
            Frame();
        }
        Frame(A_BUTTON);
        // Checked twice: here on the frame of the confirming key, and again once the movie mode
        // starts, since the new game's set-up in between could overwrite the flags.
        EXPECT_EQ(bool(gGameState.flags & GAME_FLAG_SECOND_FILE), k.secondFile);
        ASSERT_TRUE(RunUntil(&gModeMovie, 300));
        EXPECT_EQ(bool(gGameState.flags & GAME_FLAG_SECOND_FILE), k.secondFile) << "kept by the story's set-up";
    }
}

TEST_F(ScreensFlowTest, DamagedSaveShowsTheSaveLostMessageBeforeTheTitle) {
    Boot({.largeFileWorld = {4, 6}, .damageLarge0 = true});
    ASSERT_TRUE(RunUntil(&gModeTitle, 3000, PulseA));
    // mode_copyright1 comes three times: the first start finds the damage and gives way to the
    // message, then the notices begin again with both of their pages.
    const std::vector<std::string> road = {"mode_lang",       "mode_copyright1", "Mode_MenuMsg", "mode_copyright1",
                                           "mode_copyright1", "mode_copyright2", "mode_title"};
    EXPECT_EQ(modes, road);
    // The fixture marks both copies of file 0 as corrupt, so neither could restore the other and
    // the record ends blank.
    EXPECT_EQ(SaveRepairFileLarge(0), SAVE_STATUS_BLANK) << "the damaged file was cleared";
    EXPECT_EQ(SaveRepairFileLarge(1), SAVE_STATUS_VALID) << "the good one stays";
}

// The quick save's message screen with the file unwritten: blank under the
// notice; a later good write brings the done text and the game's way on, a
// notice taken away by a key goes on to the title without it.
TEST_F(ScreensFlowTest, QuickSaveMessageWaitsForItsFile) {
    // Both passes start with a save that cannot reach the disk. They part only after the wait: one
    // lets the write succeed, the other dismisses the notice with the file still unwritten.
    for (bool written : {true, false}) {
        SCOPED_TRACE(written ? "written later" : "notice taken away");
        Boot();
        TempDir dir;
        PortConfigSetDataPath(dir.path.c_str());
        // A directory with something in it takes the temporary file's name, so the save cannot be
        // written there until the directory is removed.
        std::filesystem::create_directories(dir.File("tavro.sav.tmp/x"));
        PortSramLoad();
        SaveWriteSystem();
        // The sync gives 0 when the write fails and 1 when it succeeds. The data stays dirty after
        // a failure, which is why the later call can still write it.
        ASSERT_EQ(PortSramSyncIfDirty(), 0);
        ModeRequest(&gModeMenuMsg, 1);
        ASSERT_TRUE(RunUntil(&gModeMenuMsg, 10));
        // Gathered over all 30 frames, so a window that opened and closed again between two checks
        // would not be missed. A is pulsed meanwhile to show that keys don't carry the screen
        // onward.
        bool told = false;
        for (int i = 0; i < 30; i++) {
            Frame(i % 4 == 0 ? A_BUTTON : 0);
            told |= IsMessageWindowOpen() != 0;
        }
        EXPECT_FALSE(told) << "no done text";
        EXPECT_EQ(gCurrentMode, &gModeMenuMsg) << "waiting while the notice is held";
        if (written) {
            std::filesystem::remove_all(dir.File("tavro.sav.tmp"));
            ASSERT_EQ(PortSramSyncIfDirty(), 1);
            Frame();
            EXPECT_EQ(IsMessageWindowOpen(), 1) << "the done text, true now";
        } else {
            PortUiUnsavedDismiss();
        }
        EXPECT_TRUE(RunUntil(&gModeTitle, 300, PulseA));
        // The save is let go before `dir`, which holds its file, leaves scope at the end of the
        // pass.
        PortSramUnload();
    }
}

// File 1 and the suspend record are good in themselves; only the header's copies are marked
// corrupt. Both must still come out blank, as nothing is kept once the header is lost.
TEST_F(ScreensFlowTest, DamagedHeaderClearsEveryRecord) {
    Boot({.largeFileWorld = {4, 6}, .suspend = true, .damageHeader = true});
    ASSERT_TRUE(RunUntil(&gModeMenuMsg, 600, PulseA));
    EXPECT_EQ(SaveRepairFileLarge(1), SAVE_STATUS_BLANK);
    EXPECT_EQ(SaveRepairSystem(), SAVE_STATUS_BLANK);
}

TEST_F(ScreensFlowTest, LanguageChoiceWritesTheHeaderOnlyWhenItChanges) {
    struct Case {
        const char* name;
        // The zeros are frames with no key, which make the next key a separate press.
        std::vector<u16> keys;  // one per frame once the screen takes input
        // The language number expected afterwards. Rows don't follow these numbers: the second row
        // is 3, and up from the first row wraps to 2.
        u32 language;
    } cases[] = {
        {"same row", {A_BUTTON}, 0},
        {"B keeps the language", {DPAD_DOWN, 0, B_BUTTON}, 0},
        {"second row is Italian", {DPAD_DOWN, 0, A_BUTTON}, 3},
        {"up wraps to German", {DPAD_UP, 0, A_BUTTON}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Boot({.largeFileWorld = {4, -1}});
        u8 before[sizeof(SaveHeader)];
        // A copy of the header's first record before any choice, to compare byte for byte with
        // what the screen leaves.
        memcpy(before, GBA_PTR(u8, SaveHeaderCopyAddr(0)), sizeof before);
        ASSERT_TRUE(RunUntilDone(600, [] { return GetLangWork() && GetLangWork()->state == LANG_STATE_SELECT; }))
            << "the language select never takes input";
        for (u16 key : k.keys) Frame(key);
        ASSERT_TRUE(RunUntil(&gModeCopyright1, 100));
        EXPECT_EQ(gLanguage, k.language);
        bool written = memcmp(before, GBA_PTR(u8, SaveHeaderCopyAddr(0)), sizeof before) != 0;
        // The fixture stores language 0, so any other result is a change and must be written,
        // while an unchanged language must leave the header's bytes alone. B after moving down
        // counts as unchanged.
        EXPECT_EQ(written, k.language != 0);
        if (written) {
            // The state is reset and the header loaded again, so the language is checked through
            // the load path too.
            ResetGameState();
            SaveLoadHeader();
            EXPECT_EQ(gLanguage, k.language) << "stored";
        }
    }
}

// With both a file and a suspend record the menu opens on Resume. Once the resumed game is
// running, the record must be blank, so it cannot be resumed a second time.
TEST_F(ScreensFlowTest, ResumeUsesTheSuspendRecordOnce) {
    Boot({.largeFileWorld = {4, -1}, .suspend = true});
    RunToMenu();
    ASSERT_EQ(sTitleMenuChoice, TITLE_MENU_RESUME);
    Frame(A_BUTTON);
    // The suspended game stands in the entrance hall of a reset floor: the fixed-hall mode.
    ASSERT_TRUE(RunUntil(&gModeMapFix, 300));
    EXPECT_EQ(SaveRepairSystem(), SAVE_STATUS_BLANK);
}

TEST_F(ScreensFlowTest, LoadScreenGoesOnByTheFilesWorld) {
    struct Case {
        const char* name;
        SaveFixture save;
        // Steps down from row 0. Rows 0 and 1 are the first story's files, 2 and 3 the second
        // story's, so three steps reach the second story's second file.
        int downs;
        const Mode* next;
        u8 flags;
    } cases[] = {
        {"world 13", {.largeFileWorld = {13, -1}}, 0, &gModeBramble, 0},
        // The files were saved in the entrance hall of a reset floor: the fixed-hall mode.
        {"field", {.largeFileWorld = {-1, 4}}, 1, &gModeMapFix, GAME_FLAG_SECOND_FILE},
        {"second story",
         {.keldanClear = true, .smallFileWorld = {-1, 3}},
         3,
         &gModeMapFix,
         GAME_FLAG_SECOND_FILE | GAME_FLAG_DORRAN},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Boot(k.save);
        RunToMenu();
        ASSERT_EQ(sTitleMenuChoice, TITLE_MENU_CONTINUE);
        Frame(A_BUTTON);
        ASSERT_TRUE(RunUntil(&gModeMenuLoad, 300));
        LoadGameMenuWork* w = GetLoadGameMenuWork();
        // The last row the cursor can reach: 3 once the first story is cleared, and 1 before that,
        // when the second story's rows are not offered.
        EXPECT_EQ(w->lastSlot, k.save.keldanClear ? 3 : 1);
        for (int i = 0; i < 40; i++) Frame();  // both slides in
        // The comma keeps both calls in the loop: one frame pressed and one released for every
        // step, so each counts as a new press.
        for (int i = 0; i < k.downs; i++) Frame(DPAD_DOWN), Frame();
        Frame(A_BUTTON);
        EXPECT_EQ(w->loaded, 1);
        ASSERT_TRUE(RunUntil(k.next, 300));
        // Masked to the two flags that name the file, because the cleared-story flag may be set as
        // well.
        EXPECT_EQ(gGameState.flags & (GAME_FLAG_SECOND_FILE | GAME_FLAG_DORRAN), k.flags);
    }
}

// Only the second file exists, yet the cursor opens on row 0. Confirming there must not load, and
// the 60 frames that follow give a wrong change of mode time to show.
TEST_F(ScreensFlowTest, LoadingAnEmptyFileKeepsTheScreen) {
    Boot({.largeFileWorld = {-1, 4}});
    RunToMenu();
    Frame(A_BUTTON);
    ASSERT_TRUE(RunUntil(&gModeMenuLoad, 300));
    for (int i = 0; i < 40; i++) Frame();
    Frame(A_BUTTON);  // row 0 is empty
    EXPECT_EQ(GetLoadGameMenuWork()->loaded, 0);
    for (int i = 0; i < 60; i++) Frame();
    EXPECT_EQ(gCurrentMode, &gModeMenuLoad);
}

TEST(FileSlots, PlayTimeDigits) {
    struct Case {
        u32 seconds;
        // Hours, minutes and seconds, two entries each, tens first. The tens of the hours have no
        // upper limit: 123 hours give 12 and 3, so that entry can exceed 9.
        std::vector<u8> digits;
    } cases[] = {
        {0, {0, 0, 0, 0, 0, 0}},
        {3600 * 12 + 60 * 34 + 56, {1, 2, 3, 4, 5, 6}},
        {359999, {9, 9, 5, 9, 5, 9}},
        {3600 * 123, {12, 3, 0, 0, 0, 0}},  // 100 hours and more
    };
    for (const Case& k : cases) {
        u8 d[6];
        SplitPlayTime(k.seconds, d);
        EXPECT_EQ(std::vector<u8>(d, d + 6), k.digits) << k.seconds;
    }
}

// A file's world name runs from its x to the play time on the same line:
// every name, in every language, ends at least a blank before the time.
TEST(FileSlots, EveryWorldNameEndsABlankBeforeThePlayTime) {
    // The pixels between the start of the name and the start of the time. The name's width plus
    // one space's advance has to fit in it.
    const int room = kFileSlotTimeX - FILE_WORLD_NAME_X;
    for (u8 lang = 0; lang < 5; lang++) {
        gLanguage = lang;
        for (u8 world = 0; world <= FILE_WORLD_PICTURE_BOOK; world++) {
            const u8* name = GetMapWorldName(world);
            ASSERT_NE(name, nullptr);
            EXPECT_LE(GetMsgTextWidth(name) + TEXT_SLOT_SPACE_ADVANCE, room)
                << reinterpret_cast<const char*>(name) << " (world " << int(world) << ", language " << int(lang) << ")";
        }
    }
    // The language is a global shared with the other tests, so it goes back to 0.
    gLanguage = 0;
}

// The characters are their field sprites: the protagonist's standing frame
// from the front before the two companions' idle frames (the duck mage
// mirrored), or the second protagonist's alone.
TEST(FileSlots, TheCharactersAreTheirFieldSprites) {
    InitScreenEngine();
    SyntheticCart cart;
    PutFldPlayerAnims(cart);
    PutHallArt(cart);
    for (u32 palette : {u32(FLD_KELDAN_PALETTE), u32(FLD_DORRAN_PALETTE)}) cart.Put16(palette + 2, 0x7FFF);
    cart.LoadIntoRom();
    FileCharacters c{};
    LoadFileCharacters(&c);
    // The fields of a recorded draw that are compared, in the order the table below fills them.
    struct Draw {
        s16 x, y;
        const u16* frame;
        u16 flags, priority;
    };
    // Draws are compared by position, so the order of the calls matters as well as their values.
    // The protagonist's priority of 80 against the companions' 81 puts him in front of them.
    const struct {
        bool dorran;
        std::vector<Draw> want;
    } kCases[] = {
        {false,
         {{56, 112, GetFileCharacterFrame(FILE_CHAR_PROTAGONIST), 0x400, 80},
          {72, 96, GetFileCharacterFrame(FILE_CHAR_COMPANION_1), 0x401, 81},
          {40, 96, GetFileCharacterFrame(FILE_CHAR_COMPANION_2), 0x400, 81}}},
        {true, {{56, 112, GetFileCharacterFrame(FILE_CHAR_DORRAN), 0x400, 81}}},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.dorran ? "second story" : "first story");
        SpriteDrawRecorder rec;
        DrawFileCharacters(&c, k.dorran);
        ASSERT_EQ(rec.draws.size(), k.want.size());
        for (size_t i = 0; i < k.want.size(); i++) {
            // Without this, a missing frame would pass: null on both sides compares equal.
            ASSERT_NE(k.want[i].frame, nullptr) << i;
            EXPECT_EQ(rec.draws[i].frame, k.want[i].frame) << i;
            EXPECT_EQ(rec.draws[i].x, k.want[i].x) << i;
            EXPECT_EQ(rec.draws[i].y, k.want[i].y) << i;
            EXPECT_EQ(rec.draws[i].flags, k.want[i].flags) << i;
            EXPECT_EQ(rec.draws[i].priority, k.want[i].priority) << i;
        }
    }
    // Makes sure the second story's case could not be met by the first protagonist's picture.
    EXPECT_NE(GetFileCharacterFrame(FILE_CHAR_DORRAN), GetFileCharacterFrame(FILE_CHAR_PROTAGONIST));
    ReleaseFileCharacters(&c);
    // The ROM image is shared by the tests of this program, so a plain cartridge replaces the one
    // with art.
    SyntheticCart().LoadIntoRom();
}

TEST(FileSlots, SummaryTilesShowLevelTimeAndFloorOrTheEmptyPicture) {
    InitScreenEngine();
    gLanguage = 0;
    const u32 digits = 0x0996B050u, strip = GetFloorStrip(FILE_SLOT_STORY_KELDAN, 0);
    // Each digit's 32-byte tile is filled with 0xD0 plus the digit, and each 320-byte strip with
    // 0x40 plus its number, so a single byte read back tells which picture was copied.
    for (u32 d = 0; d < 10; d++) memset(GBA_PTR(u8, digits + 32 * d), int(0xD0 + d), 32);
    for (u32 n = 0; n < 14; n++) memset(GBA_PTR(u8, strip + 320 * n), int(0x40 + n), 320);
    SetBgMode0();
    const SaveFileSummary used = {3, 5, 42, 0, 3600 * 12 + 60 * 34 + 56};
    const SaveFileSummary empty = {3, 5, 0, 0, 999};  // level 0: empty whatever else it holds
    const SaveFileSummary high = {3, 5, 123, 0, 0};   // only the last two digits of the level show
    DrawFileSlotSummary(1, 0, &used, FILE_SLOT_STORY_KELDAN, 0);
    DrawFileSlotSummary(1, 1, &empty, FILE_SLOT_STORY_KELDAN, 0);
    DrawFileSlotSummary(1, 2, &high, FILE_SLOT_STORY_KELDAN, 0);
    // The tiles are only queued by the draws, so the queue has to run before video memory is read.
    FlushDma3Queue();
    const u8* row0 = GetBgCharBase(1);
    const u8* row1 = row0 + FILE_SLOT_TILE_BYTES;
    const u8* row2 = row1 + FILE_SLOT_TILE_BYTES;
    // For the first row, level 42 is stored units first, 0xD4 then 0xD2, and the time 12:34:56
    // follows as 0xD1 to 0xD6. Floor value 3 gives strip 0x43, read at its first and last byte.
    // The empty row has zeros for digits and strip 13, 0x4D. Level 123 leaves 3 and 2 in the third
    // row, as its bytes show.
    const struct {
        const u8* at;
        u8 value;
    } expect[] = {
        {row0 + 64, 0xD4},  {row0 + 96, 0xD2},  {row0 + 128, 0xD1}, {row0 + 160, 0xD2}, {row0 + 192, 0xD3},
        {row0 + 224, 0xD4}, {row0 + 256, 0xD5}, {row0 + 288, 0xD6}, {row0 + 320, 0x43}, {row0 + 639, 0x43},
        {row1 + 64, 0},     {row1 + 288, 0},    {row1 + 320, 0x4D}, {row1 + 639, 0x4D}, {row2 + 64, 0xD2},
        {row2 + 95, 0xD2},  {row2 + 96, 0xD3},  {row2 + 127, 0xD3},
    };
    for (const auto& e : expect) EXPECT_EQ(*e.at, e.value) << "offset " << (e.at - row0);
}

// The levels are -7, 0 and 3. A step past either end stays there, and a value between or beyond
// the levels, such as -3 going up or 9 going down, lands on 0.
TEST(TitleBrightness, StepsAlongTheThreeLevels) {
    struct Case {
        s32 from, direction, to;
    } cases[] = {{-7, 1, 0}, {0, 1, 3}, {3, 1, 3}, {3, -1, 0}, {0, -1, -7}, {-7, -1, -7}, {-3, 1, 0}, {9, -1, 0}};
    for (Case k : cases) EXPECT_EQ(TitleNextBrightness(k.from, k.direction), k.to) << k.from << " " << k.direction;
}

}  // namespace
