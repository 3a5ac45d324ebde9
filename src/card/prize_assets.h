#pragma once
// Cartridge assets of the prizes, pickups, roulette and level-up screens,
// read through checked addresses: an address outside the cartridge gives
// null, which the loaders and drawers treat as "nothing to show".
#include <cstring>

#include "asset_addresses.h"
#include "gba/memory.h"
#include "gba/types.h"
#include "main.h"

static inline const void* PrizeRom(u32 addr) {
    return addr >= ROM_START && addr < ROM_END ? GBA_PTR(const void, addr) : nullptr;
}
static inline const void* PrizeAsset(AssetId id) { return PrizeRom(AssetAddr(id)); }
// Entry `index` of a table of cartridge addresses.
static inline const void* PrizeRomWord(u32 table, u32 index) {
    const u32 at = table + 4 * index;
    if (at < ROM_START || at + 4 > ROM_END) return nullptr;
    u32 addr;
    memcpy(&addr, GBA_PTR(const void, at), 4);
    return PrizeRom(addr);
}
static inline const u16* PrizeFrame(AssetId table, u32 index) {
    return static_cast<const u16*>(PrizeRomWord(AssetAddr(table), index));
}
static inline u32 PrizeLanguage() { return gLanguage < 5 ? gLanguage : 0; }
static inline const void* PrizeAssetByLanguage(AssetId id) { return PrizeRomWord(AssetAddr(id), PrizeLanguage()); }
