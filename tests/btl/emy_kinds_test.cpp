// Every enemy kind's card action, driven to its end by one runner over a
// table: the attack ids and boxes it applies, the sounds its hits play, and
// how it ends. Then the cases single kinds are known for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "btl/btl_attack.h"
#include "btl/emy_kinds.h"
#include "btl_effect_trace.h"
#include "btl_recorders.h"
#include "emy_fixture.h"
#include "player_progression.h"
#include "random.h"

namespace {

// The same scale of 256 units to the pixel; the positions written with << 8 further down use it
// too.
constexpr s32 kPx = 256;

// One attack box a case must apply, given by attack id and half sizes. A row that gives just the
// id, such as {{214}}, keeps the -1 defaults and asks only that the attack was applied.
struct WantBox {
    s32 attack;
    s16 halfX = -1, halfY = -1, halfZ = -1;  // -1: an effect's box, sizes not checked
};

// One card action with what it must produce. Rows are filled by position, so a new field belongs
// at the end with a default; anywhere else it would shift the values of the rows below.
struct KindCase {
    const char* name;
    const TaskDesc* desc;
    u32 state;                 // the attack state the card action picks
    // The distance helps decide which action the enemy picks: kind 9 is tested at 30 px for its
    // short lunge and at 100 px for its long one.
    s32 gapX = 100, gapY = 0;  // from the player, px
    // Each listed box must be applied at least once, and each listed song played at least once.
    // Order is not checked, and extra ones do not fail the case.
    std::vector<WantBox> boxes;
    std::vector<u16> songs;
    bool removes = false;  // the enemy removes itself at the end
    // Taken off the enemy's hp before it picks its action; the drain lunge of kind 15 is the row
    // that uses it.
    s16 hpLoss = 0;
};

// Names begin with the kind number, which differs from the number in the task: kind 9 runs on
// gTaskDescEmy14. Its first row places the enemy 30 px from the player, waits for SHORT_LUNGE,
// then wants attack 179 with half sizes 22, 11, 22 and song 578. Rows with neither boxes nor
// songs, such as the cure, check just that the action is picked and ends.
const KindCase kCases[] = {
    {"7 lunge", &gTaskDescEmy08, EMY08_STATE_LUNGE, 60, 0, {{177, 4, 4, 32}}, {578}},
    {"7 gas", &gTaskDescEmy08, EMY08_STATE_GAS, 60, 0, {{178, 32, 32, 32}}, {}},
    {"9 short lunge", &gTaskDescEmy14, EMY14_STATE_SHORT_LUNGE, 30, 0, {{179, 22, 11, 22}}, {578}},
    {"9 long lunge", &gTaskDescEmy14, EMY14_STATE_LONG_LUNGE, 100, 0, {{180, 20, 10, 20}}, {545}},
    {"10 dash", &gTaskDescEmy15, EMY15_STATE_DASH_WINDUP, 100, 0, {{181, 5, 5, 4}}, {578}},
    {"10 jump lunge", &gTaskDescEmy15, EMY15_STATE_JUMP, 100, 0, {{182, 12, 6, 12}}, {545}},
    {"13 leap", &gTaskDescEmy19, EMY19_STATE_LEAP_WINDUP, 100, 0, {{187, 10, 10, 10}}, {580}},
    {"13 slash", &gTaskDescEmy19, EMY19_STATE_SLASH, 40, 0, {{188, 16, 16, 32}}, {560}},
    {"14 charge", &gTaskDescEmy21, EMY21_STATE_CHARGE_WINDUP, 100, 0, {{190, 20, 32, 32}, {189, 30, 30, 32}}, {}, true},
    {"14 fuse", &gTaskDescEmy21, EMY21_STATE_FUSE, 40, 0, {{189, 30, 30, 32}}, {}, true},
    {"17 swipe", &gTaskDescEmy25, EMY25_STATE_SWIPE, 60, 0, {{195, 16, 16, 32}}, {578}},
    {"17 spin", &gTaskDescEmy25, EMY25_STATE_SPIN_ATTACK, 60, 0, {{196, 48, 48, 32}}, {529}},
    {"19 flash lunge", &gTaskDescEmy27, EMY27_STATE_LUNGE, 80, 0, {{200, 20, 10, 20}}, {615, 616}},
    {"19 chase slash", &gTaskDescEmy27, EMY27_STATE_CHASE_SLASH, 80, 20, {{199, 20, 20, 32}}, {580}},
    {"25 lunge", &gTaskDescEmy38, EMY38_STATE_LUNGE, 80, 0, {{212, 24, 12, 24}}, {530}},
    {"25 stomp", &gTaskDescEmy38, EMY38_STATE_STOMP, 80, 0, {{213, 256, 256, 1}}, {528}},
    {"26 fire", &gTaskDescEmy39, EMY39_STATE_FIRE, 100, 0, {{214}}, {}},
    {"26 bump", &gTaskDescEmy39, EMY39_STATE_BUMP, 60, 0, {{215}}, {545}},
    {"28 bash", &gTaskDescEmy44, EMY44_STATE_BASH, 50, 0, {{218, 32, 16, 40}}, {579}},
    {"28 fire", &gTaskDescEmy44, EMY44_STATE_FIRE, 120, 0, {{219}}, {}},
    {"29 leap attack", &gTaskDescEmy81, EMY81_STATE_LEAP_ATTACK, 60, 0, {{220, 10, 10, 10}}, {585}},
    {"29 dash attack", &gTaskDescEmy81, EMY81_STATE_DASH_ATTACK, 60, 0, {{221, 16, 16, 10}}, {529}},
    {"46 jumping lunge", &gTaskDescEmyTrumpS, EMYTRUMP_STATE_LUNGE, 80, 0, {{298, 24, 12, 24}}, {559}},
    {"47 lunge", &gTaskDescEmyTrumpH, EMYTRUMP_STATE_LUNGE, 80, 0, {{299, 24, 12, 24}}, {558}},
    {"1 fire", &gTaskDescEmy01, 18, 100, 0, {{167}}, {}},
    {"1 flame rise", &gTaskDescEmy01, 19, 100, 0, {{168}}, {}},
    {"2 blizzard", &gTaskDescEmy02, 18, 100, 0, {{169}}, {}},
    {"2 frost rise", &gTaskDescEmy02, 19, 100, 0, {{170}}, {}},
    {"3 thunder lunge", &gTaskDescEmy03, EMY03_STATE_THUNDER_LUNGE, 100, 0, {{171, 10, 5, 10}}, {582, 583}},
    {"3 thunder", &gTaskDescEmy03, EMY03_STATE_THUNDER, 100, 0, {{172}}, {}},
    {"4 cure", &gTaskDescEmy04, EMY04_STATE_CURE, 100, 0, {}, {}},
    {"5 homing charge", &gTaskDescEmy06, EMY06_STATE_HOMING_CHARGE, 100, 30, {{175, 20, 20, 8}}, {585}},
    {"5 straight dash", &gTaskDescEmy06, EMY06_STATE_STRAIGHT_DASH, 100, 0, {{176, 16, 16, 8}}, {529}},
    {"12 dive lunge", &gTaskDescEmy18, EMY18_STATE_DIVE_LUNGE, 60, 0, {{185, 16, 8, 16}}, {545}},
    {"12 rising lunge", &gTaskDescEmy18, EMY18_STATE_RISING_LUNGE, 60, 0, {{186, 16, 8, 16}}, {529}},
    {"15 drain lunge", &gTaskDescEmy22, EMY22_STATE_DRAIN_LUNGE, 60, 0, {{191, 24, 12, 24}}, {529}, false, 10},
    {"15 lunge", &gTaskDescEmy22, EMY22_STATE_LUNGE, 60, 0, {{192, 24, 12, 24}}, {529}},
    {"16 dive", &gTaskDescEmy23, EMY23_STATE_DIVE, 80, 0, {{193, 12, 16, 16}}, {558}},
    {"16 stab", &gTaskDescEmy23, EMY23_STATE_STAB, 30, 0, {{194, 16, 16, 4}}, {558}},
    {"18 dive lunge", &gTaskDescEmy26, EMY26_STATE_DIVE_LUNGE, 60, 0, {{197, 10, 5, 10}}, {578}},
    {"18 fire", &gTaskDescEmy26, EMY26_STATE_FIRE, 100, 0, {{198}}, {}},
    {"20 rising lunge", &gTaskDescEmy28, EMY28_STATE_RISING_LUNGE, 60, 0, {{201, 32, 16, 32}}, {529}},
    {"20 dive lunge", &gTaskDescEmy28, EMY28_STATE_DIVE_LUNGE, 60, 0, {{202, 16, 8, 16}}, {615, 585}},
    {"21 bite", &gTaskDescEmy29, EMY29_STATE_BITE, 100, 0, {{203, 12, 6, 12}}, {577}},
    {"21 bounce", &gTaskDescEmy29, EMY29_STATE_BOUNCE, 30, 0, {{204, 12, 12, 12}}, {576, 530}},
    {"22 bite", &gTaskDescEmy30, EMY30_STATE_BITE_APPROACH, 80, 0, {{205, 12, 12, 12}}, {577}},
    {"22 wall charge", &gTaskDescEmy30, EMY30_STATE_CHARGE_WINDUP, 80, 0, {{206, 12, 12, 12}}, {584}},
    {"23 fire", &gTaskDescEmy31, EMY31_STATE_FIRE, 100, 0, {{207}}, {}},
    {"23 blizzard", &gTaskDescEmy31, EMY31_STATE_BLIZZARD, 100, 0, {{208}}, {}},
    {"23 thunder", &gTaskDescEmy31, EMY31_STATE_THUNDER, 100, 0, {{209}}, {}},
    {"27 lunge", &gTaskDescEmy41, EMY41_STATE_LUNGE, 100, 0, {{216, 44, 22, 44}}, {545}},
    {"27 thunder", &gTaskDescEmy41, EMY41_STATE_THUNDER, 100, 0, {{217}}, {}},
    {"0 lunge", &gTaskDescEmy00, EMY00_STATE_LUNGE, 60, 0, {{165, 24, 12, 24}}, {529}},
    {"0 jump lunge", &gTaskDescEmy00, EMY00_STATE_JUMP_LUNGE, 100, 0, {{166, 24, 12, 24}}, {529}},
    {"24 lunge", &gTaskDescEmy37, EMY37_STATE_LUNGE, 80, 0, {{210, 24, 12, 24}}, {529}},
    {"11 shot", &gTaskDescEmy16, EMY16_STATE_SHOOT, 100, 0, {{183, 4, 4, 4}}, {612}},
    {"11 trap throw", &gTaskDescEmy16, EMY16_STATE_THROW_TRAP, 100, 0, {}, {}},
    {"30 jump attack", &gTaskDescEmy82, EMY82_STATE_JUMP_ATTACK, 60, 0, {{222, 10, 10, 20}}, {529}},
    {"30 summon", &gTaskDescEmy82, EMY82_STATE_SUMMON, 60, 0, {}, {607}},
    {"31 ground spike", &gTaskDescEmy83, EMY83_STATE_GROUND_STRIKE, 80, 0, {{224, 4, 4, 16}}, {578}},
    {"31 shot sprays", &gTaskDescEmy83, EMY83_STATE_SHOOT_WINDUP, 80, 0, {{225, 2, 2, 2}}, {577}},
};

// StartCard brings an enemy to the first state of the wanted action, and RunCard then drives it to
// the end. Tests step by hand between the two when they need to look inside an action.
struct EmyKinds : testing::Test {
    EnemyBattle b;
    void TearDown() override { b.End(); }

