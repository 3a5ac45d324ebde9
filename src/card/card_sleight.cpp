// Sleight lookup and move resolution. The key table is searched first; a row
// with a test that fails falls through to the recipe chain, whose steps are
// gated by what the player has learned; a stock without a sleight may still
// hold a pair, and otherwise its cards are played one after another.
#include "card/card_sleight.h"

#include <array>

#include "game_state.h"
#include "player_progression.h"
#include "records/battle_work.h"

#define DARK_POINTS_THRESHOLD 30
#define UC_EFFECT_DOUBLE_SLEIGHT 47
#define MOVE_SECOND_WEAPON 18  // the second character's attack card
#define STOCK_SLEIGHT_5_MOVE 0xC0100401u
#define STOCK_DARK_FIRST 82
// Size of the move table, so sleight ids run from 0 to 108.
#define STOCK_ID_COUNT 109

// ---- The key table ---------------------------------------------------------------

// Pairs and triples of one catalog number (spells, friends, summons).
struct SameCardRow {
    u16 catalogNumber;
    u8 pair, triple;
};
// Sleight 0 is a real one, the pair of 171. A lookup result must therefore be compared with
// STOCK_NONE and not tested for zero.
static constexpr SameCardRow sSameCardRows[STOCK_PAIR_SLEIGHT_COUNT] = {
    {171, 0, 7},   {181, 1, 8},   {191, 2, 9},   {201, 3, 10},  {211, 11, 12}, {221, 4, 13},
    {231, 44, 45}, {241, 17, 16}, {251, 15, 14}, {261, 19, 18}, {271, 21, 20}, {281, 23, 22},
    {291, 25, 24}, {301, 27, 26}, {311, 29, 28}, {321, 31, 30}, {331, 33, 32}, {341, 35, 34},
    {351, 37, 36}, {361, 39, 38}, {371, 41, 40}, {671, 43, 42},
};

enum KeyTest : u8 {
    KEY_PLAIN,
    KEY_LEARNED,       // the row's sleight only when `learned` is
    KEY_WEAPON_VALUE,  // three cards of one player weapon: 50 or 51 by value
    KEY_DARK_WEAPON,   // three second-character weapons in dark mode: 82-84 by value
};
// learned is read for KEY_LEARNED rows alone. For the two value tests KeyRowSleight picks the
// sleight from the value, and the row's own number is not returned.
struct KeyRow {
    u32 key;
    u8 sleight;
    u8 test;
    u8 learned;
};
// clang-format off
#define ROW3(a, b, c, sleight) {SLEIGHT_KEY(3, a, b, c), sleight, KEY_PLAIN, 0}
// The three numbers are matched by position: 851 and 861 in different orders lead to sleights 94,
// 95 and 96.
#define LEARNED3(a, b, c, sleight, learned) {SLEIGHT_KEY(3, a, b, c), sleight, KEY_LEARNED, learned}
// clang-format on

static constexpr KeyRow sTestedAndBossRows[] = {
    LEARNED3(311, 171, 171, 70, 32), LEARNED3(181, 171, 231, 65, 34),
    LEARNED3(201, 211, 231, 77, 43), LEARNED3(221, 211, 231, 54, 38),
    LEARNED3(221, 231, 231, 53, 39), {SLEIGHT_KEY(3, 661, 661, 661), STOCK_DARK_FIRST, KEY_DARK_WEAPON, 0},
    ROW3(691, 691, 691, 86),         ROW3(691, 681, 691, 87),
    ROW3(701, 701, 721, 91),         ROW3(711, 711, 721, 92),
    ROW3(741, 741, 741, 88),         ROW3(751, 741, 751, 89),
    ROW3(761, 761, 781, 93),         ROW3(771, 771, 791, 97),
    ROW3(801, 801, 801, 85),         ROW3(801, 811, 801, 99),
    ROW3(831, 831, 821, 98),         ROW3(821, 841, 841, 90),
    ROW3(851, 851, 851, 105),        ROW3(861, 851, 851, 95),
    ROW3(851, 861, 851, 94),         ROW3(851, 851, 861, 96),
    ROW3(881, 871, 881, 100),        ROW3(871, 881, 891, 101),
    ROW3(901, 911, 901, 104),        ROW3(931, 941, 931, 103),
    ROW3(931, 941, 941, 102),
};
// From 1 to 161 in steps of 10 is 17 numbers; it has to agree with the loop in MakeKeyTable.
#define WEAPON_TRIPLE_ROWS 17  // catalog numbers 1, 11, ... 161

