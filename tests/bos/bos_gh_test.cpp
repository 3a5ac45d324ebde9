// The dragon boss: its attack, bite and idle tables, and in a running battle
// 153 the state requests, the quakes against the platform stack, the fires'
// patterns, the defeat's hidden picture, the view past the arena and bad
// cartridge records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bg.h"
#include "bos/bos.h"
#include "bos/bos_gh.h"
#include "bos/bos_gh_parts.h"
#include "bos/bos_map.h"
#include "bos_fixture.h"
#include "bos_gh_cart.h"
#include "btl/btl_phase.h"
#include "fade.h"
#include "main.h"
#include "taskpool.h"

namespace {

constexpr s32 kPx = 256;

TEST(BosGhTables, TheAttackFollowsThePlayersBand) {
    struct Case {
        s32 px;  // player x in pixels
        u32 a;
        u32 state;
    };
    const Case cases[] = {
        {56, 0, BOS_GH_STATE_QUAKE},        {56, 59, BOS_GH_STATE_QUAKE},        {56, 60, BOS_GH_STATE_FIRE_BREATH},
        {56, 89, BOS_GH_STATE_FIRE_BREATH}, {56, 90, BOS_GH_STATE_BITE},         {57, 0, BOS_GH_STATE_BITE},
        {57, 59, BOS_GH_STATE_BITE},        {168, 75, BOS_GH_STATE_FIRE_BREATH}, {168, 90, BOS_GH_STATE_QUAKE},
        {169, 10, BOS_GH_STATE_QUAKE},      {169, 99, BOS_GH_STATE_BITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << " px, a " << c.a);
        EXPECT_EQ(BosGhAttackFor(c.px * kPx, c.a), c.state);
    }
}

TEST(BosGhTables, TheBitePicksNearFarOrDoubleByBand) {
    struct Case {
        s32 px;
        u16 draw;
        u16 anim;  // 7 near, 8 far, 9 double
    };
    const Case cases[] = {
        {169, 3, 7},  {169, 4, 8},  {169, 5, 9},  {56, 3, 7},   {56, 5, 9},
        {168, 59, 7}, {168, 60, 8}, {113, 89, 8}, {113, 90, 9},  // 112 < x <= 168
        {112, 59, 8}, {112, 60, 7}, {57, 89, 7},  {57, 190, 9},  // 56 < x <= 112
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << " px, draw " << c.draw);
        EXPECT_EQ(BosGhBiteAnimFor(c.px * kPx, c.draw), c.anim);
    }
}

TEST(BosGhTables, TheIdleCountdownHoldsItsRanges) {
    struct Case {
        bool stack;
        s32 hp;
        u16 r1, r2;
        s16 timer;
    };
    const Case cases[] = {
        {true, 1000, 0, 0, 60}, {true, 10, 3, 3, 120},   {true, 1000, 1, 2, 80},
        {false, 499, 0, 0, 30}, {false, 499, 5, 5, 80},  {false, 499, 11, 0, 50},
        {false, 500, 0, 0, 30}, {false, 500, 4, 4, 150}, {false, 1000, 9, 0, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stack << " hp " << c.hp << " " << c.r1 << "," << c.r2);
        EXPECT_EQ(BosGhIdleCountdown(c.stack, c.hp, 1000, c.r1, c.r2), c.timer);
    }
}

