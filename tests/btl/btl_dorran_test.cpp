// The second playable actor in a running battle of the second story: its
// creation, movement, weapon chain, items, king summon, dark points, the dark
// form and its sleights, and the afterimage history.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "btl/btl_collider.h"
#include "btl/btl_dorran.h"
#include "btl/btl_effect.h"
#include "btl/btl_obj.h"
#include "btl/btl_smn.h"
#include "btl/btl_work.h"
#include "btl_cards.h"
#include "btl_fixture.h"
#include "card/card_request.h"
#include "engine_regs.h"
#include "game_state.h"

namespace {

// Walks the actor pool's linked list and picks the task by the address of its descriptor, not by
// its name. The result points into the task's own work memory, and it is null when the pool holds
// no such task.
BtlDorranWork* FindBtlDorran() {
    const TaskPool* pool = &gBtlWork->taskPools[BTL_POOL_ACTORS];
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == &gTaskDescBtlDorran) return static_cast<BtlDorranWork*>(t->work.get());
    return nullptr;
}

// Fight starts a battle and sets d, Play starts a card action, and Frame, Frames and Until move
// time on. Fight must come first, since the other helpers use d without a check, and after
// battle.End() the pointer has to be fetched again by another Fight.
struct DorranBattle : ::testing::Test {
    BattleStepper battle;
    BtlDorranWork* d = nullptr;
    std::set<u32> seen;  // states visited since the last Play

    // A battle without enemies, so that nothing but the test touches the actor.
    void Fight(GameStateBuilder state = GameStateBuilder().Dorran()) {
        battle.withFades = true;
        battle.Begin(BATTLE_NONE, state);
        d = FindBtlDorran();
        ASSERT_NE(d, nullptr);
        // Waits for both the battle phase and the actor to settle, so that the opening does not
        // mix with the keys or cards of a test. The limit of 400 frames turns a stuck opening into
        // a failure instead of an endless loop.
        for (int i = 0; i < 400 && (gBtlWork->phase != BTL_PHASE_IDLE || d->state != BTL_DORRAN_STATE_IDLE); i++)
            Frame();
        ASSERT_EQ(d->state, BTL_DORRAN_STATE_IDLE);
    }
    // Tests that loop over several battles call End themselves, so the teardown ends one only
    // while gBtlWork is still set.
    void TearDown() override {
        if (gBtlWork) battle.End();
    }
    // The keys are fed before the step, so the battle sees them in this same frame. The state is
    // noted after the step, so one that is entered and left within a single step does not reach
    // `seen`.
    void Frame(u16 keys = 0) {
        // Runs on every frame, also with 0, which releases the keys: Frame(key) followed by
        // Frame() is therefore a tap.
        FeedKeys(keys);
        battle.Step();
        seen.insert(d->state);
    }
    void Frames(int n, u16 keys = 0) {
        for (int i = 0; i < n; i++) Frame(keys);
    }
    // A card action of `move`, as the phase machine would start it.
    void Play(s32 move) {
        // Cleared first, so that later checks see only states of this action. The state chosen by
        // the move itself enters the set only after the next Frame, because Play runs no step; a
        // test can check d->state right after it.
        seen.clear();
        gBtlWork->phase = BTL_PHASE_CARD_PLAY;
        gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
        d->actor.flags |= BTLOBJ_FLAG_CARD_ACTION_PENDING;
        TryStartCardAction(&d->actor);
        StartBtlDorranCardMove(d, move);
    }
    // Returns the number of frames stepped: 0 if the actor is already in the state, -1 if the
    // limit runs out. The state is tested before each step, and the last line covers a state
    // reached on the final one, for which the result equals the limit.
    int Until(u32 state, int limit = 400, u16 keys = 0) {
        for (int i = 0; i < limit; i++) {
            if (d->state == state) return i;
            Frame(keys);
        }
        return d->state == state ? limit : -1;
    }
    // A plain hit on the body, as an attack box leaves it.
    void Hit() {
        // Both flags are taken off first, so that neither can keep the hit from counting. The
        // damage is 1, so an actor with 1 HP is defeated by it.
        d->actor.flags &= ~(BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_HIT_LOCKED);
        d->actor.damage = 1;
        d->actor.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
        Frame();
    }
    // The points go into the saved progression before move 46 is played, because the
    // transformation loads the battle's counter from there. Whatever the counter held before is
    // replaced. The ASSERT macro returns from the function it stands in, so this helper has to
    // stay void.
    void EnterDarkForm(s16 dp) {
        gGameState.progression.dp = dp;
        Play(46);
        ASSERT_GE(Until(BTL_DORRAN_STATE_DARK_IDLE), 0);
    }
};

