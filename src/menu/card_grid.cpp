/*
 * Moves a cursor through a scrolling grid, a tab row, a block of ten values and a yes/no question,
 * and holds the sprites and texts drawn around them. CardGridReadKeys samples the keys once, the
 * step functions change the cursor state, and their return value tells the caller what to redraw
 * or reload. None of the step functions draw or load by themselves. Text slots must be allocated
 * before a text is loaded, and CardGridScreenOpen does that for the six texts that
 * CardGridScreenClose frees again.
 */
#include "menu/card_grid.h"

#include <initializer_list>

#include "bg.h"
#include "gba/io_reg.h"
#include "card/deck_menu.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "menu/menu_assets.h"
#include "menu/menu_trace.h"
#include "msg/msgwin.h"
#include "port/port.h"
#include "sprite.h"
#include "rom_texts.h"

// The buttons come from the newly pressed keys, so holding A cannot confirm twice; the directions
// come from the repeating keys, so holding one keeps the cursor moving.
CardGridKeys CardGridReadKeys() {
    return {u16(GetKeysPressed() & (A_BUTTON | B_BUTTON | SELECT_BUTTON | START_BUTTON)),
            u16(GetKeysRepeat() & (DPAD_UP | DPAD_DOWN | DPAD_LEFT | DPAD_RIGHT | L_BUTTON | R_BUTTON))};
}

// The "all" tab gets 0 because it spans the whole list; a tab out of range gets 0 too.
s32 CardGridTabStart(const CardGrid* g, s32 tab) {
    return tab >= 0 && tab < CARD_GRID_CATEGORIES ? g->categoryStart[tab] : 0;
}

s32 CardGridTabCount(const CardGrid* g, s32 tab) {
    if (tab >= 0 && tab < CARD_GRID_CATEGORIES) return g->categoryEntryCount[tab];
    // An unknown tab counts as empty, so DOWN and RIGHT find no cell to move to.
    if (tab != CARD_GRID_TAB_ALL) return 0;
    s32 n = 0;
    for (s32 c = 0; c < CARD_GRID_CATEGORIES; c++) n += g->categoryEntryCount[c];
    return n;
}

// Position inside the tab, not on the screen: scroll 2, row 1, col 2 gives (2 + 1) * 3 + 2 = 11.
static s32 Cell(const CardGrid* g) { return (g->scroll + g->row) * CARD_GRID_COLS + g->col; }

// Index into the whole list. On an empty tab it still gives the tab's start, which may be another
// category's entry, so check the tab's count as well.
s32 CardGridSelectedIndex(const CardGrid* g) { return CardGridTabStart(g, g->tab) + Cell(g); }

void CardGridHome(CardGrid* g) { g->scroll = g->row = g->col = 0; }

u8 CardGridHandleDirection(CardGrid* g, u16 rep) {
    const s32 count = CardGridTabCount(g, g->tab);
    if (rep & DPAD_UP) {
        // The cursor climbs the visible rows first, then scrolls, and leaves for the tab row only
        // from the very top.
        if (g->row > 0) {
            g->row--;
            return CARD_GRID_MOVED;
        }
        if (g->scroll > 0) {
            g->scroll--;
            return CARD_GRID_MOVED | CARD_GRID_SCROLLED;
        }
        return CARD_GRID_TO_TAB;
    }
    if (rep & DPAD_DOWN) {
        // There must be an entry straight below. With 8 entries, cell 4 can go to 7, but cell 5
        // would need 8 and cannot.
        if (Cell(g) + CARD_GRID_COLS < count) {
            if (g->row < CARD_GRID_ROWS - 1) {
                g->row++;
                return CARD_GRID_MOVED;
            }
            g->scroll++;
            return CARD_GRID_MOVED | CARD_GRID_SCROLLED;
        }
        // The row below is short: land on its last cell.
        if (g->row == CARD_GRID_ROWS - 1 && (g->scroll + CARD_GRID_ROWS) * CARD_GRID_COLS < count) {
            // With 14 entries, scroll 0 and the cursor on cell 11, the column becomes 13 % 3 = 1
            // and scroll 1, which selects cell 13. The row stays at the bottom.
            g->col = s16((count - 1) % CARD_GRID_COLS);
            g->scroll++;
            return CARD_GRID_MOVED | CARD_GRID_SCROLLED;
        }
        return 0;
    }
    if (rep & DPAD_LEFT) {
        if (g->col == 0) return 0;
        g->col--;
        return CARD_GRID_MOVED;
    }
    if (rep & DPAD_RIGHT) {
        if (g->col >= CARD_GRID_COLS - 1 || Cell(g) + 1 >= count) return 0;
        g->col++;
        return CARD_GRID_MOVED;
    }
    return 0;
}