static constexpr size_t kKeyRowCount = 2 * STOCK_PAIR_SLEIGHT_COUNT + WEAPON_TRIPLE_ROWS +
                                       sizeof(sTestedAndBossRows) / sizeof(KeyRow);
// 44 pair and triple rows, 17 weapon rows and 27 listed rows. Adding a row to a table means
// raising this number too.
static_assert(kKeyRowCount == 88);

// Runs at compile time, so writing past the end would stop the build. Too few writes would leave
// rows with key 0 in the table, which is why the count must match exactly.
static constexpr std::array<KeyRow, kKeyRowCount> MakeKeyTable() {
    std::array<KeyRow, kKeyRowCount> t{};
    size_t n = 0;
    for (const SameCardRow& r : sSameCardRows) {
        u16 c = r.catalogNumber;
        t[n++] = {SLEIGHT_KEY(2, c, c, 0), r.pair, KEY_PLAIN, 0};
        t[n++] = {SLEIGHT_KEY(3, c, c, c), r.triple, KEY_PLAIN, 0};
    }
    // The 50 only fills the field; the value test decides between 50, 51 and none.
    for (u16 c = 1; c <= 161; c += 10) t[n++] = {SLEIGHT_KEY(3, c, c, c), 50, KEY_WEAPON_VALUE, 0};
    for (const KeyRow& r : sTestedAndBossRows) t[n++] = r;
    return t;
}
static constexpr std::array<KeyRow, kKeyRowCount> sSleightKeys = MakeKeyTable();

// Sleights that move as the key of the row producing them; the rest by rule.
static constexpr std::array<u32, STOCK_ID_COUNT> MakeStockMoves() {
    std::array<u32, STOCK_ID_COUNT> m{};
    for (u32 id = 0; id < STOCK_ID_COUNT; id++) {
        // Id 6 has a move of its own, and 68 is left out of the ranges below, so it gets the
        // unnamed move.
        if (id == 6)
            m[id] = MOVE_SLEIGHT_6;
        else if ((id >= 46 && id <= 67) || (id >= 69 && id <= 84))
            m[id] = id + MOVE_SLEIGHT_OFFSET;
        else
            m[id] = MOVE_UNNAMED_SLEIGHT;
    }
    m[5] = STOCK_SLEIGHT_5_MOVE;
    m[STOCK_DARK_MODE] = MOVE_DARK_MODE;
    // Comes last so that a plain row's key replaces the rule's value. No plain row produces 5 or
    // 6, so their special moves survive. Sleights from tested rows, such as 70, keep id plus
    // offset.
    for (const KeyRow& r : sSleightKeys)
        if (r.test == KEY_PLAIN) m[r.sleight] = r.key;
    return m;
}
static constexpr std::array<u32, STOCK_ID_COUNT> sStockMoves = MakeStockMoves();

// ---- Card tests ------------------------------------------------------------------

static const CardDef* DefOf(CardDisplayWork* const* cards, u8 i) {
    // An empty place and a display without a definition both give null, so the tests built on this
    // need a single check.
    return cards[i] ? cards[i]->cardDef.get() : nullptr;
}

