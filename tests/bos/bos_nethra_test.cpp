// The sea-witch boss: the hit-point thirds and attack table, and in a running
// battle 151 the guard, the body animation's attack sequence, the beam slide,
// the sink, the tentacles' cycle and recovery, the bubbles and the thunder.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "bos/bos.h"
#include "bos/bos_nethra.h"
#include "bos_fixture.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "engine_regs.h"
#include "random.h"

namespace {

// The limits are strict and use a whole-number third of the maximum. For 300 the third is 100: 201
// is high, 200 is middle and 100 is low. A maximum of 2 gives a third of 0, so 2 hit points still
// count as high.
TEST(BosNethraRules, ThePhaseAndCardIntervalFollowTheHitPointThird) {
    struct Case {
        s32 hp;
        u32 phase;
    };
    for (const Case& c :
         {Case{300, BOS_NETHRA_HP_PHASE_HIGH}, Case{201, BOS_NETHRA_HP_PHASE_HIGH}, Case{200, BOS_NETHRA_HP_PHASE_MID},
          Case{101, BOS_NETHRA_HP_PHASE_MID}, Case{100, BOS_NETHRA_HP_PHASE_LOW}, Case{0, BOS_NETHRA_HP_PHASE_LOW}}) {
        SCOPED_TRACE(c.hp);
        EXPECT_EQ(BosNethraHpPhaseOf(c.hp, 300), c.phase);
    }
    EXPECT_EQ(BosNethraHpPhaseOf(2, 2), u32(BOS_NETHRA_HP_PHASE_HIGH)) << "a third of 0";
}

// Only the size of the distance matters, not its sign. At high hit points thunder reaches up to
// and including 0x5000 (80 px). In the middle third thunder ends just below 0x3800 (56 px), the
// charge covers the range up to 0x67FF, and bubbles begin at 0x6800 (104 px).
TEST(BosNethraRules, TheAttackTableByPhaseAndDistance) {
    struct Case {
        s32 dx;
        u32 high, mid;
    };
    constexpr u32 T = BOS_NETHRA_ATTACK_THUNDER, B = BOS_NETHRA_ATTACK_BUBBLE, C = BOS_NETHRA_ATTACK_CHARGE;
    for (const Case& c : {Case{0, T, T}, Case{0x37FF, T, T}, Case{-0x3800, T, C}, Case{0x5000, T, C},
                          Case{-0x5001, B, C}, Case{0x67FF, B, C}, Case{0x6800, B, B}, Case{-0x9000, B, B}}) {
        SCOPED_TRACE(c.dx);
        EXPECT_EQ(BosNethraChooseAttackPhase0(c.dx), c.high);
        EXPECT_EQ(BosNethraChooseAttackPhase1(c.dx), c.mid);
    }
    // Low: thunder for a player high above the water, else by distance.
    SeedRandom(7);
    // A near player gets a random pick, so 200 draws from a fixed seed are collected. The set must
    // hold thunder and bubble and nothing else.
    std::set<u32> nearSeen;
    for (int i = 0; i < 200; i++) {
        // The height is tested before the distance: 0x9000 alone would mean bubbles, but a height
        // of -0x5000 forces thunder.
        EXPECT_EQ(BosNethraChooseAttackPhase2(0x9000, -0x5000), T);
        nearSeen.insert(BosNethraChooseAttackPhase2(-0x37FF, -0x4FFF));
    }
    EXPECT_EQ(nearSeen, (std::set<u32>{T, B}));
    // For a low player the charge ends just short of 0x8000 (128 px), where bubbles take over.
    EXPECT_EQ(BosNethraChooseAttackPhase2(0x7FFF, 0), C);
    EXPECT_EQ(BosNethraChooseAttackPhase2(-0x8000, 0), B);
}

// Battle 151 is set up in full, but Step calls only the boss's own update. The tentacles and the
// body animation advance through that call, while the rest of the battle stands still unless a
// test steps it.
struct BosNethra : testing::Test {
    HumBattle battle;
    NethraWork* w = nullptr;
    void SetUp() override {
        battle.Begin(151);
        w = static_cast<NethraWork*>(battle.TaskWork("task_bos_nethra"));
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(BosNethraWork(), w);
        gBtlWork->phase = BTL_PHASE_START;  // no cards from the battle core
    }
    void TearDown() override { battle.End(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; i++) gTaskDescBosNethra.update(w, nullptr);
    }
    NethraTakoWork* Tako(int i) { return BosNethraTako(i == 0 ? w->tako : w->tako2); }
    NethraMapanimeWork* Body() { return BosNethraMapanimeWork(); }
    BtlObj* Player() { return gBtlWork->actor; }
    // Imitates a landed hit for the next update to handle. The unhittable flag is cleared because
    // a guarded boss would otherwise still carry it; passing the target's hp as damage makes the
    // hit deadly.
    void Hurt(BtlObj* o, s16 damage = 1) {
        o->damage = damage;
        o->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
        o->flags &= ~u64(BTLOBJ_FLAG_UNHITTABLE);
    }
    // Starts a chosen attack directly. The timer is set to 1 because an attack state entered with
    // 0 picks an attack by itself, which the bubble test relies on.
    void Attack(u32 attack) {
        BosNethraStartAttack(attack);
        w->state = BOS_NETHRA_STATE_ATTACK;
        w->timer = 1;
    }
};

// The guard is worked out again on each update, so every change here needs a Step before it shows.
// Only a tentacle that is down opens the guard; one that is merely hurt still counts as standing.
TEST_F(BosNethra, SheIsGuardedWhileBothFrontTentaclesStand) {
    Step();
    EXPECT_TRUE(w->obj.flags & BTLOBJ_FLAG_UNHITTABLE);
    Tako(1)->state = BOS_NETHRA_TAKO_STATE_DOWN;
    Step();
    EXPECT_FALSE(w->obj.flags & BTLOBJ_FLAG_UNHITTABLE);
    EXPECT_EQ(w->obj.collider.z, w->obj.z - 0x1000) << "the collider drops while a tentacle is down";
    Tako(1)->state = BOS_NETHRA_TAKO_STATE_HURT;
    Step();
    EXPECT_TRUE(w->obj.flags & BTLOBJ_FLAG_UNHITTABLE);
    SetGimmickFlag(0);
    Step();
    EXPECT_FALSE(w->obj.flags & BTLOBJ_FLAG_UNHITTABLE) << "exposed through the whole gimmick";
}

TEST_F(BosNethra, TheUsedGimmickCardFliesToTheSeasCentreOnScreen) {
    // A point far off the screen is overshot by the card's flight, which then never lands.
    EXPECT_EQ(gBtlWork->gimmickX, 256 << 8);
    EXPECT_EQ(gBtlWork->gimmickY, 452 << 8);
    EXPECT_EQ(gBtlWork->gimmickZ, -32 << 8);
    // The view positions 120 and 392 are the camera's limits in an arena 512 px wide, so both ends
    // and the middle are tried.
    for (s32 viewX : {120 << 8, 256 << 8, 392 << 8}) {
        gBtlWork->viewX = viewX;
        s16 sx, sy;
        WorldToScreen(&sx, &sy, gBtlWork->gimmickX, gBtlWork->gimmickY, gBtlWork->gimmickZ);
        EXPECT_TRUE(sx >= -16 && sx <= 256 && sy >= 0 && sy < 160)
            << "view x " << (viewX >> 8) << ": " << sx << "," << sy;
    }
}

TEST_F(BosNethra, AMissingTentacleDoesNotGuard) {
    Task* keep = w->tako2;
    // The pointer is put back afterwards, which also shows that the guard returns with the
    // tentacle.
    w->tako2 = nullptr;
    EXPECT_FALSE(BosNethraIsGuarded(w));
    w->tako2 = keep;
    EXPECT_TRUE(BosNethraIsGuarded(w));
}

TEST_F(BosNethra, TheBubbleRunsWindupBubbleRecoverThenIdlesWithAVolleyOfThree) {
    // The 128 px distance is beyond the 80 px that thunder covers at full hit points.
    Player()->x = w->obj.x - 0x8000;  // far: bubbles at full hit points
    ASSERT_EQ(BosNethraChooseAttack(w), u32(BOS_NETHRA_ATTACK_BUBBLE));
    w->state = BOS_NETHRA_STATE_ATTACK;
    w->timer = 0;
    std::vector<const BosMapanimeDef*> seen;
    bool volley = false;
    u16 bubbles = 0;
    int f = 0;
    // At least two updates run before the state is allowed to end the loop.
    for (; f < 400 && (f < 2 || w->state == BOS_NETHRA_STATE_ATTACK); f++) {
        Step();
        const BosMapanimeDef* d = Body()->anim.def;
        // Only changes of the definition are recorded, so each animation appears once however long
        // it plays. The frame counts 12, 5, 1 and 6 then tell the four apart.
        if (seen.empty() || seen.back() != d) seen.push_back(d);
        // The count is copied while the volley exists, because its work is no longer available
        // once the bubbles are gone.
        if (NethraBubbleWork* v = BosNethraBubbleWork()) volley = true, bubbles = v->bubbleCount;
    }
    EXPECT_EQ(w->state, u32(BOS_NETHRA_STATE_IDLE));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0]->frameCount, 12) << "windup";
    EXPECT_EQ(seen[1]->frameCount, 5) << "bubble";
    EXPECT_EQ(seen[2]->frameCount, 1) << "recover";
    EXPECT_EQ(seen[3]->frameCount, 6) << "idle";
    EXPECT_TRUE(volley);
    EXPECT_EQ(bubbles, 3);
}

