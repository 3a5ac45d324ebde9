// The player battle actor in a running battle: walking, jumping, dodging and
// landing under scripted keys, weapon combos from played cards, the hit and
// status transitions, the hp carried back, and bad animation records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "btl/btl_collider.h"
#include "btl/btl_keldan.h"
#include "btl_cards.h"
#include "btl_effect_trace.h"
#include "btl_keldan_anims.h"
#include "btl_keldan_fixture.h"
#include "btl_recorders.h"
#include "frame_wait.h"
#include "card/card_request.h"
#include "game_state.h"

namespace {

constexpr s32 PX = 256;
constexpr u16 A = BTL_ACTOR_KEY_A, B = BTL_ACTOR_KEY_B, RIGHT = BTL_ACTOR_KEY_RIGHT, LEFT = BTL_ACTOR_KEY_LEFT;

// TearDown ends the battle even when an ASSERT leaves a test early. Tests that loop over cases
// also call End themselves after each case, so End has to accept a second call with no battle
// running.
struct Keldan : testing::Test {
    KeldanBattle b;
    void TearDown() override { b.End(); }
};

// The entry of the actor's animation table that is showing, or -1.
int AnimEntry(const BtlKeldanWork* k) {
    for (int i = 0; i < KELDAN_ANIM_COUNT; i++) {
        // animId is only an index into its own set's table, so the set's address must match as
        // well. If two entries share an animation, the lower entry is returned.
        const KeldanAnimSet& s = gKeldanAnimSets[gKeldanAnims[i].set];
        if (GbaAddr(k->anim.anims.get()) == s.anims && k->anim.animId == gKeldanAnims[i].animId) return i;
    }
    return -1;
}

TEST_F(Keldan, EntersHeldThenStandsUntilTheFightBegins) {
    b.battle.withFades = true;
    // Begun directly and not through Fight, because the checks below need the actor as it is on
    // its first frames, before it stands idle.
    b.battle.Begin(0);
    b.k = FindBtlKeldan();
    ASSERT_NE(b.k, nullptr);
    EXPECT_EQ(gBtlWork->actor.get(), &b.k->actor);
    EXPECT_EQ(b.k->actor.x, 0x10000);
    // 0x18100 is 385 pixels, as 0x10000 is 256.
    EXPECT_EQ(b.k->actor.y, 0x18100);
    EXPECT_TRUE(b.k->actor.flags & BTLOBJ_FLAG_INTANGIBLE);
    b.Frames(29);
    EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_ENTER);
    EXPECT_EQ(AnimEntry(b.k), 0);
    EXPECT_EQ(b.k->anim.frame, 0) << "the entrance is held on its first frame";
    ASSERT_GE(b.Until(BTL_KELDAN_STATE_IDLE), 0);
    EXPECT_NE(gBtlWork->phase, BTL_PHASE_START);
    // The mask holds both flags, so the check fails if either one outlives the entrance.
    EXPECT_FALSE(b.k->actor.flags & (BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED));
}

TEST_F(Keldan, WalkingReachesItsSpeedCap) {
    struct Case {
        s32 effect;
        s32 cap;
    };
    // Speeds are in position units a frame: 614 is just under 2.4 pixels, and effect 50 raises the
    // cap to 1024, exactly 4 pixels.
    for (const Case c : {Case{0, 614}, Case{50, 1024}}) {
        b.Fight();
        gBtlWork->ucEffect = c.effect;
        b.Frames(10, RIGHT);
        EXPECT_EQ(b.k->speed, c.cap) << "effect " << c.effect;
        const s32 x = b.k->actor.x;
        // One more frame at the cap, straight to the right, so the whole speed has to show up in
        // x.
        b.Frame(RIGHT);
        EXPECT_EQ(b.k->actor.x - x, c.cap) << "effect " << c.effect;
        EXPECT_EQ(b.k->angle, 64);
        b.Frames(3, LEFT | BTL_ACTOR_KEY_UP);
        // With right at 64, 224 for up-left fits a circle of 256 steps that starts at up and runs
        // clockwise: left is 192 and up-left lies 32 further.
        EXPECT_EQ(b.k->angle, 224);
        EXPECT_TRUE(b.k->actor.flags & BTLOBJ_FLAG_FACING_LEFT);
        // Enough for both caps: 1024 / 128 takes 8 frames and 614 / 128 takes 5, the last of them
        // a partial step that must stop at zero.
        b.Frames(20);
        EXPECT_EQ(b.k->speed, 0) << "slows by 128 a frame without keys";
        b.End();
    }
}