void CardGridStepBack(CardGrid* g) {
    // The value cursor is reset even if the cell stays, as a different entry has moved under it.
    g->valueCol = g->valueRow = 0;
    if (Cell(g) < CardGridTabCount(g, g->tab)) return;
    if (g->col > 0) {
        g->col--;
        return;
    }
    // From the first column the step goes to the end of the row above: with 3 entries left, cell 3
    // becomes cell 2. In an empty tab CardGridHome undoes this column change.
    g->col = CARD_GRID_COLS - 1;
    if (g->row > 0)
        g->row--;
    else if (g->scroll > 0)
        g->scroll--;
    else
        CardGridHome(g);
}

u8 CardGridStepTab(CardGrid* g, const CardGridTabRing ring, u16 rep) {
    // The tab indexes the ring below, so it has to be in range first.
    if (g->tab < 0 || g->tab >= CARD_GRID_TABS) g->tab = CARD_GRID_TAB_ALL;
    s8 next = -1;
    if (rep & DPAD_LEFT)
        next = ring[g->tab][0];
    else if (rep & DPAD_RIGHT)
        next = ring[g->tab][1];
    if (next < 0 || next >= CARD_GRID_TABS || next == g->tab) return 0;
    g->tab = next;
    return 1;
}

s32 CardGridScrollMarkerY(s32 count, s32 scroll) {
    const s32 extra = (count + CARD_GRID_COLS - 1) / CARD_GRID_COLS - CARD_GRID_ROWS;
    // Without extra rows the division below would be by zero; a scroll beyond the last extra row
    // also gives the top.
    if (extra <= 0 || extra < scroll) return CARD_GRID_MARKER_TOP;
    // 20 entries fill 7 rows, 3 more than are visible, so scroll 1 gives 40 + 84 / 3 = 68 and
    // scroll 3 gives 124, the lowest position.
    return CARD_GRID_MARKER_TOP + scroll * CARD_GRID_MARKER_RANGE / extra;
}

// ---- Value cursor ----

s32 CardGridValueIndex(s32 col, s32 row) { return col * 5 + row; }

s32 CardGridSelectedValue(const CardGrid* g) { return CardGridValueIndex(g->valueCol, g->valueRow); }

// Null counts hold nothing, so the searches below need no null check of their own.
static bool Held(const s16* counts, s32 v) { return counts && v >= 0 && v < CARD_GRID_VALUES && counts[v] > 0; }

static void SetValue(CardGrid* g, s32 v) {
    g->valueCol = s16(v / 5);
    g->valueRow = s16(v % 5);
}

void CardGridSelectFirstValue(CardGrid* g, const s16* counts) {
    for (s32 v = 0; v < CARD_GRID_VALUES; v++)
        if (Held(counts, v)) {
            SetValue(g, v);
            return;
        }
    // With nothing held the cursor still gets a valid position.
    SetValue(g, 0);
}

void CardGridSelectNextValue(CardGrid* g, const s16* counts) {
    const s32 at = CardGridSelectedValue(g);
    if (Held(counts, at)) return;
    for (s32 i = 1; i < CARD_GRID_VALUES; i++) {
        // The search wraps: from value 8 it tries 9, then 0, 1 and so on. If nothing is held the
        // cursor stays.
        s32 v = (at + i) % CARD_GRID_VALUES;
        if (Held(counts, v)) {
            SetValue(g, v);
            return;
        }
    }
}

