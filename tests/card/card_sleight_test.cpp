// Sleights: the cards in play resolved into a move or a six-slot sequence by
// the key table, the learned recipe chain, the pair rule, the doubling effect
// and the second story's dark mode; the move table and the link variant.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "btl_fixture.h"
#include "card/card_sleight.h"
#include "card_rules.h"
#include "game_state.h"
#include "player_progression.h"

namespace {

constexpr s32 N = -1;   // an empty slot
// Plays two roles in the expectations: the value returned when the slots hold a sequence, and a
// slot value standing between a pair's sleight and a single card, as in {34, S, kFirePair, 34, S,
// kFirePair}.
constexpr s32 S = 145;  // a sequence marker
// A sleight key packs the card count in the top two bits and catalog numbers in ten-bit fields.
// Here the count is 2 and both numbers are 171 (0xAB), the Fire card; the triple 0xCAB2ACAB has
// count 3 and 171 three times. The top bit is set, so the literal is unsigned and needs the cast
// to compare with the signed result.
constexpr s32 kFirePair = s32(0x8002ACABu);
constexpr s32 kAeroPair = s32(0x80039CE7u);
// Larger than any count the cases expect from a resolve, so finding 77 afterwards proves the
// resolver did not write the field. That is the expected outcome for a lone sleight and for an
// undoubled one-card stock.
constexpr u8 kUnchanged = 77;  // stockMoveCount before the resolve

// The slots show moves, not these card numbers: Spell(18) plays move 19, and likewise 19, 23 and
// 24 play 20, 24 and 25.
TestCard Fire(u8 v = 1) { return Spell(18, v); }
TestCard Blizzard(u8 v = 1) { return Spell(19, v); }
TestCard Stop(u8 v = 1) { return Spell(23, v); }
TestCard Aero(u8 v = 1) { return Spell(24, v); }

// One play and its full expected outcome. The defaults describe a stock on the player's own side
// in the first story with no effect running, so a row spells out the trailing fields only when it
// departs from that.
struct Case {
    std::string name;
    std::vector<TestCard> cards;  // in stocking order; the value sum is theirs
    std::vector<u32> learned;
    s32 expected;
    // All six are compared, so unused places must be given as N; an array left as {} would hold
    // zeros and fail.
    std::array<s32, 6> slots;
    u8 moveCount;
    bool stock = true;    // keldanStockActive
    bool dorran = false;  // the second story
    bool darkMode = false;
    s16 darkPoints = 0;
    s32 effect = 0;  // the owning side's enemy-card effect
    bool opponentOwns = false;
};

s32 Key3(u16 a, u16 b, u16 c) { return s32(SLEIGHT_KEY(3, a, b, c)); }

// Resolves the case's cards as the play in force and compares the outcome.
void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    // Must come before the learning below. Rows run back to back, and one expecting learned 0 to
    // be absent follows rows that learned it, so each case has to start from a fresh game state.
    GameStateBuilder().Dorran(c.dorran).Apply();
    for (u32 l : c.learned) LearnStock(l);
    StandaloneCardBattle b(true);
    std::vector<CardDisplayWork*> cards;
    for (const TestCard& t : c.cards) cards.push_back(MakeCardDisplay(t));
    b.SetActive(cards);
    b.state.keldanStockActive = c.stock;
    // Planted before the resolve so that an untouched count can be told apart from a written one.
    b.state.stockMoveCount = kUnchanged;
    b.work.darkPoints = c.darkPoints;
    if (c.darkMode) b.work.flags |= BTL_FLAG_DARK_MODE;
    b.work.keldanOwnsPlay = c.opponentOwns ? 0 : 1;
    (c.opponentOwns ? b.dorranWork : b.work).ucEffect = c.effect;
    // The effect sits only on the side that owns the play, so a doubling in such a case can come
    // from nowhere but the opponent's work.
    if (c.opponentOwns) b.work.ucEffect = 0;
    // Left uninitialized on purpose of the check: the resolver has to fill all six entries, even
    // with nothing in play, where six N are expected.
    s32 out[6];
    EXPECT_EQ(ResolveActiveCardsMove(out), c.expected);
    // Copied into std::array because raw arrays would decay to pointers and be compared by
    // address.
    EXPECT_EQ((std::array<s32, 6>{out[0], out[1], out[2], out[3], out[4], out[5]}), c.slots);
    EXPECT_EQ(b.state.stockMoveCount, c.moveCount);
}

