// The stand-alone reload gauge: its set-up by side and step count, the charge
// ticks under the reload effects, the reload step at priority 10 and the end
// when the steps have run out.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "btl/btl_work.h"
#include "btl_cards.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "card/card_battle.h"
#include "card/card_play.h"
#include "card/card_reload_gage.h"

namespace {

// Game memory (below 4 GiB): the tasks keep 32-bit pointers into it.
TaskPool sPool;
// Handed to the gauge through the first field of its CardDisplayArgs. It is static like sPool, so
// its contents outlive a fixture object and SetUp has to clear both again for each test.
ListPool sList;

// Runs the gauge in a pool of its own, apart from the battle's pools, so a frame passes for it
// only when Hold updates sPool. The battle below supplies gBtlWork and gCardBattleState, which is
// why SetUp steps it to the idle phase before it sets up the pools.
struct ReloadGage : testing::Test {
    BattleStepper battle;

    void SetUp() override {
        battle.withFades = true;
        battle.Begin(0);
        SetEquippedDeck({0x0003, 0x000C, 0x0015});
        for (int i = 0; i < 200 && gBtlWork->phase != BTL_PHASE_IDLE; i++) battle.Step();
        ASSERT_EQ(gBtlWork->phase, BTL_PHASE_IDLE);
        sPool = TaskPool{};
        sList = ListPool{};
        TaskPoolInit(&sPool, 2);
        ListPoolInit(&sList);
    }
    // The gauge's pool goes first, while the battle state its tasks refer to still exists. The
    // check on gBtlWork covers a SetUp that stopped before there was a battle.
    void TearDown() override {
        TaskPoolDestroy(&sPool);
        if (gBtlWork) battle.End();
    }
    // The step count goes through u16, so -3 travels as 65533 and becomes a negative count again
    // only when it is read as signed.
    Task* Create(s32 variant, s16 index, u8 list = CARD_LIST_MAIN) {
        const CardDisplayArgs args = {&sList, nullptr, variant, u16(index), list, 0};
        return CreateReloadGageTask(&sPool, &args);
    }
    static CardDisplayWork* Work(Task* t) { return static_cast<CardDisplayWork*>(t->work.get()); }
    // Walks the task list inside the gauge's own work, so it counts the tasks the gauge made for
    // itself and not the gauge.
    static int Children(Task* t) {
        int n = 0;
        for (void* c = ListPoolFirst(&Work(t)->tasks.head); c; c = ListPoolNext(&static_cast<Task*>(c)->node)) n++;
        return n;
    }
    // Compares addresses only and reads nothing through t, so it can be asked after the task has
    // ended. It relies on the gauge being the first task in sPool, so a test keeps one gauge at a
    // time.
    bool Alive(Task* t) const { return ListPoolFirst(&sPool.head) == t; }
    // Frames with the player side's reload held on list `list` (while it shows `shown`).
    void Hold(int frames, u8 list = CARD_LIST_MAIN, u8 shown = CARD_LIST_MAIN) {
        for (int i = 0; i < frames; i++) {
            // Both fields are written again before each update. Hold(1, CARD_LIST_MAGIC,
            // CARD_LIST_MAIN) leaves the main list showing and sets the charge flag to 0, which is
            // how the tests run frames without charging.
            gCardBattleState->keldanListIndex = shown;
            gCardBattleState->keldanReloadCharging = list == shown ? 1 : 0;
            TaskPoolUpdate(&sPool);
        }
    }
    // Frames without the reload held until the gauge rests on its ring.
    void Settle(Task* t) {
        for (int i = 0; i <= RELOAD_GAGE_TIMER && !(Work(t)->flags & CARD_DISP_FLAG_SETTLED); i++)
            Hold(1, CARD_LIST_MAGIC, CARD_LIST_MAIN);
        // A fatal failure here leaves only this helper; the calling test goes on with its next
        // line.
        ASSERT_TRUE(Work(t)->flags & CARD_DISP_FLAG_SETTLED);
    }
};

TEST_F(ReloadGage, StartsOnItsSidesRingWithTheStepsItWasGiven) {
    struct Case {
        const char* name;
        s32 variant;
        s16 index;
        // Whole pixels, compared below with fixed-point fields of 256 units per pixel: x = -20 is
        // expected as -5120.
        s32 x, y, pivotX, pivotY, swing;
        s8 counter;
        int children;
    } cases[] = {
        {"player side, five steps", 1, 5, -20, 184, -58, 212, 8192, 5, 3},
        {"second side, clamped to 18", 2, 30, 260, 184, 298, 212, -8192, 18, 3},
        {"two steps, two children", 1, 2, -20, 184, -58, 212, 8192, 2, 2},
        {"negative: 255", 2, -3, 260, 184, 298, 212, -8192, s8(255), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Task* t = Create(c.variant, c.index);
        ASSERT_NE(t, nullptr);
        CardDisplayWork* d = Work(t);
        ASSERT_NE(d->reloadGauge.get(), nullptr);
        EXPECT_EQ(d->x, c.x * 256);
        EXPECT_EQ(d->y, c.y * 256);
        EXPECT_EQ(d->ringCenterX, c.pivotX * 256);
        EXPECT_EQ(d->ringCenterY, c.pivotY * 256);
        EXPECT_EQ(d->swingAngleTarget, c.swing);
        EXPECT_EQ(d->timer, 16);
        EXPECT_EQ(d->ringRadiusTarget, 36 * 256);
        EXPECT_EQ(d->priority, 4);
        EXPECT_EQ(d->reloadGauge->reloadCounter, c.counter);
        // The same byte read both ways: s8(255) is -1, and the cast back to u8 gives 255 again.
        // The other rows are positive and read the same in both types.
        EXPECT_EQ(u8(d->reloadGauge->reloadCounter), c.counter < 0 ? 255 : c.counter);
        EXPECT_EQ(Children(t), c.children);
        const u32 flags = CARD_DISP_FLAG_NO_CARD | CARD_DISP_FLAG_SELECTED | CARD_DISP_FLAG_OPEN |
                          CARD_DISP_FLAG_RELOAD_GAUGE;
        EXPECT_EQ(d->flags & flags, flags);
        // Each row removes its gauge, so the next one starts with none left in the pool.
        TaskDestroy(&sPool, t);
    }
}

TEST_F(ReloadGage, ChargesOnlySettledOnItsListAtTheEffectsPace) {
    struct Case {
        const char* name;
        s32 effect;
        int interval;  // frames between charge ticks
    } cases[] = {{"plain", 0, 2},
                 {"quick reload (9)", UC_EFFECT_QUICK_RELOAD, 1},
                 {"slow reload (43)", UC_EFFECT_SLOW_RELOAD, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gBtlWork->ucEffect = c.effect;
        Task* t = Create(1, 5);
        CardDisplayWork* d = Work(t);
        // Stops one frame short of the timer with the charge held throughout, so the strip has
        // every chance to grow too early.
        Hold(RELOAD_GAGE_TIMER - 1);
        EXPECT_EQ(d->scaleY, 0) << "no charge while it moves";
        Settle(t);
        Hold(40, CARD_LIST_MAGIC, CARD_LIST_MAIN);
        EXPECT_EQ(d->scaleY, 0) << "no charge while the side shows another list";
        std::vector<int> ticks;
        // Notes the frame of each change until there are four. Even at the slow pace four ticks
        // span 12 frames, so 40 frames leave ample room.
        for (int f = 0; f < 40 && ticks.size() < 4; f++) {
            s32 before = d->scaleY;
            Hold(1);
            if (d->scaleY != before) ticks.push_back(f);
        }
        ASSERT_EQ(ticks.size(), 4u);
        // Four ticks of 25 must leave the strip at exactly 100, so a tick that added a different
        // amount would show here.
        EXPECT_EQ(d->scaleY - s32(ticks.size()) * 25, 0);
        for (size_t i = 1; i < ticks.size(); i++) EXPECT_EQ(ticks[i] - ticks[i - 1], c.interval);
        TaskDestroy(&sPool, t);
    }
    gBtlWork->ucEffect = 0;
}

// A gauge with one step needs two full charges: the first takes the counter from 1 to 0, the
// second takes it below 0 and ends the task.
TEST_F(ReloadGage, StepsAtPriorityTenAndEndsOnceTheCounterIsNegative) {
    Task* t = Create(1, 1);
    CardDisplayWork* d = Work(t);
    ReloadGauge* g = d->reloadGauge;
    Settle(t);
    SoundRecorder sounds;
    // Eleven ticks fill the strip (25 each, held at 256); the full mark then
    // takes the priority 4 -> 7 -> 10, which is one step.
    int frames = 0;
    while (d->scaleY < 256 && frames < 100) Hold(1), frames++;
    EXPECT_EQ(d->scaleY, 256);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_RELOAD_CHARGING);
    EXPECT_EQ(g->reloadCounter, 1);
    std::vector<u8> priorities;
    while (g->reloadCounter == 1 && frames < 200) {
        u8 p = d->priority;
        Hold(1), frames++;
        // Priority is sampled between updates. The update that reaches 10 also takes the step and
        // puts the priority back to 4, so the list reads 7, 4 and shows no 10.
        if (d->priority != p) priorities.push_back(d->priority);
    }
    EXPECT_EQ(priorities, (std::vector<u8>{7, 4}));
    EXPECT_EQ(g->reloadCounter, 0);
    EXPECT_NE(std::find(sounds.songs.begin(), sounds.songs.end(), 201), sounds.songs.end());
    // Letting go: no tick, the charge flag and sound 200 stop.
    Hold(3, CARD_LIST_MAGIC, CARD_LIST_MAIN);
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_RELOAD_CHARGING);
    // The last step takes the counter below 0: done, sound 202, the task ends.
    while (Alive(t) && frames < 400) Hold(1), frames++;
    EXPECT_FALSE(Alive(t));
    EXPECT_NE(std::find(sounds.songs.begin(), sounds.songs.end(), 202), sounds.songs.end());
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_RELOAD_CHARGING);
}

// A count of -1 is already below 0, so the gauge ends without settling or charging first.
TEST_F(ReloadGage, WithNoStepsLeftEndsOnItsFirstFrame) {
    Task* t = Create(1, -1);
    Hold(1);
    EXPECT_FALSE(Alive(t));
}

}  // namespace
