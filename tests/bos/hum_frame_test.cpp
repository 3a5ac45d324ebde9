// The humanoid frame in a running humanoid battle: the reaction table, the
// common states' timings, the defeat sequences, physics, the reach helpers,
// the hover rule and the reload pose's palette cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bos/hum_common.h"
#include "bos_fixture.h"
#include "btl/btl_effect.h"
#include "btl_recorders.h"
#include "card/card_request.h"
#include "fade.h"
#include "main.h"

namespace {

constexpr s32 kPx = 256;

// Most tests drive HumUpdate directly on the work of a real battle task, which leaves the rest of
// the battle at rest between calls. The defeat test steps the whole battle instead.
struct HumFrame : testing::Test {
    HumBattle hum;
    HumWork* w = nullptr;
    void SetUp() override {
        hum.Begin(162);
        w = static_cast<HumWork*>(hum.TaskWork("task_hum_brannoch"));
        ASSERT_NE(w, nullptr);
        Reset(HUM_STATE_IDLE);
    }
    void TearDown() override {
        // Both requests are globals and outlast the battle, so they are cleared for the next test.
        sDorranCardRequest = sDorranCardReloadRequest = CARD_REQUEST_NONE;
        hum.End();
    }
    // A fresh frame in `state`: at rest in the middle of the arena, no pending hit.
    void Reset(u32 state) {
        BtlObj* b = &w->actor;
        w->state = state;
        w->stateTimer = 0;
        w->flags = 0;
        w->vz = 0;
        w->scaleX = w->scaleY = 256;
        b->x = b->prevX = 300 * kPx;
        b->y = b->prevY = 385 * kPx;
        b->z = 0;
        b->vx = b->vy = 0;
        b->badStatus = BAD_STATUS_NONE;
        // Keeps only the facing and the two lasting traits of the body. Hurt, pending and
        // intangible marks from an earlier case go. Health is not touched, so a test that depends
        // on it has to set it.
        b->flags &= BTLOBJ_FLAG_FACING_LEFT | BTLOBJ_FLAG_BOSS | BTLOBJ_FLAG_STUN_PROOF;
        // The warp reaction leaves a hit stop of 15 frames, which must not run into the next case.
        gBtlWork->hitStop = 0;
    }
    // Frames of HumUpdate until the state leaves `from` (at most `limit`).
    int FramesIn(u32 from, int limit = 400) {
        // The count includes the call that leaves the state. A result equal to the limit can mean
        // that the state never ended.
        int n = 0;
        while (w->state == from && n < limit) {
            HumUpdate(w);
            n++;
        }
        return n;
    }
};

// Hurt and stunned are the two reactions that take the knockback. A warp also ends in the stunned
// state but without it. A gravity defeat enters the plain gravity state, and the defeat itself
// follows later, when the flattened body has no health left.
TEST_F(HumFrame, EachReactionSetsItsStateAndEffects) {
    struct Case {
        s32 reaction;
        u32 stateBefore;
        u32 state;
        bool knockback;
        bool passThrough;
    };
    const Case cases[] = {
        {BTL_REACTION_HURT, HUM_STATE_IDLE, HUM_STATE_HURT, true, false},
        {BTL_REACTION_HEALED, HUM_STATE_IDLE, HUM_STATE_HEALED, false, false},
        {BTL_REACTION_DEFEATED, HUM_STATE_IDLE, HUM_STATE_DEFEATED, false, true},
        {BTL_REACTION_CARD_BROKEN, HUM_STATE_IDLE, HUM_STATE_CARD_BROKEN, false, false},
        {BTL_REACTION_CARD_ACTION, HUM_STATE_MOVE, HUM_STATE_MOVE, false, true},  // the boss picks the state
        {BTL_REACTION_STUNNED, HUM_STATE_IDLE, HUM_STATE_STUNNED, true, false},
        {BTL_REACTION_GRAVITY, HUM_STATE_IDLE, HUM_STATE_GRAVITY, false, false},
        {BTL_REACTION_GRAVITY_DEFEATED, HUM_STATE_HURT, HUM_STATE_GRAVITY, false, false},
        {BTL_REACTION_STOPPED, HUM_STATE_IDLE, HUM_STATE_STOPPED, false, false},
        {BTL_REACTION_WARPED, HUM_STATE_IDLE, HUM_STATE_STUNNED, false, false},
        {BTL_REACTION_NONE, HUM_STATE_MOVE, HUM_STATE_MOVE, false, false},
        {BTL_REACTION_HAZARD, HUM_STATE_MOVE, HUM_STATE_MOVE, false, false},
        {BTL_REACTION_TERRIFIED, HUM_STATE_MOVE, HUM_STATE_MOVE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reaction);
        Reset(c.stateBefore);
        // Seven is a marker: a reaction that changes the state must restart the timer, and one
        // that is ignored must leave it alone.
        w->stateTimer = 7;
        w->itemIndex = 3;
        BtlObj* b = &w->actor;
        b->angle = 64;  // toward +x
        // The expected results give the scale: speed 256 becomes a vx of 512, twice as much, and
        // lift 100 becomes a vz of -300, three times as much and upward.
        b->knockbackSpeed = 256;
        b->knockbackLift = 100;
        // Set in advance so that the card action case can show that it clears the flag, together
        // with the item index of 3.
        gDorranBtlWork->flags |= BTL_FLAG_DISMISS_SUMMONS;
        HumApplyReaction(w, c.reaction);
        EXPECT_EQ(w->state, c.state);
        bool changed = c.state != c.stateBefore || c.reaction == BTL_REACTION_STOPPED;
        EXPECT_EQ(w->stateTimer, changed ? 0 : 7);
        EXPECT_EQ(b->vx, c.knockback ? 512 : 0);
        EXPECT_EQ(w->vz, c.knockback ? -300 : 0);
        EXPECT_EQ((w->flags & HUM_FLAG_PASS_THROUGH) != 0, c.passThrough);
        if (c.reaction == BTL_REACTION_CARD_ACTION) {
            EXPECT_EQ(w->itemIndex, 0);
            EXPECT_FALSE(gDorranBtlWork->flags & BTL_FLAG_DISMISS_SUMMONS);
        }
        if (c.reaction == BTL_REACTION_WARPED) {
            // A warp turns into a stun of 360 frames, with a short stop of the action at the hit.
            EXPECT_EQ(gBtlWork->hitStop, 15);
            EXPECT_EQ(b->badStatus, BAD_STATUS_STUN);
            EXPECT_EQ(b->badStatusTimer, 360);
        }
    }
    // A second stop does not restart the stopped state.
    Reset(HUM_STATE_STOPPED);
    w->stateTimer = 9;
    // A repeated stop would otherwise hold the body at the start of the state for as long as stops
    // keep coming.
    HumApplyReaction(w, BTL_REACTION_STOPPED);
    EXPECT_EQ(w->stateTimer, 9);
}

// The frame counts are calls of HumUpdate including the one that changes the state, so 101 for the
// entrance means that the next state begins with call 102.
TEST_F(HumFrame, TheCommonStatesKeepTheirTimings) {
    struct Case {
        const char* name;
        u32 state;
        int frames;  // HumUpdate calls spent in the state
        u32 next;
        // Matters only for the flattened state, which goes to the defeat at 0 and to the recovery
        // otherwise.
        s16 hp = 100;
    };
    const Case cases[] = {
        {"enter", HUM_STATE_ENTER, 101, HUM_STATE_IDLE},
        {"hurt", HUM_STATE_HURT, 11, HUM_STATE_HURT_RECOVER},
        {"healed", HUM_STATE_HEALED, 41, HUM_STATE_IDLE},
        {"gravity", HUM_STATE_GRAVITY, 10, HUM_STATE_GRAVITY_FLAT},
        {"gravity flat", HUM_STATE_GRAVITY_FLAT, 46, HUM_STATE_GRAVITY_RECOVER},
        {"gravity flat at 0 hp", HUM_STATE_GRAVITY_FLAT, 46, HUM_STATE_DEFEATED, 0},
        {"gravity recover", HUM_STATE_GRAVITY_RECOVER, 10, HUM_STATE_IDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset(c.state);
        w->actor.hp = c.hp;
        EXPECT_EQ(FramesIn(c.state), c.frames);
        EXPECT_EQ(w->state, c.next);
    }
    // The card broken pose lasts past timer 60 and ends with its animation.
    Reset(HUM_STATE_CARD_BROKEN);
    EXPECT_GE(FramesIn(HUM_STATE_CARD_BROKEN), 62);
    EXPECT_EQ(w->state, HUM_STATE_IDLE);
    // Gravity squashes and restores the drawing scale.
    Reset(HUM_STATE_GRAVITY);
    FramesIn(HUM_STATE_GRAVITY);
    // The full scale is 256, so 64 draws the body at a quarter of its height.
    EXPECT_EQ(w->scaleY, 64);
    EXPECT_TRUE(w->actor.flags & BTLOBJ_FLAG_INTANGIBLE);
    // The state is set directly because Reset would restore the scale and clear the intangible
    // flag itself, and the recovery would have nothing left to prove.
    w->state = HUM_STATE_GRAVITY_RECOVER;
    FramesIn(HUM_STATE_GRAVITY_RECOVER);
    EXPECT_EQ(w->scaleY, 256);
    EXPECT_FALSE(w->actor.flags & BTLOBJ_FLAG_INTANGIBLE);
}

TEST_F(HumFrame, AHealAddsAtFrameFortyUpToTheMaximum) {
    struct Case {
        // A heal arrives as negative damage. 50 with -5 gives 55, while 50 with -80 would give 130
        // and is cut to the maximum of 100.
        s16 hp, damage, want;
    };
    const Case cases[] = {{50, -5, 55}, {50, -80, 100}, {100, -1, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        Reset(HUM_STATE_HEALED);
        BtlObj* b = &w->actor;
        b->maxHp = 100;
        b->hp = c.hp;
        b->damage = c.damage;
        // Forty calls run timers 0 to 39 and must not touch the health. The next call adds the
        // whole amount at once.
        for (int f = 0; f < 40; f++) HumUpdate(w);
        EXPECT_EQ(b->hp, c.hp) << "nothing before frame 40";
        HumUpdate(w);
        EXPECT_EQ(b->hp, c.want);
    }
}

// The table from item to request is not a plain offset: items 0 to 2 give 17 to 19, but items 3 to
// 6 give 21 to 24, skipping 20. An index past the end, such as 9, takes the last entry.
TEST_F(HumFrame, TheItemIsRequestedAfterItsEffect) {
    struct Case {
        u16 itemIndex;
        u32 request;
    };
    const Case cases[] = {{0, 17}, {1, 18}, {2, 19}, {3, 21}, {4, 22}, {5, 23}, {6, 24}, {9, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemIndex);
        Reset(HUM_STATE_USE_ITEM);
        w->itemIndex = c.itemIndex;
        sDorranCardReloadRequest = CARD_REQUEST_NONE;
        int f = 0;
        for (; f < 300 && w->state == HUM_STATE_USE_ITEM; f++) {
            HumUpdate(w);
            if (w->state == HUM_STATE_USE_ITEM) {
                // The request may appear only on the call that leaves the state. An earlier one
                // would let the reload overtake the effect.
                EXPECT_EQ(sDorranCardReloadRequest, CARD_REQUEST_NONE);
                // HumUpdate alone does not move the background effect on, so the test advances it
                // by hand for the state to see it finish.
                BgFxUpdate();
            }
        }
        EXPECT_GT(f, 24) << "the effect starts at timer 23";
        EXPECT_EQ(sDorranCardReloadRequest, c.request);
        EXPECT_EQ(w->state, HUM_STATE_IDLE);
        // Removes what is left of the effect, so that the next item starts with none running.
        BgFxReset();
    }
}

// Moves 47 to 53 are items and their index is the move minus 47, so 50 gives 3. The neighbours 46
// and 54 keep the move state and mark both ends of the range.
TEST_F(HumFrame, ACardMoveStartsTheItemStateOrStepsThroughTheStockSequence) {
    struct Case {
        s32 move;
        s32 want;
        u32 state;
        u16 itemIndex;
    };
    const s32 none[6] = {};
    const Case cases[] = {{36, 36, HUM_STATE_MOVE, 0},     {47, 47, HUM_STATE_USE_ITEM, 0},
                          {50, 50, HUM_STATE_USE_ITEM, 3}, {53, 53, HUM_STATE_USE_ITEM, 6},
                          {54, 54, HUM_STATE_MOVE, 0},     {46, 46, HUM_STATE_MOVE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        Reset(HUM_STATE_MOVE);
        // A taken move restarts the timer whether or not the state changes, and a value other than
        // 0 makes that visible.
        w->stateTimer = 5;
        EXPECT_EQ(HumTakeCardMove(w, c.move, none), c.want);
        EXPECT_EQ(w->state, c.state);
        EXPECT_EQ(w->stateTimer, 0);
        if (c.state != HUM_STATE_USE_ITEM) continue;
        EXPECT_EQ(w->itemIndex, c.itemIndex);
    }
    // The stock sequence plays its list one move a card action, from the start
    // while the side's sequence flag is clear.
    const s32 list[6] = {36, 37, 51, 38, 39, 36};
    gDorranBtlWork->flags &= ~BTL_FLAG_STOCK_SEQUENCE;
    // A leftover index: with the sequence flag clear it must be ignored, and the first call starts
    // at entry 0.
    gDorranBtlWork->stockMove = 4;
    for (s32 want : {36, 37, 51, 38}) {
        // The third move, 51, is an item and switches to the item state, so each call begins again
        // from the move state.
        Reset(HUM_STATE_MOVE);
        // Move 145 tells the function to take the next entry of the list instead, so four calls
        // return entries 0 to 3.
        EXPECT_EQ(HumTakeCardMove(w, 145, list), want);
    }
    EXPECT_EQ(w->state, HUM_STATE_MOVE);
    EXPECT_TRUE(gDorranBtlWork->flags & BTL_FLAG_STOCK_SEQUENCE);
    gDorranBtlWork->flags &= ~BTL_FLAG_STOCK_SEQUENCE;
    EXPECT_EQ(HumTakeCardMove(w, 145, list), 36) << "a broken card restarts the sequence";
    // An index past the list takes its last move.
    gDorranBtlWork->stockMove = 9;
    // The call before set the sequence flag again, so the index of 9 counts here and is held to
    // the last of the six entries.
    EXPECT_EQ(HumTakeCardMove(w, 145, list), 36);
    gDorranBtlWork->flags &= ~BTL_FLAG_STOCK_SEQUENCE;
}

// The short show and the boss death pass through three states each. Both must end the task, leave
// prizes and release the flag that holds back the victory.
TEST_F(HumFrame, TheDefeatShowsRunTheirFramesAndSongs) {
    struct Case {
        bool bossDeath;
        std::vector<u32> states;
        bool song526;
    };
    const Case cases[] = {
        {false, {HUM_STATE_DEFEATED, HUM_STATE_DEFEAT_EFFECT, HUM_STATE_DROP_PRIZES}, true},
        {true, {HUM_STATE_DEFEATED, HUM_STATE_BOSS_DEATH, HUM_STATE_BOSS_DEATH_FLASH}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bossDeath);
        SoundRecorder sounds;
        // The first show ended the task and its work with it, so the second case needs a new
        // battle. TearDown ends that one.
        if (!w) {
            hum.End();
            hum.Begin(162);
            w = static_cast<HumWork*>(hum.TaskWork("task_hum_brannoch"));
            ASSERT_NE(w, nullptr);
        }
        Reset(HUM_STATE_IDLE);
        // Set after Reset, which clears the flags, and before the reaction, which begins the show.
        if (c.bossDeath) w->flags |= HUM_FLAG_BOSS_DEATH;
        HumApplyReaction(w, BTL_REACTION_DEFEATED);
        std::vector<u32> seen;
        std::vector<int> frames;
        bool firstFrame526 = false;
        for (int f = 0; f < 600 && hum.HasTask("task_hum_brannoch"); f++) {
            // Noted before the step, so each state gets one entry with the number of frames that
            // began in it.
            if (seen.empty() || seen.back() != w->state) seen.push_back(w->state), frames.push_back(0);
            frames.back()++;
            // The whole battle is stepped here, because the end of the task is the work of the
            // battle and not of HumUpdate.
            hum.battle.Step();
            if (f == 0) firstFrame526 = std::count(sounds.songs.begin(), sounds.songs.end(), 526) == 1;
        }
        EXPECT_FALSE(hum.HasTask("task_hum_brannoch")) << "the show ends the task";
        EXPECT_EQ(seen, c.states);
        // A show cut short would leave too few entries, so this stops the test before the second
        // one is read.
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[1], 152) << "the effect state";
        const auto& s = sounds.songs;
        EXPECT_EQ(firstFrame526, c.song526) << "the short show's song as the defeat begins";
        EXPECT_EQ(std::count(s.begin(), s.end(), 527), c.bossDeath ? 0 : 1);
        EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_BOSS_DEFEATING) << "the victory may go on";
        EXPECT_GT(gBtlWork->prizeCount, 0);
        // The pointer is dead once the task has ended. Null tells the next case to begin a new
        // battle.
        w = nullptr;
    }
}

TEST_F(HumFrame, PhysicsFrictionEdgesStopAndBind) {
    BtlObj* b = &w->actor;
    w->state = HUM_STATE_MOVE;
    struct Case {
        s32 vx, wantDx, wantVx;
    };
    // The body moves by the full speed first and then loses 17 units of it. 100 moves 100 and
    // leaves 83, while a speed of 17 or less ends at 0 and does not turn around.
    const Case friction[] = {{100, 100, 83}, {-100, -100, -83}, {10, 10, 0}, {-17, -17, 0}, {0, 0, 0}};
    for (const Case& c : friction) {
        SCOPED_TRACE(c.vx);
        Reset(HUM_STATE_MOVE);
        b->vx = c.vx;
        HumUpdate(w);
        EXPECT_EQ(b->x - 300 * kPx, c.wantDx);
        EXPECT_EQ(b->vx, c.wantVx);
    }
    // Pushed into the left edge: bounces back at half speed, marked while it touches.
    Reset(HUM_STATE_MOVE);
    b->x = s32(gBtlWork->xMin) * kPx;
    b->vx = -1000;
    HumUpdate(w);
    // Friction comes before the bounce. The shift rounds down, so -983 becomes -492 and not -491,
    // and the sign is then turned.
    EXPECT_EQ(b->vx, 492);  // -(-983 >> 1)
    EXPECT_TRUE(w->flags & HUM_FLAG_AT_FIELD_EDGE);
    b->x = 300 * kPx;
    b->vx = 0;
    HumUpdate(w);
    EXPECT_FALSE(w->flags & HUM_FLAG_AT_FIELD_EDGE);
    // The same into the top edge halves vy.
    Reset(HUM_STATE_MOVE);
    b->y = s32(gBtlWork->yMin - 40) * kPx;
    b->vy = -400;
    HumUpdate(w);
    EXPECT_EQ(b->vy, 192);  // -(-383 >> 1)
    // Stopped: height and animation hold, friction and the clamp run.
    Reset(HUM_STATE_STOPPED);
    b->badStatus = BAD_STATUS_STOP;
    b->z = -10 * kPx;
    // A falling speed that would move the body at once if the stop did not hold its height.
    w->vz = 300;
    b->vx = 100;
    const AnimState anim = w->anim;
    HumUpdate(w);
    EXPECT_EQ(b->z, -10 * kPx);
    EXPECT_EQ(w->anim.timer, anim.timer);
    EXPECT_EQ(b->vx, 83);
    // Bound: back where the frame began, after all movement.
    Reset(HUM_STATE_MOVE);
    b->badStatus = BAD_STATUS_BIND;
    // The previous position is set 20 px away from the current one, so the result shows that the
    // bind goes back there and does not merely cancel the speed.
    b->prevX = 280 * kPx;
    b->prevY = 380 * kPx;
    b->vx = 1000;
    HumUpdate(w);
    EXPECT_EQ(b->x, 280 * kPx);
    EXPECT_EQ(b->y, 380 * kPx);
    // Falling: gravity until the ground.
    Reset(HUM_STATE_MOVE);
    b->z = -1;
    w->vz = 0;
    HumUpdate(w);
    // The height takes the old speed before gravity is added, so the first frame does not move.
    // The second passes the ground and is held at 0, which also clears the speed.
    EXPECT_EQ(b->z, -1);
    EXPECT_EQ(w->vz, gBtlWork->gravity);
    HumUpdate(w);
    EXPECT_EQ(b->z, 0);
    EXPECT_EQ(w->vz, 0);
}

// Facing right, the box centre lies 40 px ahead. A dx of 80 is exactly 40 from it and counts, 81
// does not. At the other end 0 counts and -1 does not. Facing left mirrors the box.
TEST_F(HumFrame, ReachHelpersIncludeTheirEdges) {
    BtlObj* b = &w->actor;
    struct Case {
        bool facingLeft;
        s32 dx, dy;  // target - body, px
        u8 inReach;
    };
    // Box: offset 40, width 40, depth 20.
    const Case cases[] = {
        {false, 80, 0, 1},  {false, 81, 0, 0},  {false, 0, 0, 1},    {false, -1, 0, 0},
        {false, 40, 20, 1}, {false, 40, 21, 0}, {false, 40, -20, 1}, {true, -80, 0, 1},
        {true, -81, 0, 0},  {true, 0, 0, 1},    {true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.facingLeft << " " << c.dx << "," << c.dy);
        if (c.facingLeft)
            b->flags |= BTLOBJ_FLAG_FACING_LEFT;
        else
            b->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        w->targetX = b->x + c.dx * kPx;
        w->targetY = b->y + c.dy * kPx;
        EXPECT_EQ(HumIsTargetInReach(w, 40, 40, 20), c.inReach);
    }
    // Seen from the player: the box in front of the player's facing.
    BtlObj* player = gBtlWork->actor;
    player->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
    // The player's place is taken from the stored target, so only its facing is set on the player
    // itself. The body is 50 px ahead, 10 from the box centre, so a width of 10 reaches it and 9
    // does not.
    w->targetX = b->x - 50 * kPx;
    w->targetY = b->y;
    EXPECT_TRUE(HumIsInPlayerReach(w, 40, 10, 20));
    EXPECT_FALSE(HumIsInPlayerReach(w, 40, 9, 20));
    player->flags |= BTLOBJ_FLAG_FACING_LEFT;
    EXPECT_FALSE(HumIsInPlayerReach(w, 40, 10, 20));
    // The arena's edges.
    b->x = (gBtlWork->xMin + 20) * kPx;
    // This edge does not count: at exactly 20 px a margin of 20 is not near, and 21 is.
    EXPECT_FALSE(HumIsNearAreaEdge(w, 20));
    EXPECT_TRUE(HumIsNearAreaEdge(w, 21));
    b->x = (gBtlWork->xMax - 20) * kPx;
    EXPECT_FALSE(HumIsNearAreaEdge(w, 20));
    EXPECT_TRUE(HumIsNearAreaEdge(w, 21));
    // A step toward a point: arrived within 30 x 16 px.
    b->x = 300 * kPx;
    b->y = 385 * kPx;
    // With 40 px to go the step is taken but not reported as arrival. The second call starts from
    // 301 px with 29 to go and reports it.
    EXPECT_FALSE(HumMoveToward(w, 340 * kPx, 385 * kPx, 256));
    EXPECT_EQ(b->x, 301 * kPx);
    EXPECT_TRUE(HumMoveToward(w, 330 * kPx, 385 * kPx, 256));
}

// Each call closes part of the gap to the hover height plus the bob. From 0 toward -4096 with a
// shift of 4, frame 0 gives -256. At frame 16 the bob adds 2048, so -2048 >> 4 gives -128. With k
// 6 and shift 3 it is -2560 >> 3, or -320.
TEST_F(HumFrame, HoverBobsAroundItsHeightUnlessHurtOrStopped) {
    BtlObj* b = &w->actor;
    struct Case {
        u32 frame;
        s32 k, s;
        u64 flags;
        s32 badStatus;
        s32 hoverZ;
        s32 wantZ;
    };
    const Case cases[] = {
        {0, 8, 4, 0, 0, -16 * kPx, -kPx},                         // (hoverZ - z) >> 4, no bob at frame 0
        {16, 8, 4, 0, 0, -16 * kPx, (-16 * kPx + 8 * kPx) >> 4},  // a quarter period: k px lower
        {16, 6, 3, 0, 0, -16 * kPx, (-16 * kPx + 6 * kPx) >> 3},
        {0, 8, 4, BTLOBJ_FLAG_HURT, 0, -16 * kPx, 0},
        {0, 8, 4, 0, BAD_STATUS_STOP, -16 * kPx, 0},
        {0, 8, 4, 0, 0, 0, 0},
    };
    // The bob reads the global frame counter, which the cases overwrite, so it is saved here and
    // put back at the end.
    const u32 frame = gFrameCounter;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " k " << c.k);
        gFrameCounter = c.frame;
        b->z = 0;
        b->flags = (b->flags & ~BTLOBJ_FLAG_HURT) | c.flags;
        b->badStatus = c.badStatus;
        HumHover(w, c.hoverZ, c.k, c.s);
        EXPECT_EQ(b->z, c.wantZ);
    }
    gFrameCounter = frame;
    b->badStatus = BAD_STATUS_NONE;
    b->flags &= ~BTLOBJ_FLAG_HURT;
}

// Even timers show no flash. For odd ones the palette follows timer >> 2 modulo 8, climbing to 4
// and falling again: 13 gives step 3 and palette 3, 21 gives step 5 and palette 3. A full cycle
// takes 32 frames.
TEST(HumReloadPalette, OddTimersCycleTheFlashPalettes) {
    struct Case {
        // The timer is signed and may wrap. With a shift that rounds down, -5 gives -2, which is
        // step 6 and palette 2, so the cycle has no jump. Division toward zero would give -1 and
        // palette 1.
        s16 timer;
        s32 palette;
    };
    const Case cases[] = {{0, -1},
                          {1, 0},
                          {2, -1},
                          {5, 1},
                          {9, 2},
                          {13, 3},
                          {17, 4},
                          {21, 3},
                          {25, 2},
                          {29, 1},
                          {33, 0},
                          {36, -1},
                          // a long reload wraps the timer past 32767: the cycle goes on
                          {32767, 1},
                          {-32767, 0},
                          {-5, 2},
                          {-1, 1}};
    for (const Case& c : cases) EXPECT_EQ(HumReloadFlashPalette(c.timer), c.palette) << c.timer;
}

}  // namespace