TEST_F(Keldan, AHeldJumpGoesHigherThanAShortHopAndBothLand) {
    s32 peaks[2];
    // Pass 0 lets go of B after one frame and pass 1 keeps it down; the index also picks the slot
    // in peaks.
    for (int held = 0; held < 2; held++) {
        b.Fight();
        b.Frame(B);
        EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_JUMP);
        b.Frames(4, held ? B : 0);
        EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_JUMP) << "the crouch lasts four frames";
        b.Frame(held ? B : 0);
        EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_AIRBORNE);
        EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_PLAYER_AIRBORNE);
        s32 peak = 0;
        for (int i = 0; i < 120 && b.k->state == BTL_KELDAN_STATE_AIRBORNE; i++) {
            b.Frame(held ? B : 0);
            // Height is negative z, so the highest point is the smallest value, and the final
            // comparison asks for a lower number from the held jump.
            peak = std::min(peak, b.k->actor.z);
        }
        EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_LAND);
        EXPECT_EQ(b.k->actor.z, 0);
        EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_PLAYER_AIRBORNE);
        // The tutorial flag is looked for one frame into the landing, not on the touchdown frame.
        // This frame and the seven below make the eight that the landing lasts.
        b.Frame();
        EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_TUTORIAL_JUMPED);
        b.Frames(7);
        EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_IDLE);
        peaks[held] = peak;
        b.End();
    }
    EXPECT_LT(peaks[1], peaks[0]) << "held " << peaks[1] << " hop " << peaks[0];
}

TEST_F(Keldan, AJumpFromALandingSkipsTheCrouch) {
    b.Fight();
    b.Frame(B);
    ASSERT_GE(b.Until(BTL_KELDAN_STATE_LAND, 120), 0);
    b.Frame(B);  // the landing's first frame ignores B
    EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_LAND);
    // A frame without keys, so the next B is a fresh press and not the ignored one held on.
    b.Frame();
    b.Frame(B);
    EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_JUMP);
    // Two frames in the jump state and take-off on the third; from standing, the same press needs
    // five.
    b.Frames(2);
    EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_JUMP);
    b.Frame();
    EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_AIRBORNE) << "take-off three frames after the press";
}

TEST_F(Keldan, ADoubleTapDodgesThirtyTwoStepsProofAgainstRunningSwings) {
    b.Fight();
    const s32 x0 = b.k->actor.x;
    b.Frame(RIGHT);
    // The empty frame between the two presses is what makes this a double tap instead of one held
    // key.
    b.Frame();
    b.Frame(RIGHT);
    ASSERT_EQ(b.k->state, BTL_KELDAN_STATE_DODGE);
    int locked = 0, firstLocked = -1;
    for (int i = 0; i < 80 && b.k->state == BTL_KELDAN_STATE_DODGE; i++) {
        // The timer is read before the frame and the flag after it, so firstLocked is the timer
        // value with which the first protected frame ran. Starting at 4 and lasting 32 frames, the
        // protection covers values 4 to 35.
        const u16 t = b.k->stateTimer;
        b.Frame();
        if (b.k->actor.flags & BTLOBJ_FLAG_HIT_LOCKED) {
            locked++;
            if (firstLocked < 0) firstLocked = t;
        }
    }
    EXPECT_EQ(firstLocked, 4);
    EXPECT_FALSE(b.k->actor.flags & BTLOBJ_FLAG_CARD_USE_BLOCKED) << "blocked for the dodge only";
    EXPECT_EQ(locked, 32);
    EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_IDLE);
    EXPECT_GT(b.k->actor.x - x0, 40 * PX);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_TUTORIAL_DODGED);

    // Confused, the Left key taps to the right.
    b.k->actor.badStatus = BAD_STATUS_CONFUSE;
    // Long enough for the confusion to last through the three frames of the tap.
    b.k->actor.badStatusTimer = 200;
    b.Frame(LEFT);
    b.Frame();
    b.Frame(LEFT);
    EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_DODGE);
    EXPECT_FALSE(b.k->actor.flags & BTLOBJ_FLAG_FACING_LEFT);
}

