// The tutorial battles: both lessons run their scripts to the end request
// with scripted input, opening each control only in its steps; the message
// and wait timings; the practice steps' counting.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "btl/btl_effect.h"
#include "btl/btl_tutorial.h"
#include "btl/btl_work.h"
#include "btl_cards.h"
#include "btl_cart.h"
#include "btl_fixture.h"
#include "child_process.h"
#include "frame_wait.h"
#include "card/card_battle.h"
#include "card/card_request.h"
#include "gba/io_reg.h"
#include "msg/msgwin.h"
#include "random.h"
#include "temp_dir.h"

namespace {

constexpr u64 kLocks[] = {BTL_FLAG_TUTORIAL_LOCK_ACTOR, BTL_FLAG_TUTORIAL_LOCK_USE,      BTL_FLAG_TUTORIAL_LOCK_SELECT,
                          BTL_FLAG_TUTORIAL_LOCK_STOCK, BTL_FLAG_TUTORIAL_LOCK_LIST,     BTL_FLAG_TUTORIAL_LOCK_JUMP,
                          BTL_FLAG_TUTORIAL_LOCK_DODGE, BTL_FLAG_TUTORIAL_LOCK_STOCK_USE};
const char* const kLockNames[] = {"actor", "use", "select", "stock", "list", "jump", "dodge", "stock use"};

struct Tutorial : testing::Test {
    BattleStepper battle;
    u16 keys = 0;
    int frame = 0;
    // The locks that were ever open during each step, by lock name.
    std::map<u32, std::vector<std::string>> openIn;
    std::vector<u32> steps;  // the script steps in the order entered

    void Begin(u32 id) {
        battle.withFades = true;
        battle.Begin(id);
        battle.Step();
    }
    void TearDown() override {
        if (gBtlWork) battle.End();
    }
    TutorialWork* Work() {
        for (Task* t = static_cast<Task*>(ListPoolFirst(&BtlPool(BTL_POOL_HUD)->head)); t;
             t = static_cast<Task*>(ListPoolNext(&t->node)))
            if (t->desc.get() == &gTaskDescTutorial) return static_cast<TutorialWork*>(t->work.get());
        return nullptr;
    }
    void Frame(u16 held) {
        FeedKeys(held);
        battle.Step();
        frame++;
        Record();
    }
    void Record() {
        TutorialWork* w = Work();
        if (!w || w->state < TUTORIAL_STATE_SAY_FRIENDS_ARE_CARDS) return;
        if (steps.empty() || steps.back() != w->state) steps.push_back(w->state);
        for (size_t i = 0; i < 8; i++) {
            if (gBtlWork->flags & kLocks[i]) continue;
            auto& names = openIn[w->state];
            if (std::find(names.begin(), names.end(), kLockNames[i]) == names.end()) names.push_back(kLockNames[i]);
        }
    }
    // A few frames of a card action as the playable actor would run it.
    void CardAction() {
        gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
        Frame(0);
        Frame(0);
        gBtlWork->flags &= ~BTL_FLAG_PLAYER_CARD_ACTION;
        Frame(0);
    }
    // What the player does in each step: read lines with A, and do what the
    // instructions ask. The other subsystems' signals are set as their owners
    // set them.
    void Play(TutorialWork* w) {
        u32 s = w->state;
        bool open = w->timer > 10;
        if (s == TUTORIAL_STATE_MESSAGE) {
            Frame(frame % 2 ? A_BUTTON : 0);  // read the line through
        } else if (s == TUTORIAL_STATE_PICK_UP_FRIEND_CARD && open) {
            gBtlWork->flags |= BTL_FLAG_TUTORIAL_CARD_USED;
            Frame(0);
        } else if ((s == TUTORIAL_STATE_USE_FRIEND_CARD || s == TUTORIAL_STATE_USE_THREE_CARDS ||
                    s == TUTORIAL_STATE_PRACTICE_BREAKS || s == TUTORIAL_STATE_USE_STOCK) &&
                   open) {
            CardAction();
        } else if (s == TUTORIAL_STATE_JUMP_AND_DODGE && open) {
            gBtlWork->flags |= BTL_FLAG_TUTORIAL_JUMPED | BTL_FLAG_TUTORIAL_DODGED;
            Frame(0);
        } else if (s == TUTORIAL_STATE_USE_UP_CARDS && open) {
            Frame(frame % 2 ? A_BUTTON : 0);  // cards are played until the reload card shows
        } else if (s == TUTORIAL_STATE_RELOAD && open && IsKeldanReloadCardSelected()) {
            Frame(A_BUTTON);  // A held charges the reload card, which then deals the list
        } else if (s == TUTORIAL_STATE_CYCLE_CARDS && open) {
            Frame(frame % 12 == 0 ? L_BUTTON : 0);
        } else if (s == TUTORIAL_STATE_SWITCH_CATEGORY && open) {
            Frame(frame % 2 ? SELECT_BUTTON : 0);
        } else if (s == TUTORIAL_STATE_STOCK_CARDS && open) {
            gCardBattleState->keldanStockCount = w->timer < 14 ? 1 : 3;  // one stocked card, then three
            Frame(0);
        } else if (s == TUTORIAL_STATE_SAY_CARDS_ON_TOP && w->timer == 0 && IsKeldanReloadCardSelected()) {
            // The picked-up friend card is not added here (its owner is built
            // elsewhere), so the previous card was the reload card: show the
            // first card again, as the lesson expects.
            RequestKeldanNextCard();
            Frame(0);
        } else {
            Frame(0);
        }
    }
    // Plays until the battle asks to end; false when it does not within the limit.
    bool RunLesson(int limit = 20000) {
        while (frame < limit) {
            TutorialWork* w = Work();
            if (!w) return false;
            if (gBtlWork->flags & BTL_FLAG_END_REQUESTED) return true;
            Play(w);
        }
        return false;
    }
};

using Names = std::vector<std::string>;

TEST_F(Tutorial, TheRobedTutorsLessonRunsToTheEndOpeningEachControlInItsSteps) {
    Begin(178);
    ASSERT_TRUE(RunLesson()) << "stuck in step " << Work()->state << ", reload card selected "
                             << int(IsKeldanReloadCardSelected());
    const std::vector<u32> order = {5,  6,  7,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                    25, 26, 27, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};
    EXPECT_EQ(steps, order);
    // Once freed the actor stays free, and jumping and dodging from step 18.
    const std::map<u32, Names> expected = {
        {10, {"actor"}},
        {14, {"actor", "use"}},
        {18, {"actor", "jump", "dodge"}},
        {21, {"actor", "use", "jump", "dodge"}},
        {26, {"actor", "use", "jump", "dodge"}},
        {31, {"actor", "use", "jump", "dodge"}},
        {35, {"actor", "select", "jump", "dodge"}},
        {39, {"actor", "list", "jump", "dodge"}},
    };
    for (u32 step : order) {
        Names want;
        if (step > 10) want = {"actor"};
        if (step > 18) want = {"actor", "jump", "dodge"};
        if (expected.count(step)) want = expected.at(step);
        Names got = openIn[step];
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << "step " << step;
    }
    Frame(0);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_END_REQUESTED) << "the last step asks every frame";
}

