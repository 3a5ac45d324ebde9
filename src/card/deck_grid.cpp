// The card grids of the deck screens: creating and ending the card sprites,
// finding the card of a cell, scrolling, and moving cards within a deck.
#include "card/deck_menu.h"
#include "gba/divide.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "system_songs.h"

// Keeps the card sprites of a three-column, four-row window in step with the deck array. Each card
// is a task in taskpool and is walked through the list in pool; its row counts from the top
// visible row, so scrolling changes the rows and not the deck. A deck card also holds a pointer to
// its deck slot, through which swaps write the deck directly. Opening or closing a gap shifts the
// array and rebuilds the sprites. scrollRowEnd is the row just past the window, 4 when scrolled to
// the top.
DeckCard2Work* CreateDeckCard(DeckMenuWork* w, u16 cardId, s16 col, s16 row, u8 panel, u16* slot) {
    DeckCard2Args args = {};
    args.pool = &w->pool;
    args.cardId = cardId;
    args.col = col;
    args.row = row;
    args.panel = panel;
    args.slot = slot;
    Task* t = TaskCreate(&w->taskpool, &gTaskDescDeckCard2, &args);
    if (!t) {
        static bool sLogged;
        if (!sLogged) PortLog("deck: no room for a card sprite");
        sLogged = true;
        return nullptr;
    }
    return static_cast<DeckCard2Work*>(t->work.get());
}

static DeckCard2Work* FirstCard(const DeckMenuWork* w) { return static_cast<DeckCard2Work*>(ListPoolFirst(&w->pool)); }
static DeckCard2Work* NextCard(const DeckCard2Work* c) { return static_cast<DeckCard2Work*>(ListPoolNext(&c->node)); }

// Every card leaves the list at once and its task ends in the same frame, so
// a grid can be rebuilt without the two lists meeting in the task pool.
void EndAllGridCards(DeckMenuWork* w) {
    DeckCard2Work* c = FirstCard(w);
    while (c) {
        // Read before ListPoolRemove unlinks the node, or the walk would lose its place.
        DeckCard2Work* next = NextCard(c);
        c->done = 1;
        DeckCard2ReleaseGfx(c);
        ListPoolRemove(&c->node, &w->pool);
        c = next;
    }
    // Runs the whole task pool once so that the cards marked done end now and free their room for
    // a rebuild.
    TaskPoolUpdate(&w->taskpool);
    // These could still point at a card that has just ended.
    w->cursorCard = nullptr;
    w->prevCursorCard = nullptr;
}

// Scrolled-out cards can be found too: row -1 is the row just above the window and row 4 the one
// just below.
DeckCard2Work* FindGridCard(DeckMenuWork* w, s16 col, s16 row) {
    for (DeckCard2Work* c = FirstCard(w); c; c = NextCard(c))
        if (!c->done && c->args.col == col && c->args.row == row) return c;
    return nullptr;
}

// Includes cards scrolled out of view; only those marked done are left out.
u16 CountGridCards(const DeckMenuWork* w) {
    u16 n = 0;
    for (DeckCard2Work* c = FirstCard(w); c; c = NextCard(c))
        if (!c->done) n++;
    return n;
}

// The card a deck slot shows: a hole, or a slot past the collection or
// emptied there, shows as an empty cell.
u16 DeckSlotCardId(u16 slot) {
    u16 usable = gCardCount < CARD_COLLECTION_SIZE ? gCardCount : CARD_COLLECTION_SIZE;
    if (slot >= usable) return CARD_ID_NONE;
    u16 entry = gCardCollection[slot];
    if (entry == CARD_ID_EMPTY_SLOT || !GetCardDef(entry)) return CARD_ID_NONE;
    // Keeps the card index and the premium flag and drops the other bits of the collection entry.
    return entry & (CARD_FLAG_PREMIUM | CARD_INDEX_MASK);
}

// An unknown card gets CARD_CATEGORY_COUNT, which is none of the categories counted here.
static u8 CategoryOf(u16 cardId) {
    const CardDef* def = GetCardDef(cardId);
    return def ? def->category : u8(CARD_CATEGORY_COUNT);
}

u16 CountShownDeckCardsOfCategory(const DeckMenuWork* w, u8 category) {
    u16 n = 0;
    for (u16 slot : GetDeck(w->deckIndex)->cards) {
        u16 id = DeckSlotCardId(slot);
        if (id != CARD_ID_NONE && CategoryOf(id) == category) n++;
    }
    return n;
}

