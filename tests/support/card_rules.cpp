/*
 * Supplies cards and battles for card tests on two levels. The Make functions fill records from
 * fixed arrays, which StandaloneCardBattle puts behind the global battle pointers without running
 * any frames. CardFight runs a real battle instead: Fight brings it up and finds the player's card
 * side, after which requests are posted and frames stepped until the cards settle.
 */
#include "card_rules.h"

#include <cstring>

#define FIXTURE_CARDS 64

static CardDef sDefs[FIXTURE_CARDS];
static CardDisplayWork sDisplays[FIXTURE_CARDS];
static int sDefCount, sDisplayCount;
static BtlWork sWork, sDorranWork;
static CardBattleState sState;

// Only the counters go back; records already handed out keep their contents until a later call
// reuses them.
void ResetCardFixtures() { sDefCount = sDisplayCount = 0; }

const CardDef* MakeCardDef(const TestCard& s) {
    // After 64 entries the index wraps, so the 65th call overwrites the first entry and earlier
    // pointers to it see the new card. Displays wrap the same way.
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
    // Marked settled from the start, since no frames need to run for a display made here.
    w.flags = CARD_DISP_FLAG_SETTLED;
    return &w;
}

CardDisplayWork* MakeCardDisplay(const TestCard& t) { return MakeCardDisplay(MakeCardDef(t), t.value); }

// Kind 3 gives catalog number 31 and move 3. Catalog numbers go up by ten per kind here and in
// Spell, Summon and Item; Spell kind 20 gives 191 and move 21.
TestCard Weapon(u16 kind, u8 value) { return {kind, CARD_CATEGORY_ATTACK, 0, u16(kind * 10 + 1), kind, value}; }
TestCard Spell(u16 kind, u8 value) {
    return {kind, CARD_CATEGORY_MAGIC, 0, u16(171 + (kind - 18) * 10), s32(kind + 1), value};
}
TestCard Summon(u16 kind, u8 value) {
    return {kind, CARD_CATEGORY_MAGIC, CARD_DEF_FLAG_SUMMON, u16(261 + (kind - 25) * 10), s32(kind + 4), value};
}
TestCard Friend(u16 kind, u8 value) {
    // Tables are needed because neither numbering is even: catalog numbers jump from 251 to 331
    // and from 371 to 671. The index is kind minus 39, so only kinds 39 to 46 are valid.
    static constexpr u16 kCatalog[] = {241, 251, 331, 341, 351, 361, 371, 671};
    static constexpr s32 kMove[] = {27, 28, 40, 41, 42, 43, 44, 45};
    return {kind, CARD_CATEGORY_ITEM, CARD_DEF_FLAG_ITEM | CARD_DEF_FLAG_FRIEND, kCatalog[kind - 39], kMove[kind - 39],
            value};
}
TestCard Item(u16 kind, u8 value) {
    return {kind, CARD_CATEGORY_ITEM, CARD_DEF_FLAG_ITEM, u16(381 + (kind - 32) * 10), s32(kind + 15), value};
}
// Kind 17 does not follow Weapon's formula, which would give it 171, the number of Spell kind 18.
TestCard SecondWeapon(u8 value) { return {17, CARD_CATEGORY_ATTACK, 0, 661, 18, value}; }
TestCard BossCard(u16 catalogNumber, s32 move) { return {103, CARD_CATEGORY_ATTACK, 0, catalogNumber, move, 1}; }

StandaloneCardBattle::StandaloneCardBattle(bool withOpponent) : work(sWork), dorranWork(sDorranWork), state(sState) {
    // The records are shared by successive fixtures, so they are cleared before the globals point
    // at them.
    memset(&work, 0, sizeof work);
    memset(&dorranWork, 0, sizeof dorranWork);
    memset(&state, 0, sizeof state);
    state.keldanStockName = state.dorranStockName = STOCK_NONE;
    gBtlWork = &work;
    gDorranBtlWork = withOpponent ? &dorranWork : nullptr;
    gCardBattleState = &state;
    work.keldanOwnsPlay = 1;
    // Cards should be made after this point: the count starts over, and new cards reuse the
    // records of older ones.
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
        // The list must fit the state's array. Entries from an earlier, longer call stay behind
        // the new count. Values 3, 5 and 9 give a count of 3 and a sum of 17.
        state.activeCards[i] = cards[i];
        sum = s16(sum + cards[i]->value);
    }
    state.activeCardCount = u8(cards.size());
    state.activeValue = sum;
}


#include "btl_cards.h"
#include "card/card_request.h"

bool CardFight::Fight(const std::vector<u16>& deck, u32 battleId, const GameStateBuilder& state) {
    battle.withFades = true;
    battle.Begin(battleId, state);
    // The deck is set after Begin, which sets up the game state anew, and before the first frame
    // runs.
    SetEquippedDeck(deck);
    for (int i = 0; i < 200 && gBtlWork->phase != BTL_PHASE_IDLE; i++) battle.Step();
    side = FindKeldanCardSide();
    // On failure the battle is still up, so End is needed in either case.
    if (gBtlWork->phase != BTL_PHASE_IDLE || !side) return false;
    battle.Step(2);
    Settle();
    ResetCardFixtures();
    return true;
}

void CardFight::Post(void (*request)(), int frames) {
    // The request is only posted here; the frames that follow act on it, so with 0 frames it stays
    // pending.
    request();
    battle.Step(frames);
}

// Returns at once if the selected card is already settled. Running out of frames is not reported.
void CardFight::Settle(int limit) {
    for (int i = 0; i < limit; i++) {
        const CardDisplayWork* d = sKeldanSelectedCard;
        if (d && (d->flags & CARD_DISP_FLAG_SETTLED)) return;
        battle.Step();
    }
}

void CardFight::FinishDeal(int limit) {
    // Settle has its own limit, so up to 30 frames may follow the deal's.
    for (int i = 0; i < limit && (gBtlWork->flags & BTL_FLAG_RELOAD_DEAL); i++) battle.Step();
    Settle();
}

s32 CardFight::Selected() const { return sKeldanSelectedCard ? s32(sKeldanSelectedCard->args.index) : -2; }

CardSlot& CardFight::Slot(s16 index, u8 list) const { return side->slots[list][index]; }

CardDisplayWork* CardFight::OpponentPlays(const TestCard& t) {
    CardDisplayWork* d = MakeCardDisplay(t);
    d->flags |= CARD_DISP_FLAG_IN_PLAY;
    // Replaces the play in force with this single card, so a card of value 7 makes the active
    // value 7. No frame is stepped.
    gCardBattleState->activeCards[0] = d;
    gCardBattleState->activeCardCount = 1;
    gCardBattleState->activeValue = t.value;
    gBtlWork->keldanOwnsPlay = 0;
    gBtlWork->flags |= BTL_FLAG_CARD_ACTIVE;
    return d;
}

void CardFight::End() {
    if (gBtlWork) battle.End();
    // The side belongs to the battle that has ended, so the pointer must not be kept.
    side = nullptr;
}
