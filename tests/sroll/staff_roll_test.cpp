// The staff roll mode on the story cartridge: blends, phase lengths, scenes,
// the screen clear, the credits' speed, rows and line codes, the object
// scripts, and the end screen's maps.
#include "sroll/sroll_mode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bg.h"
#include "engine_regs.h"
#include "engine_reset.h"
#include "fade.h"
#include "game_state.h"
#include "gba/memory.h"
#include "heap.h"
#include "intr.h"
#include "main.h"
#include "lib/block_audio.h"
#include "port/memory.h"
#include "sprite.h"
#include "sroll/sroll_task.h"
#include "sroll_cart.h"
#include "sroll_data.h"
#include "story_cart.h"

namespace {

// Base of the 32 by 32 cell map that the credits write. At two bytes a cell it spans 2048 bytes,
// which is why tests fill that many before a run.
#define MAP_ADDR 0x0600E000u
// Enable bits of BG0 to BG3, bits 8 to 11 of the display control. Within this mask 0x100 means BG0
// alone and 0x400 means BG2 alone.
#define DISPCNT_BG_ALL 0x0F00

// Enters the staff roll mode before each test and leaves it afterwards, so tests can set fields of
// the live work and step one function by hand. The pointer w is a plain alias of the mode's work:
// a test that leaves and re-enters the mode must fetch it again.
struct StaffRoll : ::testing::Test {
    StaffRollWork* w = nullptr;
    u32 freeBefore = 0;