// Reads the deck array and not the sprites, so the current filter does not affect the counts.
void RecountDeckCategories(DeckMenuWork* w) {
    w->deckAttackCount = CountShownDeckCardsOfCategory(w, CARD_CATEGORY_ATTACK);
    w->deckMagicCount = CountShownDeckCardsOfCategory(w, CARD_CATEGORY_MAGIC);
    w->deckItemCount = CountShownDeckCardsOfCategory(w, CARD_CATEGORY_ITEM);
    w->deckEnemyCount = CountShownDeckCardsOfCategory(w, CARD_CATEGORY_ENEMY);
}

// The shown deck's cards for the current filter, the first row at `topRow`.
static void BuildDeckCards(DeckMenuWork* w, s16 topRow) {
    EndAllGridCards(w);
    Deck* d = GetDeck(w->deckIndex);
    u16 n = 0;
    for (u16 i = 0; i < DECK_CARD_CAPACITY; i++) {
        u16 id = DeckSlotCardId(d->cards[i]);
        // Filter 0 shows every slot, holes included, so cell order equals slot order. Any other
        // filter shows category filter - 1 and packs the matches together, so a cell number no
        // longer tells the deck slot.
        if (w->categoryFilter) {
            if (id == CARD_ID_NONE || CategoryOf(id) != w->categoryFilter - 1) continue;
        }
        // With n = 7 and topRow = 1 the card lands in column 1, row 7 / 3 - 1 = 1. The pointer
        // into the deck array is what later ties the cell back to its slot.
        CreateDeckCard(w, id, s16(n % 3), s16(n / 3 - topRow), DECK_CARD2_PANEL_DECK, &d->cards[i]);
        n++;
    }
}

void CreateDeckGridCards(DeckMenuWork* w) {
    BuildDeckCards(w, 0);
    w->thumbX = 72 << 8;
    w->scrollRowEnd = 4;
    w->rowCount = DECK_GRID_ROWS;
    PlaceGridThumb(w);
}

// Keeps the scroll position: scrollRowEnd 6 makes deck row 2 the top row.
void RecreateDeckGridCards(DeckMenuWork* w) { BuildDeckCards(w, s16(w->scrollRowEnd - 4)); }

void PlaceGridThumb(DeckMenuWork* w) {
    // The thumb travels 84 pixels from y 40, in 8-bit fractions. With 10 rows the step is 21504 /
    // 6 = 3584; at scrollRowEnd 7 that gives 3 * 3584 >> 8 = 42, so the thumb sits at 82.
    s32 step = DivS32(84 * 256, w->rowCount - 4);
    s32 y = (step * (w->scrollRowEnd - 4)) >> 8;
    if (y < 0) y = 0;
    if (y > 84) y = 84;
    w->thumbY = (40 + y) << 8;
}

static void MoveAllRows(DeckMenuWork* w, s16 delta) {
    for (DeckCard2Work* c = FirstCard(w); c; c = NextCard(c)) {
        c->args.row = s16(c->args.row + delta);
        // The cast turns negative rows into large numbers, so one comparison catches cards above
        // and below the window. They give up their graphics but stay in the list.
        if (u16(c->args.row) > 3) DeckCard2ReleaseGfx(c);
    }
}

// Returns 0 at the top, where scrollRowEnd is 4. Callers can pass playSound as 0 to scroll
// silently.
u8 ScrollGridUp(DeckMenuWork* w, u8 playSound) {
    if (w->scrollRowEnd < 5) return 0;
    if (FirstCard(w)) {
        if (playSound) m4aSongNumStart(SONG_SYS_CLICKI04B);
        MoveAllRows(w, 1);
        w->scrollRowEnd--;
    } else {
        w->thumbY -= 3 << 8;
        w->scrollRowEnd--;
        if (w->thumbY < (40 << 8)) {
            w->thumbY = 40 << 8;
            return 0;
        }
        if (playSound) m4aSongNumStart(SONG_SYS_CLICKI04B);
    }
    // The cards moved down one row, so the held cell follows to stay on the same card.
    if (w->holding) w->heldRow++;
    PlaceGridThumb(w);
    return 1;
}

// Stops once the window's end reaches rowCount, so no row past the last comes into view.
u8 ScrollGridDown(DeckMenuWork* w) {
    if (w->scrollRowEnd >= w->rowCount) return 0;
    MoveAllRows(w, -1);
    m4aSongNumStart(SONG_SYS_CLICKI04B);
    w->scrollRowEnd++;
    if (w->holding) w->heldRow--;
    PlaceGridThumb(w);
    return 1;
}

void ResetGridScroll(DeckMenuWork* w) {
    u16 n = 0;
    // Cells are dealt out again in list order, which is correct only while the list is in grid
    // order; SortGridList restores that after a swap.
    for (DeckCard2Work* c = FirstCard(w); c; c = NextCard(c)) {
        c->args.col = s16(n % 3);
        c->args.row = s16(n / 3);
        DeckCard2ReleaseGfx(c);
        n++;
    }
    w->thumbY = 40 << 8;
    w->scrollRowEnd = 4;
}

