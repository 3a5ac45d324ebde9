// The lock-on target: the nearest enemy ahead within 150 px, else the nearest
// behind within 90 px, within 24 px of depth and 100 px of height; the cursor
// keeps its target during the player's card action.
#include <gtest/gtest.h>

#include <vector>

#include "btl/btl_hud_tasks.h"
#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "btl_fixture.h"

namespace {

// Positions are fixed point with 256 units to the pixel, so a depth of 380 px is stored as 97280.
constexpr s32 PX = 256;

// Begins battle 0 before each test and ends it afterwards. A test that ends the battle itself has
// to begin another, so that TearDown finds one to end.
struct Lockon : testing::Test {
    BattleStepper battle;
    void SetUp() override { battle.Begin(0); }
    void TearDown() override { battle.End(); }
    // Puts the player's body on the ground at depth 380 px. The facing flag is set or cleared
    // explicitly, so no case depends on the facing the battle started with.
    BtlObj* Player(s32 x, bool left) {
        BtlObj* p = gBtlWork->actor;
        p->x = x * PX, p->y = 380 * PX, p->z = 0;
        if (left)
            p->flags |= BTLOBJ_FLAG_FACING_LEFT;
        else
            p->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        return p;
    }
};

TEST_F(Lockon, TargetChoice) {
    struct Body {
        s32 dx, dy, dz;  // px from the player, in the facing direction for dx
        bool unhittable;
    };
    struct Case {
        const char* name;
        bool facingLeft;
        std::vector<Body> bodies;
        int target;  // index into bodies, -1 none
    };
    // The limits are tried on both sides: 150 px ahead is taken and 151 is not, 90 behind is taken
    // and 91 is not. Height grows towards negative z, so -100 is 100 px up. The tie row differs
    // only in the sign of the depth offset, which leaves creation order to decide.
    const std::vector<Case> cases = {
        {"nearest ahead", false, {{120, 0, 0, false}, {40, 0, 0, false}, {-10, 0, 0, false}}, 1},
        {"ahead beats a nearer one behind", false, {{-5, 0, 0, false}, {150, 0, 0, false}}, 1},
        {"behind when none ahead within 150", false, {{151, 0, 0, false}, {-90, 0, 0, false}}, 1},
        {"none behind beyond 90", false, {{-91, 0, 0, false}}, -1},
        {"facing left turns ahead around", true, {{60, 0, 0, false}, {-30, 0, 0, false}}, 0},
        {"24 px deeper still counts", false, {{50, 24, 0, false}}, 0},
        {"25 px deeper does not", false, {{50, 25, 0, false}, {50, -25, 0, false}}, -1},
        {"100 px higher still counts", false, {{50, 0, -100, false}}, 0},
        {"101 px higher does not", false, {{50, 0, -101, false}}, -1},
        {"unhittable bodies are skipped", false, {{20, 0, 0, true}, {70, 0, 0, false}}, 1},
        {"a tie keeps the earlier body", false, {{30, 10, 0, false}, {30, -10, 0, false}}, 0},
    };
    for (const Case& c : cases) {
        // SetUp has already begun a battle, so it is ended first. A new one per case keeps the
        // bodies of the previous case from being candidates.
        battle.End();
        battle.Begin(0);
        BtlObj* p = Player(256, c.facingLeft);
        std::vector<BtlObj*> bodies;
        for (const Body& b : c.bodies) {
            // Turns the facing-relative offset into a world offset. For the player at 256 px
            // facing left, a dx of 60 becomes -60 and the body stands at 196 px, still ahead.
            s32 dx = c.facingLeft ? -b.dx : b.dx;
            BtlObj* o = battle.AddBody(p->x + dx * PX, p->y + b.dy * PX, b.dz * PX);
            ASSERT_TRUE(o);
            if (b.unhittable) o->flags |= BTLOBJ_FLAG_UNHITTABLE;
            // Kept in table order, because the expected target is an index into this list.
            bodies.push_back(o);
        }
        SelectLockonTarget();
        EXPECT_EQ(gBtlWork->actor2.get(), c.target < 0 ? nullptr : bodies[size_t(c.target)]) << c.name;
    }
}

// The far body at 100 px is chosen while alone. The near one at 20 px would win a new choice, so
// keeping the far one shows that the card action stops choosing. Once the far body is unhittable
// the target becomes null, not the near body, until the flag is cleared.
TEST_F(Lockon, TheCursorHoldsItsTargetDuringTheCardActionAndDropsAnUnhittableOne) {
    BtlObj* p = Player(256, false);
    BtlObj* far = battle.AddBody(p->x + 100 * PX, p->y, 0);
    Task* cursor = TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescBtlLockon, nullptr);
    ASSERT_TRUE(cursor);
    // The update is called directly, so each step is exactly one pass of the cursor and no other
    // battle task moves anything in between.
    gTaskDescBtlLockon.update(cursor->work.get(), cursor);
    EXPECT_EQ(gBtlWork->actor2.get(), far);
    BtlObj* near = battle.AddBody(p->x + 20 * PX, p->y, 0);
    gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
    gTaskDescBtlLockon.update(cursor->work.get(), cursor);
    EXPECT_EQ(gBtlWork->actor2.get(), far) << "fixed during the card action";
    far->flags |= BTLOBJ_FLAG_UNHITTABLE;
    gTaskDescBtlLockon.update(cursor->work.get(), cursor);
    EXPECT_EQ(gBtlWork->actor2.get(), nullptr);
    gBtlWork->flags &= ~BTL_FLAG_PLAYER_CARD_ACTION;
    gTaskDescBtlLockon.update(cursor->work.get(), cursor);
    EXPECT_EQ(gBtlWork->actor2.get(), near);
}

// Versus battles: each side targets the other's playable body, unless that
// side is under the effect that makes it untargetable.
TEST_F(Lockon, VersusSidesTargetEachOther) {
    // The battle from SetUp has no second work record; this test needs a battle of the HUM class,
    // which has one.
    battle.End();
    battle.Begin(BATTLE_HUM_FIRST);
    ASSERT_TRUE(gDorranBtlWork);
    BtlObj* keldan = gBtlWork->actor;
    BtlObj* other = battle.AddBody(300 * PX, 380 * PX, 0);
    gDorranBtlWork->actor = other;
    Task* t = TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescBtlVslockon, nullptr);
    ASSERT_TRUE(t);
    const struct {
        // Effect 19 shields the side that bears it: with it on the other side, gBtlWork loses its
        // target while the other side keeps its own.
        s32 keldanEffect, otherEffect;
        BtlObj *keldanTarget, *otherTarget;
    } cases[] = {
        {0, 0, other, keldan},
        {0, 19, nullptr, keldan},
        {19, 0, other, nullptr},
    };
    // The same task serves all rows, so an update must replace old targets: the second row clears
    // the first side's target and the third has to bring it back.
    for (const auto& c : cases) {
        gBtlWork->ucEffect = c.keldanEffect;
        gDorranBtlWork->ucEffect = c.otherEffect;
        gTaskDescBtlVslockon.update(t->work.get(), t);
        EXPECT_EQ(gBtlWork->actor2.get(), c.keldanTarget) << c.keldanEffect << " " << c.otherEffect;
        EXPECT_EQ(gDorranBtlWork->actor2.get(), c.otherTarget) << c.keldanEffect << " " << c.otherEffect;
    }
}

}  // namespace
