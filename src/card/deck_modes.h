#pragma once
// The three modes around the deck editor.
#include "gba/types.h"
#include "debug_flags.h"
#include "player_progression.h"  // TUTORIAL_FLAG_DORRAN_*
#include "taskpool.h"

#define CARD_MSG_DORRAN_DECK_TUTORIAL 177

enum DorranDeckTutorialState : u8 {
    DORRAN_DECK_TUTORIAL_STATE_SHOW_MESSAGE = 0,
    DORRAN_DECK_TUTORIAL_STATE_WAIT_MESSAGE = 1,
};

extern u8 gDorranDeckTutorialState;

// The deck screen's task while the deck mode runs, else null.
Task* GetDeckMenuTask();
