// The asset table against the test cartridge: one row per asset, and every
// row at a known address finds its art there.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "asset_addresses.h"
#include "test_cart.h"

namespace {

// Rows the test cartridge holds no art for: the blank map is all zero, and
// these enemies' shots, traps and sprays and the card name's box are not drawn
// from art of their own there.
const std::set<std::string> kLeftOut = {
    "gDefaultBgMap",    "gEmy08HardPalette", "gEmy16ShotTiles",        "gEmy16TrapTiles",      "gEmy83SpikeTiles",
    "gEmy83SprayTiles", "gEmy83SprayFrame",  "gEmy83SprayShadowFrame", "gLargeDialogBoxTiles", "gLargeDialogBoxFrames"};

// Some byte of the first 64 is set (a first tile may be blank).
bool HoldsArt(const SyntheticCart& cart, uint32_t at) {
    for (uint32_t a = at; a < at + 64; a++)
        if (cart.bytes[a - 0x08000000u]) return true;
    return false;
}

TEST(AssetRows, OneRowPerAsset) {
    std::map<std::string, size_t> rows;
    for (size_t i = 0; i < ASSET_COUNT; i++) {
        auto [at, fresh] = rows.emplace(gAssetAddresses[i].name, i);
        EXPECT_TRUE(fresh) << gAssetAddresses[i].name << " has rows " << at->second << " and " << i;
    }
}

TEST(AssetRows, KnownAddressesHoldTheTestCartridgesArt) {
    const SyntheticCart cart = MakeTestCart();
    for (const AssetAddress& row : gAssetAddresses) {
        if (row.placeholder || kLeftOut.count(row.name)) continue;
        SCOPED_TRACE(row.name);
        ASSERT_GE(row.addr, 0x08000000u);
        ASSERT_LT(row.addr - 0x08000000u + 64, cart.bytes.size());
        EXPECT_TRUE(HoldsArt(cart, row.addr)) << "nothing at " << std::hex << row.addr;
    }
}

}  // namespace