u8 CardGridSelectValueInColumn(CardGrid* g, const s16* counts, s32 col) {
    if (col < 0 || col > 1) return 0;
    // Nearest row with cards, the upper one first on a tie.
    for (s32 d = 0; d < 5; d++)
        for (s32 row : {g->valueRow - d, g->valueRow + d}) {
            if (row < 0 || row > 4 || !Held(counts, CardGridValueIndex(col, row))) continue;
            // Compared before the cursor is overwritten; pressing towards the column it is already
            // in gives 0 when its value is held.
            u8 changed = g->valueCol != col || g->valueRow != row;
            g->valueCol = s16(col);
            g->valueRow = s16(row);
            return changed;
        }
    return 0;
}

u8 CardGridStepValueRow(CardGrid* g, const s16* counts, s32 dir) {
    for (s32 i = 1; i < 5; i++) {
        // The remainder of a negative number is negative in C++, hence the added 5: row 0 with dir
        // -1 gives -1, then 4. The current row is not tried, so a lone value returns 0.
        s32 row = ((g->valueRow + dir * i) % 5 + 5) % 5;
        if (Held(counts, CardGridValueIndex(g->valueCol, row))) {
            g->valueRow = s16(row);
            return 1;
        }
    }
    return 0;
}

u8 CardGridHandleValueDirection(CardGrid* g, const s16* counts, u16 rep) {
    if (rep & DPAD_LEFT) return CardGridSelectValueInColumn(g, counts, 0);
    if (rep & DPAD_RIGHT) return CardGridSelectValueInColumn(g, counts, 1);
    if (rep & DPAD_UP) return CardGridStepValueRow(g, counts, -1);
    if (rep & DPAD_DOWN) return CardGridStepValueRow(g, counts, 1);
    return 0;
}

u8 CardGridConfirmStep(s16* cursor, u16 rep) {
    s16 next = *cursor;
    if (rep & DPAD_LEFT)
        next = 0;
    else if (rep & DPAD_RIGHT)
        next = 1;
    if (next == *cursor) return 0;
    *cursor = next;
    return 1;
}

void CardGridTextLoad(CardGridText* t, const u8* text) {
    if (!t->slots) return;
    // The old text's slots are released before they are filled again. A null text leaves the count
    // at 0, which draws nothing.
    FreeTextSlots(t->slots, t->size);
    t->count = text ? LoadTextSlotsBounded(text, t->slots, t->size) : 0;
}

void CardGridTextAlloc(CardGridText* t, u8 size, const char* who) {
    t->size = size;
    t->count = 0;
    t->slots = static_cast<TextSlot*>(EwramAlloc(size * sizeof(TextSlot)));
    if (t->slots)
        InitTextSlots(t->slots, size);
    else
        PortLog("%s: no memory for a text; it is not shown", who);
}

void CardGridTextFree(CardGridText* t) {
    if (!t->slots) return;
    // What the slots hold is released before the memory they sit in; the null pointer then turns a
    // second call into a no-op.
    FreeTextSlots(t->slots, t->size);
    EwramFree(t->slots);
    t->slots = nullptr;
    t->count = 0;
}

void CardGridTextDraw(const CardGridText& t, s16 x, s16 y, ObjPalette* palette, u16 priority) {
    if (t.slots && t.count) DrawTextSlots(x, y, t.slots, palette, priority, t.count);
}

void CardGridTextDrawCentred(const CardGridText& t, s16 cx, s16 y, ObjPalette* palette) {
    // A widest line of 50 pixels centred on 120 starts at x 95.
    if (t.slots && t.count)
        CardGridTextDraw(t, s16(cx - GetTextSlotsMaxLineWidth(t.slots, t.count) / 2), y, palette, 0);
}

// ---- The screen record ----

#define NAME_SLOTS 36
#define DESC_SLOTS 90

void CardGridScreenSound(const CardGridScreen* s, u16 song) {
    m4aSongNumStart(song);
    MenuTrace("%s sound %u", s->who, song);
}

