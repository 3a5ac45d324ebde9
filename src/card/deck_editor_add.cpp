// Add and remove mode of the deck editor, and what delete mode shares with
// add mode: the kind list, the collection grid and filter, the value selector.
#include <cstring>

#include "card/deck_menu.h"
#include "engine.h"
#include "engine_math.h"
#include "game_state.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "system_songs.h"

static u8 UpdateDeckMenuBuildAddList(void* work, Task* task);
static u8 UpdateDeckMenuBuildRemoveGrid(void* work, Task* task);

// The value list has two columns of five cells. Cell number is column * 5 + row, so column 1, row
// 3 is value 8, and the hand goes to pixel (128, 104).
static const s16 sValueGridX[2] = {80, 128};
static const s16 sValueGridY[5] = {80, 88, 96, 104, 112};
#define KIND_BOSS_FIRST 78
#define KIND_BOSS_LAST 142
#define KIND_ENEMY_FIRST 47

static DeckMenuWork* W(void* work) { return static_cast<DeckMenuWork*>(work); }
static void Play(u16 song) { m4aSongNumStart(song); }
// Deck 0 gives the first in-deck flag, and each later deck gives the next higher bit, so one
// collection entry can belong to several decks at once.
static u16 DeckBit(u8 deck) { return u16(CARD_FLAG_IN_DECK_1 << deck); }
// Caps the card count at the array size, so a slot number below this result can index
// gCardCollection.
static u16 UsableSlots() { return gCardCount < CARD_COLLECTION_SIZE ? gCardCount : CARD_COLLECTION_SIZE; }

// ---- The kind list ----

u16 GetCardIdForKindEntry(u16 kind) {
    // Rows from CARD_KIND_PREMIUM_ROW on stand for the premium versions of the plain kinds: row
    // CARD_KIND_PREMIUM_ROW + 2 is looked up as kind 2 and comes back with the premium flag set.
    bool premium = kind >= CARD_KIND_PREMIUM_ROW;
    u16 base = premium ? u16(kind - CARD_KIND_PREMIUM_ROW) : kind;
    // The lowest card index of the kind wins. ValueCellCardId depends on this, because it adds the
    // value to the returned id.
    for (u16 i = 0; i < CARD_DEF_COUNT; i++)
        if (GetCardDef(i)->kind == base) return u16(i | (premium ? CARD_FLAG_PREMIUM : 0));
    // A kind without a definition still yields a real index, the last one, and without the premium
    // flag.
    return CARD_DEF_COUNT - 1;
}

// Frees only the index lists the rows own, not the row array. Each pointer is cleared afterwards,
// so a second pass over the same rows frees nothing.
static void FreeEntryLists(CardKindEntry* entries, u16 count) {
    for (u16 i = 0; i < count; i++) {
        if (entries[i].indices) EwramFree(entries[i].indices);
        entries[i].indices = nullptr;
    }
}

// Walks every row of the table whether it was used or not. That relies on BuildKindList having
// zeroed the table, so that unused rows hold a null list.
static void FreeScratch(DeckMenuWork* w) {
    if (!w->kindEntries) return;
    FreeEntryLists(w->kindEntries, CARD_KIND_LIST_ROWS);
    EwramFree(w->kindEntries);
    w->kindEntries = nullptr;
}

// Releases both the scratch table and the finished list, and may be called at any stage of
// building or when nothing is allocated.
void FreeKindList(DeckMenuWork* w) {
    FreeScratch(w);
    if (w->entries) {
        // The rows' lists have to go before the array that holds their pointers, and entryCount
        // must still be the row count of entries here, so it is reset only afterwards.
        FreeEntryLists(w->entries, w->entryCount);
        EwramFree(w->entries);
    }
    w->entries = nullptr;
    w->entryCount = 0;
}

// Plain attack kinds, their premium kinds, plain magic, premium magic, then
// every other plain kind: premium items and enemy cards are never offered.
static constexpr struct { u16 first, last; } sListOrder[] = {{0, 16}, {143, 159}, {18, 31}, {161, 174}, {32, 142}};

// Packs the used scratch rows into a smaller array in display order. On entry entryCount is the
// number of kinds found, which sizes the array; on return it is the number of rows really filled.
// Each row gets its own copy of the index list, so the scratch table can be freed afterwards.
u16 BuildCollectionEntries(DeckMenuWork* w) {
    CardKindEntry* scratch = w->kindEntries;
    if (!scratch || w->entryCount == 0) return 0;
    auto* entries = static_cast<CardKindEntry*>(EwramAlloc(w->entryCount * sizeof(CardKindEntry)));
    if (!entries) {
        PortLog("deck: no memory for the kind list");
        // With no array there must be no rows either; the grid then comes out empty and add mode
        // starts on the filter row.
        w->entryCount = 0;
        return 0;
    }
    memset(entries, 0, w->entryCount * sizeof(CardKindEntry));
    u16 n = 0;
    for (const auto& range : sListOrder) {
        // The check on n keeps writes inside the array, which has entryCount rows and not one for
        // every kind in the ranges.
        for (u16 k = range.first; k <= range.last && n < w->entryCount; k++) {
            const CardKindEntry& src = scratch[k];
            if (src.count == 0 || !src.indices) continue;
            CardKindEntry& dst = entries[n];
            // This also copies the scratch row's list pointer. The next statement replaces it, so
            // that the two tables never own the same list.
            dst = src;
            dst.indices = static_cast<u16*>(EwramAlloc(src.count * sizeof(u16)));
            if (!dst.indices) {
                PortLog("deck: no memory for the kind list");
                // Since n is not advanced, the next kind overwrites this half-filled row; if no
                // other follows, the row lies beyond the final entryCount and is not read.
                continue;
            }
            memcpy(dst.indices, src.indices, src.indexCount * sizeof(u16));
            n++;
        }
    }
    w->entries = entries;
    // Rows skipped above must not be counted, because later loops read every row below entryCount.
    w->entryCount = n;
    return n;
}

