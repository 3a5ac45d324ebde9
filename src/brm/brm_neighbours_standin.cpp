// Weak stand-ins for what the picture-book world asks of parts not built yet.
#include "brm/brm_map.h"

#define WEAK __attribute__((weak))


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


// The bear's questions: he is never in the action asked about; off screen by
// his place.
#include "brm/brm_friends_common.h"
WEAK bool IsBrambleWalkingToTarget() { return false; }
WEAK bool IsBrambleWaitingOnWagon() { return false; }
WEAK bool IsBrambleBeeChaseOver() { return false; }
WEAK bool IsBrambleLookingAtHoneycomb() { return false; }
WEAK bool IsBrambleDescendingWithStrix() { return false; }
WEAK bool IsBrambleOnStrixBalloon() { return false; }
WEAK bool IsBrambleOffScreen() {
    return gBramblePos == nullptr || IsBrmPointOutOfView(gBramblePos->x, gBramblePos->y + gBramblePos->z, 16, 0, 6, 6);
}
