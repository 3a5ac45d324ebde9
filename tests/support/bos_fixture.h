#pragma once
// Boss test fixtures: a running humanoid battle with the opponent's frame at
// hand, and random draws scripted by choosing the seed that yields them.
#include <functional>
#include <string>
#include <vector>

#include "bos/hum_common.h"
#include "btl_fixture.h"

// A seed and a number of draws to skip after which GetRandom's next draws
// satisfy `draws` in order (a failing test when none is found).
struct DrawScript {
    u32 seed, skip;
};
DrawScript FindDraws(const std::vector<std::function<bool(u16)>>& draws);
// Puts the game's generator where FindDraws(draws) found them.
void ScriptDraws(const std::vector<std::function<bool(u16)>>& draws);

// The battle `battleId` started on the battle cartridge with a small deck and
// stepped into its idle phase; `Opponent` is the work block of the named task.
struct HumBattle {
    BattleStepper battle;
    void Begin(u32 battleId, const GameStateBuilder& state = {});
    void End();
    void* TaskWork(const char* name) const;
    bool HasTask(const char* name) const;
};

// Key presses from `first` to `last` that walk the player round the arena
// (left, up, right, down), so that it reaches the defeated boss's prizes,
// which the automatic player does not seek and which never time out.
std::string BosPrizeSweepKeys(int first, int last);
// SELECT at frame 400 and every 1440 frames after, up to `last`: the enemy-card
// list (empty in these battles) opened and left by turns, so that the player
// plays no card every other 1440 frames. The boss runs' hit-point caps and
// frames were set with the automatic player doing so, as it no longer does.
std::string BosListGlanceKeys(int last);