TEST_F(Keldan, LandsOnAPlatformAndRidesIt) {
    b.Fight();
    // Static so that its storage outlives the test body: the collider stays registered until
    // ColliderUnregister at the end, and a failing ASSERT returns before that call.
    static Collider platform;
    ColliderInit(&platform, COLLIDER_TYPE_PLATFORM, 24, 16);
    s32 px = b.k->actor.x, py = b.k->actor.y;
    ColliderSetPosition(&platform, px, py, 0);
    // Starts 40 pixels up over the platform, whose top is at 16, so the actor falls 24 pixels and
    // must stop at -16 pixels instead of the ground's 0. Entering the airborne state directly
    // skips the jump.
    b.k->actor.z = -40 * PX;
    EnterBtlKeldanState(b.k, BTL_KELDAN_STATE_AIRBORNE);
    ASSERT_GE(b.Until(BTL_KELDAN_STATE_LAND, 60), 0);
    EXPECT_EQ(b.k->actor.z, -16 * PX);
    EXPECT_TRUE(b.k->flags & BTL_KELDAN_FLAG_ON_PLATFORM);
    EXPECT_EQ(gBtlWork->platform.get(), &platform);
    // Lets the landing run out, so x is taken from an actor that stands still and every later
    // change comes from the platform.
    b.Frames(8);
    const s32 x = b.k->actor.x;
    // Each pass moves the platform 512 units, two pixels, so the actor has to end up 2048 units
    // further on without any key.
    for (int i = 0; i < 4; i++) {
        px += 512;
        ColliderSetPosition(&platform, px, py, 0);
        b.Frame();
    }
    b.Frame();  // the colliders report a move at the end of the frame
    EXPECT_EQ(b.k->actor.x - x, 4 * 512) << "carried by the platform";
    EXPECT_EQ(b.k->actor.z, -16 * PX);
    ColliderUnregister(&platform);
}

// Three weapon cards played from the ring, each while the swing before is
// still running, swing three times at an enemy in front and hurt it.
TEST_F(Keldan, ThreeWeaponCardsSwingAComboThatHitsAnEnemy) {
    b.battle.withFades = true;
    b.battle.Begin(BATTLE_ENEMY_TEST);  // the added body is the only enemy and the lock-on target
    SetEquippedDeck({0x0003, 0x0004, 0x0005, 0x0006, 0x0007});
    b.k = FindBtlKeldan();
    ASSERT_GE(b.Until(BTL_KELDAN_STATE_IDLE, 300), 0);
    // The actor standing idle is not enough: the battle has a phase of its own, and the cards are
    // asked for only once that is idle too.
    RunFramesWhile([] { return gBtlWork->phase != BTL_PHASE_IDLE; }, [&] { b.Frame(); }, 600,
                   "short of the battle's idle phase");
    b.Frames(4);
    // At 36 pixels in the same row the enemy is near enough for the combo to open with the first
    // swing, which gives attacks 12, 13, 14 in order; a target further off would bring the second
    // swing first.
    BtlObj* enemy = b.battle.AddBody(b.k->actor.x + 36 * PX, b.k->actor.y);
    const s16 hp = enemy->hp;
    EffectBoxRecorder boxes;
    SoundRecorder sounds;
    std::vector<int> hitTimers;
    for (int card = 0; card < 3; card++) {
        int i = 0;
        // Goes on until this card's swing has passed timer 18. The hit comes at 15, so each swing
        // has landed before the next card is requested, yet is still running so that the combo
        // continues.
        for (; i < 60 && !(b.k->state == BTL_KELDAN_STATE_COMBO && b.k->comboCount == card && b.k->stateTimer > 18);
             i++) {
            // A pressed again and again until the card is played.
            if (b.k->state != BTL_KELDAN_STATE_COMBO || b.k->comboCount != card) RequestKeldanCardUse();
            // Stamped before the frame runs, so a recorded box carries the timer value on which
            // the swing hit.
            boxes.frame = b.k->stateTimer;
            b.Frame();
        }
        ASSERT_LT(i, 60) << "card " << card;
    }
    ASSERT_EQ(boxes.calls.size(), 3u);
    const s32 ids[3] = {12, 13, 14};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(boxes.calls[i].attack, ids[i]);
        EXPECT_EQ(boxes.calls[i].frame, 15) << "weapon 0 is of speed class 2";
    }
    EXPECT_LT(enemy->hp, hp);
    // Each song only has to occur somewhere in the list; their order and other sounds played in
    // between do not matter.
    for (u16 song : {151, 153, 155})
        EXPECT_NE(std::find(sounds.songs.begin(), sounds.songs.end(), song), sounds.songs.end()) << song;
    ASSERT_GE(b.Until(BTL_KELDAN_STATE_IDLE, 80), 0);
}

