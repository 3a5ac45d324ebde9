// Enemy spawning: SpawnEnemy, the spawn-in task that waits for the effect
// slot and shows the appearance effect, and the formation task that spawns a
// battle's waves within the sprite-tile budget.
#include "btl/btl_form.h"

#include "btl/btl_effect.h"
#include "btl/emy_common.h"
#include "btl/emy_kinds.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"
#include "sprite.h"

namespace {

// Feeds a battle's enemies in wave by wave. The formation task counts all waves into
// pendingEnemies at its start, picks a place for each wave and calls SpawnEnemy for its steps.
// SpawnEnemy either creates the enemy at once or creates a spawn-in task that creates it once the
// effect slot is free. Whichever path fails calls SkipPendingEnemy, so the shared count stays
// right. A later wave waits until its tiles and those of the living enemies fit the list's
// threshold.
constexpr s32 kPx = 256;


// An enemy that will never start still has to leave the count, or the battle
// cannot end; when it was the last one due and none is left, the battle ends
// as it would at the last enemy's release.
void SkipPendingEnemy() {
    BtlWork* b = gBtlWork;
    b->pendingEnemies--;
    const BtlObj* player = b->actor;
    // The hp test keeps this path from requesting the end when the player is already beaten.
    if (b->pendingEnemies <= 0 && b->enemyCount == 0 && player && player->hp > 0) b->flags |= BTL_FLAG_END_REQUESTED;
}

// The unsigned cast sends negative kinds to the default of 128 too. Spawning and the wave budget
// both use this count, so they agree.
u16 TileCount(s32 kind) { return u32(kind) < ENEMY_KIND_COUNT ? gEnemyTileCounts[kind] : 128; }

}  // namespace

u8 SpawnEnemy(s32 kind, s32 x, s32 y, s32 z) {
    const EmyKindRow& row = u32(kind) < EMY_KIND_TABLE_COUNT ? gEmyKindTable[kind] : gEmyKindTable[32];
    u16 tiles = TileCount(kind);
    TaskPool* pool = BtlPool(BTL_POOL_ACTORS);
    if (row.way == EMY_SPAWN_DIRECT) {
        if (CanAllocObjTiles(tiles) && CanAllocObjPalette(1)) {
            EmyObj obj = {x, y, z, 0, tiles};
            if (TaskCreate(pool, row.desc, &obj)) {
                if (PortHarnessTraceBattle())
                    PortLog("trace: frame %u enemy kind %d spawned", unsigned(gFrameCounter), int(kind));
                return 1;
            }
        }
        SkipPendingEnemy();
        return 0;
    }
    BtlBornArgs args = {row.desc, {x, y, z}, u16(row.way == EMY_SPAWN_BORN_LARGE ? 1 : 0), tiles};
    // A result of 1 here means only that the spawn-in task exists; the enemy can still be skipped
    // later if there is no room.
    if (TaskCreate(pool, &gTaskDescBtlBorn, &args)) return 1;
    SkipPendingEnemy();
    return 0;
}

u16 GetBtlFormEntryTileCount(const BtlFormEntry* entry) {
    u32 sum = 0;
    for (s16 i = 0; i < entry->count; i++) sum += TileCount(s32(entry->steps[i].id));
    return u16(sum);
}

// --- spawn-in task ---------------------------------------------------------

void task_btl_born_0(void* work, const void* arg) {
    BtlBornWork* w = static_cast<BtlBornWork*>(work);
    const BtlBornArgs* a = static_cast<const BtlBornArgs*>(arg);
    // The values are copied because the arguments are a local of SpawnEnemy, while this task may
    // wait many frames.
    w->x = a->pos.x;
    w->y = a->pos.y;
    w->z = a->pos.z;
    w->flags = a->flags;
    w->tileCount = a->tileCount;
    w->desc = a->desc;
}

u8 task_btl_born_1(void* work, Task*) {
    BtlBornWork* w = static_cast<BtlBornWork*>(work);
    // Returning 1 tries again on the next step, so spawn-ins wait for a running effect to finish.
    if (BgFxIsActive()) return 1;
    // Must come before the effect and the TaskCreate call, as both use the clamped position.
    ClampBattlePosition(&w->x, &w->y, -24, -12);
    m4aSongNumStartOrContinue(557);
    if (CanAllocObjTiles(w->tileCount) && CanAllocObjPalette(1)) {
        // Bit 0 is set for EMY_SPAWN_BORN_LARGE and doubles both the z offset and the effect's
        // last argument.
        if (w->flags & 1)
            BgFxStartEnemySpawn(w->x, w->y, w->z - 16 * kPx, 512);
        else
            BgFxStartEnemySpawn(w->x, w->y, w->z - 8 * kPx, 256);
        if (TaskCreate(BtlPool(BTL_POOL_ACTORS), w->desc, w)) {
            if (PortHarnessTraceBattle())
                PortLog("trace: frame %u enemy %s spawned", unsigned(gFrameCounter), w->desc->name);
            return 0;
        }
    }
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u enemy %s skipped (no room)", unsigned(gFrameCounter), w->desc->name);
    SkipPendingEnemy();
    return 0;
}

