#pragma once
// The card battle: two card sides (tasks with a CardBattleWork each) and the
// shared CardBattleState that lives in EWRAM for the length of a battle.
// Nothing outside the card battle touches these records: callers post request
// codes into the sides' request slots and read answers through the queries.
#include <cstddef>

#include "card/card_def.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "listpool.h"
#include "taskpool.h"

struct ObjTiles;
struct ObjPalette;
struct AnimState;
struct ReloadGauge;

enum CardSide : u8 {
    CARD_SIDE_KELDAN = 1,
    CARD_SIDE_DORRAN = 2,
};

enum CardList : u8 {
    CARD_LIST_MAIN = 0,
    CARD_LIST_MAGIC = 1,
    CARD_LIST_ITEM = 2,
    CARD_LIST_ENEMY = 3,
    CARD_LIST_NONE = 255,
};
#define CARD_LIST_COUNT 4
#define CARD_RESERVED_SLOTS 14     // list 0: room for cards picked up in battle
#define CARD_NO_ENEMY_CARD 0x30FF  // list 3's placeholder when the deck has no enemy card
#define CARD_PICKED_NONE 950
#define CARD_STOCK_MAX 3
#define CARD_SOUND_REFUSE 105
#define CARD_SOUND_TURN 121
#define CARD_SOUND_LIST 103
// Entries of the cartridge's tutorial card-id table that a tutorial deck
// entry may index (the deck's own capacity).
#define TUTORIAL_DECK_CARD_ID_COUNT 99

// One card of a side's list. Available: held, stocked, used and removed all 0.
struct CardSlot {
    u32 cardId;  // 0xFFFE the reload card; 0xFFFF an empty reserved slot
    u16 index;
    u8 held;
    u8 stocked;
    u8 used;
    u8 restoreOnReload;
    u8 removed;
};
static_assert(sizeof(CardSlot) == 12);

enum CardDisplayFlag : u32 {
    CARD_DISP_FLAG_FACE_DOWN = 1u << 0,
    CARD_DISP_FLAG_NO_CARD = 1u << 1,
    CARD_DISP_FLAG_SELECTED = 1u << 2,
    CARD_DISP_FLAG_DOUBLE_SIZE = 1u << 3,
    CARD_DISP_FLAG_DEALING = 1u << 4,
    CARD_DISP_FLAG_OPEN = 1u << 5,
    CARD_DISP_FLAG_SETTLED = 1u << 6,
    CARD_DISP_FLAG_GFX_LOADED = 1u << 7,
    CARD_DISP_FLAG_STOCKED = 1u << 9,
    CARD_DISP_FLAG_VISIBLE = 1u << 11,
    CARD_DISP_FLAG_FROZEN = 1u << 12,
    CARD_DISP_FLAG_IN_PLAY = 1u << 13,
    CARD_DISP_FLAG_REMOVE = 1u << 14,
    CARD_DISP_FLAG_UNOPPOSED = 1u << 15,
    CARD_DISP_FLAG_RELOAD_CARD = 1u << 20,
    CARD_DISP_FLAG_BROKEN = 1u << 21,
    CARD_DISP_FLAG_SPIN_MIRRORED = 1u << 22,
    CARD_DISP_FLAG_RELOAD_GAUGE = 1u << 24,
    CARD_DISP_FLAG_RELOAD_DONE = 1u << 26,
    CARD_DISP_FLAG_STOCK_NAMED = 1u << 28,
};

enum CardDisplayCommand : u8 {
    CARD_DISP_COMMAND_NONE = 0,
    CARD_DISP_COMMAND_PLAY = 5,
    CARD_DISP_COMMAND_STOCK = 6,
    CARD_DISP_COMMAND_REMOVE = 7,
    CARD_DISP_COMMAND_FLY_OFF = 8,
    CARD_DISP_COMMAND_SLIDE_OUT = 9,
    CARD_DISP_COMMAND_UMBRALS = 10,
    CARD_DISP_COMMAND_GIMMICK = 11,
};

struct CardDisplayArgs {
    GbaPtr<ListPool> pool;  // the list's cardDisplays
    GbaPtr<CardSlot> slot;  // no-card display: the list's first slot
    s32 variant;
    u16 index;  // slot index; 0xFFFF for the no-card display
    u8 listIndex;
    u8 reloadCount;
};
static_assert(sizeof(CardDisplayArgs) == 16);

// The RELOAD banner's argument.
struct ReloadArgs {
    u8 listIndex;
    u8 side;           // 1 or 2
    GbaPtr<u8> state;  // the side's reloadShown, cleared when the banner ends
};
static_assert(sizeof(ReloadArgs) == 8);