// Rebuilds the grid from the finished list, three cards to a row, and returns how many cards it
// made. It leaves the list alone, so the filter can call it again for each tab.
u16 CreateCollectionGridCards(DeckMenuWork* w, u8 filter, u8 excludeBossCards) {
    EndAllGridCards(w);
    u16 n = 0;
    const CardKindEntry* entries = w->entries;
    for (u16 i = 0; entries && i < w->entryCount; i++) {
        const CardKindEntry& e = entries[i];
        if (e.count == 0) continue;
        // Delete mode passes a nonzero excludeBossCards when its filter tab changes, which leaves
        // kinds 78 to 142 out of the grid; add mode passes 0.
        if (excludeBossCards && e.kind >= KIND_BOSS_FIRST && e.kind <= KIND_BOSS_LAST) continue;
        u16 id = GetCardIdForKindEntry(e.kind);
        const CardDef* def = GetCardDef(id);
        // Filters 1 to 4 select categories 0 to 3. Any other value, such as the 5 of the last tab,
        // lets every category through.
        if (filter >= 1 && filter <= 4 && (!def || def->category != filter - 1)) continue;
        // n counts only the cards shown, so skipped kinds leave no gaps: the eighth card has n = 7
        // and lands in column 1, row 2.
        CreateDeckCard(w, id, s16(n % 3), s16(n / 3), DECK_CARD2_PANEL_COLLECTION, nullptr);
        n++;
    }
    // Thumb positions carry 8 fraction bits, hence the shift. A fresh grid starts unscrolled, with
    // the thumb at its top position.
    w->thumbX = 160 << 8;
    w->thumbY = 40 << 8;
    w->scrollRowEnd = 4;
    // Rounds up so a partly filled last row counts: 7 cards give (7 + 2) / 3 = 3 rows.
    w->rowCount = s16((n + 2) / 3);
    return n;
}

// Allocates the scratch table and lists the collection cards a mode offers:
// not in the shown deck (add), or in no deck (delete).
static void BuildKindList(DeckMenuWork* w, u8 step, u8 thisDeckOnly) {
    // The steps must run in order from 0 to 4, as each uses what the one before left in
    // kindEntries and entryCount. The caller runs one per update, which spreads the work over
    // several frames.
    switch (step) {
        case 0: {
            // Lists left from an earlier build are released before their pointers are overwritten.
            FreeKindList(w);
            auto* scratch = static_cast<CardKindEntry*>(EwramAlloc(CARD_KIND_LIST_ROWS * sizeof(CardKindEntry)));
            if (!scratch)
                PortLog("deck: no memory for the kind table");
            else
                memset(scratch, 0, CARD_KIND_LIST_ROWS * sizeof(CardKindEntry));
            w->kindEntries = scratch;
            // A failed allocation leaves a null table and a count of 0, which makes the remaining
            // steps do nothing.
            w->entryCount = scratch ? CARD_KIND_LIST_ROWS : 0;
            w->entries = nullptr;
            break;
        }
        case 1:
            if (w->kindEntries) CountCardsNotInDeckByKind(w->kindEntries, w->deckIndex, thisDeckOnly);
            break;
        case 2:
            // From here entryCount is the number of kinds found, no longer the size of the scratch
            // table.
            if (w->kindEntries)
                w->entryCount = ListCardsNotInDeckByKind(w->kindEntries, w->deckIndex, thisDeckOnly,
                                                         CARD_KIND_LIST_ROWS);
            break;
        case 3:
            if (w->entryCount > 0)
                BuildCollectionEntries(w);
            else
                w->entryCount = 0;
            break;
        // The finished rows have their own index lists by now, so the scratch table and its lists
        // can go.
        case 4: FreeScratch(w); break;
        default: break;
    }
}

// ---- Value selector ----

static const CardKindEntry* ShownEntry(const DeckMenuWork* w) {
    // Null means no kind is selected, either because there is no list or because entryIndex is
    // past its end; the callers treat that as a kind without cards.
    return w->entries && w->entryIndex < w->entryCount ? &w->entries.get()[w->entryIndex] : nullptr;
}

static bool CellHasCards(const DeckMenuWork* w, s16 col, s16 row) {
    const CardKindEntry* e = ShownEntry(w);
    // Masking the column and wrapping the row keeps the index within the ten values: column 1, row
    // 2 reads count 7.
    return e && e->valueCounts[(col & 1) * 5 + row % 5] != 0;
}

static bool ColumnHasCards(const DeckMenuWork* w, s16 col) {
    for (s16 r = 0; r < 5; r++)
        if (CellHasCards(w, col, r)) return true;
    return false;
}

u16 ValueCellCardId(const DeckMenuWork* w) {
    const CardKindEntry* e = ShownEntry(w);
    if (!e) return CARD_ID_NONE;
    // This id may carry the premium flag, and adding the value leaves it in place, so premium
    // kinds yield premium ids.
    u16 first = GetCardIdForKindEntry(e->kind);
    u16 v = u16((w->cursorCol & 1) * 5 + w->cursorRow % 5);
    // Ids of player cards run on by value within a kind, so value 7 is the first id plus 7. Other
    // cards have a single id, whichever cell is selected.
    return (first & CARD_INDEX_MASK) < CARD_PLAYER_INDEX_END ? u16(first + v) : first;
}

