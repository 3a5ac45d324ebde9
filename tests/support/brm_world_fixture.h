#pragma once
// Fixtures in the picture-book world: the world's records (and the field's
// sprites) on the cartridge for the suite, and for each test a fresh display,
// keys, colliders, nodes, map block tables and world state.
#include <gtest/gtest.h>

struct BrmWorldTest : testing::Test {
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static void ResetBrmWorld();
};
