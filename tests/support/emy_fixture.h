#pragma once
// Enemy tests: a battle in the developer arena (no formation) past its intro,
// enemies created straight from their task descriptions, and frame stepping
// until a condition holds.
#include <functional>

#include "btl/emy_common.h"
#include "btl_fixture.h"

// Where Begin puts the player (px).
#define EMY_PLAYER_X 160
#define EMY_PLAYER_Y 385

struct EnemyBattle {
    BattleStepper battle;
    // The developer battle, stepped into its fight.
    void Begin(const GameStateBuilder& state = {});
    void End() { battle.End(); }
    // Creates an enemy at (x, y, z) px; null when the pool refused it.
    EmyWork* Spawn(const TaskDesc* desc, s32 x, s32 y, s32 z = 0, Task** task = nullptr);
    // Steps until the enemy has finished its appearance and rests.
    bool Settle(EmyWork* e, int maxFrames = 120);
    // Steps until `done` holds (checked after each frame); false after maxFrames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);
    void Step(int frames = 1) { battle.Step(frames); }
};

// Whether the task pool still holds this work block.
bool EnemyAlive(const void* work);
