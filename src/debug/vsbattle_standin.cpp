// Stand-in for the link battle: the versus arena that the battle launcher's
// reset writes. The link battle's own definitions replace these weak ones
// when it lands.
#include "debug/chkbtl.h"

__attribute__((weak)) u16 gVsBattleHalfWidth;
__attribute__((weak)) u16 gVsBattleMinY;
__attribute__((weak)) u16 gVsBattleMaxY;
