// A stock of three in the whole program: the launcher's debug deck on the
// test-enemy battle stocks three cards (6, then 11, then 18 in all) and the
// shot shows the stock-value digit beside the stocked cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "btl_cart.h"
#include "btl_run.h"
#include "golden_image.h"
#include "temp_dir.h"

namespace {

TEST(BtlStockGolden, AStockOfThreeShowsItsTotal) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    std::string keys = "30:A,130:A" + KeyPresses(145, 185, 10, "R", 1);
    keys += ",200-201:L+R,212-213:L+R,224-225:L+R";  // stock slots 16-18
    ChildOptions o = BattleRunOptions(dir.path, "144", keys, 252);
    o.env["TAVRO_SHOTS"] = "250";
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText, {"card stock value 6", "card stock value 11", "card stock value 18"});
    ExpectNoErrorLine(r.stderrText, {"card:"});
    int w = 0, h = 0;
    std::vector<uint32_t> px = LoadShot(dir.File("shot_00250.bmp"), &w, &h);
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(CompareWithGolden(std::string(VL_TEST_SOURCE_DIR) + "/btl/golden/stock_three_shot.png", px.data(), w, h),
              0);
}

}  // namespace
