// The jointed boss in a running battle 150: the action table, the card values,
// the side change, hits and card breaks, the table, the arms and clubs, and
// its cut-scene entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bos/bos.h"
#include "bos/bos_jg.h"
#include "bos_fixture.h"
#include "bos_jg_cart.h"
#include "btl/btl_phase.h"
#include "engine_math.h"
#include "evt/evt_obj.h"
#include "main.h"

namespace {

// One pixel in the 24.8 fixed point used for positions.
constexpr s32 kPx = 256;
using Draw = std::function<bool(u16)>;

struct BosJg : testing::Test {
    HumBattle battle;
    JgWork* w = nullptr;
    JgBodyWork* body = nullptr;
    void SetUp() override {
        battle.Begin(150);
        w = static_cast<JgWork*>(battle.TaskWork("task_bos_jg"));
        ASSERT_NE(w, nullptr);
        body = BosJgGetBody();
        ASSERT_NE(body, nullptr);
        gBtlWork->phase = BTL_PHASE_START;  // no card requests of its own
        // Puts half of the hit points at 650, the line on whose two sides the tests choose 600 and
        // 700.
        Hit()->maxHp = 1300;
    }
    void TearDown() override { battle.End(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; i++) {
            // Only the boss's update is called, which also moves its body and arms. No main loop
            // runs here to advance the frame counter, so it is advanced by hand.
            gTaskDescBosJg.update(w, nullptr);
            gFrameCounter++;
        }
    }
    BtlObj* Hit() { return &body->body2.obj; }
    void SetHp(s16 hp) { Hit()->hp = hp; }
    void PlacePlayer(s32 x) {
        BtlObj* p = gBtlWork->actor;
        // The previous position is moved along, so the jump doesn't look like movement.
        p->x = p->prevX = x * kPx;
    }
    // Enters a state as if fresh. The step and both timers must go back to zero, or the new state
    // would carry on from the counts of the old one.
    void Enter(s32 state) {
        w->state = u32(state);
        w->step = w->stepTimer = w->stateTimer = 0;
    }
    void Damage(s16 points) {
        // The hit is only prepared here; the boss takes it at its next update.
        Hit()->damage = points;
        Hit()->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
    }
    // A dropped gimmick card shows as one more task in this pool.
    int ActorTasks() const { return int(battle.battle.TaskNames(BTL_POOL_ACTORS).size()); }
};

// Both limits are included, so 0 to 30 covers 31 of the 100 remainders.
bool Mod100(u16 r, u32 lo, u32 hi) { return r % 100 >= lo && r % 100 <= hi; }

TEST_F(BosJg, TheActionTableFollowsHitPointsTableAndDistance) {
    struct Case {
        const char* name;
        bool low;
        s8 table;
        bool justRaised, far;
        std::vector<Draw> draws;
        s32 state;
    };
    // Under half the hit points this draw is followed by a second one. With the table down, a
    // remainder by 100 of 0 to 49 turns the slam into the slow one and 50 to 99 keeps it.
    auto low2 = [](u16 r) { return (r & 3) == 1; };  // the draw: SLAM_GROUND
    // clang-format off
    const std::vector<Case> cases = {
        {"down far fire", false, BOS_JG_TABLE_STATE_DOWN, false, true, {[](u16 r) { return (r & 3) == 0; }},
         BOS_JG_STATE_FIRE},
        {"down far slam", false, BOS_JG_TABLE_STATE_DOWN, false, true, {low2}, BOS_JG_STATE_SLAM_GROUND},
        {"down near spin", false, BOS_JG_TABLE_STATE_DOWN, false, false, {[](u16 r) { return Mod100(r, 31, 99); }},
         BOS_JG_STATE_SPIN},
        {"down near fire", false, BOS_JG_TABLE_STATE_DOWN, false, false, {[](u16 r) { return Mod100(r, 0, 30); }},
         BOS_JG_STATE_FIRE},
        {"moving", false, BOS_JG_TABLE_STATE_MOVING, false, true, {[](u16) { return true; }}, BOS_JG_STATE_SPIN},
        {"up just raised", false, BOS_JG_TABLE_STATE_UP, true, false, {[](u16) { return true; }}, BOS_JG_STATE_FIRE},
        {"up far slam on the table", false, BOS_JG_TABLE_STATE_UP, false, true, {low2}, BOS_JG_STATE_SLAM_TABLE},
        {"up far walk becomes fire", false, BOS_JG_TABLE_STATE_UP, false, true,
         {[](u16 r) { return (r & 3) == 3; }}, BOS_JG_STATE_FIRE},
        {"up near fire", false, BOS_JG_TABLE_STATE_UP, false, false, {[](u16 r) { return Mod100(r, 0, 20); }},
         BOS_JG_STATE_FIRE},
        {"low down far slow slam", true, BOS_JG_TABLE_STATE_DOWN, false, true,
         {low2, [](u16 r) { return Mod100(r, 0, 49); }}, BOS_JG_STATE_SLAM_GROUND_SLOW},
        {"low down far slam", true, BOS_JG_TABLE_STATE_DOWN, false, true,
         {low2, [](u16 r) { return Mod100(r, 50, 99); }}, BOS_JG_STATE_SLAM_GROUND},
        {"low moving spin", true, BOS_JG_TABLE_STATE_MOVING, false, false,
         {[](u16) { return true; }, [](u16 r) { return Mod100(r, 0, 59); }}, BOS_JG_STATE_SPIN},
        {"low moving double fire", true, BOS_JG_TABLE_STATE_MOVING, false, false,
         {[](u16) { return true; }, [](u16 r) { return Mod100(r, 60, 99); }}, BOS_JG_STATE_FIRE_TWICE},
        {"low up near fire upgraded", true, BOS_JG_TABLE_STATE_UP, false, false,
         {[](u16 r) { return Mod100(r, 0, 20); }, [](u16 r) { return Mod100(r, 60, 99); }},
         BOS_JG_STATE_FIRE_TWICE},
        {"low up near fire kept", true, BOS_JG_TABLE_STATE_UP, false, false,
         {[](u16 r) { return Mod100(r, 0, 20); }, [](u16 r) { return Mod100(r, 0, 59); }}, BOS_JG_STATE_FIRE},
        {"low up near spin", true, BOS_JG_TABLE_STATE_UP, false, false, {[](u16 r) { return Mod100(r, 21, 99); }},
         BOS_JG_STATE_SPIN},
        {"low up just raised double", true, BOS_JG_TABLE_STATE_UP, true, true,
         {[](u16) { return true; }, [](u16 r) { return Mod100(r, 60, 99); }}, BOS_JG_STATE_FIRE_TWICE},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetHp(c.low ? 600 : 700);  // half of 1300 is 650
        w->tableState = c.table;
        // The flags are overwritten, not added to, so nothing left by the choice before can steer
        // this one. Facing left fixes the side on which the player is placed next.
        w->flags = u16(JG_FLAG_FACING_LEFT | (c.justRaised ? JG_FLAG_TABLE_JUST_RAISED : 0));
        // The limit between near and far lies between these two distances: 29 pixels is near, 30
        // is far.
        PlacePlayer((w->baseX >> 8) - (c.far ? 30 : 29));
        ScriptDraws(c.draws);
        BosJgBodyChooseAction(body);
        EXPECT_EQ(s32(w->state), c.state);
        if (c.justRaised) {
            EXPECT_FALSE(w->flags & JG_FLAG_TABLE_JUST_RAISED) << "used up by this choice";
        }
    }
}

TEST_F(BosJg, AWalkDrawBecomesASideChangeTowardTheFacing) {
    struct Case {
        bool left;
        s32 state;
    };
    for (const Case& c : {Case{true, BOS_JG_STATE_WALK_LEFT}, Case{false, BOS_JG_STATE_WALK_RIGHT}}) {
        w->tableState = BOS_JG_TABLE_STATE_DOWN;
        w->flags = c.left ? JG_FLAG_FACING_LEFT : 0;
        // Cleared so that the check below sees the value set by this choice and not the one from
        // the round before.
        w->resumeState = BOS_JG_STATE_NONE;
        // 100 pixels is well past the 30 that count as far, the distance at which a draw with both
        // low bits set means a walk. With the table up the same draw gives fire instead, as the
        // action table's test shows.
        PlacePlayer((w->baseX >> 8) + 100);
        ScriptDraws({[](u16 r) { return (r & 3) == 3; }});
        BosJgBodyChooseAction(body);
        EXPECT_EQ(s32(w->state), c.state);
        EXPECT_EQ(w->resumeState, c.state);
        EXPECT_TRUE(w->flags & JG_FLAG_SWITCHING_SIDES);
        // While switching, any card action just goes on walking.
        Enter(BOS_JG_STATE_RESUME_WALK);
        // No new draws are scripted, because the choice has to come from the stored resume state
        // while the side change is under way.
        BosJgBodyChooseAction(body);
        EXPECT_EQ(s32(w->state), c.state);
    }
}

TEST_F(BosJg, CardValuesFollowTheHitPoints) {
    struct Case {
        s16 hp;
        std::vector<Draw> draws;
        u8 value;
    };
    // At 700, a first draw of 30 to 99 leads to a draw by 6, where remainder 2 gives card 3; 0 to
    // 29 leads to a draw by 3, where remainder 2 gives 8. At 600, 0 to 9 gives 1 with no further
    // draw. Otherwise a draw by 90 splits at 20: below it an even draw gives 7, and from 20 on low
    // bits of 3 give 6.
    const std::vector<Case> cases = {
        {700, {[](u16 r) { return Mod100(r, 30, 99); }, [](u16 r) { return r % 6 == 2; }}, 3},
        {700, {[](u16 r) { return Mod100(r, 0, 29); }, [](u16 r) { return r % 3 == 2; }}, 8},
        {600, {[](u16 r) { return Mod100(r, 0, 9); }}, 1},
        {600,
         {[](u16 r) { return Mod100(r, 10, 99); }, [](u16 r) { return r % 90 >= 20; },
          [](u16 r) { return (r & 3) == 3; }},
         6},
        {600,
         {[](u16 r) { return Mod100(r, 10, 99); }, [](u16 r) { return r % 90 < 20; },
          [](u16 r) { return (r & 1) == 0; }},
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << " -> " << int(c.value));
        SetHp(c.hp);
        ScriptDraws(c.draws);
        EXPECT_EQ(BosJgBodyRollBossCard(body), c.value);
    }
}

TEST_F(BosJg, ASideChangeCrossesTheArenaAndComesBackFacingTheOtherWay) {
    w->flags |= JG_FLAG_SWITCHING_SIDES;
    w->resumeState = BOS_JG_STATE_WALK_LEFT;
    Enter(BOS_JG_STATE_WALK_LEFT);
    // Holds the distinct whole-pixel positions in order, starting with the one before the walk,
    // while the gaps hold the frames between two moves. Together they show the stride without
    // tracking every frame.
    std::vector<s32> xs = {w->baseX >> 8};
    std::vector<int> gaps;
    int since = 0;
    for (int n = 0; n < 400 && w->state != BOS_JG_STATE_IDLE; n++) {
        Step();
        since++;
        if ((w->baseX >> 8) != xs.back()) {
            xs.push_back(w->baseX >> 8);
            gaps.push_back(since);
            since = 0;
        }
    }
    ASSERT_EQ(s32(w->state), BOS_JG_STATE_IDLE);
    // The walk turns at 142 and ends two strides later, 142 + 9 + 9 = 160. 142 is also the
    // smallest position at which the boss can still be hit.
    EXPECT_EQ(*std::min_element(xs.begin(), xs.end()), 142);
    EXPECT_EQ(xs.back(), 160);
    // The first gap is left out, since it is measured from the start of the state and not from an
    // earlier move.
    for (size_t i = 1; i < gaps.size(); i++) EXPECT_EQ(gaps[i], 7) << i;
    for (size_t i = 1; i < xs.size(); i++) EXPECT_EQ(std::abs(xs[i] - xs[i - 1]), 9) << i;
    EXPECT_FALSE(w->flags & JG_FLAG_FACING_LEFT);
    EXPECT_FALSE(w->flags & JG_FLAG_SWITCHING_SIDES);
    EXPECT_EQ(w->resumeState, BOS_JG_STATE_NONE);
}

TEST_F(BosJg, OutsideTheArenasMiddleItCannotBeHit) {
    struct Case {
        s32 x;
        bool intangible;
    };
    // Both limits belong to the hittable range, 142 to 367 pixels. The update works the flag out
    // again from the position, so setting the position is enough.
    for (const Case& c : {Case{141, true}, Case{142, false}, Case{367, false}, Case{368, true}}) {
        SCOPED_TRACE(c.x);
        w->baseX = c.x * kPx;
        Step();
        EXPECT_EQ(bool(Hit()->flags & BTLOBJ_FLAG_INTANGIBLE), c.intangible);
    }
}

TEST_F(BosJg, AHitUnderTheRecoilThresholdOnlyFlashesFor20Frames) {
    // The recoil asks for 9999 points at once, more than the boss's 1300.
    SetHp(1300);
    Step();
    Enter(BOS_JG_STATE_SPIN);
    // One point less than the boss has, so the hit is as large as it can be without causing the
    // defeat.
    Damage(1299);
    Step();
    EXPECT_TRUE(w->flags & JG_FLAG_HURT);
    EXPECT_TRUE(w->flags & JG_FLAG_HURT_NO_RECOIL);
    // The update that takes the hit already uses up one of the 20 frames. 18 more leave 1, and the
    // one after that clears both flags.
    EXPECT_EQ(w->hurtTimer, 19);
    EXPECT_EQ(s32(w->state), BOS_JG_STATE_SPIN) << "the attack goes on";
    Step(18);
    EXPECT_TRUE(w->flags & JG_FLAG_HURT);
    Step();
    EXPECT_FALSE(w->flags & (JG_FLAG_HURT | JG_FLAG_HURT_NO_RECOIL));
    EXPECT_NE(s32(w->state), BOS_JG_STATE_RECOIL);
}

TEST_F(BosJg, ACardBreakStaggers60FramesAndRollsOneDropPerStagger) {
    struct Case {
        bool drop;
        bool switching;
        s32 after;
    };
    for (const Case& c : {Case{true, false, BOS_JG_STATE_IDLE}, Case{false, true, BOS_JG_STATE_RESUME_WALK}}) {
        SCOPED_TRACE(c.drop);
        w->flags = u16(JG_FLAG_FACING_LEFT | (c.switching ? JG_FLAG_SWITCHING_SIDES : 0));
        w->tableState = BOS_JG_TABLE_STATE_DOWN;
        Enter(BOS_JG_STATE_IDLE);
        Hit()->flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
        Step();
        ASSERT_EQ(s32(w->state), BOS_JG_STATE_CARD_BROKEN);
        // Counted once the stagger has begun, so that the later difference can come only from the
        // drop.
        const int tasks = ActorTasks();
        Step(5);
        // Hurt through the stagger (a flash only).
        w->flags |= JG_FLAG_HURT | JG_FLAG_HURT_NO_RECOIL;
        // Longer than the whole stagger, so the boss stays hurt in every frame in which a second
        // roll could happen.
        w->hurtTimer = 200;
        ScriptDraws({[&](u16 r) { return c.drop ? Mod100(r, 0, 30) : Mod100(r, 31, 99); }});
        Step();
        EXPECT_TRUE(w->flags & JG_FLAG_GIMMICK_DROP_ROLLED);
        // Another roll would now succeed. In the case without a drop, an unchanged task count
        // therefore shows that the first roll was final.
        ScriptDraws({[](u16 r) { return Mod100(r, 0, 30); }});
        Step(23);  // still hurt: no second roll in the same stagger
        EXPECT_EQ(ActorTasks(), tasks + (c.drop ? 1 : 0));
        // The frames since the break was taken add up to 5 + 1 + 23 + 30 = 59, so the next update
        // is the 60th and ends the stagger.
        Step(30);
        EXPECT_EQ(s32(w->state), BOS_JG_STATE_CARD_BROKEN) << "frame 59";
        Step();
        EXPECT_EQ(s32(w->state), c.after);
        // The mark lasts for one stagger; clearing it at the end lets the next stagger roll again.
        EXPECT_FALSE(w->flags & JG_FLAG_GIMMICK_DROP_ROLLED);
    }
}

TEST_F(BosJg, TheTableRisesOnTheGimmickAndSinksAfterTheSlamOnIt) {
    JgTblWork* t = BosJgGetTbl();
    ASSERT_NE(t, nullptr);
    auto stepTable = [&](int n) {
        // The table is stepped without the boss, so the table state the two share changes here
        // only through the table or the test itself.
        for (int i = 0; i < n; i++) gTaskDescBosJgTbl.update(t, nullptr);
    };
    // Cleared so that finding it set later proves that the rise sets it.
    w->flags &= ~JG_FLAG_TABLE_JUST_RAISED;
    SetGimmickFlag(0);
    stepTable(1);  // takes the flag
    EXPECT_EQ(t->state, u32(BOS_JG_TBL_STATE_DOWN));
    stepTable(1);
    EXPECT_EQ(t->state, u32(BOS_JG_TBL_STATE_RISING));
    EXPECT_EQ(w->tableState, BOS_JG_TABLE_STATE_MOVING);
    SetGimmickFlag(0);  // used again while it moves: it waits
    // The update that began the rise counts as its first frame: 1 + 15 leaves the table rising and
    // one more makes 17.
    stepTable(15);
    EXPECT_EQ(t->state, u32(BOS_JG_TBL_STATE_RISING));
    stepTable(1);
    EXPECT_EQ(t->state, u32(BOS_JG_TBL_STATE_UP)) << "17 rising frames";
    EXPECT_EQ(t->collider.height, 45 * kPx);
    EXPECT_EQ(t->height, 48);
    EXPECT_EQ(w->tableState, BOS_JG_TABLE_STATE_UP);
    EXPECT_TRUE(w->flags & JG_FLAG_TABLE_JUST_RAISED);
    stepTable(30);
    EXPECT_EQ(t->state, u32(BOS_JG_TBL_STATE_UP)) << "the pending use waits while it is up";
    // The shared state is the signal between the two: the arms write moving when they hit the
    // raised table, and the table answers by sinking. Sinking takes ten updates, the one that
    // notices the signal and nine more.
    w->tableState = BOS_JG_TABLE_STATE_MOVING;  // the slam on the table
    stepTable(1);
    EXPECT_EQ(t->state, u32(BOS_JG_TBL_STATE_SINKING));
    stepTable(9);
    EXPECT_EQ(t->state, u32(BOS_JG_TBL_STATE_DOWN));
    EXPECT_EQ(w->tableState, BOS_JG_TABLE_STATE_DOWN);
    stepTable(2);  // the pending use raises it again
    EXPECT_EQ(t->state, u32(BOS_JG_TBL_STATE_RISING));
}

TEST_F(BosJg, TheArmsSlamTheTableAndEndTheAttack) {
    JgArmWork* a = BosJgGetArm();
    ASSERT_NE(a, nullptr);
    w->tableState = BOS_JG_TABLE_STATE_UP;
    Enter(BOS_JG_STATE_SLAM_TABLE);
    int frames = 0;
    while (w->tableState == BOS_JG_TABLE_STATE_UP && frames < 200) Step(), frames++;
    EXPECT_EQ(a->timer, 36) << "the slam on the table at arm 1's update 35";
    while (w->state == BOS_JG_STATE_SLAM_TABLE && frames < 300) Step(), frames++;
    EXPECT_EQ(s32(w->state), BOS_JG_STATE_IDLE);
    // The two arms take turns, so an update of arm 1 comes every second frame and 50 of them take
    // about 100 frames. The few frames above that leave room for which arm runs first and for the
    // boss noticing the end.
    EXPECT_GE(frames, 100);
    EXPECT_LE(frames, 106) << "done after 50 updates of arm 1";
}

TEST_F(BosJg, AStateChangeResetsBothArmTimersAndTheIdleJuggleSwapsClubs) {
    JgArmWork* a = BosJgGetArm();
    ASSERT_NE(a, nullptr);
    Step(40);
    ASSERT_GT(a->timer, 0);
    ASSERT_GT(a->timer2, 0);
    Enter(BOS_JG_STATE_SPIN);
    gTaskDescBosJgArm.update(a, nullptr);
    // A single arm update has to clear the timers of both arms, although it advances just one. If
    // the idle arm kept its old count, the sum would be far above 1.
    EXPECT_EQ(a->timer + a->timer2, 1) << "both reset, one arm ran";
    // Back in idle: arm 1 tosses at 22 (swapping every 30), arm 0 at 12.
    Enter(BOS_JG_STATE_IDLE);
    // Makes the counter odd, so the run starts from the same parity whatever was stepped before.
    gFrameCounter |= 1;
    std::vector<int> arm1, arm0;
    u8 swapped = a->clbSwapped;
    int swaps = 0;
    // 120 frames give each arm 60 updates, enough for two rounds of 30: tosses at 22 and 52 for
    // arm 1, at 12 and 42 for arm 0.
    for (int n = 0; n < 120; n++) {
        const u16 t1 = a->timer, t0 = a->timer2;
        const bool in1 = a->clb.moveMode == BOS_JG_CLB_MOVE_MODE_THROWN;
        const bool in2 = a->clb2.moveMode == BOS_JG_CLB_MOVE_MODE_THROWN;
        Step();
        const bool tossed = (!in1 && a->clb.moveMode == BOS_JG_CLB_MOVE_MODE_THROWN) ||
                            (!in2 && a->clb2.moveMode == BOS_JG_CLB_MOVE_MODE_THROWN);
        // The timer that changed tells which arm ran in this frame. Its value from before the step
        // is stored, which is the number of the update that made the toss.
        if (tossed) (a->timer != t1 ? arm1 : arm0).push_back(a->timer != t1 ? t1 : t0);
        // The field flips at a swap, so comparing it with the last frame counts swaps whichever
        // club is held at the start.
        swaps += a->clbSwapped != swapped;
        swapped = a->clbSwapped;
    }
    EXPECT_EQ(arm1, (std::vector<int>{22, 52}));
    EXPECT_EQ(arm0, (std::vector<int>{12, 42}));
    EXPECT_EQ(swaps, 2) << "at arm 1's updates 0 and 30";
}

TEST(BosJgClub, AThrownClubIsCaughtAtItsTipWhenFallingPastIt) {
    // Records that hold pointers live in the game's memory, as in a task.
    static JgArmPos tip;
    static JgClbArg arg;
    static JgClbWork c;
    tip = JgArmPos{0x1000, 0x2000, -0x3000, 64};
    arg = JgClbArg{};
    c = JgClbWork{};
    arg.src = &tip;
    c.arg = &arg;
    // The club starts level with the tip but 8 pixels to its side, so it is not simply resting at
    // the point where it will be caught.
    c.x = 0x800, c.y = tip.y, c.z = tip.z;
    BosJgClbThrow(&arg, &tip, -896);
    int frames = 0;
    s32 top = c.z;
    while (arg.moveMode == BOS_JG_CLB_MOVE_MODE_THROWN && frames < 100) {
        sTaskDescBosJgClb.update(&c, nullptr);
        // Up is negative z, so the smallest value is the highest point.
        top = std::min(top, c.z);
        frames++;
    }
    EXPECT_EQ(arg.moveMode, u32(BOS_JG_CLB_MOVE_MODE_FOLLOW));
    EXPECT_EQ(arg.spinMode, u32(BOS_JG_CLB_SPIN_MODE_ALIGN));
    EXPECT_EQ(c.z, tip.z);
    EXPECT_LT(top, tip.z - 20 * kPx) << "it flew up first";
    // Starting at -896 and adding 51 after each move, the club is 126 units above the tip after 36
    // frames and 814 below it after 37. The catch comes in that frame and puts it exactly at the
    // tip's height.
    EXPECT_EQ(frames, 37) << "up and down again at 51 a frame";
    // Held: the mode picks the offset from the tip.
    struct Case {
        u32 hold;
        s32 dx, dz;
    };
    for (const Case& h :
         {Case{BOS_JG_CLB_HOLD_ARM1_FACING_LEFT, 0, 0}, Case{BOS_JG_CLB_HOLD_ARM1_FACING_RIGHT, -0x600, 0},
          Case{BOS_JG_CLB_HOLD_ARM0_FACING_RIGHT, 0x600, -0x500}}) {
        // The same club is held again in each mode, so the offsets must be taken from the tip and
        // not add up. They are 6 pixels sideways and, for arm 0, also 5 pixels up.
        BosJgClbHold(&arg, &tip, h.hold);
        sTaskDescBosJgClb.update(&c, nullptr);
        EXPECT_EQ(c.x, tip.x + h.dx);
        EXPECT_EQ(c.z, tip.z + h.dz);
        EXPECT_EQ(c.angle, tip.angle) << "locked to the tip";
    }
}

TEST(BosJgChain, JointsHalveTheGapAndSegmentsFollowTheJointFrames) {
    JgArmJoint j[4] = {};
    for (JgArmJoint& k : j) AnimInit(&k.anim, nullptr, nullptr);
    const u32 targets[4] = {64, 64, 64, 64};
    BosJgArmSetTargetAngles(j, targets);
    BosJgArmUpdateJoints(j, 1);
    // An update covers half of the way to the target: from 0 toward 64 gives 32.
    EXPECT_EQ(j[0].angle, 32);
    // No joint animation: every segment has frame 0's length, 24 px.
    EXPECT_EQ(j[1].x, 24 * gSineTable[32]);
    EXPECT_EQ(j[1].curX, j[1].x >> 1) << "drawn halfway";
    // Positions build up along the chain. With the four joints at the same angle, the last one
    // lies three segments of 24 pixels from the first.
    EXPECT_EQ(j[3].x, 3 * 24 * gSineTable[32]);
}

TEST_F(BosJg, TheSegmentIndexFromTheJointAnimationIsClamped) {
    // An 8-frame joint animation (still inside its frame table) reaches frame 7.
    u16* count = reinterpret_cast<u16*>(uintptr_t(kBosJgJointHeader + 4));
    // The header is changed in place, so the old count is kept and put back once the arms have
    // read it.
    const u16 saved = *count;
    *count = 8;
    // The longer count makes records 6 and 7 part of the animation. They are filled in first,
    // since they must name a picture inside the frame table for the header to be accepted.
    for (u32 i = 6; i < 8; i++) {
        reinterpret_cast<u16*>(uintptr_t(kBosJgJointHeader + 6 + 4 * i))[0] = 0;
        reinterpret_cast<u16*>(uintptr_t(kBosJgJointHeader + 8 + 4 * i))[0] = 4;
    }
    JgArmWork* a = BosJgGetArm();
    // The header is read when the arms are set up, so they have to be torn down and started again
    // to see the change.
    gTaskDescBosJgArm.destroy(a);
    gTaskDescBosJgArm.init(a, &w->arm);
    *count = saved;
    JgArmJoint* j = &a->arms[0][0];
    ASSERT_NE(j->anim.anims.get(), nullptr);
    struct Case {
        u16 frame;
        s32 length;
    };
    // Frame 7 gives the same 26 pixels as frame 5: an index past the end of the lengths uses the
    // last one instead of reading beyond it.
    for (const Case& c : {Case{0, 24}, Case{3, 30}, Case{5, 26}, Case{7, 26}}) {
        AnimSetFrame(&j->anim, c.frame);
        EXPECT_EQ(BosJgArmSegmentLength(j), c.length) << c.frame;
    }
    // A header naming a picture past the frame table is refused: no joint animates.
    *reinterpret_cast<u16*>(uintptr_t(kBosJgJointHeader + 6)) = 9;
    gTaskDescBosJgArm.destroy(a);
    gTaskDescBosJgArm.init(a, &w->arm);
    *reinterpret_cast<u16*>(uintptr_t(kBosJgJointHeader + 6)) = 0;
    EXPECT_EQ(a->arms[0][0].anim.anims.get(), nullptr);
    // Without an animation the segment falls back to the length of frame 0.
    EXPECT_EQ(BosJgArmSegmentLength(&a->arms[0][0]), 24);
    // Nothing is compared after this; updating and drawing just have to get through with joints
    // that have no animation.
    Step(30);
    gTaskDescBosJgArm.draw(a);
}

TEST_F(BosJg, ItFallsAtZeroHitPointsAndTheShortShowRemovesItsParts) {
    // Undoes the start phase from the set-up, since here the whole battle runs and not the boss
    // alone.
    gBtlWork->phase = BTL_PHASE_IDLE;
    Damage(Hit()->hp);
    battle.battle.Step();
    EXPECT_EQ(s32(w->state), BOS_JG_STATE_DEFEATED);
    bool partsGone = false;
    for (int n = 0; n < 2000 && battle.HasTask("task_bos_jg"); n++) {
        battle.battle.Step();
        // The parts are looked up through their getters, which give null once they are gone. The
        // result is latched because the loop goes on until the boss's own task has ended.
        partsGone |= BosJgGetBody() == nullptr && BosJgGetTbl() == nullptr;
    }
    EXPECT_TRUE(partsGone);
    EXPECT_FALSE(battle.HasTask("task_bos_jg"));
}

TEST_F(BosJg, InTheCutSceneItStandsAtTheObjectWithoutTableOrHitObject) {
    gTaskDescBosJg.destroy(w);
    EvtObj obj{};
    obj.x = 200 * kPx, obj.y = 340 * kPx, obj.z = -10 * kPx;
    // The same task serves battle and cut scene. Given an event object, its init takes the
    // position from it and starts in the event's idle state.
    gTaskDescBosJg.init(w, &obj);
    EXPECT_EQ(s32(w->state), BOS_JG_STATE_EVENT_IDLE);
    EXPECT_EQ(w->baseX, 200 * kPx);
    EXPECT_EQ(w->baseZ, -10 * kPx);
    EXPECT_EQ(BosJgGetTbl(), nullptr);
    // Fetched only after the new init, as the arms from the battle went with the destroy above.
    JgArmWork* a = BosJgGetArm();
    ASSERT_NE(a, nullptr);
    const u8 swapped = a->clbSwapped;
    Step(30);
    EXPECT_EQ(s32(w->state), BOS_JG_STATE_EVENT_IDLE);
    // 30 frames are 15 updates for each arm, fewer than the 30 between swaps. Just the swap at
    // update 0 falls into them, so the field ends up flipped and not back where it was.
    EXPECT_NE(a->clbSwapped, swapped) << "it juggles";
    gTaskDescBosJg.draw(w);
}

}  // namespace
