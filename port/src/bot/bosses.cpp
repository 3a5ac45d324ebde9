// The automatic player's rows per boss. In a humanoid's battle, who plays
// cards as often as the player does (not a lesson, nor where the acid gauge
// shows): with no card of the other side in play and his body not near,
// three cards are put aside (L and R together); the full stock is played (L
// and R again) to break a card of the other side that no card of the ring
// beats. A stock breaks unless its sum is above 0 and below the card's value,
// so it breaks a 0 card too. With only the reload card left the stock is
// played (its cards would stay out of the reload). Where a boss's battle
// holds bodies no hit lands on, the body aimed at is the nearest that can be hit.
#include "bot/bot.h"

#include <cstdint>

#include "port/port.h"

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


bool StockBeats(int stock, int theirs) { return stock == 0 || stock >= theirs; }

bool BossFight(const PortBotBattle& v) { return v.hasActor && v.boss && v.humanoid && !v.tutorial && !v.gauge; }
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
// shake all the floor but not the air: the first comes 16 frames into the
// move, the next (a double quake's second, a heavy one's) 57 to 85 frames in,
// and a jump lands some 37 frames after B: B is held from 4 and from 48
// frames in, 12 frames each.
constexpr int kQuakeBand = 56;
constexpr int kClearOfBites = 24;
constexpr int kLeapAt[] = {4, 48};
constexpr int kLeapHold = 12;
bool TheirCardUnbeaten(const PortBotBattle& v) { return v.enemyCard && !RingBeats(v); }
bool Leaping(int age) {
    for (int at : kLeapAt)
        if (age >= at && age < at + kLeapHold) return true;
    return false;
}
// A person sees which move the dragon's card brings. Its quake's slams
// shake the whole floor and nothing above it: jumped over wherever the
// player stands. Its breath burns the floor from 77 px across to its right
// edge and starts 51 frames into the move: dodged left at once (LEFT tapped
// every 3 frames), then walked on left of it and waited out there.
constexpr int kClearOfBreath = 48, kBreathDodgeFrames = 15;
bool Answers(const PortBotBattle& v, int move) { return v.dragonMove == move && !(v.enemyCard && RingBeats(v)); }
uint16_t AwayFromBreath(uint32_t, const PortBotBattle& v) {
    if (v.actorX <= kClearOfBreath) return 0;
    const int t = v.dragonMoveFrames;
    if (t < kBreathDodgeFrames) return uint16_t(t % kDodgeTapEvery == 0 ? PORT_BOT_KEY_LEFT : 0);
    return PORT_BOT_KEY_LEFT;
}
constexpr FightRow kDodgeRows[] = {
    {kDragonBattle, "the dragon's quake: its slams jumped over",
     [](const PortBotBattle& v) { return Answers(v, PORT_BOT_DRAGON_QUAKE); },
     [](uint32_t, const PortBotBattle& v) { return uint16_t(Leaping(v.dragonMoveFrames) ? PORT_BOT_KEY_B : 0); }},
    {kDragonBattle, "the dragon's fire breath: dodged left of its reach and waited out",
     [](const PortBotBattle& v) { return Answers(v, PORT_BOT_DRAGON_BREATH); }, AwayFromBreath},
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
    // Its bites reach across to 42 px from the left edge and its breath to
    // 77 px, and they go on well after the dodge: a person keeps left of
    // both until its card is over, and only then walks back.
    {kDragonBattle, "the dragon's card no ring card beats: walked out of its bites' reach by the left edge",
     [](const PortBotBattle& v) { return TheirCardUnbeaten(v) && v.actorX > kClearOfBites; },
     [](uint32_t, const PortBotBattle&) { return uint16_t(PORT_BOT_KEY_LEFT); }},
    {kDragonBattle, "the dragon's card no ring card beats: waited by the left edge till it is over",
     [](const PortBotBattle& v) { return TheirCardUnbeaten(v); },
     [](uint32_t, const PortBotBattle&) { return uint16_t(0); }},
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

// The sleight of three weapon cards of one kind adding up to 20-23 blasts
// all round the player, reaching the dragon's head from the spot it is
// fought from wherever the head rests. When the deck holds three such cards,
// a person puts them aside while the dragon holds no card (the first at
// least 6, the first two 13-18, so a third can close the sum), turning the
// ring to a card that fits beside the selected one, and plays the full stock
// from that spot; a stock so high also breaks any card of the dragon's, so
// its card is answered with the stock when one is full.
constexpr StockSums kBlastSums{6, 13, 18, 20, 23};

// The selected card joins the stock: a weapon card of the stock's kind whose value fits.
bool RingJoins(const PortBotBattle& v, const StockSums& s) {
    return v.ringCard == PORT_BOT_RING_CARD && v.ringKind >= 0 && (v.stockCount == 0 || v.ringKind == v.stockKind) &&
           StockFits(v, v.ringValue, s);
}
// A card beside the selected one that would join the stock.
bool BesideFits(const PortBotBattle& v, int value, int kind, const StockSums& s) {
    return value >= 0 && kind >= 0 && (v.stockCount == 0 || kind == v.stockKind) && StockFits(v, value, s);
}

bool BlastFight(const PortBotBattle& v) {
    return v.hasActor && v.battleId == kDragonBattle && v.blastSleight && v.blastDeck && !v.tutorial;
}
bool BlastReady(const PortBotBattle& v) {
    return v.stockCount == kStockFull && v.stockKind >= 0 && v.stockValue >= kBlastSums.low &&
           v.stockValue <= kBlastSums.high;
}
// Between chords only the walk to the spot (no swing would spend a card).
uint16_t ChordWalking(uint32_t frame, const PortBotBattle& v) {
    if (frame % kChordPeriod < kChordFrames) return uint16_t(PORT_BOT_KEY_L | PORT_BOT_KEY_R);
    return v.hasMain ? Toward(kDragonStandX - v.actorX, v.mainDy, 2) : 0;
}
// Against a card in play the stock is played at once (its bite comes some
// 30 frames into the card): L and R together on the card's first two frames
// and again every 6 frames while it is still in play.
uint16_t ChordAtOnce(uint32_t, const PortBotBattle& v) {
    return v.enemyCardFrames % 6 < 2 ? uint16_t(PORT_BOT_KEY_L | PORT_BOT_KEY_R) : uint16_t(0);
}
uint16_t RingTurnTap(uint32_t frame, uint16_t key) { return frame % 8 < 3 ? key : 0; }
constexpr FightRow kBlastRows[] = {
    {kDragonBattle, "the dragon's card in play, the blast's stock full: played, breaking it",
     [](const PortBotBattle& v) { return v.enemyCard && BlastReady(v) && StockBeats(v.stockValue, v.enemyValue); },
     ChordWalking},
    {kDragonBattle, "the stock full, at the spot the head is reached from: played",
     [](const PortBotBattle& v) { return !v.enemyCard && v.stockCount == kStockFull && v.hasMain && AtDragonStand(v); },
     ChordWalking},
    {kDragonBattle, "the dragon holds no card: the selected card put aside for the blast",
     [](const PortBotBattle& v) { return !v.enemyCard && v.stockCount < kStockFull && RingJoins(v, kBlastSums); },
     ChordWalking},
    {kDragonBattle, "the dragon holds no card: the ring turned to a card for the blast (L)",
     [](const PortBotBattle& v) {
         return !v.enemyCard && !RingJoins(v, kBlastSums) && BesideFits(v, v.nextValue, v.nextKind, kBlastSums);
     },
     [](uint32_t frame, const PortBotBattle&) { return RingTurnTap(frame, PORT_BOT_KEY_L); }},
    {kDragonBattle, "the dragon holds no card: the ring turned to a card for the blast (R)",
     [](const PortBotBattle& v) {
         return !v.enemyCard && !RingJoins(v, kBlastSums) && BesideFits(v, v.prevValue, v.prevKind, kBlastSums);
     },
     [](uint32_t frame, const PortBotBattle&) { return RingTurnTap(frame, PORT_BOT_KEY_R); }},
};

// Without the blast a person meets the dragon's cards (0-9) with a stock of
// three weapon cards of one kind adding up to 10-15 (the weapon's sleight,
// once known): a stock breaks a card of 9 or less, 0 too, so it is played at
// once against the dragon's card, and the dragon's attack never comes. A
// card played while the dragon holds none is broken by the card it plays
// next, mostly a higher one, and the player stands stunned in the attack:
// so none is played then; its cards are broken with ring cards that beat
// them (their swings are all the player strikes), and cards are put aside
// for the next stock (any first, the first two 5-12, so a third can close
// the sum); a stock that cannot be closed is played once only the reload
// card is left.
constexpr StockSums kGuardSums{0, 5, 12, 10, 15};

bool GuardFight(const PortBotBattle& v) {
    return v.hasActor && v.battleId == kDragonBattle && !v.tutorial && !BlastFight(v);
}
bool GuardReady(const PortBotBattle& v) { return v.stockCount == kStockFull && v.stockValue >= kGuardSums.low; }
// The fires its breath leaves on the floor burn whoever touches them and
// hold him there for a moment, the moment its next blow lands in. Some sit
// still, some fly at the player in a straight line: a person steps off the
// line of one that comes at him and away from one he stands by.
constexpr int kFireNearX = 30, kFireNearY = 24, kFireRoom = 12;
constexpr int kFireLine = 28, kFireSeen = 96, kFireStill = 64;  // px; 1/256 px a frame
int64_t FireCross(const PortBotBattle& v) {
    return int64_t(v.minionDx) * v.minionVy - int64_t(v.minionDy) * v.minionVx;
}
bool FireComing(const PortBotBattle& v) {
    if (!v.hasMinion || Abs(v.minionVx) + Abs(v.minionVy) <= kFireStill) return false;
    if (Abs(v.minionDx) + Abs(v.minionDy) > kFireSeen) return false;
    const int64_t closing = int64_t(v.minionDx) * v.minionVx + int64_t(v.minionDy) * v.minionVy;
    const int64_t speed2 = int64_t(v.minionVx) * v.minionVx + int64_t(v.minionVy) * v.minionVy;
    const int64_t cross = FireCross(v);
    return closing < 0 && cross * cross < int64_t(kFireLine) * kFireLine * speed2;
}
// Off its line, on the side the player already stands (where the arena has room).
uint16_t OffFireLine(uint32_t, const PortBotBattle& v) {
    const int side = FireCross(v) >= 0 ? 1 : -1;
    int px = -v.minionVy * side, py = v.minionVx * side;
    if ((py < 0 && v.roomUp <= kFireRoom) || (py > 0 && v.roomDown <= kFireRoom)) px = -px, py = -py;
    return Toward(px, py, 32);
}
bool FireBy(const PortBotBattle& v) {
    return v.hasMinion && Abs(v.minionDx) < kFireNearX && Abs(v.minionDy) < kFireNearY;
}
uint16_t AwayFromFire(uint32_t, const PortBotBattle& v) {
    const bool up = v.minionDy > 0 ? v.roomUp > kFireRoom : v.roomDown <= kFireRoom;
    return up ? PORT_BOT_KEY_UP : PORT_BOT_KEY_DOWN;
}
constexpr FightRow kGuardRows[] = {
    {kDragonBattle, "the dragon's card in play, a stock of 10 or more full: played at once, breaking it",
     [](const PortBotBattle& v) { return v.enemyCard && GuardReady(v); }, ChordAtOnce},
    {kDragonBattle, "the dragon holds no card, a fire comes at the player: stepped off its line",
     [](const PortBotBattle& v) { return !v.enemyCard && FireComing(v); }, OffFireLine},
    {kDragonBattle, "the dragon holds no card, a fire by the player: stepped away from it in depth",
     [](const PortBotBattle& v) { return !v.enemyCard && FireBy(v); }, AwayFromFire},
    {kDragonBattle, "a stock that cannot be closed, only the reload card left: played",
     [](const PortBotBattle& v) {
         return !v.enemyCard && v.stockCount > 0 && v.ringCard == PORT_BOT_RING_RELOAD && v.ringOthers == 0;
     },
     ChordWalking},
    {kDragonBattle, "the dragon holds no card: the selected card put aside for a stock of 10-15",
     [](const PortBotBattle& v) { return !v.enemyCard && v.stockCount < kStockFull && RingJoins(v, kGuardSums); },
     ChordWalking},
    {kDragonBattle, "the dragon holds no card: the ring turned to a card for a stock of 10-15 (L)",
     [](const PortBotBattle& v) {
         return !v.enemyCard && v.stockCount < kStockFull && !RingJoins(v, kGuardSums) &&
                BesideFits(v, v.nextValue, v.nextKind, kGuardSums);
     },
     [](uint32_t frame, const PortBotBattle&) { return RingTurnTap(frame, PORT_BOT_KEY_L); }},
    {kDragonBattle, "the dragon holds no card: the ring turned to a card for a stock of 10-15 (R)",
     [](const PortBotBattle& v) {
         return !v.enemyCard && v.stockCount < kStockFull && !RingJoins(v, kGuardSums) &&
                BesideFits(v, v.prevValue, v.prevKind, kGuardSums);
     },
     [](uint32_t frame, const PortBotBattle&) { return RingTurnTap(frame, PORT_BOT_KEY_R); }},
    {kDragonBattle, "the dragon holds no card: no card played into its next one, walked to the spot or waited there",
     [](const PortBotBattle& v) {
         return !v.enemyCard && v.hasMain && !(v.ringCard == PORT_BOT_RING_RELOAD && v.ringOthers == 0);
     },
     [](uint32_t frame, const PortBotBattle& v) {
         const uint16_t walk = Toward(kDragonStandX - v.actorX, v.mainDy, 2);
         return walk && !AtDragonStand(v) ? walk : FaceRight(frame);
     }},
};

const FightRow* BlastRowFor(const PortBotBattle& v) {
    if (GuardFight(v)) {
        for (const FightRow& row : kGuardRows)
            if (row.battle == v.battleId && row.when(v)) return &row;
        return nullptr;
    }
    if (!BlastFight(v)) return nullptr;
    for (const FightRow& row : kBlastRows)
        if (row.battle == v.battleId && row.when(v)) return &row;
    return nullptr;
}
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

// The armour boss. Its leap lands on the spot the player stood on and its
// body's hops shake the floor: the landing hurts whoever stands on the floor
// then, so a person jumps just before it comes down (B held from 12 frames
// before the landing). Its blows cost a level-1 player some 7 of 80 hit
// points, so the cure (50) matters: a person plays it once it would heal in
// full, turning the ring to it when it shows beside the selected card, and
// turns the ring past it while it would heal less.
constexpr int kArmourBattle = 148;
constexpr int kLeapBefore = 12;
constexpr int kCureHeals = 50;
bool ArmourLanding(const PortBotBattle& v) { return v.armourLandIn >= 1 && v.armourLandIn <= kLeapBefore; }
bool CureHealsInFull(const PortBotBattle& v) { return v.maxHp > 0 && v.hp <= v.maxHp - kCureHeals; }
// The cure is played against no card of the other side that it does not beat.
bool CureGoesIn(const PortBotBattle& v, int value) { return !v.enemyCard || BeatsCard(value, v.enemyValue); }
constexpr FightRow kArmourRows[] = {
    {kArmourBattle, "the armour boss comes down on the floor: jumped over its landing", ArmourLanding,
     [](uint32_t, const PortBotBattle&) { return uint16_t(PORT_BOT_KEY_B); }},
    {kArmourBattle, "hit points a cure's worth down, the cure selected: played",
     [](const PortBotBattle& v) {
         return CureHealsInFull(v) && v.ringCard == PORT_BOT_RING_CARD && v.ringCure && CureGoesIn(v, v.ringValue);
     },
     [](uint32_t frame, const PortBotBattle&) { return uint16_t((frame & 1) == 0 ? PORT_BOT_KEY_A : 0); }},
    {kArmourBattle, "hit points a cure's worth down, the cure beside: the ring turned to it (L)",
     [](const PortBotBattle& v) { return CureHealsInFull(v) && v.nextCure && CureGoesIn(v, v.nextValue); },
     [](uint32_t frame, const PortBotBattle&) { return RingTurnTap(frame, PORT_BOT_KEY_L); }},
    {kArmourBattle, "hit points a cure's worth down, the cure beside: the ring turned to it (R)",
     [](const PortBotBattle& v) { return CureHealsInFull(v) && v.prevCure && CureGoesIn(v, v.prevValue); },
     [](uint32_t frame, const PortBotBattle&) { return RingTurnTap(frame, PORT_BOT_KEY_R); }},
    {kArmourBattle, "the cure selected while it would heal less than its worth: the ring turned past it",
     [](const PortBotBattle& v) {
         return !CureHealsInFull(v) && v.maxHp > 0 && !v.enemyCard && v.ringCard == PORT_BOT_RING_CARD && v.ringCure &&
                v.ringOthers > 0;
     },
     [](uint32_t frame, const PortBotBattle&) { return RingTurnTap(frame, PORT_BOT_KEY_L); }},
};

const FightRow* DodgeRowFor(const PortBotBattle& v) {
    if (!v.hasActor || v.tutorial) return nullptr;
    for (const FightRow& row : kArmourRows)
        if (row.battle == v.battleId && row.when(v)) return &row;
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
    // One line each time an armour boss row takes over.
    static const FightRow* sLogged;
    static uint32_t sLoggedFrame;
    if (row->battle == kArmourBattle && (row != sLogged || frame - sLoggedFrame > 1))
        PortLog("bot: frame %u armour boss: %s", unsigned(frame), row->what);
    sLogged = row, sLoggedFrame = frame;
    // Walking and turning among the summoned bodies must not dodge.
    if (row->battle == kThreeBodyBattle) *keys = NoDoubleTap(frame, *keys);
    return true;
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

const char* BossBlastRule(const PortBotBattle& v) {
    const FightRow* row = BlastRowFor(v);
    return row ? row->what : nullptr;
}

bool BossBattleKeys(uint32_t frame, const PortBotBattle& v, uint16_t* keys) {
    if (const int pit = BossPitKeys(frame, v, keys); pit >= 0) return pit == 1;
    if (const FightRow* row = BlastRowFor(v)) {
        *keys = row->keys(frame, v);
        return true;
    }
    if (!BossStockRule(v)) return false;
    *keys = frame % kChordPeriod < kChordFrames ? uint16_t(PORT_BOT_KEY_L | PORT_BOT_KEY_R) : uint16_t(0);
    return true;
}


}  // namespace PortBot
