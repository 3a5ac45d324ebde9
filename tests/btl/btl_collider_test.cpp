// Colliders: the plan and height tests, platforms, which pools meet, disabled
// colliders, unregistering, and the push vectors by direction.
#include <gtest/gtest.h>

#include <string>

#include "btl/btl_collider.h"
#include "engine_math.h"
#include "gba/memory.h"
#include "heap.h"

namespace {

// Checks which colliders meet, how far they push each other apart and how a body stands on a
// platform. Each test places colliders in pixels, which are stored with 256 units to a pixel, then
// runs ColliderUpdateAll and reads the results from the colliders. Initialising a collider enters
// it in the pool of its type, and the pass compares pools pair by pair. Contact marks and pushes
// therefore describe the last pass, and a moved collider needs another pass before they are right.
constexpr s32 PX = 256;

// Gives every test a fresh heap and empty pools, so nothing has to be freed or unregistered at the
// end.
struct Colliders : testing::Test {
    // Colliders live in GBA memory, like the work blocks that embed them.
    Collider* c = nullptr;
    // The heap must be ready before the allocation, and the pools must be empty before the first
    // Make enters a collider.
    void SetUp() override {
        EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
        c = static_cast<Collider*>(EwramAlloc(8 * sizeof(Collider)));
        ColliderPoolsInit();
    }
    // Sets up slot i and registers it. Using a slot again is fine only after ColliderPoolsInit has
    // emptied the pools, as the loops below do for each case.
    Collider* Make(int i, s32 type, u16 radius, u16 height, s32 x, s32 y, s32 z) {
        ColliderInit(&c[i], type, radius, height);
        ColliderSetPosition(&c[i], x * PX, y * PX, z * PX);
        return &c[i];
    }
};

// The distance must be strictly less than the sum of the radii, 10 + 10 = 20 px. An offset of 19
// px in x touches and 20 does not; in y, 9 px counts as 18 and touches, while 10 counts as 20 and
// does not.
TEST_F(Colliders, TouchingExactlyIsNoContact) {
    // Depth is doubled: 10 px of depth is 20 px in the plan test.
    const struct {
        s32 dx, dy;
        bool contact;
    } cases[] = {{20, 0, false}, {19, 0, true}, {0, 10, false}, {0, 9, true}, {-20, 0, false}, {0, -9, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.dx) + "," + std::to_string(k.dy));
        ColliderPoolsInit();
        Collider* a = Make(0, COLLIDER_TYPE_PLAYER, 10, 20, 100, 100, 0);
        Collider* b = Make(1, COLLIDER_TYPE_ENEMY, 10, 20, 100 + k.dx, 100 + k.dy, 0);
        ColliderUpdateAll();
        // Both sides are checked, since a contact has to be marked on each of the two.
        EXPECT_EQ(ColliderIsColliding(a), k.contact);
        EXPECT_EQ(ColliderIsColliding(b), k.contact);
        EXPECT_EQ(ColliderIsTouchingType(a, COLLIDER_TYPE_ENEMY), k.contact);
        EXPECT_EQ(ColliderIsTouchingType(b, COLLIDER_TYPE_PLAYER), k.contact);
    }
}

// Up is negative z, so a reaches from 0 to -20. With its feet at -20 b only rests on a's top, and
// at -19 they overlap by one pixel.
TEST_F(Colliders, HeightsMustOverlap) {
    Collider* a = Make(0, COLLIDER_TYPE_PLAYER, 10, 20, 100, 100, 0);
    Collider* b = Make(1, COLLIDER_TYPE_ENEMY, 10, 20, 105, 100, -20);  // exactly on top of a
    ColliderUpdateAll();
    EXPECT_FALSE(ColliderIsColliding(a));
    ColliderSetPosition(b, 105 * PX, 100 * PX, -19 * PX);
    ColliderUpdateAll();
    EXPECT_TRUE(ColliderIsColliding(a));
    // A contact also stores the partner and its type on each side.
    EXPECT_EQ(a->other.get(), b);
    EXPECT_EQ(b->otherType, u32(COLLIDER_TYPE_PLAYER));
}

