// The armour boss: its angle functions, the walk's step count, and in a
// running battle 148 the state requests, the attack choice, a limb's loss and
// the gimmick.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bos/bos.h"
#include "bos/bos_ga.h"
#include "bos_fixture.h"
#include "btl/btl_phase.h"

namespace {

constexpr s32 kPx = 256;

TEST(BosGaAngle, AtanFollowsTheTangentTable) {
    struct Case {
        s32 ratio;
        u16 angle;
    };
    for (const Case& c :
         {Case{0, 0}, Case{5, 0}, Case{6, 1}, Case{11, 1}, Case{12, 2}, Case{128, 19}, Case{255, 31}, Case{256, 32}}) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(BosGaAtan(c.ratio), c.angle);
    }
}

TEST(BosGaAngle, DirectionsCoverAllFourQuadrants) {
    struct Case {
        s32 dx, dy;
        u32 angle;
    };
    // 0 points to -y, 64 to +x, 128 to +y, 192 to -x.
    for (const Case& c :
         {Case{0, 0, 0}, Case{0, -100, 0}, Case{100, 0, 64}, Case{0, 100, 128}, Case{-100, 0, 192}, Case{100, 100, 96},
          Case{100, -100, 32}, Case{-100, 100, 160}, Case{-100, -100, 224}, Case{100, 10, 68}, Case{-10, -100, 252}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        EXPECT_EQ(BosGaGetAngle(1000, 2000, 1000 + c.dx * kPx, 2000 + c.dy * kPx), c.angle);
    }
}

TEST(BosGaWalk, StepsGrowWithTheSquareOfTheDistanceWithoutOverflow) {
    struct Case {
        s32 px, q;
    };
    // Two steps under 70 px, four at 100 px, and a long walk stays finite.
    for (const Case& c : {Case{0, 0}, Case{69, 0}, Case{70, 1}, Case{100, 2}, Case{250, 12}, Case{400, 32}}) {
        SCOPED_TRACE(c.px);
        EXPECT_EQ(BosGaWalkSteps(c.px * kPx, 0), c.q);
        EXPECT_EQ(BosGaWalkSteps(0, -c.px * kPx), c.q);
    }
}

struct BosGa : testing::Test {
    HumBattle battle;
    GaWork* w = nullptr;
    void SetUp() override {
        battle.Begin(148);
        w = static_cast<GaWork*>(battle.TaskWork("task_bos_ga"));
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override { battle.End(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; i++) gTaskDescBosGa.update(w, nullptr);
    }
    GaEntryWork* Part(u32 i) { return &w->entries[i]; }
    void PlacePlayer(s32 x, s32 y) {
        BtlObj* p = gBtlWork->actor;
        p->x = p->prevX = x * kPx;
        p->y = p->prevY = y * kPx;
    }
    // Runs frames until the state is `state` (at most n); true when it got there.
    bool StepUntil(s32 state, int n = 200) {
        for (int i = 0; i < n; i++) {
            if (w->state == state && w->statePhase == BOS_GA_PHASE_UPDATE) return true;
            Step();
        }
        return w->state == state;
    }
    void CardAction() { Part(BOS_GA_PART_TORSO)->actor.flags |= BTLOBJ_FLAG_CARD_ACTION_PENDING; }
};

TEST_F(BosGa, AStateChangeTakesAnExitAndAnEnterFrameAndNeverReplacesADefeat) {
    ASSERT_EQ(w->state, BOS_GA_STATE_IDLE);
    BosGaRequestState(w, BOS_GA_STATE_GIMMICK);
    Step();  // exit
    EXPECT_EQ(w->state, BOS_GA_STATE_GIMMICK);
    EXPECT_EQ(w->statePhase, u32(BOS_GA_PHASE_ENTER));
    Step();  // enter
    EXPECT_EQ(w->statePhase, u32(BOS_GA_PHASE_UPDATE));
    BosGaRequestState(w, BOS_GA_STATE_DEFEATED);
    BosGaRequestState(w, BOS_GA_STATE_IDLE);
    EXPECT_EQ(w->nextState, BOS_GA_STATE_DEFEATED);
}

TEST_F(BosGa, TheTorsoAndHeadStartUnhittableAndOnlyTheTorsoAsksForCards) {
    for (u32 i = 0; i < BOS_GA_PART_COUNT; i++) {
        SCOPED_TRACE(i);
        const BtlObj& a = Part(i)->actor;
        EXPECT_EQ(bool(a.flags & BTLOBJ_FLAG_UNHITTABLE), i <= BOS_GA_PART_HEAD);
        EXPECT_EQ(bool(a.flags & BTLOBJ_FLAG_NEVER_USES_CARDS), i != BOS_GA_PART_TORSO);
        EXPECT_NE(Part(i)->gfx.get(), nullptr) << "its animation read from the cartridge";
    }
    EXPECT_EQ(gBtlWork->bossX, 226 * kPx);
}

TEST_F(BosGa, TheCardActionPicksAFamilyAndFallsBackWhenAPairIsGone) {
    struct Case {
        bool handsGone, feetGone;
        s32 toggle;
        s32 playerX;  // px; the boss faces left at 226 px
        std::vector<s32> allowed;
    };
    const std::vector<Case> cases = {
        {true, false, 1, 100, {BOS_GA_STATE_STOMP}},
        {true, false, 0, 100, {BOS_GA_STATE_JUMP}},
        {false, true, 0, 100, {BOS_GA_STATE_THRUST}},  // the player on its facing side
        {false, true, 0, 250, {BOS_GA_STATE_ORBIT}},
        {true, true, 0, 100, {BOS_GA_STATE_BODY_CHASE, BOS_GA_STATE_BODY_DASH, BOS_GA_STATE_BODY_JUMP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.handsGone << c.feetGone << c.toggle << " " << c.playerX);
        w->state = w->nextState = BOS_GA_STATE_IDLE;
        w->flags = 0;
        w->attackToggle = c.toggle;
        for (u32 i = BOS_GA_PART_NEAR_HAND; i < BOS_GA_PART_COUNT; i++) {
            bool gone = i < BOS_GA_PART_NEAR_FOOT ? c.handsGone : c.feetGone;
            Part(i)->flags = u16(gone ? Part(i)->flags | GA_ENTRY_FLAG_DESTROYED
                                      : Part(i)->flags & ~GA_ENTRY_FLAG_DESTROYED);
        }
        PlacePlayer(c.playerX, 350);
        CardAction();
        Step();
        bool ok = false;
        for (s32 s : c.allowed) ok |= w->state == s;
        EXPECT_TRUE(ok) << "chose " << w->state;
    }
}

TEST_F(BosGa, ALostLimbIsReleasedAFrameLaterAndTheLastOneOpensTheTorso) {
    BtlObj* torso = &Part(BOS_GA_PART_TORSO)->actor;
    for (u32 i = BOS_GA_PART_NEAR_HAND; i < BOS_GA_PART_COUNT; i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(torso->flags & BTLOBJ_FLAG_UNHITTABLE);
        BtlObj* a = &Part(i)->actor;
        a->damage = a->hp;
        a->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
        Step();
        EXPECT_EQ(Part(i)->mode, BOS_GA_ENTRY_MODE_DESTROYED);
        EXPECT_FALSE(Part(i)->flags & GA_ENTRY_FLAG_RELEASED);
        // The burst waits for the battle's effect slot, which whole frames free.
        for (int n = 0; n < 600 && !(Part(i)->flags & GA_ENTRY_FLAG_RELEASED); n++) battle.battle.Step();
        EXPECT_TRUE(Part(i)->flags & GA_ENTRY_FLAG_RELEASED);
    }
    EXPECT_FALSE(torso->flags & BTLOBJ_FLAG_UNHITTABLE);
}

TEST_F(BosGa, TheGimmickScattersThePartsFor300FramesAndTheyComeBack) {
    gBtlWork->phase = BTL_PHASE_START;  // no card or walk meanwhile
    BosGaRequestState(w, BOS_GA_STATE_GIMMICK);
    ASSERT_TRUE(StepUntil(BOS_GA_STATE_GIMMICK, 5));
    for (u32 i = 0; i < BOS_GA_PART_COUNT; i++) EXPECT_EQ(Part(i)->mode, BOS_GA_ENTRY_MODE_FALL);
    // A card break meanwhile neither drops a card nor interrupts it.
    Part(BOS_GA_PART_TORSO)->actor.flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
    Step(290);
    EXPECT_EQ(w->state, BOS_GA_STATE_GIMMICK);
    Step(20);
    EXPECT_EQ(w->state, BOS_GA_STATE_IDLE);
    for (u32 i = 0; i < BOS_GA_PART_COUNT; i++) EXPECT_EQ(Part(i)->mode, BOS_GA_ENTRY_MODE_FOLLOW);
}

TEST_F(BosGa, AStompStampsFiveTimesThenMarchesAtThePlayer) {
    gBtlWork->phase = BTL_PHASE_START;
    PlacePlayer(120, 350);
    BosGaRequestState(w, BOS_GA_STATE_STOMP);
    ASSERT_TRUE(StepUntil(BOS_GA_STATE_STOMP, 5));
    int frames = 0;
    while (w->step == 0 && frames < 200) Step(), frames++;
    EXPECT_EQ(frames, 10 + 20 + 20 + 20 + 10);
    s32 x0 = Part(BOS_GA_PART_NEAR_FOOT)->baseX;
    for (int n = 0; n < 200 && w->step < 4; n++) Step();
    EXPECT_LT(Part(BOS_GA_PART_NEAR_FOOT)->baseX, x0) << "the march goes toward the player";
    EXPECT_TRUE(StepUntil(BOS_GA_STATE_IDLE, 300));
}

TEST_F(BosGa, AWalkOf100PxTakesFourStepsAndOneUnder70PxTwo) {
    gBtlWork->phase = BTL_PHASE_START;
    struct Case {
        s32 playerX;  // px; the target is 40 px on the near side of the player
        std::vector<int> steps;
    };
    // The torso's home is at 226 px.
    for (const Case& c : {Case{86, {15, 30, 30, 15}}, Case{150, {15, 15}}}) {
        SCOPED_TRACE(c.playerX);
        w->attackToggle = 0;
        gBtlWork->bossX = 226 * kPx;
        gBtlWork->bossY = 350 * kPx;
        PlacePlayer(c.playerX, 350);
        BosGaRequestState(w, BOS_GA_STATE_WALK);
        ASSERT_TRUE(StepUntil(BOS_GA_STATE_WALK, 5));
        std::vector<int> steps;
        int frames = 0;
        s16 left = w->stepsLeft;
        while (w->state == BOS_GA_STATE_WALK && frames < 400) {
            Step();
            frames++;
            if (w->stepsLeft != left) steps.push_back(frames), frames = 0, left = w->stepsLeft;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(w->state, BOS_GA_STATE_IDLE);
    }
}

TEST_F(BosGa, TheAssemblySettlesAfterTheFivePartsHaveGlidedHome) {
    gTaskDescBosGa.destroy(w);
    gTaskDescBosGa.init(w, reinterpret_cast<const void*>(uintptr_t(1)));
    ASSERT_EQ(w->state, BOS_GA_STATE_ASSEMBLE);
    for (int n = 0; n < 600 && w->step < 3; n++) Step();
    ASSERT_EQ(w->step, 3) << "SETTLE";
    for (u32 i = 0; i < BOS_GA_PART_COUNT; i++) {
        if (i != BOS_GA_PART_HEAD) {
            EXPECT_EQ(Part(i)->counter, -1) << i;
        }
    }
    for (int n = 0; n < 600 && w->step < 6; n++) Step();
    EXPECT_EQ(w->step, 6) << "DONE";
    EXPECT_EQ(gBtlWork->bossZ, 0);
    EXPECT_NEAR(Part(BOS_GA_PART_HEAD)->baseZ, -0x6200, 0x100);
    EXPECT_EQ(w->state, BOS_GA_STATE_ASSEMBLE) << "it waits assembled";
}

TEST_F(BosGa, APartWithABadAnimationTableIsLeftUndrawnAndStillFights) {
    struct Case {
        u32 address, value;  // a word of the torso's tables
    };
    gBtlWork->phase = BTL_PHASE_START;  // it stays idle
    // A frame table entry outside game data; a header whose frame names a sprite past the table.
    for (const Case& c : {Case{0x09F85100, 0x00000010}, Case{0x09F85120, 0x09F85100 - 2}}) {
        SCOPED_TRACE(c.address);
        u32* word = reinterpret_cast<u32*>(uintptr_t(c.address));
        const u32 saved = *word;
        *word = c.value;
        gTaskDescBosGa.destroy(w);
        gTaskDescBosGa.init(w, nullptr);
        *word = saved;
        EXPECT_EQ(Part(BOS_GA_PART_TORSO)->gfx.get(), nullptr);
        EXPECT_NE(Part(BOS_GA_PART_HEAD)->gfx.get(), nullptr);
        Step(30);
        gTaskDescBosGa.draw(w);
        EXPECT_EQ(w->state, BOS_GA_STATE_IDLE);
    }
}

}  // namespace
