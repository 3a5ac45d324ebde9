// The ice boss in a running battle: his move table, the front guard, the
// zigzag slide, the needle trail, the ice fall's drain, the ground patches and
// their re-placement, the freeze (hit and miss) with its fragments, the
// auto-life revive, and the second story's own tile slot.
#include <gtest/gtest.h>

#include <cstring>

#include "bos/bos.h"
#include "bos/hum_calder.h"
#include "bos_defs.h"
#include "bos_fixture.h"
#include "btl/btl_effect.h"
#include "btl_effect_trace.h"
#include "card/card_play.h"
#include "card/card_sleight.h"
#include "hum_boss_fixture.h"

namespace {

constexpr s32 kPx = 256;

// He starts facing left, without card parameters, so that no card choice interrupts the state
// under test, and with the opponent's card action flag set.
struct HumCalder : HumBossTest<CalderWork> {
    void SetUp() override { Begin(164, "task_hum_calder"); }
    HumCalder() {
        placing = {FACING_LEFT, true, BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_PLAYER_AIRBORNE,
                   BTL_FLAG_OPPONENT_CARD_ACTION};
    }
    // The background effect is advanced after the boss because the ice fall is drawn through it.
    // His update also runs his own pool, the freeze included; the patch tests update that pool
    // alone, so that he does not act meanwhile.
    void Step() {
        gTaskDescHumCalder.update(w, nullptr);
        BgFxUpdate();
    }
    // Gives the first live task of that name, or null. The name is looked at only in an active
    // slot.
    Task* Find(TaskPool* pool, int size, const char* name) const {
        for (int i = 0; i < size; i++) {
            Task* t = &static_cast<Task*>(pool->tasks)[i];
            if (IsTaskActive(t) && std::strcmp(GetTaskName(t), name) == 0) return t;
        }
        return nullptr;
    }
    int Count(const char* name) const {
        int n = 0;
        for (int i = 0; i < CALDER_POOL; i++) {
            Task* t = &static_cast<Task*>(w->tasks.tasks)[i];
            n += IsTaskActive(t) && std::strcmp(GetTaskName(t), name) == 0;
        }
        return n;
    }
    // Null once the freeze has ended, so it doubles as the test for that. Look it up again rather
    // than keep the pointer past the task's end.
    CalderFrzWork* Freeze() {
        Task* t = Find(&w->tasks, CALDER_POOL, "task_hum_calder_frz");
        return t ? static_cast<CalderFrzWork*>(static_cast<void*>(t->work)) : nullptr;
    }
    // The pieces are sought in the battle's actor pool, while the freeze itself lives in the
    // boss's own pool.
    bool Fragments() {
        return Find(&gBtlWork->taskPools[BTL_POOL_ACTORS], BTL_POOL_ACTORS_SIZE, "task_hum_calder_frg") != nullptr;
    }
    // The i-th live patch in pool order, or null. n rises only on a matching task, because the
    // name test stands before it in the condition: Patch(1) passes over the first match and
    // returns the second.
    CalderIceWork* Patch(int i) {
        int n = 0;
        for (int k = 0; k < CALDER_POOL; k++) {
            Task* t = &static_cast<Task*>(w->tasks.tasks)[k];
            if (IsTaskActive(t) && std::strcmp(GetTaskName(t), "task_hum_calder_ice") == 0 && n++ == i)
                return static_cast<CalderIceWork*>(static_cast<void*>(t->work));
        }
        return nullptr;
    }
};

TEST_F(HumCalder, EachCardMoveEntersItsState) {
    struct Case {
        u32 move;
        s32 state;
    };
    for (const Case& c :
         {Case{MOVE_BOSS_A, HUM_CALDER_STATE_BLIZZARD}, Case{MOVE_BOSS_C, HUM_CALDER_STATE_BLIZZARD},
          Case{MOVE_BOSS_B, HUM_CALDER_STATE_LUNGE}, Case{MOVE_BOSS_D, HUM_CALDER_STATE_LUNGE},
          Case{4114435923u, HUM_CALDER_STATE_NEEDLE_WINDUP}, Case{4114435933u, HUM_CALDER_STATE_ICE_FALL},
          Case{4114446163u, HUM_CALDER_STATE_FREEZE_WINDUP}, Case{4124921683u, HUM_CALDER_STATE_GROUND_ICE_WINDUP},
          Case{4114435924u, -1}}) {
        SCOPED_TRACE(c.move);
        EXPECT_EQ(CalderStateForMove(c.move), c.state);
    }
    // His recipes stock his cards into the four combinations.
    EXPECT_EQ(SLEIGHT_KEY(3, 851, 861, 851), 4114446163u);
    // The key holds the count in its top two bits and three ten-bit card numbers below: 3 * 2^30 +
    // 851 * 2^20 + 851 * 2^10 + 851 = 4114435923. The other three keys in the table have 861 in
    // the last, middle or first place, so the order of the cards chooses the move.
    EXPECT_EQ(SLEIGHT_KEY(3, 851, 851, 851), 4114435923u);
}

TEST_F(HumCalder, PhysicalBlowsAreGuardedOnlyFromTheFront) {
    struct Case {
        bool facingLeft;
        s32 playerX;
        bool guard;
    };
    // The front is the side he faces, and a player at his own x (300 and 300) is not in front. The
    // guard flag is not reset between rows, so the second row, coming after a guarded one, also
    // shows that the update takes it off.
    for (const Case& c : {Case{true, 200, true}, Case{true, 400, false}, Case{false, 400, true},
                          Case{false, 200, false}, Case{true, 300, false}}) {
        SCOPED_TRACE(c.playerX);
        PlaceBoth(300, c.playerX);
        if (c.facingLeft)
            h->actor.flags |= BTLOBJ_FLAG_FACING_LEFT;
        else
            h->actor.flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        CalderUpdateGuard(w);
        EXPECT_EQ((h->actor.flags & BTLOBJ_FLAG_GUARD_PHYSICAL) != 0, c.guard);
    }
}

TEST_F(HumCalder, TheSlideSpeedsUpTo409AndStopsWithin12PxOfTheFarSide) {
    Place(HUM_STATE_MOVE, 300, 200);
    w->flags = 0;
    s32 fastest = 0, first = 0;
    int frames = 0;
    // The cap of 400 frames ends the loop if he never stops, and the check for IDLE then fails.
    for (; frames < 400 && h->state == HUM_STATE_MOVE; frames++) {
        Step();
        if (frames == 0) first = w->slideSpeed;
        if (w->slideSpeed > fastest) fastest = w->slideSpeed;
    }
    EXPECT_EQ(first, 17);
    EXPECT_EQ(fastest, 409);
    EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
    EXPECT_TRUE(HumFacingLeft(h)) << "right of 256 px he slides left";
    // The goal is 48 px inside the left edge. He stops once within 12 px of it, and the extra 409
    // allows one frame at full speed, about 1.6 px.
    EXPECT_LT(std::abs(h->actor.x - (s32(gBtlWork->xMin) + 48) * kPx), 12 * kPx + 409);
}

TEST_F(HumCalder, TheNeedleTrailEndsWhenThePlayerIsHurtThenWaits71Frames) {
    Place(HUM_CALDER_STATE_NEEDLE_TRAIL, 400, 200);
    w->needleCount = 0;
    for (int i = 0; i < 40; i++) Step();
    ASSERT_EQ(h->state, u32(HUM_CALDER_STATE_NEEDLE_TRAIL));
    // If the cast began at once, needles on frames 3, 12, 21, 30 and 39 would make five within 40
    // steps; the lower bound leaves room for frames before the cast.
    const int made = w->needleCount;
    EXPECT_GE(made, 2);
    EXPECT_LE(made, 5);  // one every 9 frames from frame 3 of the cast on
    EXPECT_GE(Count("task_hum_calder_ndl"), 1);
    // Set by hand, as nothing here hurts the player, and taken off again after one step: the wait
    // that follows must run its course without it.
    gBtlWork->actor->flags |= BTLOBJ_FLAG_HURT;
    Step();
    EXPECT_EQ(h->state, u32(HUM_CALDER_STATE_NEEDLE_END));
    gBtlWork->actor->flags &= ~BTLOBJ_FLAG_HURT;
    int frames = 0;
    while (h->state == HUM_CALDER_STATE_NEEDLE_END && frames < 200) Step(), frames++;
    EXPECT_EQ(frames, 71);
    EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
    // Allows at most one more needle over the step that sees the hurt and the whole wait after it.
    EXPECT_LE(w->needleCount, made + 1);
}

TEST_F(HumCalder, TheIceFallNeverTakesTheLastHpAndEndsEarlyAtOne) {
    struct Case {
        s16 hp;
        int frames;  // the fall's length
        s16 left;
    };
    // From 100 the fall runs its full 302 frames and takes 21. From 5 it can take only 4, and
    // having reached 1 it ends at frame 122.
    for (const Case& c : {Case{100, 302, 100 - 21}, Case{5, 122, 1}}) {
        SCOPED_TRACE(c.hp);
        Place(HUM_CALDER_STATE_ICE_FALL, 400, 200);
        BtlObj* p = gBtlWork->actor;
        p->hp = c.hp;
        int frames = 0;
        bool falling = false;
        while (h->state == HUM_CALDER_STATE_ICE_FALL && frames < 400) {
            Step();
            frames++;
            falling |= BgFxIsActive() != 0;
            // The player is not updated here, so his hurt flag is taken off after each step
            // instead of staying on through the fall.
            p->flags &= ~BTLOBJ_FLAG_HURT;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(p->hp, c.left);
        EXPECT_TRUE(falling);
        // Updates only the effect, without the boss, so it must run out by itself within 30
        // frames.
        for (int i = 0; i < 30 && BgFxIsActive(); i++) BgFxUpdate();
        EXPECT_FALSE(BgFxIsActive()) << "the fall is stopped at its end";
    }
}

TEST_F(HumCalder, PatchesGrowIn30StepsShrinkAndARecastReplacesAllThree) {
    // The three patch tasks exist before the first cast. Placing only fills the boss's sub
    // entries; the tasks take them up at the next pool update, which is why a recast needs no new
    // tasks.
    for (int i = 0; i < CALDER_PATCHES; i++) ASSERT_NE(Patch(i), nullptr);
    CalderPlaceGroundIce(w);
    for (const CalderSub& s : w->sub) {
        EXPECT_EQ(s.active, 1);
        EXPECT_GE(s.x, (s32(gBtlWork->xMin) + 32) * kPx);
        EXPECT_LT(s.x, (s32(gBtlWork->xMax) - 31) * kPx);
    }
    TaskPoolUpdate(&w->tasks);
    for (int i = 0; i < CALDER_PATCHES; i++) {
        EXPECT_EQ(Patch(i)->state, HUM_CALDER_ICE_STATE_GROW);
        const s32 t = Patch(i)->targetScale;
        EXPECT_TRUE(t == 256 || t == 192 || t == 128) << t;
    }
    // Starts at 1 because the update above was already the first of the 30 growth steps.
    for (int k = 1; k < 30; k++) TaskPoolUpdate(&w->tasks);
    for (int i = 0; i < CALDER_PATCHES; i++) {
        CalderIceWork* c = Patch(i);
        EXPECT_EQ(c->state, HUM_CALDER_ICE_STATE_IDLE) << i;
        EXPECT_EQ(c->scale, c->targetScale);
        // The division comes before the scaling to 1/256 px, so the radius is in whole pixels: 256
        // gives 27 px, 192 gives 20 (20.25 cut) and 128 gives 13.
        EXPECT_EQ(c->collider.radius, c->scale * 27 / 256 * kPx);
        EXPECT_GE(c->lifetime, 599);
        EXPECT_LE(c->lifetime, 1200);
    }
    // A recast puts all three at new points and grows each from 10 again.
    const s32 oldX = w->sub[0].x;
    // Another seed gives the recast different draws, so that the first patch's x can be expected
    // to change.
    SeedBattleRandom(99);
    CalderPlaceGroundIce(w);
    TaskPoolUpdate(&w->tasks);
    for (int i = 0; i < CALDER_PATCHES; i++) EXPECT_EQ(Patch(i)->state, HUM_CALDER_ICE_STATE_GROW);
    EXPECT_NE(w->sub[0].x, oldX);
    // The patches shrink over their lifetime and then leave the ground.
    for (int k = 0; k < 1300; k++) TaskPoolUpdate(&w->tasks);
    for (const CalderSub& s : w->sub) EXPECT_EQ(s.active, 0);
    for (int i = 0; i < CALDER_PATCHES; i++) EXPECT_LT(Patch(i)->scale, 40) << i;
}

TEST_F(HumCalder, APatchPlacementOnANarrowArenaDividesSafely) {
    // The x range runs from xMin + 32 up to, but not including, xMax - 31. With xMax = xMin + 63
    // both are the same, so there are 0 columns to draw from and each patch must fall back to the
    // margin point.
    gBtlWork->xMax = s16(gBtlWork->xMin + 63);
    gBtlWork->yMax = s16(gBtlWork->yMin + 31);
    CalderPlaceGroundIce(w);
    for (const CalderSub& s : w->sub) {
        EXPECT_EQ(s.x, (s32(gBtlWork->xMin) + 32) * kPx);
        EXPECT_EQ(s.y, (s32(gBtlWork->yMin) + 16) * kPx);
    }
}

// The freeze hits or misses the player at the end of its cast; either way it
// shatters into fragments and the boss waits in FREEZE until it has ended.
TEST_F(HumCalder, TheFreezeHoldsThePlayerUntilItBreaksOutAndAMissStillShatters) {
    for (bool hit : {true, false}) {
        SCOPED_TRACE(hit);
        Place(HUM_CALDER_STATE_FREEZE, 400, 200);
        EffectBoxRecorder boxes;
        // Scripts the outcome instead of relying on positions: the query of kind 'T' is answered 1
        // in the hit pass, and everything else gets 0.
        boxes.answer = [hit](const EffectBoxCall& c) { return s32(c.kind == 'T' && hit); };
        CalderFrzWork* z = nullptr;
        for (int i = 0; i < 200 && !z; i++) Step(), z = Freeze();
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->variant, HUM_CALDER_FRZ_KELDAN);
        BtlObj* p = gBtlWork->actor;
        for (int i = 0; i < 100 && z->state == HUM_CALDER_FRZ_STATE_CAST; i++) Step();
        if (hit) {
            EXPECT_EQ(z->state, HUM_CALDER_FRZ_STATE_ENCASE);
            EXPECT_TRUE(p->flags & BTLOBJ_FLAG_FREEZE_REQUEST);
            EXPECT_TRUE(p->flags & BTLOBJ_FLAG_CARD_USE_BLOCKED);
            EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_BONUS_CONDITION);
            // Takes the two flags off by hand, since the player's own update does not run.
            p->flags &= ~(BTLOBJ_FLAG_FREEZE_REQUEST | BTLOBJ_FLAG_CARD_USE_BLOCKED);
            // The ice has no time limit of its own within these 300 steps; it breaks only when the
            // bonus condition flag is set below.
            for (int i = 0; i < 300; i++) Step();
            EXPECT_EQ(z->state, HUM_CALDER_FRZ_STATE_FROZEN) << "frozen while the player stays frozen";
            EXPECT_EQ(h->state, u32(HUM_CALDER_STATE_FREEZE));
            gBtlWork->flags |= BTL_FLAG_BONUS_CONDITION;
            Step();
            EXPECT_EQ(z->state, HUM_CALDER_FRZ_STATE_SHATTER);
        } else {
            EXPECT_EQ(z->state, HUM_CALDER_FRZ_STATE_MISS);
        }
        int frames = 0;
        while (z->state != HUM_CALDER_FRZ_STATE_DONE && frames < 200) Step(), frames++;
        EXPECT_EQ(z->state, HUM_CALDER_FRZ_STATE_DONE);
        ASSERT_TRUE(Fragments());
        // Each piece shows the frame its row names in the fragment frame table.
        Task* frg = Find(&gBtlWork->taskPools[BTL_POOL_ACTORS], BTL_POOL_ACTORS_SIZE, "task_hum_calder_frg");
        const CalderFrgWork* fw = static_cast<const CalderFrgWork*>(static_cast<void*>(frg->work));
        // The asset is a table of 32-bit addresses. A piece's row gives an index into it, and the
        // entry there must be the address the piece holds.
        const u32* table = reinterpret_cast<const u32*>(uintptr_t(AssetAddr(ASSET_HUM_CALDER_FRG_FRAMES)));
        for (int i = 0; i < CALDER_FRAGMENTS; i++)
            EXPECT_EQ(uintptr_t(fw->sub[i].frame.get()), table[sCalderFrgDefs[i].frame]) << "piece " << i;
        // DONE is not the end of the task: it lives for 82 more steps, and the boss waits for it.
        // The loop looks the freeze up afresh each time, as z must not be read once the task has
        // gone.
        frames = 0;
        while (Freeze() && frames < 200) Step(), frames++;
        EXPECT_EQ(frames, 82);
        // He leaves FREEZE on the step after the one in which the task ended.
        Step();
        EXPECT_EQ(h->state, u32(HUM_STATE_IDLE)) << "the boss leaves FREEZE once the freeze has ended";
        gBtlWork->flags &= ~BTL_FLAG_BONUS_CONDITION;
    }
}

