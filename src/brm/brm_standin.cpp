// Stand-ins for the mini-game calls of world select and the world logos,
// until the mini-game lands: the alternate picture is off unless a test
// sets it, and the mini-game camera does not move. Weak; the owner's
// definitions replace them.
#include "gba/types.h"

#define WEAK __attribute__((weak))

WEAK u8 gBrmAltImageStandin;
WEAK u8 IsBrmAltImageActive() { return gBrmAltImageStandin; }
WEAK void MoveBrmCamera(s32, s32) {}
