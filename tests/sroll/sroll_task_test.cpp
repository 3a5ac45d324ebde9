// The staff roll's sprite tasks on the story cartridge: label slides and the
// glow, character motions, effect lifetimes, logos and headings against the
// roll, the character picture by language and the time overlay.
#include "sroll/sroll_task.h"

#include <gtest/gtest.h>

#include "engine_regs.h"
#include "engine_reset.h"
#include "heap.h"
#include "main.h"
#include "port/memory.h"
#include "sprite.h"
#include "story_cart.h"

namespace {

// Runs the staff roll's sprite tasks frame by frame in a small task pool and checks the sprites
// they queue, their work data and the blend registers. Frame empties the sprite list, updates the
// pool and draws it, so its result holds the draws of that frame alone. The pool, the event object
// and the scroll position are shared by the tests; logos and headings keep a pointer to sScrollY,
// so a test moves them by changing it. Positions are in 1/256 pixel until they are drawn.
TaskPool sPool;
EvtObj sObj;
s32 sScrollY;

struct SrollTasks : ::testing::Test {
    void SetUp() override {
        ResetDisplayEngineForTest();
        StoryCart().LoadIntoRom();
        // Relocation patches words of the loaded image, so it has to follow the load.
        PortRomApplyRelocs(gPortRomRelocs);
        TaskPoolInit(&sPool, 8);
        sScrollY = 0;
        gLanguage = 0;
    }
    void TearDown() override { TaskPoolDestroy(&sPool); }
    // One frame; the draws of the frame.
    std::vector<SpriteEntry> Frame() {
        gSpriteWork->entryCount = 0;
        TaskPoolUpdate(&sPool);
        TaskPoolDraw(&sPool);
        return std::vector<SpriteEntry>(gSpriteWork->entries, gSpriteWork->entries + gSpriteWork->entryCount);
    }
    // The cast is unchecked: W must be the work type of the task's own descriptor, and the task
    // must still be active.
    template <typename W>
    W* Work(Task* t) {
        return static_cast<W*>(t->work.get());
    }
};

TEST_F(SrollTasks, LabelsSlideForThirtyFramesAndTheNameGlows) {
    // The ornament slides from x 320 to 120, while the glow starts where it ends and stays put.
    SrollANameArg ornament = {0, 0, 0, 320 * 256, 40 * 256, 120 * 256, 40 * 256};
    SrollANameArg glow = {2, 0, 3, 120 * 256, 40 * 256, 120 * 256, 40 * 256};
    Task* a = TaskCreate(&sPool, &gTaskDescSrollAName, &ornament);
    Task* g = TaskCreate(&sPool, &gTaskDescSrollAName, &glow);
    // The glow sets up blending when it is created, before any frame has run.
    EXPECT_EQ(gBldCnt, 0x140);
    for (int t = 1; t <= 60; t++) {
        std::vector<SpriteEntry> d = Frame();
        ASSERT_EQ(d.size(), 2u) << t;
        // At t = 15 this is 81920 - 25600 = 56320, which is x 220. From t = 30 the label rests at
        // 120.
        s32 x = t < 30 ? (320 * 256 + (120 - 320) * 256 * t / 30) >> 8 : 120;
        EXPECT_EQ(d[0].x, x) << t;
        EXPECT_EQ(d[0].priority, 0xFF0);
        EXPECT_EQ(d[1].priority, 0xFEE);
        EXPECT_EQ(d[1].flags & 4, 4);
        // The blend weight rises by one every three frames and reaches 15 at t = 47. At t = 48,
        // where it would become 16, blending is switched off instead.
        if (t < 48) {
            EXPECT_EQ(gBldAlpha, t / 3) << t;
            EXPECT_EQ(Work<SrollANameWork>(g)->anim.timer, 0) << "still while it glows";
        } else {
            EXPECT_EQ(gBldCnt, 0);
            EXPECT_EQ(gBldAlpha, 0);
        }
    }
    EXPECT_TRUE(IsTaskActive(a) && IsTaskActive(g)) << "labels end only when killed";
}

TEST_F(SrollTasks, CharacterMotionsAndHiddenCharacters) {
    // Four timer values share one table entry, so timer 31 reads entry 7, which is -8.
    EXPECT_EQ(SrollBCharOffset(gSrollBCharHopOffsets, 0), -1);
    EXPECT_EQ(SrollBCharOffset(gSrollBCharHopOffsets, 31), -8);
    EXPECT_EQ(SrollBCharOffset(gSrollBCharHopOffsets, 63), 0);
    EXPECT_EQ(SrollBCharOffset(gSrollBCharSwayOffsets, 64 + 12), -4);
    struct Case {
        s32 motion;
        s32 dx, dy, z;  // after 12 frames from (100, 100) px
        int effects;
    } cases[] = {
        {1, -12 * 128, 12 * 128, 0, 0},
        {4, 12 * 128, -12 * 128, 0, 0},
        {2, 0, 0, -3 * 256, 0},  // timer 11: entry 2
        {3, 0, 0, -3 * 64, 3},   // an effect every 4 frames
        {5, 64 * (-1 * 4 - 2 * 4 - 3 * 4), 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Hiding must change the drawing alone; position, height and effects have to come out the
        // same.
        for (bool hidden : {false, true}) {
            Task* t = CreateEvtObjTaskWithDesc(&sPool, &gTaskDescSrollBChar, &sObj, 1, 0, 100 * 256, 100 * 256, 0);
            ASSERT_NE(t, nullptr);
            if (hidden) sObj.flags |= EVTOBJ_FLAG_HIDDEN;
            SrollBCharSetMotion(t, c.motion);
            // Effects draw at priority 0xFE0, so filtering on 0xFF0 leaves them out of the count.
            size_t drawn = 0;  // the character's own draws
            for (int i = 0; i < 12; i++)
                for (const SpriteEntry& e : Frame()) drawn += e.priority == 0xFF0;
            EXPECT_EQ(sObj.x - 100 * 256, c.dx) << c.motion;
            EXPECT_EQ(sObj.y - 100 * 256, c.dy) << c.motion;
            EXPECT_EQ(sObj.z, c.z) << c.motion;
            SrollBCharWork* w = Work<SrollBCharWork>(t);
            int effects = 0;
            // The effects live in a pool of four inside the character's own work, not in sPool.
            for (Task* e = w->tasks.tasks; e < w->tasks.tasks.get() + 4; e++) effects += IsTaskActive(e);
            EXPECT_EQ(effects, c.effects) << c.motion;
            EXPECT_EQ(drawn, hidden ? 0u : 12u) << c.motion;
            // Ten runs wouldn't fit into a pool of eight, and they all use the same sObj.
            TaskKill(&sPool, t);
        }
    }
}

TEST_F(SrollTasks, EffectKindsAndLifetimes) {
    struct Case {
        u16 kind;
        int life;
        s32 dy;  // first drawn y against the argument, px
    } cases[] = {{0, 50, -32}, {1, 120, -32}, {3, 50, -48}, {5, 50, -32}, {2, 20, 0}, {9, 0, 0}};
    for (const Case& c : cases) {
        SrollBCrtnArg a = {c.kind, 100 * 256, 100 * 256};
        Task* t = TaskCreate(&sPool, &gTaskDescSrollBCrtn, &a);
        int frames = 0;
        while (IsTaskActive(t)) {
            std::vector<SpriteEntry> d = Frame();
            // Kind 9 ends in its first frame and kind 2 is scattered around its position, so
            // neither has a fixed first y to compare.
            if (frames == 0 && c.life && c.kind != 2) {
                ASSERT_EQ(d.size(), 1u);
                EXPECT_EQ(d[0].y, 100 + c.dy) << c.kind;
                EXPECT_EQ(d[0].priority, 0xFE0);
                EXPECT_EQ(d[0].flags, 0x400);
            }
            if (frames == 0 && c.kind == 2) {
                EXPECT_LE(std::abs(d[0].y - 101), 4);
                EXPECT_LE(std::abs(d[0].x - 100), 4);
            }
            if (c.kind == 5 && frames == 13) {
                EXPECT_EQ(Work<SrollBCrtnWork>(t)->anim.animId, 6);
            }
            // The frame in which the task ends is counted as well, hence the frames - 1 below. The
            // limit keeps an effect that doesn't end from hanging the test.
            ASSERT_LT(++frames, 500);
        }
        EXPECT_EQ(frames - 1, c.life) << c.kind;
    }
}

TEST_F(SrollTasks, LogosAndHeadingsScrollWithTheRoll) {
    StaffRollLogoArg logo = {0x7800, 168 * 256, &sScrollY, 0, 1};
    // The heading starts at y 168, below the 160-line screen, and its slide from x 376 waits until
    // it comes into view.
    StaffRollSecnArg heading = {3, 376 * 256, 168 * 256, &sScrollY, nullptr};
    Task* l = TaskCreate(&sPool, &gTaskDescSrollBLogo, &logo);
    Task* h = TaskCreate(&sPool, &gTaskDescSrollBSecn, &heading);
    // The roll stopped: both stay where they are.
    for (int i = 0; i < 30; i++) Frame();
    EXPECT_EQ(Work<SrollBSecnWork>(h)->x, 376 * 256);
    std::vector<SpriteEntry> d = Frame();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].y, 168);
    // A pixel a frame: the heading rises into view after 9 frames and comes to
    // rest at x 120, animating, on its 53rd frame in view.
    int inView = -1, rests = -1;
    // Active is checked before the work is read, since the heading ends inside this loop. In view
    // from frame 9, it comes to rest in frame 61.
    for (int f = 1; f <= 400 && IsTaskActive(h); f++) {
        sScrollY += 256;
        Frame();
        s32 screenY = 168 - sScrollY / 256;
        if (screenY < 160 && inView < 0) inView = f;
        if (IsTaskActive(h) && Work<SrollBSecnWork>(h)->timer && rests < 0) rests = f;
        if (IsTaskActive(h) && rests < 0) {
            EXPECT_EQ(Work<SrollBSecnWork>(h)->anim.timer, 0) << "still while it slides";
        }
    }
    EXPECT_EQ(rests - inView + 1, 53);
    EXPECT_FALSE(IsTaskActive(h));
    EXPECT_FALSE(IsTaskActive(l));
    // The loop stops when the heading ends, at frame 200: 168 - 200 = -32. The logo must be gone
    // by then too.
    EXPECT_EQ(168 - sScrollY / 256, -32) << "both end once above -31";
}