    // Starts battles on successive seeds until the card action picks `state`;
    // null when none of 40 seeds did.
    EmyWork* StartCard(const TaskDesc* desc, u32 state, s32 gapX, s32 gapY, s16 hpLoss = 0,
                       const std::function<void(EmyWork*)>& before = nullptr) {
        // The choice of action is random, so each seed gets a battle of its own. Every way out of
        // this function leaves a battle open, which the caller or TearDown ends.
        for (u32 seed = 1; seed <= 40; seed++) {
            b.Begin(GameStateBuilder().MaxHp(999));
            SeedBattleRandom(seed);
            EmyWork* e = b.Spawn(desc, EMY_PLAYER_X + gapX, EMY_PLAYER_Y + gapY);
            // An enemy that does not settle is a failure whatever the seed, so no further seeds
            // are tried.
            if (!e || !b.Settle(e)) {
                ADD_FAILURE() << "the enemy did not settle";
                return nullptr;
            }
            e->actor.flags |= BTLOBJ_FLAG_NEVER_USES_CARDS;  // only the scripted card action
            e->actor.hp = s16(e->actor.hp - hpLoss);
            // The hook runs on every attempt, with the enemy at rest and its action not yet drawn.
            // It may step the battle, for instance to put a burrower underground first.
            if (before) before(e);
            // A fresh seed gives even draws for its first few; burn those.
            for (u32 i = 0; i < 20 + seed; i++) GetRandom();
            Card(e);
            // Card has stepped exactly once, so the state seen here is the one the action begins
            // with. Any other choice drops this battle and moves on to the next seed.
            if (e->state == state) return e;
            b.End();
        }
        // Each failed attempt ended its battle, so one is opened again for TearDown to end.
        b.Begin();
        return nullptr;
    }
    // Raises the request on the actor and the battle-wide flag before the step, so that the enemy
    // sees both in the same frame.
    void Card(EmyWork* e) {
        e->actor.flags |= BTLOBJ_FLAG_CARD_ACTION_PENDING;
        gBtlWork->flags |= BTL_FLAG_OPPONENT_CARD_ACTION;
        b.Step();
    }
    // Steps while the enemy's card action lasts (the phase machine's flag held).
    bool RunCard(EmyWork* e, int maxFrames = 900) {
        // Returns false when maxFrames run out first, which callers report as an action that never
        // ends.
        return b.StepUntil(
            [e] {
                // The predicate also does work: it raises the flag again each time it is asked, so
                // the flag is held throughout the action.
                gBtlWork->flags |= BTL_FLAG_OPPONENT_CARD_ACTION;
                // Being alive is tested first, since an enemy that has removed itself no longer
                // has flags worth reading.
                return !EnemyAlive(e) || !(e->actor.flags & BTLOBJ_FLAG_IN_CARD_ACTION);
            },
            maxFrames);
    }
};

TEST_F(EmyKinds, EveryKindsCardActionRunsToItsEnd) {
    for (const KindCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The recorders exist before StartCard, so nothing from the action's first step is missed,
        // and they are made anew for each row, so no calls carry over.
        EffectBoxRecorder boxes;
        boxes.answer = [](const EffectBoxCall& call) { return s32(call.kind == 'A'); };  // every box hits
        SoundRecorder sounds;
        EmyWork* e = StartCard(c.desc, c.state, c.gapX, c.gapY, c.hpLoss);
        if (!e) {
            // An action that no seed picks costs only its own row; the ASSERTs below end the whole
            // test.
            ADD_FAILURE() << "no seed picked state " << c.state;
            continue;
        }
        ASSERT_TRUE(RunCard(e)) << "the card action does not end; state " << e->state;
        for (const WantBox& w : c.boxes) {
            // Finds the first application of the attack. The sizes are compared on that one, not
            // on later repeats.
            auto it = std::find_if(boxes.calls.begin(), boxes.calls.end(), [&](const EffectBoxCall& call) {
                return call.kind == 'A' && call.attack == w.attack;
            });
            ASSERT_NE(it, boxes.calls.end()) << "attack " << w.attack;
            if (w.halfX >= 0) {
                EXPECT_EQ(it->halfX, w.halfX) << w.attack;
                EXPECT_EQ(it->halfY, w.halfY) << w.attack;
                EXPECT_EQ(it->halfZ, w.halfZ) << w.attack;
            }
        }
        for (u16 song : c.songs)
            EXPECT_NE(std::find(sounds.songs.begin(), sounds.songs.end(), song), sounds.songs.end()) << song;
        // The rows that remove the enemy are both of kind 14, so a single journal number is enough
        // below.
        if (c.removes) {
            EXPECT_FALSE(EnemyAlive(e));
            // Removed without a vanish: no defeat flag, no journal entry.
            EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_ENEMY_DEFEATED);
            EXPECT_FALSE(IsPipwickFlagSet(94));
        } else {
            ASSERT_TRUE(EnemyAlive(e));
            // Back in a common state or one of the kind's own, within 30 of where those begin.
            EXPECT_LT(e->state, u32(EMY_STATE_KIND) + 30);
            EXPECT_FALSE(e->actor.flags & BTLOBJ_FLAG_IN_CARD_ACTION);
        }
        b.End();
    }
    b.Begin();
}