// The body animation has one upload per frame to give. The neutral picture takes it on the frame
// of the break, so the idle definition is already set but its first upload stays pending until the
// next update.
TEST_F(BosNethra, ABreakDuringTheWindupShowsTheNeutralBodyOneFrameThenIdles) {
    Attack(BOS_NETHRA_ATTACK_BUBBLE);
    Step(10);
    w->obj.flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
    Step();
    // The neutral body went up this frame; the idle loop's first picture waits for the next.
    EXPECT_EQ(w->state, u32(BOS_NETHRA_STATE_IDLE));
    EXPECT_EQ(Body()->anim.def->frameCount, 6) << "idle";
    EXPECT_TRUE(Body()->anim.uploadPending);
    EXPECT_EQ(Body()->attack, u32(BOS_NETHRA_ATTACK_NONE));
    Step();
    EXPECT_FALSE(Body()->anim.uploadPending);
    EXPECT_FALSE(BosNethraIsAttacking());
}

TEST_F(BosNethra, TheBeamSlides121PixelsOrStopsAtTheClamp) {
    struct Case {
        s32 x;
        bool left;
        s32 end;
    };
    // A free slide goes from 256 px to 135 or 377 px. The other two start 8 px and 16 px from the
    // clamps at -152 px and 640 px, and stop there.
    for (const Case& c : {Case{0x10000, true, 0x10000 - 121 * 256}, Case{0x10000, false, 0x10000 + 121 * 256},
                          Case{-0x9000, true, -0x9800}, Case{0x27000, false, 0x28000}}) {
        SCOPED_TRACE(c.x);
        w->obj.x = c.x;
        if (c.left)
            w->obj.flags |= BTLOBJ_FLAG_FACING_LEFT;
        else
            w->obj.flags &= ~u64(BTLOBJ_FLAG_FACING_LEFT);
        // The player stands 80 px ahead on the side she faces.
        Player()->x = c.left ? c.x - 0x5000 : c.x + 0x5000;
        w->obj.hp = w->obj.maxHp / 2;  // middle third: charge at 80 px
        Attack(BOS_NETHRA_ATTACK_CHARGE);
        int charging = 0;
        for (int f = 0; f < 400 && w->state == BOS_NETHRA_STATE_ATTACK; f++) {
            Step();
            charging += BosNethraIsCharging();
        }
        // The beam lasts 121 frames even when the clamp stops her early, so the free slide makes 1
        // px a frame.
        EXPECT_EQ(charging, 121);
        EXPECT_EQ(w->obj.x, c.end);
        w->state = BOS_NETHRA_STATE_IDLE;
    }
}