TEST_F(DorranBattle, TheSecondStoryCreatesTheSecondActor) {
    Fight(GameStateBuilder().Dorran().MaxHp(80).Attack(13));
    EXPECT_EQ(gBtlWork->actor.get(), &d->actor);
    EXPECT_EQ(d->actor.maxHp, 80);
    EXPECT_EQ(d->actor.attack, 13);
    EXPECT_EQ(d->actor.height, 40);
    EXPECT_FALSE(d->actor.flags & (BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED));
    // The first actor's task must not run beside the second one's in the same pool.
    for (const std::string& name : battle.TaskNames(BTL_POOL_ACTORS)) EXPECT_NE(name, "task_btl_keldan");
}

TEST_F(DorranBattle, WalkSpeedIsCappedAndTheDashEffectRaisesTheCap) {
    Fight();
    Frames(20, BTL_ACTOR_KEY_RIGHT);
    EXPECT_EQ(d->speed, 512);
    EXPECT_FALSE(d->actor.flags & BTLOBJ_FLAG_FACING_LEFT);
    gBtlWork->ucEffect = 50;
    Frames(10, BTL_ACTOR_KEY_LEFT);
    // The cap rises from 512 to 768, half as much again. The value stays positive while walking
    // left, since speed is a magnitude and the direction lies in the facing flag.
    EXPECT_EQ(d->speed, 768);
    EXPECT_TRUE(d->actor.flags & BTLOBJ_FLAG_FACING_LEFT);
}

// A body touched pushes the actor out; once they part, no push is left over
// (the contact's partner and push vector stay in the collider).
TEST_F(DorranBattle, OnlyATouchThisFramePushesTheActorOut) {
    Fight();
    // Static storage outlives the test body, so a registered collider never points at a dead stack
    // frame. A static also keeps its old contents when the test is repeated, hence the reset on
    // the next line.
    static Collider body;
    body = Collider{};
    ColliderInit(&body, COLLIDER_TYPE_BOSS, 16, 24);
    // Positions carry 8 fraction bits, so 16 << 8 is 16 pixels. The body sits on the right and the
    // push must lower x.
    ColliderSetPosition(&body, d->actor.x + (16 << 8), d->actor.y, d->actor.z);
    const s32 start = d->actor.x;
    Frames(2);
    EXPECT_LT(d->actor.x, start) << "pushed away from the body on its right";
    ColliderUnregister(&body);
    // One frame passes before the position is sampled, so that only movement after the parting
    // counts against the actor.
    Frame();
    const s32 parted = d->actor.x;
    Frames(10);
    EXPECT_EQ(d->actor.x, parted) << "standing still once the body is gone";
    Frames(10, BTL_ACTOR_KEY_RIGHT);
    EXPECT_GT(d->actor.x, parted) << "walking right again";
}