enum CardMatchKind : u8 {
    MATCH_KIND,  // the card kind `kind`
    MATCH_SUMMON,
    MATCH_ATTACK,
    MATCH_ITEM_NON_FRIEND,
    MATCH_MAGIC_NON_SUMMON,
    MATCH_PLAIN_MAGIC,
};
// kind counts for MATCH_KIND only; the other tests ignore it.
struct CardMatch {
    u8 what;
    u8 kind;
};

static bool Matches(const CardDef* def, CardMatch m) {
    // A missing card satisfies no test, so a gap in the stock cannot complete a recipe.
    if (!def) return false;
    switch (m.what) {
        case MATCH_KIND: return def->kind == m.kind;
        case MATCH_SUMMON: return def->flags & CARD_DEF_FLAG_SUMMON;
        case MATCH_ATTACK: return def->category == CARD_CATEGORY_ATTACK;
        case MATCH_ITEM_NON_FRIEND: return def->category == CARD_CATEGORY_ITEM && !(def->flags & CARD_DEF_FLAG_FRIEND);
        case MATCH_MAGIC_NON_SUMMON:
            return def->category == CARD_CATEGORY_MAGIC && !(def->flags & CARD_DEF_FLAG_SUMMON);
        // Stricter than the non-summon test: a magic card with some other flag set passes that one
        // but fails here.
        case MATCH_PLAIN_MAGIC: return def->category == CARD_CATEGORY_MAGIC && def->flags == 0;
        default: return false;
    }
}

static bool MatchThree(CardDisplayWork* const* cards, u8 count, CardMatch a, CardMatch b, CardMatch c) {
    // The count is tested first, so shorter stocks do not have their missing entries read. Order
    // matters: a has to be the first card, b the second, c the third.
    return count == 3 && Matches(DefOf(cards, 0), a) && Matches(DefOf(cards, 1), b) && Matches(DefOf(cards, 2), c);
}

static constexpr CardMatch K(u8 kind) { return {MATCH_KIND, kind}; }
static constexpr CardMatch kSummon = {MATCH_SUMMON, 0};
static constexpr CardMatch kAttack = {MATCH_ATTACK, 0};
static constexpr CardMatch kItemNonFriend = {MATCH_ITEM_NON_FRIEND, 0};
static constexpr CardMatch kMagicNonSummon = {MATCH_MAGIC_NON_SUMMON, 0};
static constexpr CardMatch kPlainMagic = {MATCH_PLAIN_MAGIC, 0};

bool IsTwoSummonsThenKind(CardDisplayWork* const* cards, u8 count, u16 kind) {
    // Kinds are compared as u8, so the kind passed in must fit in 8 bits.
    return MatchThree(cards, count, kSummon, kSummon, K(u8(kind)));
}
bool IsKindThenTwoAttackCards(CardDisplayWork* const* cards, u16 kind, u8 count) {
    return MatchThree(cards, count, K(u8(kind)), kAttack, kAttack);
}
bool IsKindThenTwoOfCategory(CardDisplayWork* const* cards, u16 kind, u8 category, u8 count) {
    if (count != 3 || !Matches(DefOf(cards, 0), K(u8(kind)))) return false;
    const CardDef* b = DefOf(cards, 1);
    const CardDef* c = DefOf(cards, 2);
    return b && c && b->category == category && c->category == category;
}
bool IsKindPairThenNonSummonOfCategory(CardDisplayWork* const* cards, u8 count, u16 firstKind, u16 secondKind,
                                       u8 category) {
    // The two kinds are matched in order and may differ, in spite of the word pair in the name.
    if (count != 3 || !Matches(DefOf(cards, 0), K(u8(firstKind))) || !Matches(DefOf(cards, 1), K(u8(secondKind))))
        return false;
    const CardDef* c = DefOf(cards, 2);
    return c && c->category == category && !(c->flags & CARD_DEF_FLAG_SUMMON);
}
bool IsKindPairThenSummon(CardDisplayWork* const* cards, u8 count, u16 firstKind, u16 secondKind) {
    return MatchThree(cards, count, K(u8(firstKind)), K(u8(secondKind)), kSummon);
}
bool IsThreeDistinctAttackCards(CardDisplayWork* const* cards, u8 count) {
    if (!MatchThree(cards, count, kAttack, kAttack, kAttack)) return false;
    u16 a = DefOf(cards, 0)->kind, b = DefOf(cards, 1)->kind, c = DefOf(cards, 2)->kind;
    // Distinct means three different kinds; cards of different value but the same kind do not
    // pass.
    return a != b && b != c && a != c;
}
bool AreThreeCardValuesEqual(CardDisplayWork* const* cards, u8 count) {
    // Reads the value from the displays, not from the definitions, so a card without a definition
    // can still count here.
    return count == 3 && cards[0] && cards[1] && cards[2] && cards[0]->value == cards[1]->value &&
           cards[1]->value == cards[2]->value;
}

