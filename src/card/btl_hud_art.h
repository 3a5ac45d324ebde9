#pragma once
// The battle HUD's cartridge art, found through the asset table. Every word
// read from the cartridge is checked to point into it before it is used, so
// a bad table shows nothing instead of reading stray memory.
#include "anim.h"
#include "asset_addresses.h"
#include "gba/types.h"

// The cartridge address as a pointer, or null outside the cartridge.
const void* HudRom(u32 addr);
const void* HudAsset(AssetId id);
// Word `index` of the asset (a table of cartridge addresses) as a pointer.
const void* HudAssetPtr(AssetId id, u32 index);
static inline const u16* HudAssetFrame(AssetId id, u32 index) {
    return static_cast<const u16*>(HudAssetPtr(id, index));
}
// Word `index` of a table of addresses that is itself in the cartridge.
const void* HudTablePtr(const void* table, u32 index);
static inline const u16* HudTableFrame(const void* table, u32 index) {
    return static_cast<const u16*>(HudTablePtr(table, index));
}
// Word `index` of the table for `language` in a table of five per-language
// tables (a language past the table counts as English).
const void* HudLanguageTable(AssetId id, u32 language);
// Starts `anim` on an animation table and graphics table of the cartridge.
void HudAnimInit(AnimState* anim, const void* anims, const void* gfx, u16 id, u16 flags);