TEST_F(DorranBattle, ASecondTapWithinTwelveFramesRolls) {
    const struct {
        int gap;
        bool rolls;
    } cases[] = {{12, true}, {13, false}};
    for (const auto& c : cases) {
        Fight();
        Frame(BTL_ACTOR_KEY_LEFT);
        // The first tap takes one frame, then gap - 1 frames pass without keys, so the second tap
        // lands exactly `gap` frames after the first: 11 empty frames for 12, 12 for 13.
        Frames(c.gap - 1);
        Frame(BTL_ACTOR_KEY_LEFT);
        EXPECT_EQ(d->state == BTL_DORRAN_STATE_DODGE, c.rolls) << "gap " << c.gap;
        if (c.rolls) {
            const s32 x = d->actor.x;
            Frames(10);
            EXPECT_LT(d->actor.x, x) << "a left double tap rolls back to the left, facing right";
            EXPECT_GE(Until(BTL_DORRAN_STATE_IDLE), 0);
            EXPECT_TRUE(seen.count(BTL_DORRAN_STATE_DODGE_LAND));
        }
        battle.End();
    }
}

TEST_F(DorranBattle, ReleasingBWhileRisingShortensTheJump) {
    s32 peak[2];
    for (int held = 0; held < 2; held++) {
        Fight();
        Frame(BTL_ACTOR_KEY_B);
        peak[held] = 0;
        for (int i = 0; i < 60; i++) {
            Frame(held ? BTL_ACTOR_KEY_B : 0);
            // Height is negative z, so the smallest value is the highest point, and the held jump
            // must end up with the lower number.
            if (d->actor.z < peak[held]) peak[held] = d->actor.z;
        }
        EXPECT_TRUE(seen.count(BTL_DORRAN_STATE_AIRBORNE));
        EXPECT_GE(Until(BTL_DORRAN_STATE_IDLE), 0);
        battle.End();
    }
    EXPECT_LT(peak[1], peak[0]) << "holding B jumps higher";
}

TEST_F(DorranBattle, WeaponCardsChainThreeSwingsThenStartANewChain) {
    Fight();
    // The count starts at 0, so the third swing has 2 and the fourth card opens a new chain at 0
    // again.
    for (u8 expected : {0, 1, 2, 0}) {
        Play(18);
        EXPECT_EQ(d->state, BTL_DORRAN_STATE_COMBO);
        EXPECT_EQ(d->comboCount, expected);
        // The short pause keeps the next card inside the chain; a wait until idle would test
        // something else.
        Frames(3);
    }
    EXPECT_GE(Until(BTL_DORRAN_STATE_IDLE), 0);
}

TEST_F(DorranBattle, TheChainFollowsWhereTheTargetIs) {
    Fight();
    BtlObj* t = battle.AddBody(0, 0);
    gBtlWork->actor2 = t;
    const BtlObj& a = d->actor;
    // The far offsets lie one unit past 40, 32 and 12 pixels: 0x2801, -0x2001 and 0xC01 with 8
    // fraction bits. The airborne row uses the same near offset as the normal one, so only the
    // flag can change its result.
    const struct {
        s32 dx, dy, dz;
        bool airborne;
        u16 type;
    } cases[] = {
        {0x1000, 0, 0, false, COMBO_TYPE_NORMAL},
        {0x2801, 0, 0, false, COMBO_TYPE_TARGET_FAR_X},
        {0x1000, 0, -0x2001, false, COMBO_TYPE_TARGET_ABOVE},
        {0x1000, 0xC01, 0, false, COMBO_TYPE_TARGET_FAR_Y},
        {0x1000, 0, 0, true, COMBO_TYPE_AIRBORNE},
    };
    for (const auto& c : cases) {
        t->x = a.x + c.dx;
        t->y = a.y + c.dy;
        t->z = a.z + c.dz;
        // Set or cleared for every row, so no row depends on the one before it. No frame runs in
        // this loop, so the actor stays where the offsets are measured from.
        if (c.airborne)
            gBtlWork->flags |= BTL_FLAG_PLAYER_AIRBORNE;
        else
            gBtlWork->flags &= ~BTL_FLAG_PLAYER_AIRBORNE;
        EXPECT_EQ(GetBtlDorranComboType(d), c.type) << c.dx << " " << c.dy << " " << c.dz;
    }
    gBtlWork->actor2 = nullptr;
    gBtlWork->flags &= ~BTL_FLAG_PLAYER_AIRBORNE;
    EXPECT_EQ(GetBtlDorranComboType(d), COMBO_TYPE_NORMAL);
}