TEST_F(EmyKinds, TheTestEnemyNeverAttacksAndTakesThreeThousandHp) {
    b.Begin();
    EmyWork* e = b.Spawn(&gTaskDescEmyTest, EMY_PLAYER_X + 60, EMY_PLAYER_Y);
    ASSERT_TRUE(b.Settle(e));
    // The request is refused: after the step the enemy is still idle and no card action is
    // running.
    Card(e);
    EXPECT_EQ(e->state, EMY_STATE_IDLE);
    EXPECT_FALSE(e->actor.flags & BTLOBJ_FLAG_IN_CARD_ACTION);
    e->actor.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
    // One short of its 3000 hp, so it must end in HURT with 1 hp left and not in DEFEATED.
    e->actor.damage = 2999;
    b.Step();
    EXPECT_EQ(e->state, EMY_STATE_HURT);
    EXPECT_EQ(e->actor.hp, 1);
}

// The most hurt tangible enemy gets the heal; unhurt alone it misses; three heals at most.
TEST_F(EmyKinds, HealerHealsTheMostHurtAndMissesWhenNoneIs) {
    b.Begin(GameStateBuilder().MaxHp(999));
    // Two plain bodies serve as patients. They miss 5 and 10 hp, so the second is the one to be
    // chosen.
    BtlObj* lightly = b.battle.AddBody(300 << 8, 380 << 8);
    BtlObj* badly = b.battle.AddBody(320 << 8, 400 << 8);
    lightly->hp = s16(lightly->maxHp - 5);
    badly->hp = s16(badly->maxHp - 10);
    // Spawn returns the common EmyWork. The cast reaches the healer's own fields and relies on
    // EmyWork lying at the start of Emy04Work.
    Emy04Work* w = reinterpret_cast<Emy04Work*>(b.Spawn(&gTaskDescEmy04, 260, EMY_PLAYER_Y));
    ASSERT_TRUE(b.Settle(&w->e));
    w->e.actor.flags |= BTLOBJ_FLAG_NEVER_USES_CARDS;
    Card(&w->e);
    ASSERT_EQ(w->e.state, EMY04_STATE_CURE);
    // Waits for a heal on either body, so a wrong choice also ends the wait and is then caught by
    // the check on badly.
    ASSERT_TRUE(b.StepUntil([&] { return (badly->flags | lightly->flags) & BTLOBJ_FLAG_HEAL_PENDING; }, 10));
    EXPECT_TRUE(badly->flags & BTLOBJ_FLAG_HEAL_PENDING);
    EXPECT_EQ(badly->damage, -30);
    EXPECT_EQ(w->healCount, 1);
    ASSERT_TRUE(RunCard(&w->e));

    // Nobody hurt (the bodies healed): a miss, no heal counted.
    lightly->hp = lightly->maxHp;
    badly->hp = badly->maxHp;
    Card(&w->e);
    ASSERT_TRUE(RunCard(&w->e));
    EXPECT_EQ(w->healCount, 1);
    EXPECT_FALSE(w->e.actor.flags & BTLOBJ_FLAG_HEAL_PENDING);

    // The healer itself hurt and alone in its need: it heals itself.
    w->e.actor.hp = s16(w->e.actor.maxHp - 8);
    // Now the healer is the one in need. Its own heal takes it into the common HEALED state, and
    // the counter goes from 1 to 2.
    Card(&w->e);
    ASSERT_TRUE(b.StepUntil([&] { return w->e.state == EMY_STATE_HEALED; }, 20));
    EXPECT_EQ(w->healCount, 2);

    // Three heals used: only a miss, at once.
    ASSERT_TRUE(b.StepUntil([&] { return w->e.state == w->e.idleState; }, 120));
    // The limit is set directly instead of playing a third heal, and a body with 1 hp gives the
    // healer every reason to act. It must still refuse within the single step of Card.
    w->healCount = 3;
    lightly->hp = 1;
    Card(&w->e);
    EXPECT_FALSE(w->e.actor.flags & BTLOBJ_FLAG_IN_CARD_ACTION);
    EXPECT_FALSE(lightly->flags & BTLOBJ_FLAG_HEAL_PENDING);
}

