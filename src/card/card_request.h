/*
 * Gives callers a way to ask a card side for an action, or about its state, without handling its
 * displays. The codes in CardRequest travel through two u32 slots a side, and as the slots are
 * separate variables, a write to one leaves the other's code standing. The request functions take
 * no arguments and return nothing, so a caller is not told whether the action took place. The
 * queries further down answer straight away with a value.
 */
#pragma once
// Card requests: codes posted into a card side's request slots (one code a
// slot; a later post overwrites), carried out by the side's task once a frame.
#include "gba/types.h"

// The underlying type is u32, the same as the slots, so an enumerator is stored without narrowing.
// Going back from a slot to CardRequest needs a cast.
enum CardRequest : u32 {
    CARD_REQUEST_NONE = 0,
    CARD_REQUEST_NEXT_CARD = 1,
    CARD_REQUEST_PREV_CARD = 2,
    CARD_REQUEST_USE_CARD = 3,
    CARD_REQUEST_STOCK_CARD = 4,
    CARD_REQUEST_USE_STOCK = 5,
    CARD_REQUEST_OPEN_CARDS = 6,
    CARD_REQUEST_CLOSE_CARDS = 7,
    CARD_REQUEST_NOP = 8,
    CARD_REQUEST_CYCLE_LIST = 9,
    CARD_REQUEST_SWITCH_LIST = 10,
    CARD_REQUEST_AUTO_CYCLE_60 = 11,
    CARD_REQUEST_AUTO_CYCLE_180 = 12,
    CARD_REQUEST_AUTO_CYCLE_300 = 13,
    CARD_REQUEST_KING_RELOAD_0 = 14,
    CARD_REQUEST_KING_RELOAD_1 = 15,
    CARD_REQUEST_KING_RELOAD_2 = 16,
    CARD_REQUEST_POTION = 17,
    CARD_REQUEST_HI_POTION = 18,
    CARD_REQUEST_MEGA_POTION = 19,
    CARD_REQUEST_REMOVE_ITEM_CARDS = 20,
    CARD_REQUEST_ETHER = 21,
    CARD_REQUEST_MEGA_ETHER = 22,
    CARD_REQUEST_ELIXIR = 23,
    CARD_REQUEST_GRANDTONIC = 24,
};
// Lies outside the enumerators' 0 to 24, so code that switches on a request must compare the
// slot's u32 value to catch it.
#define CARD_REQUEST_UNSTOCK 100  // give the stocked cards back (no enumerator)

// The request slots.
extern u32 sKeldanCardRequest, sKeldanCardReloadRequest;
// The second side's own pair, so both sides can have a request waiting in the same frame.
extern u32 sDorranCardRequest, sDorranCardReloadRequest;

// Player side.
void RequestKeldanNextCard();
void RequestKeldanPrevCard();
void RequestKeldanCardUse();
void RequestKeldanCardStock();
void RequestKeldanStockUse();
void RequestOpenCards();
void RequestCloseCards();
void RequestCycleKeldanCardList();
void RequestSwitchKeldanCardList();
void RequestKeldanAutoCycle60();
void RequestKeldanAutoCycle180();
void RequestKeldanAutoCycle300();
void ClearKeldanCardRequest();
// The second side's list has no counterpart for this, nor for the three king reloads and the
// removal of item cards.
void RequestKeldanUnstock();
void RequestKeldanKingReload0();
void RequestKeldanKingReload1();
void RequestKeldanKingReload2();
void RequestKeldanPotion();
void RequestKeldanHiPotion();
void RequestKeldanMegaPotion();
void RequestKeldanRemoveItemCards();
void RequestKeldanEther();
void RequestKeldanMegaEther();
void RequestKeldanElixir();
void RequestKeldanGrandtonic();

// Second side.
void RequestDorranNextCard();
void RequestDorranPrevCard();
void RequestDorranCardUse();
void RequestDorranCardStock();
void RequestDorranStockUse();
void RequestOpenDorranCards();
void RequestCloseDorranCards();
void RequestCycleDorranCardList();
void RequestSwitchDorranCardList();
void RequestDorranAutoCycle60();
void RequestDorranAutoCycle180();
void RequestDorranAutoCycle300();
void ClearDorranCardRequest();
void RequestDorranPotion();
void RequestDorranHiPotion();
void RequestDorranMegaPotion();
void RequestDorranEther();
void RequestDorranMegaEther();
void RequestDorranElixir();
void RequestDorranGrandtonic();

// Queries: each answers a fixed value when the state or the selection is absent.
u8 IsKeldanReloadCardSelected();
u8 IsDorranReloadCardSelected();
u32 IsKeldanSelectionEmpty();
u32 IsDorranSelectionEmpty();
void SetKeldanReloadCharging();
void SetDorranReloadCharging();
u8 GetKeldanCardListIndex();
u8 GetKeldanListIndex();
u8 GetDorranCardListIndex();
u8 GetKeldanStockCount();
u8 GetDorranStockCount();
u8 GetDorranCardsLeft();
u8 GetActiveCardValue();
u8 GetDorranSelectedCardValue();
u32 GetDorranSelectedMove();
u32 GetDorranSelectedCardMoveRaw();
u8 CanUseKeldanSelectedCard();
u8 CanUseDorranSelectedCard();
u8 GetCardBattleAlwaysZero();