TEST_F(DorranBattle, TheFirstSwingHitsABodyInFront) {
    Fight();
    // The body stands 32 pixels to the right, and the next line turns the actor that way, because
    // a swing to the left would miss it.
    BtlObj* e = battle.AddBody(d->actor.x + 0x2000, d->actor.y);
    d->actor.flags &= ~BTLOBJ_FLAG_FACING_LEFT;
    const s16 hp = e->hp;
    Play(18);
    Frames(20);
    EXPECT_TRUE(d->flags & BTL_DORRAN_FLAG_SWING_HIT);
    EXPECT_LT(e->hp, hp);
}

TEST_F(DorranBattle, ItemsPostTheirRequestOnTheMainSide) {
    const u32 requests[7] = {CARD_REQUEST_POTION,    CARD_REQUEST_HI_POTION,  CARD_REQUEST_MEGA_POTION,
                             CARD_REQUEST_ETHER,     CARD_REQUEST_MEGA_ETHER, CARD_REQUEST_ELIXIR,
                             CARD_REQUEST_GRANDTONIC};
    Fight();
    for (s32 move = 47; move <= 53; move++) {
        // Reset before every item, so that a request left by the previous one cannot satisfy the
        // check below.
        sKeldanCardReloadRequest = CARD_REQUEST_NONE;
        Play(move);
        EXPECT_EQ(d->state, BTL_DORRAN_STATE_ITEM);
        EXPECT_GE(Until(BTL_DORRAN_STATE_IDLE), 0);
        EXPECT_EQ(sKeldanCardReloadRequest, requests[move - 47]) << move;
        // The request goes to the first actor's variable even though the second actor is playing;
        // its own variable stays untouched.
        EXPECT_EQ(sDorranCardReloadRequest, u32(CARD_REQUEST_NONE));
    }
}

TEST_F(DorranBattle, TheKingCallLeavesTheArenaAndComesBack) {
    // The two large values exceed the range of s32, and a braced list does not allow narrowing, so
    // the column is unsigned and the value is cast when it is played, where it becomes negative.
    const struct {
        u32 move;
        u8 level;
    } cases[] = {{45, 0}, {0x800A7E9Fu, 1}, {0xE9FA7E9Fu, 2}};
    Fight();
    for (const auto& c : cases) {
        const s32 x = d->actor.x;
        Play(s32(c.move));
        EXPECT_EQ(d->state, BTL_DORRAN_STATE_SUMMON_TAKEOFF);
        EXPECT_EQ(d->variant[0], c.level);
        EXPECT_EQ(d->summonDesc.get(), &gTaskDescSmnKing);
        ASSERT_GE(Until(BTL_DORRAN_STATE_IDLE), 0);
        // Counts through the enum values, so the states from exit to landing must stay
        // consecutive, and a state added between them must be visited too.
        for (u32 s = BTL_DORRAN_STATE_SUMMON_EXIT; s <= BTL_DORRAN_STATE_SUMMON_RETURN_LAND; s++)
            EXPECT_TRUE(seen.count(s)) << "state " << s;
        EXPECT_NEAR(d->actor.x, x, 512);
        EXPECT_FALSE(d->flags & BTL_DORRAN_FLAG_HIDDEN);
        EXPECT_FALSE(d->actor.flags & BTLOBJ_FLAG_IGNORE_BOUNDS);
    }
}