TEST_F(Keldan, EachSpeedClassHitsOnItsFrame) {
    struct Case {
        s32 weapon, effect, hitTimer, attack;
    };
    // The opening swing's attack number is 12 + 3 * weapon, so weapon 3 gives 21 and weapon 10
    // gives 42. The last two rows play the same weapon: effect 44 brings its hit forward from 20
    // to 10 and leaves the attack as it was.
    const Case cases[] = {{1, 0, 10, 15}, {3, 0, 12, 21},  {0, 0, 15, 12},
                          {2, 0, 18, 18}, {10, 0, 20, 42}, {10, 44, 10, 42}};
    b.Fight();
    for (const Case& c : cases) {
        gBtlWork->ucEffect = c.effect;
        // A new recorder for each case, so a count of one speaks for this swing alone.
        EffectBoxRecorder boxes;
        b.Play(c.weapon);
        // Thirty frames reach past the slowest hit, at 20, and would also show a second box from
        // the same swing.
        for (int i = 0; i < 30; i++) {
            boxes.frame = b.k->stateTimer;
            b.Frame();
        }
        ASSERT_EQ(boxes.calls.size(), 1u) << "weapon " << c.weapon;
        EXPECT_EQ(boxes.calls[0].frame, c.hitTimer) << "weapon " << c.weapon << " effect " << c.effect;
        EXPECT_EQ(boxes.calls[0].attack, c.attack) << "weapon " << c.weapon;
        EXPECT_EQ(boxes.calls[0].halfX, 20);
        // Back to idle before the next weapon; a card played during the swing would continue the
        // combo with another attack number.
        ASSERT_GE(b.Until(BTL_KELDAN_STATE_IDLE, 80), 0);
    }
}

// The swings by where the lock-on target stands, and with the effects that
// extend a combo or make every card a finisher.
TEST_F(Keldan, TheSwingsFollowTheTargetAndTheEnemyCardEffects) {
    struct Case {
        const char* name;
        s32 dx, dy, effect;
        // The swings' entries start five apart, at 2, 7, 12 and 17, with one entry for each of
        // five speed classes. Weapon 1 adds 0, so the starts are seen unchanged. The length of the
        // list also sets how many cards are played: effect 3 takes four.
        std::vector<int> entries;  // first entry of each swing (speed class 0 added)
    };
    const Case cases[] = {
        {"far on the same row", 50, 0, 0, {7, 2, 17}},
        {"near but deeper", 20, 16, 0, {12, 7, 17}},
        {"close", 10, 0, 0, {2, 7, 17}},
        {"effect 3 replays the first swing", 10, 0, 3, {2, 7, 2, 17}},
        {"effect 5 makes every card a finisher", 10, 0, 5, {17, 17, 17}},
    };
    for (const Case& c : cases) {
        b.Fight();
        BtlObj* t = b.battle.AddBody(b.k->actor.x + c.dx * PX, b.k->actor.y + c.dy * PX);
        // Intangible, so that the body only serves as a mark for choosing the swing and is not hit
        // by it.
        t->flags |= BTLOBJ_FLAG_INTANGIBLE;
        gBtlWork->actor2 = t;
        gBtlWork->ucEffect = c.effect;
        std::vector<int> seen;
        for (size_t card = 0; card < c.entries.size(); card++) {
            b.Play(1);  // weapon 1: speed class 0
            b.Frame();
            seen.push_back(AnimEntry(b.k));
            // With the frame above, only four frames pass between cards, well before this weapon's
            // hit at 10, so each card falls into a running swing.
            b.Frames(3);
        }
        EXPECT_EQ(seen, c.entries) << c.name;
        b.End();
    }
}

