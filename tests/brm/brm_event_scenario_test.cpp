// Scenes played through by the whole picture-book mode on the synthetic
// cartridge: Bramble and the player placed in a chosen record, keys scripted,
// random numbers seeded. Grizzle's scene and Bramble's stump ring end the
// visit through the mode's exit; the wagon sinks and its mark outlives it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brm/brm_bramble.h"
#include "brm/brm_friends.h"
#include "brm/brm_keldan.h"
#include "brm/brm_map.h"
#include "brm/brm_mode.h"
#include "brm_world_fixture.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "key.h"
#include "mode.h"
#include "mode_table.h"
#include "player_progression.h"
#include "random.h"

namespace {

constexpr s32 PX(s32 v) { return v * 256; }

struct BrmEventScenarioTest : BrmWorldTest {
    bool entered = false;
    std::vector<s32> actions;  // Bramble's actions, each change once
    int frame = 0;

    void SetUp() override {
        ResetBrmWorld();
        ResetGameState();  // the journal flags
        memset(&gBrmState, 0, sizeof gBrmState);
        gBrmState.flags = 1u << BRM_FLAG_LOGO_SHOWN;
        gBrmState.gauge = 3;
        gBrmState.gaugeTimer = BRM_GAUGE_TIMER_FULL;
        gPendingMode = nullptr;
        actions.clear();
        frame = 0;
        SeedRandom(5);
    }
    void TearDown() override {
        if (entered) gModeBramble.exit();
        entered = false;
        gPendingMode = nullptr;
    }
    // The mode resumed with Bramble at (bx, by) in the given action and the
    // player at (px, py), past its fade-in.
    void Enter(s32 bx, s32 by, s32 action, s32 px, s32 py) {
        gBrmState.pos = {PX(bx), PX(by), 0, 0};
        gBrmState.pos2 = {PX(px), PX(py), 0, 0};
        gBrmState.brambleAction = action;
        gModeBramble.init(BRM_MODE_RESUME);
        entered = true;
        for (int i = 0; i < 40 && FadeIsActive(); i++) Frame();
        ASSERT_FALSE(FadeIsActive());
        ASSERT_NE(GetBrmBrambleWork(), nullptr);
    }
    void Frame(u16 keys = 0) {
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        UpdateKeyState();
        gModeBramble.update();
        FadeUpdate();
        frame++;
        if (BrambleWork* w = GetBrmBrambleWork(); w && (actions.empty() || actions.back() != w->action))
            actions.push_back(w->action);
    }
    s32 Action() { return GetBrmBrambleWork() ? GetBrmBrambleWork()->action : -1; }
    // Frames until the mode has asked for its next mode; -1 past the limit.
    int FramesUntilLeft(int limit) {
        for (int i = 1; i <= limit; i++) {
            Frame();
            if (gPendingMode != nullptr) return i;
        }
        return -1;
    }
    // Whether `want` appears in order within the recorded actions.
    bool ActionsInclude(const std::vector<s32>& want) {
        size_t at = 0;
        for (s32 a : actions)
            if (at < want.size() && a == want[at]) at++;
        return at == want.size();
    }
    std::string ActionList() {
        std::string s;
        for (s32 a : actions) s += std::to_string(a) + " ";
        return s;
    }
    void ExpectEventLeft(s32 event, u32 bit, u32 flag) {
        EXPECT_EQ(gPendingMode, &gModeEvent);
        EXPECT_EQ(gPendingModeArg, event);
        EXPECT_TRUE(IsBrmEventDone(bit));
        EXPECT_NE(IsPipwickFlagSet(flag), 0);
    }
};

// Bramble walks into the honeycomb's zone and looks up; only then does it
// shake (60 frames), four bees come out 8 frames apart, he jumps and flees,
// the tail falls in 30 frames and Grizzle walks 180 frames to event 138.
TEST_F(BrmEventScenarioTest, GrizzlesSceneFromTheHoneycombToEvent138) {
    Enter(2270, 1140, BRAMBLE_ACTION_IDLE, 2330, 1150);
    int looking = -1, shaken = -1, beesOut = -1, chaseOver = -1, landed = -1, exiting = -1;
    for (int i = 0; i < 1500 && gPendingMode == nullptr; i++) {
        Frame();
        if (looking < 0 && Action() == BRAMBLE_ACTION_LOOK_AT_HONEYCOMB) looking = frame;
        if (shaken < 0 && IsBrmHoneycombShaken()) shaken = frame;
        if (beesOut < 0 && AreAllBrmBeesOut()) beesOut = frame;
        if (chaseOver < 0 && Action() == BRAMBLE_ACTION_BEE_CHASE_OVER) chaseOver = frame;
        if (landed < 0 && chaseOver >= 0 && IsBrmGrizzleTailLanded()) landed = frame;
        if (exiting < 0 && IsBrambleModeExiting()) exiting = frame;
        if (looking < 0) {
            EXPECT_FALSE(IsBrmHoneycombShaken()) << "shaken before he looked, frame " << frame;
        }
    }
    SCOPED_TRACE(ActionList());
    ASSERT_GE(looking, 0);
    ASSERT_GE(shaken, 0);
    // The frame after he looks the shake starts; 60 frames later it is over.
    EXPECT_EQ(shaken - looking, 61);
    EXPECT_EQ(beesOut - shaken, 4 * 8);
    EXPECT_TRUE(
        ActionsInclude({BRAMBLE_ACTION_LOOK_AT_HONEYCOMB, BRAMBLE_ACTION_JUMP_SCARED, BRAMBLE_ACTION_FLEE_BEES_1,
                        BRAMBLE_ACTION_FLEE_BEES_2, BRAMBLE_ACTION_BEE_CHASE_OVER}));
    ASSERT_GE(chaseOver, 0);
    EXPECT_EQ(landed - chaseOver, 30);
    // Grizzle walks from the frame the tail lands; his 180th frame asks for the exit.
    EXPECT_EQ(exiting - landed, 179);
    ExpectEventLeft(138, BRM_EVENT_GRIZZLE, 81);
    gModeBramble.exit();
    entered = false;
    EXPECT_EQ(gBrmState.brambleAction, BRAMBLE_ACTION_IDLE);
    EXPECT_EQ(gBrmState.pos.x, 0x7F700);
    EXPECT_EQ(gBrmState.pos.y, 0x47E00);
}

// After the event the honeycomb only makes him look and walk away.
TEST_F(BrmEventScenarioTest, AfterGrizzlesEventTheHoneycombSendsHimAway) {
    SetBrmEventDone(BRM_EVENT_GRIZZLE);
    Enter(2270, 1140, BRAMBLE_ACTION_IDLE, 2330, 1150);
    for (int i = 0; i < 600; i++) Frame();
    SCOPED_TRACE(ActionList());
    EXPECT_TRUE(ActionsInclude({BRAMBLE_ACTION_LOOK_AT_HONEYCOMB_DONE, BRAMBLE_ACTION_WALK_AWAY}));
    EXPECT_FALSE(IsBrmHoneycombShaken());
    EXPECT_FALSE(IsBrambleModeExiting());
}

// The ring's stumps, top, left, bottom, right (pixels).
constexpr s32 kRing[4][2] = {{2318, 1233}, {2282, 1251}, {2318, 1269}, {2354, 1251}};

// Bramble climbs a ring stump and the player, standing beyond the next stump
// each time, calls him over: jumps from stump to stump in the given order.
// Returns the ring stumps he landed on, in order (4: off the ring).
struct RingRun {
    std::vector<s32> landings;
    bool left = false;
};

RingRun HopTheRing(BrmEventScenarioTest* t, s32 first, const std::vector<s32>& order) {
    RingRun run;
    // Beside the first stump, the player beyond it: he walks into it and climbs.
    const s32* f = kRing[first];
    t->Enter(f[0] - 24, f[1], BRAMBLE_ACTION_IDLE, f[0] + 40, f[1]);
    auto waiting = [&] { return t->Action() == BRAMBLE_ACTION_STUMP_WAIT; };
    for (int i = 0; i < 400 && !waiting(); i++) t->Frame();
    if (!waiting()) return run;
    run.landings.push_back(GetBrambleStumpIndex(GetBrmBrambleWork()));
    for (s32 next : order) {
        const BrmPos& from = GetBrmBrambleWork()->pos;
        const s32* to = kRing[next];
        // Beyond the next stump, as far again as it is from Bramble.
        gBrmActor.pos = {2 * PX(to[0]) - from.x, 2 * PX(to[1]) - from.y, 0, 0};
        gBrmActor.speed = 0;
        t->Frame();
        t->Frame(R_BUTTON);
        for (int i = 0; i < 40; i++) t->Frame();  // the call ends, he is off
        for (int i = 0; i < 200 && !waiting() && gPendingMode == nullptr; i++) t->Frame();
        if (gPendingMode != nullptr || IsBrambleModeExiting()) {
            run.left = true;
            run.landings.push_back(GetBrambleStumpIndex(GetBrmBrambleWork()));
            break;
        }
        if (!waiting()) break;
        run.landings.push_back(GetBrambleStumpIndex(GetBrmBrambleWork()));
    }
    return run;
}

TEST_F(BrmEventScenarioTest, BramblesStumpRingInOrderEndsInEvent139) {
    struct Case {
        const char* name;
        bool bounderDone;
        s32 first;
        std::vector<s32> order;
        bool exits;
    };
    const Case cases[] = {
        {"top, left, bottom, right, top", false, 0, {1, 2, 3, 0}, true},
        {"the other way round", false, 0, {3, 2, 1, 0}, false},
        {"after the event", true, 0, {1, 2, 3, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.bounderDone) SetBrmEventDone(BRM_EVENT_BOUNDER);
        RingRun run = HopTheRing(this, c.first, c.order);
        SCOPED_TRACE(ActionList());
        std::vector<s32> want = {c.first};
        want.insert(want.end(), c.order.begin(), c.order.end());
        EXPECT_EQ(run.landings, want);
        EXPECT_EQ(run.left, c.exits);
        if (c.exits) {
            FramesUntilLeft(40);
            ExpectEventLeft(139, BRM_EVENT_BOUNDER, 82);
        } else {
            EXPECT_FALSE(IsBrambleModeExiting());
            EXPECT_EQ(IsPipwickFlagSet(82), 0);
        }
    }
}

// Bramble follows the player onto the wagon; with both aboard more than 100
// unbroken frames it sinks 12 px and sets its mark, which the next visit finds.
TEST_F(BrmEventScenarioTest, WagonSinksWithBothAboardAndStaysSunk) {
    struct Case {
        const char* name;
        int stepOffAt;  // frame of the wait when the player steps off for one frame; -1 never
    };
    const Case cases[] = {{"unbroken", -1}, {"stepping off restarts the count", 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        s32 wx, wy;
        GetBrmWagonPos(&wx, &wy);
        ASSERT_EQ(wy, 0x17700);
        Enter((wx >> 8) - 60, wy >> 8, BRAMBLE_ACTION_IDLE, wx >> 8, wy >> 8);
        for (int i = 0; i < 600 && Action() != BRAMBLE_ACTION_WAGON_WAIT; i++) Frame();
        SCOPED_TRACE(ActionList());
        ASSERT_EQ(Action(), BRAMBLE_ACTION_WAGON_WAIT);
        EXPECT_TRUE(ActionsInclude({BRAMBLE_ACTION_WALK, BRAMBLE_ACTION_WAGON_CLIMB, BRAMBLE_ACTION_WAGON_DROP}));
        int waited = 0;
        while (!IsBrmEventDone(BRM_EVENT_WAGON) && waited < 400) {
            if (waited == c.stepOffAt) {
                s32 x = gBrmActor.pos.x;
                gBrmActor.pos.x = x - PX(100);
                Frame();
                gBrmActor.pos.x = x;
            } else {
                Frame();
            }
            waited++;
        }
        // The wait's first frame counts; the count passes 100 on the 101st.
        EXPECT_EQ(waited, c.stepOffAt < 0 ? 101 : c.stepOffAt + 1 + 101);
        GetBrmWagonPos(&wx, &wy);
        EXPECT_EQ(wy, 0x17700 + 0xC00);
        EXPECT_EQ(Action(), BRAMBLE_ACTION_WAGON_WAIT);
        EXPECT_FALSE(IsBrambleModeExiting()) << "the wagon is no exit";

        // The mark outlives the visit's exit: the next visit finds the wagon sunk.
        for (int i = 0; i < 60; i++) Frame();  // the wheel rolls off
        ASSERT_TRUE(ExitBrambleMode(BRM_EVENT_ENTRANCE_HALL));
        ASSERT_GE(FramesUntilLeft(40), 0);
        gModeBramble.exit();
        entered = false;
        EXPECT_TRUE(IsBrmEventDone(BRM_EVENT_WAGON));
        u16 wheelX, wheelY;
        GetBrmStateWheelPos(&wheelX, &wheelY);
        EXPECT_GT(wheelX, 174080 >> 8) << "the wheel's place is kept";
        gPendingMode = nullptr;
        gModeBramble.init(BRM_MODE_RESUME);
        entered = true;
        GetBrmWagonPos(&wx, &wy);
        EXPECT_EQ(wy, 0x17700 + 0xC00);
    }
}

}  // namespace
