// Stand-ins for the card battle's parts that are built later: the side's
// stock-value sprite. Weak, so each owner's definition replaces its entry;
// the owner deletes its section.
#include <cstdint>

#include "btl/btl_work.h"
#include "card/card_battle.h"
#include "card/card_battle_neighbours.h"
#include "card/card_request.h"
#include "engine_math.h"

#define WEAK __attribute__((weak))


// ---- Graphics ----------------------------------------------------------------------

WEAK void LoadCardSideGfx(CardBattleWork*) {}
WEAK void FreeCardSideGfx(CardBattleWork*) {}
WEAK void DrawStockValue(CardBattleWork*) {}
WEAK void ShowKeldanStockValue(CardBattleWork*) {}