TEST_F(Keldan, AComboStartedInTheAirHopsThenGoesOnWithGroundSwings) {
    b.Fight(BATTLE_ENEMY_TEST);  // no enemy for the lock-on to pick
    b.Frame(B);
    // B is kept down through the crouch, as the last argument gives the keys for each frame of the
    // wait.
    ASSERT_GE(b.Until(BTL_KELDAN_STATE_AIRBORNE, 10, B), 0);
    b.Play(1);
    b.Frame();
    EXPECT_EQ(AnimEntry(b.k), 27) << "AirSwing1Hop";
    // Negative vz is upward, so the swing itself lifts the actor.
    EXPECT_LT(b.k->vz, 0);
    // Waits on the battle's airborne flag and not on the actor's state, which is a combo and no
    // longer the airborne state while the swing runs.
    RunFramesWhile([] { return (gBtlWork->flags & BTL_FLAG_PLAYER_AIRBORNE) != 0; }, [&] { b.Frame(); }, 200,
                   "airborne");
    b.Play(1);
    b.Frame();
    EXPECT_EQ(AnimEntry(b.k), 2) << "on the ground AirSwing1 becomes Swing1";
}

TEST_F(Keldan, WithoutATargetTheSwingStepsFortyPixelsForward) {
    b.Fight(BATTLE_ENEMY_TEST);  // no enemy for the lock-on to pick
    const s32 x0 = b.k->actor.x;
    b.Play(0);
    b.Frames(40);
    // An eighth of the way a frame toward 40 px ahead while frames 0-2 show (12 frames here).
    EXPECT_GT(b.k->actor.x - x0, 30 * PX);
    // Steps of an eighth of the rest close in on the 40 pixels without passing them. After 12
    // frames 40 * (7/8)^12, about 8 pixels, is left, so some 32 are covered, just over the lower
    // bound of 30.
    EXPECT_LE(b.k->actor.x - x0, 40 * PX);
}

TEST_F(Keldan, AGuardedSwingEndsTheComboInTheBreakAnimation) {
    b.Fight();
    EffectBoxRecorder boxes;
    // Every box is answered with 2, which the swing takes as guarded, so no enemy is needed.
    boxes.answer = [](const EffectBoxCall&) { return 2; };
    b.Play(1);  // weapon 1 breaks with animation 47 + 3
    // Weapon 1 hits at timer 10, so twelve frames take in the hit and the change to the guarded
    // state.
    b.Frames(12);
    EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_GUARDED);
    EXPECT_EQ(AnimEntry(b.k), 50);
    EXPECT_FALSE(b.k->actor.flags & BTLOBJ_FLAG_IN_CARD_ACTION);
    ASSERT_GE(b.Until(BTL_KELDAN_STATE_IDLE, 80), 0);
}