// A larger z is lower, so sinking takes the base from -0x5000 to -0x1800. The first Step and the
// next eight make the nine frames of delay. The bottom shows after the fortieth sinking step and
// 299 more, which makes 300 frames, and one last step after the rise ends the gimmick.
TEST_F(BosNethra, TheGimmickWaitsNineFramesSinks56PixelsHolds300AndRises) {
    w->state = BOS_NETHRA_STATE_ATTACK;
    w->timer = 1;
    BosNethraStartAttack(BOS_NETHRA_ATTACK_BUBBLE);
    SetGimmickFlag(0);
    Step();
    EXPECT_EQ(w->state, u32(BOS_NETHRA_STATE_IDLE)) << "the attack is cancelled";
    Step(8);
    EXPECT_EQ(gBosNethraBaseZ, -0x5000) << "still the delay";
    Step(40);
    EXPECT_EQ(gBosNethraBaseZ, -0x5000 + 0x3800);
    EXPECT_TRUE(BosNethraIsGimmickActive());
    Step(299);
    EXPECT_EQ(gBosNethraBaseZ, -0x5000 + 0x3800) << "held down";
    Step(40);
    EXPECT_EQ(gBosNethraBaseZ, -0x5000);
    EXPECT_TRUE(BosNethraIsGimmickActive());
    Step();
    EXPECT_FALSE(BosNethraIsGimmickActive());
}

