#pragma once
// Enemy spawning and the wave formations of battle ids 0-146.
#include "btl/btl_work.h"
#include "btl_form_lists.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

struct BtlVec {
    s32 x, y, z;
};

// The spawn-in task's argument and work; the enemy task gets the work (an EmyObj head).
struct BtlBornArgs {
    const TaskDesc* desc;
    BtlVec pos;
    u16 flags;  // 1: large enemy
    u16 tileCount;
};
struct BtlBornWork {
    s32 x, y, z;
    u16 flags;
    u16 tileCount;
    GbaPtr<const TaskDesc> desc;
};
static_assert(sizeof(BtlBornWork) == 20);

enum BtlFormFlag : u16 {
    BTL_FORM_FLAG_MIRROR_X = 1,
    BTL_FORM_FLAG_WAIT_NEXT_ENTRY = 2,
};

struct BtlFormWork {
    s16 timer;  // entry delay; -1 once the entry runs
    s16 stepTimer;
    s16 stepIndex;
    GbaPtr<const BtlFormList> list;
    GbaPtr<const BtlFormEntry> entry;
    s16 entryIndex;  // next entry
    s32 x, y, z;     // wave origin
    u16 flags;       // BtlFormFlag
    u16 nextTileCount;
    s16 waitTimer;
};
static_assert(sizeof(BtlFormWork) == 40);

u8 SpawnEnemy(s32 kind, s32 x, s32 y, s32 z);
u16 GetBtlFormEntryTileCount(const BtlFormEntry* entry);

extern const TaskDesc gTaskDescBtlForm;
extern const TaskDesc gTaskDescBtlBorn;

// The formation list of battle id 0-146: the cartridge's when its table was
// found, else the data layer's; null for other ids.
const BtlFormList* GetBtlFormList(u32 battleId);
extern const struct RomTableShape gBtlFormTableShape;
