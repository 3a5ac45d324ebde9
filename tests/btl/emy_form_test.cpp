// Enemy spawning: the formation scheduler on synthetic lists, the side the
// wave comes from, the spawn-in task, and the pending-enemy count on every path.
#include <gtest/gtest.h>

#include <string>

#include "btl/btl_effect.h"
#include "btl/btl_form.h"
#include "btl/emy_common.h"
#include "emy_fixture.h"
#include "game_state.h"
#include "sprite.h"

namespace {

constexpr s32 kPx = 256;

// Two kind-0 enemies (32 tiles each), then one kind 24 (74 tiles), budget 128.
constexpr BtlFormStep kFirstSteps[] = {{0, 40, 0, 0, 0}, {0, 60, 10, 0, 1}};
constexpr BtlFormStep kSecondSteps[] = {{24, 50, 0, 0, 0}};
constexpr BtlFormEntry kFirst = {2, kFirstSteps, 60};
constexpr BtlFormEntry kSecond = {1, kSecondSteps, 60};
constexpr const BtlFormEntry* kEntries[] = {&kFirst, &kSecond};
constexpr BtlFormList kList = {2, kEntries, 128};

// One step that waits 5 frames into its entry: the side is fixed, nothing spawned yet.
constexpr BtlFormStep kLateSteps[] = {{0, 50, 0, 0, 5}};
constexpr BtlFormEntry kLateEntry = {1, kLateSteps, 0};
constexpr const BtlFormEntry* kLateEntries[] = {&kLateEntry};
constexpr BtlFormList kLateList = {1, kLateEntries, 256};

u8 FillerUpdate(void*, Task*) { return 1; }
const TaskDesc kFiller = {"task_filler", nullptr, FillerUpdate, nullptr, nullptr, 0};

int CountTasks(const char* name) {
    int n = 0;
    const TaskPool* pool = BtlPool(BTL_POOL_ACTORS);
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (std::string(t->desc->name) == name) n++;
    return n;
}

EmyWork* FindEnemy(const char* name, int index = 0) {
    const TaskPool* pool = BtlPool(BTL_POOL_ACTORS);
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (std::string(t->desc->name) == name && index-- == 0) return static_cast<EmyWork*>(t->work.get());
    return nullptr;
}

void FillActorPool() {
    while (TaskCreate(BtlPool(BTL_POOL_ACTORS), &kFiller, nullptr)) {
    }
}

struct EmyForm : testing::Test {
    EnemyBattle b;
    void TearDown() override { b.End(); }
    BtlFormWork* StartForm(const BtlFormList* list) {
        Task* t = TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescBtlForm, list);
        return t ? static_cast<BtlFormWork*>(t->work.get()) : nullptr;
    }
};

// Entry delay, one spawn per due step, the 100-frame pause that ends the first
// strike (kept in rooms with effect 4), the wait for tile room, the end.
TEST_F(EmyForm, SpawnsWaveByWaveWithinTheTileBudget) {
    for (u32 room : {0u, 4u}) {
        SCOPED_TRACE(room);
        b.Begin(GameStateBuilder().MaxHp(999).Flags(GAME_FLAG_FIRST_STRIKE).RoomEffect(room));
        BtlFormWork* f = StartForm(&kList);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(gBtlWork->pendingEnemies, 3);
        EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_FORMATION_ACTIVE);
        b.Step(59);
        EXPECT_EQ(CountTasks("task_emy_00"), 0);
        b.Step();
        EXPECT_EQ(CountTasks("task_emy_00"), 1);
        b.Step();
        EXPECT_EQ(CountTasks("task_emy_00"), 1) << "the second step is due one frame later";
        b.Step();
        EXPECT_EQ(CountTasks("task_emy_00"), 2);
        EXPECT_EQ(gBtlWork->pendingEnemies, 1);
        EXPECT_EQ(gBtlWork->enemyTileCount, 64);

        ASSERT_TRUE(b.StepUntil([f] { return f->flags & BTL_FORM_FLAG_WAIT_NEXT_ENTRY; }, 200));
        EXPECT_EQ(bool(gGameState.flags & GAME_FLAG_FIRST_STRIKE), room == 4);
        EXPECT_EQ(f->nextTileCount, 74);
        b.Step(200);
        EXPECT_EQ(CountTasks("task_emy_37"), 0) << "64 + 74 tiles exceed the budget of 128";

        EmyWork* gone = FindEnemy("task_emy_00");
        ASSERT_NE(gone, nullptr);
        gone->actor.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
        gone->actor.damage = 999;
        ASSERT_TRUE(b.StepUntil([] { return CountTasks("task_emy_37") == 1; }, 400));
        EXPECT_EQ(gBtlWork->pendingEnemies, 0);
        ASSERT_TRUE(b.StepUntil([] { return !(gBtlWork->flags & BTL_FLAG_FORMATION_ACTIVE); }, 200))
            << "the list is done after its last pause";
        EXPECT_EQ(CountTasks("task_btl_form"), 0);
        b.End();
    }
    b.Begin();
}

