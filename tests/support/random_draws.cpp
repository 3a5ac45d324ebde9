// Counts the game's random draws. The test program wraps GetRandom at link
// time, so only calls from other files are seen (the generator's are).
#include "random_draws.h"

#include <utility>

#include "gba/types.h"

static uint32_t sDraws;
static int sCounting;
static std::vector<uint16_t> sScript;
static size_t sScriptAt;

#define GET_RANDOM "_Z9GetRandomv"
u16 RealGetRandom() __asm__("__real_" GET_RANDOM);
u16 WrapGetRandom() __asm__("__wrap_" GET_RANDOM);
u16 WrapGetRandom() {
    if (sCounting) sDraws++;
    if (sScriptAt < sScript.size()) return sScript[sScriptAt++];
    return RealGetRandom();
}

RandomDrawCounter::RandomDrawCounter() {
    sDraws = 0;
    sCounting++;
}
RandomDrawCounter::~RandomDrawCounter() { sCounting--; }
uint32_t RandomDrawCounter::Count() const { return sDraws; }

RandomScript::RandomScript(std::vector<uint16_t> values) {
    sScript = std::move(values);
    sScriptAt = 0;
}
RandomScript::~RandomScript() {
    sScript.clear();
    sScriptAt = 0;
}
size_t RandomScript::Left() const { return sScript.size() - sScriptAt; }