TEST_F(Tutorial, ArdwynsLessonRunsToTheEndOpeningEachControlInItsSteps) {
    Begin(180);
    ASSERT_TRUE(RunLesson()) << "stuck in step " << Work()->state << ", stocked " << int(GetKeldanStockCount());
    std::vector<u32> order;
    for (u32 s = 43; s <= 64; s++) order.push_back(s);
    order.erase(order.begin());  // 43 is entered from the opening wait before any frame records it
    EXPECT_EQ(std::vector<u32>(steps.begin() + (steps.front() == 43), steps.end()), order);
    for (u32 step : order) {
        Names want;
        if (step >= 45) want = {"actor", "jump", "dodge"};
        if (step == 45) want = {"actor", "use", "jump", "dodge"};
        if (step == 57) want.push_back("stock");
        if (step == 60) want.push_back("stock use");
        Names got = openIn[step];
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << "step " << step;
    }
}

TEST_F(Tutorial, WaitsAndMessageDelaysLastTheirFrames) {
    Begin(178);
    TutorialWork* w = Work();
    ASSERT_TRUE(w);
    // The opening wait of 120 keeps state 0 for 122 frames, counting the
    // frame of the battle's first step.
    const int waited = 1 + RunFramesWhile([&] { return w->state == TUTORIAL_STATE_WAIT; }, [&] { Frame(0); }, 300,
                                          "in the opening wait");
    EXPECT_EQ(waited, 122);
    EXPECT_EQ(w->state, TUTORIAL_STATE_SAY_FRIENDS_ARE_CARDS);
    Frame(0);
    EXPECT_EQ(w->state, TUTORIAL_STATE_MESSAGE_DELAY);
    EXPECT_EQ(w->message, CARD_MSG_ROBE_TUTORIAL_00);
    const int delayed = RunFramesWhile([&] { return w->state == TUTORIAL_STATE_MESSAGE_DELAY; },
                                       [&] {
                                           Frame(0);
                                           EXPECT_EQ(gBtlWork->hitStop, 7)
                                               << "set to 8 before the actors' turn, which it skips";
                                       },
                                       100, "in the message delay");
    EXPECT_EQ(delayed, 22);
    EXPECT_EQ(w->state, TUTORIAL_STATE_MESSAGE);
}

