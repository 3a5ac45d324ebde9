// The automatic player's battle rules: the reload charged when no card is
// left to play, a fixed card-key cycle and a walk at the nearest body,
// jumping when it stands on a raised floor; a lesson's stocking; the prize
// cards walked over once nobody is left.
#include "frame/bot.h"

namespace {

// clang-format off
enum : uint16_t {
    KEY_A = PORT_BOT_KEY_A, KEY_B = PORT_BOT_KEY_B, KEY_SELECT = PORT_BOT_KEY_SELECT,
    KEY_RIGHT = PORT_BOT_KEY_RIGHT, KEY_LEFT = PORT_BOT_KEY_LEFT, KEY_UP = PORT_BOT_KEY_UP,
    KEY_DOWN = PORT_BOT_KEY_DOWN, KEY_R = PORT_BOT_KEY_R, KEY_L = PORT_BOT_KEY_L,
};
// clang-format on

// A floor this many pixels higher is jumped at; B is pressed once a cycle
// and held long enough for a full jump.
constexpr int kRaisedFloor = 16;
constexpr uint32_t kJumpCycle = 40, kJumpHold = 24;

int Abs(int v) { return v < 0 ? -v : v; }

// The walking keys toward an offset, each axis outside its dead zone.
uint16_t Toward(int dx, int dy, int deadZone) {
    const uint16_t x = dx > deadZone ? KEY_RIGHT : dx < -deadZone ? KEY_LEFT : 0;
    const uint16_t y = dy > deadZone ? KEY_DOWN : dy < -deadZone ? KEY_UP : 0;
    return uint16_t(x | y);
}

// The reload card alone in the ring (no card left to play): A held to
// charge it, stepping away from a body near by; 0 otherwise, and in a lesson.
constexpr int kChargeRoom = 64;

uint16_t ReloadKeys(const PortBotBattle& v) {
    if (v.tutorial || v.ringCard != PORT_BOT_RING_RELOAD || v.ringOthers > 0) return 0;
    uint16_t keys = KEY_A;
    if (v.hasTarget && Abs(v.dx) < kChargeRoom && Abs(v.dy) < kChargeRoom) keys |= Toward(-v.dx, -v.dy, 0);
    return keys;
}

// The card keys of the fixed cycle, or 0; SELECT only in a lesson, where it
// is taught: elsewhere the enemy-card list it opens holds no card to play
// until the next SELECT.
uint16_t CycleKeys(uint32_t frame, const PortBotBattle& v) {
    const uint32_t t = frame % 480;
    if (t >= 200 && t < 260) return KEY_A;
    if (t >= 262 && t < 266) return KEY_B;
    if (t == 300 || t == 301 || t == 302 || t == 307 || t == 308 || t == 309) return KEY_RIGHT;
    if (t >= 340 && t < 343) return KEY_R;
    if (t >= 360 && t < 363) return KEY_L;
    if (t >= 400 && t < 403 && (frame / 480) % 3 == 0 && v.tutorial) return KEY_SELECT;
    return 0;
}

}  // namespace

uint16_t PortBotBattleKeys(uint32_t frame, const PortBotBattle& v) {
    if (!v.hasActor) return frame % 10 < 2 ? KEY_A : 0;
    // Nobody left standing: the prize cards on the floor are walked over.
    if (v.hasPrize && !v.hasTarget) return Toward(v.prizeDx, v.prizeDy, 2);
    if (uint16_t k = ReloadKeys(v)) return k;
    if (uint16_t k = CycleKeys(frame, v)) return k;
    // In a lesson, standing still, L and R together three times, each after the
    // last one's pose: three cards stocked, or a full stock played.
    if (const uint32_t t = frame % 480; v.tutorial && t >= 40 && t < 190)
        return t % 50 == 40 || t % 50 == 41 ? KEY_L | KEY_R : 0;
    if (!v.hasTarget) return frame % 10 < 2 ? KEY_A : 0;
    uint16_t keys = Toward(v.dx, v.dy, 18);
    if (v.rise >= kRaisedFloor) {
        // A body on a raised floor: walk at it and jump, B held through the rise.
        if (frame % kJumpCycle < kJumpHold) keys |= KEY_B;
        return keys;
    }
    if (Abs(v.dx) <= 47 && Abs(v.dy) <= 23) {
        keys &= KEY_UP | KEY_DOWN;
        if ((frame & 7) < 3) keys |= KEY_A;
        if ((frame & 7) == 7) keys |= v.dx <= 0 ? KEY_LEFT : KEY_RIGHT;
        return keys;
    }
    if ((frame / 120) % 4 == 3) keys |= KEY_A;
    return keys;
}
