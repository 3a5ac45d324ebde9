/*
 * Starts a battle, moves the player to a fixed spot and creates enemies from their task
 * descriptions in the actor pool. Waiting is built on StepUntil, which advances the battle one
 * frame at a time. Begin has to come first, since the other calls work on the battle it starts.
 */
#include "emy_fixture.h"

#include "taskpool.h"

void EnemyBattle::Begin(const GameStateBuilder& state) {
    battle.withFades = true;
    battle.Begin(BATTLE_ENEMY_TEST, state);
    battle.Step(80);  // the intro banner
    // The tests place enemies around this spot.
    if (BtlObj* player = gBtlWork->actor) {
        // Positions carry eight fraction bits, so pixel 160 is stored as 40960.
        player->x = EMY_PLAYER_X << 8;
        player->y = EMY_PLAYER_Y << 8;
        ColliderSetPosition(&player->collider, player->x, player->y, player->z);
    }
}

EmyWork* EnemyBattle::Spawn(const TaskDesc* desc, s32 x, s32 y, s32 z, Task** task) {
    EmyObj obj = {x << 8, y << 8, z << 8, 0, 0};
    Task* t = TaskCreate(BtlPool(BTL_POOL_ACTORS), desc, &obj);
    if (task) *task = t;
    return t ? static_cast<EmyWork*>(t->work.get()) : nullptr;
}

bool EnemyBattle::Settle(EmyWork* e, int maxFrames) {
    return StepUntil([e] { return e->state == e->idleState && !(e->actor.flags & BTLOBJ_FLAG_INTANGIBLE); }, maxFrames);
}

bool EnemyBattle::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; i++) {
        // Steps before testing, so a condition that already holds still costs one frame.
        battle.Step();
        if (done()) return true;
    }
    return false;
}

bool EnemyAlive(const void* work) {
    if (!gBtlWork) return false;
    const TaskPool* pool = BtlPool(BTL_POOL_ACTORS);
    // Compares addresses without reading through `work`, so a pointer to an ended enemy may be
    // passed.
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->work.get() == work) return true;
    return false;
}
