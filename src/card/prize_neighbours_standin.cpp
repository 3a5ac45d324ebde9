// Stand-ins for what the prizes, pickups, roulette and level-up screen call of
// parts built later: the status screens' sleight help window. Weak; each owner deletes its entry.
#include "card/card_battle_neighbours.h"

#define WEAK __attribute__((weak))


WEAK Task* CreateStockMesDispTask(TaskPool*, u16, u16, s16, s16) { return nullptr; }