// Into the other column: the same row when it has cards, else the nearest
// row that has, else stay.
static void ValueCursorSideways(DeckMenuWork* w, s16 toCol) {
    w->timer = 1;
    // With no cards in the target column the cursor stays and no sound plays.
    if (!ColumnHasCards(w, toCol)) return;
    s16 row = w->cursorRow;
    if (!CellHasCards(w, toCol, row)) {
        // Looks outward one row at a time, the upper row first at equal distance. From row 3 with
        // only rows 1 and 4 filled, d = 1 tries row 2 and then takes row 4. Distances up to 4
        // reach every row, so a filled one is found.
        for (s16 d = 1; d < 5; d++) {
            s16 up = s16(row - d < 0 ? 0 : row - d), down = s16(row + d > 4 ? 4 : row + d);
            if (CellHasCards(w, toCol, up)) {
                row = up;
                break;
            }
            if (CellHasCards(w, toCol, down)) {
                row = down;
                break;
            }
        }
    }
    w->cursorCol = toCol;
    w->cursorRow = row;
    Play(SONG_SYS_CLICK);
}

// Has two uses. With key 0 it makes sure the cursor is on a cell with cards, moving it if needed,
// and returns 0 when the kind has none left. With a direction it moves the cursor, redraws the
// cost and returns 1, or returns 0 if the key has no effect.
u8 MoveValueCursor(DeckMenuWork* w, u16 key) {
    if (key == 0) {
        if (CellHasCards(w, w->cursorCol, w->cursorRow)) return 1;
        if (!ColumnHasCards(w, 0) && !ColumnHasCards(w, 1)) return 0;
        s16 col = w->cursorCol & 1, row = w->cursorRow, start = row;
        // Goes down the column with wrap-around, then through the other column from its top. From
        // column 0, row 3 it tries rows 4, 0, 1 and 2, then column 1, rows 0 to 4. That is fewer
        // than 20 turns, so the guard does not cut the search short.
        for (int guard = 0; guard < 20; guard++) {
            row = s16((row + 1) % 5);
            if (row == start) {
                col ^= 1;
                row = 0;
                start = 0;
            }
            if (CellHasCards(w, col, row)) {
                w->cursorCol = col;
                w->cursorRow = row;
                return 1;
            }
        }
        return 0;
    }
    u16 dpad = key & (DPAD_RIGHT | DPAD_LEFT | DPAD_UP | DPAD_DOWN);
    // Left and right are tested as bits, so they also work on a diagonal, while up and down need
    // to be the only direction held.
    if ((dpad & DPAD_RIGHT) && !(dpad & DPAD_LEFT) && w->cursorCol == 0) {
        ValueCursorSideways(w, 1);
    } else if ((dpad & DPAD_LEFT) && !(dpad & DPAD_RIGHT) && w->cursorCol == 1) {
        ValueCursorSideways(w, 0);
    } else if (dpad == DPAD_UP || dpad == DPAD_DOWN) {
        s16 step = dpad == DPAD_UP ? 4 : 1;  // -1 or +1, modulo 5
        s16 first = s16((w->cursorRow + step) % 5), r = first;
        // Skips empty cells and stops after one full round, so an empty column cannot loop
        // forever. Going up from row 1 gives first = (1 + 4) % 5 = 0, and then row 4 if row 0 is
        // empty.
        while (!CellHasCards(w, w->cursorCol, r)) {
            r = s16((r + step) % 5);
            if (r == first) break;
        }
        // When the current cell is the only one filled, the search ends where it began, and
        // neither a move nor a click follows.
        if (CellHasCards(w, w->cursorCol, r) && r != w->cursorRow) {
            w->cursorRow = r;
            Play(SONG_SYS_CLICK);
        }
        w->timer = 1;
    } else {
        return 0;
    }
    DrawSelectedValueCpCost(w);
    return 1;
}

static void MoveHandToValueCell(DeckMenuWork* w) {
    // Delete mode uses the same cell layout, placed 16 pixels higher.
    s16 lift = w->mode == DECK_MENU_MODE_DELETE ? 16 : 0;
    DeckMenuMoveHandHalf(w, sValueGridX[w->cursorCol & 1], sValueGridY[w->cursorRow % 5] - lift);
}

// A card matches a value cell: player cards by their value, others only value 0.
u8 CardMatchesValue(u16 entry, u8 value) {
    const CardDef* def = GetCardDef(entry);
    if (!def) return 0;
    // The mask strips the deck and premium flags first, so a raw collection entry can be passed as
    // well as a plain id.
    if ((entry & CARD_INDEX_MASK) < CARD_PLAYER_INDEX_END) return def->value == value;
    return value == 0;
}

// ---- Collection grid ----

static void MoveHandToCollectionCell(DeckMenuWork* w) {
    // The cursor fields are shared with the filter row, where the column goes up to 5, so both are
    // clamped to the visible 3 by 4 cells before they index the position tables.
    s16 col = w->cursorCol < 0 ? 0 : w->cursorCol > 2 ? 2 : w->cursorCol;
    s16 row = w->cursorRow < 0 ? 0 : w->cursorRow > 3 ? 3 : w->cursorRow;
    DeckMenuMoveHandHalf(w, gCollectionGridColumnX[col], gCollectionGridRowY[row]);
}

