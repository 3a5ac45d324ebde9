// Stand-in for the status screen's list until the screen lands: no row is
// selected, so its help task shows nothing. Weak; the owner deletes this file.
#include "menu/stock_mes_disp.h"

#define WEAK __attribute__((weak))

WEAK s16 GetStatusSelectedIndex() { return -1; }
WEAK s32 GetStatusListItem(s16) { return STATUS_ITEM_NONE; }
