#pragma once
// Fixtures in the picture-book world: the world's records (and the field's
// sprites) on the cartridge for the suite, and for each test a fresh display,
// keys, colliders, nodes, map block tables and world state.
#include <gtest/gtest.h>

#include "brm/brm_bramble.h"
#include "taskpool.h"

struct BrmWorldTest : testing::Test {
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static void ResetBrmWorld();
};

// A fresh world with one task pool, run a frame at a time as the mode runs it.
struct BrmPoolTest : BrmWorldTest {
    TaskPool pool{};
    BrmPos attack{};  // the player's attack point on each frame while attacking
    bool attacking = false;

    void StartBrmPool(s32 slots);
    void TearDown() override;
    // The player at (px, py) and Bramble at (x, y) in an action (pixels); his
    // work, or null with a failure.
    BrambleWork* SpawnBrmPair(s32 action, s32 x, s32 y, s32 px, s32 py);
    // The attack point cleared (or set), the pool, the camera, the
    // collisions, the draw.
    void Frame(u16 keys = 0);
};
