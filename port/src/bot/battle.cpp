// The automatic player's battle rules: a table of rows tried in order, the
// first whose test holds giving the keys. A card the other side plays is
// broken with a card that beats it (turning the ring to one beside it), or
// sat out away from its body; the reload is charged when no card is left to
// play; a fixed card-key cycle and a walk at the nearest body, jumping when it
// stands on a raised floor; a lesson's stocking; the prize cards walked over
// once nobody is left (off a raised floor first when one lies on the ground
// under it). Where the acid gauge shows, only defeats count: the
// ring is kept on a card and the cycle's card keys are left out.
#include "bot/bot.h"

namespace {

using PortBot::Abs;
using PortBot::BeatsCard;

using namespace PortBot::Keys;

// A floor this many pixels higher is jumped at; B is pressed once a cycle
// and held long enough for a full jump.
constexpr int kRaisedFloor = 16;
using PortBot::kJumpCycle;
using PortBot::kJumpHold;
// A prize card farther than this to the side, and level with the player
// within the second figure, is jumped toward (a jump steers little in depth).
constexpr int kPrizeJumpFar = 32, kPrizeJumpLevel = 8;
// A prize this far below the player's floor is out of reach from it (a
// card is picked up by a body at most its own 10 px height above it).
constexpr int kPrizeBelowReach = 10;
// Near a body its swings are dodged by walking away, this far.
constexpr int kChargeRoom = 64;
// A shoulder key is tapped for this many frames of each period (a tap counts
// when it is let go).
constexpr uint32_t kTapPeriod = 8, kTapFrames = 3;
// The level-up choice's row that teaches a sleight.
constexpr int kLevelUpSleightRow = 2;
// Hit points come first: a sleight is taken once their maximum is this high.
constexpr int kSleightAfterHp = 215;
// The weapon's sleight: the stock's sum 10-15, the first card and the first
// two leaving a third that fits among the common values (the first card of a
// played stock is lost for the battle); and how near in line a body stands
// for it.
constexpr PortBot::StockSums kSleightSums{3, 7, 12, 10, 15};
constexpr int kSleightReachX = 80, kSleightReachY = 16;


using PortBot::Toward;

struct Ctx {
    uint32_t frame;
    const PortBotBattle& v;
};

uint16_t AwayFromBody(const PortBotBattle& v) {
    if (v.hasTarget && Abs(v.dx) < kChargeRoom && Abs(v.dy) < kChargeRoom) return Toward(-v.dx, -v.dy, 0);
    return 0;
}

bool NoActor(const Ctx& c) { return !c.v.hasActor; }
bool PrizeLeft(const Ctx& c) { return c.v.hasPrize && !c.v.hasTarget; }
// The other side's card in a boss's battle: a person sees its value over the
// body and the values of the ring's three cards. A lesson keeps its own steps.
bool EnemyCard(const Ctx& c) { return c.v.enemyCard && c.v.boss && !c.v.tutorial; }
bool CanBreak(const Ctx& c) {
    return EnemyCard(c) && c.v.ringCard == PORT_BOT_RING_CARD && BeatsCard(c.v.ringValue, c.v.enemyValue);
}
bool NextBreaks(const Ctx& c) { return EnemyCard(c) && c.v.nextValue >= 0 && BeatsCard(c.v.nextValue, c.v.enemyValue); }
bool PrevBreaks(const Ctx& c) { return EnemyCard(c) && c.v.prevValue >= 0 && BeatsCard(c.v.prevValue, c.v.enemyValue); }
// The reload card alone in the ring (no card left to play); not in a lesson.
bool ReloadAlone(const Ctx& c) { return !c.v.tutorial && c.v.ringCard == PORT_BOT_RING_RELOAD && c.v.ringOthers == 0; }
bool LessonStock(const Ctx& c) {
    const uint32_t t = c.frame % 480;
    return c.v.tutorial && t >= 40 && t < 190;
}
// The gauge's battle: the reload card selected while the ring shows cards
// beside it; and a card to play, with nothing else to do but fight.
bool GaugeReloadBeside(const Ctx& c) {
    return c.v.gauge && c.v.ringCard == PORT_BOT_RING_RELOAD && (c.v.nextValue >= 0 || c.v.prevValue >= 0);
}
bool GaugeFight(const Ctx& c) { return c.v.gauge && c.v.hasTarget; }
bool NoTarget(const Ctx& c) { return !c.v.hasTarget; }
bool Raised(const Ctx& c) { return c.v.rise >= kRaisedFloor; }
bool Near(const Ctx& c) { return Abs(c.v.dx) <= 47 && Abs(c.v.dy) <= 23; }
bool Always(const Ctx&) { return true; }
bool BossFights(const Ctx& c) { return PortBot::BossFightRule(c.v) != nullptr; }
uint16_t BossFightKeys(const Ctx& c) { return PortBot::BossFightKeys(c.frame, c.v); }
bool BossStandsOff(const Ctx& c) { return PortBot::BossStandOffRule(c.v) != nullptr; }
uint16_t BossStandOffKeys(const Ctx& c) { return PortBot::BossStandOffKeys(c.frame, c.v); }

uint16_t PulseA(const Ctx& c) { return c.frame % 10 < 2 ? KEY_A : 0; }
// The level-up choice: once the hit points' maximum is high enough, a person
// takes the sleight when one is offered (DOWN to its row, then A); otherwise
// the usual rules answer it (A on the row the cursor starts on).
bool LevelUpSleight(const Ctx& c) {
    return c.v.levelUpRow >= 0 && c.v.levelUpSleight && c.v.levelUpMaxHp >= kSleightAfterHp;
}
uint16_t ToSleightRow(const Ctx& c) {
    if (c.v.levelUpRow != kLevelUpSleightRow) return uint16_t(c.frame % kTapPeriod < kTapFrames ? KEY_DOWN : 0);
    return PulseA(c);
}

// Walked at, jumping now and then while it is far to the side and level
// with the player: a ledge or a body on the way is jumped over.
uint16_t ToPrize(const Ctx& c) {
    uint16_t keys = Toward(c.v.prizeDx, c.v.prizeDy, 2);
    if (Abs(c.v.prizeDx) > kPrizeJumpFar && Abs(c.v.prizeDy) <= kPrizeJumpLevel && c.frame % kJumpCycle < kJumpHold)
        keys |= KEY_B;
    return keys;
}
// A prize on the ground under the raised floor the player stands on (a boss's
// card falls to the ground wherever it lands): a person sees it drawn lower
// down and walks down off that floor toward it, then at it from the ground.
bool PrizeBelow(const Ctx& c) { return PrizeLeft(c) && c.v.prizeRise <= -kPrizeBelowReach; }
uint16_t OffTowardPrize(const Ctx& c) { return uint16_t(Toward(c.v.prizeDx, 0, 2) | KEY_DOWN); }
// A boss's prize up in depth as far as the arena's top edge from the player,
// more than the level figure: it lies where the walk stops short of it (the
// back floor the boss stood on); jumped at as a body on a raised floor is.
bool BossPrizeAtTheTopEdge(const Ctx& c) {
    return PrizeLeft(c) && c.v.boss && c.v.prizeDy < -kPrizeJumpLevel && c.v.prizeDy <= -c.v.roomUp;
}
uint16_t JumpToPrize(const Ctx& c) {
    uint16_t keys = Toward(c.v.prizeDx, c.v.prizeDy, 2);
    if (c.frame % kJumpCycle < kJumpHold) keys |= KEY_B;
    return keys;
}
// A pressed on every other frame, so each press counts.
uint16_t BreakIt(const Ctx& c) { return uint16_t((c.frame & 1) == 0 ? KEY_A : 0); }
uint16_t TurnNext(const Ctx& c) { return uint16_t(c.frame % kTapPeriod < kTapFrames ? KEY_L : 0); }
uint16_t TurnPrev(const Ctx& c) { return uint16_t(c.frame % kTapPeriod < kTapFrames ? KEY_R : 0); }
// No card of the ring beats it: none is spent on it; its body is walked away
// from while near, and at while far, for the swing after its move.
uint16_t SitOut(const Ctx& c) {
    if (uint16_t k = AwayFromBody(c.v)) return k;
    return c.v.hasTarget ? Toward(c.v.dx, c.v.dy, 18) : 0;
}
uint16_t TurnToCard(const Ctx& c) { return c.v.nextValue >= 0 ? TurnNext(c) : TurnPrev(c); }
// Where the acid gauge shows, a player who knows the weapon's sleight stocks
// three of the weapon's cards whose values add up to 10-15 (L and R together)
// and plays them together as that sleight
// once a body stands in line with the player, turned toward it: a person
// reaches groups with it.
bool RingFitsStock(const PortBotBattle& v) {
    return v.ringCard == PORT_BOT_RING_CARD && v.ringAttack && PortBot::StockFits(v, v.ringValue, kSleightSums);
}
bool GaugeStock(const Ctx& c) { return c.v.gauge && c.v.weaponSleight && RingFitsStock(c.v); }
bool GaugeStockReady(const Ctx& c) {
    return c.v.gauge && c.v.stockCount == 3 && c.v.hasTarget && Abs(c.v.dx) <= kSleightReachX &&
           Abs(c.v.dy) <= kSleightReachY;
}
// L and R together, on two frames of each 16.
uint16_t Chord(const Ctx& c) { return c.frame % 16 < 2 ? KEY_L | KEY_R : 0; }
// The chord with a tap toward the body between (16 frames apart: no dodge).
uint16_t ChordFacing(const Ctx& c) {
    const uint32_t t = c.frame % 16;
    const uint16_t face = t >= 4 && t < 8 ? (c.v.dx < 0 ? KEY_LEFT : KEY_RIGHT) : 0;
    return uint16_t(Chord(c) | face);
}

// A held to charge the reload card, stepping away from a body near by.
uint16_t ChargeReload(const Ctx& c) { return uint16_t(KEY_A | AwayFromBody(c.v)); }

// The card keys of the fixed cycle, or 0; SELECT only in a lesson, where it
// is taught: elsewhere the enemy-card list it opens holds no card to play
// until the next SELECT.
uint16_t CycleKeys(const Ctx& c) {
    const uint32_t t = c.frame % 480;
    if (t >= 200 && t < 260) return KEY_A;
    if (t >= 262 && t < 266) return KEY_B;
    if (t == 300 || t == 301 || t == 302 || t == 307 || t == 308 || t == 309) return KEY_RIGHT;
    if (t >= 340 && t < 343) return KEY_R;
    if (t >= 360 && t < 363) return KEY_L;
    if (t >= 400 && t < 403 && (c.frame / 480) % 3 == 0 && c.v.tutorial) return KEY_SELECT;
    return 0;
}
bool InCycle(const Ctx& c) { return CycleKeys(c) != 0; }

// In a lesson, standing still, L and R together three times, each after the
// last one's pose: three cards stocked, or a full stock played.
uint16_t StockKeys(const Ctx& c) {
    const uint32_t t = c.frame % 480;
    return t % 50 == 40 || t % 50 == 41 ? KEY_L | KEY_R : 0;
}
// A body on a raised floor: walk at it and jump, B held through the rise.
uint16_t JumpAt(const Ctx& c) {
    uint16_t keys = Toward(c.v.dx, c.v.dy, 18);
    if (c.frame % kJumpCycle < kJumpHold) keys |= KEY_B;
    return keys;
}
// Near: lined up in depth, swinging, turning toward it now and then.
uint16_t Swing(const Ctx& c) {
    uint16_t keys = Toward(c.v.dx, c.v.dy, 18) & (KEY_UP | KEY_DOWN);
    if ((c.frame & 7) < 3) keys |= KEY_A;
    if ((c.frame & 7) == 7) keys |= c.v.dx <= 0 ? KEY_LEFT : KEY_RIGHT;
    return keys;
}
// The swing turning toward the body only every 16 frames: two taps of a side
// within 13 frames are a dodge, which stops the swings for its length.
uint16_t SwingNoDodge(const Ctx& c) {
    uint16_t keys = Toward(c.v.dx, c.v.dy, 18) & (KEY_UP | KEY_DOWN);
    if ((c.frame & 7) < 3) keys |= KEY_A;
    if ((c.frame & 15) == 7) keys |= c.v.dx <= 0 ? KEY_LEFT : KEY_RIGHT;
    return keys;
}
uint16_t WalkAt(const Ctx& c) {
    uint16_t keys = Toward(c.v.dx, c.v.dy, 18);
    if ((c.frame / 120) % 4 == 3) keys |= KEY_A;
    return keys;
}

// The body rules below the cycle, for a battle without the cycle.
uint16_t FightBody(const Ctx& c) {
    if (Raised(c)) return JumpAt(c);
    return Near(c) ? SwingNoDodge(c) : WalkAt(c);
}

struct Rule {
    bool (*when)(const Ctx&);
    uint16_t (*keys)(const Ctx&);
};
constexpr Rule kRules[] = {
    {LevelUpSleight, ToSleightRow},
    {NoActor, PulseA},
    // Nobody left standing: the prize cards on the floor are walked over.
    {PrizeBelow, OffTowardPrize},
    {BossPrizeAtTheTopEdge, JumpToPrize},
    {PrizeLeft, ToPrize},
    {CanBreak, BreakIt},
    {NextBreaks, TurnNext},
    {PrevBreaks, TurnPrev},
    {EnemyCard, SitOut},
    {ReloadAlone, ChargeReload},
    {GaugeStockReady, ChordFacing},
    {GaugeStock, Chord},
    {GaugeReloadBeside, TurnToCard},
    {GaugeFight, FightBody},
    {BossStandsOff, BossStandOffKeys},
    {InCycle, CycleKeys},
    {LessonStock, StockKeys},
    {BossFights, BossFightKeys},
    {NoTarget, PulseA},
    {Raised, JumpAt},
    {Near, Swing},
    {Always, WalkAt},
};

}  // namespace

// A card of value `mine` breaks (or, equal, cancels) the other side's card in
// play: 0 beats everything, else the higher wins.
bool PortBot::BeatsCard(int mine, int theirs) { return mine == 0 || (mine > 0 && mine >= theirs && theirs != 0); }

bool PortBot::RingBeats(const PortBotBattle& v) {
    return (v.ringCard == PORT_BOT_RING_CARD && BeatsCard(v.ringValue, v.enemyValue)) ||
           (v.nextValue >= 0 && BeatsCard(v.nextValue, v.enemyValue)) ||
           (v.prevValue >= 0 && BeatsCard(v.prevValue, v.enemyValue));
}

uint16_t PortBotBattleKeys(uint32_t frame, const PortBotBattle& seen) {
    const PortBotBattle v = PortBot::BossAim(seen);
    const Ctx c{frame, v};
    uint16_t stock = 0;
    if (PortBot::BossWaveKeys(frame, v, &stock)) return stock;
    if (PortBot::BossBattleKeys(frame, v, &stock)) return stock;
    if (PortBot::BossDodgeKeys(frame, v, &stock)) return stock;
    for (const Rule& r : kRules)
        if (r.when(c)) return r.keys(c);
    return 0;
}
