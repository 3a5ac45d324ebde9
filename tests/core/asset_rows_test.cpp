// The asset table's rows: one row per asset name.
#include <gtest/gtest.h>

#include "asset_addresses.h"

namespace {

// Two rows of one name would let one reader take a placeholder while another
// reads the asset where it lies.
TEST(AssetRows, EachNameHasOneRow) {
    for (size_t i = 0; i < ASSET_COUNT; i++)
        for (size_t j = i + 1; j < ASSET_COUNT; j++)
            EXPECT_STRNE(gAssetAddresses[i].name, gAssetAddresses[j].name)
                << "rows " << i << " and " << j << " at 0x" << std::hex << gAssetAddresses[i].addr << " and 0x"
                << gAssetAddresses[j].addr;
}

}  // namespace