TEST_F(Colliders, PushVectorsPointApart) {
    // b lies in direction `angle` from a; a is pushed the other way, b along it.
    const struct {
        s32 dx, dy;
        u8 angle;
    } cases[] = {{0, -6, 0}, {8, 0, 64}, {0, 6, 128}, {-8, 0, 192}};
    for (const auto& k : cases) {
        SCOPED_TRACE(int(k.angle));
        ColliderPoolsInit();
        Collider* a = Make(0, COLLIDER_TYPE_PLAYER, 10, 20, 100, 100, 0);
        Collider* b = Make(1, COLLIDER_TYPE_ENEMY, 10, 20, 100 + k.dx, 100 + k.dy, 0);
        ColliderUpdateAll();
        ASSERT_TRUE(ColliderIsColliding(a));
        // Overlap depth: the radii sum less the distance, with depth doubled as in the contact
        // test. An offset of 8 px in x gives 20 - 8 = 12 px, and 6 px in y gives 20 - 12 = 8 px.
        // Each collider is pushed by the whole overlap, not half of it.
        s32 p = 20 * PX - Sqrt8(((k.dx * PX) * (k.dx * PX) >> 8) + ((2 * k.dy * PX) * (2 * k.dy * PX) >> 8));
        // The cosine is read a quarter turn further on in the sine table, up to index 256 for
        // angle 192.
        s32 s = gSineTable[k.angle], cs = gSineTable[k.angle + 64];
        EXPECT_EQ(a->pushX, -((s * p) >> 8));
        // The inner minus comes before the shift on purpose: shifting a negative number right
        // rounds down, so swapping the two could be off by one unit.
        EXPECT_EQ(a->pushY, -((-(cs * p)) >> 8));
        EXPECT_EQ(b->pushX, (s * p) >> 8);
        EXPECT_EQ(b->pushY, -a->pushY);
        // Pushes lead apart: the sign of b's push follows the offset.
        EXPECT_EQ(b->pushX > 0, k.dx > 0);
        // Together with the check for greater than 0, this demands a push of exactly 0 along an
        // axis without offset.
        EXPECT_EQ(b->pushX < 0, k.dx < 0);
        EXPECT_EQ(b->pushY > 0, k.dy > 0);
        EXPECT_EQ(b->pushY < 0, k.dy < 0);
    }
}

