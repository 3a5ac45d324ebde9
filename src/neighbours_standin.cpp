// Stand-ins for neighbouring subsystems (see neighbours_standin.h).
#include "neighbours_standin.h"


u32 gSioStatus;
u32 gSioPlayerId;
u32 SioLinkUpdate() { return gSioStatus; }
void SioVBlankUpdate() {}
void SioLinkClose() {}

