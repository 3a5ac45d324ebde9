// The three-body boss: the card values, the drift, and in a running battle
// 154 the attack cycle, the balls and drops by phase, hurts and breaks, the
// rocks, the summon's gimmick card, the platform, the tile loads and the
// defeat show.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "acgtrans.h"
#include "bos/bos.h"
#include "bos/bos_gcs.h"
#include "bos_fixture.h"
#include "bos_gcs_cart.h"
#include "fade.h"
#include "btl/btl_phase.h"
#include "card/card_battle.h"
#include "random.h"
#include "bos/chara.h"

namespace {

TEST(BosGcsCard, TheValueShownFollowsTheHitPointThird) {
    struct Case {
        s32 hp;
        s8 phase;
        std::set<int> values;
    };
    // clang-format off
    const Case cases[] = {
        {300, BOS_GCS_HP_PHASE_HIGH, {3, 4, 5, 6, 7, 8, 9}},
        {200, BOS_GCS_HP_PHASE_HIGH, {3, 4, 5, 6, 7, 8, 9}},
        {199, BOS_GCS_HP_PHASE_MID, {4, 5, 6, 8, 9}},
        {100, BOS_GCS_HP_PHASE_MID, {4, 5, 6, 8, 9}},
        {99, BOS_GCS_HP_PHASE_LOW, {1, 5, 6, 7, 8, 9}},
    };
    // clang-format on
    SeedRandom(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        std::set<int> seen;
        GcsWork w{};
        for (int i = 0; i < 400; i++) {
            int v = BosGcsChooseCardValue(&w, c.hp, 300);
            EXPECT_EQ(w.hpPhase, c.phase);
            EXPECT_TRUE(c.values.count(v)) << v;
            seen.insert(v);
        }
        EXPECT_EQ(seen, c.values) << "every value can come";
    }
}

TEST(BosGcsDrift, ABreakDifferenceSetsThePushAndZeroKeepsIt) {
    struct Case {
        s32 difference, before, after;
    };
    for (const Case& c : {Case{1, -51, 25}, Case{5, -51, 128}, Case{14, -51, 358}, Case{15, -51, 0x180},
                          Case{60, -51, 0x180}, Case{-1, 0x180, -51}, Case{-5, 0x180, -256}, Case{0, 77, 77}}) {
        SCOPED_TRACE(c.difference);
        EXPECT_EQ(BosGcsDriftFor(c.difference, c.before), c.after);
    }
}

TEST(BosGcsTiles, LoadsAndTransfersBeyondTheBodySlotAreRefused) {
    HumBattle battle;
    battle.Begin(154);
    TaskPool pool;
    TaskPoolInit(&pool, 2);
    EXPECT_TRUE(BosGcsSetBgFrame(36, 224));
    EXPECT_FALSE(BosGcsSetBgFrame(36, BOS_GCS_BODY_TILE_SLOT + 1));
    EXPECT_FALSE(BosGcsSetBgFrame(BOS_GCS_FRAME_COUNT, 0));
    EXPECT_FALSE(BosGcsSetBgFrame(-1, 0));
    EXPECT_TRUE(BosGcsStartTileTransfer(&pool, BOS_GCS_BODY_TILE_SLOT, 8, kBosGcsBodyTiles));
    EXPECT_FALSE(BosGcsStartTileTransfer(&pool, BOS_GCS_BODY_TILE_SLOT + 1, 8, kBosGcsBodyTiles));
    EXPECT_FALSE(BosGcsStartTileTransfer(&pool, 16, 8, 0x00000010)) << "a source outside the cartridge";
    TaskPoolDestroy(&pool);
    battle.End();
}

struct BosGcs : testing::Test {
    HumBattle battle;
    GcsWork* w = nullptr;
    GcsMainWork* m = nullptr;
    void SetUp() override {
        battle.Begin(154);
        w = static_cast<GcsWork*>(battle.TaskWork("task_bos_gcs"));
        ASSERT_NE(w, nullptr);
        m = BosGcsMainWork(w);
        ASSERT_NE(m, nullptr);
    }
    void TearDown() override { battle.End(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; i++) gTaskDescBosGcs.update(w, nullptr);
    }
    BtlObj* Head() { return &w->body[BOS_GCS_BODY_HEAD]; }
    void Enter(u32 state) {
        w->state = state;
        w->stateStep = w->stepTimer = 0;
    }
    // Frames until the state leaves `state` (at most n).
    int FramesIn(u32 state, int n = 2000) {
        int f = 0;
        while (w->state == state && f < n) Step(), f++;
        return f;
    }
    Task* Create(const TaskDesc* desc) { return TaskCreate(&m->tasks, desc, w); }
};

TEST_F(BosGcs, TheAttacksComeInAFixedCycleWhateverTheHitPoints) {
    std::vector<u32> seen;
    for (s16 hp : {Head()->maxHp, s16(1), s16(Head()->maxHp / 2), s16(1), Head()->maxHp}) {
        Head()->hp = hp;
        Enter(BOS_GCS_STATE_IDLE);
        s16 cycle = w->attackCycle;
        for (int i = 0; i < 2000 && w->attackCycle == cycle; i++) {
            Step();
            if (w->state != BOS_GCS_STATE_IDLE) Enter(BOS_GCS_STATE_IDLE);
        }
        seen.push_back(w->attackState);
    }
    EXPECT_EQ(seen, (std::vector<u32>{BOS_GCS_STATE_SUMMON, BOS_GCS_STATE_ENERGY_HOMING, BOS_GCS_STATE_SHOCKWAVE,
                                      BOS_GCS_STATE_ENERGY_RAIN, BOS_GCS_STATE_SUMMON}));
}

TEST_F(BosGcs, HomingBallsAndRainDropsGrowWithThePhase) {
    struct Case {
        s8 phase;
        int balls, drops;
    };
    for (const Case& c :
         {Case{BOS_GCS_HP_PHASE_HIGH, 1, 3}, Case{BOS_GCS_HP_PHASE_MID, 2, 5}, Case{BOS_GCS_HP_PHASE_LOW, 3, 7}}) {
        SCOPED_TRACE(int(c.phase));
        w->hpPhase = c.phase;
        Task* rain = Create(&gTaskDescBosGcsEnergy2);
        ASSERT_NE(rain, nullptr);
        EXPECT_EQ(static_cast<GcsEnergy2Work*>(rain->work.get())->dropTotal, c.drops);
        TaskKill(&m->tasks, rain);
        Enter(BOS_GCS_STATE_ENERGY_HOMING);
        w->stateStep = 2;  // LAUNCH; each ball is ended at once
        for (int i = 0; i < 100 && w->state == BOS_GCS_STATE_ENERGY_HOMING; i++) {
            Step();
            for (Task* t : {m->energy1Task.get(), m->energy1Task2.get(), m->energy1Task3.get()})
                if (t && IsTaskActive(t)) TaskKill(&m->tasks, t);
        }
        EXPECT_EQ(w->state, u32(BOS_GCS_STATE_RETURN));
        int balls = (m->energy1Task.get() != nullptr) + (m->energy1Task2.get() != nullptr) +
                    (m->energy1Task3.get() != nullptr);
        EXPECT_EQ(balls, c.balls);
    }
}

TEST_F(BosGcs, AHurtSendsTheApproachAndTheEnergyAttacksBackButNotTheGroundAttacks) {
    struct Case {
        u32 state;
        bool returns;
    };
    gBtlWork->phase = BTL_PHASE_START;  // no attack chosen from idle
    for (const Case& c :
         {Case{BOS_GCS_STATE_ATTACK_START, true}, Case{BOS_GCS_STATE_APPROACH, true},
          Case{BOS_GCS_STATE_ENERGY_HOMING, true}, Case{BOS_GCS_STATE_ENERGY_RAIN, true},
          Case{BOS_GCS_STATE_SHOCKWAVE, false}, Case{BOS_GCS_STATE_SUMMON, false}, Case{BOS_GCS_STATE_IDLE, false}}) {
        SCOPED_TRACE(c.state);
        Enter(c.state);
        w->attackState = BOS_GCS_STATE_SHOCKWAVE;
        Head()->hp = Head()->maxHp;
        Head()->damage = 1;
        Head()->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
        Step();
        EXPECT_TRUE(w->flags & GCS_FLAG_HURT);
        Step(19);
        EXPECT_FALSE(w->flags & GCS_FLAG_HURT);
        EXPECT_EQ(w->state == BOS_GCS_STATE_RETURN, c.returns) << w->state;
    }
}

TEST_F(BosGcs, ABreakStaggers61FramesExceptWhileTheAttackStarts) {
    struct Case {
        u32 state;
        int frames;
    };
    for (const Case& c : {Case{BOS_GCS_STATE_ATTACK_START, 1}, Case{BOS_GCS_STATE_APPROACH, 1},
                          Case{BOS_GCS_STATE_SHOCKWAVE, 61}, Case{BOS_GCS_STATE_ENERGY_RAIN, 61}}) {
        SCOPED_TRACE(c.state);
        Enter(c.state);
        w->lastState = c.state;
        Head()->flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
        Step();
        ASSERT_EQ(w->state, c.frames == 1 ? u32(BOS_GCS_STATE_RETURN) : u32(BOS_GCS_STATE_CARD_BROKEN));
        if (c.frames > 1) {
            EXPECT_EQ(1 + FramesIn(BOS_GCS_STATE_CARD_BROKEN), c.frames);
        }
        EXPECT_EQ(w->state, u32(BOS_GCS_STATE_RETURN));
        EXPECT_TRUE(w->body[BOS_GCS_BODY_HAND].flags & BTLOBJ_FLAG_UNHITTABLE);
    }
}

TEST_F(BosGcs, ABreakChangesTheDriftAndTheRocksTurnBackOnThatFrameOnly) {
    gBtlWork->phase = BTL_PHASE_START;
    BtlObj* p = gBtlWork->actor;
    EXPECT_EQ(w->driftX, -51);
    s32 x = p->x;
    Step();
    EXPECT_LT(p->x, x) << "the drift pushes the player left";
    Task* t = Create(&gTaskDescBosGcsRock);
    ASSERT_NE(t, nullptr);
    GcsRockWork* r = static_cast<GcsRockWork*>(t->work.get());
    s32 vx = r->vx, rx = r->x;
    gBtlWork->breakDifference = 20;
    Step();
    EXPECT_EQ(w->driftX, 0x180);
    EXPECT_TRUE(w->flags & GCS_FLAG_DRIFT_CHANGED);
    EXPECT_EQ(r->vx, -vx);
    EXPECT_EQ(r->x, rx) << "it turns instead of moving";
    Step();
    EXPECT_FALSE(w->flags & GCS_FLAG_DRIFT_CHANGED);
    EXPECT_EQ(r->vx, -vx);
    EXPECT_EQ(r->x, rx - vx);
    gBtlWork->breakDifference = 0;
    Step();
    EXPECT_EQ(w->driftX, 0x180) << "a difference back to 0 keeps the push";
}

TEST_F(BosGcs, TheSummonDropsTheGimmickCardOnlyWithNoEnemyAndNoPlatform) {
    struct Case {
        s16 enemyTiles;
        bool platform, drops;
    };
    gBtlWork->phase = BTL_PHASE_START;
    for (const Case& c : {Case{0, false, true}, Case{4, false, false}, Case{0, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.enemyTiles << c.platform);
        gCardBattleState->gimmickCardCount = 0;
        gBtlWork->enemyTileCount = c.enemyTiles;
        w->flags = s16(c.platform ? w->flags | GCS_FLAG_PLATFORM_ACTIVE : w->flags & ~GCS_FLAG_PLATFORM_ACTIVE);
        Enter(BOS_GCS_STATE_SUMMON);
        w->stateStep = 5;  // CLOSE, on its last frame
        w->bgFrame = 21;
        w->bgFrameTimer = 100;
        Step();
        EXPECT_EQ(gCardBattleState->gimmickCardCount != 0, c.drops);
        Step();
        EXPECT_EQ(w->state, u32(BOS_GCS_STATE_RETURN));
    }
}

TEST_F(BosGcs, AttackTilesAreCopiedByTheAttack) {
    struct Case {
        u32 attack;
        u16 tiles;
    };
    for (const Case& c : {Case{BOS_GCS_STATE_SHOCKWAVE, 712}, Case{BOS_GCS_STATE_SUMMON, 712},
                          Case{BOS_GCS_STATE_ENERGY_HOMING, 640}, Case{BOS_GCS_STATE_ENERGY_RAIN, 512}}) {
        SCOPED_TRACE(c.attack);
        Enter(BOS_GCS_STATE_ATTACK_START);
        w->attackState = c.attack;
        const AcgTransWork* copy = nullptr;
        for (int i = 0; i < 40 && !copy; i++) {
            Step();
            for (Task* t = static_cast<Task*>(ListPoolFirst(&m->tasks.head)); t;
                 t = static_cast<Task*>(ListPoolNext(&t->node)))
                if (IsTaskActive(t) && t->desc.get() == &gTaskDescAcgtrans)
                    copy = static_cast<const AcgTransWork*>(t->work.get());
        }
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->size, c.tiles * 32);
        FramesIn(BOS_GCS_STATE_ATTACK_START);
        bool approach = c.attack == BOS_GCS_STATE_SHOCKWAVE || c.attack == BOS_GCS_STATE_SUMMON;
        EXPECT_EQ(w->state, approach ? u32(BOS_GCS_STATE_APPROACH) : c.attack);
    }
}

TEST_F(BosGcs, ThePlatformFallsAfter50FramesOffAndLeavesAfter600) {
    gBtlWork->phase = BTL_PHASE_START;
    Task* t = Create(&gTaskDescBosGcsIta);
    ASSERT_NE(t, nullptr);
    GcsItaWork* p = static_cast<GcsItaWork*>(t->work.get());
    int frames = 0;
    auto run = [&](int n) {
        for (int i = 0; i < n; i++) Step(), frames++;
    };
    while (p->state == BOS_GCS_ITA_ENTER && frames < 100) run(1);
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(p->x, 0x1400);
    gBtlWork->platform = &p->collider;
    run(1);
    EXPECT_EQ(p->state, BOS_GCS_ITA_CARRY);
    EXPECT_TRUE(w->flags & GCS_FLAG_PLAYER_ON_PLATFORM);
    s32 z = p->z;
    run(5);
    EXPECT_LT(p->z, z) << "carried up toward the head";
    gBtlWork->platform = nullptr;
    run(49);
    EXPECT_EQ(p->state, BOS_GCS_ITA_CARRY);
    run(1);
    EXPECT_EQ(p->state, BOS_GCS_ITA_FALL);
    EXPECT_FALSE(w->flags & GCS_FLAG_PLAYER_ON_PLATFORM);
    run(60);
    EXPECT_EQ(p->z, 0) << "fallen to the ground";
    while (p->state != BOS_GCS_ITA_LEAVE && frames < 700) run(1);
    EXPECT_EQ(frames, 30 + 600);
    while (IsTaskActive(t) && t->desc.get() == &gTaskDescBosGcsIta && frames < 800) run(1);
    EXPECT_EQ(frames, 30 + 600 + 31);
    EXPECT_FALSE(w->flags & GCS_FLAG_PLATFORM_ACTIVE);
}

// The transition lets banks 0 and 19 (the overlays) darken with the giant;
// its end keeps them out again, in their own colours.
TEST_F(BosGcs, TheTransitionDarkensTheOverlaysWithTheGiant) {
    ASSERT_EQ(16 + m->palette->index, 19) << "the overlays' palette";
    Enter(BOS_GCS_STATE_ATTACK_START);
    Step();
    for (u32 slot : {0u, 19u}) EXPECT_FALSE(gFadeWork->slots[slot].excluded) << "slot " << slot;
    battle.battle.Step(10);
    EXPECT_GT(FadeGetAmount(), 0u);
    int back = -1;
    for (int i = 0; i < 1000 && back < 0; i++) {
        battle.battle.Step();
        if (gFadeWork->slots[0].excluded && gFadeWork->slots[19].excluded) back = i;
    }
    ASSERT_GE(back, 0) << "the transition ended";
    battle.battle.Step();
    for (u32 slot : {0u, 19u}) {
        const PaletteSlot& p = gFadeWork->slots[slot];
        if (!p.src) continue;
        for (int c = 1; c < 16; c++) EXPECT_EQ(p.dst.get()[c], p.src.get()[c]) << "slot " << slot << " colour " << c;
    }
}

TEST_F(BosGcs, TheDefeatRunsTheFullShowOnTheBodyPicture) {
    Head()->damage = Head()->hp;
    Head()->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
    Step();
    ASSERT_EQ(w->state, u32(BOS_GCS_STATE_DEFEATED));
    const CharaObj* show = nullptr;
    for (int i = 0; i < 600 && !show; i++) {
        battle.battle.Step();
        show = CharaObjCurrent();
    }
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->tilesAddr4, 0x06000000u);
    EXPECT_EQ(show->tileCount4, 224);
    EXPECT_EQ(show->flags, CHARA_FLAG_NO_LIGHT);
    for (int i = 0; i < 3000 && battle.HasTask("task_bos_gcs"); i++) battle.battle.Step();
    EXPECT_FALSE(battle.HasTask("task_bos_gcs"));
}

}  // namespace
