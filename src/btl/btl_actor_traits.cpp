// What each humanoid actor does its own way in the shared frame
// (btl_actor_common.h), side by side, one actor a row. The columns are
// BtlActorTraits's: trace and log names, resistances flag, poison period; then
// poison spares stopped, regeneration pauses while stopped, knock-back depth
// rounds up, walk depth rounds down, edges bounce, versus camera leads, more
// battles on the second ground-song row.
#include "btl/btl_dorran.h"
#include "btl/btl_keldan.h"

extern const BtlActorTraits gBtlKeldanTraits = {
    "keldan", "player", BTL_KELDAN_FLAG_UC_STATUS, 20, true, true, false, false, true, true, true};
extern const BtlActorTraits gBtlDorranTraits = {
    "dorran", "second actor", BTL_DORRAN_FLAG_UC_STATUS, 180, false, false, true, true, false, false, false};
