// Delete mode of the deck editor: cards in no deck are thrown out of the
// collection, one at a time after a yes/no question; the collection's last
// attack card stays.
#include "card/deck_menu.h"
#include "heap.h"
#include "engine.h"
#include "engine_math.h"
#include "key.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "system_songs.h"

// Runs delete mode as a chain of task update functions, each handing over to the next with
// SetTaskUpdate. Opening sets up the backgrounds, the list build then does one pass per call, and
// its end leads to the grid, or to the category filter when the grid got no entries. In the grid A
// opens the value list of a card kind, A there brings up the question, and a yes empties the
// collection slot and refreshes the counts. All states share one DeckMenuWork; cursorCol and
// cursorRow mean grid cells in one state and value cells in another, so view and update function
// change together.
static u8 UpdateDeckMenuBuildDeleteList(void* work, Task* task);

// Screen positions of the ten value cells, two columns of five rows, in the layout that ValueCell
// numbers.
static const s16 sValueGridX[2] = {80, 128};
static const s16 sValueGridY[5] = {64, 72, 80, 88, 96};
// Index 0 is yes and index 1 is no, matching promptChoice.
static const s16 sPromptChoiceX[2] = {102, 148};

static DeckMenuWork* W(void* work) { return static_cast<DeckMenuWork*>(work); }
static void Play(u16 song) { m4aSongNumStart(song); }
// Bounds every walk over gCardCollection, so a gCardCount above the array size cannot lead past
// its end.
static u16 UsableSlots() { return gCardCount < CARD_COLLECTION_SIZE ? gCardCount : CARD_COLLECTION_SIZE; }

void DeckMenuOpenDeleteMode(DeckMenuWork*, Task* task) { SetTaskUpdate(task, UpdateDeckMenuOpenDeleteMode); }

// Needed on opening and again after a confirmed deletion, because the drawn category counts are
// not derived from the collection on their own.
static void CountCardsInNoDeck(DeckMenuWork* w) {
    CountCardsNotInDeckByCategory(3, w->collectionCategoryCounts);
    DrawCollectionCategoryCounts(w);
}

u8 UpdateDeckMenuOpenDeleteMode(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    FadeStartIn(FADE_MODE_BLACK, 4);
    SetupBg(3, 0, 30, 0);
    SetupBg(2, 0, 15, 0);
    SetupBg(1, 0, 23, 0);
    SetupBg(0, 0, 31, 0);
    SetBgScroll(0, 0, 0);
    SetBgScroll(1, 0, 0);
    SetBgScroll(2, 0, 16);
    // A null asset skips only its own map load; the mode still opens.
    if (const void* map = DeckAsset(ASSET_DECK_DELETE_GRID_MAP)) LoadBgMap(3, map, 2048);
    if (const void* map = DeckAsset(ASSET_DECK_COLLECTION_INFO_MAP)) LoadBgMap(2, map, 2048);
    if (const void* map = DeckAsset(ASSET_DECK_CARDS_IN_USE_MAP)) LoadBgMap(1, map, 2048);
    DisableBg(0);
    CountCardsInNoDeck(w);
    w->view = DECK_MENU_VIEW_DELETE_GRID;
    DeckMenuReleaseCommands(w);
    DeckMenuSetCursorFrame(w, 0);
    // The old sprites end before step 0 of the build calls FreeKindList, and the cursor card
    // pointers are cleared along with them.
    EndAllGridCards(w);
    // The build picks its pass from step, so it has to start at 0 here.
    w->step = 0;
    SetTaskUpdate(task, UpdateDeckMenuBuildDeleteList);
    return 1;
}

