// The swordsman in a running battle: his move table on the ground and in the
// air, the air attack's timing, the three strikes and the fall after them,
// the double slash's wait for the ground and the evasive jump's odds.
#include <gtest/gtest.h>

#include <vector>

#include "bos/bos.h"
#include "bos/hum_ravik.h"
#include "bos_defs.h"
#include "bos_fixture.h"
#include "btl_recorders.h"
#include "card/card_request.h"
#include "card/card_sleight.h"
#include "hum_boss_fixture.h"

namespace {

// The boss and the player are placed at chosen spots, then the boss task's update is called
// directly, one call to a frame, and the outcome is read back through `w`, `h` and the battle
// globals. The loops carry a frame cap, so a state that never ends fails an expectation instead of
// hanging. Positions are fixed point, 256 units to a pixel, and a negative z is above the ground.
constexpr s32 kPx = 256;

struct HumRavik : HumBossTest<RavikWork> {
    void SetUp() override { Begin(159, "task_hum_ravik"); }
    HumRavik() { placing = {FACING_AS_IS, true, BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_PLAYER_AIRBORNE, 0}; }
    void Step() { gTaskDescHumRavik.update(w, nullptr); }
    // Frames spent in each state from now until `until` (at most `limit`).
    std::vector<std::pair<u32, int>> Run(u32 until, int limit = 600) {
        std::vector<std::pair<u32, int>> spans;
        // `until` is tested before each step, so it never gets a span of its own, and a call made
        // while already in it returns an empty list.
        for (int i = 0; i < limit && h->state != until; i++) {
            // Read before the step, so the frame that leaves a state is counted for the state it
            // leaves.
            u32 s = h->state;
            Step();
            // Only consecutive frames are merged: a state entered again later gets a new span.
            if (spans.empty() || spans.back().first != s) spans.push_back({s, 0});
            spans.back().second++;
        }
        return spans;
    }
};

TEST_F(HumRavik, BasicMovesInTheAirBecomeTheAirAttack) {
    struct Case {
        u32 move;
        bool airborne;
        s32 state;
    };
    for (const Case& c :
         {Case{MOVE_BOSS_A, false, HUM_RAVIK_STATE_SLASH_LONG}, Case{MOVE_BOSS_C, false, HUM_RAVIK_STATE_SLASH_LONG},
          Case{MOVE_BOSS_B, false, HUM_RAVIK_STATE_SLASH_SHORT}, Case{MOVE_BOSS_D, true, HUM_RAVIK_STATE_AIR_FOLLOW},
          Case{MOVE_BOSS_A, true, HUM_RAVIK_STATE_AIR_FOLLOW}, Case{3946489523u, true, HUM_RAVIK_STATE_HUNDREDCUT_RISE},
          Case{3946499763u, false, HUM_RAVIK_STATE_CROSS_SLASH_START}, Case{18, false, -1}}) {
        SCOPED_TRACE(testing::Message() << c.move << " airborne " << c.airborne);
        EXPECT_EQ(RavikStateForMove(c.move, c.airborne), c.state);
    }
}

TEST_F(HumRavik, TheAirAttackFollowsHangsDivesAndSlashesOnLanding) {
    Place(HUM_RAVIK_STATE_AIR_FOLLOW, 300, 200);
    h->actor.z = -20 * kPx;
    auto spans = Run(HUM_STATE_IDLE);
    // The expectations below index four spans, so a shorter run has to stop here.
    ASSERT_GE(spans.size(), 4u);
    EXPECT_EQ(spans[0], (std::pair<u32, int>{HUM_RAVIK_STATE_AIR_FOLLOW, 31}));
    EXPECT_EQ(spans[1], (std::pair<u32, int>{HUM_RAVIK_STATE_AIR_HANG, 10}));
    EXPECT_EQ(spans[2].first, u32(HUM_RAVIK_STATE_DIVE));
    EXPECT_EQ(spans[3].first, u32(HUM_RAVIK_STATE_LANDING_SLASH));
    // Run also returns at its frame limit, so this tells a finished attack from one that timed
    // out.
    EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
}

TEST_F(HumRavik, ThreeStrikesThenHeFallsWhereTheLastEnded) {
    Place(HUM_RAVIK_STATE_HUNDREDCUT_RISE, 300, 200);
    SoundRecorder sounds;
    s32 lastX = 0;
    int strikes = 0;
    for (int i = 0; i < 2000 && h->state != HUM_RAVIK_STATE_JUMP_LAND; i++) {
        u32 s = h->state;
        Step();
        // Counted on entry, so a strike lasting many frames adds one.
        if (h->state == HUM_RAVIK_STATE_HUNDREDCUT_STRIKE && s != h->state) strikes++;
        // Overwritten after each strike that goes into the jump, which leaves the last one's x to
        // compare with the landing.
        if (s == HUM_RAVIK_STATE_HUNDREDCUT_STRIKE && h->state == HUM_RAVIK_STATE_JUMP_AIR) lastX = h->actor.x;
    }
    ASSERT_EQ(h->state, u32(HUM_RAVIK_STATE_JUMP_LAND));
    EXPECT_EQ(strikes, 3);
    EXPECT_EQ(h->actor.x, lastX);
    std::vector<u16> strikeSongs;
    for (u16 s : sounds.songs)
        if (s >= 267 && s <= 269) strikeSongs.push_back(s);
    // Comparing the whole list checks the order too, and that no strike's song is repeated.
    EXPECT_EQ(strikeSongs, (std::vector<u16>{267, 268, 269}));
    EXPECT_EQ(w->nextState, u32(HUM_STATE_IDLE));
}

TEST_F(HumRavik, TheDoubleSlashStartsOnlyOnTheGround) {
    Place(HUM_RAVIK_STATE_CROSS_SLASH_START, 300, 200);
    h->actor.z = -30 * kPx;
    int waited = 0;
    while (h->state == HUM_RAVIK_STATE_CROSS_SLASH_START && waited < 100) Step(), waited++;
    // More than one update means that he was still in the starting state after the first.
    EXPECT_GT(waited, 1);
    EXPECT_EQ(h->state, u32(HUM_RAVIK_STATE_JUMP_CROUCH));
    EXPECT_EQ(w->nextState, u32(HUM_RAVIK_STATE_CROSS_SLASH));
    EXPECT_LE(std::abs(w->goalX - h->targetX), 20 * kPx);
    auto spans = Run(HUM_STATE_IDLE, 800);
    bool crossed = false;
    for (auto& s : spans) crossed |= s.first == HUM_RAVIK_STATE_CROSS_SLASH;
    EXPECT_TRUE(crossed);
    EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
}

TEST_F(HumRavik, TheEvasiveJumpComesOneInSixty) {
    for (bool hit : {false, true}) {
        SCOPED_TRACE(hit);
        Place(HUM_STATE_IDLE, 300, 260);
        // With `hit` true the first draw must be a multiple of 60, such as 120; with `hit` false
        // it must be any other number.
        ScriptDraws({[hit](u16 r) { return (r % 60 == 0) == hit; }, [](u16) { return true; },
                     [](u16 r) { return (r & 1) == 0; }});
        EXPECT_EQ(RavikTryJumpAway(w), hit);
        EXPECT_EQ(h->state == HUM_RAVIK_STATE_JUMP_CROUCH, hit);
    }
}

}  // namespace