// 1 when UP at the top of an unscrollable grid asks for the filter row.
u8 CollectionGridDirection(DeckMenuWork* w, u16 rep, u8) {
    // Rows count from the top of the visible window, not of the whole grid. The cursor steps only
    // onto cells that hold a card, and beyond the window's edge the grid scrolls under a cursor
    // that stays in its row.
    bool moved = false;
    if (rep == DPAD_RIGHT) {
        if (w->cursorCol < 2 && FindGridCard(w, s16(w->cursorCol + 1), w->cursorRow)) {
            w->cursorCol++;
            moved = true;
        }
    } else if (rep == DPAD_LEFT) {
        if (w->cursorCol > 0 && FindGridCard(w, s16(w->cursorCol - 1), w->cursorRow)) {
            w->cursorCol--;
            moved = true;
        }
    } else if (rep == DPAD_UP) {
        if (w->cursorRow > 0) {
            if (FindGridCard(w, w->cursorCol, s16(w->cursorRow - 1))) {
                w->cursorRow--;
                moved = true;
            }
        } else if (!ScrollGridUp(w, 1)) {
            return 1;
        }
    } else if (rep == DPAD_DOWN) {
        if (w->cursorRow < 3) {
            if (FindGridCard(w, w->cursorCol, s16(w->cursorRow + 1))) {
                w->cursorRow++;
                moved = true;
            }
        } else if (FindGridCard(w, w->cursorCol, 4)) {
            ScrollGridDown(w);
        }
    } else {
        return 0;
    }
    w->timer = 1;
    if (moved) Play(SONG_SYS_CLICKI04B);
    // Needed after a scroll too, because the cell under the unmoved cursor then shows another
    // card.
    ShowCollectionCardPreview(w);
    return 0;
}

// Called once the last offered copy of the selected kind is gone. It takes the kind out of both
// the list and the grid, which have to shrink together, and puts the cursor back on the grid cell
// the value list was opened from.
void RemoveEmptyCollectionEntry(DeckMenuWork* w) {
    CardKindEntry* entries = w->entries;
    if (entries && w->entryIndex < w->entryCount) {
        if (entries[w->entryIndex].indices) EwramFree(entries[w->entryIndex].indices);
        for (u16 i = w->entryIndex; i + 1 < w->entryCount; i++) entries[i] = entries[i + 1];
        // The shift copied list pointers along with the rows, so the old last row repeats the
        // pointer of the row before it. Blanking it leaves each list with one owner.
        entries[w->entryCount - 1] = CardKindEntry{};
        w->entryCount--;
    }
    // The check stops the count from wrapping below zero.
    if (w->gridEntryCount) w->gridEntryCount--;
    // The cursor still points into the value list here, so the card is looked up by the saved grid
    // cell.
    DeckCard2Work* gone = FindGridCard(w, w->savedCol, w->savedRow);
    if (gone) {
        // Each later card moves back one cell to close the gap, a card at column 0, row 2 going to
        // column 2, row 1. This relies on the pool keeping the cards in grid order, and it must
        // run before the card is unlinked, since the walk starts from its node.
        for (auto* c = static_cast<DeckCard2Work*>(ListPoolNext(&gone->node)); c;
             c = static_cast<DeckCard2Work*>(ListPoolNext(&c->node))) {
            if (--c->args.col < 0) {
                c->args.col = 2;
                c->args.row--;
            }
        }
        gone->done = 1;
        DeckCard2ReleaseGfx(gone);
        ListPoolRemove(&gone->node, &w->pool);
    }
    w->cursorCol = w->savedCol;
    w->cursorRow = w->savedRow;
    ShowCollectionCardPreview(w);
    w->rowCount = s16((w->gridEntryCount + 2) / 3);
    PlaceGridThumb(w);
}

// When the emptied kind was the last card, its cell is now vacant. The cursor then steps back in
// reading order: left, then to the end of the row above, scrolling up once it is in the top row.
// From an empty column 0, row 2 it goes to column 2, row 1.
void ReturnToNearestCollectionCell(DeckMenuWork* w) {
    w->cursorCol = w->savedCol;
    w->cursorRow = w->savedRow;
    // The guard bounds the search in case no card is found.
    for (int guard = 0; guard < 3 * DECK_MENU_CARD_TASKS && !FindGridCard(w, w->cursorCol, w->cursorRow); guard++) {
        if (--w->cursorCol >= 0) continue;
        w->cursorCol = 2;
        if (w->cursorRow > 0)
            w->cursorRow--;
        else if (!ScrollGridUp(w, 0))
            break;
    }
    MoveHandToCollectionCell(w);
    ShowCollectionCardPreview(w);
}

// Select on a collection grid: the grid back at its top, then its filter row.
void DeckMenuOpenCollectionFilterAtTop(DeckMenuWork* w, Task* task, u8 view) {
    ResetGridScroll(w);
    w->thumbX = 160 << 8;
    w->thumbY = 40 << 8;
    w->scrollRowEnd = 4;
    DeckMenuOpenCollectionFilter(w, task, view);
}

// A on a collection grid's card: its kind's value list, the cursor on the
// first cell that holds cards; 0 (a beep, the grid cell kept) when none does.
u8 DeckMenuOpenValueList(DeckMenuWork* w) {
    // The value list uses the same cursor fields, so the grid cell is kept aside; closing the list
    // or removing the kind restores it.
    w->savedCol = s8(w->cursorCol);
    w->savedRow = s8(w->cursorRow);
    // Starting at the first cell makes the search below find the lowest value that has cards.
    w->cursorCol = w->cursorRow = 0;
    if (MoveValueCursor(w, 0)) {
        Play(SONG_SYS_KETTEI);
        DrawSelectedValueCpCost(w);
        DeckMenuSetCursorFrame(w, 1);
        // Written directly so the hand is on the cell at once, instead of moving there through
        // DeckMenuMoveHandHalf.
        w->handX = sValueGridX[w->cursorCol & 1] << 8;
        w->handY = sValueGridY[w->cursorRow % 5] << 8;
        return 1;
    }
    w->cursorCol = w->savedCol;
    w->cursorRow = w->savedRow;
    Play(SONG_SYS_BEEP);
    return 0;
}

// ---- Add mode ----