// Without a sleight, a multi-card stock becomes a sequence holding the cards' moves twice: Fire
// and Blizzard give 19, 20, 19, 20 with count 2, or count 4 when effect 47 doubles it. An adjacent
// pair counts as one sleight and is set off by S, for count 3. A doubled sleight fills the first
// two slots with its key and leaves the third card's move in slot 2, hence {key, key, 19} with
// count 2. Sums written as n + 55 are sleight n's move.
TEST(Sleight, ResolveActiveCardsMoveByTable) {
    // clang-format off
    const Case cases[] = {
        {"one played card", {Fire()}, {}, 19, {19, N, N, N, N, N}, 1, false},
        {"three fires, nothing learned", {Fire(), Fire(), Fire()}, {}, s32(0xCAB2ACABu), {19, 19, 19, N, N, N},
         kUnchanged},
        {"boss 861+851+851", {BossCard(861, 37), BossCard(851, 36), BossCard(851, 36)}, {}, Key3(861, 851, 851),
         {37, 36, 36, N, N, N}, kUnchanged},
        {"boss 851+861+851", {BossCard(851, 36), BossCard(861, 37), BossCard(851, 36)}, {}, Key3(851, 861, 851),
         {36, 37, 36, N, N, N}, kUnchanged},
        {"boss 851+851+861", {BossCard(851, 36), BossCard(851, 36), BossCard(861, 37)}, {}, Key3(851, 851, 861),
         {36, 36, 37, N, N, N}, kUnchanged},
        {"two cards without a row", {Fire(), Blizzard()}, {}, S, {19, 20, 19, 20, N, N}, 2},
        {"two cards without a row, doubled", {Fire(), Blizzard()}, {}, S, {19, 20, 19, 20, N, N}, 4, true, false,
         false, 0, 47},
        {"summon+fire+fire, 32 not learned: pair at 1-2", {Summon(30, 1), Fire(), Fire()}, {}, S,
         {34, S, kFirePair, 34, S, kFirePair}, 3},
        {"summon+fire+fire, 32 learned", {Summon(30, 1), Fire(), Fire()}, {32}, 70 + 55, {34, 19, 19, N, N, N},
         kUnchanged},
        {"fire+fire+blizzard: pair at 0-1", {Fire(), Fire(), Blizzard()}, {}, S,
         {kFirePair, S, 20, kFirePair, S, 20}, 3},
        {"stop+aero+aero, 39 not learned", {Stop(), Aero(), Aero()}, {}, S, {24, S, kAeroPair, 24, S, kAeroPair}, 3},
        {"stop+aero+aero, 39 learned", {Stop(), Aero(), Aero()}, {39}, 53 + 55, {24, 25, 25, N, N, N}, kUnchanged},
        {"one weapon kind, sum 18: no window", {Weapon(2, 5), Weapon(2, 6), Weapon(2, 7)}, {0, 1, 2, 3, 4, 5, 6, 7},
         S, {2, 2, 2, 2, 2, 2}, 3},
        {"one weapon kind, sum 12, learned 0", {Weapon(2, 3), Weapon(2, 4), Weapon(2, 5)}, {0, 1}, 50 + 55,
         {2, 2, 2, N, N, N}, kUnchanged},
        {"one weapon kind, sum 21, learned 2", {Weapon(2, 6), Weapon(2, 7), Weapon(2, 8)}, {2}, 51 + 55,
         {2, 2, 2, N, N, N}, kUnchanged},
        {"one weapon kind, sum 12, 0 not learned: chain", {Weapon(2, 3), Weapon(2, 4), Weapon(2, 5)}, {1}, S,
         {2, 2, 2, 2, 2, 2}, 3},
        {"three kinds, sum 12, learned 1", {Weapon(1, 3), Weapon(2, 4), Weapon(3, 5)}, {1}, 46 + 55,
         {1, 2, 3, N, N, N}, kUnchanged},
        {"three kinds, sum 21, learned 5: sleight 5", {Weapon(1, 6), Weapon(2, 7), Weapon(3, 8)}, {5},
         s32(0xC0100401u), {1, 2, 3, N, N, N}, kUnchanged},
        {"attacks, sum 3, learned 6", {Weapon(1, 1), Weapon(1, 1), Weapon(2, 1)}, {6}, 47 + 55, {1, 1, 2, N, N, N},
         kUnchanged},
        {"attacks, sum 25, learned 4: sleight 6", {Weapon(1, 9), Weapon(1, 9), Weapon(2, 7)}, {4}, 100,
         {1, 1, 2, N, N, N}, kUnchanged},
        {"attacks, sum 8, learned 7", {Weapon(1, 2), Weapon(1, 3), Weapon(2, 3)}, {7}, 48 + 55, {1, 1, 2, N, N, N},
         kUnchanged},
        {"attacks, sum 0, learned 3", {Weapon(1, 0), Weapon(1, 0), Weapon(2, 0)}, {3}, 52 + 55, {1, 1, 2, N, N, N},
         kUnchanged},
        {"stop then two attacks, learned 27", {Stop(), Weapon(1, 5), Weapon(2, 5)}, {27}, 58 + 55,
         {24, 1, 2, N, N, N}, kUnchanged},
        {"stop then two attacks, nothing learned", {Stop(), Weapon(1, 5), Weapon(2, 5)}, {}, S,
         {24, 1, 2, 24, 1, 2}, 3},
        {"summon 25, summon 30, an item, learned 42", {Summon(25, 1), Summon(30, 1), Item(33, 1)}, {42}, 55 + 55,
         {29, 34, 48, N, N, N}, kUnchanged},
        {"a friend pair's companions with an attack, learned 8", {Friend(40, 1), Weapon(3, 4), Friend(39, 1)}, {8},
         49 + 55, {28, 3, 27, N, N, N}, kUnchanged},
        {"second weapons in dark mode, sum 10", {SecondWeapon(3), SecondWeapon(3), SecondWeapon(4)}, {}, 82 + 55,
         {18, 18, 18, N, N, N}, kUnchanged, true, true, true},
        {"second weapons in dark mode, sum 20", {SecondWeapon(6), SecondWeapon(7), SecondWeapon(7)}, {}, 83 + 55,
         {18, 18, 18, N, N, N}, kUnchanged, true, true, true},
        {"second weapons in dark mode, sum 27", {SecondWeapon(9), SecondWeapon(9), SecondWeapon(9)}, {}, 84 + 55,
         {18, 18, 18, N, N, N}, kUnchanged, true, true, true},
        {"second weapons in dark mode, sum 26", {SecondWeapon(9), SecondWeapon(9), SecondWeapon(8)}, {3, 4}, S,
         {18, 18, 18, 18, 18, 18}, 3, true, true, true},
        {"dark points 30: a played card", {Fire()}, {}, 46, {19, N, N, N, N, N}, 1, false, true, false, 30},
        {"dark points 30: a two-card stock", {Fire(), Blizzard()}, {}, 46, {19, 20, N, N, N, N}, 1, true, true,
         false, 30},
        {"dark points 30: a one-card stock is not dark", {Fire()}, {}, 19, {19, N, N, N, N, N}, kUnchanged, true, true,
         false, 30},
        {"dark points 30 in the first story", {Fire()}, {}, 19, {19, N, N, N, N, N}, 1, false, false, false, 30},
        {"sleight doubled", {Fire(), Fire(), Fire()}, {}, S, {s32(0xCAB2ACABu), s32(0xCAB2ACABu), 19, N, N, N}, 2,
         true, false, false, 0, 47},
        {"one-card stock doubled", {Fire()}, {}, S, {19, 19, N, N, N, N}, 2, true, false, false, 0, 47},
        {"opponent's play doubled by its own effect", {Fire(), Fire(), Fire()}, {}, S,
         {s32(0xCAB2ACABu), s32(0xCAB2ACABu), 19, N, N, N}, 2, false, false, false, 0, 47, true},
        {"nothing in play", {}, {}, N, {N, N, N, N, N, N}, 0},
    };
    // clang-format on
    for (const Case& c : cases) Check(c);
}