TEST_F(DorranBattle, ACardBreakOffScreenBringsTheActorBackAtItsOrigin) {
    Fight();
    const s32 x = d->actor.x;
    Play(45);
    ASSERT_GE(Until(BTL_DORRAN_STATE_SUMMON_OFFSCREEN), 0);
    // The hiding shows only after a frame in the off-screen state, so one more step is needed
    // before the check.
    Frame();
    ASSERT_TRUE(d->flags & BTL_DORRAN_FLAG_HIDDEN);
    // The break has to undo everything the summon changed: the hidden flag, the palette, the
    // position and the ignored bounds. Here x must match exactly, whereas the normal return is
    // allowed 512 units, or 2 pixels.
    d->actor.flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
    Frame();
    EXPECT_EQ(d->state, BTL_DORRAN_STATE_CARD_BROKEN);
    EXPECT_FALSE(d->flags & BTL_DORRAN_FLAG_HIDDEN);
    EXPECT_NE(d->palette.get(), nullptr);
    EXPECT_EQ(d->actor.x, x);
    EXPECT_FALSE(d->actor.flags & BTLOBJ_FLAG_IGNORE_BOUNDS);
    EXPECT_GE(Until(BTL_DORRAN_STATE_IDLE), 0);
}

TEST_F(DorranBattle, MashingShortensTheFreezeAndItsTicksLeaveOneHp) {
    int frames[2];
    for (int mash = 0; mash < 2; mash++) {
        Fight();
        // Three HP are few enough for the ticks to reach the floor of 1 before an unmashed freeze
        // ends.
        d->actor.hp = 3;
        d->actor.flags |= BTLOBJ_FLAG_FREEZE_REQUEST;
        Frame();
        ASSERT_EQ(d->state, BTL_DORRAN_STATE_FROZEN);
        frames[mash] = 0;
        while (d->state == BTL_DORRAN_STATE_FROZEN && frames[mash] < 400) {
            // The key is down on even frames and up on odd ones, so each press is a new one; a key
            // held down would be a single press.
            Frame(mash && frames[mash] % 2 == 0 ? BTL_ACTOR_KEY_LEFT : 0);
            frames[mash]++;
        }
        EXPECT_EQ(d->state, BTL_DORRAN_STATE_IDLE);
        if (!mash) {
            EXPECT_EQ(d->actor.hp, 1) << "a tick every 8 counts, never below 1";
        }
        EXPECT_FALSE(d->actor.flags & (BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED));
        battle.End();
    }
    EXPECT_EQ(frames[0], 301);
    EXPECT_LT(frames[1], 200);
}

TEST_F(DorranBattle, TheEndOfTheBattleWritesTheHpBack) {
    const struct {
        bool gameOver;
        s16 hp;
    } cases[] = {{false, 37}, {true, 80}};
    // With 37 of 80 HP, a normal end stores 37, while a game over stores the full 80.
    for (const auto& c : cases) {
        Fight(GameStateBuilder().Dorran().MaxHp(80));
        d->actor.hp = 37;
        if (c.gameOver) gBtlWork->phase = BTL_PHASE_GAME_OVER;
        battle.End();
        EXPECT_EQ(gGameState.hp, c.hp);
    }
}

TEST_F(DorranBattle, AutoLifeWithNoEnemyLeftEndsTheBattle) {
    Fight(GameStateBuilder().Dorran().MaxHp(80));
    // The actor is defeated in the dark form, so the test also covers the form being dropped by
    // the defeat.
    EnterDarkForm(100);
    gBtlWork->ucEffect = 27;
    gBtlWork->ucEffectCount = 2;
    gBtlWork->enemyCount = 0;
    gBtlWork->pendingEnemies = 0;
    // Hit deals 1 damage, which takes this last point. The revival then gives 20 HP, a quarter of
    // the maximum of 80.
    d->actor.hp = 1;
    Hit();
    EXPECT_EQ(d->state, BTL_DORRAN_STATE_REVIVE);
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_DARK_MODE) << "a defeat ends the form at once";
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_GAME_OVER);
    ASSERT_GE(Until(BTL_DORRAN_STATE_END_BATTLE), 0);
    EXPECT_EQ(d->actor.hp, 20);
    // 61 counted frames (hit-stop frames do not count) before the request.
    int frames = 0;
    // The limit of 120 leaves room for hit-stop frames on top of the 61 that the timer counts.
    for (; frames < 120 && !(gBtlWork->flags & BTL_FLAG_END_REQUESTED); frames++) {
        EXPECT_LE(d->stateTimer, 61);
        Frame();
    }
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_END_REQUESTED);
    EXPECT_GE(frames, 62);
}

