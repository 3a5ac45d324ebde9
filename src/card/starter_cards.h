#pragma once
// The starter card set of a new game and the developer card sets.
#include "gba/types.h"

#define STARTER_CARD_COUNT 15

void ObtainStarterCards();
void FillStarterDeck();
void FillDebugCardCollection();
void BuildDebugLockbrandDeck(u8 deck);
void BuildDebugVelmarkKeyDeck(u8 deck);
void BuildDebugMixedDeck(u8 deck);
