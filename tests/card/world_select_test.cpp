// The card ring's rise and turn and its palette pulse; the roulette test mode
// runs the roulette over a battle background.
#include <gtest/gtest.h>

#include <string>

#include "btl_cart.h"
#include "card/premire_chance.h"
#include "card/world_select.h"
#include "child_process.h"
#include "engine_reset.h"
#include "mode.h"
#include "mode_table.h"
#include "temp_dir.h"

namespace {

TEST(CardRing, CardsRiseOneAfterAnotherAndTurnOnceRisen) {
    ResetDisplayEngineForTest();
    TaskPool pool{};
    TaskPoolInit(&pool, 1);
    Task* t = CreateWorldSelBeforeTask(&pool, 100 << 8, 80 << 8, 0);
    ASSERT_TRUE(t);
    const WorldSelBeforeWork* w = static_cast<WorldSelBeforeWork*>(t->work.get());
    int risen[WORLD_SEL_CARDS] = {};
    u8 angleAtRise = 0;
    // Seventy updates cover the last rise, at 66, and a few turns after it. A rise shows as a step
    // in risenCount, and the count before the update is the index of the card that has just risen.
    for (int update = 1; update <= 70; update++) {
        const u8 before = w->risenCount;
        TaskPoolUpdate(&pool);
        if (w->risenCount > before) {
            risen[before] = update;
            if (before == 0) angleAtRise = w->angle[0];
        }
    }
    // Each rise takes 11 updates and the next card waits for it, so the sixth card is up at 6 * 11
    // = 66.
    EXPECT_EQ(risen[0], 11);
    EXPECT_EQ(risen[5], 66);
    EXPECT_EQ(angleAtRise, 128 + 4) << "turns from the update it finishes rising";
    // The sixth card turns in updates 66 to 70, five steps of 4 from 128, which gives 148.
    EXPECT_EQ(w->angle[5], u8(128 + 4 * 5));
    TaskPoolDestroy(&pool);
}

TEST(CardRing, ThePalettePulseRepeatsEvery140Frames) {
    u32 total = 0;
    for (const WorldSelAnim& a : gWorldSelAnims) total += a.duration;
    EXPECT_EQ(total, 140u);
    // The samples fit a climb from palette 0 to 15 and a way back that ends at 1, so the repeat
    // does not show 0 twice.
    EXPECT_EQ(gWorldSelAnims[0].palette, 0);
    EXPECT_EQ(gWorldSelAnims[15].palette, 15);
    EXPECT_EQ(gWorldSelAnims[29].palette, 1);
}

TEST(RouletteTestMode, RunsTheRouletteUntilBClosesIt) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    // The mode is requested at frame 10, B is held in frames 120 and 121, and the run quits at
    // 240, which leaves time to close.
    o.env["TAVRO_MODE"] = "10:WORLDSELECT:0";
    o.env["TAVRO_KEYS"] = "120-121:B,0";
    o.env["TAVRO_QUIT"] = "240";
    o.timeoutSeconds = 90;
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find("mode: WORLDSELECT arg 0"), std::string::npos) << r.stderrText;
    for (const char* bad : {"FATAL", "error", "could not", "no memory"})
        EXPECT_EQ(r.stderrText.find(bad), std::string::npos) << bad << "\n" << r.stderrText;
}

}  // namespace