// ---- The recipe chain ------------------------------------------------------------

// Positional recipes (steps 13 and 23 have two alternatives, one row each).
struct RecipeRow {
    CardMatch cards[3];
    // The number handed to Learned, which differs from the sleight produced: the first row asks
    // for 42 and yields 55.
    u8 learned;
    u8 sleight;
};
// clang-format off
static constexpr RecipeRow sRecipes[] = {
    {{kSummon, kSummon, K(43)}, 42, 55},
    {{K(25), K(30), kItemNonFriend}, 42, 55},
    {{K(26), K(29), kSummon}, 41, 56},
    {{K(23), kAttack, kAttack}, 27, 58},
    {{K(24), kAttack, kAttack}, 28, 59},
    {{K(31), kAttack, kAttack}, 29, 60},
    {{K(18), kAttack, kAttack}, 23, 61},
    {{K(19), kAttack, kAttack}, 24, 62},
    {{K(20), kAttack, kAttack}, 25, 63},
    {{K(22), kAttack, kAttack}, 26, 64},
    {{K(36), K(38), kItemNonFriend}, 46, 66},
    {{K(18), K(39), kMagicNonSummon}, 58, 67},
    {{kSummon, kPlainMagic, K(43)}, 44, 69},
    {{K(27), K(19), kItemNonFriend}, 44, 69},
    {{K(18), K(30), kAttack}, 31, 71},
    {{K(25), kAttack, kAttack}, 35, 72},
    {{K(27), kAttack, kAttack}, 50, 73},
    {{K(31), K(23), kAttack}, 56, 74},
    {{K(24), K(18), kMagicNonSummon}, 30, 75},
    {{K(24), K(19), kMagicNonSummon}, 33, 76},
    {{K(22), K(23), kMagicNonSummon}, 40, 78},
    {{K(24), K(22), kSummon}, 36, 79},
    {{K(22), K(25), kMagicNonSummon}, 37, 80},
    {{kMagicNonSummon, kMagicNonSummon, K(44)}, 45, 81},
    {{K(23), K(24), kItemNonFriend}, 45, 81},
};
// clang-format on

// Which learned set a lookup asks: the player's own, or a link side's.
#define GATE_OWN (-1)
// GATE_OWN asks the player's own set; another gate is passed on as the link side, so no side
// constant may be -1.
static bool Learned(s32 gate, u32 learned) {
    return gate == GATE_OWN ? IsStockLearned(learned) : IsLinkSideStockLearned(s32(learned), gate);
}

static bool InRange(u8 v, u8 lo, u8 hi) { return v >= lo && v <= hi; }

