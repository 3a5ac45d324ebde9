// The tutorial opponents: they never move, the blade opponent's poses follow
// the lesson's cue, it answers the player's card once both counter flags hold
// and puts the player's learned combinations away for its battle.
#include <gtest/gtest.h>

#include <string>

#include "asset_addresses.h"
#include "bos/bos.h"
#include "bos/hum_tutor.h"
#include "bos_fixture.h"
#include "game_state.h"

namespace {

struct HumTutor : testing::Test {
    HumBattle hum;
    void TearDown() override { hum.End(); }
    const char* task = "task_hum_ardwyn";
    // The opponent's own frames: the lesson's lines hold the actors with
    // hit-stop, so the tests run the task's update themselves.
    void Step(int frames = 1) {
        for (int f = 0; f < frames; f++) {
            Task* t = nullptr;
            const TaskPool* p = BtlPool(BTL_POOL_ACTORS);
            for (Task* i = static_cast<Task*>(ListPoolFirst(&p->head)); i;
                 i = static_cast<Task*>(ListPoolNext(&i->node)))
                if (std::string(GetTaskName(i)) == task) t = i;
            ASSERT_NE(t, nullptr);
            t->desc->update(t->work, t);
        }
    }
};

TEST_F(HumTutor, NeitherOpponentIsEverMoved) {
    struct Case {
        u32 battle;
        const char* task;
    };
    for (const Case& c : {Case{178, "task_hum_robe"}, Case{179, "task_hum_ardwyn"}}) {
        SCOPED_TRACE(c.task);
        task = c.task;
        hum.battle.Begin(c.battle);
        HumWork* w = static_cast<HumWork*>(hum.TaskWork(c.task));
        ASSERT_NE(w, nullptr);
        Step(110);
        BtlObj* b = &w->actor;
        const s32 x = b->x, y = b->y, z = b->z;
        EXPECT_EQ(x, 320 << 8);
        EXPECT_EQ(y, 385 << 8);
        // Knock-back, gravity's fall and a body standing on it.
        b->angle = 64;
        b->knockbackSpeed = 1024;
        b->knockbackLift = 512;
        HumApplyReaction(w, BTL_REACTION_HURT);
        hum.battle.AddBody(x, y);
        hum.battle.Step(3);
        Step(6);
        HumApplyReaction(w, BTL_REACTION_GRAVITY);
        Step(12);
        EXPECT_EQ(b->x, x);
        EXPECT_EQ(b->y, y);
        EXPECT_EQ(b->z, z);
        hum.End();
    }
}

TEST_F(HumTutor, TheBladeOpponentsPosesFollowTheCue) {
    hum.battle.Begin(179);
    ArdwynWork* w = static_cast<ArdwynWork*>(hum.TaskWork("task_hum_ardwyn"));
    ASSERT_NE(w, nullptr);
    Step(110);
    ASSERT_EQ(w->h.state, HUM_STATE_IDLE);
    gBtlWork->flags |= BTL_FLAG_TUTORIAL_CARD_USED;
    Step();
    EXPECT_EQ(w->gunbladeRaised, 1);
    EXPECT_EQ(w->h.anim.animId, 1) << "raising";
    Step(60);
    EXPECT_EQ(w->h.anim.animId, 3) << "held while the cue stays";
    gBtlWork->flags &= ~BTL_FLAG_TUTORIAL_CARD_USED;
    Step();
    EXPECT_EQ(w->gunbladeRaised, 0);
    EXPECT_EQ(w->h.anim.animId, 2) << "lowered";
    Step(120);
    EXPECT_EQ(w->h.anim.animId, 0) << "then the stand";
}

// Each opponent's body frames are its own set's, never another character's.
TEST_F(HumTutor, EachOpponentDrawsFramesOfItsOwnSet) {
    struct Case {
        u32 battle;
        const char* task;
        AssetId gfx;
        u32 frames;
    };
    for (const Case& c : {Case{178, "task_hum_robe", ASSET_HUM_ROBE_ANIM_GFX, 12},
                          Case{179, "task_hum_ardwyn", ASSET_HUM_ARDWYN_ANIM_GFX, 28}}) {
        SCOPED_TRACE(c.task);
        task = c.task;
        hum.battle.Begin(c.battle);
        HumWork* w = static_cast<HumWork*>(hum.TaskWork(c.task));
        ASSERT_NE(w, nullptr);
        for (int f = 0; f < 40; f++) {
            Step();
            const u32* table = reinterpret_cast<const u32*>(uintptr_t(AssetAddr(c.gfx)));
            bool own = false;
            for (u32 i = 0; i < c.frames; i++) own = own || uintptr_t(w->gfx.get()) == table[i];
            ASSERT_TRUE(own) << "frame " << f;
        }
        hum.End();
    }
}

TEST_F(HumTutor, TheBladeOpponentAnswersElevenFramesAfterBothCounterFlagsAndHoldsItsCardAction) {
    hum.battle.Begin(179);
    ArdwynWork* w = static_cast<ArdwynWork*>(hum.TaskWork("task_hum_ardwyn"));
    ASSERT_NE(w, nullptr);
    Step(110);
    // One flag alone is not the rule.
    gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
    Step(20);
    EXPECT_EQ(w->h.state, HUM_STATE_IDLE);
    gBtlWork->flags |= BTL_FLAG_BONUS_CONDITION;
    Step();
    ASSERT_EQ(w->h.state, HUM_ARDWYN_STATE_COUNTER);
    int frames = 0;
    while (w->h.state == HUM_ARDWYN_STATE_COUNTER && frames < 40) {
        gBtlWork->dorranKeys = 0;
        Step();
        frames++;
    }
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(gBtlWork->dorranKeys & DORRAN_KEY_USE_CARD, DORRAN_KEY_USE_CARD);
    gBtlWork->flags &= ~(BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_BONUS_CONDITION);
    gBtlWork->dorranKeys = 0;
    // Its card action: 81 frames, then idle.
    HumSetState(&w->h, HUM_ARDWYN_STATE_CARD_ACTION);
    frames = 0;
    while (w->h.state == HUM_ARDWYN_STATE_CARD_ACTION && frames < 200) {
        Step();
        frames++;
    }
    EXPECT_EQ(frames, 81);
    EXPECT_EQ(w->h.state, HUM_STATE_IDLE);
}

TEST_F(HumTutor, TheLearnedCombinationsAreClearedForTheBattleAndComeBack) {
    hum.Begin(162);  // a battle without a blade opponent of its own
    PlayerProgression* p = &gGameState.progression;
    p->learnedStocks = 0x12345;
    p->learnedStocks2 = 0x6789AB;
    Task* t = TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescHumArdwyn, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(p->learnedStocks, 0u);
    EXPECT_EQ(p->learnedStocks2, 0u);
    hum.battle.Step(5);
    EXPECT_EQ(p->learnedStocks, 0u);
    hum.End();  // the battle ends with the opponent still standing
    EXPECT_EQ(p->learnedStocks, 0x12345u);
    EXPECT_EQ(p->learnedStocks2, 0x6789ABu);
}

}  // namespace
