// Weak stand-ins of the runtime core's clock, switches, random numbers and
// EWRAM heap, and of the battle's level-up counter, for the tests of the
// game state. The owners' definitions take precedence once they are linked.
#include <cstring>

#include "game_state_services.h"
#include "gamestate_fixture.h"

#define WEAK __attribute__((weak))

WEAK u32 gFrameCounter;
WEAK u32 gDebugFlags;
WEAK u32 gLanguage;

static u32 sStandinSeed;
WEAK void SeedRandom(u32 seed) { sStandinSeed = seed; }
WEAK u16 GetRandom() {
    sStandinSeed = sStandinSeed * 20077 + 12345;
    return u16(sStandinSeed & 0x7FFF);
}

// A few fixed blocks are enough for link decks and list passes.
#define STANDIN_BLOCKS 8
#define STANDIN_BLOCK_SIZE 2048
alignas(32) static u8 sBlocks[STANDIN_BLOCKS][STANDIN_BLOCK_SIZE];
static bool sBlockUsed[STANDIN_BLOCKS];

WEAK void* EwramAlloc(u32 size) {
    if (size == 0 || size > STANDIN_BLOCK_SIZE) return nullptr;
    for (int i = 0; i < STANDIN_BLOCKS; i++) {
        if (!sBlockUsed[i]) {
            sBlockUsed[i] = true;
            return sBlocks[i];
        }
    }
    return nullptr;
}

WEAK void EwramFree(void* ptr) {
    for (int i = 0; i < STANDIN_BLOCKS; i++)
        if (ptr == sBlocks[i]) sBlockUsed[i] = false;
}

u8 gTestPendingLevelUps;
bool gTestInBattle;
WEAK u8* BtlPendingLevelUps() { return gTestInBattle ? &gTestPendingLevelUps : nullptr; }

int TestEwramBlocksInUse() {
    int n = 0;
    for (bool used : sBlockUsed) n += used;
    return n;
}