// Hits and statuses: what the pending bits lead to, and where each ends.
TEST_F(Keldan, HitAndStatusTransitions) {
    struct Case {
        const char* name;
        void (*hit)(BtlKeldanWork*);
        // The state expected after exactly one frame, which shows that the pending bits are taken
        // up at once.
        u32 first;
        // Left empty for a state that must not end; the loop below then runs 40 more frames and
        // expects the same state and the game over flag.
        std::vector<u32> then;  // states passed through, in order, to the last
    };
    const Case cases[] = {
        {"hurt",
         [](BtlKeldanWork* k) { k->actor.damage = 5, k->actor.flags |= BTLOBJ_FLAG_DAMAGE_PENDING; },
         BTL_KELDAN_STATE_HURT,
         {BTL_KELDAN_STATE_IDLE}},
        {"stun",
         [](BtlKeldanWork* k) {
             k->actor.damage = 1;
             k->actor.flags |= BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_STUN_PENDING;
         },
         BTL_KELDAN_STATE_STUNNED,
         {BTL_KELDAN_STATE_IDLE}},
        {"defeat",
         [](BtlKeldanWork* k) { k->actor.damage = 999, k->actor.flags |= BTLOBJ_FLAG_DAMAGE_PENDING; },
         BTL_KELDAN_STATE_DEFEATED,
         {}},
        {"revive with enemies left",
         [](BtlKeldanWork* k) {
             gBtlWork->ucEffect = 27;
             gBtlWork->enemyCount = 1;
             // More than the actor's hp, so without the effect this is the same blow as in the
             // defeat case.
             k->actor.damage = 999;
             k->actor.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
         },
         BTL_KELDAN_STATE_REVIVE,
         {BTL_KELDAN_STATE_IDLE}},
        {"revive with no enemy left",
         [](BtlKeldanWork* k) {
             // enemyCount is not raised here, unlike in the case above, and that alone sends the
             // revive through the end of the battle.
             gBtlWork->ucEffect = 27;
             k->actor.damage = 999;
             k->actor.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
         },
         BTL_KELDAN_STATE_REVIVE,
         {BTL_KELDAN_STATE_END_BATTLE, BTL_KELDAN_STATE_IDLE}},
        {"frozen",
         [](BtlKeldanWork* k) { k->actor.flags |= BTLOBJ_FLAG_FREEZE_REQUEST; },
         BTL_KELDAN_STATE_FROZEN,
         {BTL_KELDAN_STATE_IDLE}},
        {"gravity",
         [](BtlKeldanWork* k) {
             k->actor.damage = 1;
             k->actor.flags |= BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_GRAVITY_PENDING;
         },
         BTL_KELDAN_STATE_GRAVITY_SQUASH,
         {BTL_KELDAN_STATE_GRAVITY_HOLD, BTL_KELDAN_STATE_GRAVITY_RECOVER, BTL_KELDAN_STATE_IDLE}},
        {"hazard",
         [](BtlKeldanWork* k) { k->actor.flags |= BTLOBJ_FLAG_HAZARD_PENDING; },
         BTL_KELDAN_STATE_HAZARD,
         {BTL_KELDAN_STATE_IDLE}},
    };
    for (const Case& c : cases) {
        b.Fight();
        const s16 maxHp = b.k->actor.maxHp;
        c.hit(b.k);
        b.Frame();
        EXPECT_EQ(b.k->state, c.first) << c.name;
        // The waits follow one another, so each state has to be reached after the one before it.
        // Until gives a negative number when the state does not come within 400 frames.
        for (u32 s : c.then) EXPECT_GE(b.Until(s, 400), 0) << c.name << " to " << s << " (in " << b.k->state << ")";
        if (c.then.empty()) {
            b.Frames(40);
            EXPECT_EQ(b.k->state, c.first) << c.name << " never ends";
            EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_GAME_OVER);
        }
        if (c.first == BTL_KELDAN_STATE_REVIVE) {
            // A quarter of the max hp in whole numbers: 30 of 120, for example, with any remainder
            // dropped.
            EXPECT_EQ(b.k->actor.hp, maxHp / 4) << c.name;
            EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_GAME_OVER) << c.name;
        }
        // Two following states single out the revive with no enemy left; the other revive goes
        // straight back to idle and has one.
        if (c.then.size() == 2 && c.first == BTL_KELDAN_STATE_REVIVE) {
            EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_END_REQUESTED) << c.name;
        }
        if (c.first == BTL_KELDAN_STATE_FROZEN) {
            EXPECT_FALSE(b.k->flags & BTL_KELDAN_FLAG_HIDDEN);
            EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_BONUS_CONDITION);
        }
        if (c.first == BTL_KELDAN_STATE_GRAVITY_SQUASH) {
            // 256 is full height, so the squash has been undone completely and not just nearly.
            EXPECT_EQ(b.k->scaleY, 256);
        }
        b.End();
    }
}

TEST_F(Keldan, DestroyCarriesTheHpBackToTheField) {
    b.Fight();
    b.k->actor.hp = 37;
    b.End();
    EXPECT_EQ(gGameState.hp, 37);
    // The field's max hp is set to 120 so that the value carried back can be told from the 0 the
    // actor ends with.
    b.Fight(BATTLE_NONE, GameStateBuilder().MaxHp(120));
    b.k->actor.hp = 0;
    // The phase decides what is carried back: with the same 0 hp, it is the game over that turns
    // the result into the max hp.
    gBtlWork->phase = BTL_PHASE_GAME_OVER;
    b.End();
    EXPECT_EQ(gGameState.hp, 120) << "after a game over the field hp is the max hp";
}

// Regeneration heals an eighth of the missing hp, at least 1, every 120 frames.
TEST_F(Keldan, RegenerationHealsAnEighthOfTheMissingHp) {
    struct Case {
        s16 missing, healed;
    };
    // Whole-number division: 15 / 8 gives 1 and 16 / 8 gives 2, on either side of a step; 1 / 8
    // gives 0 and is raised to 1; 80 / 8 gives 10.
    for (const Case c : {Case{15, 1}, Case{16, 2}, Case{1, 1}, Case{80, 10}}) {
        b.Fight();
        gBtlWork->ucEffect = 23;
        const s16 start = s16(b.k->actor.maxHp - c.missing);
        b.k->actor.hp = start;
        b.k->frameCount = 1;  // the next tick comes 119 frames on
        // From 1 these frames bring the count to 120, and healing comes in the frame that starts
        // there. The hp must therefore be unchanged now and higher after one more frame.
        b.Frames(119);
        EXPECT_EQ(b.k->actor.hp, start) << "missing " << c.missing;
        b.Frame();
        EXPECT_EQ(b.k->actor.hp, start + c.healed) << "missing " << c.missing;
        b.End();
    }
}

