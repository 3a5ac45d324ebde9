// The battle's level-up counter for the tests of the game state; the battle
// core's own definition takes precedence once it is linked.
#include "gamestate_fixture.h"

u8 gTestPendingLevelUps;
bool gTestInBattle;
__attribute__((weak)) u8* BtlPendingLevelUps() { return gTestInBattle ? &gTestPendingLevelUps : nullptr; }