struct BosGh : testing::Test {
    HumBattle battle;
    GhWork* w = nullptr;
    void SetUp() override {
        battle.Begin(153);
        w = static_cast<GhWork*>(battle.TaskWork("task_bos_gh"));
        ASSERT_NE(w, nullptr);
        gBtlWork->phase = BTL_PHASE_START;  // no card requests unless a test wants them
    }
    void TearDown() override { battle.End(); }
    int maxDebris = 0;
    void Step(int n = 1) {
        for (int i = 0; i < n; i++) {
            gTaskDescBosGh.update(w, nullptr);
            maxDebris = std::max(maxDebris, Count(&w->tasks3));
        }
    }
    void PlacePlayer(s32 x) {
        BtlObj* p = gBtlWork->actor;
        p->x = p->prevX = x * kPx;
    }
    bool StepUntilState(u32 state, int n = 400) {
        for (int i = 0; i < n; i++) {
            if (w->state == state && w->statePhase == BOS_GH_PHASE_UPDATE) return true;
            Step();
        }
        return false;
    }
    GhDaiWork* Stack() {
        Task* t = static_cast<Task*>(ListPoolFirst(&w->tasks2.head));
        return t ? static_cast<GhDaiWork*>(t->work.get()) : nullptr;
    }
    int Count(TaskPool* pool) {
        int n = 0;
        for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t;
             t = static_cast<Task*>(ListPoolNext(&t->node)))
            n++;
        return n;
    }
    std::vector<GhFireWork*> Fires() {
        std::vector<GhFireWork*> v;
        for (Task* t = static_cast<Task*>(ListPoolFirst(&w->tasks.head)); t;
             t = static_cast<Task*>(ListPoolNext(&t->node)))
            v.push_back(static_cast<GhFireWork*>(t->work.get()));
        return v;
    }
    // Stands the stack up at once: the gimmick and its three drops.
    void StandStack() {
        const GhDaiArg arg = {&w->tasks3, &w->signals};
        ASSERT_NE(TaskCreate(&w->tasks2, &sTaskDescBosGhDai, &arg), nullptr);
        for (int i = 0; i < 100 && Stack()->state != BOS_GH_DAI_STATE_STACKED; i++) Step();
        ASSERT_EQ(Stack()->state, BOS_GH_DAI_STATE_STACKED);
    }
    void Quake(bool heavy) {
        // Only the draw's band matters: under 80 a double quake for a player at most 168 px.
        PlacePlayer(100);
        ScriptDraws({[heavy](u16 r) { return heavy ? r % 100 >= 80 : r % 100 < 80; }});
        BosGhRequestState(w, BOS_GH_STATE_QUAKE);
        ASSERT_TRUE(StepUntilState(BOS_GH_STATE_QUAKE, 5));
        ASSERT_EQ(w->anim.animId, heavy ? 6 : 5);
        ASSERT_TRUE(StepUntilState(BOS_GH_STATE_IDLE, 300));
    }
};

TEST_F(BosGh, AStateChangeTakesAnExitAndAnEnterFrameAndNothingUndoesTheDefeat) {
    ASSERT_TRUE(StepUntilState(BOS_GH_STATE_IDLE, 5));
    BosGhRequestState(w, BOS_GH_STATE_BITE);
    Step();
    EXPECT_EQ(w->state, BOS_GH_STATE_BITE);
    EXPECT_EQ(w->statePhase, u32(BOS_GH_PHASE_ENTER));
    Step();
    EXPECT_EQ(w->statePhase, u32(BOS_GH_PHASE_UPDATE));
    // A card broken during the attack returns the boss to idle at once.
    w->sub[0].flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
    Step();
    EXPECT_EQ(w->state, BOS_GH_STATE_IDLE);
    // A card break after the defeat's request is ignored.
    BosGhRequestState(w, BOS_GH_STATE_DEFEATED);
    w->sub[0].flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
    Step(3);
    EXPECT_EQ(w->state, BOS_GH_STATE_DEFEATED);
    EXPECT_EQ(w->nextState, BOS_GH_STATE_DEFEATED);
}

TEST_F(BosGh, TheHitObjectFollowsThePoseAndTheCardActionAttacks) {
    ASSERT_TRUE(StepUntilState(BOS_GH_STATE_IDLE, 5));
    PlacePlayer(40);
    const GhFramePos& p = sGhFrameDefs[w->anim.frames.get()[w->anim.frame].gfxIndex].pos[0];
    EXPECT_EQ(w->sub[0].x, 0x11000 + p.x * kPx);
    EXPECT_EQ(w->sub[0].z, p.z * kPx);
    ScriptDraws({[](u16 r) { return r % 100 < 60; }});
    w->sub[0].flags |= BTLOBJ_FLAG_CARD_ACTION_PENDING;
    Step();
    EXPECT_EQ(w->nextState, BOS_GH_STATE_QUAKE) << "far from the dragon, a draw under 60 quakes";
}

