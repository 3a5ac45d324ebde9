// The boss card: its flips, the random cycle, value requests steering it, the
// slide after an enemy card, and closing.
#include <gtest/gtest.h>

#include <cstdint>

#include "card/boss_card.h"
#include "card/card_battle.h"
#include "card/enemy_card.h"
#include "random.h"
#include "taskpool.h"

namespace {

// Drives the boss card without a battle or task pool. Bosscard_0 fills the work, and Step then
// calls whichever update function the task holds, one call a frame. Requests and the shown value
// are globals, so SetUp resets them, and the tests count frames until they change. A test that
// needs a card battle points gCardBattleState at a local state and sets it back to null before
// that state goes away.
struct BossCard : testing::Test {
    BossCardWork work{};
    Task task{};
    TaskUpdateFunc update = Bosscard_1;

    void SetUp() override {
        gCardBattleState = nullptr;
        ResetBossCardValue();
        // Seeded before Bosscard_0, so anything random from the setup on is the same in each run.
        SeedRandom(7);
        // The argument is the enemy list's index itself, carried in the pointer; it is not an
        // address.
        Bosscard_0(&work, reinterpret_cast<const void*>(uintptr_t(32)));
        task.update = Bosscard_1;
    }
    void Step(int n = 1) {
        // The function is fetched again for each frame, so a switch made during one update takes
        // effect in the next.
        for (int i = 0; i < n; i++) task.update.get()(&work, &task);
    }
    // A card sitting face on, waiting `delay` frames before its next random change.
    void Waiting(u8 delay) {
        work.flipTimer = 0;
        work.flipDelay = delay;
        // 256 is full width. With flipShrinking set, the next flip starts by narrowing.
        work.flipScale = 256;
        work.flipShrinking = 1;
    }
};

TEST_F(BossCard, StartsInTheRandomCycleSlidingInWithTheBossList) {
    EXPECT_EQ(gBossCardRequest, BOSS_CARD_REQUEST_RANDOM);
    EXPECT_EQ(work.cardIds.get(), gEnemyCardIds[32]);
    EXPECT_EQ(work.cardDef.get(), GetCardDef(u16(gEnemyCardIds[32][0])));
    EXPECT_EQ(work.x, 256);
    Step(8);
    EXPECT_EQ(work.x, 220) << "eight steps from the right edge to its place";
}

TEST_F(BossCard, BeforeTheFirstFlipTheShownValueIsTheNextEnemyCardIndex) {
    CardBattleState state{};
    gCardBattleState = &state;
    // Set up again now that a state exists, because the next enemy card index is stored there.
    Bosscard_0(&work, reinterpret_cast<const void*>(uintptr_t(33)));
    EXPECT_LT(state.nextEnemyCardIndex, gEnemyCardCounts[33]);
    EXPECT_EQ(GetBossCardShownValue(), state.nextEnemyCardIndex) << "not 0xFFFF";
    gCardBattleState = nullptr;
    EXPECT_EQ(GetBossCardShownValue(), 0) << "no card battle state";
}

TEST_F(BossCard, ARandomChangeComesAfterItsDelayAndTakesTenFrames) {
    Waiting(3);
    // Frames 1 to 3 wait, 4 to 7 narrow, 8 changes the value at width 2, and 9 to 13 widen: ten
    // frames of flip after the delay.
    Step(3);
    EXPECT_EQ(work.flipScale, 256) << "still waiting";
    Step(4);
    EXPECT_EQ(sBossCardValue, BOSS_CARD_NO_VALUE) << "narrowing";
    Step(1);
    EXPECT_EQ(work.flipScale, 2);
    EXPECT_GE(sBossCardValue, 1);
    EXPECT_LE(sBossCardValue, 9);
    EXPECT_EQ(sBossCardValue, gBossCardRequestValue);
    Step(5);
    EXPECT_EQ(work.flipScale, 256);
    EXPECT_EQ(work.flipTimer, 0);
    EXPECT_LT(work.flipDelay, 100);
    EXPECT_EQ(gBossCardRequest, BOSS_CARD_REQUEST_RANDOM) << "the cycle goes on";
}

TEST_F(BossCard, ValueRequestsFlipTowardTheirValue) {
    struct Case {
        const char* name;
        int randomFramesFirst;  // frames of a random change run before the request
        u8 value;
        int framesToShow;  // -1: the value is never shown
        int framesToEnd;
    };
    // A flip shows its value on frame 5 and ends on frame 10. A request takes over a running flip:
    // after 2 frames, 3 and 8 are left; after 6, the change has passed and only 4 remain.
    const Case cases[] = {
        {"from face on", 0, 6, 5, 10},
        {"while a random flip narrows", 2, 4, 3, 8},
        {"while a random flip widens", 6, 8, -1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run again for each case, since the request, the value and the work carry over from the
        // previous one.
        SetUp();
        Waiting(0);
        Step(c.randomFramesFirst);  // with no delay the flip starts on the first frame
        s16 before = sBossCardValue;
        // If the value is already shown, the next one is used, wrapping within 1 to 9: 4 gives 5
        // and 9 gives 1. Otherwise shownAt would be 1 whatever the flip does.
        u8 value = before == c.value ? u8(c.value % 9 + 1) : c.value;  // a value not shown yet
        RequestBossCardValue(value);
        int shownAt = -1, endedAt = -1;
        for (int f = 1; f <= 12 && endedAt < 0; f++) {
            Step();
            if (shownAt < 0 && sBossCardValue == value) shownAt = f;
            if (gBossCardRequest == BOSS_CARD_REQUEST_NONE) endedAt = f;
        }
        EXPECT_EQ(shownAt, c.framesToShow);
        EXPECT_EQ(endedAt, c.framesToEnd);
        if (c.framesToShow < 0) {
            EXPECT_NE(sBossCardValue, value);
        }
    }
}

TEST_F(BossCard, AValueAlreadyShownStillFlipsTenFrames) {
    RequestBossCardValue(5);
    Step(10);
    ASSERT_EQ(gBossCardRequest, BOSS_CARD_REQUEST_NONE);
    RequestBossCardValue(5);
    Step(9);
    EXPECT_EQ(gBossCardRequest, BOSS_CARD_REQUEST_VALUE);
    Step(1);
    EXPECT_EQ(gBossCardRequest, BOSS_CARD_REQUEST_NONE);
    EXPECT_EQ(GetBossCardValue(), 5);
    // Longer than any random delay (below 100) plus a flip of 10 frames, so a cycle still running
    // would have changed the value.
    Step(200);
    EXPECT_EQ(GetBossCardValue(), 5) << "the value stays until the next request";
}

TEST_F(BossCard, AnEnemyCardSlidesItInAgain) {
    CardBattleState state{};
    gCardBattleState = &state;
    Step(8);
    state.enemyCardUsed = 1;
    Step(1);
    // The card clears the flag when it handles it, so one enemy card causes one slide. The slide
    // takes eight frames again, 1 + 7.
    EXPECT_EQ(state.enemyCardUsed, 0);
    EXPECT_GT(work.x, 220);
    Step(7);
    EXPECT_EQ(work.x, 220);
    gCardBattleState = nullptr;
}

TEST_F(BossCard, AfterCloseItSlidesOutAndHandlesNoRequest) {
    Step(8);
    RequestBossCardClose();
    Step(1);
    EXPECT_EQ(task.update.get(), BosscardSlideOut);
    // Requested only after the close has switched the update function; the slide-out leaves the
    // request pending.
    RequestBossCardValue(3);
    Step(20);
    EXPECT_EQ(work.x, 256);
    EXPECT_EQ(gBossCardRequest, BOSS_CARD_REQUEST_VALUE) << "left unhandled";
    EXPECT_NE(sBossCardValue, 3);
}

}  // namespace
