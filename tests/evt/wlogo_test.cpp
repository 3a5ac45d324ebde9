// World logos: each logo's length from its wait, fade and hold; memory
// town's shear per line and its handler removed at the end or when destroyed
// early; the field's logo task and its camera; the viewer's list and exits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../renderer/renderer_fixture.h"
#include "bg.h"
#include "btl_recorders.h"
#include "engine_regs.h"
#include "frame_wait.h"
#include "intr.h"
#include "map/wlogo.h"
#include "mode.h"
#include "mode_table.h"
#include "sprite.h"
#include "story_cart.h"
#include "story_fixture.h"
#include "story_recorders.h"

namespace {

struct WlogoTest : testing::Test {
    StoryStepper stepper;  // a fresh engine on the story cartridge
    TaskPool pool{};
    void SetUp() override {
        stepper.mode = &gModeWLogo;
        stepper.Begin(0);
        InitIntrTable();  // as the game's start-up leaves it
        TaskPoolInit(&pool, 2);
    }
    void TearDown() override {
        TaskPoolDestroy(&pool);
        stepper.End();
    }
    // Updates until the task ends; the frames it ran.
    int RunToEnd(Task* t, int limit = 2000) {
        int n = 0;
        while (IsTaskActive(t) && n < limit) {
            TaskPoolUpdate(&pool);
            n++;
        }
        return n;
    }
};

// wait + 16 fade-in steps of n frames + hold + 16 fade-out steps of 5 frames,
// and each world's own phases. An animation of the story cartridge's logo
// sprites ends after kAnim frames; a phase that waits for one that has already
// ended takes a frame.
constexpr int kAnim = kWlogoCartAnimFrames * kWlogoCartFrameTime;
constexpr int kFadeOut = 16 * 5;
// Memory town after its shear: the two glows (15 frames each, their
// stretches end a frame later with their glow animations), the picture out
// (16 frames, the handler's frame, four palette steps of 3), the palette up to
// step 9 (five more steps of 3), the name, the lights' end, four steps down.
constexpr int kDhbAfterShear = 15 + 1 + 15 + 1 + (16 + 1 + 4 * 3) + 5 * 3 + 1 + 1 + 4 * 3;
// The lamp world: the lamp's fade-in, then the entries up to time 110, then
// its last flashes for 169 frames.
constexpr int kSdm = 30 + 16 * 2 + 110 + 169 + kFadeOut;
TEST_F(WlogoTest, EachLogoRunsItsWaitFadeAndHold) {
    const int kFrames[WLOGO_COUNT] = {
        30 + 16 * 6 + 114 + kFadeOut,                        // picture-book world
        kSdm,                                                // lamp world
        30 + 16 * 8 + 114 + kFadeOut,                        // sea world
        10 + kAnim + 16 * 2 + 121 + kFadeOut,                // arena: its sparkle before the fade-in
        10 + 230 + kFadeOut,                                 // maze world: the cards
        30 + 16 * 5 + 30 + 20 * 8 + 50 + kFadeOut,           // whale world: the eye's 20 palette steps
        140 + 16 * 5 + 120 + kFadeOut + 30,                  // spooky world: the ghosts' wait and tail
        30 + 16 * 6 + 114 + kFadeOut,                        // flying boy's world
        30 + 16 * 6 + 114 + kFadeOut,                        // rsp
        30 + 2 * 16 * 3 + 114 + kFadeOut,                    // home islands: two fade-ins
        30 + 16 * 4 + 90 + kAnim + 114 + kFadeOut,           // sign world: the lights, then its name
        30 + 16 * 4 + 40 + kDhbAfterShear + 114 + kFadeOut,  // memory town
        158 + 114 + kFadeOut};  // the castle holds once its palette steps end, at frame 158
    for (u32 i = 0; i < WLOGO_COUNT; i++) {
        SCOPED_TRACE(i);
        EnableBg(0);
        Task* t = TaskCreate(&pool, GetWlogoTask(i), nullptr);
        EXPECT_EQ(gBldAlpha & 0x1F, 0) << "the picture starts invisible";
        EXPECT_EQ(RunToEnd(t), kFrames[i]);
        EXPECT_EQ(gDispCnt & 0x0100, 0) << "BG0 off at the end";
    }
    EXPECT_EQ(GetWlogoTask(13), nullptr);
}

// The maze world's cards wait for their delays, fly for their durations with
// their flips, and land face-on where the table puts them.
TEST_F(WlogoTest, MazeCardsFlyInAndLandFaceOn) {
    Task* t = TaskCreate(&pool, &gTaskDescWlogoMzg, nullptr);
    auto* m = static_cast<WlogoMzgWork*>(t->work.get());
    for (int i = 0; i < 10 + 11; i++) TaskPoolUpdate(&pool);
    EXPECT_EQ(m->x[5], -3840 + 512) << "card 5 flies from its 11th frame";
    EXPECT_EQ(m->x[0], -2560) << "card 0 still waits";
    for (int i = 0; i < 200; i++) TaskPoolUpdate(&pool);
    const int kLandX[WLOGO_MZG_CARDS] = {78, 93, 108, 123, 138, 153, 118, 133, 148, 163};
    for (u32 i = 0; i < WLOGO_MZG_CARDS; i++) {
        EXPECT_EQ(m->x[i] >> 8, kLandX[i]) << i;
        EXPECT_EQ(gWlogoFlipScales[m->scaleIndex[i]], 256) << i;
    }
    SpriteDrawRecorder rec;
    TaskPoolDraw(&pool);
    ASSERT_EQ(rec.draws.size(), size_t(WLOGO_MZG_CARDS));
    EXPECT_EQ(rec.draws[0].priority, 35);
    EXPECT_EQ(rec.draws[9].y, 88);
    RunFramesWhile([&] { return IsTaskActive(t) && m->base.state != WLOGO_STATE_FADE_OUT; },
                   [&] { TaskPoolUpdate(&pool); }, 2000, "before the fade-out");
    rec.draws.clear();
    TaskPoolDraw(&pool);
    EXPECT_TRUE(rec.draws.empty()) << "cards are drawn only while they fly";
}

// The castle's palette steps start at entry 1: its first palette is index 2,
// then 3, 4, 3, 2, 1, and 0 at the end.
TEST_F(WlogoTest, CastlePaletteStepsStartAtIndexTwo) {
    for (u16 k = 0; k < 5; k++) *GBA_PTR(u16, WLOGO_FDK_PALETTES + 32u * k + 2) = u16(0x100 + k);
    const u16* bank14 = GBA_PTR(const u16, PLTT_START + 32 * WLOGO_BG_PALETTE);
    Task* t = TaskCreate(&pool, &gTaskDescWlogoFdk, nullptr);
    std::vector<u16> shown;
    for (int f = 1; f <= 170 && IsTaskActive(t); f++) {
        TaskPoolUpdate(&pool);
        ModeFlushDisplay();
        if (f >= 115 && (shown.empty() || shown.back() != bank14[1])) shown.push_back(bank14[1]);
    }
    const std::vector<u16> kWant = {0x102, 0x103, 0x104, 0x103, 0x102, 0x101, 0x100};
    EXPECT_EQ(shown, kWant);
    for (u16 k = 0; k < 5; k++) *GBA_PTR(u16, WLOGO_FDK_PALETTES + 32u * k + 2) = 0;
}

// The sprites' palette steps reach their bank: memory town's eight steps up
// once its picture has gone, the whale world's up through 0-4 and back down
// through 12-15 (the same palettes in turn).
TEST_F(WlogoTest, SpritePaletteStepsReachTheSpritesBank) {
    const struct {
        const TaskDesc* logo;
        u32 base;  // the first step; the others 32 bytes apart
        std::vector<int> steps;
    } kCases[] = {
        {&gTaskDescWlogoDhb, WLOGO_DHB_PALETTES, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {&gTaskDescWlogoGpm, WLOGO_GPM_PALETTES_UP, {0, 1, 2, 3, 4, 3, 2, 1, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.logo->name);
        u16 kept[9];
        for (u32 n = 0; n < 9; n++) {
            u16* colour = GBA_PTR(u16, c.base + 32u * n + 2);
            kept[n] = *colour;
            *colour = u16(0x7C00 + n);
        }
        Task* t = TaskCreate(&pool, c.logo, nullptr);
        auto* x = static_cast<WlogoExtWork*>(t->work.get());
        ASSERT_NE(x->spritePalette.get(), nullptr);
        const u16* bank = GBA_PTR(const u16, OBJ_PLTT + 32u * x->spritePalette->index);
        std::vector<int> shown;
        for (int f = 0; f < 2000 && IsTaskActive(t); f++) {
            TaskPoolUpdate(&pool);
            ModeFlushDisplay();
            const int step = bank[1] >= 0x7C00 && bank[1] < 0x7C09 ? bank[1] - 0x7C00 : -1;
            if (step >= 0 && (shown.empty() || shown.back() != step)) shown.push_back(step);
        }
        EXPECT_EQ(shown, c.steps);
        for (u32 n = 0; n < 9; n++) *GBA_PTR(u16, c.base + 32u * n + 2) = kept[n];
    }
}

// The flyer moves by its four steps of 20 frames, hides after the fourth
// (reading no fifth) and ends 40 frames later; the logo starts it on its
// first hold frame.
TEST_F(WlogoTest, FlyerHidesAfterItsFourthStep) {
    Task* t = TaskCreate(&pool, &gTaskDescWlogoSkmMov, nullptr);
    auto* w = static_cast<WlogoSkmMovWork*>(t->work.get());
    s32 x = 78 * 256, y = 93 * 256;
    for (int f = 1; f <= 80; f++) {
        const WlogoMotionStep& s = gWlogoSkmMovSteps[(f - 1) / 20];
        int k = (f - 1) % 20;  // frames already spent in the step
        x += s.vx + k * s.ax;
        y += s.vy + k * s.ay;
        TaskPoolUpdate(&pool);
        ASSERT_EQ(w->x, x) << f;
        ASSERT_EQ(w->y, y) << f;
        EXPECT_EQ(w->visible, f < 80 ? 1 : 0) << f;
    }
    EXPECT_EQ(w->step, 3);
    for (int f = 81; f < 120; f++) {
        TaskPoolUpdate(&pool);
        ASSERT_TRUE(IsTaskActive(t)) << f;
        EXPECT_EQ(w->x, x) << "hidden, it stays";
    }
    TaskPoolUpdate(&pool);
    EXPECT_FALSE(IsTaskActive(t));

    Task* logo = TaskCreate(&pool, &gTaskDescWlogoSkm, nullptr);
    auto* lw = static_cast<WlogoWork*>(logo->work.get());
    RunFramesWhile([&] { return lw->state != WLOGO_STATE_HOLD; }, [&] { TaskPoolUpdate(&pool); }, 2000,
                   "before the hold");
    EXPECT_EQ(lw->poolActive, 0);
    TaskPoolUpdate(&pool);
    ASSERT_EQ(lw->poolActive, 1) << "the flyer starts on the first hold frame";
    EXPECT_STREQ(GetTaskName(lw->tasks.tasks.get()), "task_wlogo_skm_mov");
}

// Sprite tile and palette slots in use.
int LiveSpriteSlots() {
    int n = 0;
    for (const ObjTiles& t : gSpriteWork->tiles) n += t.self.get() == &t;
    for (const ObjPalette& p : gSpriteWork->palettes) n += p.self.get() == &p;
    return n;
}

// Every logo gives back its sprites' tiles and palettes, at its end and when
// its pool is destroyed halfway (with its sub-objects alive).
TEST_F(WlogoTest, EveryLogoReleasesItsSpritesAtTheEndOrDestroyedEarly) {
    const int before = LiveSpriteSlots();
    for (u32 i = 0; i < WLOGO_COUNT; i++) {
        SCOPED_TRACE(i);
        RunToEnd(TaskCreate(&pool, GetWlogoTask(i), nullptr));
        EXPECT_EQ(LiveSpriteSlots(), before);
        TaskCreate(&pool, GetWlogoTask(i), nullptr);
        for (int f = 0; f < 150; f++) TaskPoolUpdate(&pool);
        TaskPoolDestroy(&pool);
        EXPECT_EQ(LiveSpriteSlots(), before);
        TaskPoolInit(&pool, 2);
    }
}

// Sub-objects created alone: a ghost moves by its steps (velocity, then
// acceleration, every frame) and ends after the step marked last; a friend
// coasts 150 frames after its five steps; a letter lands on its target in 30
// frames and holds for its time.
TEST_F(WlogoTest, GhostsFriendsAndLettersMoveByTheirTables) {
    u32 n = 0;
    Task* ghost = TaskCreate(&pool, &gTaskDescWlogoGltObj, &n);
    auto* g = static_cast<WlogoObjWork*>(ghost->work.get());
    for (int f = 0; f < 40; f++) TaskPoolUpdate(&pool);
    EXPECT_EQ(g->x, 70 * 256 + 40 * 102 - 2 * (39 * 40 / 2));
    EXPECT_EQ(g->y, 180 * 256 - 40 * 1536 + 51 * (39 * 40 / 2));
    EXPECT_EQ(40 + RunToEnd(ghost), 40 + 40 + 30);

    n = 1;
    Task* friendTask = TaskCreate(&pool, &gTaskDescWlogoBrmObj, &n);
    auto* b = static_cast<WlogoObjWork*>(friendTask->work.get());
    EXPECT_EQ(RunToEnd(friendTask), 4 * 20 + 10 + WLOGO_BRM_OBJ_COAST);
    EXPECT_EQ(b->x, 130 * 256 - 128 * (4 * 20 + 10 + WLOGO_BRM_OBJ_COAST));

    for (u32 letter : {0u, 13u}) {
        SCOPED_TRACE(letter);
        Task* t = TaskCreate(&pool, &gTaskDescWlogoFdkObj, &letter);
        auto* l = static_cast<WlogoFdkObjWork*>(t->work.get());
        for (int f = 0; f < 30; f++) TaskPoolUpdate(&pool);
        EXPECT_EQ(l->x, gWlogoFdkObjTargets[letter][0] * 256);
        EXPECT_EQ(l->y, gWlogoFdkObjTargets[letter][1] * 256);
        EXPECT_EQ(30 + RunToEnd(t), 30 + gWlogoFdkObjHoldTimes[letter] + 1);
    }
}

// Sub-objects in a logo's pool by name.
int SubObjects(WlogoWork* w, const char* name) {
    int n = 0;
    for (auto* t = static_cast<Task*>(ListPoolFirst(&w->tasks.head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        n += std::string(GetTaskName(t)) == name;
    return n;
}

// Ghosts at frames 20 (two), 100 and 140, each living its 110 frames of
// steps; the friends when the fade-in ends; the castle's letters two by two
// from frame 20; the lamp world's smoke with each of its 19 entries.
TEST_F(WlogoTest, SubObjectsComeAtTheirFrames) {
    const struct {
        const TaskDesc* logo;
        int frame;
        const char* name;
        int alive;
    } kCases[] = {
        {&gTaskDescWlogoGlt, 19, "task_wlogo_glt_obj", 0},    {&gTaskDescWlogoGlt, 20, "task_wlogo_glt_obj", 2},
        {&gTaskDescWlogoGlt, 100, "task_wlogo_glt_obj", 3},   {&gTaskDescWlogoGlt, 140, "task_wlogo_glt_obj", 2},
        {&gTaskDescWlogoBrm, 125, "task_wlogo_brm_obj", 0},   {&gTaskDescWlogoBrm, 126, "task_wlogo_brm_obj", 4},
        {&gTaskDescWlogoFdk, 30, "task_wlogo_fdk_obj", 3},    {&gTaskDescWlogoFdk, 90, "task_wlogo_fdk_obj", 14},
        {&gTaskDescWlogoSdm, 31, "task_wlogo_sdm_flash0", 1}, {&gTaskDescWlogoSdm, 62 + 10, "task_wlogo_sdm_smoke", 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.logo->name) + " frame " + std::to_string(c.frame));
        Task* t = TaskCreate(&pool, c.logo, nullptr);
        for (int f = 0; f < c.frame; f++) TaskPoolUpdate(&pool);
        EXPECT_EQ(SubObjects(static_cast<WlogoWork*>(t->work.get()), c.name), c.alive);
        TaskPoolDestroy(&pool);
        TaskPoolInit(&pool, 2);
    }
    Task* sdm = TaskCreate(&pool, &gTaskDescWlogoSdm, nullptr);
    auto* x = static_cast<WlogoExtWork*>(sdm->work.get());
    RunFramesWhile([&] { return IsTaskActive(sdm) && x->base.state != WLOGO_STATE_SDM_AFTER; },
                   [&] { TaskPoolUpdate(&pool); }, 2000, "before the logo's end");
    EXPECT_EQ(x->base.blend, 16) << "the logo faded in among the smoke";
    EXPECT_EQ(x->sprites[0].visible, 0) << "the lamp hides after the last entry";
}

// Memory town's sprites in their drawing order once its picture goes (the
// stretches at their first scales), and its line: a sparkle every 6 frames,
// 31 in all, each a pixel further right every frame, then 30 frames.
TEST_F(WlogoTest, MemoryTownDrawsItsSpritesInOrderAndItsLineOfSparkles) {
    Task* t = TaskCreate(&pool, &gTaskDescWlogoDhb, nullptr);
    auto* x = static_cast<WlogoExtWork*>(t->work.get());
    RunFramesWhile([&] { return IsTaskActive(t) && x->base.state != WLOGO_DHB_STATE_BG_OUT; },
                   [&] { TaskPoolUpdate(&pool); }, 2000, "before the picture goes");
    SpriteDrawRecorder rec;
    TaskPoolDraw(&pool);
    ASSERT_GE(rec.draws.size(), 5u);
    const struct {
        s16 x, y;
        u16 priority;
        s32 scaleX;
    } kWant[] = {{72, 64, 4, 0}, {96, 80, 6, 0}, {78, 72, 24, 128}, {108, 94, 26, 76}, {64, 64, 32, 0}};
    for (size_t i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rec.draws[i].priority, kWant[i].priority);
        EXPECT_EQ(rec.draws[i].scaleX, kWant[i].scaleX);
    }
    TaskPoolDestroy(&pool);
    TaskPoolInit(&pool, 2);

    Task* line = TaskCreate(&pool, &gTaskDescWlogoDhbLine, nullptr);
    auto* l = static_cast<WlogoDhbLineWork*>(line->work.get());
    TaskPoolUpdate(&pool);
    auto* first = static_cast<WlogoDhbObjWork*>(l->tasks.tasks.get()->work.get());
    EXPECT_EQ(first->x, gWlogoDhbLinePoints[0][0] * 256 + 256);
    EXPECT_EQ(first->y, gWlogoDhbLinePoints[0][1] * 256);
    EXPECT_EQ(1 + RunToEnd(line), 30 * 6 + 1 + 30);
    EXPECT_EQ(l->next, WLOGO_DHB_LINE_USED);
}

// Memory town's shear and the sea world's and castle's waves: installed while
// they play, removed by the end of the logo or when it is destroyed early.
TEST_F(WlogoTest, ScanlineHandlersGoAtTheEndAndWhenDestroyedEarly) {
    const struct {
        const TaskDesc* logo;
        IntrFunc handler;
        int at;  // a frame the handler is installed
    } kCases[] = {{&gTaskDescWlogoDhb, WlogoHBlankIntr, 100},
                  {&gTaskDescWlogoDpm, WlogoDpmHBlankIntr, 60},
                  {&gTaskDescWlogoFdk, WlogoFdkHBlankIntr, 60}};
    for (auto c : kCases) {
        SCOPED_TRACE(c.logo->name);
        Task* t = TaskCreate(&pool, c.logo, nullptr);
        for (int i = 0; i < c.at; i++) TaskPoolUpdate(&pool);
        EXPECT_EQ(gHBlankCallback, c.handler);
        RunToEnd(t);
        EXPECT_NE(gHBlankCallback, c.handler);

        TaskCreate(&pool, c.logo, nullptr);
        for (int i = 0; i < c.at; i++) TaskPoolUpdate(&pool);
        EXPECT_EQ(gHBlankCallback, c.handler);
        TaskPoolDestroy(&pool);
        EXPECT_NE(gHBlankCallback, c.handler);
        EXPECT_EQ(gDispCnt & 0x0100, 0) << "BG0 off";
        TaskPoolInit(&pool, 2);
    }
    TaskCreate(&pool, &gTaskDescWlogoDhb, nullptr);
    EXPECT_EQ(gWlogoDhbSkew, -665);
}

// BG0 has a red first tile column; lines above 97 keep it at x 0, lower
// lines move by (line - 97) * skew / 256.
struct WlogoShear : PpuTest {};

TEST_F(WlogoShear, LowerLinesShearBySkew) {
    Pal(1, 0x001F);
    SolidTile4(0, 1, 1);
    u16* map = GBA_PTR(u16, VRAM_START + 0xF800);
    for (int row = 0; row < 32; row++) map[row * 32] = 1;
    Reg(REG_OFFSET_BG0CNT, 31 << 8);
    Reg(REG_OFFSET_DISPCNT, 0x0100);
    InitIntrTable();
    gWlogoDhbSkew = -400;
    WlogoEnableHBlank();
    PortPpuRenderFrame();
    WlogoDisableHBlank();
    for (int y = 0; y < 160; y++) {
        int shift = y > 96 ? ((y - 97) * -400) >> 8 : 0;
        int x = (-shift) & 255;  // where the column lands
        if (x > 232) continue;
        ASSERT_EQ(Px(x, y), 0xFFFF0000u) << "line " << y;
        ASSERT_NE(Px(x + 8, y), 0xFFFF0000u) << "line " << y;
    }
}

// The field task: the camera starts 90 px off and drifts back 76/256 px a
// frame for 314 frames; the task ends the frame after its logo; index 0 moves
// the mini-game's camera; an index above 12 plays the maze world's logo.
TEST_F(WlogoTest, FieldTaskPansTheCameraAndEndsAfterItsLogo) {
    const struct {
        u32 index;
        bool brm;
        int logoFrames;
        u8 logo;
    } kCases[] = {{8, false, 320, 8}, {0, true, 320, 0}, {40, false, 320, 4}};
    for (auto c : kCases) {
        SCOPED_TRACE(c.index);
        CameraMoveRecorder cam;
        Task* t = CreateWLogoTask(&pool, c.index);
        EXPECT_EQ(static_cast<WLogoTaskWork*>(t->work.get())->worldId, c.logo);
        int n = RunToEnd(t);
        EXPECT_EQ(n, c.logoFrames + 1);
        auto& moves = c.brm ? cam.brm : cam.field;
        EXPECT_TRUE((c.brm ? cam.field : cam.brm).empty());
        ASSERT_EQ(moves.size(), 1u + 314u);
        EXPECT_EQ(moves[0], std::make_pair(0, -0x5A00));
        s32 total = 0;
        for (auto& m : moves) total += m.second;
        EXPECT_EQ(total, -0x5A00 + 314 * 76);
        EXPECT_EQ(gBldAlpha, 16) << "BG0 at full weight after the task";
    }
}

TEST_F(WlogoTest, ViewerListWrapsAndPlaysTheMappedLogo) {
    EXPECT_EQ(GetWLogoModeView().position, 0);
    stepper.Step(1, DPAD_LEFT);
    EXPECT_EQ(GetWLogoModeView().position, 12) << "wraps below 0";
    stepper.Step(1, 0);
    stepper.Step(1, DPAD_RIGHT);
    EXPECT_EQ(GetWLogoModeView().position, 0) << "wraps after 12";
    const u8 kOrder[WLOGO_COUNT] = {4, 5, 6, 2, 7, 3, 8, 9, 1, 10, 0, 11, 12};
    for (u32 i = 0; i < WLOGO_COUNT; i++) EXPECT_EQ(sWLogoWorldIds[i], kOrder[i]);

    stepper.Step(1, 0);
    stepper.Step(1, A_BUTTON);
    EXPECT_EQ(GetWLogoModeView().state, WLOGO_MODE_STATE_START);
    stepper.Step(1, 0);
    ASSERT_NE(GetWLogoModeView().logoTask, nullptr);
    EXPECT_STREQ(GetTaskName(GetWLogoModeView().logoTask), "task_wlogo_mzg") << "position 0 plays logo 4";
    int played = 0;
    while (GetWLogoModeView().state != WLOGO_MODE_STATE_RESTART && played < 1000) {
        stepper.Step(1, 0);
        played++;
    }
    EXPECT_EQ(played, 320 + 1) << "the logo, then the frame that sees it ended";
    EXPECT_EQ(gPendingMode, nullptr);
    EXPECT_EQ(stepper.RunToRequest(100), 10) << "restarts after 10 frames";
    EXPECT_EQ(gPendingMode, &gModeWLogo);
    EXPECT_EQ(gPendingModeArg, 0);
}

TEST_F(WlogoTest, ViewerBLeavesForTheMenuFreeingTheName) {
    mode_wLogo_2();
    const int before = LiveSpriteSlots();
    mode_wLogo_0(3);
    ASSERT_GT(GetWLogoModeView().nameLength, 0);
    EXPECT_GT(LiveSpriteSlots(), before + 1) << "the name's glyphs and palette";
    stepper.Step(1, B_BUTTON);
    EXPECT_EQ(gPendingMode, &gModeDebug);
    EXPECT_EQ(gPendingModeArg, 0);
    EXPECT_EQ(GetWLogoModeView().logoTask, nullptr);
    mode_wLogo_2();
    EXPECT_EQ(LiveSpriteSlots(), before) << "the text and its palette are freed";
}

}  // namespace
