#pragma once
// Card fixtures for battle tests: the equipped deck a battle's player side is
// built from, the running player card side, and key input fed frame by frame.
#include <vector>

#include "card/card_battle.h"
#include "gba/types.h"

// Fresh collection and decks; `cardIds` become collection slots 0.. and
// deck 0, in order, which is equipped.
void SetEquippedDeck(const std::vector<u16>& cardIds);
// The player side's work record while its task runs, else null.
CardBattleWork* FindKeldanCardSide();
// The slot index each live display of a list shows, by ring position 0-3
// (-1: none there; the no-card display shows as 0xFFFF).
struct RingView {
    s32 at[4];
};
RingView ViewRing(CardBattleWork* work, u8 list);
// Holds exactly `keys` (GBA key bits) for the next key-state update.
void FeedKeys(u16 keys);
// The arena's enemies present now stop playing cards of their own, for
// tests that follow the player's or a single enemy card's play.
void HoldArenaEnemyCards();