// The shown deck's name, whichever deck it is, to (x, y).
static void PlaceShownDeckName(DeckMenuWork* w, s16 x, s16 y) {
    // Each deck's name has its own pair of position fields; the table lets the deck index choose
    // the pair to write.
    s16* pos[3][2] = {
        {&w->deckNameX, &w->deckNameY}, {&w->deckName2X, &w->deckName2Y}, {&w->deckName3X, &w->deckName3Y}};
    *pos[w->deckIndex % 3][0] = x;
    *pos[w->deckIndex % 3][1] = y;
}

void DeckMenuOpenAddMode(DeckMenuWork* w, Task* task) {
    // Marks that add mode was entered from the deck filter or from one of the remove views.
    // DeckMenuCloseMode clears the mark only when it closes remove mode.
    if (w->view == DECK_MENU_VIEW_DECK_FILTER || w->view == DECK_MENU_VIEW_REMOVE_FILTER ||
        w->view == DECK_MENU_VIEW_REMOVE_GRID)
        w->unk_8CA = 1;
    SetTaskUpdate(task, UpdateDeckMenuOpenAddMode);
}

static void CountOfferedCards(DeckMenuWork* w, u8 deck) {
    CountCardsNotInDeckByCategory(deck, w->collectionCategoryCounts);
    DrawCollectionCategoryCounts(w);
}

// First stage of entering add mode: it loads the backgrounds and the counts, then hands over to
// the list building. A map that is not available is skipped and the rest carries on.
u8 UpdateDeckMenuOpenAddMode(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    FadeStartIn(FADE_MODE_BLACK, 4);
    SetupBg(1, 0, 28, 0);
    SetupBg(2, 0, 29, 0);
    static const AssetId sPanels[3] = {ASSET_DECK1_PANEL_MAP, ASSET_DECK2_PANEL_MAP, ASSET_DECK3_PANEL_MAP};
    if (const void* map = DeckAsset(sPanels[w->deckIndex % 3])) LoadBgMap(0, map, 384);
    if (const void* map = DeckAsset(ASSET_DECK_DESCRIPTION_WINDOW_MAP)) LoadBgMap(2, map, 2048);
    PlaceShownDeckName(w, 16, 28);
    CountOfferedCards(w, w->deckIndex);
    // The next stage uses step as its build counter and has to find it at 0.
    w->step = 0;
    SetTaskUpdate(task, UpdateDeckMenuBuildAddList);
    return 1;
}

// Runs six times: five calls do build steps 0 to 4, and the sixth creates the grid and passes
// control to the grid or the filter.
static u8 UpdateDeckMenuBuildAddList(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    FadeStartIn(FADE_MODE_BLACK, 4);
    if (w->step == 0) {
        w->view = DECK_MENU_VIEW_ADD_GRID;
        w->descriptionX = 7;
        w->descriptionY = 130;
        DeckMenuReleaseCommands(w);
        DeckMenuSetCursorFrame(w, 0);
        EndAllGridCards(w);
        if (const void* map = DeckAsset(ASSET_DECK_ADD_GRID_MAP)) LoadBgMap(3, map, 2048);
    }
    if (w->step < 5) {
        BuildKindList(w, w->step, 1);
        w->step++;
        return 1;
    }
    // 5 is both the last filter tab and the value that shows every category, so the tab and the
    // grid agree at the start.
    w->categoryFilter = 5;
    w->gridEntryCount = CreateCollectionGridCards(w, 5, 0);
    DeckMenuSetHandAnim(w, DeckMenuHandAnimForView(w->view));
    w->handX = 181 << 8;
    w->handY = 47 << 8;
    w->mode = DECK_MENU_MODE_ADD;
    w->cursorCol = w->cursorRow = 0;
    ShowCollectionCardPreview(w);
    BlankCpCost(w);
    if (w->gridEntryCount) {
        w->step = 5;  // the add grid ignores input while this counts down
        SetTaskUpdate(task, UpdateDeckMenuAddGrid);
    } else {
        // With nothing to offer there is no card to point at, so control goes to the filter row
        // with the cursor on tab 5.
        w->step = 0;
        w->cursorCol = 5;
        w->timer = 1;
        w->view = DECK_MENU_VIEW_ADD_FILTER;
        SetTaskUpdate(task, UpdateDeckMenuCollectionFilter);
    }
    return 1;
}

u8 UpdateDeckMenuAddGrid(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    if (w->step > 0) {
        w->step--;
        DeckMenuUpdatePools(w);
        return 1;
    }
    // A nonzero result means the frame has been dealt with, so no input is read after it.
    if (DeckMenuCommonFrame(w, task, 0, 1)) return 1;
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    // Directions come first and use key repeat. The buttons below use fresh presses, and A, B,
    // START and L count only when nothing else was pressed in the same frame.
    if (rep & (DPAD_RIGHT | DPAD_LEFT | DPAD_UP | DPAD_DOWN)) {
        if (CollectionGridDirection(w, rep, DECK_MENU_VIEW_ADD_FILTER)) {
            DeckMenuOpenCollectionFilter(w, task, DECK_MENU_VIEW_ADD_FILTER);
            return 1;
        }
    } else if (trg == A_BUTTON) {
        if (!FindGridCard(w, w->cursorCol, w->cursorRow)) {
            Play(SONG_SYS_BEEP);
        } else if (DeckMenuOpenValueList(w)) {
            w->view = DECK_MENU_VIEW_ADD_VALUE_SELECT;
            SetTaskUpdate(task, UpdateDeckMenuAddValueSelect);
            return 1;
        }
    } else if (trg == B_BUTTON) {
        FadeStartIn(FADE_MODE_BLACK, 1);
        Play(SONG_SYS_CANSEL);
        DeckMenuCloseMode(w, task);
        return 1;
    } else if (trg == START_BUTTON) {
        if (DeckMenuTryLeave(w, task, 4)) return 1;
    } else if (trg == L_BUTTON) {
        FadeStartIn(FADE_MODE_BLACK, 1);
        // Remove mode takes its cards from the deck, so the collection list is released before the
        // switch.
        FreeKindList(w);
        Play(SONG_SYS_CANSEL);
        DeckMenuOpenRemoveMode(w, task);
        return 1;
    } else if (trg & SELECT_BUTTON) {
        w->cursorRow = 0;
        DeckMenuOpenCollectionFilterAtTop(w, task, DECK_MENU_VIEW_ADD_FILTER);
        return 1;
    }
    MoveHandToCollectionCell(w);
    DeckMenuUpdatePools(w);
    return 1;
}