// One card on screen. Angles: 65536 a full turn.
struct CardDisplayWork {
    GbaPtr<ObjTiles> tiles, tiles2, tiles3, tiles4, tiles5;
    GbaPtr<ObjPalette> palette, palette2;
    GbaPtr<void> children;
    GbaPtr<ReloadGauge> reloadGauge;
    TaskPool tasks;
    CardDisplayArgs args;
    GbaPtr<const CardDef> cardDef;  // null for the reload card and empty slots
    s32 x, y;                       // 24.8
    s32 scaleX, scaleY;
    u16 enemyKind;
    u8 angle, bobAngle;
    ListNode node;  // in args.pool
    u32 flags;      // CardDisplayFlag
    s32 ringAngle, ringAngleTarget;
    s32 ringRadius, ringRadiusTarget;
    s32 ringCenterX, ringCenterY;
    s32 swingAngle, swingAngleTarget;
    u16 timer;
    u8 spinSpeed;
    u8 stockIndex;
    u8 priority;  // lower is in front
    u8 command;   // CardDisplayCommand
    u8 phase;
    u8 swingSteps;
    s8 ringIndex;
    u8 value;
    u8 premium;
    u8 valueModified;
};
static_assert(offsetof(CardDisplayWork, tasks) == 36);
static_assert(offsetof(CardDisplayWork, args) == 56);
static_assert(offsetof(CardDisplayWork, node) == 96);
static_assert(offsetof(CardDisplayWork, flags) == 116);
static_assert(sizeof(CardDisplayWork) == 164);

// One card side.
struct CardBattleWork {
    TaskPool tasks;  // 30 tasks: displays, counters, banners
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<CardDisplayWork> playedCards[3];
    GbaPtr<CardDisplayWork> stock[3];
    GbaPtr<CardDisplayWork> selectedCards[CARD_LIST_COUNT];
    GbaPtr<CardSlot> slots[CARD_LIST_COUNT];
    ListPool cardDisplays[CARD_LIST_COUNT];
    s16 cursors[CARD_LIST_COUNT];  // -1: the list has no card
    s16 reloadCounts[CARD_LIST_COUNT];
    s16 x;  // stock-value digit, px
    s16 timer;
    s16 slotCounts[CARD_LIST_COUNT];
    s16 cardsLeft[CARD_LIST_COUNT];
    s8 listIndex;
    u8 stockCount;
    u8 stockValue;
    u8 revCountShown[CARD_LIST_COUNT];
    u8 reloadPending[CARD_LIST_COUNT];
    u8 reloadShown;
    u8 stockNameChecked;
    u8 dealtCount;
    u8 xSteps;
    u8 actionTaken;
    u8 cardsClosed;
};
static_assert(offsetof(CardBattleWork, cardDisplays) == 84);
static_assert(sizeof(CardBattleWork) == 204);

struct CardBattleState {
    GbaPtr<CardDisplayWork> activeCards[6];
    GbaPtr<CardDisplayWork> keldanStockedCards[3];
    GbaPtr<CardDisplayWork> dorranStockedCards[3];
    GbaPtr<ObjTiles> tiles[CARD_LIST_COUNT];
    GbaPtr<ObjTiles> premiumTiles, premiumTiles2;
    GbaPtr<ObjTiles> tiles5, tiles6, tiles7;
    GbaPtr<ObjPalette> palette, palette2;
    GbaPtr<CardBattleWork> keldanWork, dorranWork;
    GbaPtr<AnimState> anim, anim2;
    GbaPtr<const u16> gfx, gfx2;
    TaskPool tasks;                               // 6 value popups
    u32 pickedFriendCardId, pickedGimmickCardId;  // 950: none
    s16 activeValue;
    u16 keldanStockName, dorranStockName;  // StockId; 106 none
    u16 keldanUcEffect, dorranUcEffect;
    u8 activeCardCount;
    u8 keldanListIndex, keldanStockCount, dorranListIndex, dorranStockCount;
    u8 friendCardCount, nextEnemyCardIndex;
    u8 addedFriendCards[2];
    u8 gimmickCardCount, stockMoveCount, enemyCardUsed, levelUpShown;
    u8 keldanStockedCount, dorranStockedCount;
    u8 keldanStockActive, dorranStockActive;
    u8 keldanStockNameShown, dorranStockNameShown;
    u8 keldanReloadCharging, dorranReloadCharging;
    u8 cardsOpen;
    u8 keldanUcEffectReplaced, dorranUcEffectReplaced;
    u8 darkModeReady;
    u16 dorranCardsLeft;
    u32 keldanReloadGauge, dorranReloadGauge;
    u16 keldanReloadCounter, dorranReloadCounter;
    s16 keldanGaugeFullFrame, dorranGaugeFullFrame;
    s16 keldanGaugeAnim, dorranGaugeAnim;
    u8 reloadGaugeFull[4];
    u16 bannerWords[2];  // stock-name and effect-name banners only
    u8 bannerBytes[2];
    u32 unusedWords[2];  // 145 at creation
    u16 stockUseScratch;
    u8 alwaysZero;  // read by GetCardBattleAlwaysZero
};
static_assert(offsetof(CardBattleState, tasks) == 116);
static_assert(sizeof(CardBattleState) == 228);

