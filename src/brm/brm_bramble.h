#pragma once
// Bramble's work record: the fields his target choice and requests use. The
// bear's task adds the rest of his record when it lands.
#include "brm/brm_node.h"
#include "brm/brm_state.h"
#include "btl/btl_collider.h"
#include "gba/ptr.h"
#include "gba/types.h"

enum BrambleAction : s32 {
    BRAMBLE_ACTION_IDLE = 0,
    BRAMBLE_ACTION_WALK = 3,
    BRAMBLE_ACTION_LOOK = 9,
    BRAMBLE_ACTION_BLOCKED = 10,
    BRAMBLE_ACTION_LOOK_AT_HONEYCOMB_DONE = 11,
    BRAMBLE_ACTION_LOOK_AT_HONEYCOMB = 12,
    BRAMBLE_ACTION_TRAP_FALL = 16,
    BRAMBLE_ACTION_STUMP_CLIMB = 20,
    BRAMBLE_ACTION_WAGON_CLIMB = 21,
    BRAMBLE_ACTION_SIT_DOWN = 23,
    BRAMBLE_ACTION_THINK_START = 29,
    BRAMBLE_ACTION_SIT_FOR_HONEY = 32,
    BRAMBLE_ACTION_BALLOON = 38,
    BRAMBLE_ACTION_STRIX_BALLOON = 39,
    BRAMBLE_ACTION_COUNT = 40,
};

struct BrambleWork {
    BrmPos pos;
    s32 action;  // BrambleAction
    u8 angle;
    u8 lookTarget;
    u8 lookAngle;
    u8 lookColumn;
    s32 targetX, targetY;
    Collider collider;
    u16 balloonTimer;
    GbaPtr<BrmNode> targetNode;
    u16 lookTimer;
    u16 callTimer;
    u16 callCount;
    u8 leavingWagon;
    s32 stumpIndex;  // the ring stump he stands on, 4 for none
    u16 stumpCount;  // successive ring advances
};

// The bear's own calls (stand-ins until his task lands).
void SetBrambleAction(BrambleWork* work, s32 action);
void SetBramblePalette(BrambleWork* work, s32 action);  // the action's palette; idle is the normal one
void CreateBrambleBalloon(BrambleWork* work);