TEST_F(DorranBattle, UnknownMovesGoBackToIdleWithoutACardAction) {
    Fight();
    // Play has already marked a card action as started, so the move handler must take that mark
    // back itself. No frame runs before the checks.
    Play(101);
    EXPECT_EQ(d->state, BTL_DORRAN_STATE_IDLE);
    EXPECT_FALSE(d->actor.flags & BTLOBJ_FLAG_IN_CARD_ACTION);
}

TEST_F(DorranBattle, DarkPointsAreClampedAndLocked) {
    Fight();
    // 3 - 5 stops at 0 and 998 + 5 stops at 999. In the last row the lock leaves 10 as it is, even
    // for a loss.
    const struct {
        s16 before;
        s32 add;
        bool locked;
        s16 after;
    } cases[] = {{10, 1, false, 11}, {3, -5, false, 0}, {998, 5, false, 999}, {10, -5, true, 10}};
    for (const auto& c : cases) {
        gBtlWork->darkPoints = c.before;
        if (c.locked)
            gGameState.flags |= GAME_FLAG_DARK_POINTS_LOCKED;
        else
            gGameState.flags &= ~GAME_FLAG_DARK_POINTS_LOCKED;
        AddDarkPoints(c.add);
        EXPECT_EQ(gBtlWork->darkPoints, c.after) << c.before << " + " << c.add;
    }
}

TEST_F(DorranBattle, HitsAddAPointInTheNormalFormAndTakeFiveInTheDarkForm) {
    Fight();
    gBtlWork->darkPoints = 7;
    Hit();
    EXPECT_EQ(d->state, BTL_DORRAN_STATE_HURT);
    EXPECT_EQ(gBtlWork->darkPoints, 8);
    ASSERT_GE(Until(BTL_DORRAN_STATE_IDLE), 0);
    // The 8 points from the first half do not carry over: entering the form loads 40, and the hit
    // takes 5, which leaves 35.
    EnterDarkForm(40);
    Hit();
    EXPECT_EQ(d->state, BTL_DORRAN_STATE_DARK_HURT);
    EXPECT_EQ(gBtlWork->darkPoints, 35);
    EXPECT_GE(Until(BTL_DORRAN_STATE_DARK_IDLE), 0);
}

TEST_F(DorranBattle, TheDarkFormSwapsThePaletteSetsThePointsAndRemovesItemCards) {
    Fight();
    gGameState.progression.dp = 40;
    Play(46);
    EXPECT_EQ(d->state, BTL_DORRAN_STATE_DARK_MODE_START);
    ASSERT_GE(Until(BTL_DORRAN_STATE_DARK_MODE_TRANSFORM), 0);
    // Cleared in the transform state, so the request seen after the next frame must come from that
    // very frame.
    sKeldanCardReloadRequest = CARD_REQUEST_NONE;
    Frame();
    // The card side reads both on its next frame.
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_DARK_MODE_STARTED);
    EXPECT_EQ(sKeldanCardReloadRequest, u32(CARD_REQUEST_REMOVE_ITEM_CARDS));
    ASSERT_GE(Until(BTL_DORRAN_STATE_DARK_IDLE), 0);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_DARK_MODE);
    EXPECT_EQ(gBtlWork->darkPoints, 40);
    EXPECT_EQ(d->paletteData, 0x08F6A25Cu);

    // Items are refused in the form.
    sKeldanCardReloadRequest = CARD_REQUEST_NONE;
    // This Play also clears `seen`, so the end and revert states checked further down belong to
    // the way out of the form.
    Play(47);
    Frame();
    EXPECT_EQ(d->state, BTL_DORRAN_STATE_DARK_IDLE);
    EXPECT_EQ(sKeldanCardReloadRequest, u32(CARD_REQUEST_NONE));

    // At 0 points the form reverts.
    gBtlWork->darkPoints = 0;
    ASSERT_GE(Until(BTL_DORRAN_STATE_IDLE), 0);
    EXPECT_TRUE(seen.count(BTL_DORRAN_STATE_DARK_MODE_END));
    EXPECT_TRUE(seen.count(BTL_DORRAN_STATE_DARK_MODE_REVERT));
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_DARK_MODE);
    EXPECT_EQ(d->paletteData, 0x0954B004u);
    EXPECT_FALSE(d->actor.flags & (BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED));
}

