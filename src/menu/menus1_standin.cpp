// Stand-in for the stock help window until it lands: no window, page 0.
// Weak; the owner deletes this file.
#include "menu/menus1_neighbours.h"

#define WEAK __attribute__((weak))

WEAK u8 GetStockMesDispTextIndex() { return 0; }