const TaskDesc gTaskDescBtlBorn = {"task_btl_born", task_btl_born_0, task_btl_born_1,
                                   nullptr,         nullptr,         sizeof(BtlBornWork)};

// --- formation task ----------------------------------------------------------

static void StartEntry(BtlFormWork* w, s16 index) {
    w->entry = w->list->entries[index];
    // The timer has three phases: above 0 it counts down, 0 means the wave must be placed now, and
    // -1 means it has been placed.
    w->timer = s16(w->entry->delay);
    w->stepTimer = w->stepIndex = 0;
}

void task_btl_form_0(void* work, const void* arg) {
    BtlFormWork* w = static_cast<BtlFormWork*>(work);
    const BtlFormList* list = static_cast<const BtlFormList*>(arg);
    BtlWork* b = gBtlWork;
    b->flags |= BTL_FLAG_FORMATION_ACTIVE;
    w->flags = 0;
    w->list = list;
    w->entry = nullptr;
    w->x = w->y = w->z = 0;
    w->nextTileCount = 0;
    w->waitTimer = 100;
    // Names the next wave to start, since the first is started below.
    w->entryIndex = 1;
    s32 total = 0;
    if (list && list->count > 0) {
        StartEntry(w, 0);
        for (s16 i = 0; i < list->count; i++) total += list->entries[i]->count;
    } else {
        w->timer = -1;
        w->stepTimer = w->stepIndex = 0;
    }
    // Covers every wave from the outset, so a gap between waves does not look like the end of the
    // enemies.
    b->pendingEnemies = s16(total);
}

u8 task_btl_form_1(void* work, Task*) {
    BtlFormWork* w = static_cast<BtlFormWork*>(work);
    BtlWork* b = gBtlWork;
    const BtlFormList* list = w->list;
    if (b->flags & BTL_FLAG_VICTORY) return 0;
    if (!list || !w->entry) return 0;
    if (w->flags & BTL_FORM_FLAG_WAIT_NEXT_ENTRY) {
        // With a threshold of 500 and 300 tiles in use, a wave of 200 may start but one of 201
        // waits.
        if (w->nextTileCount + b->enemyTileCount > list->threshold) return 1;
        if (w->nextTileCount == 0) return 0;
        StartEntry(w, w->entryIndex);
        w->flags &= ~BTL_FORM_FLAG_WAIT_NEXT_ENTRY;
        w->entryIndex++;
        w->waitTimer = 100;
    }
    const BtlFormEntry* entry = w->entry;
    if (w->stepIndex >= entry->count) {
        // Holds for 100 steps after the wave's last spawn before the next wave is considered.
        if (w->waitTimer-- > 0) return 1;
        w->flags |= BTL_FORM_FLAG_WAIT_NEXT_ENTRY;
        if (gGameState.roomEffect != 4) gGameState.flags &= ~GAME_FLAG_FIRST_STRIKE;
        if (w->entryIndex >= list->count) {
            w->nextTileCount = 0;
            return 0;
        }
        w->nextTileCount = GetBtlFormEntryTileCount(list->entries[w->entryIndex]);
        return 1;
    }
    // A delay of 3 returns twice, then reaches 0 on the third step and falls through to the
    // placement.
    if (w->timer > 0 && --w->timer > 0) return 1;
    if (w->timer == 0) {
        // The wave comes half way between the player and the arena's middle, on
        // the side the player faces 4 times in 5.
        const BtlObj* player = b->actor;
        s32 px = player ? player->x : 256 * kPx;
        // A player at pixel 100 gives (100 + 256) / 2 = 178; without a player the wave is centred
        // on 256.
        w->x = (px + 256 * kPx) / 2;
        w->y = player ? player->y : 0;
        w->z = 0;
        u16 r = u16(GetRandom() % 5);
        bool left = player && (player->flags & BTLOBJ_FLAG_FACING_LEFT);
        bool mirror = left ? r != 0 : r == 0;
        if (mirror)
            w->flags |= BTL_FORM_FLAG_MIRROR_X;
        else
            w->flags &= ~BTL_FORM_FLAG_MIRROR_X;
        w->timer = -1;
    }
    const BtlFormStep& step = entry->steps[w->stepIndex];
    // The step timer is reset only when a wave starts, so delays count from the wave's placement
    // and not from the previous spawn. After a step with delay 20, one with delay 50 waits 30 more
    // steps, and one with delay 20 or less spawns on the next call.
    if (w->stepTimer < step.delay) {
        w->stepTimer++;
        return 1;
    }
    s32 dx = (w->flags & BTL_FORM_FLAG_MIRROR_X) ? -step.x : step.x;
    // The result can be ignored because a failed spawn has already left the pending count, and the
    // wave moves on either way.
    SpawnEnemy(s32(step.id), w->x + dx * kPx, w->y + step.y * kPx, w->z + step.z * kPx);
    w->stepIndex++;
    return 1;
}

void task_btl_form_3(void* work) {
    (void)work;
    // The battle work may already be gone when this task is torn down.
    if (gBtlWork) gBtlWork->flags &= ~BTL_FLAG_FORMATION_ACTIVE;
}

const TaskDesc gTaskDescBtlForm = {"task_btl_form", task_btl_form_0, task_btl_form_1,
                                   nullptr,         task_btl_form_3, sizeof(BtlFormWork)};
