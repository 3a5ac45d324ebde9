#pragma once
// Browsing rules shared by the map-card inspect and card selling screens: a
// grid of 4 visible rows of 3 cells over the entries of a tab, the tab ring,
// the value cursor of two columns of five values, and the yes/no cursor.
#include "asset_addresses.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "msg/text.h"

struct ObjPalette;
struct ObjTiles;

#define CARD_GRID_COLS 3
#define CARD_GRID_ROWS 4
#define CARD_GRID_CELLS (CARD_GRID_ROWS * CARD_GRID_COLS)
#define CARD_GRID_TAB_ALL 4
#define CARD_GRID_TABS 5
#define CARD_GRID_CATEGORIES 4
#define CARD_GRID_VALUES 10
#define CARD_GRID_MARKER_TOP 40
#define CARD_GRID_MARKER_RANGE 84

// Cursor state; the category starts and entry counts belong to the list.
struct CardGrid {
    s16 tab;
    s16 scroll, row, col;
    s16 valueCol, valueRow;
    const s16* categoryStart;       // CARD_GRID_CATEGORIES
    const s16* categoryEntryCount;  // CARD_GRID_CATEGORIES
};

// Left and right neighbour of each tab, -1 for none.
typedef s8 CardGridTabRing[CARD_GRID_TABS][2];

struct CardGridKeys {
    u16 trg;  // A, B, SELECT, START newly pressed
    u16 rep;  // directions and shoulders, repeating
};
CardGridKeys CardGridReadKeys();

s32 CardGridTabStart(const CardGrid* g, s32 tab);
s32 CardGridTabCount(const CardGrid* g, s32 tab);
s32 CardGridSelectedIndex(const CardGrid* g);
void CardGridHome(CardGrid* g);

// Results of a grid key.
enum : u8 { CARD_GRID_MOVED = 1, CARD_GRID_SCROLLED = 2, CARD_GRID_TO_TAB = 4 };
u8 CardGridHandleDirection(CardGrid* g, u16 rep);
// After the selected entry was removed: one cell back when the cursor is past
// the tab's last entry.
void CardGridStepBack(CardGrid* g);
// 1 when the tab changed.
u8 CardGridStepTab(CardGrid* g, const CardGridTabRing ring, u16 rep);
s32 CardGridScrollMarkerY(s32 count, s32 scroll);

// The value cursor over an entry's ten counts (null: an empty entry).
s32 CardGridValueIndex(s32 col, s32 row);
s32 CardGridSelectedValue(const CardGrid* g);
void CardGridSelectFirstValue(CardGrid* g, const s16* counts);
void CardGridSelectNextValue(CardGrid* g, const s16* counts);
// 1 when the value changed.
u8 CardGridSelectValueInColumn(CardGrid* g, const s16* counts, s32 col);
u8 CardGridStepValueRow(CardGrid* g, const s16* counts, s32 dir);
u8 CardGridHandleValueDirection(CardGrid* g, const s16* counts, u16 rep);

// Yes (0) or no (1) by LEFT or RIGHT; 1 when it changed.
u8 CardGridConfirmStep(s16* cursor, u16 rep);

// A text both screens load into sprite text slots; `slots` is null when the
// allocation failed, and the text is then not shown.
struct CardGridText {
    GbaPtr<TextSlot> slots;
    u8 size, count;
};
void CardGridTextAlloc(CardGridText* t, u8 size, const char* who);
void CardGridTextLoad(CardGridText* t, const u8* text);
void CardGridTextFree(CardGridText* t);
// Draws the text's slots at (x, y); the centred form puts the widest line's
// middle at cx. Nothing when the text is empty or was never allocated.
void CardGridTextDraw(const CardGridText& t, s16 x, s16 y, ObjPalette* palette, u16 priority);
void CardGridTextDrawCentred(const CardGridText& t, s16 cx, s16 y, ObjPalette* palette);

// What both screens keep around the grid: the cursor, the sprite sheet of
// their frame table, the visible cells' card sprites, the selected card (and
// its back, where a screen shows one) and the texts.
struct CardGridScreen {
    const char* who;  // trace and log prefix
    AssetId frames;   // the screen's frame table over `sheet`
    CardGrid grid{};
    s16 confirmCursor{};
    u8 highlightAnim{};
    u8 backToMenu{}, left{};
    s32 cursorX{}, cursorY{};
    GbaPtr<ObjTiles> sheet{};
    GbaPtr<ObjPalette> palette{}, textPalette{};
    GbaPtr<ObjTiles> cellTiles[CARD_GRID_CELLS]{};
    GbaPtr<ObjPalette> cellPalettes[CARD_GRID_CELLS]{};
    GbaPtr<const u16> cellSprites[CARD_GRID_CELLS]{};
    GbaPtr<ObjTiles> cardTiles{}, backTiles{};
    GbaPtr<ObjPalette> cardPalette{}, backPalette{};
    GbaPtr<const u16> cardSprite{}, backSprite{};
    CardGridText name{}, desc{}, confirm{}, yes{}, no{}, notice{};
};

void CardGridScreenSound(const CardGridScreen* s, u16 song);
// A or B close the notice (background 2 off, `closeSong`): true then.
bool CardGridScreenCloseNotice(const CardGridScreen* s, const CardGridKeys& k, u16 closeSong);
// Frame `frame` of the screen's table, drawn with the sheet; nothing without it.
void CardGridScreenDrawFrame(const CardGridScreen* s, s16 x, s16 y, u32 frame, u16 flags, u16 priority);
// Texts take the selected card's category palette, else the sheet's.
void CardGridScreenDrawText(const CardGridScreen* s, const CardGridText& t, s16 x, s16 y, u16 priority);
void CardGridScreenDrawCentred(const CardGridScreen* s, const CardGridText& t, s16 cx, s16 y);
// Releases the cells' sprites; `ReleaseCard` the selected card, its back and
// the text palette.
void CardGridScreenReleaseCells(CardGridScreen* s);
void CardGridScreenReleaseCard(CardGridScreen* s);
// Loads the sheet and its palette and the six texts (the confirm question
// and the notice given, yes and no the common ones).
void CardGridScreenOpen(CardGridScreen* s, AssetId sheetTiles, u32 sheetBytes, AssetId sheetPalette, u8 shortTextSlots,
                        const u8* confirm, const u8* notice);
// Releases all that Open and the loads took.
void CardGridScreenClose(CardGridScreen* s);
