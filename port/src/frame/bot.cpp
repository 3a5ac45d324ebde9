// The automatic player's battle rules: a fixed cycle of card keys every 480
// frames, and otherwise a walk toward the nearest living body with swings
// when near.
#include "frame/bot.h"

#include <cstdlib>
#include <cstring>

#include "frame/dev_switches.h"
#include "port/harness.h"
#include "port/port.h"

namespace {

enum : uint16_t {
    KEY_A = 0x0001, KEY_B = 0x0002, KEY_SELECT = 0x0004, KEY_RIGHT = 0x0010, KEY_LEFT = 0x0020,
    KEY_UP = 0x0040, KEY_DOWN = 0x0080, KEY_R = 0x0100, KEY_L = 0x0200,
};

uint16_t DirectionKeys(int dx, int dy, int deadZone) {
    uint16_t k = 0;
    if (dx > deadZone) k |= KEY_RIGHT;
    else if (dx < -deadZone) k |= KEY_LEFT;
    if (dy > deadZone) k |= KEY_DOWN;
    else if (dy < -deadZone) k |= KEY_UP;
    return k;
}

// The card keys of the fixed cycle, or 0.
uint16_t CycleKeys(uint32_t frame) {
    const uint32_t t = frame % 480;
    if (t >= 200 && t < 260) return KEY_A;
    if (t >= 262 && t < 266) return KEY_B;
    if (t == 300 || t == 301 || t == 302 || t == 307 || t == 308 || t == 309) return KEY_RIGHT;
    if (t >= 340 && t < 343) return KEY_R;
    if (t >= 360 && t < 363) return KEY_L;
    if (t >= 400 && t < 403 && (frame / 480) % 3 == 0) return KEY_SELECT;
    return 0;
}

int Abs(int v) { return v < 0 ? -v : v; }

void StatusLine(uint32_t frame, const char* mode) {
    static uint32_t sLastLog;
    static bool sLogged;
    if (sLogged && frame - sLastLog < 300) return;
    sLogged = true;
    sLastLog = frame;
    PortBotStatus s{0, 0, 0, 0, 0, -1};
    if (gPortGameCalls && gPortGameCalls->botStatus) gPortGameCalls->botStatus(&s);
    PortLog("bot: frame %u mode %s cards %d floor %u room %u story %u level %u hp %d", unsigned(frame), mode, s.cards,
            s.floor, s.room, s.story, s.level, s.hp);
}

}  // namespace

uint16_t PortBotBattleKeys(uint32_t frame, const PortBotBattle& v) {
    if (!v.hasActor) return frame % 10 < 2 ? KEY_A : 0;
    if (uint16_t k = CycleKeys(frame)) return k;
    if (!v.hasTarget) return frame % 10 < 2 ? KEY_A : 0;
    uint16_t keys = DirectionKeys(v.dx, v.dy, 18);
    if (Abs(v.dx) <= 47 && Abs(v.dy) <= 23) {
        keys &= KEY_UP | KEY_DOWN;
        if ((frame & 7) < 3) keys |= KEY_A;
        if ((frame & 7) == 7) keys |= v.dx <= 0 ? KEY_LEFT : KEY_RIGHT;
        return keys;
    }
    if ((frame / 120) % 4 == 3) keys |= KEY_A;
    return keys;
}

uint16_t PortBotKeys(uint32_t frame) {
    if (PortBossSwitchesGet().bot == 0) return 0;
    const char* mode = PortHarnessModeName();
    StatusLine(frame, mode);
    PortBotBattle view{};
    if (strcmp(mode, "mode_battle") == 0 && gPortGameCalls && gPortGameCalls->botBattle) gPortGameCalls->botBattle(&view);
    if (view.inBattle) return PortBotBattleKeys(frame, view);
    // The hall and room rules are not built: the default pulses.
    return frame % 20 < 2 ? KEY_A : 0;
}
