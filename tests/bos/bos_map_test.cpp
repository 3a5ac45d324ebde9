// The monster boss pattern's shared parts: the stage map's camera, the shadow's
// scale and the card request of a hurt or blocked boss.
#include <gtest/gtest.h>

#include "bos/bos_map.h"
#include "bos_fixture.h"
#include "btl/btl_phase.h"
#include "btl/btl_work.h"

namespace {

// BosMapStepCamera works on the battle behind the global gBtlWork, so the fixture points it at a
// blank work and clears it again before that work is destroyed.
struct BosCamera : testing::Test {
    BtlWork battle{};
    void SetUp() override {
        gBtlWork = &battle;
        battle.xMin = 0, battle.xMax = 512, battle.yMin = 300, battle.yMax = 480;
    }
    void TearDown() override { gBtlWork = nullptr; }
};

// The view eases in x by an eighth of the distance, at most 5 px: 40 px gives 5, and 156 px also
// gives 5 instead of 19.5. The y step has no such cap, so 80 px gives 10. The scroll is the view
// plus 8 px in x and 40 px in y.
TEST_F(BosCamera, TheViewEasesTowardItsTargetWithinTheArena) {
    struct Case {
        const char* name;
        s32 x, x2, y, y2;  // px
        s16 xMin, xMax;
        s32 wantViewX, wantViewY;  // 24.8
        s32 wantScrollX, wantScrollY;
    };
    // The view keeps 120 px from xMin and xMax and 80 px above yMax, so 480 allows 400. In the 100
    // to 300 arena these limits cross at 220 and 180: 150 is below 220 and goes there, while 230
    // passes that test and is pulled back to 180.
    const Case cases[] = {
        {"40 px away: 5 px a frame", 256, 296, 320, 320, 0, 512, 261 * 256, 320 * 256, 269, 360},
        {"far away: still 5 px", 256, 100, 320, 320, 0, 512, 251 * 256, 320 * 256, 259, 360},
        {"8 px away: an eighth", 256, 264, 320, 320, 0, 512, 257 * 256, 320 * 256, 265, 360},
        {"y by an eighth, however far", 256, 256, 320, 400, 0, 512, 256 * 256, 330 * 256, 264, 370},
        {"left edge", 100, 100, 320, 320, 0, 512, 120 * 256, 320 * 256, 128, 360},
        {"right edge", 450, 450, 320, 320, 0, 512, 392 * 256, 320 * 256, 400, 360},
        {"narrow arena, left of xMin", 150, 150, 320, 320, 100, 300, 220 * 256, 320 * 256, 228, 360},
        {"narrow arena, otherwise xMax", 230, 230, 320, 320, 100, 300, 180 * 256, 320 * 256, 188, 360},
        {"below the floor", 256, 256, 420, 420, 0, 512, 256 * 256, 400 * 256, 264, 440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle.x = c.x * 256, battle.x2 = c.x2 * 256;
        battle.y = c.y * 256, battle.y2 = c.y2 * 256;
        battle.xMin = c.xMin, battle.xMax = c.xMax;
        // A running shake would be added to viewY and upset the expected values.
        BtlMapResetShake();
        s32 sx, sy;
        BosMapStepCamera(&sx, &sy);
        EXPECT_EQ(battle.viewX, c.wantViewX);
        EXPECT_EQ(battle.viewY, c.wantViewY);
        EXPECT_EQ(sx, c.wantScrollX);
        EXPECT_EQ(sy, c.wantScrollY);
    }
}

TEST_F(BosCamera, TheShakeMovesOnlyTheViewOfThisFrame) {
    // With the target equal to the position, easing adds nothing and only the shake can part viewY
    // from battle.y.
    battle.x = battle.x2 = 256 * 256;
    battle.y = battle.y2 = 320 * 256;
    BtlMapStartShake();
    s32 sx, sy, shaken = 0;
    for (int f = 0; f < 40; f++) {
        BosMapStepCamera(&sx, &sy);
        EXPECT_EQ(battle.viewY, battle.y + BtlMapGetShake());
        if (BtlMapGetShake()) shaken++;
    }
    EXPECT_GT(shaken, 0);
    EXPECT_EQ(BtlMapGetShake(), 0) << "the shake ends after its 32 steps";
    EXPECT_EQ(battle.y, 320 * 256) << "the camera itself never shakes";
}

TEST(BosShadow, ScaleFollowsTheHeight) {
    struct Case {
        s32 height;
        bool large;
        s32 scale;
    };
    // The scale loses 1 per 128 of height, from 256 or, when large, 512: 9856 / 128 = 77 gives 179
    // and 435. The loss stops at 77, or 20000 would give 100.
    const Case cases[] = {{0, false, 256},     {128, false, 255}, {9856, false, 179},
                          {20000, false, 179}, {0, true, 512},    {9856, true, 435}};
    for (const Case& c : cases) EXPECT_EQ(BosShadowScale(c.height, c.large), c.scale) << c.height << " " << c.large;
}

TEST(BosPattern, ACardRequestFromAHurtOrBlockedBossIsDropped) {
    HumBattle b;
    b.Begin(148);
    BtlObj* boss = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool));
    ASSERT_NE(boss, nullptr);
    struct Case {
        u64 flags;
        bool counts;
    };
    // The case without flags proves that the request normally gets through; each other case shows
    // that its one flag is enough to drop it.
    const Case cases[] = {{0, true},
                          {BTLOBJ_FLAG_HURT, false},
                          {BTLOBJ_FLAG_CARD_USE_BLOCKED, false},
                          {BTLOBJ_FLAG_DAMAGE_PENDING, false},
                          {BTLOBJ_FLAG_NEVER_USES_CARDS, false},
                          {BTLOBJ_FLAG_STUN_PENDING, false}};
    const u64 keep = boss->flags & ~(BTLOBJ_FLAG_HURT | BTLOBJ_FLAG_CARD_USE_BLOCKED | BTLOBJ_FLAG_DAMAGE_PENDING |
                                     BTLOBJ_FLAG_NEVER_USES_CARDS | BTLOBJ_FLAG_STUN_PENDING);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Cleared for each case, or the boss stored by an earlier case would count as a new
        // request.
        gBtlWork->actor4 = nullptr;
        boss->flags = keep | c.flags;
        RequestEnemyCardUse(boss);
        EXPECT_EQ(gBtlWork->actor4.get() == boss, c.counts);
    }
    gBtlWork->actor4 = nullptr;
    boss->flags = keep;
    b.End();
}

}  // namespace