// The card carrying a catalog number of the spell, friend and summon rows.
TestCard CardOfCatalog(u16 c) {
    // Catalog numbers within a group step by ten while card numbers step by one, so 191 gives 18 +
    // 20 / 10 = Spell 20. The division truncates, so a number between two steps would silently map
    // to the lower card.
    if (c >= 171 && c <= 231) return Spell(u16(18 + (c - 171) / 10), 1);
    if (c == 241 || c == 251) return Friend(u16(39 + (c - 241) / 10), 1);
    // Summons run from 25 to 31: 311 gives 25 + 50 / 10 = Summon 30.
    if (c >= 261 && c <= 321) return Summon(u16(25 + (c - 261) / 10), 1);
    if (c >= 331 && c <= 371) return Friend(u16(41 + (c - 331) / 10), 1);
    // Also the fallback for any number outside the ranges above, so a mistyped catalog number
    // yields this card instead of an error.
    return Friend(46, 1);  // 671
}

// Starts with every slot empty and overwrites one per card, so Stop, Aero, Aero gives {24, 25, 25,
// N, N, N}. There is no bounds check: more than six cards would write past the array.
std::array<s32, 6> MovesOf(const std::vector<TestCard>& cards) {
    std::array<s32, 6> m = {N, N, N, N, N, N};
    for (size_t i = 0; i < cards.size(); i++) m[i] = cards[i].move;
    return m;
}