// Steps 0 to 4 take one call each, and the sixth call skips the switch and creates the grid. The
// order matters: the scratch table is allocated, counted into and listed, BuildCollectionEntries
// runs while the table still exists, and only then is it freed.
static u8 UpdateDeckMenuBuildDeleteList(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    FadeStartIn(FADE_MODE_BLACK, 4);
    if (w->step < 5) {
        if (w->step == 0) {
            FreeKindList(w);
            w->descriptionX = 7;
            w->descriptionY = 113;
        }
        // The same passes as add mode, with every deck's cards left out.
        switch (w->step) {
            case 0: {
                // Rows start zeroed, so a row that never receives an index list keeps a null
                // pointer and the last pass skips it.
                auto* scratch = static_cast<CardKindEntry*>(EwramAlloc(CARD_KIND_LIST_ROWS * sizeof(CardKindEntry)));
                if (!scratch)
                    PortLog("deck: no memory for the kind table");
                else
                    for (u16 i = 0; i < CARD_KIND_LIST_ROWS; i++) scratch[i] = CardKindEntry{};
                w->kindEntries = scratch;
                // Without memory the count is 0 and kindEntries is null, which makes each later
                // pass skip its work instead of failing.
                w->entryCount = scratch ? CARD_KIND_LIST_ROWS : 0;
                w->entries = nullptr;
                break;
            }
            case 1:
                if (w->kindEntries) CountCardsNotInDeckByKind(w->kindEntries, w->deckIndex, 0);
                break;
            case 2:
                if (w->kindEntries)
                    w->entryCount = ListCardsNotInDeckByKind(w->kindEntries, w->deckIndex, 0, CARD_KIND_LIST_ROWS);
                break;
            case 3:
                if (w->entryCount > 0) BuildCollectionEntries(w);
                break;
            default:
                if (w->kindEntries) {
                    // The index lists hang off the rows, so they go first; freeing the table
                    // before them would lose their pointers.
                    for (u16 i = 0; i < CARD_KIND_LIST_ROWS; i++)
                        if (w->kindEntries.get()[i].indices) EwramFree(w->kindEntries.get()[i].indices);
                    EwramFree(w->kindEntries);
                    w->kindEntries = nullptr;
                }
                break;
        }
        w->step++;
        return 1;
    }
    // Cleared so that a later build starts at its first pass again.
    w->step = 0;
    w->categoryFilter = 5;
    w->gridEntryCount = CreateCollectionGridCards(w, 5, 1);
    DeckMenuSetHandAnim(w, DeckMenuHandAnimForView(w->view));
    w->handX = 181 << 8;
    w->handY = 47 << 8;
    w->mode = DECK_MENU_MODE_DELETE;
    w->cursorCol = w->cursorRow = 0;
    ShowCollectionCardPreview(w);
    // With nothing to select, the grid state is skipped and the hand starts on filter column 5,
    // the same value categoryFilter was just given.
    if (w->gridEntryCount) {
        SetTaskUpdate(task, UpdateDeckMenuDeleteGrid);
    } else {
        w->view = DECK_MENU_VIEW_DELETE_FILTER;
        w->cursorCol = 5;
        w->timer = 1;
        SetTaskUpdate(task, UpdateDeckMenuCollectionFilter);
    }
    return 1;
}

// Clamps the column to 0 to 2 and wraps the row into 0 to 3, so the position tables are never read
// out of range, whatever the cursor holds.
static void MoveHandToCell(DeckMenuWork* w) {
    s16 col = w->cursorCol < 0 ? 0 : w->cursorCol > 2 ? 2 : w->cursorCol;
    DeckMenuMoveHandHalf(w, gCollectionGridColumnX[col], gCollectionGridRowY[w->cursorRow & 3]);
}

// Shared by three paths: A in the grid, a no at the question, and a yes that leaves the kind with
// cards to show.
static void EnterValueSelect(DeckMenuWork* w, Task* task) {
    w->view = DECK_MENU_VIEW_DELETE_VALUE_SELECT;
    DeckMenuSetHandAnim(w, 0);
    SetTaskUpdate(task, UpdateDeckMenuDeleteValueSelect);
}

// Direction keys come first, so a button pressed in the same frame as a direction is ignored.
// START, B and A must be the only newly pressed key, while SELECT also counts in a combination.
// Paths that change state return at once, before the hand is moved for the grid.
u8 UpdateDeckMenuDeleteGrid(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    if (DeckMenuCommonFrame(w, task, 0, 1)) return 1;
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    if (rep & (DPAD_RIGHT | DPAD_LEFT | DPAD_UP | DPAD_DOWN)) {
        // A nonzero result means the move left the grid, so the filter takes over.
        if (CollectionGridDirection(w, rep, DECK_MENU_VIEW_DELETE_FILTER)) {
            DeckMenuOpenCollectionFilter(w, task, DECK_MENU_VIEW_DELETE_FILTER);
            return 1;
        }
    } else if (trg == START_BUTTON) {
        if (DeckMenuTryLeave(w, task, 4)) return 1;
    } else if (trg == B_BUTTON) {
        FadeStartIn(FADE_MODE_BLACK, 1);
        Play(SONG_SYS_CANSEL);
        DeckMenuCloseMode(w, task);
        return 1;
    } else if (trg == A_BUTTON) {
        // A cell without a live card only beeps; the value list is never opened for it.
        if (!FindGridCard(w, w->cursorCol, w->cursorRow)) {
            Play(SONG_SYS_BEEP);
        } else if (DeckMenuOpenValueList(w)) {
            EnterValueSelect(w, task);
            return 1;
        } else {
            DeckMenuSetCursorFrame(w, 0);
            w->view = DECK_MENU_VIEW_DELETE_GRID;
        }
    } else if (trg & SELECT_BUTTON) {
        DeckMenuOpenCollectionFilterAtTop(w, task, DECK_MENU_VIEW_DELETE_FILTER);
        return 1;
    }
    MoveHandToCell(w);
    DeckMenuUpdatePools(w);
    return 1;
}

