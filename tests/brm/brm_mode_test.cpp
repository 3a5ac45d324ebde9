// The picture-book world's mode on a blank cartridge: entry arguments, the
// task order, the logo, what freezes the map, the leave questions, exits,
// prize slots and the attack point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame_wait.h"
#include "brm/brm_map.h"
#include "brm/brm_mode.h"
#include "brm/brm_state.h"
#include "engine_reset.h"
#include "fade.h"
#include "game_state.h"
#include "mode.h"
#include "mode_table.h"
#include "gba/io_reg.h"
#include "key.h"
#include "msg/msgwin.h"
#include "player_progression.h"
#include "../screens/text_fixture.h"

namespace {

constexpr s32 PX(s32 v) { return v * 256; }

using Names = std::vector<std::string>;

// Drives the mode through its own init, update and exit, the way the game does, and judges it by
// the saved state, the task list and the pending mode. Tests with a table call SetUp again for
// each case, then exit the mode by hand and clear entered.
struct BrmModeTest : ::testing::Test {
    // True while the mode is running. It lets TearDown close a mode that a failed assertion left
    // open without closing one twice.
    bool entered = false;
    void SetUp() override {
        InitScreenEngine();
        InstallSyntheticFont();
        ResetKeyState();
        ResetMessageWindowFlags();
        memset(&gBrmState, 0, sizeof gBrmState);
        // A leave is recognised by this becoming non-null, so an old request has to be cleared
        // first.
        gPendingMode = nullptr;
    }
    void TearDown() override {
        if (entered) gModeBramble.exit();
        gPendingMode = nullptr;
    }
    void Enter(s32 arg) {
        gModeBramble.init(arg);
        entered = true;
    }
    // The key register is active low, so held keys are inverted to 0 bits. Keys are read before
    // the mode's update and the fade steps after it, so the mode sees a finished fade one frame
    // later.
    void Frame(int n = 1, u16 keys = 0) {
        for (int i = 0; i < n; i++) {
            REG_KEYINPUT = u16(~keys & KEYS_MASK);
            UpdateKeyState();
            gModeBramble.update();
            FadeUpdate();
        }
    }
    void PassFadeIn() {
        for (int i = 0; i < 40 && FadeIsActive(); i++) Frame();
        ASSERT_FALSE(FadeIsActive());
    }
    // Names in list order, so comparing two results checks the order of the tasks as well as which
    // ones exist.
    Names Tasks() {
        Names names;
        TaskPool* pool = GetBrambleModeTasks();
        for (auto* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t;
             t = static_cast<Task*>(ListPoolNext(&t->node)))
            names.push_back(GetTaskName(t));
        return names;
    }
};

TEST_F(BrmModeTest, EntryArgumentsPlaceBothAndClearPrizes) {
    struct Case {
        const char* name;
        s32 arg;
        bool lowerExit;
        s32 playerX, brambleX;
        bool prizesKept;
    };
    const s32 kSaved = PX(1234);
    // Argument 0 uses fixed starting places and 1 keeps the saved ones. With 2 the player goes to
    // 2900, and Bramble follows 32 px to the left if the lower exit flag is set; otherwise he
    // stays where he was saved. Dropped prizes survive just in the cases that resume.
    const Case cases[] = {
        {"start", 0, true, PX(304), PX(272), false},
        {"resume", 1, true, kSaved, kSaved, true},
        {"re-entry with Bramble", 2, true, PX(2900), PX(2868), false},
        {"re-entry alone", 2, false, PX(2900), kSaved, false},
        {"unknown resumes", 7, false, kSaved, kSaved, true},
    };
    for (const Case& c : cases) {
        SetUp();
        gBrmState.pos = {kSaved, kSaved, 0, 0};
        gBrmState.pos2 = {kSaved, kSaved, 0, 0};
        // The logo is marked as shown beforehand so that it plays no part in the placement.
        gBrmState.flags = (c.lowerExit ? 1u << BRM_FLAG_LOWER_EXIT : 0) | 1u << BRM_FLAG_LOGO_SHOWN;
        SetBrmPrizeDropped(100);
        // A value other than 13, so the check below proves that entry sets the world.
        gGameState.world = 1;
        Enter(c.arg);
        EXPECT_EQ(gGameState.world, 13) << c.name;
        EXPECT_EQ(gBrmState.pos2.x, c.playerX) << c.name;
        EXPECT_EQ(gBrmState.pos.x, c.brambleX) << c.name;
        EXPECT_EQ(IsBrmPrizeDropped(100), c.prizesKept) << c.name;
        gModeBramble.exit();
        entered = false;
    }
}

TEST_F(BrmModeTest, TaskOrderFollowsTheEventsDone) {
    const Names head = {"task_brm_keldan", "task_brm_nubbin"};
    struct Case {
        const char* name;
        u16 events;
        Names middle;
        Names kip;
    };
    const Case cases[] = {
        {"nothing done", 0, {"task_brm_grizzletail", "task_brm_bee"}, {}},
        {"Grizzle done", 1u << BRM_EVENT_GRIZZLE, {"task_brm_beeAfterEvent"}, {}},
        {"Kip done", 1u << BRM_EVENT_KIP, {"task_brm_grizzletail", "task_brm_bee"}, {"task_brm_kip"}},
        {"Kip and Bounder",
         1u << BRM_EVENT_KIP | 1u << BRM_EVENT_BOUNDER,
         {"task_brm_grizzletail", "task_brm_bee"},
         {"task_brm_bounderkip"}},
    };
    for (const Case& c : cases) {
        SetUp();
        gBrmState.eventsDone = c.events;
        gBrmState.flags = 1u << BRM_FLAG_LOGO_SHOWN;
        Enter(0);
        // The expected list is joined from fixed stretches and two that vary: the bee and
        // Grizzletail part near the front and the Kip part before the map.
        Names expected = head;
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        for (const char* n : {"task_brm_grizzle", "task_brm_honeycomb", "task_brm_strix", "task_brm_wagon",
                              "task_brm_wagonwheel", "task_brm_burrow", "task_brm_cabbageborn", "task_brm_vegetable",
                              "task_brm_bounder", "task_brm_kip_footmark"})
            expected.push_back(n);
        expected.insert(expected.end(), c.kip.begin(), c.kip.end());
        for (const char* n : {"task_brm_map", "task_brm_bramble", "task_brm_gauge"}) expected.push_back(n);
        EXPECT_EQ(Tasks(), expected) << c.name;
        gModeBramble.exit();
        entered = false;
    }
    SetUp();
    gBrmState.eventsDone = 1u << BRM_EVENT_BURROW;
    Enter(1);
    Names t = Tasks();
    // Two head tasks, two middle ones and five more come first, which puts the burrow at index 9
    // and the cabbage after it.
    EXPECT_EQ(t[9], "task_brm_burrowAfterEvent");
    EXPECT_EQ(t[10], "task_brm_cabbageAfterEvent");
}

TEST_F(BrmModeTest, LogoOnceAndItFreezesTheMap) {
    Enter(0);
    EXPECT_TRUE(IsBrmFlagSet(BRM_FLAG_LOGO_SHOWN));
    // Taken right after entry; the same list after a logo frame shows that no map task was created
    // or ended meanwhile.
    const Names frozen = Tasks();
    PassFadeIn();
    // The fade-in's frames update nothing; the frame after it runs the logo
    // while the map stands; when it ends the other tasks run.
    auto running = [&] {
        // The logo's absence is part of the condition, as the other tasks are already in the list
        // while it shows.
        Names t = Tasks();
        bool keldan = std::find(t.begin(), t.end(), "task_brm_keldan") != t.end();
        bool map = std::find(t.begin(), t.end(), "task_brm_map") != t.end();
        return keldan && map && !IsBrmLogoShowing();
    };
    Frame();
    EXPECT_TRUE(IsBrmLogoShowing());
    EXPECT_EQ(Tasks(), frozen);
    RunFramesWhile([&] { return !running(); }, [&] { Frame(); }, 1200, "showing the world logo");

    gModeBramble.exit();
    // The saved flags survive exit and init. entered is still true from the first entry, so
    // TearDown closes this second run.
    gModeBramble.init(1);  // flag 2 kept: no logo, the map runs at once
    PassFadeIn();
    Frame();
    EXPECT_TRUE(running());
}

TEST_F(BrmModeTest, ExitFadesThenRequestsItsEventOrTheHall) {
    struct Case {
        u32 event;
        const Mode* next;
        s32 arg;
    };
    // An ordinary event opens the event mode with its own number as argument; the entrance hall
    // goes to another mode with argument 0.
    const Case cases[] = {{140, &gModeEvent, 140}, {BRM_EVENT_ENTRANCE_HALL, &gModeMapFix, 0}};
    for (const Case& c : cases) {
        SetUp();
        gBrmState.flags = 1u << BRM_FLAG_LOGO_SHOWN;
        Enter(1);
        PassFadeIn();
        EXPECT_TRUE(ExitBrambleMode(c.event));
        EXPECT_FALSE(ExitBrambleMode(134));  // the first cause wins
        int frames = 0;
        while (gPendingMode == nullptr && frames < 40) {
            Frame();
            frames++;
        }
        // The fade is stepped after the mode's update, so the end on step 17 is first seen by
        // update 18, which makes the request.
        EXPECT_EQ(frames, 18) << c.event;  // the 16-frame fade ends on its 17th step
        EXPECT_EQ(gPendingMode, c.next) << c.event;
        EXPECT_EQ(gPendingModeArg, c.arg) << c.event;
        gModeBramble.exit();
        entered = false;
    }
    SetUp();
    Enter(1);
    // Asked straight after entry, with no fade-in passed, the exit is refused.
    EXPECT_FALSE(ExitBrambleMode(196));
}

// Strix sets Bramble down 16 px above the ground: the first time event 135
// with its marks, afterwards 136; he is stored idle 32 px lower.
TEST_F(BrmModeTest, StrixDescentLeavesForItsEvent) {
    struct Case {
        bool done;
        s32 event;
    };
    for (const Case& c : {Case{false, 135}, Case{true, 136}}) {
        SetUp();
        gBrmState.flags = 1u << BRM_FLAG_LOGO_SHOWN;
        if (c.done) SetBrmEventDone(BRM_EVENT_STRIX);
        // Negative z is up: he starts 17 px above the ground, one short of where he is set down.
        gBrmState.pos = {PX(600), PX(500), -PX(17), 0};
        gBrmState.pos2 = {PX(660), PX(500), 0, 0};
        gBrmState.brambleAction = 22;  // descending with Strix
        gBrmState.gauge = 3;
        Enter(1);
        PassFadeIn();
        for (int frames = 0; gPendingMode == nullptr && frames < 60; frames++) Frame();
        EXPECT_EQ(gPendingMode, &gModeEvent) << c.event;
        EXPECT_EQ(gPendingModeArg, c.event);
        EXPECT_TRUE(IsBrmEventDone(BRM_EVENT_STRIX));
        if (!c.done) {
            EXPECT_TRUE(IsPipwickFlagSet(79));
        }
        // The stored state is checked after exit because leaving the mode writes it: y becomes 500
        // + 32 = 532, z is 0 and the action is idle.
        gModeBramble.exit();
        entered = false;
        EXPECT_EQ(gBrmState.brambleAction, 0);
        EXPECT_EQ(gBrmState.pos.y, PX(500) + PX(32));
        EXPECT_EQ(gBrmState.pos.z, 0);
    }
}

TEST_F(BrmModeTest, LeaveQuestionsResolveInOneFrame) {
    struct Case {
        u16 question;
        bool yes;
        bool exits;
    };
    const Case cases[] = {{BRM_MESSAGE_LEAVE_UPPER, true, true},
                          {BRM_MESSAGE_LEAVE_UPPER, false, false},
                          {BRM_MESSAGE_LEAVE_LOWER, true, true},
                          {BRM_MESSAGE_LEAVE_LOWER, false, false}};
    for (const Case& c : cases) {
        SetUp();
        gBrmState.flags = 1u << BRM_FLAG_LOGO_SHOWN;
        Enter(1);
        PassFadeIn();
        OpenBrambleModeMessage(c.question);
        ASSERT_EQ(GetBrambleModeMessage(), c.question);
        ASSERT_TRUE(IsMessageWindowOpen());
        // A map frame could add or end tasks, so an unchanged count is the sign that the map stood
        // still.
        size_t before = Tasks().size();
        for (int i = 0; i < 60; i++) Frame();  // open and type the page
        EXPECT_EQ(Tasks().size(), before) << "the message freezes the map";
        if (c.yes) {
            // Left moves the cursor to yes, and the empty frame releases the keys so that A counts
            // as a fresh press. B answers no without moving.
            Frame(1, DPAD_LEFT);
            Frame();
        }
        Frame(1, c.yes ? A_BUTTON : B_BUTTON);
        for (int i = 0; i < 60 && IsMessageWindowOpen(); i++) Frame();
        ASSERT_FALSE(IsMessageWindowOpen());
        // Closing the window does not clear the question; it stays set until the next frame acts
        // on it.
        EXPECT_EQ(GetBrambleModeMessage(), c.question);
        EXPECT_EQ(Tasks().size(), before);
        Frame();  // the question resolves instead of a map frame
        EXPECT_EQ(Tasks().size(), before);
        EXPECT_EQ(IsBrambleModeExiting(), c.exits) << c.question << " " << c.yes;
        if (!c.exits) {
            EXPECT_EQ(GetBrambleModeMessage(), BRM_MESSAGE_NONE);
        }
        gModeBramble.exit();
        entered = false;
    }
}

TEST_F(BrmModeTest, PrizesFillFreeSlotsOnly) {
    gBrmState.flags = 1u << BRM_FLAG_LOGO_SHOWN;
    Enter(1);
    // There are 12 slots. Five are filled, the request for ten gets the remaining seven, and a
    // further one gets none; the result is the number really placed.
    EXPECT_EQ(SpawnBrmPrizes(0, 5, 0, 0, 0), 5u);
    EXPECT_EQ(SpawnBrmPrizes(0, 10, 0, 0, 0), 7u);
    EXPECT_EQ(SpawnBrmPrizes(0, 1, 0, 0, 0), 0u);
    EXPECT_EQ(CountBrmPrizes(), 12u);
    PassFadeIn();
    Frame(481);  // untaken prizes are gone after 480 frames
    EXPECT_EQ(CountBrmPrizes(), 0u);
    // 258 cut to 8 bits is 2. All slots are free again here, so the small result comes from the
    // count and not from a lack of room.
    EXPECT_EQ(SpawnBrmPrizes(0, 256 + 2, 0, 0, 0), 2u);  // the count is 8 bits
}

TEST_F(BrmModeTest, AttackPointReach) {
    Collider c{};
    c.x = PX(1000);
    c.y = PX(2000);  // doubled y
    c.z = 0;
    c.radius = PX(10);
    c.height = PX(16);
    struct Case {
        const char* name;
        s32 x, y, z;
        bool hit;
    };
    // The collider keeps y doubled, the attack point does not. The reach is 30 px, 20 beyond the
    // radius of 10, so along y it is 15 px undoubled. Negative z is up: hits run from under 16 px
    // above, the collider's height, to under 32 px below. Each limit itself already misses.
    const Case cases[] = {
        {"centre", PX(1000), PX(1000), 0, true},
        {"x just inside", PX(1030) - 1, PX(1000), 0, true},
        {"x at the reach", PX(1030), PX(1000), 0, false},
        {"x left at the reach", PX(970), PX(1000), 0, false},
        {"y inside (doubled)", PX(1000), PX(1015) - 1, 0, true},
        {"y at the reach (doubled)", PX(1000), PX(1015), 0, false},
        {"below, just", PX(1000), PX(1000), PX(32) - 1, true},
        {"below, too far", PX(1000), PX(1000), PX(32), false},
        {"above, within the height", PX(1000), PX(1000), -PX(16) + 1, true},
        {"above the height", PX(1000), PX(1000), -PX(16), false},
    };
    for (const Case& k : cases) {
        SetBrmAttackPoint(k.x, k.y, k.z);
        // Setting the point also switches the attack on; no second call is needed before testing
        // colliders.
        EXPECT_TRUE(gBrmAttackActive);
        EXPECT_EQ(BrmAttackHitsCollider(&c), k.hit) << k.name;
    }
}

}  // namespace
