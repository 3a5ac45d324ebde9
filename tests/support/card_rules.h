#pragma once
// Fixtures for the card rules: catalog entries made to order, card displays
// built from them, and a card battle (state and battle records) standing
// alone without a battle mode, for the rule functions called directly.
#include <vector>

#include "btl/btl_work.h"
#include "card/card_battle.h"
#include "card/card_def.h"
#include "gba/types.h"

// A catalog entry: kind, category, card flags, catalog number, move, value.
struct TestCard {
    u16 kind;
    u8 category;
    u16 flags;
    u16 catalogNumber;
    s32 move;
    u8 value;
};
// Entries and displays live in program data below 4 GiB (the records hold
// 32-bit pointers); each call hands out the next of a fixed set.
const CardDef* MakeCardDef(const TestCard& t);
CardDisplayWork* MakeCardDisplay(const TestCard& t);
CardDisplayWork* MakeCardDisplay(const CardDef* def, u8 value);
void ResetCardFixtures();

// Common cards of the fixtures (moves as the actors number them).
TestCard Weapon(u16 kind, u8 value);  // the player's weapon kinds 0-16
TestCard Spell(u16 kind, u8 value);   // kinds 18-24: fire ... aero
TestCard Summon(u16 kind, u8 value);  // kinds 25-31
TestCard Friend(u16 kind, u8 value);  // kinds 39-46
TestCard Item(u16 kind, u8 value);    // kinds 32-38
TestCard SecondWeapon(u8 value);      // kind 17
TestCard BossCard(u16 catalogNumber, s32 move);

// gBtlWork, gDorranBtlWork and gCardBattleState on fixed records, without a
// battle; the destructor puts the pointers back to null.
// One at a time: the records are shared program data.
struct StandaloneCardBattle {
    BtlWork& work;
    BtlWork& dorranWork;
    CardBattleState& state;
    explicit StandaloneCardBattle(bool withOpponent = false);
    ~StandaloneCardBattle();
    // The cards in play, in stocking order, with their value sum.
    void SetActive(const std::vector<CardDisplayWork*>& cards);
};

// A battle fought with the equipped deck: the intro run until the player's
// card side is up and its opened cards have settled.
#include "btl_fixture.h"
struct CardFight {
    BattleStepper battle;
    CardBattleWork* side = nullptr;

    // False when the fight or the side did not come up.
    bool Fight(const std::vector<u16>& deck, u32 battleId = 0, const GameStateBuilder& state = {});
    // Posts a request and steps `frames` frames.
    void Post(void (*request)(), int frames = 1);
    // Steps until the selected card has settled (at most `limit` frames).
    void Settle(int limit = 30);
    // Steps until a reload deal is over (at most `limit` frames).
    void FinishDeal(int limit = 300);
    // The selected card's slot index, or -2 with none.
    s32 Selected() const;
    CardSlot& Slot(s16 index, u8 list = 0) const;
    // The other side's play in force: a card `t` (its value in play).
    CardDisplayWork* OpponentPlays(const TestCard& t);
    void End();
};