    void SetUp() override {
        gSoftResetMarker = 0;
        InitSystem();
        ResetDisplayEngineForTest();
        // The cartridge has to be in place and relocated before the mode starts, because loading
        // replaces the ROM contents that the relocations patch. Tests that load a changed
        // cartridge repeat both steps in this order.
        StoryCart().LoadIntoRom();
        PortRomApplyRelocs(gPortRomRelocs);
        gGameState.flags = 0;
        // Measured before the mode allocates its work, so the exit test can demand exactly this
        // total again.
        freeBefore = EwramGetFreeTotal();
        mode_StaffRoll_0(0);
        w = sStaffRollWork;
    }
    void TearDown() override {
        // A test may have left the mode itself, which leaves the work pointer null; the exit must
        // not run twice.
        if (sStaffRollWork) mode_StaffRoll_2();
        BlockAudioStop();
        ResetVBlankCallback();
    }
    // One frame of a phase function with the engine's fade stepped after it.
    template <typename F>
    int FramesUntilDone(F phase, int limit) {
        // Counts calls including the one that reports the end, so a phase that finishes on its
        // first call gives 1. A phase still going after the limit gives -1, which fails the
        // callers' lower bounds.
        for (int n = 1; n <= limit; n++) {
            u8 going = phase(w);
            FadeUpdate();
            // Nothing in this loop consumes the sprite list, so it is emptied each frame to keep
            // entries from adding up over hundreds of frames.
            gSpriteWork->entryCount = 0;
            if (!going) return n;
        }
        return -1;
    }
    // Map rows are 32 cells wide though 30 are visible. The row must already be wrapped to 0 to
    // 31, or the read lands beyond the map.
    u16 Cell(u32 column, u32 row) { return GbaPtrFrom<u16>(MAP_ADDR)[row * 32 + column]; }
    // Columns of tile row `row` holding text (anything but the cleared tile 1).
    std::pair<int, int> TextColumns(u32 row) {
        // Both ends stay -1 when each visible cell holds tile 1. A row filled with zeros counts as
        // text, so -1 also proves that the row was cleared and not merely left alone.
        int first = -1, last = -1;
        for (u32 c = 0; c < 30; c++)
            if (Cell(c, row) != 1) {
                if (first < 0) first = int(c);
                last = int(c);
            }
        return {first, last};
    }
    void StartCredits(s32 musicFrames = 0) {
        // The music position must be set before the setup step, which derives the scroll speed
        // from it. This runs setup alone; the next call of StaffRollRunCredits is the first scroll
        // frame.
        w->musicFrames = musicFrames;
        w->creditsState = STAFF_ROLL_CREDITS_STATE_SETUP;
        StaffRollRunCredits(w);
    }
    int TaskCount(const TaskDesc& desc) {
        int n = 0;
        // Walks the 32 slots of the second task pool; the null test covers a pool without storage.
        for (Task* t = w->tasks2.tasks; t && t < w->tasks2.tasks.get() + 32; t++)
            if (IsTaskActiveNamed(t, desc.name)) n++;
        return n;
    }
    Task* FirstTask(const TaskDesc& desc) {
        // Gives the match in the lowest slot, or null when no active task has that name.
        for (Task* t = w->tasks2.tasks; t && t < w->tasks2.tasks.get() + 32; t++)
            if (IsTaskActiveNamed(t, desc.name)) return t;
        return nullptr;
    }
};

// Halfway through, a rising and a falling blend both stand at 8, so the table cannot tell them
// apart. The finished step does: modes 1 and 3 end with brightness 16, modes 0 and 2 with 0, mode
// 4 with alpha 16 and mode 5 with 0.
TEST_F(StaffRoll, BlendStepsByMode) {
    struct Case {
        s32 mode;
        u16 y, alpha;  // after a step at timer 8 of 16
    } cases[] = {{0, 8, 0}, {1, 8, 0}, {2, 8, 0}, {3, 8, 0}, {4, 0, 8}, {5, 0, 8}};
    for (const Case& c : cases) {
        // Both levels start at zero so that a mode writing the wrong register shows up as a
        // nonzero value.
        gBldY = gBldAlpha = 0;
        w->blendMode = c.mode;
        w->blendDuration = 16;
        w->blendTimer = 8;
        gBldCnt = 0xFF;
        EXPECT_EQ(StaffRollBlendUpdate(w), 0);
        EXPECT_EQ(gBldY, c.y) << c.mode;
        EXPECT_EQ(gBldAlpha, c.alpha) << c.mode;
        EXPECT_EQ(w->blendTimer, 9);
        w->blendTimer = 16;  // done: effect bits off, level 16
        EXPECT_EQ(StaffRollBlendUpdate(w), 1);
        // 0xFF becomes 0x3F: the two effect bits are cleared while the six first-target bits stay.
        EXPECT_EQ(gBldCnt, 0x3F);
        EXPECT_EQ(gBldY, c.mode <= 1 || c.mode == 3 ? (c.mode == 0 ? 0 : 16) : 0) << c.mode;
        EXPECT_EQ(gBldAlpha, c.mode == 4 ? 16 : 0) << c.mode;
    }
    StaffRollBlendFadeIn(w, 0x11, 30);
    // 0x11 names BG0 and the objects; the fade adds the backdrop (0x20) and the darken effect
    // (0xC0), giving 0xF1. Level 16 is full black, the start of a fade-in.
    EXPECT_EQ(gBldCnt, 0xF1);
    EXPECT_EQ(gBldY, 16);
    StaffRollBlendAlphaOut(w, 0x2000, 10);
    // The caller's 0x2000 makes the backdrop the second target, and 0x40 selects alpha blending.
    EXPECT_EQ(gBldCnt, 0x2040);
    EXPECT_EQ(gBldAlpha, 16);
    EXPECT_EQ(w->blendMode, STAFF_ROLL_BLEND_MODE_ALPHA_OUT);
}

TEST_F(StaffRoll, WaitsSeventyFiveFramesThenStartsTheSong) {
    for (int i = 0; i < 75; i++) {
        mode_StaffRoll_1();
        ASSERT_EQ(w->phase, STAFF_ROLL_PHASE_WAIT_START) << i;
        EXPECT_EQ(sBlockAudioPlaying, 0);
    }
    mode_StaffRoll_1();  // the 76th frame: the song and the first scene
    EXPECT_EQ(w->phase, STAFF_ROLL_PHASE_SCENES);
    EXPECT_EQ(sBlockAudioPlaying, 1);
    // The frame that starts the song already counts as music frame 1, and the same call has loaded
    // scene 0, so its fade-in comes next.
    EXPECT_EQ(w->musicFrames, 1);
    EXPECT_EQ(w->sceneIndex, 0);
    EXPECT_EQ(w->sceneState, STAFF_ROLL_SCENE_STATE_FADE_IN);
}

// 22 scenes of load 1 + fade-in 30 + hold + fade-out 31 frames, the final
// scroll (257) and its fade (121): 5,762 frames in both stories.
TEST_F(StaffRoll, ScenesTakeTheirFramesAndEndWithTheScroll) {
    for (u32 flags : {0u, u32(GAME_FLAG_DORRAN)}) {
        gGameState.flags = flags;
        // The second story reuses the same work, so the scene state is put back to its start by
        // hand. Index -1 means no scene is loaded yet.
        w->sceneState = 0;
        w->sceneIndex = -1;
        w->nextScene = 0;
        w->sceneScroll = 0;
        int labelsAt = -1, frames = 0, scrollFrames = 0;
        s32 maxScroll = 0;
        for (frames = 1; frames < 7000; frames++) {
            // Read before the call, because the call may change it; the scroll frames are counted
            // by the state in which the call began.
            s32 state = w->sceneState;
            u8 going = StaffRollRunScenes(w);
            TaskPoolUpdate(&w->tasks);
            if (w->sceneIndex == 0 && labelsAt < 0 && w->subTasks[0]) labelsAt = frames;
            if (state == STAFF_ROLL_SCENE_STATE_SCROLL) {
                scrollFrames++;
                maxScroll = std::max(maxScroll, s32(gBg0VOfs));
            }
            if (!going) break;
        }
        // By the lengths above, 22 scenes of 62 frames plus 257 and 121 make 1,742, which leaves
        // 4,020 frames for the holds in either story.
        EXPECT_EQ(frames, 5762) << flags;
        EXPECT_EQ(labelsAt, 31) << "labels after the 30-frame fade-in";
        EXPECT_EQ(scrollFrames, 257);
        const StaffRollScene& last = (flags ? sStaffRollDorranScenes : sStaffRollKeldanScenes)[21];
        // The table keeps y with 8 fraction bits, so the shift gives whole pixels. The slide adds
        // 28 pixels to the picture's own offset, which is the negative of its y.
        EXPECT_EQ(maxScroll, 28 - (last.y >> 8)) << "the last picture slides up 28 px";
        EXPECT_TRUE(gDispCnt & 0x100) << "rows 20 and 21 keep the picture on";
        EXPECT_EQ(w->blendDuration, 120);
    }
}

TEST_F(StaffRoll, PairedRowsKeepTheirPictureOn) {
    w->sceneState = STAFF_ROLL_SCENE_STATE_LOAD;
    w->nextScene = 2;  // 2 and 3 share a picture: no fade of BG0 between them
    int frames = 0;
    // Stops as soon as scene 3 is loaded, before its first fade-in frame; the count turns a stuck
    // scene into a failure instead of an endless loop.
    while (w->sceneIndex != 3 || w->sceneState != STAFF_ROLL_SCENE_STATE_FADE_IN) {
        StaffRollRunScenes(w);
        ASSERT_LT(++frames, 400);
        if (w->sceneState == STAFF_ROLL_SCENE_STATE_FADE_OUT) {
            EXPECT_EQ(gBldCnt & 1, 0) << "BG0 not faded out";
        }
    }
    // One fade-in call is needed before the blend targets of scene 3 can be read. 0x30 is the
    // object bit plus the backdrop bit, with BG0's bit 0 clear.
    StaffRollRunScenes(w);
    EXPECT_EQ(gBldCnt & 0x3F, 0x30) << "OBJ and backdrop fade in, not BG0";
    EXPECT_TRUE(gDispCnt & 0x100);
}

TEST_F(StaffRoll, ScreenClearWritesItsDmaWords) {
    // A nonzero fill makes each cleared byte visible. It runs 16 bytes past 0x10000 so that a
    // clear that goes too far is caught there.
    memset(GbaPtrFrom<void>(0x06000000), 0xAB, 0x10010);
    gDispCnt |= DISPCNT_BG_ALL;
    // The argument decides whether the backgrounds are switched off: 0 leaves their enable bits
    // alone, 1 clears them.
    StaffRollClearScreen(0);
    EXPECT_EQ(gDispCnt & DISPCNT_BG_ALL, DISPCNT_BG_ALL);
    StaffRollClearScreen(1);
    EXPECT_EQ(gDispCnt & DISPCNT_BG_ALL, 0);
    const u8* vram = GbaPtrFrom<const u8>(0x06000000);
    // At these three bases just 64 bytes are cleared and byte 64 keeps the fill, whereas the range
    // from 0xC000 to 0xFFFF is cleared whole.
    for (u32 base : {0x0u, 0x4000u, 0x8000u}) {
        for (u32 i = 0; i < 64; i++) ASSERT_EQ(vram[base + i], 0) << base + i;
        EXPECT_EQ(vram[base + 64], 0xAB);
    }
    for (u32 i = 0xC000; i < 0x10000; i++) ASSERT_EQ(vram[i], 0) << i;
    EXPECT_EQ(vram[0x10000], 0xAB);
}

TEST_F(StaffRoll, TitleBackgroundStopsTheSongAtItsEnd) {
    // The song has to be playing first, or the stop checked at the end would prove nothing.
    BlockAudioStart();
    w->creditsState = 0;
    int frames = FramesUntilDone(StaffRollShowTitleBg, 1000);
    // The bounds are 421 and 426 frames: the fixed waits plus a few frames of slack around the
    // fades.
    EXPECT_GE(frames, 1 + 180 + 120 + 120);
    EXPECT_LE(frames, 1 + 3 + 180 + 122 + 120);
    EXPECT_EQ(sBlockAudioPlaying, 0);
    EXPECT_EQ(gDispCnt & DISPCNT_BG_ALL, 0x400) << "only BG2";
}

// Bounds in frames: 797 to 807, 361 to 370, 541 to 550 and 1,081 to 1,090. The sums list the parts
// of each phase, with up to four frames of slack per part.
TEST_F(StaffRoll, PicturesAndTheCharacterHoldTheirFrames) {
    struct Case {
        u8 (*show)(StaffRollWork*);
        int min, max;
    } cases[] = {
        {StaffRollShowKeldanImage1, 121 + 120 + 256 + 180 + 120, 121 + 124 + 257 + 181 + 124},
        {StaffRollShowKeldanImage2, 1 + 120 + 180 + 60, 1 + 124 + 181 + 64},
        {StaffRollShowDorranImage1, 121 + 120 + 180 + 120, 121 + 124 + 181 + 124},
        {StaffRollShowCharacter, 1 + 60 + 900 + 120, 1 + 64 + 901 + 124},
    };
    for (const Case& c : cases) {
        // The image phases share this state and timer, so both must return to zero before the next
        // phase starts.
        w->imageState = w->imageTimer = 0;
        int frames = FramesUntilDone(c.show, 3000);
        EXPECT_GE(frames, c.min);
        EXPECT_LE(frames, c.max);
    }
    EXPECT_TRUE(IsTaskActiveNamed(w->subTasks[0], gTaskDescSrollCChar.name));
}

TEST_F(StaffRoll, EndScreenMapByLanguage) {
    // Languages 2, 5 and 6 share a map, so seven languages use five maps. Each map of the second
    // story lies 0x2800 bytes after the first story's, which is five maps of 0x800 bytes.
    const u32 first[] = {0x09DD41A0, 0x09DD49A0, 0x09DD61A0, 0x09DD59A0, 0x09DD51A0, 0x09DD61A0, 0x09DD61A0};
    const u32 second[] = {0x09DD69A0, 0x09DD71A0, 0x09DD89A0, 0x09DD81A0, 0x09DD79A0, 0x09DD89A0, 0x09DD89A0};
    for (u32 lang = 0; lang < 7; lang++) {
        EXPECT_EQ(StaffRollEndScreenMap(lang, false), first[lang]) << lang;
        EXPECT_EQ(StaffRollEndScreenMap(lang, true), second[lang]) << lang;
    }
}

TEST_F(StaffRoll, ExitGivesTheHeapBack) {
    StartCredits();
    // Long enough to pass the script starts at credits frames 60 and 695, so the exit has live
    // tasks to release.
    for (int i = 0; i < 700; i++) StaffRollRunCredits(w);  // scripts, characters, logos
    EXPECT_GT(TaskCount(gTaskDescSrollBChar) + TaskCount(gTaskDescSrollBLogo), 0);
    mode_StaffRoll_2();
    EXPECT_EQ(sStaffRollWork.get(), nullptr);
    EXPECT_EQ(EwramGetFreeTotal(), freeBefore);
}

// ---- Credits --------------------------------------------------------------------------------

TEST_F(StaffRoll, SpeedIsComputedOnceAndKeptPositive) {
    // Positions count 2048 to a text row, or 256 to a pixel. At 82 a frame row 687 is reached
    // after about 17,159 frames, just within the 17,180 frames of a full start.
    EXPECT_EQ(StaffRollScrollSpeed(0), 82);
    EXPECT_GT(StaffRollScrollSpeed(17179), 0);
    // No frames are left at 17180 and the count is negative at 30000; the speed must still be
    // above zero, or the credits would never reach their last row.
    EXPECT_GT(StaffRollScrollSpeed(17180), 0);
    EXPECT_GT(StaffRollScrollSpeed(30000), 0);
    StartCredits(0);
    EXPECT_EQ(w->scrollSpeed, 82);
    EXPECT_EQ(w->creditsState, STAFF_ROLL_CREDITS_STATE_SCROLL);
    EXPECT_EQ(gWinIn, 0x1F);
    EXPECT_EQ(gWin0V, 0x0898);
    EXPECT_EQ(gDispCnt & DISPCNT_BG_ALL, 0x100);
    // A later music position would give a different speed if it were worked out again; the speed
    // still being 82 shows that setup alone computes it.
    w->musicFrames = 9000;
    StaffRollRunCredits(w);  // the first scroll frame draws row 0
    EXPECT_EQ(w->scrollSpeed, 82);
    EXPECT_EQ(w->lastRow, 0);
    // Row 0 is drawn in map row 20, the first one below the 160-line screen, so text is complete
    // before it scrolls in. After one step of 82 the offset is still under a pixel.
    EXPECT_NE(TextColumns(20).first, -1);
    EXPECT_EQ(gBg0VOfs, 0);
}

TEST_F(StaffRoll, FastRollsHandleEveryRowTheyPass) {
    StartCredits(17179);  // the latest start: the speed of one frame left
    StaffRollRunCredits(w);
    EXPECT_EQ(w->lastRow, STAFF_ROLL_LINE_COUNT - 1);
    EXPECT_EQ(w->creditsEnded, 1);
    EXPECT_EQ(w->scrollSpeed, 0);
    w = sStaffRollWork;
    StartCredits(0);
    w->lastRow = 99;
    w->creditsEnded = 0;
    w->scrollY = 100 * 2048;
    // 204,800 plus 6,244 is 211,044, just past row 103 at 210,944. One call must therefore handle
    // rows 100 to 103, which go to map rows 24 to 27.
    w->scrollSpeed = 3 * 2048 + 100;  // a bit more than three rows a frame
    // Zeros mark cells that were never written: a cleared row holds tile 1 instead, so any nonzero
    // cell was cleared or drawn.
    memset(GbaPtrFrom<void>(MAP_ADDR), 0, 2048);
    StaffRollRunCredits(w);
    EXPECT_EQ(w->lastRow, 103);
    for (u32 row = 100; row <= 103; row++)
        for (u32 c = 0; c < 30; c++) {  // cleared or drawn; "!" rows keep theirs
            EXPECT_EQ(Cell(c, (row + 20) & 31) != 0, row % 10 != 7) << row << " " << c;
        }
}

TEST_F(StaffRoll, RowSixEightySevenStopsTheRollAndTheEndWaits) {
    StartCredits(0);
    w->lastRow = 686;
    // Ten units short of row 687, so one step of 82 crosses it.
    w->scrollY = 687 * 2048 - 10;
    StaffRollRunCredits(w);
    EXPECT_EQ(w->lastRow, 687);
    EXPECT_EQ(w->scrollSpeed, 0);
    EXPECT_EQ(w->creditsEnded, 1);
    s32 y = w->scrollY;
    StaffRollRunCredits(w);
    EXPECT_EQ(w->scrollY, y);
    // The credits stand still until the music position reaches its end; that frame moves them on
    // to the waiting state.
    w->musicFrames = STAFF_ROLL_MUSIC_END;
    StaffRollRunCredits(w);
    EXPECT_EQ(w->creditsState, STAFF_ROLL_CREDITS_STATE_WAIT);
    int frames = 0;
    while (StaffRollRunCredits(w)) ASSERT_LT(++frames, 500);
    // The loop does not count the last call, the one that returns 0, hence the extra one.
    EXPECT_EQ(frames + 1, 121);
    // The window registers and the fade exclusions must be given back here, or they would still
    // act on the phases that follow.
    EXPECT_EQ(gWinIn | gWinOut | gWin0H | gWin0V, 0);
    EXPECT_EQ(gFadeWork->slots[0].excluded, 0);
    EXPECT_EQ(gFadeWork->slots[31].excluded, 0);
}

TEST_F(StaffRoll, ScriptsStartEvery635FramesUpTo10220) {
    StartCredits(0);
    for (s32 k = 0; k <= 17; k++) {
        // Setting the timer directly jumps to each start: k = 16 gives 10,220, the last script. At
        // k = 17, frame 10,855, the script pointer is cleared instead.
        w->creditsTimer = 60 + 635 * k;
        StaffRollRunCredits(w);
        if (k < 17) {
            EXPECT_EQ(w->script.get(), sStaffRollKeldanScripts[k]) << k;
        } else {
            EXPECT_EQ(w->script.get(), nullptr);
        }
    }
    // The story flag is read when a script starts, so changing it in mid-roll picks the next
    // script from the other table.
    gGameState.flags = GAME_FLAG_DORRAN;
    w->creditsTimer = 60 + 635 * 4;
    StaffRollRunCredits(w);
    EXPECT_EQ(w->script.get(), sStaffRollDorranScripts[4]);
    // The call that starts a script also runs its frame 0.
    EXPECT_EQ(w->scriptFrame, 1);
}

// Each line code on a copy of the story cartridge: where the text goes, its
// colours, the sprites it creates.
TEST_F(StaffRoll, LineCodes) {
    struct Case {
        const char* line;
        int x;             // first text pixel; -1 none drawn
        u16 fg;            // colour the window holds afterwards
        const char* task;  // created sprite task or null
        u16 glyphHeight;
    } cases[] = {
        // "D" is 5 pixels wide, "~" 3 and a space 4.
        {"=DD", (240 - 10) / 2, 15, nullptr, 1},
        {"+DD", 230, 15, nullptr, 1},
        {"-DD", 0, 15, nullptr, 1},
        {"@-DD", 0, 7, nullptr, 1},
        {"#1-DD", 0, 15, nullptr, 2},
        {"DD", 115, 15, nullptr, 1},
        {"*D", -1, 15, "task_sroll_b_logo", 1},
        {"*S", -1, 15, "task_sroll_b_logo", 1},
        {"*J", -1, 15, "task_sroll_b_logo", 1},
        {"*X", -1, 15, nullptr, 1},
        {"<", -1, 15, "task_sroll_b_secn", 1},
        {"[", -1, 15, "task_sroll_b_secn", 1},
        {"~DD~DDD", (240 - 28 + 3 - 12) / 2, 15, nullptr, 1},
    };
    SyntheticCart cart = StoryCart();
    for (const Case& c : cases) {
        // The terminator is copied too, since the row may still hold the longer text of an earlier
        // case.
        cart.PutBytes(sStaffRollLines.rows[40], c.line, strlen(c.line) + 1);
        cart.LoadIntoRom();
        PortRomApplyRelocs(gPortRomRelocs);
        // Leaving and entering the mode again drops the sprites, colour and font of the case
        // before; w then has to point to the new work.
        mode_StaffRoll_2();
        mode_StaffRoll_0(0);
        w = sStaffRollWork;
        StartCredits(0);
        w->lastRow = 39;
        // One unit before row 40 with a speed of 1, so this call crosses into exactly one row.
        w->scrollY = 40 * 2048 - 1;
        w->scrollSpeed = 1;
        memset(GbaPtrFrom<void>(MAP_ADDR), 0, 2048);
        StaffRollRunCredits(w);
        ASSERT_EQ(w->lastRow, 40) << c.line;
        // Row 40 is drawn 20 rows lower, at 60, which wraps to map row 28.
        std::pair<int, int> cols = TextColumns(60 & 31);
        if (c.x < 0) {
            EXPECT_EQ(cols.first, -1) << c.line;
        } else {
            // Positions are checked to the tile: pixel 115 is column 14, 230 is column 28, and the
            // last case starts at 101, column 12.
            EXPECT_EQ(cols.first, c.x / 8) << c.line;
        }
        EXPECT_EQ(w->text.fgColor, c.fg) << c.line;
        EXPECT_EQ(w->text.glyphHeight, c.glyphHeight) << c.line;
        Task* t = nullptr;
        // A case creates one sprite at most, so whichever active task is found must be the
        // expected one.
        for (Task* i = w->tasks2.tasks; i < w->tasks2.tasks.get() + 32; i++)
            if (IsTaskActive(i)) t = i;
        if (c.task) {
            ASSERT_NE(t, nullptr) << c.line;
            EXPECT_STREQ(GetTaskName(t), c.task);
            if (c.line[0] == '*') {
                // The letter's place in "DSJ" is the animation number: D is 0, S is 1 and J is 2.
                EXPECT_EQ(static_cast<SrollBLogoWork*>(t->work.get())->anim.animId, std::string("DSJ").find(c.line[1]))
                    << c.line;
            }
        } else {
            EXPECT_EQ(t, nullptr) << c.line;
        }
    }
    // "!" keeps the row as it was.
    cart.PutBytes(sStaffRollLines.rows[40], "!", 2);
    cart.LoadIntoRom();
    PortRomApplyRelocs(gPortRomRelocs);
    StartCredits(0);
    w->lastRow = 39;
    w->scrollY = 40 * 2048 - 1;
    w->scrollSpeed = 1;
    // Cells of 0x7777 differ from both tile 1 and drawn text, so a row that was touched would
    // show.
    memset(GbaPtrFrom<void>(MAP_ADDR), 0x77, 2048);
    StaffRollRunCredits(w);
    EXPECT_EQ(Cell(0, 28), 0x7777);
    StoryCart().LoadIntoRom();
}

TEST_F(StaffRoll, HeadingsCountUpAndLogosSitBelowTheScreen) {
    StartCredits(0);
    w->scrollY = 0x1234;
    StaffRollRunCredits(w);  // row 2: nothing special on this cartridge
    w->lastRow = 9;
    w->scrollY = 10 * 2048 - 1;
    w->scrollSpeed = 1;
    StaffRollRunCredits(w);  // row 10 is "<"
    Task* t = FirstTask(gTaskDescSrollBSecn);
    ASSERT_NE(t, nullptr);
    const SrollBSecnWork* s = static_cast<const SrollBSecnWork*>(t->work.get());
    EXPECT_EQ(w->secnCount, 1);
    EXPECT_EQ(s->x, 376 * 256);
    // The heading's y is the scroll position cut to whole pixels plus 168 pixels, 8 below the
    // screen's last line. With the scroll at 20,480 that is 63,488.
    EXPECT_EQ(s->y, (w->scrollY & ~0xFF) + 168 * 256);
    // The sprite holds a pointer to the live scroll position, not a copy, so it can follow the
    // roll.
    EXPECT_EQ(s->scrollY.get(), &w->scrollY);
}

// ---- Object scripts ---------------------------------------------------------------------------

const s32 kMoveScript[] = {
    6,  6, 0,  1, 1,     0,      // spawn slot 1
    4,  6, 0,  1, 10,    20,     // at (10, 20)
    5,  7, 0,  1, 50,    60, 4,  // move to (50, 60) in 4 frames
    8,  5, 6,  0, 3,             // wait 3
    3,  5, 7,  1, 0x801,         // draw flags
    13, 4, 8,  1,                // semi-transparent
    14, 4, 9,  1,                // opaque
    16, 5, 9,  1, 3,             // bob and sparkle
    15, 5, 10, 1, 3,             // effect
    11, 5, 10, 1, 12,            // alpha in
    2,  5, 11, 1, 1,             // animation 1
    9,  5, 11, 0, 4,             // fade in
    7,  4, 12, 1,                // kill
    0,  3, -1,
};

// A script record is the operation, its length in words, its frame, the object slot and then the
// operands; restart and end records have no slot. Each call runs the records of the current frame,
// then the frame count goes up.
TEST_F(StaffRoll, ScriptOperations) {
    w->script = kMoveScript;
    StaffRollRunScript(w);  // frame 0: spawn, place, move applied at its start
    // The task of slot 1 is kept at subTasks[4], while its object is objs[1].
    Task* ch = w->subTasks[4];
    ASSERT_TRUE(IsTaskActiveNamed(ch, gTaskDescSrollBChar.name));
    EvtObj& o = w->objs[1];
    EXPECT_EQ(o.x, 10 * 256);
    EXPECT_EQ(o.y, 20 * 256);
    EXPECT_EQ(w->activeOp, STAFF_ROLL_SCRIPT_OP_MOVE);
    // The move covers 40 pixels in 4 frames, 10 a frame. The fifth call finds it finished, so the
    // position holds and no operation is active.
    const s32 xs[] = {20, 30, 40, 50, 50};
    for (s32 x : xs) {
        StaffRollRunScript(w);
        EXPECT_EQ(o.x, x * 256) << x;
    }
    EXPECT_EQ(o.y, 60 * 256);
    EXPECT_EQ(w->activeOp, STAFF_ROLL_SCRIPT_OP_NONE);
    // Frame 6: the wait holds for 3 frames.
    StaffRollRunScript(w);
    EXPECT_EQ(w->activeOp, STAFF_ROLL_SCRIPT_OP_WAIT);
    StaffRollRunScript(w);  // frame 7: a new record ends the wait
    EXPECT_EQ(o.drawFlags, 0xC01);
    StaffRollRunScript(w);
    EXPECT_EQ(o.drawFlags & 4, 4);
    StaffRollRunScript(w);
    EXPECT_EQ(o.drawFlags & 4, 0);
    EXPECT_EQ(static_cast<SrollBCharWork*>(ch->work.get())->motion, SROLL_B_CHAR_MOTION_BOB_SPARKLE);
    StaffRollRunScript(w);  // frame 10
    EXPECT_EQ(TaskCount(gTaskDescSrollBCrtn), 1);
    EXPECT_EQ(gBldCnt, 0x2040);
    EXPECT_EQ(w->blendDuration, 12);
    // A semi-transparent object blends by its own flag, which is why the alpha-in sets it again
    // after frame 9 cleared it; the blend control names no first target.
    EXPECT_EQ(o.drawFlags & 4, 4);
    StaffRollRunScript(w);  // frame 11
    EXPECT_TRUE(o.flags & EVTOBJ_FLAG_ANIM_CHANGED);
    EXPECT_TRUE(FadeIsActive());
    StaffRollRunScript(w);  // frame 12
    EXPECT_FALSE(IsTaskActive(ch));
    // Killing an object must also clear the slot's pointer, or later records would reach a task
    // that has ended.
    EXPECT_EQ(w->subTasks[4].get(), nullptr);
    s32 pos = w->scriptPos;
    // The end record's frame is -1, which the count never equals. The position stays on it while
    // the count runs on from 13 to 18.
    for (int i = 0; i < 5; i++) StaffRollRunScript(w);  // END never fires
    EXPECT_EQ(w->scriptPos, pos);
    EXPECT_EQ(w->scriptFrame, 18);
}

const s32 kOutScript[] = {
    6,  6, 0,  0, 1,  0,  //
    12, 5, 1,  0, 20,     // alpha out
    10, 5, 2,  0, 6,      // fade out
    0,  3, -1,
};

TEST_F(StaffRoll, AlphaOutAndFadeOut) {
    w->script = kOutScript;
    StaffRollRunScript(w);
    StaffRollRunScript(w);
    EXPECT_EQ(w->blendMode, STAFF_ROLL_BLEND_MODE_ALPHA_OUT);
    EXPECT_EQ(gBldCnt, 0x2040);
    EXPECT_EQ(gBldAlpha, 16);
    EXPECT_EQ(w->objs[0].drawFlags & 4, 4);
    // The alpha-out works through the blend registers alone; the engine's fade starts with the
    // record of frame 2.
    EXPECT_FALSE(FadeIsActive());
    StaffRollRunScript(w);
    EXPECT_TRUE(FadeIsActive());
    // Ten updates outlast the 6-frame fade, which then stays at its full amount of 31.
    for (int i = 0; i < 10; i++) FadeUpdate();
    EXPECT_EQ(FadeGetAmount(), 31u) << "faded out to black";
}

const s32 kRestartScript[] = {
    4, 6, 0,  0, 1, 2,  //
    4, 6, 2,  0, 3, 4,  //
    1, 3, 3,            // back to the start
    0, 3, -1,
};
// The first record names slot 7. Its length of 6 words is still valid, so the script can step over
// it to the next record.
const s32 kBadSlotScript[] = {4, 6, 0, 7, 1, 2, 4, 6, 0, 0, 5, 6, 0, 3, -1};
// A move needs 7 words, as in kMoveScript; here it claims 5, so its length cannot be relied on to
// find the next record.
const s32 kShortScript[] = {5, 5, 0, 0, 1, 4, 6, 0, 0, 5, 6, 0, 3, -1};

TEST_F(StaffRoll, RestartAndBadRecords) {
    w->script = kRestartScript;
    for (int i = 0; i < 3; i++) StaffRollRunScript(w);
    EXPECT_EQ(w->objs[0].x, 3 * 256);
    StaffRollRunScript(w);  // frame 3: restart, and frame 0's record at once
    EXPECT_EQ(w->objs[0].x, 1 * 256);
    EXPECT_EQ(w->scriptFrame, 1);
    // Assigning a script does not rewind it, so position and frame are reset by hand before each
    // new one.
    w->scriptPos = w->scriptFrame = 0;
    w->script = kBadSlotScript;
    StaffRollRunScript(w);  // slot 7 refused, the next record still runs
    EXPECT_EQ(w->objs[0].x, 5 * 256);
    w->scriptPos = w->scriptFrame = 0;
    w->script = kShortScript;
    StaffRollRunScript(w);  // a move of 5 words is refused and stops the script
    EXPECT_EQ(w->script.get(), nullptr);
    EXPECT_EQ(w->objs[0].x, 5 * 256);
}

}  // namespace

