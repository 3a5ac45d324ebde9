// The player in the picture-book world.
#include "brm/brm_keldan.h"

BrmActor gBrmActor;
BrmKeldanWork* gBrmKeldanWork;

BrmNode* GetBrmKeldanNode() { return gBrmKeldanWork ? &gBrmKeldanWork->node : nullptr; }

// The frame a call begins: Bramble counts each one.
bool IsBrmKeldanCallStarting() {
    return gBrmKeldanWork && gBrmKeldanWork->state == BRM_KELDAN_STATE_CALL && gBrmKeldanWork->timer == 0;
}

const BrmPos* GetBrmKeldanPos() { return gBrmKeldanWork ? &gBrmActor.pos : nullptr; }
