// The player actor's sleights and the thrown weapon.
#include "btl/btl_keldan.h"

static bool IsSleightState(u32 s) {
    switch (s) {
        case BTL_KELDAN_STATE_DASH_CHAIN:
        case BTL_KELDAN_STATE_RAID:
        case BTL_KELDAN_STATE_RAID_CATCH: return true;
        default: break;
    }
    return (s >= BTL_KELDAN_STATE_CENTRE_BLAST && s <= BTL_KELDAN_STATE_BIND && s != BTL_KELDAN_STATE_STOPPED);
}

u8 RunBtlKeldanSleightState(BtlKeldanWork* work, const KeldanKeys*) {
    if (!IsSleightState(work->state)) return 0;
    SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
    return 1;
}