// A deck holds collection slot numbers, and the collection entry holds a flag for each deck.
// Adding a card must change both, along with the deck's cost and count and the kind's value count,
// or the later displays and searches disagree.
u8 AddSelectedValueCardToDeck(DeckMenuWork* w) {
    CardKindEntry* e = const_cast<CardKindEntry*>(ShownEntry(w));
    u8 v = u8((w->cursorCol & 1) * 5 + w->cursorRow % 5);
    if (!e || e->valueCounts[v] == 0) {
        Play(SONG_SYS_BEEP);
        return 0;
    }
    u16 bit = DeckBit(w->deckIndex);
    u16* indices = e->indices;
    for (u16 i = 0; indices && i < e->indexCount; i++) {
        u16 slot = indices[i];
        if (slot >= UsableSlots()) continue;
        u16 entry = gCardCollection[slot];
        // Copies added earlier stay in the index list, so the deck flag is what stops the same
        // copy from being added twice.
        if (entry == CARD_ID_EMPTY_SLOT || (entry & bit) || !CardMatchesValue(entry, v)) continue;
        Deck* d = GetDeck(w->deckIndex);
        // Takes the first hole, which may be one left by a removed card; the other cards keep
        // their places.
        for (u16& card : d->cards) {
            if (card != DECK_SLOT_HOLE) continue;
            card = slot;
            gCardCollection[slot] |= bit;
            d->cpCost = u16(d->cpCost + GetCardCpCost(gCardCollection[slot]));
            d->cardCount++;
            // The value cursor reads these counts, so the cell turns empty for it as soon as its
            // last copy is used.
            e->valueCounts[v]--;
            w->valueCountsShown[v] = e->valueCounts[v];
            DrawValueCount(v, e->valueCounts[v]);
            Play(SONG_SYS_KETTEI);
            return 1;
        }
        break;  // no hole although the count is below 99
    }
    Play(SONG_SYS_BEEP);
    return 0;
}

// The recount comes before the category counts are drawn, as those numbers change with each card
// added or removed.
static void RedrawShownDeckCounts(DeckMenuWork* w) {
    DrawDeckInfo(w, w->deckIndex);
    RecountDeckCategories(w);
    DrawDeckCategoryCounts(w);
    DrawCardTotals();
}

static void BackToCollectionGrid(DeckMenuWork* w, Task* task, u8 gridView, u8 filterView) {
    DeckMenuSetCursorFrame(w, 0);
    // If the current filter still has cards, the cursor goes to the nearest one. Otherwise the
    // filter row opens on the same tab, from which another category can be chosen.
    if (CountGridCards(w)) {
        ReturnToNearestCollectionCell(w);
        w->view = gridView;
        DeckMenuSetHandAnim(w, 0);
        SetTaskUpdate(task, gridView == DECK_MENU_VIEW_ADD_GRID ? UpdateDeckMenuAddGrid : UpdateDeckMenuDeleteGrid);
    } else {
        w->cursorCol = w->categoryFilter;
        w->timer = 1;
        w->view = filterView;
        DeckMenuSetHandAnim(w, 0);
        w->gridEntryCount = 0;
        SetTaskUpdate(task, UpdateDeckMenuCollectionFilter);
    }
}

void DeckMenuCloseValueSelect(DeckMenuWork* w, Task* task, u8 gridView, TaskUpdateFunc grid) {
    DeckMenuSetCursorFrame(w, 0);
    // The grid cell must be restored before the hand position and the preview, since both are
    // worked out from the cursor.
    w->cursorCol = w->savedCol;
    w->cursorRow = w->savedRow;
    w->handX = gCollectionGridColumnX[w->cursorCol % 3] << 8;
    w->handY = gCollectionGridRowY[w->cursorRow & 3] << 8;
    ShowCollectionCardPreview(w);
    w->view = gridView;
    Play(SONG_SYS_CLOSE);
    SetTaskUpdate(task, grid);
}

u8 UpdateDeckMenuAddValueSelect(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    if (DeckMenuCommonFrame(w, task, 0, 1)) return 1;
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    if (rep & (DPAD_RIGHT | DPAD_LEFT | DPAD_UP | DPAD_DOWN)) {
        MoveValueCursor(w, rep);
    } else if (trg == A_BUTTON) {
        // A full deck is caught before any change is made; the error pop-up appears and the value
        // list stays open.
        if (GetDeck(w->deckIndex)->cardCount >= DECK_CARD_CAPACITY) {
            Play(SONG_SYS_BEEP);
            if (!TaskCreate(&w->cardpool, &gTaskDescDeckErrorDeckFull, &w->popupActive))
                PortLog("deck: no room for a pop-up");
        } else {
            AddSelectedValueCardToDeck(w);
            RedrawShownDeckCounts(w);
            CountOfferedCards(w, w->deckIndex);
            w->timer = 1;
            // Stays on the cell while copies remain, otherwise moves to the next filled one. If
            // value 2 has run out and only value 5 is left, the cursor goes to column 1, row 0. A
            // result of 0 means the whole kind is used up.
            if (MoveValueCursor(w, 0)) {
                DrawSelectedValueCpCost(w);
            } else {
                // The card has to leave the grid first, because BackToCollectionGrid counts the
                // remaining cards to choose the next view.
                RemoveEmptyCollectionEntry(w);
                BackToCollectionGrid(w, task, DECK_MENU_VIEW_ADD_GRID, DECK_MENU_VIEW_ADD_FILTER);
                return 1;
            }
        }
    } else if (trg == B_BUTTON) {
        DeckMenuCloseValueSelect(w, task, DECK_MENU_VIEW_ADD_GRID, UpdateDeckMenuAddGrid);
        BlankCpCost(w);
        return 1;
    } else if (trg == START_BUTTON) {
        if (DeckMenuTryLeave(w, task, 4)) return 1;
    } else if (trg == L_BUTTON) {
        FreeKindList(w);
        Play(SONG_SYS_CANSEL);
        DeckMenuOpenRemoveMode(w, task);
        return 1;
    }
    MoveHandToValueCell(w);
    DeckMenuUpdatePools(w);
    return 1;
}