// A sleight played as one move: the slots keep the cards' moves.
Case SleightCase(std::string name, std::vector<TestCard> cards, std::vector<u32> learned, s32 move) {
    Case c = {std::move(name), std::move(cards), std::move(learned), move, {}, kUnchanged};
    // Has to read the cards from the case, since the parameter was moved from on the line before.
    c.slots = MovesOf(c.cards);
    return c;
}

// Every row of the key table and every step of the recipe chain.
TEST(Sleight, EveryKeyRowAndChainStepWithItsLearnedGate) {
    // The sleight numbers that two and three copies of one card give. For 221, two copies name
    // sleight 4 and three name 13.
    struct SameCard {
        u16 catalog;
        u8 pair, triple;
    };
    const SameCard sameCards[] = {
        {171, 0, 7},   {181, 1, 8},   {191, 2, 9},   {201, 3, 10},  {211, 11, 12}, {221, 4, 13},
        {231, 44, 45}, {241, 17, 16}, {251, 15, 14}, {261, 19, 18}, {271, 21, 20}, {281, 23, 22},
        {291, 25, 24}, {301, 27, 26}, {311, 29, 28}, {321, 31, 30}, {331, 33, 32}, {341, 35, 34},
        {351, 37, 36}, {361, 39, 38}, {371, 41, 40}, {671, 43, 42},
    };
    // Collected here and resolved at the end of the test, each with its own game state, while the
    // name lookups run at once.
    std::vector<Case> cases;
    // The lookup names the sleight; the resolver plays its move.
    auto expectName = [](const std::vector<TestCard>& cardsIn, u16 sleight) {
        // Nothing is learned in this state, so a row that names its sleight here is shown to need
        // no learned stock.
        GameStateBuilder().Apply();
        StandaloneCardBattle b;
        // Null-filled because a pair supplies only two cards; the count passed to the lookup is 2
        // then.
        CardDisplayWork* cards[3] = {};
        for (size_t i = 0; i < cardsIn.size(); i++) cards[i] = MakeCardDisplay(cardsIn[i]);
        StockKeys keys;
        u8 flag = 1;
        EXPECT_EQ(LookupStockName(cards, u8(cardsIn.size()), u8(cardsIn.size()), &keys, &flag), sleight)
            << "catalog " << cardsIn[0].catalogNumber << " x" << cardsIn.size();
    };
    // Each row is checked twice, by sleight number in the lookup and by move in the resolver. Two
    // cards of 171 must name sleight 0 and play the key 0x8002ACAB.
    for (const SameCard& r : sameCards) {
        TestCard card = CardOfCatalog(r.catalog);
        expectName({card, card}, r.pair);
        expectName({card, card, card}, r.triple);
        std::string at = std::to_string(r.catalog);
        // The third field of a pair's key is zero, there being no third card.
        cases.push_back(SleightCase(at + " pair", {card, card}, {}, s32(SLEIGHT_KEY(2, r.catalog, r.catalog, 0))));
        cases.push_back(SleightCase(at + " triple", {card, card, card}, {}, Key3(r.catalog, r.catalog, r.catalog)));
    }
    // Three weapons of one kind go by their value sum: 3 x 4 = 12 with stock 0 learned gives move
    // 105 (sleight 50), and 3 x 7 = 21 with stock 2 gives 106 (sleight 51). The loop covers 17
    // kinds.
    for (u16 kind = 0; kind <= 16; kind++) {
        std::string at = "weapon kind " + std::to_string(kind);
        cases.push_back(SleightCase(at + ", sum 12", {Weapon(kind, 4), Weapon(kind, 4), Weapon(kind, 4)}, {0}, 105));
        cases.push_back(SleightCase(at + ", sum 21", {Weapon(kind, 7), Weapon(kind, 7), Weapon(kind, 7)}, {2}, 106));
    }
    // The next five rows mix different cards and each needs its own learned stock. Their moves are
    // the sleight number plus 55, so sleight 70 is expected as 125.
    const TestCard cure = Spell(21, 1), gravity = Spell(22, 1);
    cases.push_back(SleightCase("311+171+171", {Summon(30, 1), Fire(), Fire()}, {32}, 70 + 55));
    cases.push_back(SleightCase("181+171+231", {Blizzard(), Fire(), Aero()}, {34}, 65 + 55));
    cases.push_back(SleightCase("201+211+231", {cure, gravity, Aero()}, {43}, 77 + 55));
    cases.push_back(SleightCase("221+211+231", {Stop(), gravity, Aero()}, {38}, 54 + 55));
    cases.push_back(SleightCase("221+231+231", {Stop(), Aero(), Aero()}, {39}, 53 + 55));
    // Three catalog numbers in playing order and the sleight they name. Order is part of the
    // match: 851+861+851 is sleight 94, 861+851+851 is 95 and 851+851+861 is 96.
    struct BossRow {
        u16 a, b, c;
        u16 sleight;
    };
    const BossRow bossRows[] = {
        {691, 691, 691, 86},  {691, 681, 691, 87},  {701, 701, 721, 91},  {711, 711, 721, 92},  {741, 741, 741, 88},
        {751, 741, 751, 89},  {761, 761, 781, 93},  {771, 771, 791, 97},  {801, 801, 801, 85},  {801, 811, 801, 99},
        {831, 831, 821, 98},  {821, 841, 841, 90},  {851, 851, 851, 105}, {861, 851, 851, 95},  {851, 861, 851, 94},
        {851, 851, 861, 96},  {881, 871, 881, 100}, {871, 881, 891, 101}, {901, 911, 901, 104}, {931, 941, 931, 103},
        {931, 941, 941, 102},
    };
    for (const BossRow& r : bossRows) {
        // The moves 36, 37 and 38 go by position, so even equal catalog numbers carry different
        // moves here. A row can therefore match only on catalog numbers.
        expectName({BossCard(r.a, 36), BossCard(r.b, 37), BossCard(r.c, 38)}, r.sleight);
        // For these sleights the move is the row's own key, not the number plus 55.
        EXPECT_EQ(GetStockMove(r.sleight), Key3(r.a, r.b, r.c)) << "sleight " << r.sleight;
    }
    for (const BossRow& r : bossRows)
        cases.push_back(
            SleightCase("boss " + std::to_string(r.a) + "+" + std::to_string(r.b) + "+" + std::to_string(r.c),
                        {BossCard(r.a, 36), BossCard(r.b, 37), BossCard(r.c, 38)}, {}, Key3(r.a, r.b, r.c)));
    // The chain: each step's cards, its learned gate and its sleight.
    struct Step {
        std::vector<TestCard> cards;
        // The one stock that the case learns, so no other learned stock can be what lets the step
        // match.
        u32 learned;
        s32 sleight;
    };
    // Two attacks of different kinds, so that they form neither a same-kind triple nor an adjacent
    // pair with each other.
    const TestCard a1 = Weapon(1, 5), a2 = Weapon(2, 5), item = Item(33, 1);
    // The weapon steps near the end depend on kinds and sums. Three kinds give sleight 46 at 12
    // and 5 at 21; two of one kind plus another give 47 at 6, 48 at 8, 6 at 26 and 52 at 27.
    const Step steps[] = {
        {{Summon(25, 1), Summon(26, 1), Friend(43, 1)}, 42, 55},
        {{Summon(25, 1), Summon(30, 1), item}, 42, 55},
        {{Summon(26, 1), Summon(29, 1), Summon(27, 1)}, 41, 56},
        {{Spell(23, 1), a1, a2}, 27, 58},
        {{Spell(24, 1), a1, a2}, 28, 59},
        {{Summon(31, 1), a1, a2}, 29, 60},
        {{Spell(18, 1), a1, a2}, 23, 61},
        {{Spell(19, 1), a1, a2}, 24, 62},
        {{Spell(20, 1), a1, a2}, 25, 63},
        {{Spell(22, 1), a1, a2}, 26, 64},
        {{Item(36, 1), Item(38, 1), item}, 46, 66},
        {{Spell(18, 1), Friend(39, 1), Spell(19, 1)}, 58, 67},
        {{Summon(25, 1), Spell(20, 1), Friend(43, 1)}, 44, 69},
        {{Summon(27, 1), Spell(19, 1), item}, 44, 69},
        {{Spell(18, 1), Summon(30, 1), a1}, 31, 71},
        {{Summon(25, 1), a1, a2}, 35, 72},
        {{Summon(27, 1), a1, a2}, 50, 73},
        {{Summon(31, 1), Spell(23, 1), a1}, 56, 74},
        {{Spell(24, 1), Spell(18, 1), Spell(20, 1)}, 30, 75},
        {{Spell(24, 1), Spell(19, 1), Spell(20, 1)}, 33, 76},
        {{Spell(22, 1), Spell(23, 1), Spell(20, 1)}, 40, 78},
        {{Spell(24, 1), Spell(22, 1), Summon(25, 1)}, 36, 79},
        {{Spell(22, 1), Summon(25, 1), Spell(20, 1)}, 37, 80},
        {{Spell(18, 1), Spell(19, 1), Friend(44, 1)}, 45, 81},
        {{Spell(23, 1), Spell(24, 1), item}, 45, 81},
        {{Weapon(1, 3), Weapon(2, 4), Weapon(3, 5)}, 1, 46},
        {{Weapon(1, 6), Weapon(2, 7), Weapon(3, 8)}, 5, 5},
        {{Weapon(1, 1), Weapon(1, 2), Weapon(2, 3)}, 6, 47},
        {{Weapon(1, 9), Weapon(1, 9), Weapon(2, 8)}, 4, 6},
        {{Weapon(1, 2), Weapon(1, 2), Weapon(2, 4)}, 7, 48},
        {{Weapon(1, 9), Weapon(1, 9), Weapon(2, 9)}, 3, 52},
        {{Friend(39, 1), Friend(40, 1), a1}, 8, 49},
    };
    for (const Step& st : steps) {
        // Taken from the move table, since this loop is about matching and gating; the table's
        // values are pinned in a separate test.
        s32 move = GetStockMove(st.sleight);
        std::string name = "step to sleight " + std::to_string(st.sleight) + " gate " + std::to_string(st.learned);
        cases.push_back(SleightCase(name, st.cards, {st.learned}, move));
        // Without its gate the step does not stop the chain.
        GameStateBuilder().Apply();
        StandaloneCardBattle b;
        std::vector<CardDisplayWork*> cards;
        for (const TestCard& t : st.cards) cards.push_back(MakeCardDisplay(t));
        b.SetActive(cards);
        b.state.keldanStockActive = 1;
        s32 out[6];
        // Only inequality is asked for, because what the cards fall through to differs by step: it
        // may be a sequence or something else.
        EXPECT_NE(ResolveActiveCardsMove(out), move) << name << " without its gate";
    }
    // 44 same-card cases, 34 weapon cases, 5 mixed rows, 21 boss rows and 32 chain steps make 136.
    // Adding or dropping a row in the tables above means updating this sum.
    EXPECT_EQ(cases.size(), 2 * 22 + 2 * 17 + 5 + 21 + 32u);
    for (const Case& c : cases) Check(c);
}

