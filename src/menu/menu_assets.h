#pragma once
// Cartridge art of the field menus: addresses from data/asset_addresses.h,
// read only where they fall inside the cartridge.
#include <cstring>

#include "asset_addresses.h"
#include "gba/memory.h"
#include "gba/types.h"
#include "main.h"

static inline const void* MenuRom(u32 addr) {
    return addr >= ROM_START && addr < ROM_END ? GBA_PTR(const void, addr) : nullptr;
}
static inline const void* MenuAsset(AssetId id) { return MenuRom(AssetAddr(id)); }
// Word `index` of a cartridge table, or 0 outside the cartridge.
static inline u32 MenuRomWord(u32 table, u32 index) {
    const u32 at = table + 4 * index;
    if (at < ROM_START || at + 4 > ROM_END) return 0;
    u32 word;
    memcpy(&word, GBA_PTR(const void, at), 4);
    return word;
}
static inline const u16* MenuFrame(AssetId table, u32 index) {
    return static_cast<const u16*>(MenuRom(MenuRomWord(AssetAddr(table), index)));
}
static inline u32 MenuLanguage() { return gLanguage < 5 ? gLanguage : 0; }