TEST_F(BosGh, QuakeSlamsKnockTheStackDownOneLevelEachWithDebris) {
    StandStack();
    EXPECT_TRUE(gBtlWork->flags & BOS_GH_STACK_FLAG);
    EXPECT_EQ(Stack()->level, 3);
    // A second gimmick finds the slot taken.
    const GhDaiArg arg = {&w->tasks3, &w->signals};
    EXPECT_EQ(TaskCreate(&w->tasks2, &sTaskDescBosGhDai, &arg), nullptr);
    EXPECT_EQ(Count(&w->tasks2), 1);

    Quake(false);  // two slams
    ASSERT_NE(Stack(), nullptr);
    EXPECT_EQ(Stack()->level, 1);
    EXPECT_GE(maxDebris, 3);
    EXPECT_LE(maxDebris, 8);
    Quake(true);  // one slam
    EXPECT_EQ(Stack(), nullptr);
    EXPECT_FALSE(gBtlWork->flags & BOS_GH_STACK_FLAG);
    Step(200);
    EXPECT_EQ(Count(&w->tasks3), 0) << "debris ends after three bounces";
}

TEST_F(BosGh, FirePatternsLeaveOnTheirDelaysOrStayPut) {
    struct Case {
        s16 pattern;
        size_t count;
        std::vector<int> leaves;  // frames after the creation at which each fire starts to move; -1 never
    };
    const std::vector<Case> cases = {
        {BOS_GH_FIRE_PATTERN_POINTS_0, 4, {30 + 240, 30 + 330, 30 + 420, 30 + 510}},
        {BOS_GH_FIRE_PATTERN_POINTS_1, 4, {-1, -1, -1, -1}},
        {BOS_GH_FIRE_PATTERN_POINTS_2, 4, {-1, -1, -1, -1}},
        {BOS_GH_FIRE_PATTERN_RING, 6, {90, 90, 90, 90, 90, 90}},
    };
    PlacePlayer(10);  // out of the fires' way
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        TaskPoolDestroy(&w->tasks);
        TaskPoolInit(&w->tasks, 6);
        w->signals = 0;
        const GhFireArg arg = {&w->tasks, c.pattern, 0, &w->signals};
        ASSERT_NE(TaskCreate(&w->tasks, &sTaskDescBosGhFire, &arg), nullptr);
        std::vector<GhFireWork*> fires = Fires();
        ASSERT_EQ(fires.size(), c.count);
        std::vector<int> leaves(c.count, -1);
        std::vector<s32> x0, y0;
        for (GhFireWork* f : fires) x0.push_back(f->x), y0.push_back(f->y);
        for (int frame = 1; frame <= 600; frame++) {
            TaskPoolUpdate(&w->tasks);
            for (GhFireWork* f : Fires())
                if (leaves[size_t(f->index)] < 0 && f->motion != BOS_GH_FIRE_MOTION_WAIT)
                    leaves[size_t(f->index)] = frame;
        }
        EXPECT_EQ(leaves, c.leaves);
        if (c.leaves[0] < 0)
            for (size_t i = 0; i < fires.size(); i++) {
                EXPECT_EQ(fires[i]->x, x0[i]);
                EXPECT_EQ(fires[i]->y, y0[i]);
                EXPECT_EQ(fires[i]->state, u32(BOS_GH_FIRE_STATE_ACTIVE));
            }
    }
    // A new breath's signal sends the fires away.
    w->signals |= GH_SIGNAL_CLEAR_FIRES;
    for (int i = 0; i < 40; i++) TaskPoolUpdate(&w->tasks);
    EXPECT_TRUE(Fires().empty());
}

