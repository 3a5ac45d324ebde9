#pragma once
// The card selling screen's list: the collection's cards outside the decks,
// one line per card kind and premium state, sorted by category, plain before
// premium and catalogue number; and the sale of single cards for shop points.
#include <cstddef>

#include "gba/types.h"

#define MS_CARD_LINES 286
#define MS_CARD_KIND_EMPTY 143
#define MS_CARD_ID_EMPTY 950
#define MS_CARD_INDEX_MAX 540  // catalogue indices above are never listed
#define MS_CHARGE_POINTS_LIMIT 100000
#define MS_CHARGE_SALE_FRAMES 180
#define MS_CHARGE_SALE_ANIM 2

struct MsCard {
    u16 kind;
    u16 cardId;  // catalogue number of the first card met
    u16 category;
    s16 values[10][2];  // per value: {count, catalogue index of the last card met}
    u8 premium;
    u32 sortKey;
};
static_assert(offsetof(MsCard, premium) == 46);
static_assert(offsetof(MsCard, sortKey) == 48);
static_assert(sizeof(MsCard) == 52);

// The list and its counts.
struct MsChargeList {
    MsCard* cards;  // MS_CARD_LINES lines
    s16 categoryStart[4];
    s16 categoryEntryCount[4];
    s16 categoryCardCount[4];
    s16 cardTotal;
    s16 deckCardCount;
    u16 collectionCount;
};

void MsChargeBuildCardList(MsChargeList* list);
s32 FindMsCard(const MsChargeList* list, u16 kind, u8 premium, s32 count);
u16 GetMsChargeCardPoints(const MsChargeList* list, s32 index, s32 value);

// What A on a value does: refuse (the points would pass 99999), ask, or
// tell that the collection's last card cannot go.
enum MsChargeSaleOutcome : u8 { MS_CHARGE_SALE_REFUSED, MS_CHARGE_SALE_QUESTION, MS_CHARGE_SALE_NOTICE };
MsChargeSaleOutcome GetMsChargeSaleOutcome(const MsChargeList* list, s32 index, s32 value);
// Trades one card of line `index`'s value in; 0 when no slot holds it.
u8 MsChargeSellCard(MsChargeList* list, s32 index, s32 value);
// Removes an emptied line; the lines after it move up.
void MsChargeRemoveCard(MsChargeList* list, s32 index);
u8 MsCardIsEmpty(const MsCard* card);

// The shopkeeper's pose during and after a sale.
struct MsChargePomkin {
    s16 anim;     // shown animation
    s16 pending;  // pose asked for, -1 none
    s16 timer;    // sale frames left
};
void MsChargeSetPomkinPose(MsChargePomkin* p, s16 pose);
void MsChargeStartSale(MsChargePomkin* p);
// One frame: the animation to start this frame, or -1.
s16 MsChargeStepPomkin(MsChargePomkin* p);

// The screen.
struct CardGrid;
struct LocalizedText;
extern const LocalizedText gMsChargeConfirmTextByLanguage;
extern const LocalizedText gMsChargeNoticeTextByLanguage;
// The notice in the current language; English where that text is empty.
const u8* GetMsChargeNoticeText();

enum MsChargeState : u8 { MS_CHARGE_STATE_FADE_IN, MS_CHARGE_STATE_MENU, MS_CHARGE_STATE_EXIT };
enum MsChargeMenuState : u8 {
    MS_CHARGE_MENU_STATE_GRID,
    MS_CHARGE_MENU_STATE_TAB,
    MS_CHARGE_MENU_STATE_VALUE,
    MS_CHARGE_MENU_STATE_CONFIRM,
    MS_CHARGE_MENU_STATE_NOTICE,
};
MsChargeState GetMsChargeState();
MsChargeMenuState GetMsChargeMenuState();
const CardGrid* GetMsChargeGrid();
const MsChargeList* GetMsChargeList();
const MsChargePomkin* GetMsChargePomkin();
