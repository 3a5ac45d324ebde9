/*
 * Exercises adding, removing, clearing, counting, copying, linking and repairing decks against a
 * collection of six known cards. A player's deck entry is a collection slot, and the entry in that
 * slot carries one in-deck flag per deck, so each edit must keep the deck's cards, its count and
 * cost, and the flags in step. Link decks and the deck handed to CountDeckCards hold card ids
 * instead, which is why they can be counted without the collection.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "card/card_def.h"
#include "gamestate_fixture.h"

namespace {

struct DeckTest : GameStateTest {
    void SetUp() override {
        GameStateTest::SetUp();
        EmptyCardsAndDecks();
        // Slots 0-5: attack 5, attack 1, magic 175, item 390, enemy 453, attack 0 premium.
        const u16 ids[] = {5, 1, 175, 390, 453, 0 | CARD_FLAG_PREMIUM};
        for (u16 i = 0; i < 6; i++) gCardCollection[i] = ids[i];
    }
};

TEST_F(DeckTest, AddFillsTheFirstHole) {
    Deck* d = GetDeck(1);
    // Slots 50-53 are empty in the collection, so after the add cardCount is 1 although five
    // entries are filled. The add goes to entry 4, the first hole.
    for (u16 i = 0; i < 4; i++) d->cards[i] = 50 + i;
    EXPECT_EQ(AddCardToDeck(0, 1), 1);
    EXPECT_EQ(d->cards[4], 0);
    EXPECT_EQ(gCardCollection[0], 5 | CARD_FLAG_IN_DECK_2);
    EXPECT_EQ(d->cpCost, 14);
    EXPECT_EQ(d->cardCount, 1);

    // A failed add must leave the collection entry without a deck flag, or the card would look
    // used by a deck that does not hold it.
    for (u16& c : d->cards) c = 7;
    EXPECT_EQ(AddCardToDeck(1, 1), 0);  // no hole
    EXPECT_EQ(gCardCollection[1], 1);
    EXPECT_EQ(AddCardToDeck(1, 3), 0);  // no such deck
}

TEST_F(DeckTest, RemoveAndClearKeepTheCollectionAndName) {
    memcpy(GetDeckName(0), "MINE", 5);
    AddCardToActiveDeck(0);
    AddCardToActiveDeck(2);
    AddCardToDeck(2, 1);
    EXPECT_EQ(GetDeckCpCost(0), 14 + GetCardCpCost(175));
    // The first argument points at the entry inside the deck, not at the collection slot. The
    // entry becomes a hole and the later card stays where it is, so the cost falls by 14 for
    // attack 5.
    RemoveCardFromDeck(&GetDeck(0)->cards[0], 0);
    EXPECT_EQ(GetDeck(0)->cards[0], DECK_SLOT_HOLE);
    EXPECT_EQ(gCardCollection[0], 5);
    EXPECT_EQ(GetDeckCpCost(0), GetCardCpCost(175));
    EXPECT_EQ(GetDeckCardCount(0), 1);

    ClearDeck(0);
    EXPECT_EQ(GetDeckCardCount(0), 0);
    EXPECT_EQ(GetDeckCpCost(0), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(GetDeckName(0)), "MINE");
    EXPECT_EQ(gCardCollection[2], 175 | CARD_FLAG_IN_DECK_2);  // still in deck 1
    for (u16 c : GetDeck(0)->cards) EXPECT_EQ(c, DECK_SLOT_HOLE);
}

TEST_F(DeckTest, PremiumConversionReachesEveryDeck) {
    AddCardToDeck(0, 0);
    AddCardToDeck(0, 1);
    AddCardToDeck(1, 1);
    SetActiveDeckIndex(0);
    // The premium flag sits on the shared collection entry, so deck 1 changes too: attack 5 falls
    // from 14 to 10 there, and with attack 1's 10 the total is 20. Both deck costs have to be
    // updated, not just the active one's.
    ConvertActiveDeckCardToPremium(0);
    EXPECT_EQ(gCardCollection[0], 5 | CARD_FLAG_PREMIUM | CARD_FLAG_IN_DECK_1 | CARD_FLAG_IN_DECK_2);
    EXPECT_EQ(GetDeckCpCost(0), 10);
    EXPECT_EQ(GetDeckCpCost(1), 10 + 10);
}

TEST_F(DeckTest, BattleQueries) {
    for (u16 slot = 0; slot < 6; slot++) AddCardToActiveDeck(slot);
    // The magic card moves from entry 2 to entry 10 while six cards are counted, so these queries
    // must look past entry 5 to find it.
    GetActiveDeck()->cards[2] = DECK_SLOT_HOLE;  // a hole in the middle is skipped
    GetActiveDeck()->cards[10] = 2;

    EXPECT_EQ(CountActiveDeckCards(DECK_CARD_SET_MAIN), 5);
    EXPECT_EQ(CountActiveDeckCards(DECK_CARD_SET_ENEMY), 1);
    EXPECT_EQ(CountActiveDeckCards(2), 0);
    EXPECT_EQ(CountActiveDeckCardsOfCategory(CARD_CATEGORY_ATTACK), 3);
    EXPECT_EQ(CountDeckCardsOfCategory(CARD_CATEGORY_MAGIC, 0), 1);

    u16 out[8] = {};
    CopyActiveDeckCards(DECK_CARD_SET_MAIN, out);
    // The copy is packed in deck order without the hole or the enemy card, so the magic card from
    // entry 10 comes last. The premium flag stays but the in-deck flag is stripped; the closing 0
    // is the buffer's own initial value.
    const u16 expected[] = {5, 1, 390, 0 | CARD_FLAG_PREMIUM, 175, 0};
    for (int i = 0; i < 6; i++) EXPECT_EQ(out[i], expected[i]) << i;
    u16 untouched[2] = {0xAAAA, 0xAAAA};
    CopyActiveDeckCards(5, untouched);
    EXPECT_EQ(untouched[0], 0xAAAA);

    EXPECT_EQ(HasNonPremiumCardsInActiveDeck(), 1);
    EXPECT_EQ(IsActiveDeckAllPremium(), 0);
}

TEST_F(DeckTest, AllPremiumCountsAttackAndMagicOnly) {
    gCardCollection[0] |= CARD_FLAG_PREMIUM;
    AddCardToActiveDeck(0);
    AddCardToActiveDeck(3);  // item: not needed premium
    // The two queries are not opposites: the plain item is ignored by the first and counted by the
    // second, so both return 1 here.
    EXPECT_EQ(IsActiveDeckAllPremium(), 1);
    EXPECT_EQ(HasNonPremiumCardsInActiveDeck(), 1);
}

TEST_F(DeckTest, CountDeckCardsSkipsHoles) {
    Deck d;
    for (u16& c : d.cards) c = CARD_ID_NONE;
    d.cards[0] = 5;
    d.cards[1] = CARD_ID_NONE;
    d.cards[2] = CARD_ID_EMPTY_SLOT;
    d.cards[3] = 453 | CARD_FLAG_PREMIUM;
    d.cards[4] = 1;  // past cardCount: not counted
    d.cardCount = 4;
    // Within the first four entries only 5 and the premium enemy card 453 are real, so each set
    // counts one. The premium flag has to be masked off before 453 is looked up.
    EXPECT_EQ(CountDeckCards(DECK_CARD_SET_MAIN, &d), 1);
    EXPECT_EQ(CountDeckCards(DECK_CARD_SET_ENEMY, &d), 1);
    d.cardCount = 0xFFFF;  // never past the 99 slots
    EXPECT_EQ(CountDeckCards(DECK_CARD_SET_MAIN, &d), 2);
}

TEST_F(DeckTest, LinkDecks) {
    memcpy(GetDeckName(0), "LINKED", 7);
    AddCardToActiveDeck(0);
    AddCardToActiveDeck(4);
    // Taken before either link deck exists, so the check at the end proves that both are given
    // back to the heap.
    u32 freeBefore = EwramGetFreeTotal();
    Deck* send = CreateLinkSendDeck();
    ASSERT_NE(send, nullptr);
    // A slot number means nothing to another player's collection, so the send deck replaces it
    // with the entry that the slot holds.
    EXPECT_EQ(send->cards[0], 5 | CARD_FLAG_IN_DECK_1);  // collection entries as stored
    EXPECT_EQ(send->cards[1], 453 | CARD_FLAG_IN_DECK_1);
    EXPECT_EQ(send->cards[2], DECK_SLOT_HOLE);
    EXPECT_EQ(send->cardCount, 2);
    EXPECT_EQ(send->cpCost, GetDeckCpCost(0));
    EXPECT_STREQ(reinterpret_cast<char*>(send->name), "LINKED");

    Deck* partner = CreateLinkPartnerDeck();
    ASSERT_EQ(GetLinkPartnerDeck(), partner);
    EXPECT_EQ(partner->cardCount, 0);
    EXPECT_EQ(partner->cards[98], DECK_SLOT_HOLE);
    // cardCount stays 0 while entries are scattered up to 61, so the partner counts below must
    // come from scanning the slots. The unknown id is in none of the three counts.
    partner->cards[7] = 5;
    partner->cards[50] = 390;
    partner->cards[60] = 453;
    partner->cards[61] = 0x0ABC;  // a card id the catalog does not have
    EXPECT_EQ(CountLinkPartnerDeckCards(0), 2);
    EXPECT_EQ(CountLinkPartnerDeckCards(3), 1);
    EXPECT_EQ(CountLinkPartnerDeckCards(1), 0);

    FreeLinkSendDeck();
    FreeLinkPartnerDeck();
    EXPECT_EQ(gLinkSendDeck, nullptr);
    EXPECT_EQ(GetLinkPartnerDeck(), nullptr);
    EXPECT_EQ(EwramGetFreeTotal(), freeBefore);
    EXPECT_EQ(CountLinkPartnerDeckCards(0), 0);
}

TEST_F(DeckTest, LoadedDecksAreRepaired) {
    AddCardToDeck(0, 0);
    AddCardToDeck(1, 0);
    Deck* d = GetDeck(0);
    d->cards[5] = 5000;  // past the collection
    d->cards[6] = 900;   // an empty slot
    d->cards[7] = 0;     // slot 0 a second time
    d->cpCost = 1;
    d->cardCount = 77;
    memset(d->name, 'A', DECK_NAME_SIZE);       // no terminator
    gCardCollection[2] |= CARD_FLAG_IN_DECK_3;  // a bit no deck backs
    // Slots 0 and 1 are the real entries; the three bad ones become holes, and count and cost are
    // worked out again from what is left. The flags then follow the decks: slot 2 loses its stray
    // bit and slot 0 keeps its own.
    EXPECT_GT(RepairLoadedDecks(), 0u);
    EXPECT_EQ(d->cards[5], DECK_SLOT_HOLE);
    EXPECT_EQ(d->cards[6], DECK_SLOT_HOLE);
    EXPECT_EQ(d->cards[7], DECK_SLOT_HOLE);
    EXPECT_EQ(d->cardCount, 2);
    EXPECT_EQ(d->cpCost, GetCardCpCost(5) + GetCardCpCost(1));
    EXPECT_EQ(strlen(reinterpret_cast<char*>(d->name)), 18u);
    EXPECT_EQ(gCardCollection[2], 175);
    EXPECT_EQ(gCardCollection[0], 5 | CARD_FLAG_IN_DECK_1);
    EXPECT_EQ(RepairLoadedDecks(), 0u);  // a consistent state stays as it is
}

}  // namespace