TEST_F(BosGh, ADefeatedFireDropsTheGimmickCardOnlyWithoutAStack) {
    PlacePlayer(10);
    for (bool stack : {true, false}) {
        SCOPED_TRACE(stack);
        if (stack)
            gBtlWork->flags |= BOS_GH_STACK_FLAG;
        else
            gBtlWork->flags &= ~BOS_GH_STACK_FLAG;
        TaskPoolDestroy(&w->tasks);
        TaskPoolInit(&w->tasks, 6);
        const GhFireArg arg = {&w->tasks, BOS_GH_FIRE_PATTERN_POINTS_1, 0, &w->signals};
        ASSERT_NE(TaskCreate(&w->tasks, &sTaskDescBosGhFire, &arg), nullptr);
        for (int i = 0; i < 31; i++) TaskPoolUpdate(&w->tasks);
        GhFireWork* f = Fires()[0];
        ASSERT_EQ(f->state, u32(BOS_GH_FIRE_STATE_ACTIVE));
        f->sub.damage = f->sub.hp;
        f->sub.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
        ScriptDraws({[](u16 r) { return r % 100 < 50; }});
        TaskPoolUpdate(&w->tasks);
        EXPECT_EQ(f->state, u32(BOS_GH_FIRE_STATE_VANISH));
        EXPECT_EQ(battle.HasTask("Gimmick_card"), !stack);
    }
}

TEST_F(BosGh, AFireBreathLeavesFiresOfTheHpPhase) {
    gBtlWork->phase = BTL_PHASE_IDLE;  // whole battle frames below
    struct Case {
        s16 hp;
        std::vector<s16> patterns;
    };
    for (const Case& c : {Case{1000, {0, 1, 2}}, Case{400, {3, 4, 5}}}) {
        SCOPED_TRACE(c.hp);
        TaskPoolDestroy(&w->tasks);
        TaskPoolInit(&w->tasks, 6);
        w->sub[0].hp = c.hp;
        w->sub[0].maxHp = 1000;
        BosGhRequestState(w, BOS_GH_STATE_FIRE_BREATH);
        Step();  // the exit of the state before
        ASSERT_TRUE(StepUntilState(BOS_GH_STATE_FIRE_BREATH, 5));
        for (int i = 0; i < 600 && w->step != BOS_GH_FIRE_BREATH_STEP_RECOVER; i++) battle.battle.Step();
        ASSERT_EQ(w->step, BOS_GH_FIRE_BREATH_STEP_RECOVER);
        std::vector<GhFireWork*> fires = Fires();
        ASSERT_FALSE(fires.empty());
        bool ok = false;
        for (s16 p : c.patterns) ok |= fires[0]->pattern == p;
        EXPECT_TRUE(ok) << "pattern " << fires[0]->pattern;
        EXPECT_FALSE(w->signals & GH_SIGNAL_CLEAR_FIRES);
    }
}

TEST_F(BosGh, TheDefeatHidesThePictureWhenTheFadeReadsFull) {
    gBtlWork->phase = BTL_PHASE_IDLE;  // whole battle frames below
    BosGhRequestState(w, BOS_GH_STATE_DEFEATED);
    for (int i = 0; i < 400 && w->step != BOS_GH_DEFEAT_STEP_DEATH_FLASH; i++) battle.battle.Step();
    ASSERT_EQ(w->step, BOS_GH_DEFEAT_STEP_DEATH_FLASH);
    bool hiddenAtFull = false;
    for (int i = 0; i < 400 && battle.HasTask("task_bos_gh"); i++) {
        u32 before = FadeGetAmount();
        u8 visible = w->bgVisible;
        battle.battle.Step();
        if (!battle.HasTask("task_bos_gh")) break;
        if (visible && !w->bgVisible) hiddenAtFull = before == 31 || FadeGetAmount() == 31;
    }
    EXPECT_TRUE(hiddenAtFull);
    EXPECT_FALSE(battle.HasTask("task_bos_gh")) << "the task ends once the flash is over";
}

