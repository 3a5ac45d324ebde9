#pragma once
// The battle's shadow sets, normal, large and small: each its tiles, a frame
// table whose first frame is the shadow, and the tile bytes it takes. Battle
// bodies and story objects draw their shadows from them.
#include <cstdint>

#include "asset_addresses.h"

enum BtlShadowSet : uint8_t { BTL_SHADOW_NORMAL = 0, BTL_SHADOW_LARGE = 1, BTL_SHADOW_SMALL = 2 };
struct BtlShadowArt {
    AssetId tiles, frames;
    uint16_t bytes;
};
inline constexpr BtlShadowArt kBtlShadowArt[3] = {
    {ASSET_BTL_SHADOW_TILES, ASSET_BTL_SHADOW_FRAMES, 256},
    {ASSET_BTL_SHADOW_LARGE_TILES, ASSET_BTL_SHADOW_LARGE_FRAMES, 320},
    {ASSET_BTL_SHADOW_SMALL_TILES, ASSET_BTL_SHADOW_SMALL_FRAMES, 512},
};
