/*
 * Resolves asset ids to cartridge pointers. Table lookups go from HudAssetPtr through HudTablePtr
 * to HudRom, and a null from one step passes on through the next.
 */
#include "card/btl_hud_art.h"

#include <cstring>

#include "gba/memory.h"

const void* HudRom(u32 addr) { return addr >= ROM_START && addr < ROM_END ? GBA_PTR(const void, addr) : nullptr; }

const void* HudAsset(AssetId id) { return HudRom(AssetAddr(id)); }

const void* HudTablePtr(const void* table, u32 index) {
    // The cap keeps 4 * index at 0x40000 or less.
    if (!table || index > 0x10000) return nullptr;
    u32 at = u32(reinterpret_cast<uintptr_t>(table)) + 4 * index;
    if (at < ROM_START || at + 4 > ROM_END) return nullptr;
    u32 addr;
    memcpy(&addr, GBA_PTR(const void, at), 4);
    return HudRom(addr);
}

const void* HudAssetPtr(AssetId id, u32 index) { return HudTablePtr(HudAsset(id), index); }

const void* HudLanguageTable(AssetId id, u32 language) { return HudAssetPtr(id, language < 5 ? language : 0); }

void HudAnimInit(AnimState* anim, const void* anims, const void* gfx, u16 id, u16 flags) {
    AnimInit(anim, static_cast<const AnimTableEntry*>(anims), static_cast<const AnimGfxEntry*>(gfx));
    // With either table missing the record is set up but no animation starts.
    if (anims && gfx) AnimStart(anim, id, flags);
}