enum StockId : u16 {
    STOCK_LAST_SLEIGHT = 105,
    STOCK_NONE = 106,
    STOCK_MULTIPLE = 107,
    STOCK_DARK_MODE = 108,
};
#define MOVE_STOCK_SEQUENCE 145

extern CardBattleState* gCardBattleState;

// Side records.
extern const TaskDesc gTaskDescCardBattleKeldan;
extern const TaskDesc gTaskDescCardBattleDorran;
void CreateCardBattleState();
void LoadPremiumCardGfx(CardBattleState* state);
void cardbattle_0(void* work, const void* arg);
u8 cardbattleKeldan_1(void* work, Task* task);
void cardbattle_2(void* work);
void cardbattle_3(void* work);

// Lists and slot queries.
void InitKeldanCardList(CardBattleWork* work, s32 cardSet);
void InitKeldanTutorialCardList(CardBattleWork* work, s32 cardSet);
s16 LoadActiveDeckCardSlots(CardSlot* slots, s32 cardSet);
s16 LoadTutorialDeckCardSlots(CardSlot* slots);
bool IsCardSlotAvailable(const CardSlot* slot);
CardSlot* FindNextAvailableSlot(CardBattleWork* work, u8 list, s16* index);
CardSlot* FindPrevAvailableSlot(CardBattleWork* work, u8 list, s16* index);
s16 CountAvailableCardSlots(CardBattleWork* work, u8 list);
s16 CountAvailableCards(CardBattleWork* work, u8 list);
s16 CountRemainingAttackCards(CardBattleWork* work, u8 list);
u8 AreCardsSettled(CardDisplayWork* const* displays, s32 count);
s16 CountKeldanCardDisplays(CardBattleWork* work, u8 list);
u8 IsKeldanOnlyStockLeft(CardBattleWork* work);
void ClearKeldanCardPlayFlags();

// The ring (player side).
extern CardDisplayWork* sKeldanSelectedCard;
extern CardDisplayWork* sDorranSelectedCard;
void CreateKeldanCardRing(CardBattleWork* work, u8 list);
void SelectNextKeldanCard(CardBattleWork* work, u8 list);
void SelectPrevKeldanCard(CardBattleWork* work, u8 list, u16 frames);
void SelectOtherKeldanCard(CardBattleWork* work, u8 list, u16 frames);
u8 UpdateKeldanAutoCycle(void* work, Task* task);
void CycleKeldanCardList(CardBattleWork* work);
void SwitchKeldanCardList(CardBattleWork* work);
void OpenKeldanCards(CardBattleWork* work);
void CloseKeldanCards(CardBattleWork* work);
// After a play: the next card steps into the selected place and a new one enters.
void AdvanceKeldanRingAfterPlay(CardBattleWork* work, u8 list);
void RemoveKeldanCardDisplays(CardBattleWork* work);
void RemoveIdleKeldanCardDisplays(CardBattleWork* work);
// Ring pieces for the reload deal: a slot's display, placed at or moving to a
// ring position (0 previous, 1 selected, 2 next, 3 back), the live display at
// a position, and the no-card display as the selected card.
CardDisplayWork* CreateKeldanSlotDisplay(CardBattleWork* work, u8 list, CardSlot* slot, s16 index);
void PlaceKeldanDisplay(CardDisplayWork* d, s8 position);
void MoveKeldanDisplay(CardDisplayWork* d, s8 position, u16 frames);
CardDisplayWork* FindKeldanDisplayAt(CardBattleWork* work, u8 list, s8 position);
void ShowKeldanNoCard(CardBattleWork* work, u8 list);
// A display task that ends forgets itself as the selected card.
void ForgetCardDisplay(CardDisplayWork* display);