// Keeps the list in grid order after two cards changed cells.
static void SortGridList(DeckMenuWork* w) {
    DeckCard2Work* cards[DECK_MENU_CARD_TASKS];
    u16 n = 0;
    for (DeckCard2Work* c = FirstCard(w); c && n < DECK_MENU_CARD_TASKS; c = NextCard(c)) cards[n++] = c;
    // Insertion sort by row * 3 + col. Rows above the window sort correctly too: row -1, column 2
    // gives -1, just before cell 0.
    for (u16 i = 1; i < n; i++) {
        DeckCard2Work* c = cards[i];
        s32 key = c->args.row * 3 + c->args.col;
        u16 j = i;
        for (; j > 0 && cards[j - 1]->args.row * 3 + cards[j - 1]->args.col > key; j--) cards[j] = cards[j - 1];
        cards[j] = c;
    }
    // All nodes come out before any goes back, so appending them in turn leaves the list in sorted
    // order.
    for (u16 i = 0; i < n; i++) ListPoolRemove(&cards[i]->node, &w->pool);
    for (u16 i = 0; i < n; i++) ListPoolAppend(&cards[i]->node, &w->pool);
}

// Dropping a card on its own cell toggles a gap instead. Otherwise the cells, the deck entries and
// the slot pointers are all exchanged: a card held from slot 5 and dropped on slot 2 ends with the
// cell and pointer of slot 2, which now contains its entry. Exchanging only some of them would
// make a sprite write to the wrong slot.
u8 SwapHeldDeckCard(DeckMenuWork* w) {
    if (w->cursorCol == w->heldCol && w->cursorRow == w->heldRow) return ToggleDeckSlotGap(w);
    DeckCard2Work* at = FindGridCard(w, w->cursorCol, w->cursorRow);
    DeckCard2Work* held = FindGridCard(w, w->heldCol, w->heldRow);
    if (!at || !held || !at->args.slot || !held->args.slot) return 0;
    s16 col = at->args.col, row = at->args.row;
    at->args.col = held->args.col;
    at->args.row = held->args.row;
    held->args.col = col;
    held->args.row = row;
    u16* a = at->args.slot;
    u16* b = held->args.slot;
    u16 t = *a;
    *a = *b;
    *b = t;
    at->args.slot = b;
    held->args.slot = a;
    SortGridList(w);
    return 1;
}

// Acts on the slot under the cursor. A hole is closed by moving the later slots down; a card is
// pushed up to make room for a hole. Returns 0 with the deck unchanged when there is no slot or no
// hole to use up.
u8 ToggleDeckSlotGap(DeckMenuWork* w) {
    DeckCard2Work* at = FindGridCard(w, w->cursorCol, w->cursorRow);
    if (!at || !at->args.slot) return 0;
    Deck* d = GetDeck(w->deckIndex);
    // Taken from the pointer and not from the cell, since under a filter the two differ.
    s32 index = s32(at->args.slot.get() - d->cards);
    if (index < 0 || index >= DECK_CARD_CAPACITY) return 0;
    if (d->cards[index] == DECK_SLOT_HOLE) {
        for (s32 i = index; i < DECK_CARD_CAPACITY - 1; i++) d->cards[i] = d->cards[i + 1];
        // The last slot was copied down, so it becomes a hole; otherwise its card would appear
        // twice.
        d->cards[DECK_CARD_CAPACITY - 1] = DECK_SLOT_HOLE;
        RecreateDeckGridCards(w);
        return 1;
    }
    // The first hole at or after the slot absorbs the shift, so cards beyond it stay put: A, B,
    // hole, C with the cursor on A becomes hole, A, B, C.
    s32 gap = index;
    while (gap < DECK_CARD_CAPACITY && d->cards[gap] != DECK_SLOT_HOLE) gap++;
    if (gap >= DECK_CARD_CAPACITY) return 0;
    // Runs downwards so each entry is copied before it is overwritten.
    for (s32 k = gap; k > index; k--) d->cards[k] = d->cards[k - 1];
    d->cards[index] = DECK_SLOT_HOLE;
    // Ends every old sprite, so the card found above must not be used after this.
    RecreateDeckGridCards(w);
    // Steps past the new hole. After column 2 it wraps to the next row, and on the bottom visible
    // row the grid scrolls instead of the cursor moving down.
    if (++w->cursorCol > 2) {
        w->cursorCol = 0;
        if (w->cursorRow == 3)
            ScrollGridDown(w);
        else
            w->cursorRow++;
    }
    w->timer = 1;
    return 1;
}
