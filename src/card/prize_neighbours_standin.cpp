// Stand-ins for what the prizes, pickups, roulette and level-up screen call of
// parts built later: the card name displays, the field's world prizes and the
// status screens' sleight help window. Weak; each owner deletes its entry.
#include "card/card_battle_neighbours.h"

#define WEAK __attribute__((weak))

static u8 StandInEnds(void*, Task*) { return 0; }

WEAK Task* CreateCardNameDisplay(TaskPool*, const void*) { return nullptr; }
WEAK extern const TaskDesc gTaskDescCardName = {"CardName", nullptr, StandInEnds, nullptr, nullptr, 0};
WEAK u8 AreWorldPrizesCollected() { return 0; }
WEAK Task* CreateStockMesDispTask(TaskPool*, u16, u16, s16, s16) { return nullptr; }
