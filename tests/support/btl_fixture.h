#pragma once
// Battle fixtures shared by every battle test and benchmark: the game state a
// battle starts from, seeded random numbers, a test body task, and a frame
// stepper that starts the battle mode on the battle cartridge and runs its
// frames in their fixed order.
#include <string>
#include <vector>

#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "gba/types.h"

// The persistent state a battle reads, set on top of a fresh game state.
struct GameStateBuilder {
    bool dorran = false;  // the second story
    u8 world = 1;
    s8 floor = 0;
    u8 stage = 1;  // battleStage
    u32 extraFlags = 0;
    s16 maxHp = 100;
    s16 ap = 10;
    u16 friendFlags = 0;
    u16 tutorialFlags = 0;
    u32 roomEffect = 0;

    GameStateBuilder& Dorran(bool on = true) { return dorran = on, *this; }
    GameStateBuilder& World(u8 w) { return world = w, *this; }
    GameStateBuilder& Floor(s8 f) { return floor = f, *this; }
    GameStateBuilder& Stage(u8 s) { return stage = s, *this; }
    GameStateBuilder& Flags(u32 f) { return extraFlags = f, *this; }
    GameStateBuilder& MaxHp(s16 hp) { return maxHp = hp, *this; }
    GameStateBuilder& Attack(s16 a) { return ap = a, *this; }
    GameStateBuilder& Friends(u16 f) { return friendFlags = f, *this; }
    GameStateBuilder& RoomEffect(u32 e) { return roomEffect = e, *this; }
    void Apply() const;
};

// Makes GetRandom repeat from a known seed.
void SeedBattleRandom(u32 seed);

// An enemy body for tests: InitEnemyBtlObj at the spawn point, one reaction a
// frame, its collider kept at its position, an optional drift in x, and the
// release when it ends.
struct TestBodyArgs {
    const EmyKind* kind;
    s32 x, y, z;
    s32 vx;
};
struct TestBodyWork {
    BtlObj body;
    s32 vx;
    s32 lastReaction;
};
extern const TaskDesc gTaskDescTestBody;
// A plain ordinary enemy kind (0) with a collider.
extern const EmyKind gTestEmyKind;

// The battle mode run frame by frame, as the main loop and VBlank would.
struct BattleStepper {
    u32 ewramBaseline = 0;

    // Fresh display engine and heaps, the battle cartridge in ROM, the game
    // state, then the battle mode's init with the battle id.
    void Begin(u32 battleId, const GameStateBuilder& state = {});
    // Also step the fades and the mosaic each frame, as the mode loop does
    // (the phase machine waits for fades).
    bool withFades = false;

    // One battle frame each: the mode's update, then the display flush.
    void Step(int frames = 1);
    // The mode's exit.
    void End();
    // Steps until the intro banner has ended (it zooms, fades and plays the
    // effect layer's animation); the frames stepped.
    int PassIntro();

    BtlObj* AddBody(s32 x, s32 y, s32 z = 0, s32 vx = 0, const EmyKind* kind = &gTestEmyKind);
    std::vector<std::string> TaskNames(BtlTaskPool pool) const;
};