TEST_F(BosNethra, DefeatedDuringTheGimmickSheStaysSunk) {
    SetGimmickFlag(0);
    // Nine frames of delay, 40 of sinking and 10 of the hold: she is at the bottom when the hit
    // lands.
    Step(9 + 40 + 10);
    Hurt(&w->obj, w->obj.hp);
    Step();
    ASSERT_EQ(w->state, u32(BOS_NETHRA_STATE_DEFEATED));
    // The 400 updates are more than the rest of the hold and the rise would need, so a gimmick
    // that still ran would have lifted her again.
    for (int i = 0; i < 400; i++) {
        if (!gTaskDescBosNethra.update(w, nullptr)) break;
        // Nothing in this loop calls BgFxUpdate, so a background effect is told to stop instead of
        // being played out.
        if (BgFxIsActive()) gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
    }
    EXPECT_EQ(gBosNethraBaseZ, -0x5000 + 0x3800);
    EXPECT_TRUE(BosNethraIsGimmickActive());
}

TEST_F(BosNethra, AfterTheDefeatTheSeaSeesNoBossAndHidesItsWindow) {
    SetGimmickFlag(0);
    Step();
    Hurt(&w->obj, w->obj.hp);
    // The whole battle is stepped here, since the boss's task has to leave the task list. From
    // then on w must not be used, and the checks go through the global functions.
    for (int i = 0; i < 3000 && battle.HasTask("task_bos_nethra"); i++) battle.battle.Step();
    ASSERT_FALSE(battle.HasTask("task_bos_nethra"));
    EXPECT_EQ(BosNethraWork(), nullptr);
    EXPECT_FALSE(BosNethraIsGimmickActive());
    EXPECT_FALSE(BosNethraIsGimmickStarting());
    EXPECT_EQ(gBosNethraActive, 0);
    battle.battle.Step(3);
    EXPECT_FALSE(gDispCnt & 0x2000) << "the water window is off";
    const std::vector<std::string> hud = battle.battle.TaskNames(BTL_POOL_HUD);
    EXPECT_NE(std::find(hud.begin(), hud.end(), "task_bos_nethra_map"), hud.end()) << "the sea stays";
}

