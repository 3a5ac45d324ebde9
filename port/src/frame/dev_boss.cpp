// The boss test switches: a cap on the bosses' hit points, frames at which the
// battle's gimmick counts as used.
#include <cctype>
#include <cstdlib>

#include "frame/dev_switches.h"
#include "port/game.h"
#include "port/harness.h"
#include "port/port.h"

// Reads two environment switches, a hit-point cap for bosses and a list of frames, and applies the
// list as frames go by. The strict parsers leave their output untouched when they reject text, so
// a bad value is logged and the defaults stand: -1 and an empty list. Both users reach the values
// through PortBossSwitchesGet.
int PortParseCount(const char* text, int* out) {
    if (!text || !isdigit(static_cast<unsigned char>(*text))) return 0;
    char* end;
    long v = strtol(text, &end, 10);
    if (*end != 0 || v < 0 || v > 0x7FFF) return 0;
    *out = int(v);
    return 1;
}

int PortParseFrameList(const char* text, std::vector<unsigned>* out) {
    std::vector<unsigned> frames;
    const char* p = text;
    while (p && *p) {
        if (!isdigit(static_cast<unsigned char>(*p))) return 0;
        char* end;
        unsigned long f = strtoul(p, &end, 10);
        frames.push_back(unsigned(f));
        if (*end == 0) break;
        if (*end != ',') return 0;
        p = end + 1;
        // A trailing comma is refused: "5,9" gives two frames, "5," gives none.
        if (!*p) return 0;
    }
    if (frames.empty()) return 0;
    *out = frames;
    return 1;
}

static PortBossSwitches ReadBossSwitches() {
    PortBossSwitches s{-1, {}};
    if (const char* v = getenv("TAVRO_BOSS_HP"))
        if (!PortParseCount(v, &s.bossHp)) {
            PortLog("switch: TAVRO_BOSS_HP=%s is not a hit-point count; ignored", v);
            s.bossHp = -1;
        }
    if (const char* v = getenv("TAVRO_GIMMICK"))
        if (!PortParseFrameList(v, &s.gimmickFrames))
            PortLog("switch: TAVRO_GIMMICK=%s is not a list of frames; ignored", v);
    return s;
}

const PortBossSwitches& PortBossSwitchesGet() {
    // The environment is read once, on the first call, so later changes to the variables have no
    // effect.
    static const PortBossSwitches sSwitches = ReadBossSwitches();
    return sSwitches;
}

int PortHarnessBossHpCap() { return PortBossSwitchesGet().bossHp; }

// Run from the frame actions: the gimmick frames of TAVRO_GIMMICK.
void PortBossFrameActions(unsigned frame) {
    // A frame listed twice makes the call twice.
    for (unsigned f : PortBossSwitchesGet().gimmickFrames)
        if (f == frame && gPortGameCalls && gPortGameCalls->battleGimmickUsed) gPortGameCalls->battleGimmickUsed(0);
}