namespace {

// Bad cartridge records: each is refused with one log line and nothing is drawn from it.
TEST_F(StaffRoll, BadRecordsAreRefused) {
    SyntheticCart cart = StoryCart();
    std::string unterminated(300, 'D');
    // Stored without a terminator, so reading the line as plain text would run on into the rows
    // after it.
    cart.PutBytes(sStaffRollLines.rows[40], unterminated.data(), unterminated.size());
    cart.Put16(SROLL_FONTS_ADDR + 24, 3);  // font 1: three bits per pixel
    cart.LoadIntoRom();
    PortRomApplyRelocs(gPortRomRelocs);
    StartCredits(0);
    testing::internal::CaptureStderr();
    w->lastRow = 39;
    w->scrollY = 40 * 2048 - 1;
    w->scrollSpeed = 1;
    memset(GbaPtrFrom<void>(MAP_ADDR), 0, 2048);
    StaffRollRunCredits(w);
    SrollTextSelectFont(&w->text, 1);
    StaffRollSecnArg heading = {30, 120 * 256, 0, &w->scrollY, &w->scrollSpeed};
    TaskCreate(&w->tasks2, &gTaskDescSrollBSecn, &heading);
    SrollANameArg name = {1, 0, 25, 0, 0, 0, 0};
    TaskCreate(&w->tasks, &gTaskDescSrollAName, &name);
    // Drawing after creation gives a refused record a second chance to log, which the check for a
    // single line below would catch.
    TaskPoolDraw(&w->tasks);
    TaskPoolDraw(&w->tasks2);
    std::string log = testing::internal::GetCapturedStderr();
    StoryCart().LoadIntoRom();
    // A refused line still counts as handled, so the roll goes on to the next row.
    EXPECT_EQ(w->lastRow, 40);
    EXPECT_EQ(TextColumns(28).first, -1) << "the line is refused, its row cleared";
    EXPECT_EQ(w->text.glyphBpp, 2) << "the bad font is refused, the old one kept";
    for (const char* line : {"sroll: credit line 40", "sroll: font 1 refused", "sroll: heading 30 refused",
                             "sroll: name block 25 refused"}) {
        size_t at = log.find(line);
        EXPECT_NE(at, std::string::npos) << line << "\n" << log;
        // Searching again from one character after the first match finds a repeat of the same
        // message.
        EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "one line: " << line;
    }
}

}  // namespace