TEST_F(SrollTasks, CharacterPictureByLanguage) {
    struct Case {
        u32 language;
        s32 story;
        u32 tiles;
    } cases[] = {{0, 0, 0x09CEBADA}, {1, 1, 0x09CF1B7E}, {2, 0, 0x09CFCB38}, {3, 0, 0x09CF86A2},
                 {4, 1, 0x09CF6334}, {5, 0, 0x09CFCB38}, {9, 1, 0x09CFEFA8}};
    for (const Case& c : cases) {
        // Set before the task is created, because the picture is chosen there: tiles and palette
        // are checked before any frame runs.
        gLanguage = c.language;
        Task* t = TaskCreate(&sPool, &gTaskDescSrollCChar, &c.story);
        SrollCCharWork* w = Work<SrollCCharWork>(t);
        ASSERT_TRUE(w->tiles);
        // Turns the host pointer back into a cartridge address, so it can be compared with the
        // table.
        EXPECT_EQ(GbaAddr(w->tiles->src.get()), c.tiles) << c.language;
        EXPECT_EQ(w->palette->count, 7);
        std::vector<SpriteEntry> d = Frame();
        if (c.language == 0) {  // (the battle cartridge's records sit on some other sets' tables)
            ASSERT_EQ(d.size(), 5u);
            EXPECT_EQ(d[4].x, 120);
            EXPECT_EQ(d[4].y, 80);
            EXPECT_EQ(d[4].priority, 0xFF0);
        }
        TaskKill(&sPool, t);
    }
}

TEST_F(SrollTasks, TimerOverlayDigits) {
    u32 out[8];
    // The value splits by 3600 and 60 into 12, 34 and 56. Digit n lies 4 * n bytes after the digit
    // 0, and the colon follows the 9 at offset 40.
    SrollTmrLayout(12 * 3600 + 34 * 60 + 56, out);
    const u32 digit = 0x09F882FC, colon = 0x09F88324;
    const u32 want[8] = {digit + 4, digit + 8, colon, digit + 12, digit + 16, colon, digit + 20, digit + 24};
    for (int i = 0; i < 8; i++) EXPECT_EQ(out[i], want[i]) << i;
}

}  // namespace