// The first live card of the shown kind that sits in value cell v, or -1.
static s32 FindValueCard(DeckMenuWork* w, u8 v, u16* indexOut) {
    // indexOut is written only on success, so callers must check for a negative result before
    // using it.
    if (!w->entries || w->entryIndex >= w->entryCount) return -1;
    CardKindEntry* e = &w->entries.get()[w->entryIndex];
    for (u16 i = 0; e->indices && i < e->indexCount; i++) {
        u16 slot = e->indices.get()[i];
        // 0xFFFF marks an index whose card was deleted earlier in this list;
        // DeleteSelectedValueCard leaves it in place rather than shortening the list.
        if (slot == 0xFFFF || slot >= UsableSlots()) continue;
        u16 entry = gCardCollection[slot];
        if (entry == CARD_ID_EMPTY_SLOT || !CardMatchesValue(entry, v)) continue;
        *indexOut = i;
        return slot;
    }
    return -1;
}

// Counts the whole collection, cards in decks included, because the rule protects the last attack
// card owned and not the last one listed.
static u16 CountCollectionAttackCards() {
    u16 n = 0;
    for (u16 i = 0; i < UsableSlots(); i++) {
        u16 entry = gCardCollection[i];
        if (entry == CARD_ID_EMPTY_SLOT) continue;
        const CardDef* def = GetCardDef(entry);
        if (def && def->category == CARD_CATEGORY_ATTACK) n++;
    }
    return n;
}

// Numbers the cells down the first column and then the second: column 1, row 3 gives 1 * 5 + 3 =
// 8. The results stay within 0 to 9.
static u8 ValueCell(const DeckMenuWork* w) { return u8((w->cursorCol & 1) * 5 + w->cursorRow % 5); }

// The card itself is part of the count, so a count of 1 means it is the last one and 2 still
// allows the deletion.
static bool IsLastAttackCard(u16 slot) {
    const CardDef* def = GetCardDef(gCardCollection[slot]);
    return def && def->category == CARD_CATEGORY_ATTACK && CountCollectionAttackCards() < 2;
}

// Refuses before the question is asked. A cell with no card passes this test;
// DeleteSelectedValueCard catches that case itself with a beep.
u8 CheckCardDeletable(DeckMenuWork* w) {
    u16 at;
    s32 slot = FindValueCard(w, ValueCell(w), &at);
    if (slot < 0 || !IsLastAttackCard(u16(slot))) return 1;
    if (!TaskCreate(&w->cardpool, &gTaskDescDeckErrorLastAttackCard, &w->popupActive))
        PortLog("deck: no room for a pop-up");
    Play(SONG_SYS_BEEP);
    return 0;
}

u8 DeleteSelectedValueCard(DeckMenuWork* w) {
    u16 at;
    u8 v = ValueCell(w);
    s32 slot = FindValueCard(w, v, &at);
    if (slot < 0) {
        Play(SONG_SYS_BEEP);
        return 0;
    }
    // Tested again at the moment of deletion, so the rule holds even for a caller that did not use
    // CheckCardDeletable.
    if (IsLastAttackCard(u16(slot))) {
        if (!TaskCreate(&w->cardpool, &gTaskDescDeckErrorLastAttackCard, &w->popupActive))
            PortLog("deck: no room for a pop-up");
        Play(SONG_SYS_BEEP);
        return 0;
    }
    CardKindEntry* e = &w->entries.get()[w->entryIndex];
    // The collection slot, the index list, the kind's count and the shown count must change
    // together. If the index stayed, the list would still name a slot whose card is gone.
    gCardCollection[slot] = CARD_ID_EMPTY_SLOT;
    e->indices.get()[at] = 0xFFFF;
    // Stops at zero so the count cannot wrap around.
    if (e->valueCounts[v]) e->valueCounts[v]--;
    w->valueCountsShown[v] = e->valueCounts[v];
    DrawValueCount(v, e->valueCounts[v]);
    Play(SONG_SYS_CARD_DELETE);
    return 1;
}

