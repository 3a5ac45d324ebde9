// The shared humanoid actor frame keeps each actor's own arithmetic where the
// two differ: the rounding of the knock-back's and the walk's depth parts.
#include <gtest/gtest.h>

#include "btl/btl_actor_moves.h"
#include "btl/btl_dorran.h"
#include "btl/btl_keldan.h"

namespace {

// Only the fields the movement step reads.
struct Walker {
    BtlObj actor;
    u8 angle;
    s32 speed;
};

struct Case {
    const char* name;
    const BtlActorTraits* spec;
    s32 knockbackVy;   // speed 1 at angle 32 (cosine 181): 362 / 256 rounded
    s32 walkX, walkY;  // speed 3 at angle 32 from (0, 0)
};

const Case kCases[] = {
    {"player: knock-back rounds down, walk rounds up", &gBtlKeldanTraits, -2, 2, 0},
    {"second actor: knock-back rounds up, walk rounds down", &gBtlDorranTraits, -1, 2, -1},
};

TEST(BtlActorCommon, DepthRoundingStaysEachActors) {
    for (const Case& c : kCases) {
        BtlObj body{};
        body.knockbackSpeed = 1;
        body.knockbackLift = 2;
        body.angle = 32;
        s32 vz = 0;
        StartBtlActorKnockback(&body, &vz, *c.spec);
        EXPECT_EQ(body.vy, c.knockbackVy) << c.name;
        EXPECT_EQ(body.vx, 362 >> 8) << c.name;
        EXPECT_EQ(vz, -6) << c.name;

        Walker w{};
        w.angle = 32;
        w.speed = 3;
        MoveBtlActorByAngle(&w, *c.spec);
        EXPECT_EQ(w.actor.x, c.walkX) << c.name;
        EXPECT_EQ(w.actor.y, c.walkY) << c.name;
    }
}

}  // namespace