// 4 times in 5 the wave comes on the side the player faces.
TEST_F(EmyForm, MirroredTowardTheFacingSideFourTimesInFive) {
    b.Begin();
    BtlObj* player = gBtlWork->actor;
    for (bool left : {false, true}) {
        if (left)
            player->flags |= BTLOBJ_FLAG_FACING_LEFT;
        else
            player->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        int mirrored = 0;
        for (u32 seed = 1; seed <= 200; seed++) {
            SeedBattleRandom(seed);
            Task* t = TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescBtlForm, &kLateList);
            ASSERT_NE(t, nullptr);
            b.Step();
            const BtlFormWork* f = static_cast<const BtlFormWork*>(t->work.get());
            EXPECT_EQ(f->x, (player->x + 256 * kPx) / 2);
            if (f->flags & BTL_FORM_FLAG_MIRROR_X) mirrored++;
            TaskKill(BtlPool(BTL_POOL_ACTORS), t);
        }
        SCOPED_TRACE(left);
        // The wave toward the facing side: unmirrored facing right, mirrored facing left.
        int toward = left ? mirrored : 200 - mirrored;
        EXPECT_GT(toward, 140);
        EXPECT_LT(toward, 185);
    }
}

TEST_F(EmyForm, ASpawnedStepLandsAtTheOriginPlusItsOffsetOnTheWaveSide) {
    b.Begin();
    static constexpr BtlFormStep steps[] = {{0, 50, 10, 0, 0}};
    static constexpr BtlFormEntry entry = {1, steps, 0};
    static constexpr const BtlFormEntry* entries[] = {&entry};
    static constexpr BtlFormList list = {1, entries, 256};
    BtlFormWork* f = StartForm(&list);
    b.Step();
    EmyWork* e = FindEnemy("task_emy_00");
    ASSERT_NE(e, nullptr);
    s32 dx = (f->flags & BTL_FORM_FLAG_MIRROR_X) ? -50 : 50;
    EXPECT_EQ(e->actor.x, f->x + dx * kPx);
    EXPECT_EQ(e->actor.y, f->y + 10 * kPx);
}

// Skipped enemies still leave the count: no room for a task, for tiles, or
// for the enemy when its spawn-in ends. The last one due ends the battle.
TEST_F(EmyForm, PendingCountFallsOnEveryFailedSpawn) {
    b.Begin();
    gBtlWork->pendingEnemies = 4;
    FillActorPool();
    EXPECT_EQ(SpawnEnemy(0, 200 * kPx, 385 * kPx, 0), 0) << "direct kind, no task";
    EXPECT_EQ(SpawnEnemy(1, 200 * kPx, 385 * kPx, 0), 0) << "spawn-in kind, no task";
    EXPECT_EQ(gBtlWork->pendingEnemies, 2);
    b.End();

    b.Begin();
    gBtlWork->pendingEnemies = 1;
    ASSERT_EQ(SpawnEnemy(1, 200 * kPx, 385 * kPx, 0), 1);
    FillActorPool();  // the enemy task finds no room when the spawn-in ends
    ASSERT_TRUE(b.StepUntil([] { return CountTasks("task_btl_born") == 0; }, 200));
    EXPECT_EQ(gBtlWork->pendingEnemies, 0);
    EXPECT_EQ(gBtlWork->enemyCount, 0);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_END_REQUESTED) << "nothing is left to fight";
    b.End();

    b.Begin();
    gBtlWork->pendingEnemies = 1;
    while (CanAllocObjTiles(32)) ASSERT_NE(AllocObjTiles(32 * 32, nullptr), nullptr);
    ASSERT_EQ(SpawnEnemy(1, 200 * kPx, 385 * kPx, 0), 1);
    ASSERT_TRUE(b.StepUntil([] { return CountTasks("task_btl_born") == 0; }, 200));
    EXPECT_EQ(CountTasks("task_emy_01"), 0);
    EXPECT_EQ(gBtlWork->pendingEnemies, 0);
}

TEST_F(EmyForm, BossAndHumanoidKindsSpawnTheKindZeroTaskThroughTheSpawnIn) {
    b.Begin();
    gBtlWork->pendingEnemies = 1;
    ASSERT_EQ(SpawnEnemy(35, 220 * kPx, 385 * kPx, 0), 1);
    EXPECT_EQ(CountTasks("task_btl_born"), 1);
    ASSERT_TRUE(b.StepUntil([] { return CountTasks("task_emy_00") == 1; }, 200));
    EXPECT_EQ(gBtlWork->pendingEnemies, 0);
}

// Spawn-ins wait for the effect slot; each shows its own appearance on a later frame.
TEST_F(EmyForm, SpawnInsQueuedDuringAnEffectEachWaitTheirTurn) {
    b.Begin();
    gBtlWork->pendingEnemies = 2;
    BgFxStartExplosion(300 * kPx, 385 * kPx, 0);
    ASSERT_TRUE(BgFxIsActive());
    SpawnEnemy(2, 260 * kPx, 380 * kPx, 0);
    SpawnEnemy(2, 300 * kPx, 400 * kPx, 0);
    int firstAt = -1, secondAt = -1;
    for (int f = 0; f < 600 && secondAt < 0; f++) {
        bool before = BgFxIsActive();
        b.Step();
        int n = CountTasks("task_emy_02");
        if (n >= 1 && firstAt < 0) {
            firstAt = f;
            EXPECT_FALSE(before) << "not while the explosion runs";
        }
        if (n == 2) secondAt = f;
        EXPECT_LE(n, firstAt == f ? 1 : 2);
    }
    ASSERT_GE(firstAt, 0);
    ASSERT_GE(secondAt, 0);
    EXPECT_GT(secondAt, firstAt);
    EXPECT_EQ(gBtlWork->pendingEnemies, 0);
}

}  // namespace
