/*
 * Drives a battle from the player actor's side. Fight starts the battle and looks the actor up
 * once; Play and Until work through that stored pointer, so Fight comes first. Until and Frames
 * both advance through Frame, which feeds the keys before the step that reads them.
 */
#include "btl_keldan_fixture.h"

#include "btl_cards.h"

BtlKeldanWork* FindBtlKeldan() {
    if (!gBtlWork) return nullptr;
    const TaskPool* pool = &gBtlWork->taskPools[BTL_POOL_ACTORS];
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == &gTaskDescBtlKeldan) return static_cast<BtlKeldanWork*>(t->work.get());
    return nullptr;
}

void KeldanBattle::Fight(u32 battleId, const GameStateBuilder& state) {
    battle.withFades = true;
    battle.Begin(battleId, state);
    k = FindBtlKeldan();
    frame = 0;
    // Both the phase and the actor must be idle, within 300 frames; these frames count in `frame`
    // too.
    for (int i = 0; i < 300 && (gBtlWork->phase != BTL_PHASE_IDLE || k->state != BTL_KELDAN_STATE_IDLE); i++) Frame();
}

void KeldanBattle::Frame(u16 keys) {
    FeedKeys(keys);
    battle.Step();
    frame++;
}

void KeldanBattle::Frames(int n, u16 keys) {
    for (int i = 0; i < n; i++) Frame(keys);
}

void KeldanBattle::Play(s32 move) {
    // The phase machine's part of a play: the player's card action runs.
    gBtlWork->phase = BTL_PHASE_CARD_PLAY;
    gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
    k->actor.flags |= BTLOBJ_FLAG_CARD_ACTION_PENDING;
    TryStartCardAction(&k->actor);
    StartBtlKeldanCardMove(k, move);
}

int KeldanBattle::Until(u32 state, int limit, u16 keys) {
    for (int i = 0; i < limit; i++) {
        if (k->state == state) return i;
        Frame(keys);
    }
    // The loop tests before each step, so a state reached by the last step is seen only here: with
    // limit 3 that returns 3, while 0 means no step was needed.
    return k->state == state ? limit : -1;
}

void KeldanBattle::End() {
    if (gBtlWork) battle.End();
}