// Underground: intangible, no collider, drawn behind everything; kind 24 may
// play its card from there and answers with the ambush.
TEST_F(EmyKinds, BurrowersAreIntangibleUndergroundAndKindTwentyFourAmbushes) {
    b.Begin(GameStateBuilder().MaxHp(999));
    EmyWork* e = b.Spawn(&gTaskDescEmy00, EMY_PLAYER_X + 80, EMY_PLAYER_Y);
    ASSERT_TRUE(b.Settle(e));
    // The state is forced, so the timer is reset with it; a leftover count would put the new state
    // somewhere in its middle. The other forced states in these tests do the same.
    e->state = EMY00_STATE_SINK;
    e->stateTimer = 0;
    ASSERT_TRUE(b.StepUntil([e] { return e->state == EMY00_STATE_SUNK_MOVE; }, 120));
    // Created only once the enemy is underground, so it holds the draws of the single step that
    // follows.
    SpriteDrawRecorder draws;
    b.Step();
    EXPECT_TRUE(e->actor.flags & BTLOBJ_FLAG_INTANGIBLE);
    EXPECT_TRUE(e->actor.collider.node.flags & LIST_NODE_SKIP) << "no collider";
    EXPECT_EQ(e->actor.centerHeight, 0);
    // Other sprites may be drawn in the same frame, so one draw at the rearmost priority is
    // enough.
    EXPECT_TRUE(
        std::any_of(draws.draws.begin(), draws.draws.end(), [](const SpriteDraw& d) { return d.priority == 0xFFFF; }));
    ASSERT_TRUE(b.StepUntil([e] { return e->state == EMY00_STATE_IDLE; }, 300)) << "it rises again";
    EXPECT_FALSE(e->actor.flags & BTLOBJ_FLAG_INTANGIBLE);
    // StartCard begins battles of its own, so this one is closed first.
    b.End();

    EffectBoxRecorder boxes;
    boxes.answer = [](const EffectBoxCall& call) { return s32(call.kind == 'A'); };
    // The hook sinks the enemy before its action is drawn, and only from underground does the card
    // lead to AMBUSH_RISE. The ASSERT inside leaves just the hook, not the test.
    EmyWork* a = StartCard(&gTaskDescEmy37, EMY37_STATE_AMBUSH_RISE, 80, 0, 0, [this](EmyWork* w) {
        w->state = EMY37_STATE_SINK;
        w->stateTimer = 0;
        ASSERT_TRUE(b.StepUntil([w] { return w->state == EMY37_STATE_SUNK_MOVE && w->stateTimer > 2; }, 120));
        EXPECT_TRUE(w->actor.flags & BTLOBJ_FLAG_INTANGIBLE);
    });
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(RunCard(a));
    // Attack 211 belongs to the ambush. The case table has no row for it, because its runner
    // starts every enemy above ground.
    EXPECT_TRUE(
        std::any_of(boxes.calls.begin(), boxes.calls.end(), [](const EffectBoxCall& c) { return c.attack == 211; }));
}

