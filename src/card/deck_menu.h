#pragma once
// The deck screens: the deck editor task and its states, the second
// character's view-only deck menu, the card sprites of their grids, the
// pop-up dialogs and the screen's counters and previews.
#include <cstddef>

#include "anim.h"
#include "asset_addresses.h"
#include "card/card_back.h"
#include "card/card_collection.h"
#include "card/card_def.h"
#include "card/deck.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "listpool.h"
#include "msg/text.h"
#include "sprite.h"
#include "taskpool.h"

// ---- Card sprite of the grids ----

enum DeckCard2Panel : u8 {
    DECK_CARD2_PANEL_DECK = 0,
    DECK_CARD2_PANEL_COLLECTION = 1,
};

#define DECK_CARD2_FLAG_GFX_LOADED 1

struct DeckCard2Args {
    GbaPtr<ListPool> pool;
    u16 cardId;  // deck bits cleared; 0xFFFF for an empty deck slot
    s16 col;
    s16 row;  // relative to the top visible row
    u8 panel;
    GbaPtr<u16> slot;  // the deck slot shown, or null in the collection grid
};
static_assert(sizeof(DeckCard2Args) == 16);

struct DeckCard2Work {
    u32 unk_00;
    GbaPtr<ObjPalette> palette2;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles2;
    GbaPtr<const CardDef> cardDef;
    GbaPtr<const CardBackRecord> cardBack;
    DeckCard2Args args;
    ListNode node;
    s32 x, y;  // 8.8
    u16 flags;
    u8 done;
    u8 unk_4B[2];
    u8 premium;
};
static_assert(offsetof(DeckCard2Work, args) == 28);
static_assert(offsetof(DeckCard2Work, node) == 44);
static_assert(sizeof(DeckCard2Work) == 80);

extern const TaskDesc gTaskDescDeckCard2;
extern const s16 gDeckGridColumnX[3];
extern const s16 gDeckGridRowY[4];
extern const s16 gCollectionGridColumnX[3];
extern const s16 gCollectionGridRowY[4];

void DeckCard2LoadGfx(DeckCard2Work* w);
void DeckCard2ReleaseGfx(DeckCard2Work* w);

// The premium sparkle shared by every card sprite.
struct CardUiSpriteState {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    GbaPtr<const u16> frame;
};
extern CardUiSpriteState gCardUiSpriteState;
void CardUiSparkleLoad();
void CardUiSparkleAdvance();
void CardUiSparkleRelease();

// ---- Dialogs ----

struct DeckConfirmWork {
    TextSlot textSlots[80];
    TextSlot textSlots2[80];
    TextSlot textSlots3[80];
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjPalette> palette2;
    u8 textSlotCount, textSlotCount2, textSlotCount3;
    s16 unk_790;
    s16 x, x2, y, y2, x3, y3;
    GbaPtr<u8> active;
    u8 unk_7A4;
};
static_assert(offsetof(DeckConfirmWork, unk_790) == 0x790);
static_assert(offsetof(DeckConfirmWork, active) == 0x7A0);

extern const TaskDesc gTaskDescDeckEquip;
extern const TaskDesc gTaskDescDeckErrorCp;
extern const TaskDesc gTaskDescDeckErrorNoAttackCard;
extern const TaskDesc gTaskDescDeckErrorLastAttackCard;
extern const TaskDesc gTaskDescDeckErrorDeckFull;
extern const TaskDesc gTaskDescDeckYesNo;
extern const TaskDesc gTaskDescDeckClear;

// Dialog texts (data layer).
extern const LocalizedText gDeckEquipTextByLanguage;
extern const LocalizedText gDeckErrorCpTextByLanguage;
extern const LocalizedText gDeckErrorNoAttackCardTextByLanguage;
extern const LocalizedText gDeckErrorLastAttackCardTextByLanguage;
extern const LocalizedText gDeckErrorDeckFullTextByLanguage;
extern const LocalizedText gDeleteCardConfirmTextByLanguage;
extern const LocalizedText gDeckClearConfirmTextByLanguage;

// ---- The deck editor ----