// Value-sum sleights of three attack cards, tried after the positional recipes.
static u16 AttackValueSleight(CardDisplayWork* const* cards, u8 count, u8 v, s32 gate) {
    // Distinct kinds are tried first, but a value outside both bands, or an unlearned sleight,
    // goes on to the tests below. A value of 12 gives 46 when 1 is learned, and 21 gives 5 when 5
    // is learned.
    if (IsThreeDistinctAttackCards(cards, count)) {
        if (InRange(v, 10, 15) && Learned(gate, 1)) return 46;
        if (InRange(v, 20, 23) && Learned(gate, 5)) return 5;
    }
    if (!MatchThree(cards, count, kAttack, kAttack, kAttack)) return STOCK_NONE;
    // One second-character weapon rules out the rest of the sums, though not the two for distinct
    // kinds above.
    for (u8 i = 0; i < 3; i++)
        if (DefOf(cards, i)->move == MOVE_SECOND_WEAPON) return STOCK_NONE;
    if (InRange(v, 1, 6) && Learned(gate, 6)) return 47;
    if (InRange(v, 24, 26) && Learned(gate, 4)) return 6;
    if (InRange(v, 7, 9) && Learned(gate, 7)) return 48;
    // A value of 0 is treated like 27.
    if ((v == 27 || v == 0) && Learned(gate, 3)) return 52;
    return STOCK_NONE;
}

// One attack card with the two companions, in any order.
static bool IsAttackWithCompanions(CardDisplayWork* const* cards, u8 count) {
    if (count != 3) return false;
    u8 attack = 0, first = 0, second = 0;
    for (u8 i = 0; i < 3; i++) {
        const CardDef* d = DefOf(cards, i);
        if (!d) return false;
        // The category is tested before the kind, so an attack card is not counted as a companion.
        // A card that is none of the three leaves a count short and fails the final test.
        if (d->category == CARD_CATEGORY_ATTACK)
            attack++;
        else if (d->kind == 39)
            first++;
        else if (d->kind == 40)
            second++;
    }
    return attack == 1 && first == 1 && second == 1;
}

static u16 RunRecipeChain(CardDisplayWork* const* cards, u8 count, u8 v, s32 gate) {
    if (count != 3) return STOCK_NONE;
    // The first row that matches and is learned wins. A match that is not learned does not end the
    // search, so a later row or a value sleight can still apply.
    for (const RecipeRow& r : sRecipes)
        if (MatchThree(cards, count, r.cards[0], r.cards[1], r.cards[2]) && Learned(gate, r.learned)) return r.sleight;
    u16 s = AttackValueSleight(cards, count, v, gate);
    if (s != STOCK_NONE) return s;
    if (IsAttackWithCompanions(cards, count) && Learned(gate, 8)) return 49;
    return STOCK_NONE;
}

// ---- Lookup ----------------------------------------------------------------------

// The second story's dark mode is due on the player's play.
static bool DarkModeDue() {
    const BtlWork* w = gBtlWork;
    const CardBattleState* s = gCardBattleState;
    // Applies only with the game flag set and while the player's side owns the play, so the second
    // side's cards do not trigger it.
    if (!w || !s || !(gGameState.flags & GAME_FLAG_DORRAN) || !w->keldanOwnsPlay) return false;
    if (w->flags & BTL_FLAG_DARK_MODE) return false;
    // A ready mark is enough without 30 points. This is a pure test: callers clear the mark
    // themselves, and the points are left as they are.
    return s->darkModeReady == 1 || w->darkPoints >= DARK_POINTS_THRESHOLD;
}

static u16 CatalogNumber(CardDisplayWork* const* cards, u8 i) {
    const CardDef* d = DefOf(cards, i);
    // 0 stands for a missing card, and no row of the key table uses it as a catalog number except
    // as a pair's empty third place.
    return d ? d->catalogNumber : 0;
}

static const KeyRow* FindKeyRow(u32 key) {
    for (const KeyRow& r : sSleightKeys)
        if (r.key == key) return &r;
    return nullptr;
}

