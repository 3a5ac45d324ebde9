// The background tile transfer task.
#include "acgtrans.h"

#include "bg.h"
#include "vtrans.h"

// Spreads a tile copy over several frames by requesting one chunk per task update.
// CreateBgTileTransferTask describes the copy, AcgTransInit derives the chunk size, and
// AcgTransUpdate advances both pointers until the rest fits in one chunk. The layer is disabled at
// the start and on every update, so its owner must enable it afterwards.
static void AcgTransInit(void* work, const void* arg) {
    AcgTransWork* w = static_cast<AcgTransWork*>(work);
    const AcgTransConfig* c = static_cast<const AcgTransConfig*>(arg);
    const u16 frames = c->frames ? c->frames : 1;
    w->src = static_cast<const u8*>(c->src);
    w->dst = static_cast<u8*>(c->dst);
    w->size = c->size;
    w->chunkSize = c->size < frames ? 1 : u16(c->size / frames);
    w->transferredBytes = 0;
    w->bg = u32(c->bg);
    DisableBg(s32(w->bg));
}

static u8 AcgTransUpdate(void* work, Task*) {
    AcgTransWork* w = static_cast<AcgTransWork*>(work);
    DisableBg(s32(w->bg));
    // What would remain after this chunk, signed because the last chunk may overshoot. 320 bytes
    // over 3 frames make chunks of 106, and a fourth update copies the last 2.
    const s32 remainder = s32(w->size) - w->transferredBytes - w->chunkSize;
    if (remainder <= 0) {
        const u32 rest = u32(w->size - w->transferredBytes);
        if (rest) RequestDma3Copy(w->src, w->dst, rest);
        w->transferredBytes = w->size;
        return 0;  // the owner shows the layer
    }
    RequestDma3Copy(w->src, w->dst, w->chunkSize);
    w->src = w->src + w->chunkSize;
    w->dst = w->dst + w->chunkSize;
    w->transferredBytes += w->chunkSize;
    return 1;
}

const TaskDesc gTaskDescAcgtrans = {"task_acgtrans", AcgTransInit, AcgTransUpdate,
                                    nullptr,         nullptr,      sizeof(AcgTransWork)};

Task* CreateBgTileTransferTask(TaskPool* pool, s32 bg, u16 tile, u16 count, u16 frames, const void* src) {
    AcgTransConfig c;
    c.src = src;
    c.dst = GetBgCharBase(bg) + 32u * tile;
    // The size is held in 16 bits, so count must stay below 2048.
    c.size = u16(count * 32u);
    c.frames = frames ? frames : 1;
    c.bg = bg;
    return TaskCreate(pool, &gTaskDescAcgtrans, &c);
}
