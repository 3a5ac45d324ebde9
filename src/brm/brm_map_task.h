#pragma once
// The map task of the picture-book world: scenery, placed objects, camera.
#include "brm/brm_tasks.h"
#include "gba/types.h"

#define BRM_SPAWN_COUNT 85
#define BRM_TILE_DESC_COUNT 80
#define BRM_PILE_COUNT 12
#define BRM_MAP_TASKS 178
#define BRM_MAP_BLOCK_BYTES (32 * 32 * 2)

struct BrmSpawnDesc {
    s16 x, y;  // pixels
    const TaskDesc* desc;
};
struct BrmTileDesc {
    s16 x, y;
    u8 kind;  // 0-9
};
struct BrmPileDesc {
    s16 x, y;
    u8 kind;  // index into gBrmPileKindStages
};

extern const BrmSpawnDesc gBrmSpawns[BRM_SPAWN_COUNT];
extern const BrmTileDesc gBrmTileDescs[BRM_TILE_DESC_COUNT];
extern const BrmPileDesc gBrmPileDescs[BRM_PILE_COUNT];
extern const u8 gBrmPileKindStages[6];

struct BrmMapWork {
    u8 mapWidth;
    u8 mapHeight;
    TaskPool tasks;
};

u32 CreateBrmSpawnTasks(TaskPool* pool, u32 firstPrizeId);
u32 CreateBrmMapobjhitTasks(TaskPool* pool, u32 firstPrizeId);
void CreateBrmPileTasks(TaskPool* pool);
Task* CreateBrmPileTask(TaskPool* pool, u32 kind, s32 x, s32 y);
Task* CreateBrmMapobjhitTask(TaskPool* pool, u32 kind, s32 x, s32 y, u32 prizeId);
// Points the three layers' block tables at the cartridge's blocks.
void LoadBrmMapBlockTables();
