// The play-through's state: the full reset, the new-game set-ups of both
// stories, the field-resume seed and the play-time clock.
#include <initializer_list>

#include "game_state.h"

#include <cstring>

#include "card/deck.h"
#include "debug/chkbtl.h"
#include "game_state_services.h"

// Holds the state of a play-through and sets it up. ResetGameState gives the common base, and each
// story's set-up then adds its own flags, deck and start floor.
GameState gGameState;
u32 gBtlPlayValue;

void ResetGameState() {
    SeedRandomFromFrame();
    memset(&gGameState, 0, sizeof gGameState);
    // Must follow the memset, which would wipe these flags.
    if (gDebugFlags & DEBUG_FLAG_DORRAN_START) gGameState.flags |= GAME_FLAG_DORRAN | GAME_FLAG_KELDAN_CLEAR;
    gGameState.world = 4;
    gGameState.battleStage = 1;
    InitPlayerProgression();
    gGameState.availableWorlds = 0xFFFF;
    ResetMapFloors();
    // Copied after InitPlayerProgression, because the memset left maxHp at 0.
    gGameState.hp = gGameState.progression.maxHp;
    gGameState.fieldAngle = 45;
    gGameState.roomEffect = 0;
    gGameState.fieldResume = 0;
    ChkBtlReset();
    gBtlPlayValue = 0;
    gDebugFlags &= ~DEBUG_FLAG_CLEAR_ON_RESET;
}

void ClearFieldResume() { gGameState.fieldResume = 0; }
void RequestFieldResume() { gGameState.fieldResume = 1; }

void SeedGameRandom() {
    // A field resume keeps the stored seed, so the same random sequence runs again; otherwise a
    // new seed is drawn and stored.
    if (!gGameState.fieldResume) gGameState.randomSeed = GetRandom();
    SeedRandom(gGameState.randomSeed);
}

void UpdatePlayTime() {
    // Adds one every 60 frames, about a second, and stops at PLAY_TIME_MAX.
    if (gFrameCounter % 60 == 0 && gGameState.playTime < PLAY_TIME_MAX) gGameState.playTime++;
}

void SetupKeldanNewGame() {
    gGameState.progression.friendFlags = 3;
    InitKeldanDecks();
    gGameState.flags &= ~GAME_FLAG_DORRAN;
    for (u32 flag = 17; flag <= 22; flag++) SetPipwickFlag(flag);
    InitStartFloor(0, 10);
}

void SetupDorranNewGame() {
    InitStartFloor(0, 0);
    gGameState.progression.tutorialFlags = 0xE7FF;
    gGameState.progression.friendFlags = 0x0080;
    InitDorranDeckForWorld(0);
    gGameState.flags |= GAME_FLAG_DORRAN | GAME_FLAG_DARK_POINTS_LOCKED;
    for (u32 flag : {0, 21, 237, 17, 22, 239, 243}) SetPipwickFlag(flag);
}
