// Weak stand-ins for what the picture-book world asks of parts not built yet:
// the wagon stands at its rest place (lower once sunk).
#include "brm/brm_map.h"

#define WEAK __attribute__((weak))

WEAK void GetBrmWagonPos(s32* x, s32* y) {
    *x = 0x2AE00;
    *y = IsBrmEventDone(BRM_EVENT_WAGON) ? 0x18300 : 0x17700;
}


// The field's entrance hall and the friends' talk registry.
#include "brm/brm_mode.h"
#include "mode_table.h"

WEAK void InitBrambleInteractions() {}
WEAK void FreeBrambleInteractions() {}
// Nobody to talk to: every swipe is a swipe.
WEAK u16 FindBrambleInteractionMessage() { return BRM_MESSAGE_NONE; }

// The friends' stump ring, the bee swarm and the wagon's depth keys.
#include "brm/brm_bramble.h"
WEAK void UpdateBrambleStumpCircle(BrambleWork*) {}
WEAK void ResetBrambleStumpCount(BrambleWork*) {}
WEAK bool AreAllBrmBeesOut() { return false; }
WEAK u16 GetBrmWagonPriority() { s32 x, y; GetBrmWagonPos(&x, &y); return u16(-4 * ((y >> 8) + 3) - 4100); }
WEAK u16 GetBrmWagonPriority2() { return u16(GetBrmWagonPriority() - 5); }