// A tested row's sleight, or STOCK_NONE to go on with the chain.
static u16 KeyRowSleight(const KeyRow& r, u8 v, s32 gate) {
    switch (r.test) {
        case KEY_PLAIN: return r.sleight;
        case KEY_LEARNED: return Learned(gate, r.learned) ? r.sleight : u16(STOCK_NONE);
        case KEY_WEAPON_VALUE:
            // The value picks the sleight: 12 gives 50 and 21 gives 51, if learned. 17 fits
            // neither band, and the caller goes on to the recipe chain.
            if (InRange(v, 10, 15) && Learned(gate, 0)) return 50;
            if (InRange(v, 20, 23) && Learned(gate, 2)) return 51;
            return STOCK_NONE;
        case KEY_DARK_WEAPON:
            // Outside dark mode these three weapons have no sleight in this table. Within it, 10
            // gives 82, 20 gives 83 and 27 or more gives 84.
            if (!gBtlWork || !(gBtlWork->flags & BTL_FLAG_DARK_MODE)) return STOCK_NONE;
            if (InRange(v, 5, 15)) return 82;
            if (InRange(v, 16, 25)) return 83;
            if (v >= 27) return 84;
            return STOCK_NONE;
        default: return STOCK_NONE;
    }
}

static u16 Lookup(CardDisplayWork* const* cards, u8 count, u8 value, u8* flag, s32 gate) {
    // Dark mode goes before the cards, whatever they are. Clearing the mark makes the lookup
    // change state, so a second call with the same cards may give another answer. DarkModeDue has
    // already checked that the state exists.
    if (DarkModeDue()) {
        gCardBattleState->darkModeReady = 0;
        return STOCK_DARK_MODE;
    }
    if (count > CARD_STOCK_MAX) count = CARD_STOCK_MAX;
    // Places without a card stay 0, as in the pair rows. Two cards of 171 thus build the key with
    // 171, 171 and 0 and find sleight 0.
    u16 c[3] = {};
    for (u8 i = 0; i < count; i++) c[i] = CatalogNumber(cards, i);
    u16 s = STOCK_NONE;
    if (const KeyRow* row = FindKeyRow(SLEIGHT_KEY(count, c[0], c[1], c[2]))) s = KeyRowSleight(*row, value, gate);
    if (s == STOCK_NONE) s = RunRecipeChain(cards, count, value, gate);
    // Written only when nothing is found, so the caller has to set the flag to 1 beforehand, as
    // Resolve does.
    if (s == STOCK_NONE && flag) *flag = 0;
    return s;
}

u16 LookupStockName(CardDisplayWork* const* cards, u8 count, u8 value, StockKeys*, u8* flag) {
    return Lookup(cards, count, value, flag, GATE_OWN);
}

u16 LookupLinkStockName(CardDisplayWork* const* cards, u8 count, u8 value, StockKeys*, u8* flag, s32 side) {
    // A side other than LINK_SIDE_SELF is looked up as the partner.
    return Lookup(cards, count, value, flag, side == LINK_SIDE_SELF ? LINK_SIDE_SELF : LINK_SIDE_PARTNER);
}

u8 IsLinkSideStockLearned(s32 stock, s32 side) {
    return side == LINK_SIDE_SELF ? IsLinkStockLearned(u32(stock)) : IsLinkPartnerStockLearned(u32(stock));
}

s32 GetStockMove(s32 stock) {
    // An id outside the table gets the unnamed move instead of reading past its end.
    return s32(stock >= 0 && stock < STOCK_ID_COUNT ? sStockMoves[stock] : MOVE_UNNAMED_SLEIGHT);
}

u8 GetStockMoveCount() {
    const CardBattleState* s = gCardBattleState;
    // The stored count is left over from the last resolve, so it is reported only while one of the
    // sides has a stock in play.
    return s && (s->keldanStockActive || s->dorranStockActive) ? s->stockMoveCount : 0;
}

// ---- Pairs -----------------------------------------------------------------------

static const SameCardRow* FindPairRow(u16 catalogNumber) {
    for (const SameCardRow& r : sSameCardRows)
        if (r.catalogNumber == catalogNumber) return &r;
    return nullptr;
}

bool IsPairStockName(u16 stock) {
    for (const SameCardRow& r : sSameCardRows)
        if (r.pair == stock) return true;
    return false;
}