TEST_F(HumCalder, TheFreezeVariantFollowsTheStoryAndTheDarkFlag) {
    EXPECT_EQ(CalderFrzVariant(), HUM_CALDER_FRZ_KELDAN);
    gGameState.flags |= GAME_FLAG_DORRAN;
    EXPECT_EQ(CalderFrzVariant(), HUM_CALDER_FRZ_DORRAN);
    // The dark flag is set on top of the Dorran flag, so this shows that it wins over the plain
    // Dorran variant.
    gBtlWork->flags |= BTL_FLAG_DARK_MODE;
    EXPECT_EQ(CalderFrzVariant(), HUM_CALDER_FRZ_DARK_DORRAN);
    gBtlWork->flags &= ~BTL_FLAG_DARK_MODE;
    gGameState.flags &= ~GAME_FLAG_DORRAN;
}

TEST_F(HumCalder, ADefeatUnderAutoLifeRevivesHimWithAQuarterOfHisHp) {
    ASSERT_NE(gDorranBtlWork, nullptr);
    gDorranBtlWork->ucEffect = UC_EFFECT_AUTO_LIFE;
    gDorranBtlWork->ucEffectCount = 2;
    Place(HUM_STATE_IDLE, 400, 200);
    BtlObj* b = &h->actor;
    // Damage equal to his hit points with the pending flag set is a fatal blow, taken up by the
    // next step.
    b->damage = b->hp;
    b->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
    Step();
    EXPECT_EQ(h->state, u32(HUM_CALDER_STATE_REVIVE));
    for (int i = 0; i < 200 && h->state == HUM_CALDER_STATE_REVIVE; i++) Step();
    EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
    // Integer division, so the quarter is rounded down. One use is spent per revive, from 2 to 1.
    EXPECT_EQ(b->hp, b->maxHp / 4);
    EXPECT_EQ(gDorranBtlWork->ucEffectCount, 1);
    // The revive must undo both marks, or he would go on fighting out of reach of blows.
    EXPECT_FALSE(b->flags & BTLOBJ_FLAG_INTANGIBLE);
    EXPECT_FALSE(h->flags & HUM_FLAG_PASS_THROUGH);
    // Without the effect the defeat goes on.
    gDorranBtlWork->ucEffect = 0;
    b->damage = b->hp;
    b->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
    // Taken off by hand so that the second blow does not depend on how long the first one's lock
    // lasts. One use is still left, so it is the cleared effect, not the count, that lets the
    // defeat go on.
    b->flags &= ~BTLOBJ_FLAG_HIT_LOCKED;
    Step();
    EXPECT_EQ(h->state, u32(HUM_STATE_DEFEATED));
}

// Same fixture, but the battle begins with a game state set to Dorran, which has to be in place
// before the boss is created.
struct HumCalderSecondStory : HumCalder {
    void SetUp() override { Begin(164, "task_hum_calder", GameStateBuilder().Dorran()); }
};

TEST_F(HumCalderSecondStory, HeReservesTheSecondSlotAndHisDestroyClearsIt) {
    ObjTiles* slot = gBtlWork->tiles2;
    ASSERT_NE(slot, nullptr);
    // count is in tiles of 32 bytes each, so it is turned into bytes before the comparison.
    EXPECT_GE(u32(slot->count) * 32, u32(CALDER_SLOT_BYTES));
    TaskPool* pool = &gBtlWork->taskPools[BTL_POOL_ACTORS];
    Task* t = Find(pool, BTL_POOL_ACTORS_SIZE, "task_hum_calder");
    ASSERT_NE(t, nullptr);
    // Destroyed through its pool so that the task's own clean-up runs. After this w and h refer to
    // an ended task; TearDown uses neither.
    TaskDestroy(pool, t);
    EXPECT_EQ(gBtlWork->tiles2, nullptr);
}

}  // namespace
