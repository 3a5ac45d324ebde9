/*
 * Scripts the game's random draws by searching seeds for a wanted run, and brings a battle to the
 * point where tests can look at its actor tasks. FindDraws locates the run and ScriptDraws replays
 * the generator up to it, so the next draw is the first wanted one. HumBattle wraps a
 * BattleStepper, and its Begin must come before TaskWork or HasTask, which read gBtlWork.
 */
#include "bos_fixture.h"

#include <gtest/gtest.h>

#include "btl_cards.h"
#include "btl_run.h"
#include "random.h"
#include "taskpool.h"

// The generator's first draws after a seed share structure (their low bits
// are 0), so the search looks along each seed's stream for a place where the
// wanted draws follow one another.
DrawScript FindDraws(const std::vector<std::function<bool(u16)>>& draws) {
    constexpr int kStream = 4096;
    std::vector<u16> stream(kStream);
    for (u32 seed = 1; seed < 4000; seed++) {
        SeedRandom(seed);
        for (u16& v : stream) v = GetRandom();
        // The whole run must fit in the stream: three draws can start at 4093 at the latest. An
        // empty list matches at once with seed 1 and skip 0.
        for (int at = 0; at + int(draws.size()) <= kStream; at++) {
            size_t i = 0;
            while (i < draws.size() && draws[i](stream[at + i])) i++;
            if (i == draws.size()) return {seed, u32(at)};
        }
    }
    ADD_FAILURE() << "no stream gives these " << draws.size() << " draws";
    return {1, 0};
}

void ScriptDraws(const std::vector<std::function<bool(u16)>>& draws) {
    // The search itself reseeds the generator many times, so the found seed has to be set again.
    DrawScript s = FindDraws(draws);
    SeedRandom(s.seed);
    for (u32 i = 0; i < s.skip; i++) GetRandom();
}

void HumBattle::Begin(u32 battleId, const GameStateBuilder& state) {
    battle.withFades = true;
    battle.Begin(battleId, state);
    SetEquippedDeck({0x0003, 0x000C, 0x0015, 0x00B4});
    SeedBattleRandom(7);
    // Stops after 300 steps even if the idle phase was not reached, without reporting it.
    for (int i = 0; i < 300 && gBtlWork->phase != BTL_PHASE_IDLE; i++) battle.Step();
}

void HumBattle::End() {
    if (gBtlWork) battle.End();
}

void* HumBattle::TaskWork(const char* name) const {
    const TaskPool* p = &gBtlWork->taskPools[BTL_POOL_ACTORS];
    for (Task* t = static_cast<Task*>(ListPoolFirst(&p->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (GetTaskName(t) && std::string(GetTaskName(t)) == name) return t->work.get();
    return nullptr;
}

bool HumBattle::HasTask(const char* name) const { return TaskWork(name) != nullptr; }

std::string BosListGlanceKeys(int last) { return KeyPresses(403, last, 1440, "SELECT"); }

std::string BosPrizeSweepKeys(int first, int last) {
    // Within each 400-frame round LEFT starts at 0, UP at 160, RIGHT at 200 and DOWN at 360.
    constexpr int kRound = 400;
    return KeyPresses(first, last, kRound, "LEFT", 150) + KeyPresses(first + 160, last, kRound, "UP", 30) +
           KeyPresses(first + 200, last, kRound, "RIGHT", 150) + KeyPresses(first + 360, last, kRound, "DOWN", 30);
}
