// The second card side's fixed decks (card ids, 0xFFFF holes), by deck index.
//
// PLACEHOLDER DATA: the real decks are not known here. Each placeholder deck
// fills the entries its battles read with the second character's attack
// cards (660-669), every third entry (every second in battle 164's, whose boss
// decides seldom) one of the humanoid bosses' attack cards
// (688-694, their moves 36-39; for the arena villain 740 and 750, for the ice boss 850
// and 860) and, every
// sixth entry, an enemy card of 541-564, leaving every eleventh entry a hole as the real decks do. Replace
// the rows, not the code that reads them.
#include "card/card_battle_dorran.h"

static constexpr u16 kBossAttackCards[6] = {691, 692, 693, 694, 688, 689};
// The arena villain's: catalog 741 (move 36) and 751 (move 37), his combinations' cards.
static constexpr u16 kVillainAttackCards[6] = {740, 740, 750, 750, 740, 750};
// The ice boss's: catalog 851 (move 36) and 861 (move 37), his combinations' cards.
static constexpr u16 kIceAttackCards[6] = {850, 850, 860, 860, 850, 860};
// Battle 176's deck reads entries 1 and 4 of the six: one of each.
static constexpr u16 kIceAttackCards176[6] = {850, 850, 860, 860, 860, 850};

static constexpr Deck PlaceholderDeck(u16 entries, u16 seed, const u16* attackCards = kBossAttackCards,
                                      u16 attackEvery = 3) {
    Deck d{};
    for (u16& card : d.cards) card = DECK_SLOT_HOLE;
    for (u16 j = 0; j < entries && j < DECK_CARD_CAPACITY; j++) {
        if (j % 11 == 10) continue;
        d.cards[j] = j % 6 == 5   ? u16(541 + (j + seed) % 24)
                     : j % attackEvery == 1 ? attackCards[(j + seed) % 6]
                                  : u16(660 + (j + seed) % 10);
        d.cardCount++;
    }
    return d;
}

const Deck sDorranDecks[DORRAN_DECK_COUNT] = {
    PlaceholderDeck(14, 0),   // 0: battle 162
    PlaceholderDeck(25, 1),   // 1: battle 159
    PlaceholderDeck(30, 2, kVillainAttackCards),  // 2: battle 160
    PlaceholderDeck(33, 3),   // 3: battle 163
    PlaceholderDeck(43, 4),   // 4: battle 158
    PlaceholderDeck(36, 5),   // 5: battle 161
    PlaceholderDeck(45, 6),   // 6: battle 168
    PlaceholderDeck(37, 7, kIceAttackCards, 2),  // 7: battle 164
    PlaceholderDeck(47, 8, kIceAttackCards),   // 8: battle 175
    PlaceholderDeck(53, 9),   // 9: battle 169
    PlaceholderDeck(66, 10),  // 10: battle 170
    PlaceholderDeck(54, 11),  // 11: battle 174
    PlaceholderDeck(57, 12),  // 12: battle 173
    PlaceholderDeck(63, 13),  // 13: battle 165
    PlaceholderDeck(21, 14),  // 14: battle 166
    PlaceholderDeck(33, 15, kIceAttackCards176),  // 15: battle 176
    PlaceholderDeck(45, 16),  // 16: battle 171
    PlaceholderDeck(49, 17),  // 17: battle 167
    PlaceholderDeck(66, 18),  // 18: battle 172
    PlaceholderDeck(87, 19),  // 19: battle 177
    PlaceholderDeck(9, 20),   // 20: battles 157 and 179
};
