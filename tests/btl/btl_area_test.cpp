// The developer attack-area marker, created on its own: after an attack box is
// recorded it marks the box and the hit boxes it may reach for 20 frames.
#include <gtest/gtest.h>

#include "btl/btl_hud_tasks.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl_recorders.h"
#include "card/btl_art.h"
#include "emy_fixture.h"
#include "game_state.h"

namespace {

// Runs the marker task in a battle with enemies, records attack boxes by hand and counts the
// sprites drawn with the marker's frame on each step. The expected number depends on the bodies in
// the battle's pool, so they are counted first. Each step has its own sprite recorder, which keeps
// the frames apart.
int EnemyBodies() {
    int n = 0;
    for (auto* o = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); o;
         o = static_cast<BtlObj*>(ListPoolNext(&o->node)))
        n++;
    return n;
}

std::vector<SpriteDraw> Marks(const SpriteDrawRecorder& r) {
    std::vector<SpriteDraw> out;
    for (const SpriteDraw& d : r.draws)
        if (d.frame == BtlAssetFrame(ASSET_BTL_AREA_FRAMES, 0)) out.push_back(d);
    return out;
}

TEST(BtlArea, MarksTheBoxAndTheReachableHitBoxesForTwentyFrames) {
    EnemyBattle b;
    b.Begin(GameStateBuilder().MaxHp(999));
    b.battle.AddBody(200 << 8, 380 << 8);
    b.battle.AddBody(240 << 8, 390 << 8);
    ASSERT_NE(TaskCreate(BtlPool(BTL_POOL_HUD), &gTaskDescBtlArea, nullptr), nullptr);
    ASSERT_NE(BtlAssetFrame(ASSET_BTL_AREA_FRAMES, 0), nullptr);
    const int enemies = EnemyBodies();
    ASSERT_GE(enemies, 2);
    {
        SpriteDrawRecorder r;
        b.Step();
        EXPECT_TRUE(Marks(r).empty()) << "nothing before an attack box";
    }
    struct Case {
        u8 playerOwnsPlay;
        // The attack box takes seven marks and a hit box six. With the player owning the play, two
        // enemies give 7 + 12 = 19; otherwise one hit box is marked, however many enemies there
        // are.
        size_t marks;
    } const cases[] = {{1, size_t(7 + 6 * enemies)}, {0, 7 + 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.playerOwnsPlay));
        gBtlWork->keldanOwnsPlay = c.playerOwnsPlay;
        BtlRecordAttackBox(210 << 8, 384 << 8, -16 << 8, 20, 10, 16);
        int shown = 0;
        // Thirty steps outlast the marking, so its end is seen and the second case starts without
        // old marks.
        for (int f = 0; f < 30; f++) {
            SpriteDrawRecorder r;
            b.Step();
            // Set again so that the next step also runs under this case's owner.
            gBtlWork->keldanOwnsPlay = c.playerOwnsPlay;
            const std::vector<SpriteDraw> marks = Marks(r);
            if (marks.empty()) continue;
            shown++;
            ASSERT_EQ(marks.size(), c.marks) << f;
            s16 x, y;
            WorldToScreen(&x, &y, (210 - 20) << 8, (384 - 10) << 8, 0);  // the first floor corner
            EXPECT_EQ(marks[0].x, x);
            EXPECT_EQ(marks[0].y, y);
        }
        EXPECT_EQ(shown, BTL_AREA_FRAMES);
    }
    b.End();
}

}  // namespace