TEST(Sleight, DarkModeIsAOneShotTriggerOfTheReadyMark) {
    GameStateBuilder().Dorran().Apply();
    StandaloneCardBattle b;
    b.SetActive({MakeCardDisplay(Fire())});
    // The first resolve returns the dark mode move in place of Fire's 19 and clears the mark, so
    // the second, with the same card, returns 19.
    b.state.darkModeReady = 1;
    s32 out[6];
    EXPECT_EQ(ResolveActiveCardsMove(out), MOVE_DARK_MODE);
    EXPECT_EQ(b.state.darkModeReady, 0);
    EXPECT_EQ(ResolveActiveCardsMove(out), 19) << "the mark was used up";
    // Set again because the first resolve cleared it. With the flag below already on, the resolver
    // must play the card normally and leave the mark at 1.
    b.state.darkModeReady = 1;
    b.work.flags |= BTL_FLAG_DARK_MODE;
    EXPECT_EQ(ResolveActiveCardsMove(out), 19) << "never while dark mode runs";
    EXPECT_EQ(b.state.darkModeReady, 1);
}

TEST(Sleight, LookupsAndTheMoveTable) {
    GameStateBuilder().Apply();
    StandaloneCardBattle b;
    CardDisplayWork* fires[3] = {MakeCardDisplay(Fire()), MakeCardDisplay(Fire()), MakeCardDisplay(Fire())};
    CardDisplayWork* mixed[3] = {MakeCardDisplay(Fire()), MakeCardDisplay(Blizzard()), MakeCardDisplay(Aero())};
    StockKeys keys = {};
    u8 flag = 9;
    // The array holds three Fires but the count is 2, so the answer is the pair's sleight 0, not
    // the triple's 7.
    EXPECT_EQ(LookupStockName(fires, 2, 2, &keys, &flag), 0);
    EXPECT_EQ(flag, 9) << "a sleight leaves the flag alone";
    // Three different spells match no row: the lookup returns STOCK_NONE and, unlike a match,
    // writes 0 to the flag.
    EXPECT_EQ(LookupStockName(mixed, 3, 3, &keys, &flag), STOCK_NONE);
    EXPECT_EQ(flag, 0);
    // 181+171+231 is a learned row; the link records decide for a link side.
    CardDisplayWork* bfa[3] = {MakeCardDisplay(Blizzard()), MakeCardDisplay(Fire()), MakeCardDisplay(Aero())};
    // This field starts at stock 31, so stock 34 is bit 3. Only the partner's record is set: the
    // same cards name sleight 65 for the partner but nothing for the own side or the plain lookup.
    gGameState.linkPartnerLearnedStocks2 = u64(1) << (34 - 31);  // learned 34
    EXPECT_EQ(LookupLinkStockName(bfa, 3, 3, &keys, &flag, LINK_SIDE_PARTNER), 65);
    EXPECT_EQ(LookupLinkStockName(bfa, 3, 3, &keys, &flag, LINK_SIDE_SELF), STOCK_NONE);
    EXPECT_EQ(LookupStockName(bfa, 3, 3, &keys, &flag), STOCK_NONE);

    struct PairCase {
        std::array<s32, 3> catalog;
        u16 expected;
    };
    // The pair must be adjacent. 171, 171, 181 matches at the first two places and 181, 231, 231
    // at the last two, while 171, 181, 171 finds nothing. Three of 671 still give the pair's
    // sleight 43, not the triple's 42, and a repeated number without a pair row, such as 1, gives
    // STOCK_NONE.
    for (const PairCase& p :
         {PairCase{{171, 171, 181}, 0}, PairCase{{181, 231, 231}, 44}, PairCase{{1, 1, 1}, STOCK_NONE},
          PairCase{{171, 181, 171}, STOCK_NONE}, PairCase{{671, 671, 671}, 43}}) {
        // Only three of the six key places are used; the rest are marked empty with -1.
        StockKeys k = {{p.catalog[0], p.catalog[1], p.catalog[2], -1, -1, -1}};
        EXPECT_EQ(LookupStockPairName(&k, nullptr, 3), p.expected) << p.catalog[0] << "," << p.catalog[1];
    }

    struct MoveCase {
        s32 stock;
        u32 move;
    };
    // Samples the table's different forms: packed keys (0, 5, 7, 85), plain moves (6 gives 100,
    // 108 gives 46) and number plus 55 (46 gives 101, 84 gives 139). 68, 106, 107, 109 and -1
    // yield the same move as sleight 0, so an out-of-range number is not reported as an error.
    for (const MoveCase& m :
         {MoveCase{0, 0x8002ACABu}, MoveCase{5, 0xC0100401u}, MoveCase{6, 100}, MoveCase{7, 0xCAB2ACABu},
          MoveCase{46, 101}, MoveCase{57, 112}, MoveCase{68, 0x8002ACABu}, MoveCase{84, 139},
          MoveCase{85, SLEIGHT_KEY(3, 801, 801, 801)}, MoveCase{106, 0x8002ACABu}, MoveCase{107, 0x8002ACABu},
          MoveCase{108, 46}, MoveCase{109, 0x8002ACABu}, MoveCase{-1, 0x8002ACABu}})
        EXPECT_EQ(u32(GetStockMove(m.stock)), m.move) << "sleight " << m.stock;
}