enum DeckMenuView : u8 {
    DECK_MENU_VIEW_DECK_GRID = 0,
    DECK_MENU_VIEW_DECK_SELECT = 1,
    DECK_MENU_VIEW_DECK_FILTER = 2,
    DECK_MENU_VIEW_COMMANDS = 3,
    DECK_MENU_VIEW_ADD_GRID = 4,
    DECK_MENU_VIEW_ADD_VALUE_SELECT = 5,
    DECK_MENU_VIEW_ADD_FILTER = 6,
    DECK_MENU_VIEW_REMOVE_GRID = 7,
    DECK_MENU_VIEW_REMOVE_FILTER = 8,
    DECK_MENU_VIEW_DELETE_GRID = 9,
    DECK_MENU_VIEW_DELETE_FILTER = 10,
    DECK_MENU_VIEW_DELETE_VALUE_SELECT = 11,
    DECK_MENU_VIEW_DELETE_PROMPT = 12,
    DECK_MENU_VIEW_KEYBOARD = 13,
    DECK_MENU_VIEW_CLEAR_PROMPT = 15,
};

enum DeckMenuResult : u8 {
    DECK_MENU_RESULT_NONE = 0,
    DECK_MENU_RESULT_CLOSED = 6,
    DECK_MENU_RESULT_RETURN_TO_MAP = 7,
    DECK_MENU_RESULT_RETURN_TO_MENU = 8,
};

enum DeckMenuMode : u8 {
    DECK_MENU_MODE_DECK = 0,
    DECK_MENU_MODE_REMOVE = 1,
    DECK_MENU_MODE_ADD = 2,
    DECK_MENU_MODE_DELETE = 3,
};

#define DECK_MENU_CARD_TASKS 286
#define DECK_GRID_ROWS 33
#define DECK_NAME_SLOTS 8
#define DECK_CARD_NAME_SLOTS 30
#define DECK_DESCRIPTION_SLOTS 90
#define DORRAN_DESCRIPTION_SLOTS 60
#define DECK_KEYBOARD_NAME_MAX 8
#define DECK_NAME_KEPT 18

// The editor's work block. The second character's menu uses the same record
// (its description takes 60 of the 90 slots).
struct DeckMenuWork {
    GbaPtr<ObjTiles> tiles;   // hand
    GbaPtr<ObjTiles> tiles2;  // cursor frame
    GbaPtr<ObjTiles> tiles3;  // command picture
    GbaPtr<ObjPalette> palette2;
    GbaPtr<ObjTiles> tiles4;  // scroll-bar thumb
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles12;                          // title banner
    GbaPtr<ObjTiles> tiles7, tiles8, tiles9, tiles10;  // preview: frame, picture, value digit, sparkle
    GbaPtr<ObjPalette> palette5, palette6;             // preview palettes
    TextSlot textSlots[DECK_NAME_SLOTS];
    TextSlot textSlots2[DECK_NAME_SLOTS];
    TextSlot textSlots3[DECK_NAME_SLOTS];
    TextSlot textSlots4[DECK_CARD_NAME_SLOTS];
    TextSlot textSlots5[DECK_DESCRIPTION_SLOTS];
    GbaPtr<ObjTiles> tiles5, tiles6;  // filter-view button labels, sliding bars
    GbaPtr<ObjPalette> palette3, palette4;
    GbaPtr<DeckCard2Work> cursorCard, prevCursorCard;
    GbaPtr<CardKindEntry> entries;
    GbaPtr<CardKindEntry> kindEntries;
    GbaPtr<const u16> gfx4, gfx5, gfx6;  // preview frame, picture, value digit
    GbaPtr<const u16> gfx7, gfx8;        // the two filter-view button labels
    GbaPtr<const u16> gfx, gfx2;         // hand, cursor frame
    GbaPtr<const u16> gfx3;              // preview sparkle
    // The name keyboard.
    GbaPtr<ObjTiles> tiles11, tiles13;
    GbaPtr<ObjPalette> palette7;
    TextSlot textSlots6[DECK_NAME_SLOTS];
    u8 nameBuffer[DECK_NAME_SIZE];
    s32 keyCursorX, keyCursorY, caretX;
    s16 keyCol, keyRow;
    u8 textSlotCount6, keyCursorSteps, keyboardPage, onEndKey;
    AnimState anim4;  // key cursor: 0 on a character key, 1 on END
    GbaPtr<const u16> gfx9;