TEST_F(DorranBattle, EnteringWithNoPointsEndsAtTheFirstDarkIdleFrame) {
    Fight();
    // The transformation does not check the points, so it completes even with 0. The check is made
    // in the dark idle state, one frame later.
    EnterDarkForm(0);
    Frame();
    EXPECT_EQ(d->state, BTL_DORRAN_STATE_DARK_MODE_END);
}

TEST_F(DorranBattle, TheDarkSlashChainFollowsTheState) {
    Fight();
    EnterDarkForm(100);
    const struct {
        u32 from;
        u32 to;
    } cases[] = {
        {BTL_DORRAN_STATE_DARK_IDLE, BTL_DORRAN_STATE_DARK_SLASH},
        {BTL_DORRAN_STATE_DARK_SLASH, BTL_DORRAN_STATE_DARK_LUNGE_SLASH},
        {BTL_DORRAN_STATE_DARK_LUNGE_SLASH, BTL_DORRAN_STATE_DARK_VERTICAL_SLASH},
        {BTL_DORRAN_STATE_DARK_LEAP, BTL_DORRAN_STATE_DARK_VERTICAL_SLASH},
        {BTL_DORRAN_STATE_DARK_AIRBORNE, BTL_DORRAN_STATE_DARK_AIR_SLASH},
        {BTL_DORRAN_STATE_DARK_AIR_SLASH, BTL_DORRAN_STATE_DARK_AIR_SLASH},
    };
    for (const auto& c : cases) {
        // The state is written directly and no frame runs, so the loop tests only how the next
        // slash is chosen, not how the slashes play out.
        d->state = c.from;
        d->comboCount = 0;
        StartBtlDorranDarkSlash(d);
        EXPECT_EQ(d->state, c.to) << "from " << c.from;
    }
    EXPECT_EQ(d->comboCount, 1) << "a second air slash counts on";
    // The last row leaves the actor in an air slash, so it is put back to idle before a real card
    // takes the same path through Play.
    d->state = BTL_DORRAN_STATE_DARK_IDLE;
    Play(18);
    EXPECT_EQ(d->state, BTL_DORRAN_STATE_DARK_SLASH);
    EXPECT_GE(Until(BTL_DORRAN_STATE_DARK_IDLE), 0);
}

TEST_F(DorranBattle, TheDarkSleightsRunAndEndInTheDarkIdle) {
    const struct {
        s32 move;
        u32 first, last;
    } cases[] = {
        {137, BTL_DORRAN_STATE_DARK_DIVE, BTL_DORRAN_STATE_DARK_DIVE_END},
        {138, BTL_DORRAN_STATE_DARK_FIREBALL, BTL_DORRAN_STATE_DARK_FIREBALL},
        {139, BTL_DORRAN_STATE_DARK_LIMIT, BTL_DORRAN_STATE_DARK_LIMIT_FINISH},
    };
    Fight();
    EnterDarkForm(500);
    for (const auto& c : cases) {
        const s32 x = d->actor.x, y = d->actor.y;
        Play(c.move);
        EXPECT_EQ(d->state, c.first);
        // The sleights get 900 frames instead of the usual 400. The loop below needs the states of
        // each sleight to be consecutive enum values; the fireball has just one.
        ASSERT_GE(Until(BTL_DORRAN_STATE_DARK_IDLE, 900), 0) << c.move;
        for (u32 s = c.first; s <= c.last; s++) EXPECT_TRUE(seen.count(s)) << c.move << " state " << s;
        EXPECT_FALSE(d->actor.flags & BTLOBJ_FLAG_IGNORE_BOUNDS);
        if (c.move == 139) {
            // No enemy: every dash aims at the origin, and the finish brings the body back.
            EXPECT_NEAR(d->actor.x, x, 256);
            EXPECT_NEAR(d->actor.y, y, 256);
        }
    }
}