// The bonus enemy judges each hit by the element it asked for.
TEST_F(EmyKinds, BonusEnemyJudgesTheElementAndRewardsThreeRightHits) {
    b.Begin(GameStateBuilder().MaxHp(999));
    Emy07Work* w = reinterpret_cast<Emy07Work*>(b.Spawn(&gTaskDescEmy07, EMY_PLAYER_X + 80, EMY_PLAYER_Y));
    ASSERT_TRUE(b.Settle(&w->e));
    // Puts the enemy into a request, gives it one step, then strikes with the given element and
    // steps again for the verdict. It captures w by reference, so it follows the pointer when the
    // second battle assigns a new enemy.
    auto ask = [&](u32 request, u32 element) {
        w->e.state = request;
        w->e.stateTimer = 0;
        b.Step();
        w->e.actor.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
        w->e.actor.damage = 500;
        w->e.actor.hitFlags = s32(element);
        b.Step();
    };
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        ask(EMY07_STATE_REQUEST_THUNDER, ATTACK_FLAG_ELEMENT_THUNDER);
        EXPECT_EQ(w->e.state, EMY07_STATE_SATISFIED);
        // Stays at 1 through all three rounds: it marks that thunder was asked for and does not
        // count the requests.
        EXPECT_EQ(w->thunderRequested, 1);
        EXPECT_EQ(w->e.actor.hp, w->e.actor.maxHp) << "it cannot be worn down";
        // The satisfied state has to run out before the next request. After the third right hit it
        // leads to VANISH, which is checked right after the loop.
        ASSERT_TRUE(b.StepUntil([&] { return w->e.state != EMY07_STATE_SATISFIED; }, 200));
    }
    EXPECT_EQ(w->e.state, EMY07_STATE_VANISH);
    EXPECT_EQ(w->rewarded, 1);
    EXPECT_TRUE(IsPipwickFlagSet(110));
    EXPECT_TRUE(b.StepUntil([&] { return !EnemyAlive(w); }, 200));
    b.End();

    b.Begin(GameStateBuilder().MaxHp(999));
    w = reinterpret_cast<Emy07Work*>(b.Spawn(&gTaskDescEmy07, EMY_PLAYER_X + 80, EMY_PLAYER_Y));
    ASSERT_TRUE(b.Settle(&w->e));
    // A single wrong element is enough to send the enemy away without a reward.
    ask(EMY07_STATE_REQUEST_FIRE, ATTACK_FLAG_ELEMENT_BLIZZARD);
    EXPECT_EQ(w->e.state, EMY07_STATE_WRONG_HIT);
    ASSERT_TRUE(b.StepUntil([&] { return !EnemyAlive(w); }, 400)) << "it leaves through FAILED and VANISH";
    EXPECT_EQ(w->rewarded, 0);
    // The first battle set this flag, so the check also depends on Begin starting from a fresh
    // game state.
    EXPECT_FALSE(IsPipwickFlagSet(110));
}

