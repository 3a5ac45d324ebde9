// The battle launcher's choice and the test enemy of a launched test battle.
#include "btl/btl_test_spawn.h"

#include "btl/btl_work.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"

#define CHKBTL_SPAWN_X 0x15000
#define CHKBTL_SPAWN_Y 0x16000

static ChkBtlWork sChkBtlWork;
ChkBtlWork* gChkBtlWork = &sChkBtlWork;

// The battle's actor pool (task pool 0 of the battle work), or null outside
// a battle.
static TaskPool* ChkBtlActorPool() { return gBtlWork ? &gBtlWork->taskPools[0] : nullptr; }

// The enemy test battle spawns the chosen entry's enemy where the player
// faces it; the record is the spawn-in work's head (position, flags, tiles).
struct ChkBtlSpawn {
    s32 x, y, z;
    u16 flags;
    u16 tileCount;
};
static_assert(sizeof(ChkBtlSpawn) == 16);

void ChkBtlSpawnEnemy() {
    const ChkBtlWork* w = gChkBtlWork;
    if (w->enemy < 0 || w->enemy >= CHKBTL_ENTRY_COUNT) {
        PortLog("chkbtl: entry %d is out of range, nothing spawned", int(w->enemy));
        return;
    }
    const ChkBtlEntry& e = gChkBtlEntries[w->enemy];
    if (e.battleId != CHKBTL_ENEMY_TEST_BATTLE) return;
    TaskPool* pool = ChkBtlActorPool();
    if (!e.taskDesc || !pool) {
        PortLog("chkbtl: entry %d has no enemy to spawn", int(w->enemy));
        return;
    }
    ChkBtlSpawn spawn = {CHKBTL_SPAWN_X, CHKBTL_SPAWN_Y, 0, 0, 0};
    if (!TaskCreate(pool, e.taskDesc, &spawn)) {
        PortLog("chkbtl: the test enemy could not be created");
        return;
    }
    if (PortHarnessTraceBattle()) PortLog("trace: frame %u chkbtl spawn %s", unsigned(gFrameCounter), e.taskDesc->name);
}
