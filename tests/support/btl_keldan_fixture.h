#pragma once
// The player battle actor in a running battle: the fight started on the
// battle cartridge, the actor's work found in the actor pool, frames stepped
// with the keys held, and moves played as a card action would.
#include "btl/btl_keldan.h"
#include "btl_fixture.h"

struct KeldanBattle {
    BattleStepper battle;
    BtlKeldanWork* k = nullptr;
    int frame = 0;

    // The battle up to the fight (phase IDLE) with the actor in IDLE; by default one
    // without enemies, so that nothing but the test touches the actor.
    void Fight(u32 battleId = BATTLE_NONE, const GameStateBuilder& state = {});
    // One battle frame with exactly `keys` held (GBA key bits).
    void Frame(u16 keys = 0);
    void Frames(int n, u16 keys = 0);
    // A card action of `move`, as the phase machine and the card battle would start it.
    void Play(s32 move);
    // Steps until the actor is in `state` (at most `limit` frames); the frames taken or -1.
    int Until(u32 state, int limit = 300, u16 keys = 0);
    void End();
};

BtlKeldanWork* FindBtlKeldan();
