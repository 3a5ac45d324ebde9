#pragma once
// Background tile transfer spread over several frames, as a task.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

struct AcgTransWork {
    GbaPtr<u8> dst;
    GbaPtr<const u8> src;
    u16 size;
    u16 chunkSize;
    u16 transferredBytes;
    u32 bg;
};
static_assert(offsetof(AcgTransWork, bg) == 16);
static_assert(sizeof(AcgTransWork) == 20);

// Creation argument.
struct AcgTransConfig {
    const void* src;
    void* dst;
    u16 size;
    u16 frames;
    s32 bg;
};

extern const TaskDesc gTaskDescAcgtrans;

// Copies count 32-byte tiles from src to the layer's character base + 32 * tile
// over `frames` frames (0 counts as 1); the layer stays hidden.
Task* CreateBgTileTransferTask(TaskPool* pool, s32 bg, u16 tile, u16 count, u16 frames, const void* src);