// ---- Collection filter (add and delete mode) ----

u8 UpdateDeckMenuCollectionFilter(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    if (DeckMenuCommonFrame(w, task, 0, 1)) return 1;
    // Add and delete mode share this handler; the view tells which grid to return to and whether
    // kinds 78 to 142 are left out.
    bool del = w->view == DECK_MENU_VIEW_DELETE_FILTER;
    u16 rep = GetKeysRepeat();
    if (rep == DPAD_RIGHT || rep == DPAD_LEFT) {
        // In this view the cursor column is the tab number, 1 to 5, and is also used directly as
        // the category filter.
        if ((rep == DPAD_RIGHT && w->cursorCol < 5) || (rep == DPAD_LEFT && w->cursorCol > 1)) {
            w->cursorCol = s16(w->cursorCol + (rep == DPAD_RIGHT ? 1 : -1));
            w->timer = 1;
            Play(SONG_SYS_CLICK);
            w->categoryFilter = u8(w->cursorCol);
            DrawCollectionFilterTab(w->categoryFilter);
            w->gridEntryCount = CreateCollectionGridCards(w, w->categoryFilter, del);
        }
        BlankValueCounts(w);
    } else if (rep == B_BUTTON || rep == DPAD_DOWN) {
        // B and DOWN both enter the grid when it has cards. In an empty grid B closes the mode,
        // while DOWN only beeps.
        if (w->gridEntryCount) {
            w->cursorCol = w->cursorRow = 0;
            w->timer = 1;
            Play(SONG_SYS_CLICKI04B);
            ShowCollectionCardPreview(w);
            w->view = del ? DECK_MENU_VIEW_DELETE_GRID : DECK_MENU_VIEW_ADD_GRID;
            w->thumbX = 160 << 8;
            w->thumbY = 40 << 8;
            w->scrollRowEnd = 4;
            SetTaskUpdate(task, del ? UpdateDeckMenuDeleteGrid : UpdateDeckMenuAddGrid);
            return 1;
        }
        if (rep == B_BUTTON) {
            Play(SONG_SYS_CANSEL);
            DeckMenuCloseMode(w, task);
            return 1;
        }
        Play(SONG_SYS_BEEP);
    } else if (rep == START_BUTTON) {
        if (DeckMenuTryLeave(w, task, 4)) return 1;
    } else if (rep == L_BUTTON && !del) {
        FadeStartIn(FADE_MODE_BLACK, 1);
        FreeKindList(w);
        Play(SONG_SYS_CANSEL);
        DeckMenuOpenRemoveMode(w, task);
        return 1;
    }
    // Clamping keeps tab - 1 within 0 to 4 for the position table.
    s16 tab = w->cursorCol < 1 ? 1 : w->cursorCol > 5 ? 5 : w->cursorCol;
    DeckMenuMoveHandHalf(w, sCollectionFilterTabX[tab - 1], 30);
    DeckMenuUpdatePools(w);
    return 1;
}

// ---- Closing a mode ----

void DeckMenuCloseMode(DeckMenuWork* w, Task* task) {
    FadeStartIn(FADE_MODE_BLACK, 4);
    ReleaseCardPreview(w);
    static const u8 sScreenBlocks[4] = {31, 29, 28, 30};
    for (s32 bg = 0; bg < 4; bg++) {
        SetupBg(bg, 0, sScreenBlocks[bg], 0);
        if (const void* map = DeckAsset(ASSET_DEFAULT_BG_MAP)) LoadBgMap(bg, map, 2048);
    }
    HighlightDeckTab(w, w->deckIndex);
    if (const void* map = DeckAsset(ASSET_DECK_REVIEW_GRID_MAP)) LoadBgMap(3, map, 2048);
    // The collection list and the old grid cards go before the deck's own cards are created, so
    // the two sets do not mix.
    FreeKindList(w);
    EndAllGridCards(w);
    w->categoryFilter = 0;
    w->cursorCol = 0;
    // In the deck list the row is the deck number, so the cursor comes back to the deck that was
    // being edited.
    w->cursorRow = w->deckIndex;
    DeckMenuSetCursorFrame(w, 0);
    CreateDeckGridCards(w);
    // Has to be tested before the next line overwrites the mode.
    if (w->mode == DECK_MENU_MODE_REMOVE) w->unk_8CA = 0;
    w->mode = DECK_MENU_MODE_DECK;
    w->view = DECK_MENU_VIEW_DECK_SELECT;
    DeckMenuSetHandAnim(w, 2);
    DeckMenuMoveHandHalf(w, 116, sDeckTabPointerY[w->deckIndex % 3]);
    LoadDeckNameGlyphs(w);
    RestoreDeckMenuTextPalette(w);
    SetTaskUpdate(task, UpdateDeckMenuDeckSelect);
}

