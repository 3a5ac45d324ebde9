#pragma once
// Entry points of neighbouring subsystems that the runtime core calls, with
// do-nothing stand-ins (neighbours_standin.cpp) until their own code lands.
// Each owner removes its section here and in the .cpp when it does.
#include "gba/types.h"


// Link play.
extern u32 gSioStatus;
extern u32 gSioPlayerId;
u32 SioLinkUpdate();
void SioVBlankUpdate();
void SioLinkClose();

