// The automatic player's rows for bosses whose arena asks for moves of its
// own: the pit-lurker's platforms over a floor that hurts, the dark
// humanoid's wave along the floor, and the stand-off before the humanoid
// who guards against card play. The other bosses' rows are in bosses.cpp.
#include "bot/bot.h"

#include <cstdint>

#include "port/port.h"

namespace PortBot {

namespace {

// The pit's rows: its floor hurts whoever stands on it, so a person keeps to
// the platforms circling over it, jumps back onto one when on the floor,
// hops to the one the circle brings nearer the boss, and strikes the boss
// from the platform once it stands in reach. The boss's card starts its
// attack (a slam comes down on the row the player stands in some 70 frames
// later): unless a ring card breaks it, a person hops to the platform
// farthest from the boss and waits there, no card spent, for the opening
// after it.
namespace pit {

// A platform this near is the one stood on.
constexpr int kOnX = 28, kOnY = 16;
// A hop reaches a platform this far away.
constexpr int kHopX = 72, kHopY = 48;
// Another platform is hopped to once it is this much nearer the boss.
constexpr int kHopGain = 12;
// The boss within this reach is struck (a swing reaches it from the platform).
constexpr int kStrikeX = 60, kStrikeY = 23;
// On the platform the player stands this far toward the boss from its middle.
constexpr int kLean = 10;
// A card of the boss is dodged while he stands this near across.
constexpr int kDangerX = 100;
// An evading hop is taken to a platform this much farther from the boss.
constexpr int kEvadeGain = 24;
// On a platform a side key is pressed only in the first frames of each
// period: two presses of a side within 13 frames would dodge off it.
constexpr uint32_t kSidePeriod = 16, kSideFrames = 6;

int ToBoss(const PortBotBattle& v, int i) { return Abs(v.dx - v.platformDx[i]) + Abs(v.dy - v.platformDy[i]); }

// The platform stood on (the nearest, standing on one), or -1.
int Mine(const PortBotBattle& v) {
    int mine = -1;
    for (int i = 0; i < v.platformCount; i++) {
        const int d = Abs(v.platformDx[i]) + Abs(v.platformDy[i]);
        if ((v.onPlatform || (Abs(v.platformDx[i]) <= kOnX && Abs(v.platformDy[i]) <= kOnY)) &&
            (mine < 0 || d < Abs(v.platformDx[mine]) + Abs(v.platformDy[mine])))
            mine = i;
    }
    return mine;
}

// The platform to be on: of those a hop reaches, the nearest the boss; with
// none in reach, the nearest.
int Goal(const PortBotBattle& v) {
    int best = -1, nearest = -1;
    for (int i = 0; i < v.platformCount; i++) {
        const int d = Abs(v.platformDx[i]) + Abs(v.platformDy[i]);
        if (nearest < 0 || d < Abs(v.platformDx[nearest]) + Abs(v.platformDy[nearest])) nearest = i;
        if (Abs(v.platformDx[i]) > kHopX || Abs(v.platformDy[i]) > kHopY) continue;
        if (best < 0 || ToBoss(v, i) < ToBoss(v, best)) best = i;
    }
    return best >= 0 ? best : nearest;
}

// Of the platforms a hop reaches, the farthest from the boss, or -1.
int Far(const PortBotBattle& v) {
    int best = -1;
    for (int i = 0; i < v.platformCount; i++) {
        if (Abs(v.platformDx[i]) > kHopX || Abs(v.platformDy[i]) > kHopY) continue;
        if (best < 0 || ToBoss(v, i) > ToBoss(v, best)) best = i;
    }
    return best;
}

bool Pit(const PortBotBattle& v) { return v.hasActor && v.floorHurts && v.platformCount > 0 && !v.tutorial; }
bool Reaches(const PortBotBattle& v) { return v.hasTarget && Abs(v.dx) <= kStrikeX && Abs(v.dy) <= kStrikeY; }
// A card of the other side the ring beats: the battle table breaks it.
bool Breakable(const PortBotBattle& v) { return v.enemyCard && RingBeats(v); }
// The boss's card in play, no ring card beats it and he stands near.
bool Evading(const PortBotBattle& v) { return v.enemyCard && !RingBeats(v) && v.hasTarget && Abs(v.dx) < kDangerX; }
// The platform jumped or steered to: the farthest while evading.
int Target(const PortBotBattle& v) {
    const int far = Evading(v) ? Far(v) : -1;
    return far >= 0 ? far : Goal(v);
}
bool EvadeHop(const PortBotBattle& v) {
    const int mine = Mine(v), far = Far(v);
    return v.onPlatform && Evading(v) && mine >= 0 && far >= 0 && ToBoss(v, far) >= ToBoss(v, mine) + kEvadeGain;
}
bool HopGains(const PortBotBattle& v) {
    const int mine = Mine(v), goal = Goal(v);
    return mine >= 0 && goal != mine && ToBoss(v, goal) + kHopGain <= ToBoss(v, mine) && !Reaches(v);
}

uint16_t JumpB(uint32_t frame) { return frame % kJumpCycle < kJumpHold ? PORT_BOT_KEY_B : 0; }
uint16_t JumpToGoal(uint32_t frame, const PortBotBattle& v) {
    const int g = Target(v);
    return uint16_t(Toward(v.platformDx[g], v.platformDy[g], 2) | JumpB(frame));
}
uint16_t SteerToGoal(uint32_t, const PortBotBattle& v) {
    const int g = Target(v);
    return Toward(v.platformDx[g], v.platformDy[g], 2);
}
// Toward a point of the platform stood on, side keys pulsed.
uint16_t OnPlatformTo(uint32_t frame, int dx, int dy, int deadZone) {
    uint16_t keys = Toward(dx, dy, deadZone);
    if (frame % kSidePeriod >= kSideFrames) keys &= uint16_t(~(PORT_BOT_KEY_LEFT | PORT_BOT_KEY_RIGHT));
    return keys;
}
// On the platform, leaning toward the boss; in reach, at its middle (a
// swing's lunge stays on it), swinging and facing him.
uint16_t Ride(uint32_t frame, const PortBotBattle& v) {
    const int m = Mine(v);
    const int lean = v.dx > 0 ? kLean : -kLean;
    if (!Reaches(v)) return OnPlatformTo(frame, v.platformDx[m] + lean, v.platformDy[m], 3);
    uint16_t keys = Toward(0, v.platformDy[m], 6);
    if (v.ringCard == PORT_BOT_RING_RELOAD && v.ringOthers == 0) return uint16_t(keys | PORT_BOT_KEY_A);
    if ((frame & 7) < 3) keys |= PORT_BOT_KEY_A;
    if (frame % kSidePeriod == 0) keys |= v.dx <= 0 ? PORT_BOT_KEY_LEFT : PORT_BOT_KEY_RIGHT;
    return keys;
}

uint16_t WaitAway(uint32_t frame, const PortBotBattle& v) {
    const int m = Mine(v);
    return OnPlatformTo(frame, v.platformDx[m] + (v.dx > 0 ? -kLean : kLean), v.platformDy[m], 3);
}

struct Row {
    const char* what;
    bool (*when)(const PortBotBattle& v);
    uint16_t (*keys)(uint32_t frame, const PortBotBattle& v);
};
constexpr Row kRows[] = {
    {"on the floor that hurts: a platform jumped onto", [](const PortBotBattle& v) { return v.onHurtingFloor != 0; },
     JumpToGoal},
    {"in the air over it: steered onto a platform", [](const PortBotBattle& v) { return v.airborne != 0; },
     SteerToGoal},
    {"on a platform, a card of the other side the ring beats: the battle table breaks it", Breakable, nullptr},
    {"the boss's card no ring card beats: hopped to the platform farthest from him", EvadeHop, JumpToGoal},
    {"the boss's card no ring card beats: waited on the platform's far side, no card spent",
     [](const PortBotBattle& v) { return v.onPlatform && Evading(v) && Mine(v) >= 0; }, WaitAway},
    {"on a platform, another within a hop comes nearer the boss: hopped to", HopGains, JumpToGoal},
    {"on a platform: ridden, striking the boss in reach",
     [](const PortBotBattle& v) { return v.onPlatform && Mine(v) >= 0; }, Ride},
};

// A side pressed again within this many frames of its last press is a
// dodge (off the platform, or into the floor): such a press is left out.
constexpr uint32_t kDodgeTaps = 14;
struct SideTaps {
    bool valid;
    uint32_t frame;
    uint16_t keys;
    bool pressed[2];
    uint32_t pressedAt[2];
};
SideTaps sTaps;

uint16_t NoDoubleTap(uint32_t frame, uint16_t keys) {
    if (!sTaps.valid || frame != sTaps.frame + 1) sTaps = SideTaps{true, frame, 0, {false, false}, {0, 0}};
    constexpr uint16_t kSides[2] = {PORT_BOT_KEY_LEFT, PORT_BOT_KEY_RIGHT};
    for (int i = 0; i < 2; i++) {
        if (!(keys & kSides[i]) || (sTaps.keys & kSides[i])) continue;
        if (sTaps.pressed[i] && frame - sTaps.pressedAt[i] < kDodgeTaps) {
            keys &= uint16_t(~kSides[i]);
            continue;
        }
        sTaps.pressed[i] = true, sTaps.pressedAt[i] = frame;
    }
    sTaps.frame = frame, sTaps.keys = keys;
    return keys;
}

const Row* RowFor(const PortBotBattle& v) {
    if (!Pit(v)) return nullptr;
    for (const Row& row : kRows)
        if (row.when(v)) return &row;
    return nullptr;
}

}  // namespace pit

// The dark humanoid's wave runs along the floor at 7 px a frame from where
// he stood, hurting all in its line within 16 px in depth. A person steps out
// of its line while it is far, and dodges through it (a side tapped twice,
// toward the wave) when the dodge meets it only in the frames no blow lands;
// from beside the opponent gathering it, such a dodge carries the player past
// him before it leaves. Nothing else is pressed while it closes in, so no
// swing holds the player in its way.
namespace wave {

// In line: this near in depth (its reach and the body's half depth).
constexpr int kLine = 24;
// It touches the player this near across (its and the body's half widths),
// running 7 px a frame.
constexpr int kTouch = 22, kSpeed = 7;
// A dodge: the second tap comes this many frames after the first (and its
// keys a frame after they are chosen); it slides 8.5 px a frame at first,
// slowing evenly to a stop over 20 frames, and no blow lands from its fourth
// frame to its last (a frame's slack each side).
constexpr int kTapEvery = 2, kDash = 2176, kDashFrames = 20, kSafeFrom = 5, kSafeTo = 18;
constexpr int kLookAhead = 60;

bool Closing(const PortBotBattle& v) { return v.wave && (v.waveRight ? v.waveDx < 0 : v.waveDx > 0); }
bool InLine(const PortBotBattle& v) { return Abs(v.waveDy) <= kLine; }
bool Coming(const PortBotBattle& v) { return Closing(v) && InLine(v); }

// A dodge toward the wave begun now meets it only while no blow lands (or
// carries the player past the opponent before it leaves him): the two are
// followed frame by frame (1/256 px) until the wave has run past.
bool DodgeClears(const PortBotBattle& v) {
    int player = 0, wave = Abs(v.waveDx) * 256;
    for (int t = 0; t < kLookAhead; t++) {
        const int k = t - kTapEvery - 1;  // the dodge's frame
        if (k >= 0 && k < kDashFrames) player += kDash * (kDashFrames - k) / kDashFrames;
        if (t < v.waveIn) continue;
        wave -= kSpeed * 256;
        if (wave < player - kTouch * 256) return true;
        if (Abs(wave - player) < kTouch * 256 && (k < kSafeFrom || k > kSafeTo)) return false;
    }
    return false;
}
// Frames before the wave would touch a player standing still, and frames a
// walk in depth (1 px a frame once up to speed, 4 frames to get there)
// takes out of its line: away from it, or across it where the arena's edge
// is too near that way (none where neither way has the room).
constexpr int kSpeedUp = 4, kNoWay = 1000;
int FramesToTouch(const PortBotBattle& v) {
    const int gap = Abs(v.waveDx) - kTouch;
    return v.waveIn + (gap > 0 ? gap / kSpeed : 0);
}
bool UpIsAway(const PortBotBattle& v) { return v.waveDy > 0; }
// The walk out of line: up (1), down (-1) or none (0), and its length in px.
int OutWay(const PortBotBattle& v, int* length) {
    const int away = kLine + 1 - Abs(v.waveDy), across = kLine + 1 + Abs(v.waveDy);
    const int awayRoom = UpIsAway(v) ? v.roomUp : v.roomDown, acrossRoom = UpIsAway(v) ? v.roomDown : v.roomUp;
    if (awayRoom >= away) return *length = away, UpIsAway(v) ? 1 : -1;
    if (acrossRoom >= across) return *length = across, UpIsAway(v) ? -1 : 1;
    return *length = 0, 0;
}
int FramesToLeave(const PortBotBattle& v) {
    int length;
    return OutWay(v, &length) ? kSpeedUp + length : kNoWay;
}
uint16_t OutOfLine(const PortBotBattle& v) {
    int length;
    const int way = OutWay(v, &length);
    if (way == 0) return UpIsAway(v) ? PORT_BOT_KEY_UP : PORT_BOT_KEY_DOWN;
    return way > 0 ? PORT_BOT_KEY_UP : PORT_BOT_KEY_DOWN;
}

// A dodge once begun is tapped through, both taps, while the wave still comes.
constexpr uint32_t kTapsFrames = 2 * kTapEvery;
struct Dodging {
    bool on;
    uint32_t from;
};
Dodging sDodging;
uint16_t Dodge(uint32_t frame, const PortBotBattle& v) {
    const uint16_t toward = v.waveDx > 0 ? PORT_BOT_KEY_RIGHT : PORT_BOT_KEY_LEFT;
    const bool tap = sDodging.on && (frame - sDodging.from) % kTapEvery == 0;
    return uint16_t((tap ? toward : 0) | OutOfLine(v));
}

struct Row {
    const char* what;
    bool (*when)(const PortBotBattle& v);
    uint16_t (*keys)(uint32_t frame, const PortBotBattle& v);
};
constexpr Row kRows[] = {
    {"the wave coming in line, with time to walk out of it: stepped out of its line",
     [](const PortBotBattle& v) { return Coming(v) && FramesToTouch(v) >= FramesToLeave(v); },
     [](uint32_t, const PortBotBattle& v) { return OutOfLine(v); }},
    {"the wave coming in line, a dodge toward it clears it: dodged through it",
     [](const PortBotBattle& v) { return Coming(v) && DodgeClears(v); }, Dodge},
    {"the wave coming in line: stepped out of its line", Coming,
     [](uint32_t, const PortBotBattle& v) { return OutOfLine(v); }},
    {"the wave coming, out of its line: stood still", Closing,
     [](uint32_t, const PortBotBattle&) { return uint16_t(0); }},
};
const Row* const kDodgeRow = &kRows[1];

const Row* RowFor(const PortBotBattle& v) {
    if (!v.hasActor || v.tutorial) return nullptr;
    for (const Row& row : kRows)
        if (row.when(v)) return &row;
    return nullptr;
}

// The row for this frame: a dodge begun keeps its row until both taps are in.
const Row* RowAt(uint32_t frame, const PortBotBattle& v) {
    if (!Coming(v)) sDodging.on = false;
    if (sDodging.on && frame - sDodging.from < kTapsFrames) return kDodgeRow;
    const Row* row = RowFor(v);
    sDodging = {row == kDodgeRow, frame};
    return row;
}

}  // namespace wave

// In the battle where the dark humanoid guards, he does so only against the
// player's card action, and a guarded swing leaves the player stuck in its
// recoil for his next blow. A person plays no card at him while he stands
// ready: waits where he plays his cards at a body (64-96 px before him, in
// his line; the stock rows put cards aside there), breaks his card (the
// battle table's rows), and fights him while he reels from the break and
// cannot guard.
namespace standoff {

constexpr int kGuardBattle = 177;
constexpr int kReelFrames = 30;
// Where he plays his cards at a body: 40-120 px before him, lined up within
// 24 px in depth. The player waits in the middle of it.
constexpr int kNearX = 64, kFarX = 96, kLineY = 12;

bool Reeling(const PortBotBattle& v) { return v.brokeFrames >= 0 && v.brokeFrames < kReelFrames; }
bool Awaited(const PortBotBattle& v) {
    return v.hasActor && !v.tutorial && v.battleId == kGuardBattle && v.hasTarget && !v.enemyCard && !Reeling(v);
}
uint16_t Keys(const PortBotBattle& v) {
    const int across = Abs(v.dx) < kNearX ? -v.dx : Abs(v.dx) > kFarX ? v.dx : 0;
    return Toward(across, v.dy, kLineY);
}

}  // namespace standoff

}  // namespace

const char* BossPitRule(const PortBotBattle& v) {
    const pit::Row* row = pit::RowFor(v);
    return row ? row->what : nullptr;
}

int BossPitKeys(uint32_t frame, const PortBotBattle& v, uint16_t* keys) {
    const pit::Row* row = pit::RowFor(v);
    if (!row) return -1;
    if (!row->keys) return 0;
    *keys = pit::NoDoubleTap(frame, row->keys(frame, v));
    return 1;
}

uint16_t NoDoubleTap(uint32_t frame, uint16_t keys) { return pit::NoDoubleTap(frame, keys); }

const char* BossWaveRule(const PortBotBattle& v) {
    const wave::Row* row = wave::RowFor(v);
    return row ? row->what : nullptr;
}

bool BossWaveKeys(uint32_t frame, const PortBotBattle& v, uint16_t* keys) {
    const wave::Row* row = wave::RowAt(frame, v);
    if (!row) return false;
    *keys = row->keys(frame, v);
    return true;
}

const char* BossStandOffRule(const PortBotBattle& v) {
    return standoff::Awaited(v)
               ? "the humanoid who guards stands ready: awaited where he plays his cards, none played at him"
               : nullptr;
}

uint16_t BossStandOffKeys(uint32_t, const PortBotBattle& v) { return standoff::Keys(v); }

}  // namespace PortBot