// At most 3 summons in its life, none while more than 3 enemies are alive.
TEST_F(EmyKinds, SummonerKeepsToItsCap) {
    // With no summons made, one more is allowed and the counter becomes 1. With 3 already made,
    // the enemy still enters SUMMON, but nothing appears and the counter stays at 3.
    for (u16 already : {0, 3}) {
        SCOPED_TRACE(already);
        Emy82Work* w = nullptr;
        EmyWork* e = StartCard(&gTaskDescEmy82, EMY82_STATE_SUMMON, 60, 0, 0,
                               [&](EmyWork* x) { reinterpret_cast<Emy82Work*>(x)->spawnCount = already; });
        ASSERT_NE(e, nullptr);
        w = reinterpret_cast<Emy82Work*>(e);
        // Taken before the summon. The count goes up while the new enemy waits to start, so it
        // must be back at this value once that enemy is running.
        s16 pending = gBtlWork->pendingEnemies;
        ASSERT_TRUE(RunCard(e));
        EXPECT_EQ(w->spawnCount, already == 0 ? 1 : 3);
        bool summoned = already == 0;
        // When no summon is expected, the wait has to run its full 200 frames without a second
        // enemy turning up.
        EXPECT_TRUE(b.StepUntil([] { return gBtlWork->enemyCount >= 2; }, 200) == summoned);
        EXPECT_EQ(gBtlWork->pendingEnemies, pending) << "a summon is counted until it starts";
        b.End();
    }
    b.Begin();
}

