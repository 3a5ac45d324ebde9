// The map task: places every fixed object, loads and scrolls the three
// layers, and steps the camera before the objects it placed.
#include "brm/brm_map_task.h"

#include "asset_addresses.h"
#include "bg.h"
#include "brm/brm_map.h"
#include "brm/brm_map_tables.h"
#include "btl/btl_space.h"
#include "engine_data.h"
#include "pallet.h"
#include "port/port.h"

// The map task keeps a task pool inside its own work record and fills it from the placement tables
// before any graphics are loaded. Table places are whole pixels and PX turns them into 1/256 pixel
// units, so 10 becomes 2560. Prize ids run on from one pass to the next: the spawn pass returns
// the next unused id and the tile pass continues there, which ties each id to table order. The
// draw and destroy steps only hand the call on to the inner pool, though destroy also lets go of
// the camera's place record.
#define PX(v) ((v) << 8)
#define BRM_BG3_TILES_SIZE 0x8000
#define BRM_BG2_TILES_SIZE 16032
#define BRM_BG3_PALETTE_SIZE 512

static BrmPos sBrmSavedBramble;  // the camera's Bramble until his task takes over

static bool CarriesPrize(const TaskDesc* desc) { return desc == &gTaskDescBrmLeaf || desc == &gTaskDescBrmTanpopo; }

// Only entries that carry a prize use up an id; the others are given 0, so 0 alone does not mark a
// non-carrier. Starting at 0, a leaf, a plain object and a tanpopo get 0, 0 and 1, and 2 is
// returned. An id is spent even if the task could not be created, which keeps later ids fixed.
u32 CreateBrmSpawnTasks(TaskPool* pool, u32 prizeId) {
    for (const BrmSpawnDesc& s : gBrmSpawns) {
        BrmSpawnArgs args = {{PX(s.x), PX(s.y), 0, 0}, 0};
        if (CarriesPrize(s.desc)) args.prizeId = prizeId++;
        TaskCreate(pool, s.desc, &args);
    }
    return prizeId;
}

Task* CreateBrmMapobjhitTask(TaskPool* pool, u32 kind, s32 x, s32 y, u32 prizeId) {
    BrmMapobjhitArgs args = {{x, y, 0, 0}, kind, prizeId};
    return TaskCreate(pool, &gTaskDescBrmMapobjhit, &args);
}

u32 CreateBrmMapobjhitTasks(TaskPool* pool, u32 prizeId) {
    for (const BrmTileDesc& t : gBrmTileDescs) CreateBrmMapobjhitTask(pool, t.kind, PX(t.x), PX(t.y), prizeId++);
    return prizeId;
}

Task* CreateBrmPileTask(TaskPool* pool, u32 kind, s32 x, s32 y) {
    // A kind of 6 or more takes the first entry instead of reading past the six-entry table.
    BrmPileArgs args = {{x, y, 0, 0}, kind < 6 ? gBrmPileKindStages[kind] : gBrmPileKindStages[0]};
    return TaskCreate(pool, &gTaskDescBrmPile, &args);
}

void CreateBrmPileTasks(TaskPool* pool) {
    for (const BrmPileDesc& p : gBrmPileDescs) CreateBrmPileTask(pool, p.kind, PX(p.x), PX(p.y));
}

// A block outside the cartridge stays null and reads as blocked ground.
void LoadBrmMapBlockTables() {
    // The address is not reset between tables, so this order must match the order of the blocks in
    // memory: BG1 starts 144 * 2048 = 294912 bytes after BG3, and BG2 as far again.
    GbaPtr<const u16>* tables[3] = {gBrmBg3MapBlocks, gBrmBg1MapBlocks, gBrmBg2MapBlocks};
    u32 addr = AssetAddr(ASSET_BRM_MAP_BLOCKS);
    for (auto* table : tables) {
        for (u32 i = 0; i < BRM_MAP_BLOCK_COUNT; i++, addr += BRM_MAP_BLOCK_BYTES) {
            auto block = GbaPtr<const u16>::FromAddress(addr);
            table[i] = IsGameDataRange(block, BRM_MAP_BLOCK_BYTES, 2) ? block : nullptr;
        }
    }
}

static void LoadAsset(AssetId id, u32 size, void (*load)(s32, const void*, u32), s32 bg) {
    const void* src = GbaPtr<const u8>::FromAddress(AssetAddr(id));
    if (!IsGameDataRange(src, size)) {
        PortLog("bramble: %s is not on the cartridge", gAssetAddresses[id].name);
        return;
    }
    load(bg, src, size);
}

static void SetUpLayers() {
    LoadAsset(ASSET_BRM_BG3_TILES, BRM_BG3_TILES_SIZE, LoadBgTiles, 3);
    LoadAsset(ASSET_BRM_BG2_TILES, BRM_BG2_TILES_SIZE, LoadBgTiles, 2);
    LoadAsset(ASSET_BRM_BG3_PALETTE, BRM_BG3_PALETTE_SIZE, LoadBgPalette, 3);
    // The tables have to be filled before the loop below hands them over and redraws from them.
    LoadBrmMapBlockTables();
    const struct {
        s32 bg;
        const BgMapBlock* blocks;
    } layers[] = {{3, gBrmBg3MapBlocks}, {1, gBrmBg1MapBlocks}, {2, gBrmBg2MapBlocks}};
    for (const auto& l : layers) {
        SetBgMapBlocks(l.bg, l.blocks, BRM_MAP_BLOCKS_W, BRM_MAP_BLOCKS_H);
        RedrawBgMapAt(l.bg, s16(gBrmScrollX), s16(gBrmScrollY));
    }
}

static void task_brm_map_0(void* work, const void*) {
    auto* w = static_cast<BrmMapWork*>(work);
    sBrmSavedBramble = gBrmState.pos;
    gBramblePos = &sBrmSavedBramble;
    CenterBrmCameraAtInit();
    w->mapWidth = BRM_MAP_BLOCKS_W;
    w->mapHeight = BRM_MAP_BLOCKS_H;
    // The pool size is the exact sum of what follows: 85 spawns, 80 tiles, 12 piles and the tile
    // animation make 178. A longer table needs a larger pool.
    TaskPoolInit(&w->tasks, BRM_MAP_TASKS);
    u32 prizeId = CreateBrmSpawnTasks(&w->tasks, 0);
    CreateBrmMapobjhitTasks(&w->tasks, prizeId);
    CreateBrmPileTasks(&w->tasks);
    TaskCreate(&w->tasks, &gTaskDescBrmMapanime, nullptr);
    SetUpLayers();
    BtlMapResetShake();
}

static u8 task_brm_map_1(void* work, Task*) {
    auto* w = static_cast<BrmMapWork*>(work);
    UpdateBrmCameraCenter();
    ScrollBrmCamera();
    ScrollBrmLayers();
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void task_brm_map_2(void* work) { TaskPoolDraw(&static_cast<BrmMapWork*>(work)->tasks); }

static void task_brm_map_3(void* work) {
    TaskPoolDestroy(&static_cast<BrmMapWork*>(work)->tasks);
    // Cleared only while it still points at the saved copy; a pointer set since then belongs to
    // someone else.
    if (gBramblePos == &sBrmSavedBramble) gBramblePos = nullptr;
}

extern const TaskDesc gTaskDescBrmMap = {"task_brm_map", task_brm_map_0, task_brm_map_1,
                                         task_brm_map_2, task_brm_map_3, s32(sizeof(BrmMapWork))};
