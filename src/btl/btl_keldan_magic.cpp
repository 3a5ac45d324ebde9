// The player actor's spells, items, friends and summons.
#include "btl/btl_keldan.h"

static bool IsMagicState(u32 s) {
    return (s >= BTL_KELDAN_STATE_FIRE && s <= BTL_KELDAN_STATE_ITEM) || s == BTL_KELDAN_STATE_SUMMON ||
           (s >= BTL_KELDAN_STATE_SUMMON_TAKEOFF && s <= BTL_KELDAN_STATE_SUMMON_RETURN_LAND) ||
           s == BTL_KELDAN_STATE_AERO;
}

u8 RunBtlKeldanMagicState(BtlKeldanWork* work, const KeldanKeys*) {
    if (!IsMagicState(work->state)) return 0;
    SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
    return 1;
}