u8 FindStockPairsInCombo(s32* keys, u8* found) {
    // Leaves found untouched on this path, so the caller must clear it first.
    if (!gCardBattleState || gCardBattleState->activeCardCount < 3) return 0;
    // Copied before the keys are rewritten, because the second test needs the middle card's
    // original number.
    s32 k0 = keys[0], k1 = keys[1], k2 = keys[2];
    if (k0 == k1 && FindPairRow(u16(k0))) {
        keys[0] = s32(SLEIGHT_KEY(2, k0, k1, 0));
        found[0] = 1;
    }
    if (k1 == k2 && FindPairRow(u16(k1))) {
        keys[1] = s32(SLEIGHT_KEY(2, k1, k2, 0));
        found[1] = 1;
    }
    // The result is in found and in the rewritten keys, not in the return value. Three equal cards
    // with a pair row set both marks, and PlayAsSequence then uses the first.
    return 0;
}

u16 LookupStockPairName(StockKeys* cards, u8*, u8) {
    const s32* k = cards->keys;
    // Compares neighbours only, so a pair split by a third card is not found. Equal numbers
    // without a pair row do not end the search.
    for (u8 i = 0; i < 2; i++)
        if (k[i] == k[i + 1])
            if (const SameCardRow* r = FindPairRow(u16(k[i]))) return r->pair;
    return STOCK_NONE;
}

// ---- Resolving the cards in play -------------------------------------------------

static s32 OwningSideEffect() {
    const BtlWork* w = gBtlWork;
    if (!w) return 0;
    if (w->keldanOwnsPlay == 1) return w->ucEffect;
    return gDorranBtlWork ? gDorranBtlWork->ucEffect : 0;
}

// Under the doubling effect a sleight (or a one-card stock) is played twice.
static s32 PlayTwice(s32* out, s32 move) {
    // Only the first two entries are replaced; the count of 2 tells the reader of out where the
    // sequence ends.
    out[0] = out[1] = move;
    gCardBattleState->stockMoveCount = 2;
    return MOVE_STOCK_SEQUENCE;
}

// No sleight: a pair among three cards, else the cards one after another.
static s32 PlayAsSequence(s32* out, StockKeys* keys, u8 n, s32 effect) {
    u8 found[2] = {};
    FindStockPairsInCombo(keys->keys, found);
    if (found[0]) {
        // Both are read before out is overwritten. Cards A, A, B become pair, marker, B, and the
        // same again; the marker fills the place of the second A, so B keeps index 2.
        s32 pair = keys->keys[0], third = out[2];
        const s32 seq[STOCK_MOVE_SLOTS] = {pair, MOVE_STOCK_SEQUENCE, third, pair, MOVE_STOCK_SEQUENCE, third};
        for (u8 i = 0; i < STOCK_MOVE_SLOTS; i++) out[i] = seq[i];
    } else if (found[1]) {
        // The mirror case B, A, A: the single card is played first, the marker takes the middle
        // and the pair comes last.
        s32 first = out[0], pair = keys->keys[1];
        const s32 seq[STOCK_MOVE_SLOTS] = {first, MOVE_STOCK_SEQUENCE, pair, first, MOVE_STOCK_SEQUENCE, pair};
        for (u8 i = 0; i < STOCK_MOVE_SLOTS; i++) out[i] = seq[i];
    } else {
        // The second half repeats the first, ready for a doubled play.
        for (u8 i = 0; i < 3; i++) out[i + 3] = out[i];
        for (u8 i = 0; i < 3; i++) {
            if (out[i] != MOVE_NONE) continue;
            // Closes the gap of a short stock so the repeat follows directly. Two cards a and b
            // start as a, b, none, a, b, none and end as a, b, a, b, none, none.
            for (u8 j = i; j + 1 < STOCK_MOVE_SLOTS; j++) out[j] = out[j + 1];
            out[STOCK_MOVE_SLOTS - 1] = MOVE_NONE;
            break;
        }
    }
    // Says how far out is to be read: two cards give 2, or 4 when doubled, and the repeat stays
    // unused otherwise.
    gCardBattleState->stockMoveCount = u8(effect == UC_EFFECT_DOUBLE_SLEIGHT ? 2 * n : n);
    return MOVE_STOCK_SEQUENCE;
}

