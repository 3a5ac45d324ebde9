#pragma once
// The keys as read once per frame from KEYINPUT (active low). keys.cpp is the
// least the main loop and the soft-reset chord need: held and newly pressed.
#include "gba/types.h"

void UpdateKeyState();
void ResetKeyState();
u16 GetKeysHeld();
u16 GetKeysPressed();
void SioKeyInit();
