// The rival opponent in a running battle: its move table, the frame-timed
// steps of its dash slash, the air poses, the dive's wait for the ground, the
// evasive jump, the dash combination's passes and the afterimage history.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "bos/bos.h"
#include "bos/hum_dorran.h"
#include "bos_defs.h"
#include "bos_fixture.h"
#include "btl_recorders.h"
#include "card/card_request.h"
#include "card/card_sleight.h"
#include "hum_boss_fixture.h"

namespace {

constexpr s32 kPx = 256;

// Places the rival in a chosen state and steps it alone, so frame counts and distances do not
// depend on how the battle reached that state.
struct HumDorran : HumBossTest<DorranWork> {
    void Begin(u32 battle) { HumBossTest::Begin(battle, "task_hum_dorran"); }
    // The player far up the arena, the rival at rest at (x, 410 px) facing left, in `state`.
    void Place(u32 state, s32 x, bool left = true) {
        BtlObj* p = gBtlWork->actor;
        // Current and previous positions are set together, so the first step sees no leftover
        // movement.
        p->x = p->prevX = 120 * kPx;
        p->y = p->prevY = 356 * kPx;
        BtlObj* b = &h->actor;
        b->x = b->prevX = b->originX = x * kPx;
        b->y = b->prevY = b->originY = 410 * kPx;
        b->z = b->originZ = 0;
        b->vx = b->vy = 0;
        if (left)
            b->flags |= BTLOBJ_FLAG_FACING_LEFT;
        else
            b->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        h->vz = 0;
        // Also drops the permission to leave the arena, which a test that starts in the middle of
        // a move must set again itself.
        h->flags = 0;
        h->scaleX = h->scaleY = 256;
        HumSetState(h, state);
        // The cases of one test share a battle, so an airborne flag set for one case has to go
        // before the next.
        gBtlWork->flags &= ~(BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_PLAYER_AIRBORNE);
    }
    // Calls the task's update directly: the player and the rest of the battle stand still.
    void Step() { gTaskDescHumDorran.update(w, nullptr); }
};

// A move without a state of its own gives -1, as 18 does. The large ids exceed the s32 range, so
// one case sends its id through s32 and back to show that the bits survive. The id one higher
// matches nothing, so the comparison is exact.
TEST_F(HumDorran, EachCardMoveEntersItsState) {
    struct Case {
        u32 move;
        s32 state;
    };
    for (const Case& c :
         {Case{MOVE_BOSS_A, HUM_DORRAN_STATE_VERTICAL_SLASH}, Case{MOVE_BOSS_B, HUM_DORRAN_STATE_DASH_SLASH},
          Case{MOVE_BOSS_C, HUM_DORRAN_STATE_SWEEP}, Case{MOVE_BOSS_D, HUM_DORRAN_STATE_DIVE_CROUCH},
          Case{4040943353u, HUM_DORRAN_STATE_DARK_FLAMEPEAK}, Case{4051439363u, HUM_DORRAN_STATE_DARK_AURA_START},
          Case{18, -1}, Case{u32(s32(4040943353u)), HUM_DORRAN_STATE_DARK_FLAMEPEAK}, Case{4040943354u, -1}}) {
        SCOPED_TRACE(c.move);
        EXPECT_EQ(DorranStateForMove(c.move), c.state);
    }
}

TEST_F(HumDorran, OnlyTheFirstRivalBattleHasNoRecipe) {
    for (u32 battle : {161u, 168u, 170u}) {
        SCOPED_TRACE(battle);
        Begin(battle);
        const u32* recipe = h->stockMoves.get();
        if (battle == 161) {
            EXPECT_EQ(recipe, nullptr);
        } else {
            ASSERT_NE(recipe, nullptr);
            EXPECT_EQ(recipe[0], u32(MOVE_BOSS_A));
        }
        // Each pass of the loop begins its own battle, so the current one has to end first.
        hum.End();
    }
}

// Movement and strikes are tied to the graphics frame on show, not to the state timer, so a change
// to the animation's durations alone should leave these sums as they are.
TEST_F(HumDorran, TheDashSlashStepsOnItsGraphicsFrames) {
    Begin(170);
    Place(HUM_DORRAN_STATE_DASH_SLASH, 380);
    AttackBoxRecorder boxes;
    std::map<u16, s32> moved;  // by graphics frame, px forward (left)
    std::vector<u16> strikeFrames;
    size_t seen = 0;
    for (int i = 0; i < 200 && h->state == HUM_DORRAN_STATE_DASH_SLASH; i++) {
        // Read before the step, so that movement and strikes are booked on the frame that was
        // showing when the update began.
        u16 frame = AnimGetFrame(&h->anim);
        s32 x = h->actor.x;
        Step();
        // Facing left, forward is falling x, hence the old position minus the new one. Frame 6 is
        // left out of the sums and is checked only for its strike.
        if (frame != 6) moved[frame] += (x - h->actor.x) / kPx;
        // Catching up with the full count gives one entry for each step that strikes, even if that
        // step adds several boxes.
        if (boxes.boxes.size() > seen) strikeFrames.push_back(frame), seen = boxes.boxes.size();
    }
    EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
    const std::map<u16, s32> want = {{1, 15}, {2, 5}, {4, -5}, {5, 10}, {7, -9}, {8, 6}, {9, 1}};
    // The map yields 0 for a frame that never showed, so a nonzero expectation also proves that
    // the frame was reached.
    for (auto [frame, px] : want) EXPECT_EQ(moved[frame], px) << "graphics frame " << frame;
    for (u16 f : {0, 3, 10, 11}) EXPECT_EQ(moved[f], 0) << "graphics frame " << f;
    EXPECT_EQ(strikeFrames, (std::vector<u16>{2, 6}));
    for (const AttackBox& b : boxes.boxes) {
        EXPECT_EQ(b.halfX, 20);
        EXPECT_EQ(b.halfY, 8);
        EXPECT_EQ(b.halfZ, 16);
    }
}

// The apex pose covers speeds from -512 up to 511. Negative speed is upward, so -513 still rises
// and 512 already falls.
TEST_F(HumDorran, TheAirPoseFollowsTheVerticalSpeed) {
    Begin(170);
    struct Case {
        s32 vz;
        u16 anim;
    };
    for (const Case& c : {Case{-513, DORRAN_ANIM_RISING}, Case{-512, DORRAN_ANIM_APEX}, Case{511, DORRAN_ANIM_APEX},
                          Case{512, DORRAN_ANIM_FALLING}}) {
        SCOPED_TRACE(c.vz);
        Place(HUM_DORRAN_STATE_JUMP_AIR, 300);
        // Negative z is above the ground. The height keeps the rival in the air for the step, and
        // the speed follows after Place because Place zeroes it.
        h->actor.z = -40 * kPx;
        h->vz = c.vz;
        Step();
        EXPECT_EQ(h->anim.animId, c.anim);
    }
}

TEST_F(HumDorran, TheDiveCrouchesOnlyOnTheGround) {
    Begin(170);
    Place(HUM_DORRAN_STATE_DIVE_CROUCH, 300);
    h->actor.z = -30 * kPx;
    int airborne = 0;
    // The checks in the loop also cover the step that lands, so even then neither the next state
    // nor the crouch animation may have begun.
    while (h->actor.z < 0 && airborne < 100) {
        Step();
        EXPECT_EQ(h->state, u32(HUM_DORRAN_STATE_DIVE_CROUCH));
        EXPECT_NE(h->anim.animId, DORRAN_ANIM_CROUCH);
        airborne++;
    }
    ASSERT_GT(airborne, 1);
    for (int i = 0; i < 60 && h->state == HUM_DORRAN_STATE_DIVE_CROUCH; i++) Step();
    EXPECT_EQ(h->state, u32(HUM_DORRAN_STATE_DIVE_RISE));
    EXPECT_LT(h->vz, 0);
}

// The rival stands at 300 px and the player at 140. An airborne player sends it back to 399 px at
// the lower speed. Otherwise the last draw's parity decides between 100 px, which is 40 px behind
// the player, and 380 px.
TEST_F(HumDorran, TheEvasiveJumpPicksItsLanding) {
    Begin(170);
    struct Case {
        bool draw30;    // the 1-in-30 draw hits
        bool airborne;  // the player is in the air
        bool odd;
        bool jumps;
        s32 goalDx;  // px from the rival (facing left, player to its left)
        s32 speed;
    };
    const Case cases[] = {
        {false, false, false, false, 0, 0},
        {true, true, false, true, 99, -640},
        {true, false, true, true, -200, -1280},  // 40 px behind the player, who faces right
        {true, false, false, true, 80, -1280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.draw30 << c.airborne << c.odd);
        Place(HUM_STATE_IDLE, 300);
        BtlObj* p = gBtlWork->actor;
        p->x = 140 * kPx;
        p->y = 410 * kPx;
        p->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        h->targetX = p->x, h->targetY = p->y;
        // Has to come after Place, which clears this flag.
        if (c.airborne) gBtlWork->flags |= BTL_FLAG_PLAYER_AIRBORNE;
        ScriptDraws({[&](u16 r) { return (r % 30 == 0) == c.draw30; }, [](u16) { return true; },
                     [&](u16 r) { return bool(r & 1) == c.odd; }});
        s32 x = h->actor.x;
        EXPECT_EQ(DorranTryJumpAway(w), c.jumps);
        if (!c.jumps) continue;
        EXPECT_EQ(h->state, u32(HUM_DORRAN_STATE_JUMP_CROUCH));
        EXPECT_EQ(w->goalX - x, c.goalDx * kPx);
        EXPECT_EQ(w->jumpSpeed, c.speed);
    }
}

TEST_F(HumDorran, NearAnEdgeItJumpsTowardTheMiddle) {
    Begin(170);
    Place(HUM_STATE_IDLE, 100);
    Step();
    EXPECT_EQ(h->state, u32(HUM_DORRAN_STATE_JUMP_CROUCH));
    EXPECT_EQ(w->goalX, 256 * kPx);
    // The goal is the middle of the arena's depth, whatever depth the rival started from.
    EXPECT_EQ(w->goalY, (s32(gBtlWork->yMin) + s32(gBtlWork->yMax)) / 2 * kPx);
}

// Starts at the aiming state and follows the loop of aim and dash until the end state.
TEST_F(HumDorran, TheDashCombinationRunsFivePassesAndHalfASixth) {
    Begin(170);
    Place(HUM_DORRAN_STATE_DARK_AURA_AIM, 300);
    // Place cleared this flag and the test skips the start of the move, so it is set by hand.
    h->flags |= HUM_FLAG_IGNORE_BOUNDS;
    w->dashCount = 0;
    std::vector<int> passFrames;
    std::vector<s32> startOffsets;  // px from the target at each pass's start
    int n = 0;
    for (int i = 0; i < 600 && h->state != HUM_DORRAN_STATE_DARK_AURA_END; i++) {
        u32 before = h->state;
        Step();
        if (h->state == HUM_DORRAN_STATE_DARK_AURA_AIM && h->stateTimer == 1) {
            s32 d = (h->actor.x - h->targetX) / kPx;
            // Sides may change between passes, so the sign follows the facing: 99 means that the
            // target lies 99 px ahead, whether from the left or from the right.
            startOffsets.push_back((h->actor.flags & BTLOBJ_FLAG_FACING_LEFT) ? d : -d);
        }
        // Counts the steps that began in the dash, including the one that leaves it.
        if (before != HUM_DORRAN_STATE_DARK_AURA_DASH) continue;
        n++;
        if (h->state != before) passFrames.push_back(n), n = 0;
    }
    ASSERT_EQ(h->state, u32(HUM_DORRAN_STATE_DARK_AURA_END));
    EXPECT_EQ(passFrames, (std::vector<int>{32, 32, 32, 32, 32, 16}));
    // The parentheses make six elements of 99. Braces would make two elements, 6 and 99.
    EXPECT_EQ(startOffsets, (std::vector<s32>(6, 99)));
    // A card break now restores the clamp and the scale.
    h->scaleX = 40;
    h->actor.flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
    Step();
    EXPECT_FALSE(h->flags & HUM_FLAG_IGNORE_BOUNDS);
    EXPECT_EQ(h->scaleX, 256);
}

TEST_F(HumDorran, AfterimagesDrawRecordedEntriesByParityAndTheHistoryShiftsEveryFrame) {
    Begin(170);
    Place(HUM_STATE_IDLE, 300);
    for (int i = 0; i < 6; i++) gTaskDescHumDorran.draw(w);
    // Gives each entry its own position, 10 px, 11 px and so on, so that a shift by one place can
    // be told from a copy.
    for (int i = 0; i < DORRAN_SPAWN_LIVE; i++) w->spawns[i].x = (10 + i) * kPx;
    SpriteDrawRecorder draws;
    auto afterimages = [&] {
        int n = 0;
        for (const SpriteDraw& d : draws.draws) n += d.priority == 0xFFF0;
        return n;
    };
    w->dorranFlags = 0;
    gTaskDescHumDorran.draw(w);
    EXPECT_EQ(afterimages(), 0) << "no afterimage without the flag";
    // After one draw entry 1 holds the 10 px of entry 0, and entry 0 takes the current position.
    // The history moves on even while no afterimage is shown.
    for (int i = 1; i < DORRAN_SPAWN_LIVE; i++) EXPECT_EQ(w->spawns[i].x, (10 + i - 1) * kPx) << i;
    EXPECT_EQ(w->spawns[0].x, h->actor.x);
    w->afterimageTimer = 0;
    w->dorranFlags = DORRAN_FLAG_AFTERIMAGE;
    // Cleared before each draw call so that the count covers that call alone.
    draws.draws.clear();
    gTaskDescHumDorran.draw(w);
    ASSERT_EQ(afterimages(), 1);
    EXPECT_EQ(w->afterimageTimer, 1);
    // An entry never recorded is not drawn.
    w->spawns[4].recorded = 0;
    draws.draws.clear();
    gTaskDescHumDorran.draw(w);
    EXPECT_EQ(afterimages(), 0);
}

}  // namespace
