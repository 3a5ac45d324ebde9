#include "card_rules.h"

#include <cstring>

#define FIXTURE_CARDS 64

static CardDef sDefs[FIXTURE_CARDS];
static CardDisplayWork sDisplays[FIXTURE_CARDS];
static int sDefCount, sDisplayCount;
static BtlWork sWork, sDorranWork;
static CardBattleState sState;

void ResetCardFixtures() { sDefCount = sDisplayCount = 0; }

const CardDef* MakeCardDef(const CardSpec& s) {
    CardDef& d = sDefs[sDefCount++ % FIXTURE_CARDS];
    d = CardDef{};
    d.kind = s.kind;
    d.category = s.category;
    d.flags = s.flags;
    d.catalogNumber = s.catalogNumber;
    d.move = u32(s.move);
    d.value = s.value;
    return &d;
}

CardDisplayWork* MakeCardDisplay(const CardDef* def, u8 value) {
    CardDisplayWork& w = sDisplays[sDisplayCount++ % FIXTURE_CARDS];
    memset(&w, 0, sizeof w);
    w.cardDef = def;
    w.value = value;
    w.flags = CARD_DISP_FLAG_SETTLED;
    return &w;
}

CardDisplayWork* MakeCardDisplay(const CardSpec& spec) { return MakeCardDisplay(MakeCardDef(spec), spec.value); }

CardSpec Weapon(u16 kind, u8 value) { return {kind, CARD_CATEGORY_ATTACK, 0, u16(kind * 10 + 1), kind, value}; }
CardSpec Spell(u16 kind, u8 value) {
    return {kind, CARD_CATEGORY_MAGIC, 0, u16(171 + (kind - 18) * 10), s32(kind + 1), value};
}
CardSpec Summon(u16 kind, u8 value) {
    return {kind, CARD_CATEGORY_MAGIC, CARD_DEF_FLAG_SUMMON, u16(261 + (kind - 25) * 10), s32(kind + 4), value};
}
CardSpec Friend(u16 kind, u8 value) {
    static constexpr u16 kCatalog[] = {241, 251, 331, 341, 351, 361, 371, 671};
    static constexpr s32 kMove[] = {27, 28, 40, 41, 42, 43, 44, 45};
    return {kind, CARD_CATEGORY_ITEM, CARD_DEF_FLAG_ITEM | CARD_DEF_FLAG_FRIEND, kCatalog[kind - 39], kMove[kind - 39],
            value};
}
CardSpec Item(u16 kind, u8 value) {
    return {kind, CARD_CATEGORY_ITEM, CARD_DEF_FLAG_ITEM, u16(381 + (kind - 32) * 10), s32(kind + 15), value};
}
CardSpec SecondWeapon(u8 value) { return {17, CARD_CATEGORY_ATTACK, 0, 661, 18, value}; }
CardSpec BossCard(u16 catalogNumber, s32 move) { return {103, CARD_CATEGORY_ATTACK, 0, catalogNumber, move, 1}; }

StandaloneCardBattle::StandaloneCardBattle(bool withOpponent) : work(sWork), dorranWork(sDorranWork), state(sState) {
    memset(&work, 0, sizeof work);
    memset(&dorranWork, 0, sizeof dorranWork);
    memset(&state, 0, sizeof state);
    state.keldanStockName = state.dorranStockName = STOCK_NONE;
    gBtlWork = &work;
    gDorranBtlWork = withOpponent ? &dorranWork : nullptr;
    gCardBattleState = &state;
    work.keldanOwnsPlay = 1;
    ResetCardFixtures();
}

StandaloneCardBattle::~StandaloneCardBattle() {
    gBtlWork = nullptr;
    gDorranBtlWork = nullptr;
    gCardBattleState = nullptr;
}

void StandaloneCardBattle::SetActive(const std::vector<CardDisplayWork*>& cards) {
    s16 sum = 0;
    for (size_t i = 0; i < cards.size(); i++) {
        state.activeCards[i] = cards[i];
        sum = s16(sum + cards[i]->value);
    }
    state.activeCardCount = u8(cards.size());
    state.activeValue = sum;
}