// ---- Remove mode ----

void DeckMenuOpenRemoveMode(DeckMenuWork*, Task* task) { SetTaskUpdate(task, UpdateDeckMenuOpenRemoveMode); }

u8 UpdateDeckMenuOpenRemoveMode(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    FadeStartIn(FADE_MODE_BLACK, 4);
    SetupBg(1, 0, 28, 0);
    SetupBg(2, 0, 29, 0);
    if (const void* map = DeckAsset(ASSET_DECK_DESCRIPTION_WINDOW_MAP)) LoadBgMap(1, map, 2048);
    if (const void* map = DeckAsset(ASSET_DECK_CP_LABEL_MAP)) LoadBgMap(2, map, 2048);
    PlaceShownDeckName(w, 102, 28);
    SetTaskUpdate(task, UpdateDeckMenuBuildRemoveGrid);
    return 1;
}

// One call is enough here: the cards come straight from the deck, with no kind table to build
// first.
static u8 UpdateDeckMenuBuildRemoveGrid(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    w->descriptionX = 94;
    w->descriptionY = 130;
    w->view = DECK_MENU_VIEW_REMOVE_GRID;
    DeckMenuReleaseCommands(w);
    DeckMenuSetCursorFrame(w, 0);
    DeckMenuSetHandAnim(w, DeckMenuHandAnimForView(w->view));
    if (const void* map = DeckAsset(ASSET_DECK_REMOVE_GRID_MAP)) LoadBgMap(3, map, 2048);
    w->categoryFilter = 0;
    w->cursorCol = w->cursorRow = 0;
    w->mode = DECK_MENU_MODE_REMOVE;
    CreateDeckGridCards(w);
    w->handX = gDeckGridColumnX[0] << 8;
    w->handY = gDeckGridRowY[0] << 8;
    ShowDeckCardPreview(w);
    SetTaskUpdate(task, UpdateDeckMenuRemoveGrid);
    return 1;
}

// Undoes what AddSelectedValueCardToDeck does: it clears the collection flag, lowers the cost and
// count, and leaves a hole in the deck. The other cards do not move up; the next card added fills
// the first hole.
u8 RemoveCursorCardFromDeck(DeckMenuWork* w) {
    DeckCard2Work* c = FindGridCard(w, w->cursorCol, w->cursorRow);
    // Beeps and changes nothing when the cell has no card or its deck slot is already a hole.
    if (!c || !c->args.slot || c->args.cardId == CARD_ID_NONE || *c->args.slot.get() == DECK_SLOT_HOLE) {
        Play(SONG_SYS_BEEP);
        return 0;
    }
    Deck* d = GetDeck(w->deckIndex);
    // The slot number is read now because the deck slot is overwritten with the hole marker below.
    u16 slot = *c->args.slot.get();
    if (slot < CARD_COLLECTION_SIZE && gCardCollection[slot] != CARD_ID_EMPTY_SLOT) {
        // Clears only this deck's flag, so the card stays in any other deck that uses it.
        gCardCollection[slot] &= u16(~DeckBit(w->deckIndex));
        d->cpCost = u16(d->cpCost - GetCardCpCost(gCardCollection[slot]));
    }
    d->cardCount--;
    *c->args.slot.get() = DECK_SLOT_HOLE;
    c->done = 1;
    // Row -1 lies outside the visible rows 0 to 3, so the cursor cannot land on the removed card.
    c->args.row = -1;
    DeckCard2ReleaseGfx(c);
    Play(SONG_SYS_KETTEI);
    return 1;
}

u8 UpdateDeckMenuRemoveGrid(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    if (DeckMenuCommonFrame(w, task, 0, 0)) return 1;
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    if (rep & (DPAD_RIGHT | DPAD_LEFT | DPAD_UP | DPAD_DOWN)) {
        if (DeckGridDirection(w, rep) == 1) {
            DeckMenuOpenDeckFilter(w, task, DECK_MENU_VIEW_REMOVE_FILTER);
            return 1;
        }
        ShowDeckCardPreview(w);
    } else if (trg == A_BUTTON) {
        RemoveCursorCardFromDeck(w);
        // The cursor stays where it is, so the preview is refreshed to match the cell that may
        // just have become empty.
        ShowDeckCardPreview(w);
        RedrawShownDeckCounts(w);
    } else if (trg == B_BUTTON) {
        FadeStartIn(FADE_MODE_BLACK, 1);
        Play(SONG_SYS_CANSEL);
        DeckMenuCloseMode(w, task);
        return 1;
    } else if (trg == START_BUTTON) {
        if (DeckMenuTryLeave(w, task, 4)) return 1;
    } else if (trg == R_BUTTON) {
        FadeStartIn(FADE_MODE_BLACK, 1);
        FreeKindList(w);
        Play(SONG_SYS_CANSEL);
        DeckMenuOpenAddMode(w, task);
        return 1;
    } else if (trg & SELECT_BUTTON) {
        w->cursorRow = 0;
        // The grid goes back to its top before the filter row opens, with the thumb at the deck
        // grid's start, x = 72 instead of the collection grid's 160.
        ResetGridScroll(w);
        w->thumbX = 72 << 8;
        w->thumbY = 40 << 8;
        w->scrollRowEnd = 4;
        DeckMenuOpenDeckFilter(w, task, DECK_MENU_VIEW_REMOVE_FILTER);
        return 1;
    }
    s16 col = w->cursorCol < 0 ? 0 : w->cursorCol > 2 ? 2 : w->cursorCol;
    DeckMenuMoveHandHalf(w, gDeckGridColumnX[col], gDeckGridRowY[w->cursorRow & 3]);
    DeckMenuUpdatePools(w);
    return 1;
}