TEST_F(BosNethra, AVolleyOfTenPopsTogetherAndABubbleLeavingTheArenaJustEnds) {
    // One hit point puts her in the last third, where a volley has ten bubbles instead of three.
    w->obj.hp = 1;  // the last third
    // The player cannot be hit, so no bubble ends early by touching him.
    Player()->flags |= BTLOBJ_FLAG_UNHITTABLE;
    w->obj.flags |= BTLOBJ_FLAG_FACING_LEFT;
    // The volley is created in the body's own task list, which Step advances through the boss.
    Task* volley = TaskCreate(&Body()->tasks, &gTaskDescBosNethraBubble, nullptr);
    ASSERT_NE(volley, nullptr);
    NethraBubbleWork* v = BosNethraBubbleWork();
    ASSERT_EQ(v->bubbleCount, 10);
    auto bubble = [&](int i) { return static_cast<NethraBubbleSingleWork*>(v->bubbles[i]->work.get()); };
    const u8* angles = BosNethraBubbleAngles(10);
    // Mirroring takes the angle from a full turn of 256, so 64 becomes 192; the cast to u8 turns
    // 256 back into 0.
    for (int i = 0; i < 10; i++) EXPECT_EQ(bubble(i)->angle, u8(256 - angles[i])) << "mirrored: she faces left";
    // Bubble 1 leaves the arena at once, without a pop.
    bubble(1)->obj.x = 0x20900;
    bubble(1)->state = BOS_NETHRA_BUBBLE_SINGLE_STATE_HOMING;
    bubble(1)->timer = 100;
    Step();
    EXPECT_FALSE(IsTaskActive(v->bubbles[1]));
    // The animation number is shared by the volley, and 0 shows that the lost bubble did not set
    // off the pop.
    EXPECT_EQ(BosNethraBubbleAnimGetId(), 0);
    auto live = [&] {
        int n = 0;
        for (int i = 0; i < 10; i++) n += IsTaskActive(v->bubbles[i]);
        return n;
    };
    int f = 0;
    while (BosNethraBubbleAnimGetId() == 0 && f < 400) Step(), f++;
    ASSERT_EQ(BosNethraBubbleAnimGetId(), 1) << "the first homing run ran out";
    const int before = live();
    // With fewer than two bubbles left, ending together would prove nothing.
    EXPECT_GE(before, 2);
    int last = before;
    for (f = 0; f < 60 && BosNethraBubbleWork(); f++) {
        Step();
        // The volley is looked up before counting, because v may no longer be read once its task
        // has ended.
        int now = BosNethraBubbleWork() ? live() : 0;
        EXPECT_TRUE(now == last || now == 0) << "all end on one frame";
        last = now;
    }
    EXPECT_EQ(BosNethraBubbleWork(), nullptr) << "the volley ended with its bubbles";
}

TEST_F(BosNethra, TheThunderFallsWhereThePlayerStoodAtItsStart) {
    // The strike must keep this x and y although the player moves on before it falls.
    Player()->x = 0x9000;
    Player()->y = 0x1A000;
    Player()->z = -0x1000;
    BosNethraStartAttack(BOS_NETHRA_ATTACK_THUNDER);
    Task* t = Body()->task;
    ASSERT_TRUE(IsTaskActive(t));
    ASSERT_EQ(t->desc.get(), &gTaskDescBosNethraThunder);
    const NethraThunderWork* th = static_cast<const NethraThunderWork*>(t->work.get());
    Player()->x = 0x15000;
    Player()->y = 0x1B000;
    for (int f = 0; f < 600 && IsTaskActive(t); f++) {
        Step();
        // The boss's update does not advance the background effect, so it is stepped beside it for
        // the strike to run to its end.
        BgFxUpdate();
    }
    EXPECT_FALSE(IsTaskActive(t));
    EXPECT_EQ(th->strikeStarted, 1);
    EXPECT_EQ(th->x, 0x9000);
    EXPECT_EQ(th->y, 0x1A000);
    EXPECT_EQ(th->z, -0x7000);
}

