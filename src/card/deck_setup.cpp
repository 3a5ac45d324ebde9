// New-game decks: the first story's decks and the second story's fixed decks.
#include "card/card_collection.h"
#include "card/card_def.h"
#include "card/deck.h"
#include "card/starter_cards.h"
#include "game_state_services.h"
#include "player_progression.h"

// Builds the decks a new game starts with. Each entry point empties the card collection and the
// decks, makes deck 0 active, then obtains cards and puts them into decks by collection slot. The
// first story gets starter or debug cards and localized deck names; the second gets one fixed list
// in deck 0, chosen by world, plus the boss cards already earned. Clearing must come first,
// because the name copy relies on zeroed names and the fixed lists rely on cards landing in slots
// counted from 0.
static void ClearAllDecks() {
    for (Deck& d : gDecks) {
        for (u16& card : d.cards) card = DECK_SLOT_HOLE;
        for (u8& c : d.name) c = 0;
        d.cpCost = 0;
        d.cardCount = 0;
        d.unk_DE = 0;
    }
}

static const char* LocalizedName(const char* const* table) {
    // A language number outside the table falls back to the English entry, so each table needs
    // LANGUAGE_COUNT entries.
    return table[gLanguage < LANGUAGE_COUNT ? gLanguage : LANGUAGE_ENGLISH];
}

// The terminator is not copied: the cleared name supplies it.
static void CopyDefaultName(Deck* d, const char* const* table) {
    const char* name = LocalizedName(table);
    // A longer name is cut at DECK_NAME_SIZE - 1 characters, which leaves the last zero byte in
    // place.
    for (int i = 0; i < DECK_NAME_SIZE - 1 && name[i]; i++) d->name[i] = u8(name[i]);
}

// Must run after ClearAllDecks, or a short name would keep the tail of a longer old one. Names go
// by deck index, whatever cards the deck holds.
static void CopyDefaultDeckNames() {
    CopyDefaultName(&gDecks[0], gDefaultDeckName0TextByLanguage);
    CopyDefaultName(&gDecks[1], gDefaultDeckName1TextByLanguage);
    CopyDefaultName(&gDecks[2], gDefaultDeckName2TextByLanguage);
}

void InitKeldanDecks() {
    SetActiveDeckIndex(0);
    InitCardCollection();
    ClearAllDecks();
    if (gDebugFlags & DEBUG_FLAG_ALL_BTL_CARD) {
        FillDebugCardCollection();
        BuildDebugLockbrandDeck(2);
        BuildDebugVelmarkKeyDeck(1);
        BuildDebugMixedDeck(0);
    } else {
        // Cards are obtained before the deck is filled, because a deck refers to them by
        // collection slot.
        ObtainStarterCards();
        FillStarterDeck();
    }
    CopyDefaultDeckNames();
}

// Builds the debug decks without looking at gDebugFlags. The order differs from InitKeldanDecks:
// the mixed deck is number 2 here and number 0 there.
void InitDebugDecks() {
    SetActiveDeckIndex(0);
    InitCardCollection();
    ClearAllDecks();
    FillDebugCardCollection();
    BuildDebugVelmarkKeyDeck(0);
    BuildDebugLockbrandDeck(1);
    BuildDebugMixedDeck(2);
    CopyDefaultDeckNames();
}

void InitDorranDeckForWorld(u8 world) {
    InitCardCollection();
    ClearAllDecks();
    SetActiveDeckIndex(0);
    // Worlds 1 to 12 use decks 0 to 11, world 0 shares deck 11 with world 12, and anything higher
    // gets deck 0. World 0 is tested first because world - 1 would wrap to 255 in a u8.
    u8 n = world == 0 ? 11 : (world <= 12 ? world - 1 : 0);
    BuildDorranDeck(n);
}

#define DORRAN_DECK_COUNT 12
// Lies well past the longest list of 30 cards, so listed cards and boss cards cannot share a slot.
#define DORRAN_BOSS_SLOT 200

// The second character's fixed card lists, one per deck number.
static constexpr u16 sDorranDeck0[] = {667, 666, 664, 663, 667, 666, 664, 663, 667, 666, 664,
                                       663, 667, 666, 664, 663, 667, 666, 664, 663, 397};
// A repeated id is a separate copy: the four 665s are obtained one by one and take slots 0 to 3.
static constexpr u16 sDorranDeck1[] = {665, 665, 665, 665, 664, 664, 664, 664, 663, 663,
                                       663, 663, 662, 662, 662, 662, 661, 661, 661, 661};
static constexpr u16 sDorranDeck2[] = {661, 662, 663, 664, 665, 666, 667, 668, 669, 661, 661,
                                       661, 661, 661, 661, 661, 661, 661, 660, 660, 660};
static constexpr u16 sDorranDeck3[] = {663, 664, 665, 663, 664, 665, 663, 664, 665, 663, 664, 665};
static constexpr u16 sDorranDeck4[] = {667, 665, 664, 661, 667, 665, 664, 661, 667, 666,
                                       664, 661, 667, 666, 664, 661, 667, 666, 664, 661};