    TaskPool taskpool;  // card sprites
    TaskPool cardpool;  // the pop-up
    ListPool pool;      // live card sprites in grid order
    AnimState anim2;    // hand: 0 pointing at a cell, 2 at a tab, 4 holding
    AnimState anim3;    // cursor frame
    AnimState anim;     // premium sparkle of the preview
    s32 handX, handY, thumbX, thumbY;
    s32 topBarX, bottomBarX, topBarY, bottomBarY, bannerX;
    s32 heldX, heldY;
    s16 heldCol, heldRow;
    s16 removeLabelX, removeLabelY, addLabelX, addLabelY;
    u16 entryIndex;
    u16 handFlags;
    s16 cursorCol, cursorRow;
    s16 deckNameX, deckNameY, deckName2X, deckName2Y, deckName3X, deckName3Y;
    s16 descriptionX, descriptionY;
    u16 entryCount;
    u16 collectionCategoryCounts[4];
    u16 deckAttackCount, deckMagicCount, deckItemCount, deckEnemyCount;
    s16 scrollRowEnd;
    s16 rowCount;
    u8 handVisible;
    u8 view;
    u8 prevView;
    u8 prevCursor[2];
    s8 savedCol, savedRow;
    u8 timer;
    GbaPtr<u8> resultOut;
    u8 deckIndex;
    u8 categoryFilter;
    u8 textSlotCount, textSlotCount2, textSlotCount3, textSlotCount4, textSlotCount5;
    u8 mode;
    u8 commandCursor;
    u8 popupActive;
    u8 unk_8CA;
    u8 exitRequested;
    u8 barSlideTimer, bannerSlideTimer;
    s8 inputDelay;
    u8 holding;
    u8 step;
    u8 promptChoice;
    u8 result;
    u16 gridEntryCount;
    u8 valueCursor;  // cursor frame: 0 the grid frame, 1 the value cell
    u8 commandLoaded;
    u8 barsLoaded;
    u8 previewShown;
    u8 previewPremium;
    u16 previewCp;  // CP shown in the preview digits (0xFFFF blank)
    u16 valueCountsShown[10];
};
static_assert(offsetof(DeckMenuWork, taskpool) % 4 == 0);
static_assert(sizeof(DeckMenuWork) < 4096);

extern const TaskDesc gTaskDescDeckmenu2;
extern const TaskDesc gTaskDescDeckmenu2Dorran;

// Shared tables.
extern const s16 sDeckFilterTabX[5];
extern const s16 sCollectionFilterTabX[5];
extern const s16 sDeckTabPointerY[3];

// The editor's state functions (each one a task update).
u8 Deckmenu2_1(void* work, Task* task);
u8 UpdateDeckMenuLoadBgs(void* work, Task* task);
u8 UpdateDeckMenuDeckSelect(void* work, Task* task);
u8 UpdateDeckMenuDeckGrid(void* work, Task* task);
u8 UpdateDeckMenuDeckFilter(void* work, Task* task);
// Both menus leave the same way: the banner, then the bars slide out, then
// the screen fades to black.
u8 UpdateDeckMenuSlideOut(void* work, Task* task);
u8 UpdateDeckMenuFadeOut(void* work, Task* task);
u8 UpdateDeckMenuOpenAddMode(void* work, Task* task);
u8 UpdateDeckMenuAddGrid(void* work, Task* task);
u8 UpdateDeckMenuAddValueSelect(void* work, Task* task);
u8 UpdateDeckMenuCollectionFilter(void* work, Task* task);
u8 UpdateDeckMenuOpenRemoveMode(void* work, Task* task);
u8 UpdateDeckMenuRemoveGrid(void* work, Task* task);
u8 UpdateDeckMenuOpenDeleteMode(void* work, Task* task);
u8 UpdateDeckMenuDeleteGrid(void* work, Task* task);
u8 UpdateDeckMenuDeleteValueSelect(void* work, Task* task);
u8 UpdateDeckMenuDeletePrompt(void* work, Task* task);
u8 UpdateDeckMenuOpenKeyboard(void* work, Task* task);
u8 UpdateDeckMenuKeyboard(void* work, Task* task);
u8 UpdateDeckMenuKeyboardPageTabs(void* work, Task* task);