bool CardGridScreenCloseNotice(const CardGridScreen* s, const CardGridKeys& k, u16 closeSong) {
    if (!(k.trg & (A_BUTTON | B_BUTTON))) return false;
    DisableBg(2);
    CardGridScreenSound(s, closeSong);
    return true;
}

void CardGridScreenDrawFrame(const CardGridScreen* s, s16 x, s16 y, u32 frame, u16 flags, u16 priority) {
    const u16* f = MenuFrame(s->frames, frame);
    if (f && s->sheet) DrawSpriteSharedTiles(x, y, f, s->sheet, s->palette, nullptr, flags, priority);
}

static ObjPalette* TextPalette(const CardGridScreen* s) {
    // CardGridScreenReleaseCard drops the text palette, so texts fall back to the sheet's until a
    // card is loaded.
    return s->textPalette ? s->textPalette.get() : s->palette.get();
}

void CardGridScreenDrawText(const CardGridScreen* s, const CardGridText& t, s16 x, s16 y, u16 priority) {
    CardGridTextDraw(t, x, y, TextPalette(s), priority);
}

void CardGridScreenDrawCentred(const CardGridScreen* s, const CardGridText& t, s16 cx, s16 y) {
    CardGridTextDrawCentred(t, cx, y, TextPalette(s));
}

void CardGridScreenReleaseCells(CardGridScreen* s) {
    for (s32 i = 0; i < CARD_GRID_CELLS; i++) {
        ReleaseObjGfx(&s->cellTiles[i], &s->cellPalettes[i]);
        // The frame pointer goes together with the tiles it describes, so a drawing loop can skip
        // the cell.
        s->cellSprites[i] = nullptr;
    }
}

void CardGridScreenReleaseCard(CardGridScreen* s) {
    ReleaseObjGfx(&s->cardTiles, &s->cardPalette);
    ReleaseObjGfx(&s->backTiles, &s->backPalette);
    ReleaseObjGfx(nullptr, &s->textPalette);
    s->cardSprite = s->backSprite = nullptr;
}

void CardGridScreenOpen(CardGridScreen* s, AssetId sheetTiles, u32 sheetBytes, AssetId sheetPalette, u8 shortTextSlots,
                        const u8* confirm, const u8* notice) {
    // A missing asset leaves the pointer as it was, and CardGridScreenDrawFrame draws nothing
    // while the sheet is null.
    if (const void* t = MenuAsset(sheetTiles)) s->sheet = LoadObjTiles(t, sheetBytes);
    if (const void* p = MenuAsset(sheetPalette)) s->palette = LoadObjPalette(p, 32);
    CardGridTextAlloc(&s->name, NAME_SLOTS, s->who);
    CardGridTextAlloc(&s->desc, DESC_SLOTS, s->who);
    CardGridTextAlloc(&s->confirm, shortTextSlots, s->who);
    CardGridTextAlloc(&s->yes, shortTextSlots, s->who);
    CardGridTextAlloc(&s->no, shortTextSlots, s->who);
    // The notice gets twice the slots of the other short texts; the product has to fit in a u8, so
    // shortTextSlots may be at most 127.
    CardGridTextAlloc(&s->notice, u8(shortTextSlots * 2), s->who);
    CardGridTextLoad(&s->confirm, confirm);
    CardGridTextLoad(&s->yes, GetLocalizedString(&CartridgeText(gYesChoiceTextByLanguage)));
    CardGridTextLoad(&s->no, GetLocalizedString(&CartridgeText(gNoChoiceTextByLanguage)));
    CardGridTextLoad(&s->notice, notice);
}

void CardGridScreenClose(CardGridScreen* s) {
    CardGridScreenReleaseCells(s);
    CardGridScreenReleaseCard(s);
    ReleaseObjGfx(&s->sheet, &s->palette);
    for (CardGridText* t : {&s->name, &s->desc, &s->confirm, &s->yes, &s->no, &s->notice}) CardGridTextFree(t);
}
