#pragma once
// Cartridge art of the battle's small tasks, read through the asset table:
// plain assets, tables of five language entries and a fallback, and tables
// of sprite frames. A word that is not a cartridge address reads as null, so a
// damaged table draws nothing instead of reading wild memory.
#include "asset_addresses.h"
#include "anim.h"
#include "gba/types.h"

#define BTL_LANGUAGE_FALLBACK 5

const void* BtlAsset(AssetId id);
// The entry of the current language (gLanguage), or the fallback entry.
const void* BtlAssetByLanguage(AssetId id);
// Entry `index` of a table of cartridge words.
const void* BtlAssetWord(AssetId table, u32 index);
const u16* BtlAssetFrame(AssetId table, u32 index);
// Animation records over the cartridge's animation and graphics tables.
void BtlAnimInit(AnimState* anim, AssetId anims, AssetId frames);