// While a pop-up is active this state takes no input but START, which is only recorded in
// exitRequested and acted on once popupActive is clear.
u8 UpdateDeckMenuDeleteValueSelect(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    DeckMenuAnimate(w);
    if (FadeIsActive()) {
        DeckMenuUpdatePools(w);
        return 1;
    }
    if (w->popupActive) {
        DeckMenuUpdatePools(w);
        if (GetKeysPressed() == START_BUTTON) {
            w->exitRequested = 1;
            w->result = DECK_MENU_RESULT_RETURN_TO_MAP;
        }
        // Reloaded on each frame of the pop-up, so the countdown starts when it closes. A is then
        // ignored for eight frames, as the delay goes from 8 to 0, and the ninth accepts it.
        w->inputDelay = 8;
        return 1;
    }
    // The exit check of an earlier START runs here as everywhere.
    if (w->exitRequested && DeckMenuCommonFrame(w, task, 0, 1, false)) return 1;
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    if (rep & (DPAD_RIGHT | DPAD_LEFT | DPAD_UP | DPAD_DOWN)) {
        MoveValueCursor(w, rep);
    } else if (trg == A_BUTTON && w->inputDelay <= 0) {
        if (CheckCardDeletable(w)) {
            if (!TaskCreate(&w->cardpool, &gTaskDescDeckYesNo, &w->popupActive)) PortLog("deck: no room for a pop-up");
            // Starts on no, so pressing A twice in a row does not delete a card.
            w->promptChoice = 1;
            w->timer = 1;
            w->view = DECK_MENU_VIEW_DELETE_PROMPT;
            Play(SONG_SYS_CLOSE);
            DeckMenuSetHandAnim(w, DeckMenuHandAnimForView(w->view));
            SetTaskUpdate(task, UpdateDeckMenuDeletePrompt);
            return 1;
        }
    } else if (trg == START_BUTTON) {
        if (DeckMenuTryLeave(w, task, 4)) return 1;
    } else if (trg == B_BUTTON) {
        DeckMenuCloseValueSelect(w, task, DECK_MENU_VIEW_DELETE_GRID, UpdateDeckMenuDeleteGrid);
        return 1;
    }
    DeckMenuMoveHandHalf(w, sValueGridX[w->cursorCol & 1], sValueGridY[w->cursorRow % 5]);
    if (w->inputDelay > 0) w->inputDelay--;
    DeckMenuUpdatePools(w);
    return 1;
}

u8 UpdateDeckMenuDeletePrompt(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    DeckMenuAnimate(w);
    u16 trg = GetKeysPressed();
    if (trg == DPAD_LEFT || trg == DPAD_RIGHT) {
        w->promptChoice = trg == DPAD_LEFT ? 0 : 1;
        w->timer = 1;
        Play(SONG_SYS_CLICK);
    } else if ((trg == A_BUTTON && w->promptChoice == 1) || trg == B_BUTTON) {
        w->timer = 1;
        Play(SONG_SYS_CANSEL);
        EnterValueSelect(w, task);
    } else if (trg == A_BUTTON) {
        w->timer = 1;
        // Must run before the totals and category counts are redrawn, since both should reflect
        // the emptied slot.
        DeleteSelectedValueCard(w);
        DrawCardTotals();
        CountCardsInNoDeck(w);
        // Called with no direction to settle the cursor on what remains. Zero means the kind has
        // no cell left to stand on, so its entry is removed from the grid.
        if (MoveValueCursor(w, 0)) {
            DrawSelectedValueCpCost(w);
            EnterValueSelect(w, task);
        } else {
            RemoveEmptyCollectionEntry(w);
            DeckMenuSetCursorFrame(w, 0);
            if (CountGridCards(w)) {
                ReturnToNearestCollectionCell(w);
                // Hand positions are held shifted left by 8, unlike the tables. Writing them
                // directly places the hand at once instead of moving it over several frames.
                w->handX = gCollectionGridColumnX[w->cursorCol % 3] << 8;
                w->handY = gCollectionGridRowY[w->cursorRow & 3] << 8;
                w->view = DECK_MENU_VIEW_DELETE_GRID;
                DeckMenuSetHandAnim(w, 0);
                SetTaskUpdate(task, UpdateDeckMenuDeleteGrid);
            } else {
                // No grid card remains, so the cursor goes to the filter column of the category
                // that was being shown.
                w->cursorCol = w->categoryFilter;
                w->timer = 1;
                w->view = DECK_MENU_VIEW_DELETE_FILTER;
                DeckMenuSetHandAnim(w, 0);
                w->gridEntryCount = 0;
                SetTaskUpdate(task, UpdateDeckMenuCollectionFilter);
            }
        }
    } else {
        DeckMenuMoveHandHalf(w, sPromptChoiceX[w->promptChoice & 1], 114);
    }
    DeckMenuUpdatePools(w);
    return 1;
}
