#pragma once
// What the effect trace tests share: the test stage's positions and a
// developer battle without enemies, stepped frame by frame.
#include <gtest/gtest.h>

#include "btl_fixture.h"

namespace btl_effect_trace {

constexpr s32 PX = 256;
constexpr s32 X0 = 100 * PX, Y0 = 320 * PX, Z0 = -16 * PX;  // caster
constexpr s32 X1 = 200 * PX;                                // destination (same y, z)
// The test stage's arena: depth 352..418 px; its middle and far edge.
constexpr s32 ARENA_Y_MIN = 352, ARENA_Y_MAX = 418;
constexpr s32 ARENA_MID_Y = (ARENA_Y_MIN + ARENA_Y_MAX) * 128, ARENA_FAR_Y = ARENA_Y_MIN * PX;
constexpr s32 WALL = 14080;  // the fire wall's advance

}  // namespace btl_effect_trace

struct BtlEffTrace : testing::Test {
    BattleStepper battle;
    // The developer battle: an arena without enemies, whose boxes and sounds would mix in.
    void SetUp() override {
        battle.Begin(BATTLE_ENEMY_TEST);
        battle.PassIntro();
    }
    void TearDown() override { battle.End(); }
};
