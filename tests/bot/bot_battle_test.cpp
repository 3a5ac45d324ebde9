// The automatic player's battle rules as a table of frames and battle views.
#include <gtest/gtest.h>

#include "bot/bot.h"
#include "port/game.h"

namespace {

TEST(BotBattleRules, KeysByTheCycleAndTheNearestBody) {
    enum : uint16_t {
        A = 1,
        B = 2,
        SELECT = 4,
        RIGHT = 0x10,
        LEFT = 0x20,
        UP = 0x40,
        DOWN = 0x80,
        R = 0x100,
        L = 0x200
    };
    const PortBotBattle none{1, 1, 0, 0, 0, 0};
    const PortBotBattle noActor{1, 0, 0, 0, 0, 0};
    auto at = [](int dx, int dy, int rise = 0) { return PortBotBattle{1, 1, 1, dx, dy, rise}; };
    auto lesson = [](PortBotBattle v) {
        v.tutorial = 1;
        return v;
    };
    auto ring = [](PortBotBattle v, int card, int others) {
        v.ringCard = card, v.ringOthers = others;
        return v;
    };
    enum { CARD = PORT_BOT_RING_CARD, RELOAD = PORT_BOT_RING_RELOAD, DONE = PORT_BOT_RING_RELOADED };
    auto prize = [](PortBotBattle v, int dx, int dy, int rise = 0) {
        v.hasPrize = 1;
        v.prizeDx = dx, v.prizeDy = dy, v.prizeRise = rise;
        return v;
    };
    // A boss's battle, the player this far below the arena's top edge.
    auto bossEdge = [](PortBotBattle v, int up) {
        v.boss = 1, v.roomUp = up;
        return v;
    };
    // The other side's card in play (value `enemy`) against the ring's three
    // values: selected, the one L turns to, the one R turns to.
    auto against = [](PortBotBattle v, int enemy, int selected, int next = -1, int prev = -1) {
        v.boss = 1, v.enemyCard = 1, v.enemyValue = enemy;
        v.ringCard = selected >= 0 ? PORT_BOT_RING_CARD : PORT_BOT_RING_RELOAD;
        v.ringValue = selected, v.nextValue = next, v.prevValue = prev;
        v.ringOthers = (next >= 0) + (prev >= 0);
        return v;
    };
    // The acid gauge's battle: the ring's values beside the selected one.
    auto gauged = [](PortBotBattle v, int card, int next = -1, int prev = -1) {
        v.gauge = 1, v.ringCard = card, v.nextValue = next, v.prevValue = prev;
        v.ringOthers = (next >= 0) + (prev >= 0);
        return v;
    };
    // A player who knows the weapon's sleight, its stock so far, and the
    // selected card (an attack card unless `attack` is 0).
    auto stocking = [](PortBotBattle v, int count, int sum, int value, int attack = 1) {
        v.gauge = 1, v.weaponSleight = 1, v.stockCount = count, v.stockValue = sum;
        v.ringCard = PORT_BOT_RING_CARD, v.ringValue = value, v.ringAttack = attack;
        return v;
    };
    // The level-up choice: the cursor's row, a sleight offered, the maximum hit points.
    auto levelUp = [](int row, int sleight, int maxHp) {
        PortBotBattle v{1, 1, 0, 0, 0, 0};
        v.levelUpRow = row, v.levelUpSleight = sleight, v.levelUpMaxHp = maxHp;
        return v;
    };
    struct Case {
        const char* name;
        uint32_t frame;
        PortBotBattle view;
        uint16_t keys;
    };
    const Case cases[] = {
        {"no actor, pulse", 960 + 1, noActor, A},
        {"no actor, between pulses", 960 + 5, noActor, 0},
        {"no actor, even in the cycle", 233, noActor, 0},
        {"cycle: A", 230, at(100, 0), A},
        {"cycle: B", 263, at(100, 0), B},
        {"cycle: RIGHT", 301, at(-100, 0), RIGHT},
        {"cycle gap at 305: the body rules", 305, at(-100, 0), LEFT},
        {"cycle: R", 341, at(0, 0), R},
        {"cycle: L", 360, at(0, 0), L},
        {"no SELECT outside a lesson: a swing", 401, at(0, 0), A},
        {"a lesson: SELECT in the first of three rounds", 401, lesson(at(0, 0)), SELECT},
        {"a lesson: L and R together stock a card", 40, lesson(at(100, 0)), L | R},
        {"a lesson: again after the stock's pose", 141, lesson(at(100, 0)), L | R},
        {"a lesson: standing still between", 60, lesson(at(10, 0)), 0},
        {"a lesson: the card cycle after", 230, lesson(at(100, 0)), A},
        {"no stocking outside a lesson", 40, at(100, 0), RIGHT},
        {"no SELECT in the second round", 480 + 401, at(100, 0), RIGHT | A},  // (881 / 120) % 4 = 3
        {"no body: pulse", 10, none, A},
        {"no body: between pulses", 13, none, 0},
        {"far: walk", 16, at(100, -30), RIGHT | UP},
        {"far: y inside the dead zone", 16, at(100, -18), RIGHT},
        {"far, no A in this stretch", 100, at(-60, 40), LEFT | DOWN},
        {"far with A", 3 * 120 + 10 + 480 * 2 + 480 * 4, at(-60, 40), LEFT | DOWN | A},
        {"near: only up and down, a swing", 8 * 2 + 1, at(40, 23), DOWN | A},
        {"near: turn toward it", 8 * 2 + 7, at(-47, 0), LEFT},
        {"near: turn right", 8 * 2 + 7, at(1, -20), UP | RIGHT},
        {"near: nothing between", 8 * 2 + 4, at(0, 5), 0},
        {"raised floor: walk at it with B held", 16, at(0, -24, 32), UP | B},
        {"raised floor: B held through the rise", 480 + 23, at(-60, -30, 32), LEFT | UP | B},
        {"raised floor: B let go to press it again", 24, at(-60, -30, 32), LEFT | UP},
        {"raised floor: no swing though near", 8 * 2 + 1 + 480, at(10, -20, 32), UP | B},
        {"raised floor: the cycle still first", 230, at(0, -24, 32), A},
        {"a low step is walked at", 16, at(0, -24, 15), UP},
        {"nobody left: to the prize card, before the cycle", 230, prize(none, -40, 30), LEFT | DOWN},
        {"nobody left: the prize's dead zone", 10, prize(none, 2, -2), 0},
        {"nobody left: a far prize is jumped toward", 10, prize(none, 156, -2), RIGHT | B},
        {"nobody left: B let go between jumps", 24, prize(none, 156, -2), RIGHT},
        {"nobody left: a near prize is walked at", 10, prize(none, 30, 10), RIGHT | DOWN},
        {"nobody left: a far prize off the player's depth is walked at", 10, prize(none, 52, 45), RIGHT | DOWN},
        {"a body still standing comes first", 16, prize(at(100, -30), -40, 30), RIGHT | UP},
        {"a boss beaten: his prize up at the arena's top edge is jumped at", 10, bossEdge(prize(none, 11, -24), 24),
         RIGHT | UP | B},
        {"a boss beaten: B let go between those jumps", 24, bossEdge(prize(none, 11, -24), 24), RIGHT | UP},
        {"a boss beaten: his prize short of the top edge is walked at", 10, bossEdge(prize(none, 11, -24), 40),
         RIGHT | UP},
        // A boss's card fallen to the ground under the raised floor the
        // player stands on, 2 px away in plan: that floor is walked off.
        {"a prize under the player's raised floor: walked down off it", 10, prize(none, 2, 2, -32), DOWN},
        {"a prize under the floor, off to the side: down and across", 10, prize(none, -40, -5, -32), LEFT | DOWN},
        {"a boss's prize under the floor at the top edge: off it, no jump", 10,
         bossEdge(prize(none, 11, -24, -32), 24), RIGHT | DOWN},
        {"a prize a low step below is walked at", 10, prize(none, 30, 10, -8), RIGHT | DOWN},
        {"a prize still falling above the floor is walked at", 10, prize(none, -30, 0, 40), LEFT},
        {"no boss: a prize at the top edge is walked at", 10, [&] {
             PortBotBattle v = bossEdge(prize(none, 11, -24), 24);
             v.boss = 0;
             return v;
         }(), RIGHT | UP},
        // The ring: with no card left beside the reload card, the reload
        // is charged, away from a body near by; a lesson keeps its ring.
        {"the reload card alone: A held", 16, ring(at(100, 0), RELOAD, 0), A},
        {"the reload card alone: A held through the cycle's keys", 263, ring(at(100, 0), RELOAD, 0), A},
        {"the reload card alone: away from a body near by", 16, ring(at(20, -10), RELOAD, 0), A | LEFT | DOWN},
        {"the reload card, cards beside it: the usual rules", 263, ring(at(100, 0), RELOAD, 2), B},
        {"reloaded: the usual rules", 263, ring(at(100, 0), DONE, 0), B},
        {"a card selected: the usual rules", 16, ring(at(100, 0), CARD, 0), RIGHT},
        {"a lesson's reload card: no charge", 16, lesson(ring(at(100, 0), RELOAD, 0)), RIGHT},
        // The other side's card in a boss's battle: broken by a higher card, an
        // equal one or a 0, pressed on every other frame and before the cycle's
        // keys; else the ring is turned to a card beside it that beats it (L
        // first); with none no card is spent on it and a body near by is walked
        // away from, a far one at.
        {"their card: a higher one breaks it", 16, against(at(100, 0), 5, 7), A},
        {"their card: between the presses", 17, against(at(100, 0), 5, 7), 0},
        {"their card: before the cycle's B", 262, against(at(100, 0), 5, 7), A},
        {"their card: an equal one cancels it", 16, against(at(100, 0), 5, 5), A},
        {"their card: a 0 breaks anything", 16, against(at(100, 0), 9, 0), A},
        {"their 0: only a 0 meets it", 16, against(at(100, 0), 0, 9), RIGHT},
        {"their 0 met by a 0", 16, against(at(100, 0), 0, 0), A},
        {"their card: L to the next card that beats it", 16, against(at(100, 0), 6, 3, 8, 9), L},
        {"their card: the tap let go", 16 + 3, against(at(100, 0), 6, 3, 8, 9), 0},
        {"their card: R to the card before", 16, against(at(100, 0), 6, 3, 2, 0), R},
        {"their card: none beats it, no swing though near", 16 + 1, against(at(20, -10), 8, 3, 2, 1), LEFT | DOWN},
        {"their card: none beats it, far: walking at it, no swing", 230, against(at(100, 0), 8, 3, 2, 1), RIGHT},
        {"their card: only the reload card, none spent", 16, against(at(20, 0), 4, -1), LEFT},
        {"their card in a lesson: the lesson's rules", 40, lesson(against(at(100, 0), 8, 3)), L | R},
        // Where the acid gauge shows, only defeats count: no card cycle, the
        // ring turned off the reload card while cards show beside it, and the
        // turn toward a near body kept out of the 13 frames that make a
        // double tap a dodge.
        {"gauge: no cycle's B, the walk", 263, gauged(at(100, 0), CARD, 4), RIGHT},
        {"gauge: no cycle's A held, a swing when near", 233, gauged(at(20, 0), CARD), A},
        {"gauge: the turn on one frame of 16", 8 * 2 + 7, gauged(at(-47, 0), CARD), LEFT},
        {"gauge: no turn 8 frames later", 8 * 3 + 7, gauged(at(-47, 0), CARD), 0},
        {"gauge: a raised body jumped at", 16, gauged(at(0, -24, 32), CARD), UP | B},
        {"gauge: the reload card, L to the card beside", 264, gauged(at(100, 0), RELOAD, 5), L},
        {"gauge: the reload card, R when only that side shows one", 16, gauged(at(100, 0), RELOAD, -1, 3), R},
        {"gauge: the reload card alone still charged", 263, gauged(at(100, 0), RELOAD), A},
        {"gauge: nobody left, the prize first", 230, prize(gauged(none, CARD), -40, 30), LEFT | DOWN},
        {"gauge: nobody at all, a pulse", 10, gauged(none, CARD), A},
        // The gauge's sleight: stocked with L and R together while the
        // selected weapon card keeps the sum on the way to 10-15, played once
        // a body stands in line, with a tap toward it between the chords.
        {"sleight: a first card stocked", 16, stocking(at(100, 0), 0, 0, 7), L | R},
        {"sleight: standing between the chords", 18, stocking(at(100, 0), 0, 0, 7), 0},
        {"sleight: no 2 as the first card", 16, stocking(at(100, 0), 0, 0, 2), RIGHT},
        {"sleight: a second card leaving room for the third", 16, stocking(at(100, 0), 1, 7, 5), L | R},
        {"sleight: a second card past 12 is played", 16, stocking(at(100, 0), 1, 7, 6), RIGHT},
        {"sleight: a second card below 7 is played", 16, stocking(at(100, 0), 1, 3, 2), RIGHT},
        {"sleight: the third card that makes 10-15", 16, stocking(at(100, 0), 2, 9, 6), L | R},
        {"sleight: a third card past 15 is played", 16, stocking(at(100, 0), 2, 9, 7), RIGHT},
        {"sleight: no spell card in it", 16, stocking(at(100, 0), 0, 0, 5, 0), RIGHT},
        {"sleight: not known, no stock", 16, [&] {
             PortBotBattle v = stocking(at(100, 0), 0, 0, 7);
             v.weaponSleight = 0;
             return v;
         }(), RIGHT},
        {"sleight: no stock outside the gauge's battle", 40, [&] {
             PortBotBattle v = stocking(at(100, 0), 0, 0, 7);
             v.gauge = 0;
             return v;
         }(), RIGHT},
        {"sleight: three stocked, a body in line: the chord", 32, stocking(at(-70, 10), 3, 12, 4), L | R},
        {"sleight: three stocked, turned toward the body", 37, stocking(at(-70, 10), 3, 12, 4), LEFT},
        {"sleight: three stocked, the body out of line: the fight", 16, stocking(at(-70, 30), 3, 12, 4), LEFT | DOWN},
        {"sleight: three stocked, the reload card alone still charged", 16, [&] {
             PortBotBattle v = stocking(at(-30, 10), 3, 12, 4);
             v.ringCard = RELOAD, v.ringOthers = 0;
             return v;
         }(), A | RIGHT | UP},
        // The level-up choice: the sleight row once the hit points' maximum
        // is 215, the cursor brought down to it with DOWN taps, nothing else
        // pressed (not the cycle's A); else the usual rules.
        {"level-up: DOWN toward the sleight", 16, levelUp(0, 1, 215), DOWN},
        {"level-up: the tap let go, no cycle's A", 230, levelUp(1, 1, 245), 0},
        {"level-up: A on the sleight row", 961, levelUp(2, 1, 215), A},
        {"level-up: between the pulses", 965, levelUp(2, 1, 215), 0},
        {"level-up: hit points first, the usual rules", 230, levelUp(0, 1, 200), A},
        {"level-up: no sleight offered, the usual rules", 13, levelUp(0, 0, 300), 0},
        {"their card outside a boss's battle: the usual rules", 16, [&] {
             PortBotBattle v = against(at(100, 0), 5, 7);
             v.boss = 0;
             return v;
         }(), RIGHT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PortBotBattleKeys(c.frame, c.view), c.keys) << c.name << " (frame " << c.frame << ")";
    }
}

TEST(BotBattleRules, OffWithoutTheSwitch) {
    // The test program runs without TAVRO_BOT.
    for (uint32_t f : {0u, 1u, 230u, 961u}) EXPECT_EQ(PortBotKeys(f), 0) << f;
}

}  // namespace
