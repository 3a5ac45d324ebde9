// Battle 121's formation: fourteen entries of kind 0, 53 enemies, spawned
// entry by entry as the earlier groups are defeated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "btl/btl_form.h"
#include "btl/emy_common.h"
#include "btl_form_lists.h"
#include "emy_fixture.h"
#include "game_state.h"

namespace {

// Matches on the task name's prefix, so the formation task and spawn-ins still in progress are
// left out. The tasks are gathered into a vector first, which lets the caller destroy them without
// disturbing the pool walk.
std::vector<Task*> LiveEnemies() {
    std::vector<Task*> out;
    const TaskPool* pool = BtlPool(BTL_POOL_ACTORS);
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (std::string(t->desc->name).rfind("task_emy_", 0) == 0) out.push_back(t);
    return out;
}

TEST(EmyFormHundred, Battle121ListHasFourteenEntriesOfKindZero) {
    const BtlFormList* list = gBtlFormListByBattleId[121];
    ASSERT_EQ(list->count, 14);
    EXPECT_EQ(list->threshold, 256);
    int total = 0;
    for (s16 e = 0; e < list->count; e++) {
        const BtlFormEntry* entry = list->entries[e];
        // Entries 0 to 10 hold four enemies and 11 to 13 hold three: 11 * 4 + 3 * 3 = 53.
        EXPECT_EQ(entry->count, e < 11 ? 4 : 3) << e;
        EXPECT_EQ(entry->delay, 60) << e;
        for (s16 s = 0; s < entry->count; s++) {
            EXPECT_EQ(entry->steps[s].id, 0u) << e << ":" << s;
            EXPECT_EQ(entry->steps[s].delay, s) << "one enemy a frame";
        }
        total += entry->count;
    }
    EXPECT_EQ(total, 53);
    EXPECT_NE(gBtlFormListByBattleId[120], list);
    EXPECT_EQ(gBtlFormListByBattleId[120], gBtlFormListByBattleId[122]) << "the others stay the shared placeholder";
}

// Each entry's group is defeated once the whole group is out: the groups come
// out in list order, all kind 0, 53 in all, never past the tile budget.
TEST(EmyFormHundred, SpawnsEveryEntryInOrderAsGroupsAreDefeated) {
    EnemyBattle b;
    b.Begin(GameStateBuilder().MaxHp(999));
    const BtlFormList* list = gBtlFormListByBattleId[121];
    Task* form = TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescBtlForm, list);
    ASSERT_NE(form, nullptr);
    BtlFormWork* f = static_cast<BtlFormWork*>(form->work.get());
    EXPECT_EQ(gBtlWork->pendingEnemies, 53);
    std::vector<int> groups;
    int maxTiles = 0;
    // The frame limit ends a stalled run, which then fails on the group comparison below.
    for (int frame = 0; frame < 20000 && groups.size() < 14; frame++) {
        b.Step();
        maxTiles = std::max<int>(maxTiles, gBtlWork->enemyTileCount);
        const BtlFormEntry* entry = f->entry.get();
        // A group counts only once its entry has run all its steps.
        if (!entry || f->timer != -1 || f->stepIndex < entry->count) continue;
        std::vector<Task*> live = LiveEnemies();
        // This also keeps a group from being counted twice: if the same entry is still current
        // after its enemies are destroyed, none are live and 0 is less than its count.
        if (live.size() < size_t(entry->count)) continue;
        for (Task* t : live) {
            // The kind is read before the task that holds the work is destroyed.
            EXPECT_EQ(static_cast<EmyWork*>(t->work.get())->actor.kind, 0);
            TaskDestroy(BtlPool(BTL_POOL_ACTORS), t);
        }
        groups.push_back(int(live.size()));
    }
    const std::vector<int> expected = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3};
    EXPECT_EQ(groups, expected);
    // At 32 tiles each, 53 enemies would need 1696, so the bound relies on destroyed groups giving
    // their tiles back.
    EXPECT_LE(maxTiles, 256);
    EXPECT_LE(gBtlWork->pendingEnemies, 0);
    b.End();
}

}  // namespace