// The player's own resolve, or a link side's (learned sets of the link records).
static s32 Resolve(s32* out, bool link, s32 side) {
    // Done before the checks, so that an early return still leaves the caller's array in a known
    // state. The array must hold STOCK_MOVE_SLOTS entries.
    for (u8 i = 0; i < STOCK_MOVE_SLOTS; i++) out[i] = MOVE_NONE;
    CardBattleState* s = gCardBattleState;
    BtlWork* w = gBtlWork;
    if (!s || !w) return MOVE_NONE;
    u8 n = s->activeCardCount < CARD_STOCK_MAX ? s->activeCardCount : CARD_STOCK_MAX;
    if (n == 0) {
        s->stockMoveCount = 0;
        return MOVE_NONE;
    }
    CardDisplayWork* cards[CARD_STOCK_MAX] = {};
    StockKeys keys;
    for (s32& k : keys.keys) k = link ? 0 : -1;
    for (u8 i = 0; i < n; i++) {
        cards[i] = s->activeCards[i];
        const CardDef* d = DefOf(cards, i);
        out[i] = d ? s32(d->move) : MOVE_NONE;
        // A card without a definition gets number 0 and the move MOVE_NONE, so it takes a place
        // without forming a pair.
        keys.keys[i] = d ? d->catalogNumber : 0;
    }
    if (n == 1) {
        u8 stocked = !link || side == LINK_SIDE_SELF ? s->keldanStockActive
                     : side == LINK_SIDE_PARTNER     ? s->dorranStockActive
                                                     : 0;
        // A single card played from the hand needs no sleight lookup: its own move is the result,
        // unless dark mode is due.
        if (!stocked) {
            s->stockMoveCount = 1;
            if (DarkModeDue()) {
                s->darkModeReady = 0;
                return MOVE_DARK_MODE;
            }
            return out[0];
        }
        // The player's own one-card stock; a link side's whoever owns the play.
        if (link || w->keldanOwnsPlay == 1) {
            // The player's own play reads its effect directly; for a link side it comes from
            // whichever side owns the play.
            s32 effect = link ? OwningSideEffect() : w->ucEffect;
            return effect == UC_EFFECT_DOUBLE_SLEIGHT ? PlayTwice(out, out[0]) : out[0];
        }
    }
    u8 flag = 1;
    u16 r = !link ? LookupStockName(cards, n, u8(s->activeValue), &keys, &flag)
                  : LookupLinkStockName(cards, n, u8(s->activeValue), &keys, &flag, side);
    s32 effect = OwningSideEffect();
    // Tested ahead of the sleight range, so the doubling effect does not apply to entering dark
    // mode.
    if (r == STOCK_DARK_MODE) {
        s->stockMoveCount = 1;
        return MOVE_DARK_MODE;
    }
    // Ids up to this limit are sleights with one move. What lies above it, such as no result, is
    // left to PlayAsSequence.
    if (r <= STOCK_LAST_SLEIGHT) {
        s32 m = GetStockMove(r);
        return effect == UC_EFFECT_DOUBLE_SLEIGHT ? PlayTwice(out, m) : m;
    }
    return PlayAsSequence(out, &keys, n, effect);
}

s32 ResolveActiveCardsMove(s32* out) { return Resolve(out, false, 0); }

// Same steps as the player's own resolve, but the learned checks use the given link side and the
// doubling effect follows the owner of the play.
s32 ResolveLinkActiveCardsMove(s32* out, s32 side) { return Resolve(out, true, side); }