TEST_F(DorranBattle, ADiveSleightGivesAtMostSixDivesEachTime) {
    Fight();
    EnterDarkForm(500);
    // The second round shows that the dive count starts afresh with each card.
    for (int round = 0; round < 2; round++) {
        Play(137);
        int dives = 0;
        u32 last = d->state;
        for (int i = 0; i < 900 && d->state != BTL_DORRAN_STATE_DARK_IDLE; i++) {
            Frame();
            // Counts only the change into the falling state, so a fall that lasts several frames
            // is one dive.
            if (d->state == BTL_DORRAN_STATE_DARK_DIVE_FALL && last != d->state) dives++;
            last = d->state;
        }
        EXPECT_EQ(dives, 6) << "round " << round;
    }
}

TEST_F(DorranBattle, TheAfterimageHistoryHoldsTheBodyThreeAndSixFramesBack) {
    Fight();
    EnterDarkForm(500);
    // Two taps three frames apart start the dash.
    Frame(BTL_ACTOR_KEY_LEFT);
    Frames(2);
    Frame(BTL_ACTOR_KEY_LEFT);  // a dash back to the right
    ASSERT_EQ(d->state, BTL_DORRAN_STATE_DARK_DASH);
    std::vector<s32> xs;
    const s16 drawn = d->drawCount;
    for (int i = 0; i < 8; i++) {
        Frame();
        xs.push_back(d->actor.x);
    }
    EXPECT_EQ(d->drawCount, drawn + 8) << "one afterimage a frame while dashing";
    // After eight frames xs[7] is the newest position, so three frames back is xs[4] and six
    // frames back is xs[1].
    EXPECT_EQ(d->drawInfo[0].x, xs[7]);
    EXPECT_EQ(d->drawInfo[3].x, xs[4]);
    EXPECT_EQ(d->drawInfo[6].x, xs[1]);
    EXPECT_NE(d->drawInfo[6].x, d->drawInfo[7].x) << "entries 7 and 8 keep the first snapshot";
    EXPECT_EQ(d->drawInfo[7].x, d->drawInfo[8].x);
}

TEST_F(DorranBattle, AfterimagesBlendUnlessABackgroundEffectRuns) {
    Fight();
    EnterDarkForm(500);
    for (int effect = 0; effect < 2; effect++) {
        Frame(BTL_ACTOR_KEY_UP);
        Frame();
        Frame(BTL_ACTOR_KEY_UP);
        ASSERT_EQ(d->state, BTL_DORRAN_STATE_DARK_DASH_VERTICAL);
        if (effect) BgFxStartPotion(d->actor.x, d->actor.y, d->actor.z);
        // Cleared right before the step, so the value checked below can only have been written
        // during this frame. In the second pass a background effect is running, and the
        // afterimages must then leave their blend setting out.
        gBldCnt = 0;
        Frame();
        EXPECT_EQ(gBldCnt == 0x0F10, !effect) << "effect " << effect;
        ASSERT_GE(Until(BTL_DORRAN_STATE_DARK_IDLE), 0);
        // A quiet gap between the passes keeps the first pass's taps from counting towards the
        // second dash.
        Frames(60);
    }
}

}  // namespace