// Shared steps of the editor (deck_editor.cpp).
void DeckMenuUpdatePools(DeckMenuWork* w);
void DeckMenuMoveHandHalf(DeckMenuWork* w, s32 x, s32 y);
void DeckMenuSetHandAnim(DeckMenuWork* w, u8 anim);
// The cursor frame of the grids (0) or of the value cells and commands (1).
void DeckMenuSetCursorFrame(DeckMenuWork* w, u8 valueCell);
// One step of the hand, the cursor frame and the preview's sparkle.
void DeckMenuAnimate(DeckMenuWork* w);
u8 DeckMenuHandAnimForView(u8 view);
// Animates the hand and the cursor frame first unless `animate` is false.
u8 DeckMenuCommonFrame(DeckMenuWork* w, Task* task, u8 delayAfterPopup, u8 moveHand, bool animate = true);
u8 DeckMenuTryLeave(DeckMenuWork* w, Task* task, u16 fadeFrames);
u8 CheckDeckCpCost(DeckMenuWork* w);
u8 CheckDeckHasAttackCard(DeckMenuWork* w);
void DeckMenuEnterDeckSelect(DeckMenuWork* w, Task* task);
void DeckMenuOpenFilterFromGrid(DeckMenuWork* w, Task* task, u8 view);
// Opens the filter row of the deck grid (`view` names which) or of the
// collection grid, on the tab of the current filter.
void DeckMenuOpenDeckFilter(DeckMenuWork* w, Task* task, u8 view);
void DeckMenuOpenCollectionFilter(DeckMenuWork* w, Task* task, u8 view);
// The same from a collection grid's Select: the grid back at its top first.
void DeckMenuOpenCollectionFilterAtTop(DeckMenuWork* w, Task* task, u8 view);
// Back from a value list to the collection grid's cell it was opened on.
void DeckMenuCloseValueSelect(DeckMenuWork* w, Task* task, u8 gridView, TaskUpdateFunc grid);

// Grid sprites and scrolling (deck_grid.cpp).
DeckCard2Work* CreateDeckCard(DeckMenuWork* w, u16 cardId, s16 col, s16 row, u8 panel, u16* slot);
void EndAllGridCards(DeckMenuWork* w);
DeckCard2Work* FindGridCard(DeckMenuWork* w, s16 col, s16 row);
u16 CountGridCards(const DeckMenuWork* w);
void CreateDeckGridCards(DeckMenuWork* w);
void RecreateDeckGridCards(DeckMenuWork* w);
u8 ScrollGridUp(DeckMenuWork* w, u8 playSound);
u8 ScrollGridDown(DeckMenuWork* w);
void ResetGridScroll(DeckMenuWork* w);
void PlaceGridThumb(DeckMenuWork* w);
u8 SwapHeldDeckCard(DeckMenuWork* w);
u8 ToggleDeckSlotGap(DeckMenuWork* w);
u8 DeckGridDirection(DeckMenuWork* w, u16 rep);
u16 DeckSlotCardId(u16 slot);
u16 CountShownDeckCardsOfCategory(const DeckMenuWork* w, u8 category);
void RecountDeckCategories(DeckMenuWork* w);

