/*
 * Turns asset ids into pointers to cartridge data. The table readers share RomWord, which checks
 * both the address of the word and the address found in it.
 */
#include "card/btl_art.h"

#include <cstdint>
#include <cstring>

#include "gba/memory.h"
#include "main.h"

static const void* RomWord(u32 tableAddr, u32 index) {
    u32 at = tableAddr + 4 * index;
    if (at < ROM_START || at + 4 > ROM_END) return nullptr;
    u32 addr;
    memcpy(&addr, GBA_PTR(const void, at), 4);
    return addr >= ROM_START && addr < ROM_END ? GBA_PTR(const void, addr) : nullptr;
}

const void* BtlAsset(AssetId id) { return GBA_PTR(const void, AssetAddr(id)); }

const void* BtlAssetByLanguage(AssetId id) {
    // Language 7 reads entry 5, so the table needs six words.
    return RomWord(AssetAddr(id), gLanguage < BTL_LANGUAGE_FALLBACK ? gLanguage : BTL_LANGUAGE_FALLBACK);
}

const void* BtlAssetWord(AssetId table, u32 index) { return RomWord(AssetAddr(table), index); }

const u16* BtlAssetFrame(AssetId table, u32 index) { return static_cast<const u16*>(BtlAssetWord(table, index)); }

void BtlAnimInit(AnimState* anim, AssetId anims, AssetId frames) {
    // This only sets the record up; unlike HudAnimInit it starts no animation.
    AnimInit(anim, static_cast<const AnimTableEntry*>(BtlAsset(anims)),
             static_cast<const AnimGfxEntry*>(BtlAsset(frames)));
}