// A card break while the actor is away for a summon brings it back at once.
TEST_F(Keldan, ACardBreakDuringASummonBringsTheActorBack) {
    b.Fight();
    // Kept from before the summon, because the actor has to come back to exactly this place.
    const s32 x = b.k->actor.x, y = b.k->actor.y;
    b.Play(29);
    ASSERT_GE(b.Until(BTL_KELDAN_STATE_SUMMON_OFFSCREEN, 80), 0);
    b.Frame();
    ASSERT_TRUE(b.k->flags & BTL_KELDAN_FLAG_HIDDEN);
    // Set by hand while the actor is hidden; the frame below must both show it again and start the
    // broken card state.
    b.k->actor.flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
    b.Frame();
    EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_CARD_BROKEN);
    EXPECT_FALSE(b.k->flags & BTL_KELDAN_FLAG_HIDDEN);
    EXPECT_EQ(b.k->actor.x, x);
    EXPECT_EQ(b.k->actor.y, y);
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_ACTOR_MARK);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_DISMISS_SUMMONS);
    // The break animations start at entry 47 and breakAnim picks one of them, as weapon 1's 3
    // leads to entry 50.
    EXPECT_EQ(AnimEntry(b.k), 47 + b.k->breakAnim);
    EXPECT_GE(b.Until(BTL_KELDAN_STATE_IDLE, 80), 0);
}

// Bad animation records from the cartridge: a frame count far too large, a
// frame shown for ever and a table entry that points nowhere are refused, and
// zero durations count as one frame: every state still ends.
TEST_F(Keldan, BadAnimationRecordsNeverHoldTheActor) {
    struct Case {
        const char* name;
        int entry;  // animation entry spoiled
        // header is the address of the animation record and tableEntry that of the table slot
        // pointing to it. The record has its frame count at +4 and, from +8, four bytes a frame
        // that begin with the duration.
        void (*spoil)(uintptr_t header, uintptr_t tableEntry);
    };
    const Case cases[] = {
        {"huge frame count", 53, [](uintptr_t h, uintptr_t) { *reinterpret_cast<u16*>(h + 4) = 60000; }},
        {"endless frame", 53, [](uintptr_t h, uintptr_t) { *reinterpret_cast<u16*>(h + 8) = 0xFFFF; }},
        {"zero durations", 53,
         [](uintptr_t h, uintptr_t) {
             // Clears the first ten durations, four bytes apart, and leaves the other half of each
             // frame's four bytes alone.
             for (int f = 0; f < 10; f++) *reinterpret_cast<u16*>(h + 8 + 4 * f) = 0;
         }},
        {"pointer to nowhere", 53, [](uintptr_t, uintptr_t e) { *reinterpret_cast<u32*>(e) = 0x00001000; }},
    };
    for (const Case& c : cases) {
        b.Fight();
        const KeldanAnimSet& set = gKeldanAnimSets[gKeldanAnims[c.entry].set];
        // A table slot is a 32-bit cartridge address, hence the 4 bytes per animId. The address is
        // used directly as a pointer, so the battle must have begun and the cartridge be mapped
        // before anything is spoiled.
        const uintptr_t entry = set.anims + 4u * gKeldanAnims[c.entry].animId;
        c.spoil(*reinterpret_cast<u32*>(entry), entry);
        // The double tap to the right starts a dodge, the state that shows entry 53. It has to
        // begin despite the spoiled record.
        b.Frame(RIGHT);
        b.Frame();
        b.Frame(RIGHT);
        EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_DODGE) << c.name;
        // Sixty frames leave room for a normal dodge, but not for a frame shown 65535 times or a
        // count of 60000 frames taken at its word.
        EXPECT_GE(b.Until(BTL_KELDAN_STATE_IDLE, 60), 0) << c.name;
        b.End();
    }
}

}  // namespace