// Add, remove and delete (deck_editor_add.cpp, deck_editor_delete.cpp).
u16 GetCardIdForKindEntry(u16 kind);
void FreeKindList(DeckMenuWork* w);
u16 BuildCollectionEntries(DeckMenuWork* w);
u16 CreateCollectionGridCards(DeckMenuWork* w, u8 filter, u8 excludeBossCards);
u8 MoveValueCursor(DeckMenuWork* w, u16 key);
// A on a collection grid's card: its value list, or 0 (a beep) when no cell holds cards.
u8 DeckMenuOpenValueList(DeckMenuWork* w);
u16 ValueCellCardId(const DeckMenuWork* w);
void RemoveEmptyCollectionEntry(DeckMenuWork* w);
void ReturnToNearestCollectionCell(DeckMenuWork* w);
u8 CollectionGridDirection(DeckMenuWork* w, u16 rep, u8 filterView);
u8 CardMatchesValue(u16 entry, u8 value);
void DeckMenuCloseMode(DeckMenuWork* w, Task* task);
void DeckMenuOpenAddMode(DeckMenuWork* w, Task* task);
void DeckMenuOpenRemoveMode(DeckMenuWork* w, Task* task);
void DeckMenuOpenDeleteMode(DeckMenuWork* w, Task* task);
u8 RemoveCursorCardFromDeck(DeckMenuWork* w);
u8 AddSelectedValueCardToDeck(DeckMenuWork* w);
u8 CheckCardDeletable(DeckMenuWork* w);
u8 DeleteSelectedValueCard(DeckMenuWork* w);
void SaveDeckNameFromBuffer(DeckMenuWork* w);
void ClampKeyboardCursorToPage(DeckMenuWork* w, u8 page);

// Presentation (deck_screen.cpp).
const void* DeckAsset(AssetId id);
const void* DeckAssetByLanguage(AssetId id);
const u16* DeckAssetFrame(AssetId table, u32 index);
// Starts looping animation `id`; one the cartridge lacks stays still and undrawn.
void DeckAnimStart(AnimState* anim, const void* anims, const void* frames, u16 id);
// Another animation of the same tables, when it is another.
void DeckAnimChange(AnimState* anim, u16 id);
void DeckMenuLoadBgStep(DeckMenuWork* w, u8 step);
void DeckMenuLoadDeckPanels();
void HighlightDeckTab(DeckMenuWork* w, u8 deck);
void DrawDeckEquipMarker(u8 equipped);
void DrawDeckCategoryCount(u8 category, u16 count);
void DrawCollectionCategoryCount(u8 category, u16 count);
void DrawDeckCardCount(u8 deck, u16 count);
void DrawDeckCpCost(u8 deck, u16 total, s16 playerCp);
void DrawCardTotals();
void DrawCpCost(u16 cp);
void BlankCpCost(DeckMenuWork* w);
void DrawValueCount(u8 value, u16 count);
void BlankValueCounts(DeckMenuWork* w);
void DrawDeckInfo(DeckMenuWork* w, u8 deck);
void DrawDeckCategoryCounts(DeckMenuWork* w);
void DrawCollectionCategoryCounts(DeckMenuWork* w);
void DrawDeckFilterTab(u8 filter);
void DrawCollectionFilterTab(u8 filter);
void LoadDeckNameGlyphs(DeckMenuWork* w);
void FreeDeckNameGlyphs(DeckMenuWork* w);
void ReleaseCardPreview(DeckMenuWork* w);
void ShowDeckCardPreview(DeckMenuWork* w);
void LoadCardPreview(DeckMenuWork* w, u16 cardId, bool valueDigit, u8 descriptionSlots);
void ShowCollectionCardPreview(DeckMenuWork* w);
// The text palette's colours as the screen loaded them, after a preview's.
void RestoreDeckMenuTextPalette(DeckMenuWork* w);
void DrawSelectedValueCpCost(DeckMenuWork* w);
void DeckMenuLoadSprites(DeckMenuWork* w);
void DeckMenuReleaseSprites(DeckMenuWork* w);
void DeckMenuLoadBars(DeckMenuWork* w, AssetId banner);
void DeckMenuReleaseBars(DeckMenuWork* w);
void DeckMenuLoadCommands(DeckMenuWork* w);
void DeckMenuLoadKeyCursor(DeckMenuWork* w);
void DeckMenuSetKeyCursorAnim(DeckMenuWork* w, u8 onEnd);
void DeckMenuReleaseCommands(DeckMenuWork* w);
void Deckmenu2_2(void* work);
void DorranDeckMenuDraw(void* work);
u8 LoadTextSlotsBounded(const u8* text, TextSlot* slots, u8 n);

// Numeric tiles handed to the redrawn-text layer.
void PortCopyDeckCategoryDigit(const u8* source, u8* destination);
void PortCopyDeckValueDigit(const u8* source, u8* destination);
