// The map's tile animation: two stretches of BG3's tiles cycle through four
// frames each. It needs nothing else of the world, so the event player runs
// it too, under story events shown over the map.
#include "asset_addresses.h"
#include "bos/bos_mapanime.h"
#include "brm/brm_tasks.h"
#include "engine_data.h"
#include "port/port.h"

namespace {

constexpr u32 kPieces = 2;
constexpr u16 kFrameCount = 4, kFrameSize = 0x400, kCopySize = 0x240;
constexpr BosMapanimeFrame kSteps[kFrameCount] = {{18, 0}, {18, 1}, {18, 2}, {18, 3}};
constexpr AssetId kTiles[kPieces] = {ASSET_BRM_MAPANIME0_TILES, ASSET_BRM_MAPANIME1_TILES};
constexpr u16 kDestOffsets[kPieces] = {0x2080, 0x3880};

struct BrmMapanimeWork {
    BosMapanimeDef defs[kPieces];
    BosMapanimeState anims[kPieces];
    u8 ready;  // both sources are on the cartridge
};

void Init(void* work, const void*) {
    auto* w = static_cast<BrmMapanimeWork*>(work);
    *w = BrmMapanimeWork{};
    for (u32 i = 0; i < kPieces; i++) {
        const void* src = GbaPtr<const u8>::FromAddress(AssetAddr(kTiles[i]));
        if (!IsGameDataRange(src, u32(kFrameSize) * (kFrameCount - 1) + kCopySize)) {
            PortLog("bramble: %s is not on the cartridge; the map's tiles stay still", gAssetAddresses[kTiles[i]].name);
            return;
        }
        BosMapanimeDef& d = w->defs[i];
        d.frames = kSteps;
        d.frameCount = kFrameCount;
        d.tiles = static_cast<const u8*>(src);
        d.destOffset = kDestOffsets[i];
        d.copySize = kCopySize;
        d.frameSize = kFrameSize;
        d.bg = 3;
    }
    for (u32 i = 0; i < kPieces; i++) BosMapanimeInit(&w->anims[i], &w->defs[i]);
    w->ready = 1;
}

u8 Update(void* work, Task*) {
    auto* w = static_cast<BrmMapanimeWork*>(work);
    if (!w->ready) return 1;
    for (u32 i = 0; i < kPieces; i++) BosMapanimeUpdate(&w->anims[i], &w->defs[i], 0);
    return 1;
}

}  // namespace

extern const TaskDesc gTaskDescBrmMapanime = {"task_brm_mapanime",    Init, Update, nullptr, nullptr,
                                              sizeof(BrmMapanimeWork)};