TEST(Sleight, TheLinkVariantTakesTheStockFlagOfItsSide) {
    GameStateBuilder().Apply();
    StandaloneCardBattle b(true);
    b.SetActive({MakeCardDisplay(Fire())});
    // Ownership and effect 47 stay the same through all three calls below, so the side argument
    // alone decides the outcome. Only the partner's stock flag is set, and doubling the single
    // card there gives the sequence 19, 19.
    b.work.keldanOwnsPlay = 0;
    b.dorranWork.ucEffect = 47;
    b.state.dorranStockActive = 1;
    s32 out[6];
    EXPECT_EQ(ResolveLinkActiveCardsMove(out, LINK_SIDE_PARTNER), S) << "a one-card stock, whoever owns the play";
    EXPECT_EQ(out[1], 19);
    EXPECT_EQ(ResolveLinkActiveCardsMove(out, 2), 19) << "any other side has no stock";
    EXPECT_EQ(ResolveLinkActiveCardsMove(out, LINK_SIDE_SELF), 19);
}

TEST(Sleight, TheMoveCountIsReadOnlyWhileAStockIsInPlay) {
    // Has to run before the battle object is constructed, as it covers the case where no battle
    // exists.
    EXPECT_EQ(GetStockMoveCount(), 0) << "no card battle";
    StandaloneCardBattle b;
    b.state.stockMoveCount = 3;
    // The stored 3 is hidden while neither side has a stock active; setting the second side's flag
    // alone is enough to reveal it.
    EXPECT_EQ(GetStockMoveCount(), 0);
    b.state.dorranStockActive = 1;
    EXPECT_EQ(GetStockMoveCount(), 3);
}

}  // namespace
