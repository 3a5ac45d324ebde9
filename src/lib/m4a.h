#pragma once
// The sequenced sound engine's entry points that the rest of the game calls.
#include "gba/types.h"

void m4aSoundInit();
void m4aSoundMain();
void m4aSoundVSync();
void m4aSoundVSyncOn();
void m4aSoundVSyncOff();
void m4aSongNumStart(u16 song);
void m4aSongNumStartOrContinue(u16 song);
void m4aSongNumStop(u16 song);
void m4aMPlayAllStop();
