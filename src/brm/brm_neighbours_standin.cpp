// Weak stand-ins for what the picture-book world asks of parts not built yet:
// the wagon stands at its rest place (lower once sunk).
#include "brm/brm_map.h"

#define WEAK __attribute__((weak))

WEAK void GetBrmWagonPos(s32* x, s32* y) {
    *x = 0x2AE00;
    *y = IsBrmEventDone(BRM_EVENT_WAGON) ? 0x18300 : 0x17700;
}


// The bear's task: the action is only recorded; going idle drops a pending
// request, as his action change does.
#include "brm/brm_bramble.h"

WEAK void SetBrambleAction(BrambleWork* work, s32 action) {
    work->action = action;
    if (action == BRAMBLE_ACTION_IDLE) gBrambleRequest = BRAMBLE_REQUEST_NONE;
}
WEAK void SetBramblePalette(BrambleWork*, s32) {}
WEAK void CreateBrambleBalloon(BrambleWork*) {}

// The field's entrance hall and the friends' talk registry.
#include "brm/brm_mode.h"
#include "mode_table.h"

WEAK void InitBrambleInteractions() {}
WEAK void FreeBrambleInteractions() {}
// Nobody to talk to: every swipe is a swipe.
WEAK u16 FindBrambleInteractionMessage() { return BRM_MESSAGE_NONE; }
WEAK bool IsBrmBeeAfterEventVisible() { return false; }
WEAK void SetBrmBurrowTalkBlocked(u8) {}
