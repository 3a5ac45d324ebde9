// The launcher's 34 test-spawn rows: each creates its enemy task in the
// battle's actor pool where the player faces it, the 34 rows naming the 34
// enemy tasks once each.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "btl/emy_common.h"
#include "debug/chkbtl.h"
#include "emy_fixture.h"
#include "game_state.h"

namespace {

// Compared as a set with what the rows spawn, so a task added to or dropped from the launcher's
// rows must be changed here as well.
const TaskDesc* const kEnemyTasks[] = {
    &gTaskDescEmy00, &gTaskDescEmy01,     &gTaskDescEmy02,     &gTaskDescEmy03,   &gTaskDescEmy04, &gTaskDescEmy06,
    &gTaskDescEmy07, &gTaskDescEmy08,     &gTaskDescEmy14,     &gTaskDescEmy15,   &gTaskDescEmy16, &gTaskDescEmy18,
    &gTaskDescEmy19, &gTaskDescEmy21,     &gTaskDescEmy22,     &gTaskDescEmy23,   &gTaskDescEmy25, &gTaskDescEmy26,
    &gTaskDescEmy27, &gTaskDescEmy28,     &gTaskDescEmy29,     &gTaskDescEmy30,   &gTaskDescEmy31, &gTaskDescEmy37,
    &gTaskDescEmy38, &gTaskDescEmy39,     &gTaskDescEmy41,     &gTaskDescEmy44,   &gTaskDescEmy81, &gTaskDescEmy82,
    &gTaskDescEmy83, &gTaskDescEmyTrumpS, &gTaskDescEmyTrumpH, &gTaskDescEmyTest,
};

// The launcher's record is program data: each test puts it back.
struct KeepChkBtlWork {
    // The copy is taken when the object is constructed, so it has to be declared before a test
    // writes to the record.
    ChkBtlWork saved = *gChkBtlWork;
    ~KeepChkBtlWork() { *gChkBtlWork = saved; }
};

// Picks enemy tasks by the start of their desc name, since other tasks may share the actor pool.
// Returns the last one in walk order, or null if there is none.
Task* LastEnemyTask() {
    Task* last = nullptr;
    const TaskPool* pool = BtlPool(BTL_POOL_ACTORS);
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (std::string(t->desc->name).rfind("task_emy_", 0) == 0) last = t;
    return last;
}

TEST(ChkBtlSpawn, EachTestRowSpawnsItsEnemyTaskOnce) {
    KeepChkBtlWork keep;
    std::set<const TaskDesc*> spawned;
    // Covers 144 to 176 and then jumps to 206, which makes 33 + 1 = 34 rows; the step to 207 ends
    // the loop.
    for (int row = 144; row <= 206; row = row == 176 ? 206 : row + 1) {
        SCOPED_TRACE(row);
        // A new battle for each row keeps the previous row's enemy from being taken for this
        // one's.
        EnemyBattle b;
        b.Begin(GameStateBuilder().MaxHp(999));
        gChkBtlWork->enemy = s16(row);
        ASSERT_EQ(LastEnemyTask(), nullptr);
        ChkBtlSpawnEnemy();
        Task* t = LastEnemyTask();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->desc.get(), gChkBtlEntries[row].taskDesc);
        // The second half of the insert result is false if an earlier row already spawned this
        // desc.
        EXPECT_TRUE(spawned.insert(t->desc.get()).second) << t->desc->name << " spawned by two rows";
        const EmyWork* e = static_cast<EmyWork*>(t->work.get());
        // Positions carry 8 fraction bits, so these are the whole values 336 and 352.
        EXPECT_EQ(e->actor.x, 336 << 8) << t->desc->name;
        EXPECT_EQ(e->actor.y, 352 << 8) << t->desc->name;
        b.Step(30);  // it lives in the arena without a formation
        b.End();
    }
    EXPECT_EQ(spawned, std::set<const TaskDesc*>(std::begin(kEnemyTasks), std::end(kEnemyTasks)));
}

TEST(ChkBtlSpawn, OtherRowsSpawnNothing) {
    KeepChkBtlWork keep;
    EnemyBattle b;
    b.Begin(GameStateBuilder().MaxHp(999));
    testing::internal::CaptureStderr();
    // Mostly the rows bordering the two spawn ranges, 144 to 176 and 206, plus both ends of the
    // table. They are refused silently, as the captured text below names only -1 and 209.
    for (int row : {0, 143, 177, 205, 207, 208}) {
        gChkBtlWork->enemy = s16(row);
        ChkBtlSpawnEnemy();
    }
    // The nearest values outside the table's 0 to 208.
    for (int row : {-1, 209}) {
        gChkBtlWork->enemy = s16(row);
        ChkBtlSpawnEnemy();
    }
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "chkbtl: entry -1 is out of range, nothing spawned\nchkbtl: entry 209 is out of range, nothing spawned\n");
    EXPECT_EQ(LastEnemyTask(), nullptr);
    b.End();
}

}  // namespace
