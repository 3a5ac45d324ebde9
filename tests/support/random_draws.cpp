// Counts the game's random draws. The test program wraps GetRandom at link
// time, so only calls from other files are seen (the generator's are).
#include "random_draws.h"

#include "gba/types.h"

static uint32_t sDraws;
static int sCounting;

#define GET_RANDOM "_Z9GetRandomv"
u16 RealGetRandom() __asm__("__real_" GET_RANDOM);
u16 WrapGetRandom() __asm__("__wrap_" GET_RANDOM);
u16 WrapGetRandom() {
    if (sCounting) sDraws++;
    return RealGetRandom();
}

RandomDrawCounter::RandomDrawCounter() {
    sDraws = 0;
    sCounting++;
}
RandomDrawCounter::~RandomDrawCounter() { sCounting--; }
uint32_t RandomDrawCounter::Count() const { return sDraws; }
