// The automatic player's rows per boss. In a humanoid's battle, who plays
// cards as often as the player does (not a lesson, nor where the acid gauge
// shows): with no card of the other side in play and his body not near,
// three cards are put aside (L and R together); the full stock is played (L
// and R again) to break a card of the other side that no card of the ring
// beats. A stock breaks unless its sum is above 0 and below the card's value,
// so it breaks a 0 card too. With only the reload card left the stock is
// played (its cards would stay out of the reload). Where a boss's battle
// holds bodies no hit lands on, the body aimed at is the nearest that can be hit.
#include "frame/bot.h"

namespace PortBot {

uint16_t Toward(int dx, int dy, int deadZone) {
    const uint16_t x = dx > deadZone ? PORT_BOT_KEY_RIGHT : dx < -deadZone ? PORT_BOT_KEY_LEFT : 0;
    const uint16_t y = dy > deadZone ? PORT_BOT_KEY_DOWN : dy < -deadZone ? PORT_BOT_KEY_UP : 0;
    return uint16_t(x | y);
}

namespace {

// Farther than this in either axis, a body is no danger while cards are stocked.
constexpr int kStockRoom = 64;
// The chord is pressed on two frames of each period, after the last one's pose.
constexpr uint32_t kChordPeriod = 50, kChordFrames = 2;
constexpr int kStockFull = 3;
// Each stock played loses its first card for the battle: below this many
// cards in the deck no card is put aside (a deck worn down to its cure cards
// no longer fights).
constexpr int kStockDeckFloor = 12;

int Abs(int v) { return v < 0 ? -v : v; }

bool BeatsCard(int mine, int theirs) { return mine == 0 || (mine > 0 && mine >= theirs && theirs != 0); }
bool StockBeats(int stock, int theirs) { return stock == 0 || stock >= theirs; }

bool BossFight(const PortBotBattle& v) { return v.hasActor && v.boss && v.humanoid && !v.tutorial && !v.gauge; }
bool RingBeats(const PortBotBattle& v) {
    return (v.ringCard == PORT_BOT_RING_CARD && BeatsCard(v.ringValue, v.enemyValue)) ||
           (v.nextValue >= 0 && BeatsCard(v.nextValue, v.enemyValue)) ||
           (v.prevValue >= 0 && BeatsCard(v.prevValue, v.enemyValue));
}
// A living body to fight, none of it near.
bool BodyFar(const PortBotBattle& v) { return v.hasTarget && (Abs(v.dx) >= kStockRoom || Abs(v.dy) >= kStockRoom); }

struct StockRow {
    const char* what;
    bool (*when)(const PortBotBattle& v);
};

constexpr StockRow kStockRows[] = {
    {"the full stock breaks the card no ring card beats",
     [](const PortBotBattle& v) {
         return v.enemyCard && v.stockCount == kStockFull && !RingBeats(v) && StockBeats(v.stockValue, v.enemyValue);
     }},
    {"the stock played once only the reload card is left",
     [](const PortBotBattle& v) {
         return !v.enemyCard && v.stockCount > 0 && v.ringCard == PORT_BOT_RING_RELOAD && v.ringOthers == 0;
     }},
    {"a card put aside while nothing is in play, nobody is near and the deck holds enough",
     [](const PortBotBattle& v) {
         return !v.enemyCard && v.stockCount < kStockFull && v.ringCard == PORT_BOT_RING_CARD && v.ringOthers > 0 &&
                v.deckCards >= kStockDeckFloor && BodyFar(v);
     }},
};

struct AimRow {
    int battle;
    const char* why;
};
constexpr AimRow kAimRows[] = {
    {153, "the dragon's fires on the floor cannot be hit"},
};

// The dragon's battle: its head is the body that takes the blows. With the
// player past 128 px across it rears up out of reach, so a person fights it
// from just short of that line (the resting head, at 172 px, is in the
// sword's reach from there), lined up with the head in depth, facing it.
constexpr int kDragonBattle = 153;
constexpr int kDragonStandX = 112, kDragonStandSlack = 8;
constexpr int kDragonLineDy = 10;

bool AtDragonStand(const PortBotBattle& v) {
    return Abs(v.actorX - kDragonStandX) <= kDragonStandSlack && Abs(v.mainDy) <= kDragonLineDy;
}
// A tap toward the head every 16 frames keeps the player turned to it (two
// taps within 13 frames would be a dodge).
uint16_t FaceRight(uint32_t frame) { return frame % 16 == 7 ? PORT_BOT_KEY_RIGHT : 0; }

struct FightRow {
    int battle;
    const char* what;
    bool (*when)(const PortBotBattle& v);
    uint16_t (*keys)(uint32_t frame, const PortBotBattle& v);
};
constexpr FightRow kFightRows[] = {
    {kDragonBattle, "at the spot the dragon's head is reached from: swung at",
     [](const PortBotBattle& v) { return v.hasMain && AtDragonStand(v); },
     [](uint32_t frame, const PortBotBattle&) {
         return uint16_t((frame % 8 < 3 ? PORT_BOT_KEY_A : 0) | FaceRight(frame));
     }},
    {kDragonBattle, "to the spot the dragon's head is reached from, short of its near line",
     [](const PortBotBattle& v) { return v.hasMain != 0; },
     [](uint32_t frame, const PortBotBattle& v) {
         // Once there, only a step outside the slack walks again.
         const uint16_t walk = Toward(kDragonStandX - v.actorX, v.mainDy, 2);
         return walk ? walk : FaceRight(frame);
     }},
};

// Its card that no ring card beats starts its attack at once; the bite's
// first blow comes 30 frames later. LEFT tapped every 3 frames from 20 frames
// into the card (each tap within 13 frames of the last) dodges as soon as the
// player can: it slides to the arena's left edge, out of the bite's and the
// breath's reach, untouched by any blow while it slides.
constexpr int kDodgeFrom = 20, kDodgeTo = 34, kDodgeTapEvery = 3, kDodgeQuiet = 2;
// Near the arena's left edge its card mostly brings the quake, whose slams
// shake all the floor but not the air: they come 12, 51 or 54 frames into the
// card, so B is held from 4 and from 44 frames in, 12 frames each.
constexpr int kQuakeBand = 56;
constexpr int kLeapAt[] = {4, 44};
constexpr int kLeapHold = 12;
bool TheirCardUnbeaten(const PortBotBattle& v) { return v.enemyCard && !RingBeats(v); }
bool Leaping(int age) {
    for (int at : kLeapAt)
        if (age >= at && age < at + kLeapHold) return true;
    return false;
}
constexpr FightRow kDodgeRows[] = {
    {kDragonBattle, "the dragon's card no ring card beats, by the left edge: its slams jumped over",
     [](const PortBotBattle& v) {
         return TheirCardUnbeaten(v) && v.actorX <= kQuakeBand && v.enemyCardFrames < kLeapAt[1] + kLeapHold;
     },
     [](uint32_t, const PortBotBattle& v) { return uint16_t(Leaping(v.enemyCardFrames) ? PORT_BOT_KEY_B : 0); }},
    {kDragonBattle, "the dragon's card no ring card beats: dodged away before its blow",
     [](const PortBotBattle& v) {
         return TheirCardUnbeaten(v) && v.enemyCardFrames >= kDodgeFrom - kDodgeQuiet && v.enemyCardFrames <= kDodgeTo;
     },
     [](uint32_t, const PortBotBattle& v) {
         const int t = v.enemyCardFrames - kDodgeFrom;
         return uint16_t(t >= 0 && t % kDodgeTapEvery == 0 ? PORT_BOT_KEY_LEFT : 0);
     }},
};

// The final boss's card that no ring card beats starts a blow that lands a
// fixed time into it: while a scythe of his lives, the scythe's dive, which
// lands beside the player tracking him and slashes about 103 frames in;
// his first orbiting shot about 146 frames in; his petals about 174 frames
// in. A side tapped twice (every 3 frames from 11 frames before the blow,
// away from the nearest body, the scythe come down beside him) slides the
// player off, untouched while he slides.
constexpr int kFinalBossBattle = 156;
constexpr int kBlowAt[] = {103, 146, 174};
constexpr int kSlideLead = 11, kSlideTail = 1;
int SlideTap(int frames) {
    for (int at : kBlowAt) {
        const int t = frames - (at - kSlideLead);
        if (t >= -kDodgeQuiet && t <= kSlideLead + kSlideTail) return t;
    }
    return -kDodgeQuiet - 1;
}
constexpr FightRow kSlideDodgeRows[] = {
    {kFinalBossBattle, "the final boss's card no ring card beats: slid away before each of its blows",
     [](const PortBotBattle& v) {
         return TheirCardUnbeaten(v) && v.hasTarget && SlideTap(v.enemyCardFrames) >= -kDodgeQuiet;
     },
     [](uint32_t, const PortBotBattle& v) {
         const int t = SlideTap(v.enemyCardFrames);
         if (t < 0 || t % kDodgeTapEvery != 0) return uint16_t(0);
         return uint16_t(v.dx > 0 ? PORT_BOT_KEY_LEFT : PORT_BOT_KEY_RIGHT);
     }},
};

// The three-body boss's summon: its bodies stand in the way of the card it
// drops, which comes only once none is left before the circle closes. A
// person leaves the head and the hand and fights them, the nearest first.
// A swing goes at the nearest body that can be hit ahead, so he stands on
// its side away from the boss's body, close across and lined up with it in
// depth (a swing reaches little there), facing it: the cursor on it. Each
// blow knocks it back, so it is walked after. The boss's card is broken when
// the ring beats it, and otherwise not sat out: the summon does not wait.
constexpr int kThreeBodyBattle = 154;
// With the cursor on it a swing's lunge goes at it from this far in depth.
constexpr int kLockedDy = 16;
constexpr int kMinionReachX = 34, kMinionStandX = 22, kMinionLineDy = 5, kMinionRoundDy = 16;
// +1: stood on its right, facing left; -1 on its left.
int MinionSide(const PortBotBattle& v) { return v.hasBig && v.bigDx < v.minionDx ? 1 : -1; }
bool OnMinionSide(const PortBotBattle& v) {
    const int across = -MinionSide(v) * v.minionDx;
    return across > 0 && across <= kMinionReachX;
}
bool MinionInReach(const PortBotBattle& v) { return OnMinionSide(v) && Abs(v.minionDy) <= kMinionLineDy; }
uint16_t TowardMinion(const PortBotBattle& v) {
    return uint16_t(v.minionDx < 0 ? PORT_BOT_KEY_LEFT : PORT_BOT_KEY_RIGHT);
}
// Its hand, down on the floor, stops a walk across: it is jumped over.
constexpr int kHandBlockDy = 24;
bool Blocked(const PortBotBattle& v, int toDx) {
    for (int i = 0; i < v.platformCount; i++) {
        const int dx = v.platformDx[i];
        if (Abs(v.platformDy[i]) < kHandBlockDy && (toDx > 0 ? dx > 0 && dx < toDx : dx < 0 && dx > toDx)) return true;
    }
    return false;
}
constexpr FightRow kSummonRows[] = {
    {kThreeBodyBattle, "a body the summon brought, the ring on the reload card with cards beside: turned to one",
     [](const PortBotBattle& v) {
         return v.hasMinion && v.ringCard == PORT_BOT_RING_RELOAD && (v.nextValue >= 0 || v.prevValue >= 0);
     },
     [](uint32_t frame, const PortBotBattle& v) {
         if (frame % 8 >= 3) return uint16_t(0);
         return uint16_t(v.nextValue >= 0 ? PORT_BOT_KEY_L : PORT_BOT_KEY_R);
     }},
    {kThreeBodyBattle, "a body the summon brought, the cursor on it and near: struck",
     [](const PortBotBattle& v) {
         return v.hasMinion && v.lockedOnMinion && Abs(v.minionDx) <= kMinionReachX && Abs(v.minionDy) <= kLockedDy;
     },
     [](uint32_t frame, const PortBotBattle& v) {
         return uint16_t(Toward(0, v.minionDy, 2) | (frame % 8 < 3 ? PORT_BOT_KEY_A : 0));
     }},
    {kThreeBodyBattle, "a body the summon brought, in reach, the cursor elsewhere: turned to it",
     [](const PortBotBattle& v) { return v.hasMinion && MinionInReach(v); },
     [](uint32_t frame, const PortBotBattle& v) {
         return uint16_t(Toward(0, v.minionDy, 2) | (frame % 16 < 3 ? TowardMinion(v) : 0));
     }},
    {kThreeBodyBattle, "a body the summon brought: walked to its side away from the boss, lined up in depth",
     [](const PortBotBattle& v) { return v.hasMinion != 0; },
     [](uint32_t frame, const PortBotBattle& v) {
         const int side = MinionSide(v);
         const int standDx = v.minionDx + side * kMinionStandX;
         // On its other side and close, around it in depth: its body blocks the way.
         const bool round = -side * v.minionDx <= 0 && Abs(v.minionDx) < kMinionStandX + 8;
         const int dy = round ? v.minionDy + (v.minionDy > 0 ? -kMinionRoundDy : kMinionRoundDy) : v.minionDy;
         uint16_t keys = Toward(standDx, dy, 2);
         if (Blocked(v, standDx) && frame % kJumpCycle < kJumpHold) keys |= PORT_BOT_KEY_B;
         return keys;
     }},
};

// The platform his card calls up carries a body standing on it to his head:
// a person walks under it and jumps on (B held), steers onto it in the air,
// and rides it, swinging and turned to the head.
constexpr int kLiftJumpX = 40, kLiftJumpY = 12;
constexpr FightRow kLiftRows[] = {
    {kThreeBodyBattle, "on the platform he called up: carried to his head, swinging",
     [](const PortBotBattle& v) { return v.hasLift && v.onPlatform; },
     [](uint32_t frame, const PortBotBattle&) {
         return uint16_t((frame % 8 < 3 ? PORT_BOT_KEY_A : 0) | (frame % 16 == 7 ? PORT_BOT_KEY_RIGHT : 0));
     }},
    {kThreeBodyBattle, "in the air by the platform he called up: steered onto it",
     [](const PortBotBattle& v) { return v.hasLift && v.airborne; },
     [](uint32_t, const PortBotBattle& v) { return Toward(v.liftDx, v.liftDy, 2); }},
    {kThreeBodyBattle, "the platform he called up: walked under and jumped onto",
     [](const PortBotBattle& v) { return v.hasLift != 0; },
     [](uint32_t frame, const PortBotBattle& v) {
         uint16_t keys = Toward(v.liftDx, v.liftDy, 2);
         if (Abs(v.liftDx) <= kLiftJumpX && Abs(v.liftDy) <= kLiftJumpY && frame % kJumpCycle < kJumpHold)
             keys |= PORT_BOT_KEY_B;
         return keys;
     }},
};

const FightRow* DodgeRowFor(const PortBotBattle& v) {
    if (!v.hasActor || v.tutorial) return nullptr;
    for (const FightRow& row : kDodgeRows)
        if (row.battle == v.battleId && row.when(v)) return &row;
    for (const FightRow& row : kSlideDodgeRows)
        if (row.battle == v.battleId && row.when(v)) return &row;
    // A card the ring beats is broken first; one it does not is no reason to
    // let the summoned bodies stand.
    if (v.enemyCard && RingBeats(v)) return nullptr;
    // With only the reload card left no swing comes: it is charged first.
    if (v.ringCard == PORT_BOT_RING_RELOAD && v.ringOthers == 0) return nullptr;
    for (const FightRow& row : kSummonRows)
        if (row.battle == v.battleId && row.when(v)) return &row;
    for (const FightRow& row : kLiftRows)
        if (row.battle == v.battleId && row.when(v)) return &row;
    return nullptr;
}

const FightRow* FightRowFor(const PortBotBattle& v) {
    if (!v.hasActor || !v.hasTarget) return nullptr;
    for (const FightRow& row : kFightRows)
        if (row.battle == v.battleId && row.when(v)) return &row;
    return nullptr;
}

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

}  // namespace

const char* BossFightRule(const PortBotBattle& v) {
    const FightRow* row = FightRowFor(v);
    return row ? row->what : nullptr;
}

uint16_t BossFightKeys(uint32_t frame, const PortBotBattle& v) {
    const FightRow* row = FightRowFor(v);
    return row ? row->keys(frame, v) : 0;
}

const char* BossDodgeRule(const PortBotBattle& v) {
    const FightRow* row = DodgeRowFor(v);
    return row ? row->what : nullptr;
}

bool BossDodgeKeys(uint32_t frame, const PortBotBattle& v, uint16_t* keys) {
    const FightRow* row = DodgeRowFor(v);
    if (!row) return false;
    *keys = row->keys(frame, v);
    // Walking and turning among the summoned bodies must not dodge.
    if (row->battle == kThreeBodyBattle) *keys = pit::NoDoubleTap(frame, *keys);
    return true;
}

const char* BossPitRule(const PortBotBattle& v) {
    const pit::Row* row = pit::RowFor(v);
    return row ? row->what : nullptr;
}

const char* BossAimRule(const PortBotBattle& v) {
    for (const AimRow& row : kAimRows)
        if (row.battle == v.battleId && v.hasHittable) return row.why;
    return nullptr;
}

PortBotBattle BossAim(const PortBotBattle& v) {
    PortBotBattle aimed = v;
    if (BossAimRule(v)) aimed.dx = v.hittableDx, aimed.dy = v.hittableDy, aimed.rise = v.hittableRise;
    return aimed;
}

const char* BossStockRule(const PortBotBattle& v) {
    if (!BossFight(v)) return nullptr;
    for (const StockRow& row : kStockRows)
        if (row.when(v)) return row.what;
    return nullptr;
}

bool BossBattleKeys(uint32_t frame, const PortBotBattle& v, uint16_t* keys) {
    if (const pit::Row* row = pit::RowFor(v)) {
        if (!row->keys) return false;
        *keys = pit::NoDoubleTap(frame, row->keys(frame, v));
        return true;
    }
    if (!BossStockRule(v)) return false;
    *keys = frame % kChordPeriod < kChordFrames ? uint16_t(PORT_BOT_KEY_L | PORT_BOT_KEY_R) : uint16_t(0);
    return true;
}

}  // namespace PortBot
