/*
 * Drives the battle mode directly, without the game's main loop. BattleStepper's Begin prepares
 * the globals and enters the mode, Step runs its updates and display flush, and End leaves it.
 * AddBody puts a simple moving enemy into the actor pool, run by the test body callbacks here. It
 * and TaskNames need the battle's pools, so Begin must come first.
 */
#include "btl_fixture.h"

#include "btl/btl_collider.h"
#include "btl/btl_space.h"
#include "btl_cart.h"
#include "engine_reset.h"
#include "fade.h"
#include "fade_mosaic.h"
#include "game_state.h"
#include "heap.h"
#include "main.h"
#include "mode.h"
#include "mode_table.h"
#include "random.h"

void GameStateBuilder::Apply() const {
    // The reset comes first, so fields not set below keep their fresh values and nothing leaks in
    // from an earlier test.
    ResetGameState();
    gGameState.flags = (dorran ? u32(GAME_FLAG_DORRAN) : 0u) | extraFlags;
    gGameState.world = world;
    gGameState.floor = floor;
    gGameState.battleStage = stage;
    gGameState.progression.maxHp = maxHp;
    gGameState.progression.ap = ap;
    gGameState.progression.friendFlags = friendFlags;
    gGameState.progression.tutorialFlags = tutorialFlags;
    gGameState.roomEffect = roomEffect;
    gGameState.hp = maxHp;
}

void SeedBattleRandom(u32 seed) { SeedRandom(seed); }

const EmyKind gTestEmyKind = {0, 30, 32, 16, 16, 100, 0};

static void TestBodyInit(void* work, const void* arg) {
    TestBodyWork* w = static_cast<TestBodyWork*>(work);
    const TestBodyArgs* a = static_cast<const TestBodyArgs*>(arg);
    *w = TestBodyWork{};
    InitEnemyBtlObj(&w->body, a->kind, a->x, a->y, a->z);
    ColliderSetPosition(&w->body.collider, a->x, a->y, a->z);
    w->vx = a->vx;
}

static u8 TestBodyUpdate(void* work, Task*) {
    TestBodyWork* w = static_cast<TestBodyWork*>(work);
    BtlObj* b = &w->body;
    w->lastReaction = UpdateBtlObjReaction(b);
    b->x += w->vx + b->collider.pushX;
    // Half the push is applied, and the division drops the fraction: a push of 5 moves the body by
    // 2. Unlike x, y has no velocity of its own.
    b->y += b->collider.pushY / 2;
    // Reaching an edge turns the body round, so it keeps pacing across the arena.
    if (ClampBattlePosition(&b->x, &b->y, -s32(b->radiusX), 0) != BATTLE_EDGE_NONE) w->vx = -w->vx;
    // Set after the clamp, so the collider sits where the body ended up and not beyond the edge.
    ColliderSetPosition(&b->collider, b->x, b->y, b->z);
    return 1;
}

static void TestBodyDestroy(void* work) { ReleaseEnemyBtlObj(&static_cast<TestBodyWork*>(work)->body); }

const TaskDesc gTaskDescTestBody = {"task_test_body", TestBodyInit,    TestBodyUpdate,
                                    nullptr,          TestBodyDestroy, sizeof(TestBodyWork)};

// Built on first use and then shared, so the stage data is generated once per program run. Begin
// still loads it afresh for each battle.
static const SyntheticCart& BattleCart() {
    static const SyntheticCart cart = MakeBattleCart();
    return cart;
}

void BattleStepper::Begin(u32 battleId, const GameStateBuilder& state) {
    // The cartridge and game state must be in place before the mode's init runs at the end.
    ResetDisplayEngineForTest();
    BattleCart().LoadIntoRom();
    gModeFlags = 0;
    gDebugFlags = 0;
    state.Apply();
    // Drops pointers left over from an earlier battle.
    gBtlWork = nullptr;
    gDorranBtlWork = nullptr;
    // Taken before the battle allocates anything, so a test can compare free memory with it after
    // End.
    ewramBaseline = EwramGetFreeTotal();
    gModeBattle.init(s32(battleId));
}

void BattleStepper::Step(int frames) {
    for (int i = 0; i < frames; i++) {
        gModeBattle.update();
        if (withFades) {
            FadeUpdate();
            MosaicUpdate();
        }
        ModeFlushDisplay();
    }
}

void BattleStepper::End() { gModeBattle.exit(); }

// Returns how many frames were stepped. If the intro task is gone after the third step, that is 3.
int BattleStepper::PassIntro() {
    auto introRuns = [this] {
        for (const std::string& name : TaskNames(BTL_POOL_HUD))
            if (name == "task_btl_start") return true;
        return false;
    };
    int n = 0;
    // Steps once before looking for the intro task, and gives up after 200 frames.
    do {
        Step();
        n++;
    } while (n < 200 && introRuns());
    return n;
}

// The returned body lies inside the task's work block, so it is valid no longer than the task.
// Null when the task could not be created.
BtlObj* BattleStepper::AddBody(s32 x, s32 y, s32 z, s32 vx, const EmyKind* kind) {
    TestBodyArgs args = {kind, x, y, z, vx};
    Task* t = TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescTestBody, &args);
    return t ? &static_cast<TestBodyWork*>(t->work.get())->body : nullptr;
}

std::vector<std::string> BattleStepper::TaskNames(BtlTaskPool pool) const {
    std::vector<std::string> names;
    const TaskPool* p = &gBtlWork->taskPools[pool];
    for (Task* t = static_cast<Task*>(ListPoolFirst(&p->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        names.push_back(GetTaskName(t) ? GetTaskName(t) : "?");
    return names;
}
