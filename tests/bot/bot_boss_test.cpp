// The automatic player's stock rules in a humanoid's battle, as a table of views.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <utility>

#include "bot/bot.h"
#include "port/game.h"

namespace {

// The row that holds for a case's view is the one named (none for null).
void ExpectRule(const char* rule, const char* want, const char* name) {
    if (want)
        EXPECT_STREQ(rule, want) << name;
    else
        EXPECT_EQ(rule, nullptr) << name << ": " << rule;
}

constexpr uint16_t kChord = PORT_BOT_KEY_L | PORT_BOT_KEY_R;

// A humanoid's battle, his body `dx` px away, the ring on a card of value 4 with
// two beside it (3 and 2), `stock` cards of sum `sum` put aside.
PortBotBattle Boss(int dx, int stock = 0, int sum = 0) {
    PortBotBattle v{1, 1, 1, dx, 0, 0};
    v.boss = v.humanoid = 1;
    v.ringCard = PORT_BOT_RING_CARD, v.ringValue = 4, v.nextValue = 3, v.prevValue = 2, v.ringOthers = 2;
    v.stockCount = stock, v.stockValue = sum, v.deckCards = 15;
    return v;
}
PortBotBattle Their(PortBotBattle v, int value) {
    v.enemyCard = 1, v.enemyValue = value;
    return v;
}
template <typename F>
PortBotBattle With(PortBotBattle v, F change) {
    change(v);
    return v;
}

using RuleOf = const char* (*)(const PortBotBattle&);

// A view, the row that holds for it and the keys pressed on `frame`.
struct RuleCase {
    const char* name;
    uint32_t frame;
    PortBotBattle view;
    const char* rule;  // null: the battle table's rows
    uint16_t keys;
};
template <size_t N>
void ExpectRuleCases(RuleOf ruleOf, const RuleCase (&cases)[N]) {
    for (const RuleCase& c : cases) {
        ExpectRule(ruleOf(c.view), c.rule, c.name);
        EXPECT_EQ(PortBotBattleKeys(c.frame, c.view), c.keys) << c.name;
    }
}

// The same with every case's keys taken on one frame.
struct KeysCase {
    const char* name;
    PortBotBattle view;
    const char* rule;  // null: the other rules
    uint16_t keys;
};
template <size_t N>
void ExpectRuleCasesAt(RuleOf ruleOf, uint32_t frame, const KeysCase (&cases)[N]) {
    for (const KeysCase& c : cases) {
        ExpectRule(ruleOf(c.view), c.rule, c.name);
        EXPECT_EQ(PortBotBattleKeys(frame, c.view), c.keys) << c.name;
    }
}

TEST(BotBossRules, CardsPutAsideAndTheStockPlayedToBreak) {
    constexpr const char* kBreak = "the full stock breaks the card no ring card beats";
    constexpr const char* kStock =
        "a card put aside while nothing is in play, nobody is near and the deck holds enough";
    struct Case {
        const char* name;
        PortBotBattle view;
        const char* rule;  // null: the battle table's rules
    };
    const Case cases[] = {
        {"far, nothing in play: a card put aside", Boss(100), kStock},
        {"far in depth only", With(Boss(10), [](PortBotBattle& v) { v.dy = -70; }), kStock},
        {"two put aside: a third", Boss(-80, 2, 9), kStock},
        {"a full stock is kept", Boss(100, 3, 12), nullptr},
        {"a body near: no stocking", Boss(40), nullptr},
        {"the deck worn down: no stocking", With(Boss(100), [](PortBotBattle& v) { v.deckCards = 11; }), nullptr},
        {"the deck at its floor", With(Boss(100), [](PortBotBattle& v) { v.deckCards = 12; }), kStock},
        {"the last card of the ring is played, not put aside",
         With(Boss(100), [](PortBotBattle& v) { v.ringOthers = 0; }), nullptr},
        {"the reload card selected", With(Boss(100), [](PortBotBattle& v) { v.ringCard = PORT_BOT_RING_RELOAD; }),
         nullptr},
        {"only the reload card left: the stock played",
         With(Boss(100, 1, 7), [](PortBotBattle& v) { v.ringCard = PORT_BOT_RING_RELOAD, v.ringOthers = 0; }),
         "the stock played once only the reload card is left"},
        {"only the reload card, no stock: the charge",
         With(Boss(100), [](PortBotBattle& v) { v.ringCard = PORT_BOT_RING_RELOAD, v.ringOthers = 0; }), nullptr},
        {"nobody left standing: the prize first", With(Boss(100), [](PortBotBattle& v) { v.hasTarget = 0; }), nullptr},
        {"their 9, no ring card beats it: the full stock", Their(Boss(20, 3, 12), 9), kBreak},
        {"their 0: a stock of any sum breaks it", Their(Boss(20, 3, 5), 0), kBreak},
        {"a stock of 0s breaks anything", Their(Boss(20, 3, 0), 9), kBreak},
        {"a stock below their card is kept", Their(Boss(20, 3, 7), 8), nullptr},
        {"a ring card beats theirs: that card, not the stock", Their(Boss(20, 3, 12), 3), nullptr},
        {"a stock not yet full: no chord (it would stock)", Their(Boss(20, 2, 12), 9), nullptr},
        {"their card: no stocking", Their(Boss(100), 9), nullptr},
        {"not a boss's battle", With(Boss(100), [](PortBotBattle& v) { v.boss = v.humanoid = 0; }), nullptr},
        {"a monster boss's battle", With(Their(Boss(20, 3, 12), 9), [](PortBotBattle& v) { v.humanoid = 0; }), nullptr},
        {"a lesson keeps its own", With(Boss(100), [](PortBotBattle& v) { v.tutorial = 1; }), nullptr},
        {"the gauge's battle", With(Their(Boss(20, 3, 12), 9), [](PortBotBattle& v) { v.gauge = 1; }), nullptr},
    };
    for (const Case& c : cases) {
        ExpectRule(PortBot::BossStockRule(c.view), c.rule, c.name);
    }
    // The chord on two frames of every 50, standing still in between; it
    // comes before the battle table's rows.
    struct Keys {
        uint32_t frame;
        PortBotBattle view;
        uint16_t keys;
    };
    const Keys keys[] = {
        {50, Boss(100), kChord},
        {51, Boss(100), kChord},
        {52, Boss(100), 0},
        {230, Boss(100), 0},
        {100, Their(Boss(20, 3, 12), 9), kChord},
        {16, Their(Boss(20, 3, 12), 3), PORT_BOT_KEY_A},
    };
    for (const Keys& k : keys) EXPECT_EQ(PortBotBattleKeys(k.frame, k.view), k.keys) << "frame " << k.frame;
}

// The dragon's fires cannot be hit: in his battle the walk and the swing go
// at the nearest body that can be; elsewhere at the nearest of all.
TEST(BotBossRules, TheDragonsFiresArePassedOver) {
    PortBotBattle v{1, 1, 1, 20, 0, 0};  // a fire 20 px to the right
    v.boss = 1;
    v.hasHittable = 1, v.hittableDx = -100, v.hittableDy = 0;
    v.battleId = 153;
    EXPECT_STREQ(PortBot::BossAimRule(v), "the dragon's fires on the floor cannot be hit");
    EXPECT_EQ(PortBot::BossAim(v).dx, -100);
    EXPECT_EQ(PortBotBattleKeys(100, v), PORT_BOT_KEY_LEFT) << "walking at the dragon, not swinging at the fire";
    PortBotBattle none = v;
    none.hasHittable = 0;
    EXPECT_EQ(PortBot::BossAimRule(none), nullptr) << "nothing to hit: the nearest body";
    PortBotBattle other = v;
    other.battleId = 148;
    EXPECT_EQ(PortBot::BossAimRule(other), nullptr);
    EXPECT_EQ(PortBot::BossAim(other).dx, 20);
}

// The pit's floor hurts: the player keeps to the platforms circling over it,
// hops to the one coming nearer the boss and strikes from it.
PortBotBattle Pit(int bossDx, std::initializer_list<std::pair<int, int>> platforms) {
    PortBotBattle v{1, 1, 1, bossDx, 0, 0};
    v.boss = 1, v.battleId = 152, v.floorHurts = 1, v.onPlatform = 1;
    v.ringCard = PORT_BOT_RING_CARD, v.ringValue = 4, v.ringOthers = 2;
    for (auto [dx, dy] : platforms) v.platformDx[v.platformCount] = dx, v.platformDy[v.platformCount++] = dy;
    return v;
}
PortBotBattle OnFloor(PortBotBattle v) {
    v.onPlatform = 0, v.onHurtingFloor = 1;
    return v;
}

TEST(BotBossRules, ThePitsPlatformsAreKeptToOverItsFloor) {
    constexpr const char* kJump = "on the floor that hurts: a platform jumped onto";
    constexpr const char* kSteer = "in the air over it: steered onto a platform";
    constexpr const char* kBreak = "on a platform, a card of the other side the ring beats: the battle table breaks it";
    constexpr const char* kEvade = "the boss's card no ring card beats: hopped to the platform farthest from him";
    constexpr const char* kWait =
        "the boss's card no ring card beats: waited on the platform's far side, no card spent";
    constexpr const char* kHop = "on a platform, another within a hop comes nearer the boss: hopped to";
    constexpr const char* kRide = "on a platform: ridden, striking the boss in reach";
    constexpr uint16_t B = PORT_BOT_KEY_B, A = PORT_BOT_KEY_A, R = PORT_BOT_KEY_RIGHT, L = PORT_BOT_KEY_LEFT,
                       U = PORT_BOT_KEY_UP, D = PORT_BOT_KEY_DOWN;
    const RuleCase cases[] = {
        {"on the floor: the nearest platform, jumped at", 0, OnFloor(Pit(60, {{30, 10}, {-100, 0}})), kJump, R | D | B},
        {"on the floor, B let go between jumps", 30, OnFloor(Pit(60, {{-30, 0}})), kJump, L},
        {"of the platforms a hop reaches, the one nearer the boss", 0, OnFloor(Pit(60, {{-20, 0}, {40, -30}})), kJump,
         R | U | B},
        {"none within a hop: the nearest", 0, OnFloor(Pit(200, {{-90, 0}, {120, 60}})), kJump, L | B},
        {"in the air: steered, no jump", 0,
         With(Pit(60, {{0, -20}}), [](PortBotBattle& v) { v.onPlatform = 0, v.airborne = 1; }), kSteer, U},
        {"on a platform, the boss in reach: a swing with a turn to him", 0, Pit(40, {{0, 0}, {-50, 40}}), kRide, A | R},
        {"the next swing, no turn (a second within 13 frames would dodge)", 1, Pit(40, {{0, 0}}), kRide, A},
        {"in reach with only the reload card: A held", 5,
         With(Pit(40, {{0, 0}}), [](PortBotBattle& v) { v.ringCard = PORT_BOT_RING_RELOAD, v.ringOthers = 0; }), kRide,
         A},
        {"out of reach: the platform's side toward the boss", 0, Pit(100, {{0, 0}, {-60, 40}}), kRide, R},
        {"side keys pulsed on a platform", 8, Pit(100, {{0, 0}}), kRide, 0},
        {"another nearer the boss by a hop: jumped to", 0, Pit(100, {{0, 0}, {40, -20}}), kHop, R | U | B},
        {"a little nearer only: kept", 0, Pit(100, {{0, 0}, {8, -4}}), kRide, R},
        {"a card of theirs the ring beats: broken", 0,
         With(Pit(100, {{0, 0}}), [](PortBotBattle& v) { v.enemyCard = 1, v.enemyValue = 3; }), kBreak, A},
        {"the boss's 9, no ring card beats it: hopped away from him", 0, Their(Pit(60, {{0, 0}, {-50, 10}}), 9), kEvade,
         L | D | B},
        {"no platform farther: waited on the far side", 0, Their(Pit(60, {{0, 0}}), 9), kWait, L},
        {"in the air while evading: steered to the farther platform", 0,
         With(Their(Pit(60, {{10, 0}, {-40, 0}}), 9), [](PortBotBattle& v) { v.onPlatform = 0, v.airborne = 1; }),
         kSteer, L},
        {"the boss far: his card not dodged", 0, Their(Pit(150, {{0, 0}}), 9), kRide, R},
        {"stood on, its middle 20 px off in depth: still the one ridden", 1, Pit(55, {{4, 20}, {-60, 30}}), kRide,
         A | D},
        {"the floor safe: the battle table", 0,
         With(OnFloor(Pit(100, {{30, 0}})), [](PortBotBattle& v) { v.floorHurts = 0; }), nullptr, R},
        {"no platform afloat: the battle table", 0, OnFloor(Pit(100, {})), nullptr, R},
    };
    ExpectRuleCases(PortBot::BossPitRule, cases);
    // Frame after frame, a side let go is not pressed again within 13 frames
    // of its last press (that would dodge into the floor).
    const PortBotBattle right = OnFloor(Pit(60, {{30, 0}})), still = OnFloor(Pit(60, {{0, 0}}));
    EXPECT_EQ(PortBotBattleKeys(200, right), R | B);
    EXPECT_EQ(PortBotBattleKeys(201, still), B);
    EXPECT_EQ(PortBotBattleKeys(202, right), B) << "a second press 2 frames after the first";
    for (uint32_t f = 203; f < 214; f++) PortBotBattleKeys(f, still);
    EXPECT_EQ(PortBotBattleKeys(214, right), R | B) << "14 frames after the first";
}

// The dragon's head is fought from just short of the line past which it
// rears up out of reach: walked to, lined up in depth, then swung at facing
// it; its card that no ring card beats is dodged before the blow.
TEST(BotBossRules, TheDragonsHeadIsFoughtFromShortOfItsNearLine) {
    constexpr const char* kSwing = "at the spot the dragon's head is reached from: swung at";
    constexpr const char* kWalk = "to the spot the dragon's head is reached from, short of its near line";
    constexpr uint16_t A = PORT_BOT_KEY_A, RIGHT = PORT_BOT_KEY_RIGHT, LEFT = PORT_BOT_KEY_LEFT, UP = PORT_BOT_KEY_UP;
    // The player at `x` px across, the head `dy` px away in depth (60 px to
    // the right); the blast known, so that no stock of 10-15 is built.
    auto dragon = [](int x, int dy = 0) {
        PortBotBattle v{1, 1, 1, 60, dy, 0};
        v.boss = 1, v.battleId = 153, v.blastSleight = v.blastDeck = 1;
        v.hasMain = 1, v.mainDx = 172 - x, v.mainDy = dy, v.actorX = x;
        v.ringCard = PORT_BOT_RING_CARD, v.ringValue = 4, v.ringOthers = 3;
        return v;
    };
    const RuleCase cases[] = {
        {"at the spot: A", 16, dragon(112), kSwing, A},
        {"at the spot: turned to the head between swings", 7, dragon(112), kSwing, RIGHT},
        {"at the spot: nothing between", 4, dragon(112), kSwing, 0},
        {"within the slack", 16, dragon(119), kSwing, A},
        {"past the near line: back", 16, dragon(140), kWalk, LEFT},
        {"far left and out of line: in toward it", 16, dragon(40, -20), kWalk, RIGHT | UP},
        {"at the spot's x, not lined up: lined up first", 16, dragon(112, -12), kWalk, UP},
        {"not the dragon's battle", 16, With(dragon(112), [](PortBotBattle& v) { v.battleId = 148; }), nullptr, 0},
        {"no body left", 16, With(dragon(112), [](PortBotBattle& v) { v.hasMain = v.hasTarget = 0; }), nullptr, 0},
    };
    for (const RuleCase& c : cases) {
        ExpectRule(PortBot::BossFightRule(c.view), c.rule, c.name);
        if (c.rule) {
            EXPECT_EQ(PortBotBattleKeys(c.frame, c.view), c.keys) << c.name;
        }
    }
    // Its card in play comes first: broken with a ring card that beats it;
    // one no ring card beats is dodged, LEFT tapped every 3 frames from 20
    // frames into it to 34 (released just before), else walked away from to
    // the left edge and waited out there; by the left edge its slams are
    // jumped over instead.
    constexpr const char* kDodge = "the dragon's card no ring card beats: dodged away before its blow";
    constexpr const char* kLeap = "the dragon's card no ring card beats, by the left edge: its slams jumped over";
    constexpr const char* kOut =
        "the dragon's card no ring card beats: walked out of its bites' reach by the left edge";
    constexpr const char* kWait = "the dragon's card no ring card beats: waited by the left edge till it is over";
    constexpr uint16_t B = PORT_BOT_KEY_B;
    auto byEdge = [](PortBotBattle v) {
        v.actorX = 40, v.dx = v.mainDx = 132;
        return v;
    };
    auto moving = [](PortBotBattle v, int move, int frames) {
        v.dragonMove = move, v.dragonMoveFrames = frames;
        return v;
    };
    constexpr const char* kQuake = "the dragon's quake: its slams jumped over";
    constexpr const char* kBreath = "the dragon's fire breath: dodged left of its reach and waited out";
    auto their = [&](int value, int age) {
        PortBotBattle v = Their(dragon(112), value);
        v.enemyCardFrames = age;
        return v;
    };
    const KeysCase dodges[] = {
        {"a card the ring beats: broken, not dodged", their(3, 20), nullptr, A},
        {"just played: walked away left", their(9, 5), kOut, LEFT},
        {"released before the first tap", their(9, 19), kDodge, 0},
        {"the first tap", their(9, 20), kDodge, LEFT},
        {"between taps", their(9, 21), kDodge, 0},
        {"the next tap", their(9, 23), kDodge, LEFT},
        {"the last tap", their(9, 32), kDodge, LEFT},
        {"after the window: on to the left edge", their(9, 35), kOut, LEFT},
        {"another boss's card", With(their(9, 20), [](PortBotBattle& v) { v.battleId = 148; }), nullptr, LEFT},
        // By the left edge its quake is likeliest: B through each slam.
        {"by the edge: the first jump", byEdge(their(9, 4)), kLeap, B},
        {"by the edge: held", byEdge(their(9, 15)), kLeap, B},
        {"by the edge: let go between", byEdge(their(9, 16)), kLeap, 0},
        {"by the edge: no dodge", byEdge(their(9, 20)), kLeap, 0},
        {"by the edge: the second jump", byEdge(their(9, 48)), kLeap, B},
        {"by the edge, after both: on out of the bites' reach", byEdge(their(9, 60)), kOut, LEFT},
        {"out of reach: waited, not walked back at the head",
         With(byEdge(their(9, 80)), [](PortBotBattle& v) { v.actorX = 20; }), kWait, 0},
        {"its card over: back to the spot", With(byEdge(dragon(112)), [](PortBotBattle& v) { v.actorX = 20; }), nullptr,
         PORT_BOT_KEY_RIGHT},
        // The move its pose shows: the quake's slams jumped anywhere; the
        // breath dodged left at once, then walked out of and waited.
        {"its quake: the first jump", moving(their(9, 4), PORT_BOT_DRAGON_QUAKE, 4), kQuake, B},
        {"its quake: between the slams", moving(their(9, 20), PORT_BOT_DRAGON_QUAKE, 20), kQuake, 0},
        {"its quake: the second jump", moving(their(9, 50), PORT_BOT_DRAGON_QUAKE, 50), kQuake, B},
        {"its quake: not before the first has landed", moving(their(9, 46), PORT_BOT_DRAGON_QUAKE, 46), kQuake, 0},
        {"its quake, its card one the ring beats: broken", moving(their(3, 4), PORT_BOT_DRAGON_QUAKE, 4), nullptr, A},
        {"its breath: the dodge's first tap", moving(their(9, 0), PORT_BOT_DRAGON_BREATH, 0), kBreath, LEFT},
        {"its breath: between taps", moving(their(9, 1), PORT_BOT_DRAGON_BREATH, 1), kBreath, 0},
        {"its breath: walked on left", moving(their(9, 30), PORT_BOT_DRAGON_BREATH, 30), kBreath, LEFT},
        {"its breath, out of its reach: waited",
         With(moving(their(9, 30), PORT_BOT_DRAGON_BREATH, 30), [](PortBotBattle& v) { v.actorX = 40; }), kBreath, 0},
    };
    ExpectRuleCasesAt(PortBot::BossDodgeRule, 16, dodges);
}

// The final boss's card that no ring card beats: the player slides away from
// the nearest body (his scythe come down beside him) before each of its
// blows (the slash, the first orbiting shot, the petals), a side tapped every
// 3 frames from 11 frames before the blow; otherwise the card is sat out.
TEST(BotBossRules, TheFinalBossesBlowsAreSlidFrom) {
    constexpr const char* kSlide = "the final boss's card no ring card beats: slid away before each of its blows";
    constexpr uint16_t A = PORT_BOT_KEY_A, LEFT = PORT_BOT_KEY_LEFT, RIGHT = PORT_BOT_KEY_RIGHT;
    // His card of `value` `age` frames in play, the nearest body `dx` px away.
    auto their = [](int value, int age, int dx = 30) {
        PortBotBattle v{1, 1, 1, dx, 0, 0};
        v.boss = 1, v.battleId = 156;
        v.ringCard = PORT_BOT_RING_CARD, v.ringValue = 4, v.ringOthers = 3;
        v.enemyCard = 1, v.enemyValue = value, v.enemyCardFrames = age;
        return v;
    };
    const KeysCase cases[] = {
        {"a card the ring beats: broken, not slid", their(3, 92), nullptr, A},
        {"before the slash's window: sat out, stepping away", their(9, 89), nullptr, LEFT},
        {"released before the first tap", their(9, 90), kSlide, 0},
        {"the first tap, away from the scythe on the right", their(9, 92), kSlide, LEFT},
        {"between taps", their(9, 93), kSlide, 0},
        {"the next tap", their(9, 95), kSlide, LEFT},
        {"the scythe on the left: slid right", their(9, 92, -30), kSlide, RIGHT},
        {"the last tap before the slash", their(9, 104), kSlide, LEFT},
        {"after the slash", their(9, 105), nullptr, LEFT},
        {"between the blows", their(9, 120), nullptr, LEFT},
        {"before the first orbiting shot", their(9, 135), kSlide, LEFT},
        {"before the petals", their(9, 163), kSlide, LEFT},
        {"another boss's card", With(their(9, 92), [](PortBotBattle& v) { v.battleId = 148; }), nullptr, LEFT},
        {"nobody to slide from", With(their(9, 92), [](PortBotBattle& v) { v.hasTarget = 0; }), nullptr, 0},
    };
    ExpectRuleCasesAt(PortBot::BossDodgeRule, 16, cases);
}

// The three-body boss's summon: its bodies are fought before anything but a
// card of his the ring beats: the nearest walked to on its side away from
// the boss's body (around it in depth when on the other side, over his hand
// when that stands between), lined up in depth, struck with the cursor on it.
TEST(BotBossRules, TheSummonedBodiesAreFoughtFirst) {
    constexpr const char* kStrike = "a body the summon brought, the cursor on it and near: struck";
    constexpr const char* kTurn = "a body the summon brought, in reach, the cursor elsewhere: turned to it";
    constexpr const char* kWalk = "a body the summon brought: walked to its side away from the boss, lined up in depth";
    constexpr const char* kReload =
        "a body the summon brought, the ring on the reload card with cards beside: turned to one";
    constexpr uint16_t A = PORT_BOT_KEY_A, B = PORT_BOT_KEY_B, L = PORT_BOT_KEY_L, LEFT = PORT_BOT_KEY_LEFT,
                       RIGHT = PORT_BOT_KEY_RIGHT, UP = PORT_BOT_KEY_UP, DOWN = PORT_BOT_KEY_DOWN;
    // The boss's body 60 px to the right; a summoned body `dx`, `dy` px away,
    // the cursor on it or not.
    auto summon = [](int dx, int dy, bool locked = false) {
        PortBotBattle v{1, 1, 1, 60, 0, 0};
        v.boss = 1, v.battleId = 154;
        v.hasBig = 1, v.bigDx = 60;
        v.hasMinion = 1, v.minionDx = dx, v.minionDy = dy, v.lockedOnMinion = locked;
        v.ringCard = PORT_BOT_RING_CARD, v.ringValue = 4, v.ringOthers = 3;
        return v;
    };
    auto handAt = [](PortBotBattle v, int dx) {
        v.platformCount = 1, v.platformDx[0] = dx, v.platformDy[0] = 0;
        return v;
    };
    const RuleCase cases[] = {
        {"the cursor on it, near: A", 16, summon(20, 2, true), kStrike, A},
        {"the cursor on it, out of line: A and into line", 16, summon(-20, 10, true), kStrike, A | DOWN},
        {"between swings", 20, summon(20, 0, true), kStrike, 0},
        {"on its side, the cursor elsewhere: turned to it", 16, summon(20, 0), kTurn, RIGHT},
        {"far across: to its side away from the boss", 16, summon(80, 0), kWalk, RIGHT},
        {"left of the boss: to its left", 16, summon(-80, -20), kWalk, LEFT | UP},
        {"right of the boss: to its right", 16, summon(90, 0), kWalk, RIGHT},
        {"on its other side and close: around it in depth", 16, summon(-10, 4), kWalk, LEFT | UP},
        {"his hand between: jumped over", 0, handAt(summon(80, 0), 30), kWalk, RIGHT | B},
        {"his hand behind: no jump", 0, handAt(summon(80, 0), -30), kWalk, RIGHT},
        {"the ring on the reload card: turned to a card", 16,
         With(summon(20, 0, true),
              [](PortBotBattle& v) { v.ringCard = PORT_BOT_RING_RELOAD, v.ringValue = -1, v.nextValue = 5; }),
         kReload, L},
        {"his card no ring card beats: still fought", 16, Their(summon(20, 0, true), 9), kStrike, A},
        {"his card the ring beats: broken instead", 16, Their(summon(20, 0, true), 3), nullptr, A},
        {"another boss's battle", 16, With(summon(80, 0), [](PortBotBattle& v) { v.battleId = 148; }), nullptr, RIGHT},
        {"none summoned", 16, With(summon(80, 0), [](PortBotBattle& v) { v.hasMinion = 0; }), nullptr, RIGHT},
    };
    ExpectRuleCases(PortBot::BossDodgeRule, cases);
}

// The platform the three-body boss's card calls up: walked to and jumped onto
// once under it, steered onto in the air, ridden to his head swinging.
TEST(BotBossRules, ThePlatformTheThreeBodyBossCallsUpIsRiddenToHisHead) {
    constexpr const char* kRide = "on the platform he called up: carried to his head, swinging";
    constexpr const char* kSteer = "in the air by the platform he called up: steered onto it";
    constexpr const char* kBoard = "the platform he called up: walked under and jumped onto";
    constexpr uint16_t A = PORT_BOT_KEY_A, B = PORT_BOT_KEY_B, LEFT = PORT_BOT_KEY_LEFT, RIGHT = PORT_BOT_KEY_RIGHT,
                       UP = PORT_BOT_KEY_UP;
    auto lift = [](int dx, int dy, int on = 0, int air = 0) {
        PortBotBattle v{1, 1, 1, 60, 0, 0};
        v.boss = 1, v.battleId = 154;
        v.hasLift = 1, v.liftDx = dx, v.liftDy = dy, v.onPlatform = on, v.airborne = air;
        v.ringCard = PORT_BOT_RING_CARD, v.ringValue = 4, v.ringOthers = 3;
        return v;
    };
    const RuleCase cases[] = {
        {"far: walked at", 0, lift(-150, 0), kBoard, LEFT},
        {"far in depth too", 0, lift(-150, -20), kBoard, LEFT | UP},
        {"under it: jumped", 0, lift(-30, 1), kBoard, LEFT | B},
        {"under it, B let go between jumps", 30, lift(-30, 0), kBoard, LEFT},
        {"in the air: steered", 0, lift(10, 0, 0, 1), kSteer, RIGHT},
        {"on it: swinging", 0, lift(0, 0, 1), kRide, A},
        {"on it: turned to the head between swings", 7, lift(0, 0, 1), kRide, RIGHT},
        {"a summoned body first", 0,
         With(lift(-30, 0), [](PortBotBattle& v) { v.hasMinion = 1, v.minionDx = 80, v.hasBig = 1, v.bigDx = 20; }),
         "a body the summon brought: walked to its side away from the boss, lined up in depth", RIGHT},
    };
    ExpectRuleCases(PortBot::BossDodgeRule, cases);
}

// The dark humanoid's wave runs along the floor at 7 px a frame: with time
// to walk out of its line it is walked out of (across it where the arena's
// edge is too near), else dodged through when a dodge meets it only in the
// frames no blow lands, else stepped out of as far as can be; nothing else is
// pressed while it comes. Its wind-up counts: from near him a dodge carries
// the player past him before it leaves.
TEST(BotBossRules, TheDarkWaveIsWalkedOutOfOrDodgedThrough) {
    constexpr const char* kWalkOut = "the wave coming in line, with time to walk out of it: stepped out of its line";
    constexpr const char* kThrough = "the wave coming in line, a dodge toward it clears it: dodged through it";
    constexpr const char* kStep = "the wave coming in line: stepped out of its line";
    constexpr const char* kStill = "the wave coming, out of its line: stood still";
    constexpr uint16_t RIGHT = PORT_BOT_KEY_RIGHT, LEFT = PORT_BOT_KEY_LEFT, UP = PORT_BOT_KEY_UP,
                       DOWN = PORT_BOT_KEY_DOWN;
    // The boss 30 px away (within a swing), a wave `dx` px off running left
    // unless `right`, `in` frames before it leaves him; 40 px of arena above
    // and below the player.
    auto wave = [](int dx, int dy, bool right = false, int in = 0) {
        PortBotBattle v = Boss(30);
        v.battleId = 177;
        v.wave = 1, v.waveIn = in, v.waveDx = dx, v.waveDy = dy, v.waveRight = right;
        v.roomUp = v.roomDown = 40;
        return v;
    };
    auto room = [](PortBotBattle v, int up, int down) {
        v.roomUp = up, v.roomDown = down;
        return v;
    };
    // The keys on the first frame of each case's dodge.
    const KeysCase cases[] = {
        {"far, in line: walked out, away from it", wave(300, 6), kWalkOut, UP},
        {"far, a little above the player's line", wave(300, -6), kWalkOut, DOWN},
        {"the edge near that way: across its line", room(wave(300, 6), 5, 40), kWalkOut, DOWN},
        {"no room either way, too far to dodge: as far as can be", room(wave(300, 6), 0, 0), kStep, UP},
        {"no time to walk out, a dodge toward it clears it", wave(130, 0), kThrough, RIGHT | DOWN},
        {"from the left, running right", wave(-130, 0, true), kThrough, LEFT | DOWN},
        {"too near: a dodge would meet it before it shields", wave(60, 0), kStep, DOWN},
        {"out of its line: no swing into its way", wave(100, 30), kStill, 0},
        {"run past the player", wave(-60, 0), nullptr, 0},
        {"running away from the player", wave(100, 0, true), nullptr, 0},
        {"gathered beside him, leaving soon: dodged past him", wave(40, 0, false, 12), kThrough, RIGHT | DOWN},
        {"gathered far off: time to walk out", wave(128, 0, false, 20), kWalkOut, DOWN},
        {"in a lesson", With(wave(130, 0), [](PortBotBattle& v) { v.tutorial = 1; }), nullptr, 0},
    };
    uint32_t frame = 1000;
    for (const KeysCase& c : cases) {
        frame += 100;  // each case a dodge of its own
        ExpectRule(PortBot::BossWaveRule(c.view), c.rule, c.name);
        if (c.rule) {
            EXPECT_EQ(PortBotBattleKeys(frame, c.view), c.keys) << c.name;
        }
    }
}

// Where he guards against card play, no card is played at him while he
// stands ready: the player waits 64-96 px before him in his line, where he
// plays his cards at a body (the stock rows put cards aside there); his card
// in play is met by the battle table, and once a card of the player's breaks
// it he is fought for 30 frames.
TEST(BotBossRules, TheHumanoidWhoGuardsIsAwaitedTillHisCardIsBroken) {
    constexpr const char* kOff =
        "the humanoid who guards stands ready: awaited where he plays his cards, none played at him";
    auto guards = [](int dx, int broke = -1) {
        PortBotBattle v = Boss(dx, 3, 12);  // a full stock: no card put aside
        v.battleId = 177, v.brokeFrames = broke;
        return v;
    };
    // The keys at frame 210, where the fixed cycle would press A.
    const KeysCase cases[] = {
        {"near, ready: stepped away", guards(40), kOff, PORT_BOT_KEY_LEFT},
        {"where he plays his cards at a body: waits", guards(80), kOff, 0},
        {"out of his line there: lined up", With(guards(80), [](PortBotBattle& v) { v.dy = -20; }), kOff,
         PORT_BOT_KEY_UP},
        {"beyond it: walks into it", guards(120), kOff, PORT_BOT_KEY_RIGHT},
        {"long after a break", guards(40, 30), kOff, PORT_BOT_KEY_LEFT},
        {"just broken: fought", guards(40, 10), nullptr, PORT_BOT_KEY_A},
        {"his card in play: the battle table", Their(guards(40), 3), nullptr, PORT_BOT_KEY_A},
        {"where he never guards", With(guards(40), [](PortBotBattle& v) { v.battleId = 166; }), nullptr,
         PORT_BOT_KEY_A},
    };
    ExpectRuleCasesAt(PortBot::BossStandOffRule, 210, cases);
}

// A dodge begun is tapped through: the side on its first and third frames,
// released between, even once the wave has come near enough that a dodge
// begun then would no longer clear it.
TEST(BotBossRules, ADodgeThroughTheWaveIsTappedTwice) {
    PortBotBattle v = Boss(30);
    v.wave = 1, v.waveDx = 130;
    const uint16_t R = PORT_BOT_KEY_RIGHT, D = PORT_BOT_KEY_DOWN;
    const uint16_t expected[] = {R | D, D, R | D, D};
    for (uint32_t t = 0; t < 4; t++) {
        EXPECT_EQ(PortBotBattleKeys(5001 + t, v), expected[t]) << "frame " << t;
        v.waveDx -= 14;  // both closing
    }
}

// The dragon's head is reached from the spot it is fought from by the
// sleight of three weapon cards of one kind adding up to 20-23: such cards
// are put aside while it holds no card (the ring turned to one beside that
// fits), the full stock played from the spot, or at once against its card,
// which the stock breaks.
TEST(BotBossRules, TheDragonIsBlastedWithAStockOfOneWeaponKind) {
    constexpr uint16_t L = PORT_BOT_KEY_L, R = PORT_BOT_KEY_R, RIGHT = PORT_BOT_KEY_RIGHT;
    constexpr const char* kAside = "the dragon holds no card: the selected card put aside for the blast";
    constexpr const char* kTurnL = "the dragon holds no card: the ring turned to a card for the blast (L)";
    constexpr const char* kTurnR = "the dragon holds no card: the ring turned to a card for the blast (R)";
    constexpr const char* kPlay = "the stock full, at the spot the head is reached from: played";
    constexpr const char* kBreak = "the dragon's card in play, the blast's stock full: played, breaking it";
    constexpr const char* kGuardAside = "the dragon holds no card: the selected card put aside for a stock of 10-15";
    // At the spot (112 px across), the ring on a card of kind 2 and `value`,
    // cards of kind 2 of values 3 (L) and 2 (R) beside it, `stock` cards of
    // kind 2 adding up to `sum` put aside.
    auto dragon = [](int value, int stock = 0, int sum = 0) {
        PortBotBattle v{1, 1, 1, 60, 0, 0};
        v.boss = 1, v.battleId = 153, v.blastSleight = v.blastDeck = 1;
        v.hasMain = 1, v.mainDx = 60, v.actorX = 112;
        v.ringCard = PORT_BOT_RING_CARD, v.ringValue = value, v.ringOthers = 3, v.ringAttack = 1;
        v.ringKind = v.nextKind = v.prevKind = 2, v.nextValue = 3, v.prevValue = 2;
        v.stockCount = stock, v.stockValue = sum, v.stockKind = stock ? 2 : -1;
        return v;
    };
    // The keys at frame 0 (the chord's, a turn's).
    const KeysCase cases[] = {
        {"a first card of 7: put aside", dragon(7), kAside, L | R},
        {"a first card of 4 is too low; none beside fits: swung", dragon(4), nullptr, PORT_BOT_KEY_A},
        {"a first card of 4, a 6 beside: turned to", With(dragon(4), [](PortBotBattle& v) { v.nextValue = 6; }), kTurnL,
         L},
        {"a 6 beside, of another kind than the stock's: not turned to",
         With(dragon(2, 1, 7), [](PortBotBattle& v) { v.nextValue = 6, v.nextKind = 5; }), nullptr, PORT_BOT_KEY_A},
        {"the other side's card fits: turned the other way", With(dragon(4), [](PortBotBattle& v) { v.prevValue = 8; }),
         kTurnR, R},
        {"7 on 7: 14 put aside", dragon(7, 1, 7), kAside, L | R},
        {"7 on a 7 of another kind: not put aside", With(dragon(7, 1, 7), [](PortBotBattle& v) { v.ringKind = 4; }),
         nullptr, PORT_BOT_KEY_A},
        {"9 on 14: 23 put aside", dragon(9, 2, 14), kAside, L | R},
        {"2 on 14: 16 is short", dragon(2, 2, 14), nullptr, PORT_BOT_KEY_A},
        {"a magic card is no weapon card", With(dragon(7), [](PortBotBattle& v) { v.ringKind = -1; }), nullptr,
         PORT_BOT_KEY_A},
        {"full at the spot: played", dragon(5, 3, 21), kPlay, L | R},
        {"full far left: walked to the spot first",
         With(dragon(5, 3, 21), [](PortBotBattle& v) { v.actorX = 40, v.mainDx = 132; }), nullptr, RIGHT},
        {"its card of 0 in play, the stock full: the stock breaks it", Their(dragon(5, 3, 21), 0), kBreak, L | R},
        {"its card in play, the stock not full: nothing put aside", Their(dragon(7, 1, 7), 9), nullptr,
         PORT_BOT_KEY_LEFT},
        {"the sleight not known: a stock of 10-15 instead",
         With(dragon(7), [](PortBotBattle& v) { v.blastSleight = 0; }), kGuardAside, L | R},
        {"no three cards of a kind in the deck reach 20: a stock of 10-15 instead",
         With(dragon(7), [](PortBotBattle& v) { v.blastDeck = 0; }), kGuardAside, L | R},
        {"another boss's battle", With(dragon(7), [](PortBotBattle& v) { v.battleId = 148; }), nullptr, RIGHT},
    };
    ExpectRuleCasesAt(PortBot::BossBlastRule, 0, cases);
    // Between chords the stock rows only walk: no swing spends a card.
    EXPECT_EQ(PortBotBattleKeys(16, dragon(7)), 0);
    EXPECT_EQ(PortBotBattleKeys(16, With(dragon(7), [](PortBotBattle& v) { v.actorX = 140; })), PORT_BOT_KEY_LEFT);
}

// Without the blast the dragon's cards are met with a stock of three weapon
// cards of one kind adding up to 10-15, played at once against its card,
// which the stock breaks; while it holds no card none is played (its next
// card would break it), cards are put aside for the stock, and its fires
// are kept clear of.
TEST(BotBossRules, TheDragonsCardsAreMetWithAStockOfTenToFifteen) {
    constexpr uint16_t L = PORT_BOT_KEY_L, R = PORT_BOT_KEY_R, LR = L | R;
    constexpr uint16_t RIGHT = PORT_BOT_KEY_RIGHT, UP = PORT_BOT_KEY_UP, DOWN = PORT_BOT_KEY_DOWN;
    constexpr const char* kPlay = "the dragon's card in play, a stock of 10 or more full: played at once, breaking it";
    constexpr const char* kAside = "the dragon holds no card: the selected card put aside for a stock of 10-15";
    constexpr const char* kTurnL = "the dragon holds no card: the ring turned to a card for a stock of 10-15 (L)";
    constexpr const char* kTurnR = "the dragon holds no card: the ring turned to a card for a stock of 10-15 (R)";
    constexpr const char* kUnclosed = "a stock that cannot be closed, only the reload card left: played";
    constexpr const char* kWait =
        "the dragon holds no card: no card played into its next one, walked to the spot or waited there";
    constexpr const char* kFireLine = "the dragon holds no card, a fire comes at the player: stepped off its line";
    constexpr const char* kFireBy = "the dragon holds no card, a fire by the player: stepped away from it in depth";
    // At the spot (112 px across), the ring on a card of kind 0 and `value`
    // with two cards of kind 0 of value 9 beside it (too high to join a
    // stock), `stock` cards of kind 0 adding up to `sum` put aside, 40 px of
    // the arena above and below.
    auto dragon = [](int value, int stock = 0, int sum = 0) {
        PortBotBattle v{1, 1, 1, 60, 0, 0};
        v.boss = 1, v.battleId = 153, v.blastSleight = 1;
        v.hasMain = 1, v.mainDx = 60, v.actorX = 112, v.roomUp = v.roomDown = 40;
        v.ringCard = PORT_BOT_RING_CARD, v.ringValue = value, v.ringOthers = 3, v.ringAttack = 1;
        v.ringKind = v.nextKind = v.prevKind = 0, v.nextValue = v.prevValue = 9;
        v.stockCount = stock, v.stockValue = sum, v.stockKind = stock ? 0 : -1;
        return v;
    };
    auto their = [](PortBotBattle v, int value, int age) {
        v.enemyCard = 1, v.enemyValue = value, v.enemyCardFrames = age;
        return v;
    };
    // A fire `dx`, `dy` px away moving `vx`, `vy` (1/256 px) a frame.
    auto fire = [](PortBotBattle v, int dx, int dy, int vx, int vy) {
        v.hasMinion = 1, v.minionDx = dx, v.minionDy = dy, v.minionVx = vx, v.minionVy = vy;
        return v;
    };
    const RuleCase cases[] = {
        {"any first card: put aside", 0, dragon(2), kAside, LR},
        {"4 on 4: 8 put aside", 0, dragon(4, 1, 4), kAside, LR},
        {"9 on 4: 13 is past the first two's 12; none beside fits: waited", 0, dragon(9, 1, 4), kWait, 0},
        {"a 5 beside (L): turned to", 0, With(dragon(9, 1, 4), [](PortBotBattle& v) { v.nextValue = 5; }), kTurnL, L},
        {"a 5 on the other side: turned that way", 0, With(dragon(9, 1, 4), [](PortBotBattle& v) { v.prevValue = 5; }),
         kTurnR, R},
        {"4 on 8: 12 put aside", 0, dragon(4, 2, 8), kAside, LR},
        {"1 on 8: 9 is short of 10", 0, dragon(1, 2, 8), kWait, 0},
        {"8 on 8: 16 is past 15", 0, dragon(8, 2, 8), kWait, 0},
        {"a card of another kind than the stock's", 0, With(dragon(4, 2, 8), [](PortBotBattle& v) { v.ringKind = 3; }),
         kWait, 0},
        {"a magic card is no weapon card: turned to one beside", 0,
         With(dragon(4), [](PortBotBattle& v) { v.ringKind = -1; }), kTurnL, L},
        {"waiting: turned to the head now and then, no swing", 7, dragon(9, 1, 4), kWait, RIGHT},
        {"waiting far left: walked to the spot", 0,
         With(dragon(9, 1, 4), [](PortBotBattle& v) { v.actorX = 40, v.mainDx = 132; }), kWait, RIGHT},
        {"full, the dragon holding none: kept for its card", 0, dragon(9, 3, 12), kWait, 0},
        {"its card of 9 the moment it comes: the stock played", 0, their(dragon(9, 3, 12), 9, 0), kPlay, LR},
        {"three frames in: between presses", 0, their(dragon(9, 3, 12), 9, 3), kPlay, 0},
        {"its card of 0, which no ring card beats: the stock breaks it", 0, their(dragon(9, 3, 12), 0, 6), kPlay, LR},
        {"a full stock of 9 does not guard: its 0 walked away from", 0, their(dragon(9, 3, 9), 0, 0), nullptr,
         PORT_BOT_KEY_LEFT},
        {"its card the ring beats, no stock: broken with the ring's card", 0, their(dragon(9), 9, 0), nullptr,
         PORT_BOT_KEY_A},
        {"only the reload card left: a stock of two played", 0,
         With(dragon(9, 2, 7),
              [](PortBotBattle& v) {
                  v.ringCard = PORT_BOT_RING_RELOAD, v.ringOthers = 0, v.nextValue = v.prevValue = -1;
              }),
         kUnclosed, LR},
        {"a fire flying at the player from the right: stepped off its line (up)", 0,
         fire(dragon(9, 1, 4), 40, 0, -768, 0), kFireLine, UP},
        {"the same with no room above: down", 0,
         fire(With(dragon(9, 1, 4), [](PortBotBattle& v) { v.roomUp = 4; }), 40, 0, -768, 0), kFireLine, DOWN},
        {"a fire flying past 40 px away in depth", 0, fire(dragon(9, 1, 4), 40, 40, -768, 0), kWait, 0},
        {"a fire flying away", 0, fire(dragon(9, 1, 4), 40, 0, 768, 0), kWait, 0},
        {"a fire sitting just below the player: stepped up", 0, fire(dragon(9, 1, 4), 10, 12, 0, 0), kFireBy, UP},
        {"the blast known and its cards in the deck: its rows instead", 0,
         With(dragon(7), [](PortBotBattle& v) { v.blastDeck = 1; }),
         "the dragon holds no card: the selected card put aside for the blast", LR},
        {"another boss's battle", 0, With(dragon(2), [](PortBotBattle& v) { v.battleId = 148; }), nullptr, RIGHT},
    };
    ExpectRuleCases(PortBot::BossBlastRule, cases);
}

// The armour boss: its leap's and its body's hops' landings hurt whoever
// stands on the floor, so B is held from 12 frames before each; the cure
// (50) is played once it heals in full, turned to when it shows beside the
// selected card, and turned past while it would heal less.
TEST(BotBossRules, TheArmourBossesLandingsAreJumpedAndTheCureKeptTillItHealsInFull) {
    constexpr const char* kLand = "the armour boss comes down on the floor: jumped over its landing";
    constexpr const char* kPlay = "hit points a cure's worth down, the cure selected: played";
    constexpr const char* kToL = "hit points a cure's worth down, the cure beside: the ring turned to it (L)";
    constexpr const char* kToR = "hit points a cure's worth down, the cure beside: the ring turned to it (R)";
    constexpr const char* kPast = "the cure selected while it would heal less than its worth: the ring turned past it";
    constexpr uint16_t A = PORT_BOT_KEY_A, B = PORT_BOT_KEY_B, L = PORT_BOT_KEY_L, R = PORT_BOT_KEY_R;
    constexpr uint16_t LEFT = PORT_BOT_KEY_LEFT;
    // Its battle, a limb 30 px right (a swing's reach), `hp` of 80 hit points
    // left, the ring on a weapon card of 4 with 3 and 2 beside it.
    auto armour = [](int hp = 80) {
        PortBotBattle v{1, 1, 1, 30, 0, 0};
        v.boss = 1, v.battleId = 148, v.hp = hp, v.maxHp = 80;
        v.ringCard = PORT_BOT_RING_CARD, v.ringValue = 4, v.nextValue = 3, v.prevValue = 2, v.ringOthers = 3;
        v.armourMove = PORT_BOT_ARMOUR_IDLE;
        return v;
    };
    auto landing = [armour](int move, int in) {
        return With(armour(), [=](PortBotBattle& v) { v.armourMove = move, v.armourLandIn = in; });
    };
    auto cure = [](PortBotBattle v) {
        v.ringValue = 7, v.ringCure = 1;
        return v;
    };
    auto their = [](PortBotBattle v, int value) {
        v.enemyCard = 1, v.enemyValue = value;
        return v;
    };
    auto elsewhere = [](PortBotBattle v) {
        v.battleId = 149;
        return v;
    };
    const KeysCase cases[] = {
        {"its leap 12 frames before the landing: jumped", landing(PORT_BOT_ARMOUR_JUMP, 12), kLand, B},
        {"its leap 1 frame before", landing(PORT_BOT_ARMOUR_JUMP, 1), kLand, B},
        {"its leap 13 frames before: swung on", landing(PORT_BOT_ARMOUR_JUMP, 13), nullptr, A},
        {"on the floor again", landing(PORT_BOT_ARMOUR_JUMP, -1), nullptr, A},
        {"its body's hop before the landing", landing(PORT_BOT_ARMOUR_BODY_HOPS, 6), kLand, B},
        {"another boss's battle", elsewhere(landing(PORT_BOT_ARMOUR_JUMP, 6)), nullptr, A},
        {"30 of 80: the cure played", cure(armour(30)), kPlay, A},
        {"31 of 80: it would heal less, turned past", cure(armour(31)), kPast, L},
        {"30 of 80, the cure beside (L)", With(armour(30), [](PortBotBattle& v) { v.nextCure = 1, v.nextValue = 7; }),
         kToL, L},
        {"30 of 80, the cure beside (R)", With(armour(30), [](PortBotBattle& v) { v.prevCure = 1, v.prevValue = 7; }),
         kToR, R},
        {"30 of 80, no cure shown: swung on", armour(30), nullptr, A},
        {"its card of 5 in play: the cure breaks it", their(cure(armour(30)), 5), kPlay, A},
        {"its card of 8 in play: the cure would be broken, sat out", their(cure(armour(30)), 8), nullptr, LEFT},
        {"full, its card of 5 in play: the cure breaks it", their(cure(armour()), 5), nullptr, A},
        {"full, the cure the last card: played", With(cure(armour()), [](PortBotBattle& v) { v.ringOthers = 0; }),
         nullptr, A},
        {"full, the cure selected in another battle", elsewhere(cure(armour())), nullptr, A},
    };
    ExpectRuleCasesAt(PortBot::BossDodgeRule, 16, cases);
}

}  // namespace