static constexpr u16 sDorranDeck5[] = {667, 667, 666, 666, 665, 665, 664, 664, 665,
                                       665, 666, 666, 667, 667, 667, 666, 665, 664};
static constexpr u16 sDorranDeck6[] = {667, 666, 665, 664, 663, 662, 661, 660, 661,
                                       662, 663, 664, 665, 666, 667, 668, 669};
static constexpr u16 sDorranDeck7[] = {669, 668, 667, 668, 667, 666, 667, 666, 665, 666, 665, 664, 665, 664, 663, 389};
static constexpr u16 sDorranDeck8[] = {660, 661, 663, 665, 667, 660, 662, 664, 666, 668,
                                       666, 664, 662, 660, 667, 665, 663, 662, 660};
static constexpr u16 sDorranDeck9[] = {664, 665, 666, 667, 668};
static constexpr u16 sDorranDeck10[] = {669, 666, 663, 668, 665, 662, 667, 664, 661, 666, 663, 660, 669,
                                        667, 665, 663, 661, 660, 662, 664, 666, 668, 660, 662, 669};
static constexpr u16 sDorranDeck11[] = {668, 668, 668, 667, 667, 667, 666, 666, 666, 669, 669, 669, 666, 667, 668,
                                        669, 668, 666, 667, 669, 669, 666, 667, 668, 399, 390, 660, 660, 660, 660};

static constexpr struct {
    const u16* cards;
    u8 length;
    u16 enemyCard;  // CARD_ID_NONE: the deck takes no enemy card
} sDorranDecks[DORRAN_DECK_COUNT] = {
    {sDorranDeck0, 21, 483}, {sDorranDeck1, 20, 492},           {sDorranDeck2, 21, 471},
    {sDorranDeck3, 12, 456}, {sDorranDeck4, 20, 489},           {sDorranDeck5, 18, 501},
    {sDorranDeck6, 17, 507}, {sDorranDeck7, 16, 516},           {sDorranDeck8, 19, CARD_ID_NONE},
    {sDorranDeck9, 5, 450},  {sDorranDeck10, 25, CARD_ID_NONE}, {sDorranDeck11, 30, CARD_ID_NONE},
};
// These compare the arrays with literals, not with the length fields above, so a list that changes
// size needs both numbers changed.
static_assert(sizeof(sDorranDeck0) / 2 == 21 && sizeof(sDorranDeck1) / 2 == 20 && sizeof(sDorranDeck2) / 2 == 21);
static_assert(sizeof(sDorranDeck3) / 2 == 12 && sizeof(sDorranDeck4) / 2 == 20 && sizeof(sDorranDeck5) / 2 == 18);
static_assert(sizeof(sDorranDeck6) / 2 == 17 && sizeof(sDorranDeck7) / 2 == 16 && sizeof(sDorranDeck8) / 2 == 19);
static_assert(sizeof(sDorranDeck9) / 2 == 5 && sizeof(sDorranDeck10) / 2 == 25 && sizeof(sDorranDeck11) / 2 == 30);

// Boss cards written straight into slots 200-213, and the obtained-card kind
// that lets each into the deck.
static constexpr u16 sDorranBossCards[] = {541, 542, 543, 544, 551, 552, 553, 554, 555, 556, 557, 560, 563, 564};
// Runs parallel to sDorranBossCards: kind 38 admits card 541, kind 42 admits 542, and so on.
static constexpr u8 sDorranBossCardKinds[] = {38, 42, 40, 44, 50, 39, 45, 41, 48, 43, 51, 54, 57, 56};
static_assert(sizeof(sDorranBossCards) / 2 == sizeof(sDorranBossCardKinds));

// Obtains a card and puts the slot it expects into deck 0; since the
// collection was just emptied the card lands in that slot.
static void AddDorranCard(u16 cardId, u16 slot) {
    ObtainCard(cardId);
    AddCardToDeck(slot, 0);
}

void BuildDorranDeck(u8 n) {
    if (n >= DORRAN_DECK_COUNT) n = 0;
    u16 slot = 0;
    for (u16 i = 0; i < sDorranDecks[n].length; i++) AddDorranCard(sDorranDecks[n].cards[i], slot++);
    // The slot count carries on from the list: deck 3 fills slots 0 to 11, so its enemy card 456
    // takes slot 12.
    if (sDorranDecks[n].enemyCard != CARD_ID_NONE) AddDorranCard(sDorranDecks[n].enemyCard, slot++);
    // All boss ids go into the collection; only their place in the deck depends on the obtained
    // kinds.
    for (u16 j = 0; j < sizeof(sDorranBossCards) / 2; j++) gCardCollection[DORRAN_BOSS_SLOT + j] = sDorranBossCards[j];
    for (u16 j = 0; j < sizeof(sDorranBossCardKinds); j++)
        if (IsCardKindObtained(sDorranBossCardKinds[j])) AddCardToDeck(DORRAN_BOSS_SLOT + j, 0);
}