TEST_F(Tutorial, ALineWaitsForTheBackgroundEffectToEnd) {
    Begin(178);
    TutorialWork* w = Work();
    RunFramesWhile([&] { return w->state != TUTORIAL_STATE_MESSAGE; }, [&] { Frame(0); }, 400,
                   "short of the first line");
    BgFxStartExplosion(256 << 8, 380 << 8, 0);
    ASSERT_TRUE(BgFxIsActive());
    int frames = 0;
    while (BgFxIsActive() && frames < 200) {
        EXPECT_FALSE(IsMessageWindowOpen());
        EXPECT_EQ(w->timer, 0);
        Frame(0), frames++;
    }
    Frame(0);
    EXPECT_TRUE(IsMessageWindowOpen());
}

// Step 35: new presses of L or R count, ten frames apart at least.
TEST_F(Tutorial, CyclingCountsPressesNotHoldsWithACooldown) {
    Begin(178);
    TutorialWork* w = Work();
    w->state = TUTORIAL_STATE_CYCLE_CARDS;
    w->timer = 0;
    struct Case {
        const char* name;
        std::vector<u16> keys;
        s16 count;
    };
    const u16 L = L_BUTTON, R = R_BUTTON, LR = L_BUTTON | R_BUTTON;
    const std::vector<Case> cases = {
        {"held for 30 frames", std::vector<u16>(30, L), 1},
        {"both in one frame", {LR, 0}, 1},
        {"again within 10 frames", {L, 0, 0, 0, 0, 0, R}, 1},
        {"again after 10 frames", {L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, R}, 2},
    };
    for (const Case& c : cases) {
        w->state = TUTORIAL_STATE_CYCLE_CARDS;
        w->timer = 0;
        for (int i = 0; i < 12; i++) Frame(0);  // the cooldown runs out, the count is reset on entry
        w->timer = 0;
        w->count = 0;
        w->inputCooldown = 0;
        for (u16 k : c.keys) Frame(k);
        EXPECT_EQ(w->count, c.count) << c.name;
    }
}

TEST_F(Tutorial, StockingClosesTheInstructionAtTheFirstCardAndEndsAtThree) {
    Begin(180);
    TutorialWork* w = Work();
    while (w->state != TUTORIAL_STATE_STOCK_CARDS && frame < 20000) Play(w);
    ASSERT_EQ(w->state, TUTORIAL_STATE_STOCK_CARDS);
    ASSERT_TRUE(IsMessageWindowOpen());
    for (int i = 0; i < 12; i++) Frame(0);
    gCardBattleState->keldanStockCount = 1;
    Frame(0);
    Frame(0);
    EXPECT_FALSE(IsMessageWindowOpen()) << "closed at the first stocked card";
    EXPECT_EQ(w->state, TUTORIAL_STATE_STOCK_CARDS);
    gCardBattleState->keldanStockCount = 3;
    Frame(0);
    EXPECT_EQ(w->state, TUTORIAL_STATE_SAY_STOCK_SUM);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_TUTORIAL_LOCK_STOCK);
}

TEST_F(Tutorial, EveryTutorialBattleDrawsTheSameNumbersAndTheSeedIsFreedAfter) {
    std::vector<u16> draws[2];
    for (int i = 0; i < 2; i++) {
        SeedRandom(1234 + i);
        Begin(i == 0 ? 178 : 181);
        for (int n = 0; n < 4; n++) draws[i].push_back(GetRandom());
        battle.End();
    }
    EXPECT_EQ(draws[0], draws[1]);
    SeedRandom(2);
    u16 afterTwo = GetRandom();
    Begin(178);
    battle.End();
    EXPECT_NE(GetRandom(), afterTwo) << "after the battle the seed comes from the frame counter";
}

// Whole program: battle 178 reads its lines with A and reaches the pick-up
// step, where the friend card dropped in step 6 is waited for.
TEST(TutorialRun, TheFirstTutorialBattleTeachesUpToThePickUpWithScriptedKeys) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    std::string keys;
    for (int f = 200; f < 1400; f += 8) keys += std::to_string(f) + "-" + std::to_string(f + 1) + ":A,";
    o.env["TAVRO_MODE"] = "10:mode_battle:178";
    o.env["TAVRO_KEYS"] = keys + "0";
    o.env["TAVRO_TRACE_BATTLE"] = "1";
    o.env["TAVRO_QUIT"] = "1500";
    o.timeoutSeconds = 90;
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    size_t at = 0;
    for (const char* step :
         {"tutorial step 5\n", "tutorial step 6\n", "tutorial step 7\n", "tutorial step 9\n", "tutorial step 10\n"}) {
        at = r.stderrText.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << r.stderrText;
    }
    for (const char* bad : {"FATAL", "error", "battle:", "could not", "no memory", "anim:", "sprite:", "msgwin:"})
        EXPECT_EQ(r.stderrText.find(bad), std::string::npos) << bad << "\n" << r.stderrText;
}

}  // namespace
