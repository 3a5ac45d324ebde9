// The player actor in the whole program: on the battle cartridge the
// launcher's test-enemy battle, a key script that walks, jumps, dodges and
// plays three weapon cards in a row; the battle trace shows each step and the
// three hits, and a picture shows the actor on the stage.
#include <gtest/gtest.h>

#include <string>

#include "btl_cart.h"
#include "btl_run.h"
#include "temp_dir.h"

namespace {

TEST(KeldanRun, WalksJumpsDodgesAndSwingsAThreeHitCombo) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    // Start, jump, dodge left, walk up and right to the enemy, then A again and again.
    const std::string keys = "30:A,120-122:B,170:LEFT,174:LEFT,220-250:RIGHT+UP,251-265:UP,266-282:RIGHT" +
                             KeyPresses(300, 400, 4, "A");
    // The enemy test battle with the developer test enemy, which never attacks.
    ChildOptions o = BattleRunOptions(dir.path, "144", keys, 460);
    o.env["TAVRO_SHOTS"] = "250";
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    // The lock-on target stands more than 40 px ahead at the first card, so the
    // combo opens with the second swing, then the first and the finisher.
    ExpectInOrder(
        log, {"chkbtl spawn task_emy_test", "keldan state 2", "keldan state 3", "keldan state 4", "keldan state 1",
              "keldan state 30", "keldan state 1", "keldan card action move 0", "keldan swing 0 attack 13 result 1",
              "keldan swing 1 attack 12 result 1", "keldan swing 2 attack 14 result 1"});
    ExpectNoErrorLine(log, {"battle:", "anim:"});
    // Green without blue: the actor's test colour (the stage always has blue).
    const long actor = CountShotPixels(dir.File("shot_00250.bmp"), [](uint32_t r, uint32_t g, uint32_t b) {
        return r < 0x40 && g > 0xC0 && b < 0x40;
    });
    EXPECT_GT(actor, 100) << "the actor shows on the stage";
}

}  // namespace
