// The scythe boss in a running battle: her move table, the afterimage entry
// sequence and no afterimage while the wave shows, the petals' pool and their
// toss into flutter, the wave flying until it leaves the arena, the swoop's 60
// steps, the retreat away from the player and the sweep charge's 61 frames.
#include <gtest/gtest.h>

#include <vector>

#include "bos/bos.h"
#include "bos/hum_tessaly.h"
#include "bos_defs.h"
#include "bos_fixture.h"
#include "btl/btl_effect.h"
#include "btl_recorders.h"
#include "card/card_sleight.h"
#include "hum_boss_fixture.h"
#include "main.h"

namespace {

// The boss is placed, stepped frame by frame through her real update and measured by how long she
// stays in a state and where she or her wave ends up. Some tests call a single helper instead,
// such as the petal spawner or the retreat, to check its rule without the rest of the state
// machine. The wave is a second object inside the boss's work, and its hidden flag decides both
// whether it shows and whether afterimages may be drawn. Positions count 256 units to a pixel.
constexpr s32 kPx = 256;

struct HumTessaly : HumBossTest<TessalyWork> {
    void SetUp() override { Begin(165, "task_hum_tessaly"); }
    HumTessaly() {
        placing = {FACING_LEFT, true, BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_PLAYER_AIRBORNE,
                   BTL_FLAG_OPPONENT_CARD_ACTION};
    }
    void Step() {
        gTaskDescHumTessaly.update(w, nullptr);
        BgFxUpdate();
        // Advanced by hand because only the boss's update and the effects run here, and the petals
        // are timed by this counter.
        gFrameCounter++;
    }
    int Petals() const {
        int n = 0;
        // Walks every record of the pool, not just a list of running tasks, so ended petals are
        // passed over by the activity check.
        for (int i = 0; i < TESSALY_PETAL_POOL; i++) n += IsTaskActive(&static_cast<Task*>(w->petals.tasks)[i]);
        return n;
    }
};

TEST_F(HumTessaly, EachCardMoveEntersItsStateAndTheAfterimagesFollowTheirSequence) {
    struct Case {
        u32 move;
        s32 state;
    };
    for (const Case& c :
         {Case{MOVE_BOSS_A, HUM_TESSALY_STATE_SCYTHE_WAVE}, Case{MOVE_BOSS_B, HUM_TESSALY_STATE_STAMP},
          Case{MOVE_BOSS_C, HUM_TESSALY_STATE_DASH_WINDUP}, Case{MOVE_BOSS_D, HUM_TESSALY_STATE_DASH_WINDUP},
          Case{4145913713u, HUM_TESSALY_STATE_PETAL_STORM}, Case{4156409703u, HUM_TESSALY_STATE_KAMA_WINDUP},
          Case{4156409704u, -1}}) {
        SCOPED_TRACE(c.move);
        EXPECT_EQ(TessalyStateForMove(c.move), c.state);
    }
    const u16 seq[12] = {2, 4, 2, 4, 2, 6, 2, 4, 2, 6, 2, 8};
    // Two full rounds of the twelve entries, so the wrap is covered: time 12 gives 2 again, as
    // time 0 does, and 23 gives 8, as 11 does.
    for (s16 t = 0; t < 24; t++) EXPECT_EQ(TessalyAfterimageEntry(t), seq[t % 12]) << t;
}

TEST_F(HumTessaly, NoAfterimageIsDrawnWhileTheWaveShows) {
    for (bool wave : {false, true}) {
        SCOPED_TRACE(wave);
        Place(HUM_TESSALY_STATE_SWING, 300, 100);
        w->flags |= TESSALY_FLAG_AFTERIMAGE;
        if (wave)
            w->sub.flags &= u16(~HUM_SUB_FLAG_HIDDEN);
        else
            w->sub.flags |= HUM_SUB_FLAG_HIDDEN;
        // The timer stands in for the drawing: it moves from 0 to 1 only when the tail is
        // processed, and stays at 0 while the wave shows.
        w->afterimageTimer = 0;
        TessalyDrawTail(w);
        EXPECT_EQ(w->afterimageTimer, wave ? 0 : 1);
    }
}

TEST_F(HumTessaly, PetalsComeEveryFifthFrameIntoTwentyTwoSlotsAndFlutterPastVz460) {
    Place(HUM_STATE_IDLE, 300, 100);
    int made = 0;
    for (int f = 0; f < 200; f++) {
        // Set directly so that frames 0, 5, 10 and so on up to 195 are the ones that may spawn. No
        // petal is updated in this loop, so none ends and frees its slot.
        gFrameCounter = u32(f);
        made += TessalySpawnFlower(w);
    }
    EXPECT_EQ(made, TESSALY_PETAL_POOL);  // 40 chances, the pool holds 22
    EXPECT_EQ(Petals(), TESSALY_PETAL_POOL);
    auto* p = static_cast<TessalyFlwWork*>(static_cast<void*>(static_cast<Task*>(w->petals.tasks)[0].work));
    int toss = 0;
    while (p->state == HUM_TESSALY_FLW_STATE_TOSS && toss < 200) {
        TaskPoolUpdate(&w->petals);
        toss++;
    }
    EXPECT_EQ(p->state, HUM_TESSALY_FLW_STATE_FLUTTER);
    // The toss ends on speed and not on a frame count: vz has to climb past 460 before the petal
    // flutters.
    EXPECT_GT(p->vz, 460);
}

TEST_F(HumTessaly, TheWaveFliesUntilItLeavesTheArena) {
    Place(HUM_TESSALY_STATE_SCYTHE_WAVE, 300, 200);
    bool shown = false;
    int frames = 0;
    s32 lastX = 0;
    for (; frames < 1000 && h->state == HUM_TESSALY_STATE_SCYTHE_WAVE; frames++) {
        // Taken before the step, so it keeps the wave's last position even if the step that ends
        // the state moves or resets it.
        lastX = w->sub.x;
        Step();
        shown |= !(w->sub.flags & HUM_SUB_FLAG_HIDDEN);
        if (!(w->sub.flags & HUM_SUB_FLAG_HIDDEN)) {
            EXPECT_FALSE(w->flags & TESSALY_FLAG_AFTERIMAGE);
        }
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
    EXPECT_TRUE(w->sub.flags & HUM_SUB_FLAG_HIDDEN);
    // She faces left, so the wave leaves by the left edge and must be more than 20 pixels beyond
    // it.
    EXPECT_LT(lastX, (s32(gBtlWork->xMin) - 20) * kPx);  // well past the animation's end, out of the arena
    EXPECT_GT(frames, 40);
}

TEST_F(HumTessaly, TheSwoopTakes60StepsAndTheRetreatGoesToTheEdgeAwayFromThePlayer) {
    Place(HUM_STATE_IDLE, 300, 100);
    TessalySwingTo(w, 200 * kPx, 48);
    int frames = 0;
    while (h->state == HUM_TESSALY_STATE_SWING && frames < 200) Step(), frames++;
    EXPECT_EQ(frames, 61);  // 60 steps, then the frame that leaves
    EXPECT_EQ(h->actor.x, 200 * kPx);
    struct Case {
        s32 py;
        bool top;
    };
    // The retreat picks the edge farther from the player: with the player at y 420 she goes to the
    // top, at 360 to the bottom, in both cases stopping 16 pixels inside the arena.
    for (const Case& c : {Case{420, true}, Case{360, false}}) {
        SCOPED_TRACE(c.py);
        Place(HUM_STATE_IDLE, 300, 100);
        // Written straight to the target, since no update runs between the placement and the call.
        h->targetY = c.py * kPx;
        TessalyJumpOffset(w, 128);
        EXPECT_EQ(w->goalY, c.top ? (s32(gBtlWork->yMin) + 16) * kPx : (s32(gBtlWork->yMax) - 16) * kPx);
        EXPECT_EQ(w->goalX, 300 * kPx + 128 * kPx);  // straight back from the player on her left
    }
}

TEST_F(HumTessaly, TheSweepChargeTracksThePlayersYFor61Frames) {
    Place(HUM_TESSALY_STATE_KAMA_CHARGE, 300, 240);
    // The player's y and the battle's target y are set together, so they can't disagree about
    // where the charge should go.
    gBtlWork->actor->y = gBtlWork->targetY = 400 * kPx;
    int frames = 0;
    while (h->state == HUM_TESSALY_STATE_KAMA_CHARGE && frames < 200) Step(), frames++;
    EXPECT_EQ(frames, 61);
    EXPECT_EQ(h->state, u32(HUM_TESSALY_STATE_KAMA_RELEASE));
    // She closes in on the player's row during the charge, and a gap under 2 pixels is accepted in
    // place of an exact match.
    EXPECT_LT(std::abs(h->actor.y - 400 * kPx), 2 * kPx);
}

}  // namespace