TEST_F(BosNethra, AKnockedDownTentacleLiesSubmergesAndReturnsWithFewerHitPoints) {
    NethraTakoWork* t = Tako(0);
    const s16 full = t->obj.maxHp;
    Hurt(&t->obj, t->obj.hp);
    Step();
    ASSERT_EQ(t->state, u32(BOS_NETHRA_TAKO_STATE_COLLAPSE));
    // Each entry pairs a state with the number of frames spent in it. Entry 0 is the collapse,
    // whose length is not checked, and the loop stops before the final idle state is recorded.
    std::vector<std::pair<u32, int>> spans;
    for (int f = 0; f < 1000 && !(spans.size() > 1 && t->state == BOS_NETHRA_TAKO_STATE_IDLE); f++) {
        if (spans.empty() || spans.back().first != t->state) spans.push_back({t->state, 0});
        spans.back().second++;
        Step();
    }
    ASSERT_GE(spans.size(), 5u);
    EXPECT_EQ(spans[1], std::make_pair(u32(BOS_NETHRA_TAKO_STATE_DOWN), 182));
    EXPECT_EQ(spans[2], std::make_pair(u32(BOS_NETHRA_TAKO_STATE_SUBMERGED), 182));
    EXPECT_EQ(spans[3], std::make_pair(u32(BOS_NETHRA_TAKO_STATE_RESURFACE), 31));
    EXPECT_EQ(spans[4], std::make_pair(u32(BOS_NETHRA_TAKO_STATE_RESURFACE_WAIT), 32));
    EXPECT_EQ(t->state, u32(BOS_NETHRA_TAKO_STATE_IDLE));
    EXPECT_LT(t->obj.maxHp, full);
    EXPECT_EQ(t->offsetX, 0);
    EXPECT_EQ(t->offsetZ, 0);
}

TEST_F(BosNethra, TwoHurtsWithNobodyOnATentacleRaiseTheFallenOnes) {
    for (bool stood : {false, true}) {
        SCOPED_TRACE(stood);
        // Both passes share one boss, so the pending mark of the first has to be cleared.
        w->takoRecoverPending = 0;
        Tako(0)->state = BOS_NETHRA_TAKO_STATE_DOWN;
        Tako(0)->timer = 0;
        Tako(1)->collider.standFlags = stood ? COLLIDER_STAND_STOOD_ON : 0;
        // The first call only marks the recovery as pending; the second carries it out. A player
        // standing on the other tentacle is enough to hold it back.
        BosNethraUpdateTakoRecovery(w);
        EXPECT_EQ(Tako(0)->state, u32(BOS_NETHRA_TAKO_STATE_DOWN));
        BosNethraUpdateTakoRecovery(w);
        EXPECT_EQ(Tako(0)->state, stood ? u32(BOS_NETHRA_TAKO_STATE_DOWN) : u32(BOS_NETHRA_TAKO_STATE_SUBMERGED));
        EXPECT_EQ(Tako(0)->timer, stood ? 0 : 180);
    }
}

// More negative z is higher. Both platforms exist only while the tentacle is down: the top one
// needs a player strictly above -0x5000, so -0x5001 counts and -0x5000 does not, and the fallen
// one needs a lower player, yet not as low as -0x1FFF.
TEST_F(BosNethra, TheTopPlatformHoldsOnlyAHighPlayerAndTheFallenOneOnlyALowOne) {
    NethraTakoWork* t = Tako(0);
    struct Case {
        u32 state;
        s32 playerZ;
        bool top, fallen;
    };
    for (const Case& c : {Case{BOS_NETHRA_TAKO_STATE_DOWN, -0x5001, true, false},
                          Case{BOS_NETHRA_TAKO_STATE_DOWN, -0x5000, false, false},
                          Case{BOS_NETHRA_TAKO_STATE_DOWN, -0x2800, false, true},
                          Case{BOS_NETHRA_TAKO_STATE_DOWN, -0x1FFF, false, false},
                          Case{BOS_NETHRA_TAKO_STATE_ATTACK, -0x2800, false, false},
                          Case{BOS_NETHRA_TAKO_STATE_IDLE, -0x6000, false, false}}) {
        SCOPED_TRACE(c.playerZ);
        t->state = c.state;
        // The timer restarts for each case so that the state cannot run out and change during the
        // single update.
        t->timer = 0;
        Player()->z = c.playerZ;
        Step();
        // A collider marked to be skipped is out of use, so the negated flag reads as "the
        // platform is there".
        EXPECT_EQ(!(t->collider.node.flags & LIST_NODE_SKIP), c.top);
        EXPECT_EQ(!(t->collider2.node.flags & LIST_NODE_SKIP), c.fallen);
    }
}

}  // namespace