// The automatic player sees the move the dragon's pose shows, and since
// when: a new move counts from its first frame.
TEST_F(BosGh, TheAutomaticPlayerSeesItsMoveAndSinceWhen) {
    ASSERT_TRUE(StepUntilState(BOS_GH_STATE_IDLE, 5));
    u32 frames = 99;
    EXPECT_EQ(BosGhBotMove(&frames), s32(BOS_GH_STATE_IDLE));
    PlacePlayer(100);
    ScriptDraws({[](u16 r) { return r % 100 < 80; }});
    BosGhRequestState(w, BOS_GH_STATE_QUAKE);
    ASSERT_TRUE(StepUntilState(BOS_GH_STATE_QUAKE, 5));
    EXPECT_EQ(BosGhBotMove(&frames), s32(BOS_GH_STATE_QUAKE));
    EXPECT_EQ(frames, 0u);
    gFrameCounter += 12;
    BosGhBotMove(&frames);
    EXPECT_EQ(frames, 12u);
    BosGhRequestState(w, BOS_GH_STATE_FIRE_BREATH);
    ASSERT_TRUE(StepUntilState(BOS_GH_STATE_FIRE_BREATH, 5));
    EXPECT_EQ(BosGhBotMove(&frames), s32(BOS_GH_STATE_FIRE_BREATH));
    EXPECT_EQ(frames, 0u);
    BosGhRequestState(w, BOS_GH_STATE_DEFEATED);
    ASSERT_TRUE(StepUntilState(BOS_GH_STATE_DEFEATED, 5));
    EXPECT_EQ(BosGhBotMove(&frames), s32(BOS_GH_STATE_IDLE)) << "the defeat brings no move";
}

TEST_F(BosGh, TheViewMayPassTheArenasRightEdgeBy96Px) {
    BtlWork* b = gBtlWork;
    ASSERT_EQ(b->xMax, 224);
    b->x = b->x2 = 400 * kPx;
    Task* map = nullptr;
    const TaskPool* p = &b->taskPools[BTL_POOL_HUD];
    for (Task* t = static_cast<Task*>(ListPoolFirst(&p->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == &sTaskDescBosGhMap) map = t;
    ASSERT_NE(map, nullptr);
    sTaskDescBosGhMap.update(map->work.get(), map);
    EXPECT_EQ(b->viewX, 224 * kPx - 0x1800);
    EXPECT_EQ(b->viewX + 120 * kPx, (224 + 96) * kPx);
}

TEST_F(BosGh, BadCartridgeRecordsAreRefusedWithoutStoppingTheFight) {
    struct Case {
        uint32_t address, value;  // a word of the records
    };
    // A sprite frame of the idle poses claiming 0xFFFF pieces; the fire
    // animation naming a sprite past its table.
    for (const Case& c : {Case{0x099B5D88, 0xFFFF}, Case{0x099B5DD8, 0xFFFF}, Case{kBosGhFireHeader + 4, 0x00090001},
                          Case{0x09F8582C, 0x00000010}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        uint32_t* word = reinterpret_cast<uint32_t*>(uintptr_t(c.address));
        const uint32_t saved = *word;
        *word = c.value;
        gTaskDescBosGh.destroy(w);
        gTaskDescBosGh.init(w, nullptr);
        const GhFireArg arg = {&w->tasks, BOS_GH_FIRE_PATTERN_POINTS_1, 0, &w->signals};
        TaskCreate(&w->tasks, &sTaskDescBosGhFire, &arg);
        Step(80);
        gTaskDescBosGh.draw(w);
        *word = saved;
        EXPECT_EQ(w->state, BOS_GH_STATE_IDLE);
        EXPECT_EQ(Fires().size(), 4u);
    }
}

}  // namespace