// The platform is 16 px high, so its top is at z -16. Standing takes an exact match with the top
// and is not a collision; hovering a pixel above only marks the body as over the platform; being
// inside collides without any stand flag.
TEST_F(Colliders, StandingOnPlatformTops) {
    const struct {
        const char* what;
        s32 z;
        u16 bodyStand, platformStand;
        bool colliding;
    } cases[] = {
        {"feet exactly on the top", -16, COLLIDER_STAND_OVER_PLATFORM, COLLIDER_STAND_STOOD_ON, false},
        {"one pixel above", -17, COLLIDER_STAND_OVER_PLATFORM, 0, false},
        {"inside the platform", -10, 0, 0, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ColliderPoolsInit();
        Collider* body = Make(0, COLLIDER_TYPE_PLAYER, 8, 20, 100, 100, k.z);
        Collider* plat = Make(1, COLLIDER_TYPE_PLATFORM, 30, 16, 104, 100, 0);
        ColliderUpdateAll();
        EXPECT_EQ(body->standFlags, k.bodyStand);
        EXPECT_EQ(plat->standFlags, k.platformStand);
        EXPECT_EQ(ColliderIsColliding(body), k.colliding);
        EXPECT_EQ(body->platformZ, -16 * PX);
        // The position kept on the body is the platform's centre, 104 px, not the body's own 100.
        EXPECT_EQ(body->platformX, 104 * PX);
        EXPECT_EQ(body->platformY, 100 * PX);
        // Merely being above the platform does not count as touching it; standing on it or
        // colliding with it does.
        EXPECT_EQ(ColliderIsTouchingType(body, COLLIDER_TYPE_PLATFORM), k.platformStand != 0 || k.colliding);
    }
}

// Contact depends on whether the two pools are compared at all, so each pair is placed 5 px apart,
// well inside the 20 px limit. A miss can then come only from the pairing. Type 20 behaves like
// COLLIDER_TYPE_NONE in all three columns.
TEST_F(Colliders, PoolPairsDecideWhoMeetsWhom) {
    // Each type against a player, an enemy and a second of its own kind.
    const struct {
        s32 type;
        bool meetsPlayer, meetsEnemy, meetsOwnKind;
    } cases[] = {
        {COLLIDER_TYPE_PLAYER, true, true, true},
        {COLLIDER_TYPE_ENEMY, true, true, true},
        {COLLIDER_TYPE_ENEMY_NO_ENEMY_COLLISION, true, false, false},
        {COLLIDER_TYPE_PICKUP, true, false, false},
        {COLLIDER_TYPE_BOSS, true, false, false},
        {COLLIDER_TYPE_SOLID, true, true, false},
        {COLLIDER_TYPE_NONE, true, true, false},
        {20, true, true, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("type " + std::to_string(k.type));
        const struct {
            s32 other;
            bool meets;
        } pairs[] = {
            {COLLIDER_TYPE_PLAYER, k.meetsPlayer}, {COLLIDER_TYPE_ENEMY, k.meetsEnemy}, {k.type, k.meetsOwnKind}};
        for (const auto& pr : pairs) {
            // Emptied for each pair, or the collider of the previous pair would still be there to
            // touch.
            ColliderPoolsInit();
            Collider* a = Make(0, k.type, 10, 20, 100, 100, 0);
            Make(1, pr.other, 10, 20, 105, 100, 0);
            ColliderUpdateAll();
            EXPECT_EQ(ColliderIsColliding(a), pr.meets) << "against type " << pr.other;
        }
    }
}

TEST_F(Colliders, DisabledCollidersNeitherCollideNorAreCleared) {
    Collider* a = Make(0, COLLIDER_TYPE_PLAYER, 10, 20, 100, 100, 0);
    Collider* b = Make(1, COLLIDER_TYPE_ENEMY, 10, 20, 105, 100, 0);
    ColliderUpdateAll();
    ASSERT_TRUE(ColliderIsColliding(b));
    b->touchedTypes = 0x40;  // marks that only a clear would remove
    ColliderSetDisabled(b, 1);
    // The contact is gone straight after the call, with no pass in between.
    EXPECT_FALSE(ColliderIsColliding(b));
    EXPECT_EQ(b->standFlags, 0);
    ColliderUpdateAll();
    EXPECT_FALSE(ColliderIsColliding(a));
    EXPECT_EQ(b->touchedTypes, 0x40u) << "the pass does not clear it";
    // Enabling is enough for the next pass to find it again, with no second registration.
    ColliderSetDisabled(b, 0);
    ColliderUpdateAll();
    EXPECT_TRUE(ColliderIsColliding(a));
}

// A repeated call must leave the neighbours linked: after b goes, the walk runs from a to d and
// ends there. A zeroed collider that was never in a pool is accepted too.
TEST_F(Colliders, UnregisteringTwiceOrUnregisteredChangesNothing) {
    Collider* a = Make(0, COLLIDER_TYPE_ENEMY, 10, 20, 100, 100, 0);
    Collider* b = Make(1, COLLIDER_TYPE_ENEMY, 10, 20, 300, 100, 0);
    Collider* d = Make(2, COLLIDER_TYPE_ENEMY, 10, 20, 500, 100, 0);
    ColliderUnregister(b);
    ColliderUnregister(b);
    Collider never{};
    ColliderUnregister(&never);
    ListPool* pool = ColliderGetPool(COLLIDER_TYPE_ENEMY);
    EXPECT_EQ(ListPoolFirst(pool), a);
    EXPECT_EQ(ListPoolNext(&a->node), d);
    EXPECT_EQ(ListPoolNext(&d->node), nullptr);
}

// The setters take whole pixels and store them times 256, so 12 becomes 3072. The last check shows
// that a solid collider gets its platform flag from initialisation alone.
TEST_F(Colliders, SetRadiusAndHeightInPixels) {
    Collider* a = Make(0, COLLIDER_TYPE_PLAYER, 1, 1, 0, 0, 0);
    ColliderSetRadius(a, 12);
    ColliderSetHeight(a, 40);
    EXPECT_EQ(a->radius, 12 * PX);
    EXPECT_EQ(a->height, 40 * PX);
    EXPECT_EQ(a->flags, 0);
    EXPECT_EQ(Make(1, COLLIDER_TYPE_SOLID, 1, 1, 0, 0, 0)->flags, COLLIDER_FLAG_IS_PLATFORM);
}

}  // namespace