// Thrown trap: lands, springs once when touched, fades out; untouched it still
// springs while fading; a sprung trap cannot be set off again.
TEST_F(EmyKinds, TrapSpringsOnceWhenTouched) {
    for (bool touchWhileSet : {true, false}) {
        SCOPED_TRACE(touchWhileSet);
        EmyWork* e = StartCard(&gTaskDescEmy16, EMY16_STATE_THROW_TRAP, 100, 0);
        ASSERT_NE(e, nullptr);
        Emy16Work* w = reinterpret_cast<Emy16Work*>(e);
        // The trap is a task of its own that exists only once thrown; its work is reached through
        // the pointer the thrower keeps.
        ASSERT_TRUE(b.StepUntil([w] { return w->bTask.get() != nullptr; }, 120));
        Emy16bWork* trap = static_cast<Emy16bWork*>(w->bTask->work.get());
        ASSERT_TRUE(b.StepUntil([trap] { return trap->state == EMY16B_STATE_LANDED; }, 200));
        if (!touchWhileSet) {
            // In the second pass the trap is left alone until it starts to fade, and the touch
            // below must still set it off.
            ASSERT_TRUE(b.StepUntil([trap] { return trap->state == EMY16B_STATE_FADE_OUT; }, 120));
        }
        b.Step(2);
        // The touch is faked by setting the collider's result by hand, so nobody has to be moved
        // onto the trap.
        trap->collider.colliding = 1;
        b.Step();
        EXPECT_EQ(trap->state, EMY16B_STATE_TRIGGERED);
        ASSERT_TRUE(b.StepUntil([trap] { return trap->state == EMY16B_STATE_FADE_OUT; }, 200));
        // The same touch again, now after the spring: this time the trap must go on fading.
        trap->collider.colliding = 1;
        b.Step();
        EXPECT_EQ(trap->state, EMY16B_STATE_FADE_OUT) << "its collider is off after the spring";
        EXPECT_TRUE(b.StepUntil([w] { return !IsTaskActiveNamed(w->bTask, "task_emy_16_b"); }, 100));
        b.End();
    }
    b.Begin();
}

TEST_F(EmyKinds, TurretStaysOnItsSpawnPointThroughKnockBack) {
    b.Begin(GameStateBuilder().MaxHp(999));
    EmyWork* e = b.Spawn(&gTaskDescEmy83, EMY_PLAYER_X + 80, EMY_PLAYER_Y);
    ASSERT_TRUE(b.Settle(e));
    // The resting place after settling is the reference. Position must match it exactly after the
    // hit.
    s32 x = e->actor.x, y = e->actor.y;
    e->actor.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
    e->actor.damage = 1;
    // Sideways push and lift are both given, so the test covers the ground position as well as the
    // height.
    e->actor.knockbackSpeed = 1024;
    e->actor.knockbackLift = 300;
    e->actor.angle = 64;
    b.Step(20);
    EXPECT_EQ(e->actor.x, x);
    EXPECT_EQ(e->actor.y, y);
    EXPECT_EQ(e->actor.z, 0);
}

// A hurt kind 15 warps away the next time it rests: intangible and unable to
// use cards until it has regrown at a random point of the arena.
TEST_F(EmyKinds, HurtWarperReappearsElsewhereOnceItRegrows) {
    b.Begin(GameStateBuilder().MaxHp(999));
    EmyWork* e = b.Spawn(&gTaskDescEmy22, EMY_PLAYER_X + 80, EMY_PLAYER_Y);
    ASSERT_TRUE(b.Settle(e));
    // Cards are switched off so that a card action cannot get in the way while the test waits for
    // the warp.
    e->actor.flags |= BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_NEVER_USES_CARDS;
    e->actor.damage = 5;
    ASSERT_TRUE(b.StepUntil([e] { return e->state == EMY22_STATE_WARP_OUT; }, 300));
    EXPECT_TRUE(e->actor.flags & BTLOBJ_FLAG_INTANGIBLE);
    EXPECT_TRUE(e->actor.flags & BTLOBJ_FLAG_CARD_USE_BLOCKED);
    ASSERT_TRUE(b.StepUntil([e] { return e->state == EMY22_STATE_WARP_IN; }, 40));
    // It reappears at 25 of 256, about a tenth of its size, and is back at 256 when it rests
    // again.
    EXPECT_EQ(e->scaleX, 25);
    // The arena bounds are whole pixels and have to be scaled before they are compared with a
    // position.
    EXPECT_GE(e->actor.x, gBtlWork->xMin * kPx);
    EXPECT_LE(e->actor.x, gBtlWork->xMax * kPx);
    EXPECT_TRUE(e->actor.flags & BTLOBJ_FLAG_INTANGIBLE);
    // Back at rest (it may pick a flight at once).
    ASSERT_TRUE(b.StepUntil([e] { return e->state == EMY_STATE_HOVER || e->state == EMY_STATE_HOVER_MOVE; }, 40));
    EXPECT_EQ(e->scaleX, 256);
    EXPECT_FALSE(e->actor.flags & (BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED));
}

// Kind 22's wall charge from x <= 256 px heads toward +x; kind 29's flight over
// its target ends early at an arena edge.
TEST_F(EmyKinds, ChargeAndFlightKeepToTheArena) {
    EmyWork* e = StartCard(&gTaskDescEmy30, EMY30_STATE_CHARGE_WINDUP, 40, 0);
    ASSERT_NE(e, nullptr);
    // The charge's direction depends on which side of 256 px the enemy stands, so the starting
    // side is confirmed before the direction is tested.
    ASSERT_LE(e->actor.x, 256 * kPx);
    EXPECT_FALSE(e->actor.flags & BTLOBJ_FLAG_FACING_LEFT);
    ASSERT_TRUE(b.StepUntil([e] { return e->state == EMY30_STATE_CHARGE; }, 300));
    s32 x0 = e->actor.x;
    b.Step(5);
    EXPECT_GT(e->actor.x, x0);
    b.End();

    b.Begin(GameStateBuilder().MaxHp(999));
    e = b.Spawn(&gTaskDescEmy81, 380, EMY_PLAYER_Y);
    ASSERT_TRUE(b.Settle(e));
    e->state = EMY81_STATE_FLY_OVER;  // the target on its left: the far point lies past the left bound
    e->stateTimer = 0;
    // Moved after settling, so the flight starts exactly 100 px to the right of the player.
    e->actor.x = (EMY_PLAYER_X + 100) * kPx;
    ASSERT_TRUE(b.StepUntil([e] { return e->state == EMY81_STATE_LAND; }, 300));
    // This is the flag word of the EmyWork itself, separate from actor.flags. It records that the
    // edge, and not the far point, ended the flight.
    EXPECT_TRUE(e->flags & EMY_FLAG_AT_FIELD_EDGE);
    EXPECT_TRUE(b.StepUntil([e] { return e->state == EMY_STATE_IDLE; }, 200));
}

}  // namespace

// The kind table: row i is kind i, and its task carries the row's task number.
TEST(EmyKindTable, RowsAreKindsInOrderWithTheirTasksName) {
    // Code that indexes the table by kind depends on this order: a row inserted or left out would
    // shift every later kind onto a wrong task.
    for (u32 i = 0; i < EMY_KIND_TABLE_COUNT; i++) {
        const EmyKindRow& row = gEmyKindTable[i];
        EXPECT_EQ(row.kind, i);
        ASSERT_NE(row.desc, nullptr) << "kind " << i;
        // Built as std::string so that the characters are compared and not the pointers. The null
        // check above must come first, because the name is read through desc.
        EXPECT_EQ(std::string(row.desc->name), std::string("task_emy_") + row.task) << "kind " << i;
    }
}
