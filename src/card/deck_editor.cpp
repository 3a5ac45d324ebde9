// The deck editor task: loading and sliding in, the deck list, the deck grid
// with picking up and putting down cards, the deck filter, the command menu,
// clearing a deck and leaving. Every state is the task's update function.
#include <cstring>
#include <initializer_list>

#include "card/deck_menu.h"
#include "engine.h"
#include "engine_math.h"
#include "game_state.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/port.h"
#include "port/ppu.h"
#include "system_songs.h"

// Drives the deck screen as a state machine: each state is an update function that installs the
// next one with SetTaskUpdate. Loading clears tile memory, loads the layers and draws the deck
// panels over several frames, then the bars slide in and the deck list takes over. From there the
// player reaches the deck grid, its filter row, the command menu and the add, remove and delete
// modes. The interactive states share DeckMenuWork, and the list, grid and filter first ask
// DeckMenuCommonFrame whether a fade, pop-up or pending exit uses up the frame. Exits end in
// UpdateDeckMenuFadeOut, after which destroy hands the result to the creator.
static u8 UpdateDeckMenuLoadDeckInfo(void* work, Task* task);
static u8 UpdateDeckMenuSlideIn(void* work, Task* task);
static u8 UpdateDeckMenuEnterDeckGrid(void* work, Task* task);
static u8 UpdateDeckMenuOpenCommands(void* work, Task* task);
static u8 UpdateDeckMenuCommands(void* work, Task* task);
static u8 UpdateDeckMenuCloseCommands(void* work, Task* task);
static u8 UpdateDeckMenuClearPrompt(void* work, Task* task);
static u8 UpdateDeckMenuStartSlideOut(void* work, Task* task);

// Indexed by the category filter, 0 to 4, which is also the cursor column while a filter row is
// open.
const s16 sDeckFilterTabX[5] = {12, 28, 42, 56, 70};
const s16 sCollectionFilterTabX[5] = {172, 188, 202, 216, 230};
const s16 sDeckTabPointerY[3] = {51, 99, 148};
// One hand position per command, in the order of the switch in UpdateDeckMenuCommands: equip, name
// keyboard, clear, add, remove, delete.
static const s16 sDeckCommandY[6] = {50, 67, 85, 108, 126, 149};
// Index 0 is Yes and 1 is No, matching promptChoice.
static const s16 sDeckPromptChoiceX[2] = {102, 148};
#define PROMPT_CHOICE_Y 114
#define LANGUAGE_FRENCH 1
#define LANGUAGE_GERMAN 2
#define LANGUAGE_ITALIAN 3
#define LANGUAGE_SPANISH 4

static DeckMenuWork* W(void* work) { return static_cast<DeckMenuWork*>(work); }
static void Play(u16 song) { m4aSongNumStart(song); }

// ---- Shared steps ----

void DeckMenuUpdatePools(DeckMenuWork* w) {
    // Despite the names, cardpool runs the pop-up. A state that returns without this call leaves
    // the grid cards and any open dialog standing still for that frame.
    TaskPoolUpdate(&w->taskpool);
    TaskPoolUpdate(&w->cardpool);
}

void DeckMenuMoveHandHalf(DeckMenuWork* w, s32 x, s32 y) {
    // The hand is kept with 8 fraction bits while callers pass whole pixels. This is one step
    // towards the target, so it has to be called every frame until the hand arrives.
    ApproachValueHalf(&w->handX, x << 8);
    ApproachValueHalf(&w->handY, y << 8);
}

static void MoveHandToCell(DeckMenuWork* w) {
    // Adding and deleting work on the collection panel on the right, the other modes on the deck
    // panel. Both panels use the same row heights, so one row table is enough.
    const s16* cols = w->mode == DECK_MENU_MODE_ADD || w->mode == DECK_MENU_MODE_DELETE ? gCollectionGridColumnX
                                                                                        : gDeckGridColumnX;
    // The cursor is clamped for the lookup only; the stored column and row are not changed.
    s16 col = w->cursorCol < 0 ? 0 : w->cursorCol > 2 ? 2 : w->cursorCol;
    s16 row = w->cursorRow < 0 ? 0 : w->cursorRow > 3 ? 3 : w->cursorRow;
    DeckMenuMoveHandHalf(w, cols[col], gDeckGridRowY[row]);
}

void DeckMenuSetHandAnim(DeckMenuWork* w, u8 anim) {
    DeckAnimChange(&w->anim2, anim);
    // Animation 2 sets bit 0 and animation 0 clears it; others, such as 4 for a held card, leave
    // the bit as it was.
    if (anim == 2) w->handFlags |= 1;
    if (anim == 0) w->handFlags &= ~1;
}

// The hand points at a tab in the tab-row views and at a cell elsewhere.
u8 DeckMenuHandAnimForView(u8 view) {
    switch (view) {
        case DECK_MENU_VIEW_DECK_SELECT:
        case DECK_MENU_VIEW_DECK_FILTER:
        case DECK_MENU_VIEW_COMMANDS:
        case DECK_MENU_VIEW_ADD_FILTER:
        case DECK_MENU_VIEW_REMOVE_FILTER:
        case DECK_MENU_VIEW_DELETE_FILTER:
        case DECK_MENU_VIEW_DELETE_PROMPT:
        case DECK_MENU_VIEW_CLEAR_PROMPT: return 2;
        default: return 0;
    }
}

// Holes and cards unknown to the catalog do not count. Looks at the equipped deck, which may
// differ from the one on screen.
static u16 CountActiveDeckAttackCards() {
    u16 n = 0;
    for (u16 slot : GetActiveDeck()->cards) {
        u16 id = DeckSlotCardId(slot);
        const CardDef* def = id == CARD_ID_NONE ? nullptr : GetCardDef(id);
        if (def && def->category == CARD_CATEGORY_ATTACK) n++;
    }
    return n;
}

// A cost equal to the limit is allowed: with 100 CP a deck costing 100 passes and one costing 101
// does not.
static bool DeckOverCp() { return s16(GetActiveDeck()->cpCost) > gGameState.progression.cp; }

static void OpenPopup(DeckMenuWork* w, const TaskDesc* desc) {
    // The dialog gets the address of popupActive and keeps it at 1 while it lives, which is how
    // the menu knows to wait. If creation fails the menu simply carries on.
    if (!TaskCreate(&w->cardpool, desc, &w->popupActive)) PortLog("deck: no room for a pop-up");
}

// The pop-ups' art has no known address: on a dump it may not show, so
// each refused exit also says why in the log.
static bool PopupArtIsPlaceholder() {
    for (AssetId id : {ASSET_DIALOG_BOX_TILES, ASSET_DIALOG_BOX_FRAMES, ASSET_DIALOG_BOX_PALETTE})
        if (gAssetAddresses[id].placeholder) return true;
    return false;
}

static void RefuseExitOverCp(DeckMenuWork* w) {
    OpenPopup(w, &gTaskDescDeckErrorCp);
    Play(SONG_SYS_BEEP);
    if (PopupArtIsPlaceholder())
        PortLog("deck: exit refused: the equipped deck %u costs %u CP, the player has %d",
                unsigned(GetActiveDeckIndex()), unsigned(GetActiveDeck()->cpCost), int(gGameState.progression.cp));
}

static void RefuseExitNoAttackCard(DeckMenuWork* w) {
    Play(SONG_SYS_BEEP);
    OpenPopup(w, &gTaskDescDeckErrorNoAttackCard);
    if (PopupArtIsPlaceholder())
        PortLog("deck: exit refused: the equipped deck %u holds no attack card", unsigned(GetActiveDeckIndex()));
}

// Returns 1 when the equipped deck fits; otherwise it has already opened the notice and played the
// beep, so callers only need to stop.
u8 CheckDeckCpCost(DeckMenuWork* w) {
    if (!DeckOverCp()) return 1;
    RefuseExitOverCp(w);
    return 0;
}

u8 CheckDeckHasAttackCard(DeckMenuWork* w) {
    if (CountActiveDeckAttackCards() > 0) return 1;
    RefuseExitNoAttackCard(w);
    return 0;
}

u8 DeckMenuTryLeave(DeckMenuWork* w, Task* task, u16 fadeFrames) {
    // The test stops at the first refusal, so a deck that breaks both rules opens one notice;
    // cardpool has room for just one.
    if (!CheckDeckCpCost(w) || !CheckDeckHasAttackCard(w)) return 0;
    w->result = DECK_MENU_RESULT_RETURN_TO_MAP;
    Play(SONG_SYS_CLOSE);
    FadeStartOut(FADE_MODE_BLACK, fadeFrames);
    SetTaskUpdate(task, UpdateDeckMenuFadeOut);
    return 1;
}

// The frame rules of the interactive states; 1 when the frame is used up.
u8 DeckMenuCommonFrame(DeckMenuWork* w, Task* task, u8 delayAfterPopup, u8, bool animate) {
    // The order of the checks matters: a fade blocks everything, then an open pop-up, then the
    // pause after it, and only then is a pending exit carried out. A return of 0 leaves the frame
    // to the caller's own key handling.
    if (animate) DeckMenuAnimate(w);
    if (FadeIsActive()) {
        DeckMenuUpdatePools(w);
        return 1;
    }
    if (w->popupActive) {
        DeckMenuUpdatePools(w);
        // START during a pop-up is only remembered here; the exit itself waits until the pop-up is
        // gone and the pause has run out.
        if (GetKeysPressed() == START_BUTTON) {
            w->exitRequested = 1;
            w->result = DECK_MENU_RESULT_RETURN_TO_MAP;
        }
        // Set again in every frame the pop-up is open, so the countdown starts when it closes.
        // With 4, the next four frames ignore the keys and the fifth is handled normally.
        if (delayAfterPopup) w->inputDelay = s8(delayAfterPopup);
        return 1;
    }
    if (delayAfterPopup && w->inputDelay > 0) {
        DeckMenuUpdatePools(w);
        w->inputDelay--;
        return 1;
    }
    if (w->exitRequested) {
        // Cleared before the checks, or a refused exit would be tried again after each notice and
        // keep reopening it.
        w->exitRequested = 0;
        if (DeckOverCp()) {
            // The deck rules are tested here too, because whoever set exitRequested did not test
            // them. The result was stored together with the request.
            RefuseExitOverCp(w);
        } else if (CountActiveDeckAttackCards() == 0) {
            RefuseExitNoAttackCard(w);
        } else {
            FadeStartOut(FADE_MODE_BLACK, 4);
            Play(SONG_SYS_CANSEL);
            SetTaskUpdate(task, UpdateDeckMenuFadeOut);
        }
        DeckMenuUpdatePools(w);
        return 1;
    }
    return 0;
}

// ---- Start and loading ----

static void Deckmenu2_0(void* work, const void* arg) {
    DeckMenuWork* w = W(work);
    // Clears the whole work first; the steps, timers and flags below rely on starting at 0.
    memset(w, 0, sizeof *w);
    PortClearBgTextTiles();
    // The creator's result byte, written only when the task is destroyed.
    w->resultOut = static_cast<u8*>(const_cast<void*>(arg));
    SetBgMode0();
    SetBackdropColor(0, 0, 0);
    static const u8 sScreenBlocks[4] = {31, 29, 28, 30};
    for (s32 bg = 0; bg < 4; bg++) {
        SetupBg(bg, 0, sScreenBlocks[bg], 0);
        // On this hardware a lower priority number is in front, so layer 0 covers layer 3.
        SetBgPriority(bg, u16(bg));
    }
    FadeStartIn(FADE_MODE_BLACK, 16);
    ListPoolInit(&w->pool);
    TaskPoolInit(&w->taskpool, DECK_MENU_CARD_TASKS);
    // One place, so no second pop-up can open over the first.
    TaskPoolInit(&w->cardpool, 1);
    w->deckIndex = GetActiveDeckIndex();
    w->categoryFilter = 0;
    CreateDeckGridCards(w);
    w->thumbX = 72 << 8;
    w->thumbY = 40 << 8;
    w->scrollRowEnd = 4;
    w->rowCount = DECK_GRID_ROWS;
    w->handX = 116 << 8;
    w->handY = 51 << 8;
    RecountDeckCategories(w);
    w->topBarX = 120 << 8;
    w->topBarY = -8 << 8;
    w->bottomBarX = 164 << 8;
    w->bottomBarY = 160 << 8;
    w->bannerX = -128 << 8;
    w->removeLabelX = 95;
    w->removeLabelY = -2;
    w->addLabelX = 135;
    w->addLabelY = -2;
    w->barSlideTimer = w->bannerSlideTimer = 16;
    w->timer = 16;
    w->view = DECK_MENU_VIEW_DECK_GRID;
    w->previewCp = 0xFFFF;
    InitTextSlots(w->textSlots, DECK_NAME_SLOTS);
    InitTextSlots(w->textSlots2, DECK_NAME_SLOTS);
    InitTextSlots(w->textSlots3, DECK_NAME_SLOTS);
    InitTextSlots(w->textSlots4, DECK_CARD_NAME_SLOTS);
    InitTextSlots(w->textSlots5, DECK_DESCRIPTION_SLOTS);
    InitTextSlots(w->textSlots6, DECK_NAME_SLOTS);
    DeckMenuLoadSprites(w);
}

// Eight frames, each clearing 8 KiB of one layer's character memory.
u8 Deckmenu2_1(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    // The fade-in is requested again in each loading frame, and UpdateDeckMenuSlideIn waits for it
    // to end before anything moves.
    FadeStartIn(FADE_MODE_BLACK, 16);
    u8 k = w->step;
    // Two steps per layer, lower half first: k = 5 clears the second 8 KiB of layer 2.
    RequestDma3Clear(GetBgCharBase(k / 2) + 0x2000 * (k % 2), 0x2000);
    if (++w->step >= 8) {
        w->step = 0;
        SetTaskUpdate(task, UpdateDeckMenuLoadBgs);
    }
    return 1;
}

u8 UpdateDeckMenuLoadBgs(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    FadeStartIn(FADE_MODE_BLACK, 16);
    DeckMenuLoadBgStep(w, w->step);
    // Steps 0 to 11 load the layers; the count goes back to 0 because the next state uses it too.
    if (++w->step >= 12) {
        SetBgScroll(0, -88, -16);
        SetBgScroll(1, -88, -64);
        SetBgScroll(2, -88, -112);
        w->step = 0;
        SetTaskUpdate(task, UpdateDeckMenuLoadDeckInfo);
    }
    return 1;
}

static u8 UpdateDeckMenuLoadDeckInfo(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    FadeStartIn(FADE_MODE_BLACK, 16);
    // One step a frame spreads the drawing out. Cases 0 to 3 reach the increment below, while the
    // default case sets up the slide-in and returns with the step back at 0.
    switch (w->step) {
        case 0: DeckMenuLoadDeckPanels(); break;
        case 1:
            DrawDeckCategoryCounts(w);
            HighlightDeckTab(w, w->deckIndex);
            break;
        case 2:
            for (u8 d = 0; d < 3; d++) DrawDeckCardCount(d, GetDeck(d)->cardCount);
            break;
        case 3:
            for (u8 d = 0; d < 3; d++) DrawDeckCpCost(d, GetDeck(d)->cpCost, gGameState.progression.cp);
            DrawDeckEquipMarker(GetActiveDeckIndex());
            DrawCardTotals();
            break;
        default:
            w->thumbX = 72 << 8;
            w->thumbY = 40 << 8;
            // In the deck list the cursor row is the deck index, so the cursor starts on the
            // equipped deck.
            w->cursorRow = w->deckIndex;
            w->view = DECK_MENU_VIEW_DECK_SELECT;
            DeckMenuSetHandAnim(w, 2);
            LoadDeckNameGlyphs(w);
            w->handX = 116 << 8;
            w->handY = sDeckTabPointerY[w->deckIndex % 3] << 8;
            DeckMenuLoadBars(w, ASSET_DECK_TITLE_BANNER_TILES_BY_LANGUAGE);
            w->topBarY = -8 << 8;
            w->bottomBarY = 160 << 8;
            w->bannerX = -128 << 8;
            w->step = 0;
            w->timer = 16;
            SetTaskUpdate(task, UpdateDeckMenuSlideIn);
            return 1;
    }
    w->step++;
    return 1;
}

static u8 UpdateDeckMenuSlideIn(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    if (FadeIsActive()) return 1;
    // Two phases of 16 frames: step 0 moves the bars, step 1 the banner. The timer is passed on
    // before it is lowered, so ApproachValue sees 16 down to 1 and never 0.
    if (w->step == 0) {
        ApproachValue(&w->topBarY, 0, w->timer);
        ApproachValue(&w->bottomBarY, 152 << 8, w->timer);
        if (--w->timer == 0) {
            w->step = 1;
            w->timer = 16;
        }
        return 1;
    }
    ApproachValue(&w->bannerX, 0, w->timer);
    if (--w->timer > 0) return 1;
    // The bar and banner sprites are needed only while sliding; UpdateDeckMenuStartSlideOut loads
    // them again.
    DeckMenuReleaseBars(w);
    w->handVisible = 1;
    if (const void* map = DeckAsset(ASSET_DECK_REVIEW_GRID_MAP)) LoadBgMap(3, map, 2048);
    w->step = 0;
    SetTaskUpdate(task, UpdateDeckMenuDeckSelect);
    return 1;
}

// ---- Deck list ----

void DeckMenuEnterDeckSelect(DeckMenuWork* w, Task* task) {
    w->cursorCol = 0;
    w->cursorRow = w->deckIndex;
    w->timer = 1;
    // The old view must be saved before the next line overwrites it.
    w->prevView = w->view;
    w->view = DECK_MENU_VIEW_DECK_SELECT;
    DeckMenuSetHandAnim(w, DeckMenuHandAnimForView(w->view));
    SetTaskUpdate(task, UpdateDeckMenuDeckSelect);
}

static void DropHeldCard(DeckMenuWork* w) {
    // Picking a card up only marks its cell and moves nothing in the deck, so letting go needs no
    // undo.
    w->holding = 0;
    DeckMenuSetHandAnim(w, 0);
}

static void EquipShownDeck(DeckMenuWork* w) {
    // The index is set before the pop-up opens, because the equip notice reads the name of the
    // active deck.
    SetActiveDeckIndex(w->deckIndex);
    DrawDeckEquipMarker(w->deckIndex);
    OpenPopup(w, &gTaskDescDeckEquip);
    Play(SONG_SYS_DECKSET);
}

u8 UpdateDeckMenuDeckSelect(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    if (DeckMenuCommonFrame(w, task, 4, 1)) return 1;
    // Cursor moves use the repeating keys and buttons the fresh presses, so holding A does not
    // fire again. Most tests below compare the whole value, so combined keys do nothing.
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    if (rep == DPAD_LEFT) {
        // The grid lies to the left, so it is entered at its right column. Three list rows map
        // onto four grid rows: decks 0 and 1 keep their row and deck 2 goes to row 3.
        w->cursorCol = 2;
        w->cursorRow = w->deckIndex == 2 ? 3 : w->deckIndex;
        w->timer = 1;
        Play(SONG_SYS_CANSEL);
        SetTaskUpdate(task, UpdateDeckMenuEnterDeckGrid);
        return 1;
    }
    if ((rep == DPAD_DOWN && w->cursorRow <= 1) || (rep == DPAD_UP && w->cursorRow >= 1)) {
        // The condition lets the row move only within 0 to 2; the list does not wrap.
        w->cursorRow = s16(w->cursorRow + (rep == DPAD_DOWN ? 1 : -1));
        // This changes the deck on show, not the equipped one. The leave checks still look at the
        // equipped deck.
        w->deckIndex = u8(w->cursorRow);
        CreateDeckGridCards(w);
        RecountDeckCategories(w);
        DrawDeckCategoryCounts(w);
        Play(SONG_SYS_CLICK);
    } else if (trg == A_BUTTON) {
        w->prevView = w->view;
        Play(SONG_SYS_CANSEL);
        SetTaskUpdate(task, UpdateDeckMenuOpenCommands);
    } else if (trg == B_BUTTON) {
        // B slides back to the menu that opened this screen, START fades out to the map. Both need
        // the equipped deck to pass the same two checks.
        if (CheckDeckCpCost(w) && CheckDeckHasAttackCard(w)) {
            w->result = DECK_MENU_RESULT_RETURN_TO_MENU;
            Play(SONG_SYS_CLOSE);
            SetTaskUpdate(task, UpdateDeckMenuStartSlideOut);
        }
    } else if (trg == SELECT_BUTTON) {
        EquipShownDeck(w);
    } else if (trg == START_BUTTON) {
        DeckMenuTryLeave(w, task, 4);
    } else if (trg == R_BUTTON) {
        FreeKindList(w);
        Play(SONG_SYS_CANSEL);
        DeckMenuOpenAddMode(w, task);
    } else if (trg == L_BUTTON) {
        FreeKindList(w);
        Play(SONG_SYS_CANSEL);
        DeckMenuOpenRemoveMode(w, task);
    }
    HighlightDeckTab(w, w->deckIndex);
    DeckMenuMoveHandHalf(w, 116, sDeckTabPointerY[w->cursorRow % 3]);
    DeckMenuUpdatePools(w);
    return 1;
}

// ---- Deck grid ----

static u8 UpdateDeckMenuEnterDeckGrid(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    // The step keeps the names from being loaded again if the state lasts more than one update.
    // With the timer at 1, as the deck list and the filter leave it, one update is enough.
    if (w->step == 0) LoadDeckNameGlyphs(w);
    w->step = 1;
    MoveHandToCell(w);
    if (w->timer > 0) w->timer--;
    if (w->timer == 0) {
        w->step = 0;
        w->view = DECK_MENU_VIEW_DECK_GRID;
        DeckMenuSetHandAnim(w, 0);
        SetTaskUpdate(task, UpdateDeckMenuDeckGrid);
    }
    DeckMenuUpdatePools(w);
    return 1;
}

// The filter row starts on the current filter's tab; `blank` clears the
// numbers the grid showed for its cursor.
static void OpenFilter(DeckMenuWork* w, Task* task, u8 view, void (*blank)(DeckMenuWork*), TaskUpdateFunc update) {
    // The cursor column doubles as the filter number while the row is open, so it has to start on
    // the current filter.
    w->cursorCol = w->categoryFilter;
    w->timer = 1;
    Play(SONG_SYS_CLICKI04B);
    w->view = view;
    blank(w);
    SetTaskUpdate(task, update);
}

void DeckMenuOpenDeckFilter(DeckMenuWork* w, Task* task, u8 view) {
    OpenFilter(w, task, view, BlankCpCost, UpdateDeckMenuDeckFilter);
}

void DeckMenuOpenCollectionFilter(DeckMenuWork* w, Task* task, u8 view) {
    OpenFilter(w, task, view, BlankValueCounts, UpdateDeckMenuCollectionFilter);
}

void DeckMenuOpenFilterFromGrid(DeckMenuWork* w, Task* task, u8 view) {
    w->prevView = w->view;
    DeckMenuSetHandAnim(w, 0);
    DeckMenuOpenDeckFilter(w, task, view);
}

// Cursor moves of the deck grids; 1 when UP at the top of an unscrollable
// list asks for the filter row, 2 when RIGHT at column 2 asks for the list.
u8 DeckGridDirection(DeckMenuWork* w, u16 rep) {
    // Each comparison is exact, so diagonals move nothing. While a card is held neither edge
    // leaves the grid, so the player cannot walk off with it.
    if (rep == DPAD_RIGHT) {
        if (w->cursorCol < 2)
            w->cursorCol++;
        else if (!w->holding)
            return 2;
    } else if (rep == DPAD_LEFT) {
        if (w->cursorCol > 0) w->cursorCol--;
    } else if (rep == DPAD_UP) {
        // The cursor moves within the four visible rows first; only at row 0 is the list scrolled,
        // and only when it cannot scroll is the filter row asked for.
        if (w->cursorRow > 0) {
            w->cursorRow--;
            Play(SONG_SYS_CLICKI04B);
        } else if (!ScrollGridUp(w, 1) && !w->holding) {
            return 1;
        }
        w->timer = 1;
        return 0;
    } else if (rep == DPAD_DOWN) {
        // Row 3 is the last visible one, so a further DOWN scrolls the list and leaves the cursor
        // in place.
        if (w->cursorRow < 3) {
            w->cursorRow++;
            Play(SONG_SYS_CLICKI04B);
        } else {
            ScrollGridDown(w);
        }
        w->timer = 1;
        return 0;
    } else {
        return 0;
    }
    w->timer = 1;
    Play(SONG_SYS_CLICKI04B);
    return 0;
}

u8 UpdateDeckMenuDeckGrid(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    if (DeckMenuCommonFrame(w, task, 4, 1)) return 1;
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    if (rep & (DPAD_RIGHT | DPAD_LEFT | DPAD_UP | DPAD_DOWN)) {
        u8 ask = DeckGridDirection(w, rep);
        if (ask == 2) {
            Play(SONG_SYS_CLICK);
            DeckMenuEnterDeckSelect(w, task);
            return 1;
        }
        if (ask == 1) {
            DeckMenuOpenFilterFromGrid(w, task, DECK_MENU_VIEW_DECK_FILTER);
            return 1;
        }
    } else if (trg == A_BUTTON && w->categoryFilter == 0) {
        // The first A marks the cell under the cursor and the second tries the swap. If the swap
        // is refused the card stays held, so another cell can be chosen. With a filter active A
        // does nothing.
        if (!w->holding) {
            w->holding = 1;
            w->heldCol = w->cursorCol;
            w->heldRow = w->cursorRow;
            w->heldX = gDeckGridColumnX[w->heldCol] << 8;
            w->heldY = gDeckGridRowY[w->heldRow & 3] << 8;
            DeckMenuSetHandAnim(w, 4);
            Play(SONG_SYS_KETEI2);
        } else if (SwapHeldDeckCard(w)) {
            Play(SONG_SYS_KETEI2);
            DropHeldCard(w);
        } else {
            Play(SONG_SYS_BEEP);
        }
    } else if (trg == B_BUTTON) {
        // The first B lets go of a held card; without one, B returns to the deck list.
        if (w->holding) {
            Play(SONG_SYS_CLOSE);
            DropHeldCard(w);
        } else {
            Play(SONG_SYS_CLICK);
            DeckMenuEnterDeckSelect(w, task);
            return 1;
        }
    } else if (trg == START_BUTTON) {
        // A refused exit has opened its notice, and the rest of the frame runs as usual.
        if (DeckMenuTryLeave(w, task, 4)) return 1;
    } else if (trg == R_BUTTON) {
        FreeKindList(w);
        Play(SONG_SYS_CANSEL);
        DropHeldCard(w);
        DeckMenuOpenAddMode(w, task);
        return 1;
    } else if (trg == L_BUTTON) {
        Play(SONG_SYS_CANSEL);
        DropHeldCard(w);
        DeckMenuOpenRemoveMode(w, task);
        return 1;
    } else if (trg & SELECT_BUTTON) {
        // A shortcut to the filter row from any scroll position. The held card is dropped and the
        // list scrolled back to the top first, since the normal way with UP also works only there
        // and with nothing held.
        DropHeldCard(w);
        w->cursorRow = 0;
        ResetGridScroll(w);
        w->thumbX = 72 << 8;
        w->thumbY = 40 << 8;
        w->cursorCol = w->categoryFilter;
        Play(SONG_SYS_CLICKI04B);
        w->view = DECK_MENU_VIEW_DECK_FILTER;
        BlankCpCost(w);
        SetTaskUpdate(task, UpdateDeckMenuDeckFilter);
        return 1;
    }
    // The held card's marker stays on its row, or far above while scrolled away.
    if (w->holding) w->heldY = (u16(w->heldRow) < 4 ? gDeckGridRowY[w->heldRow] : -256) << 8;
    // Looked up after the moves and scrolling above, so it is the card now under the cursor; the
    // previous card and cell are kept beside it.
    w->prevCursorCard = w->cursorCard;
    w->cursorCard = FindGridCard(w, w->cursorCol, w->cursorRow);
    w->prevCursor[0] = u8(w->cursorCol);
    w->prevCursor[1] = u8(w->cursorRow);
    MoveHandToCell(w);
    if (w->timer > 0) w->timer--;
    DeckMenuUpdatePools(w);
    return 1;
}

// ---- Deck filter ----

u8 UpdateDeckMenuDeckFilter(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    if (DeckMenuCommonFrame(w, task, 4, 1)) return 1;
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    // This state serves both the deck grid and the remove mode; the view tells which one to return
    // to.
    bool fromRemove = w->view == DECK_MENU_VIEW_REMOVE_FILTER;
    if ((rep == DPAD_RIGHT && w->cursorCol < 4) || (rep == DPAD_LEFT && w->cursorCol > 0)) {
        w->cursorCol = s16(w->cursorCol + (rep == DPAD_RIGHT ? 1 : -1));
        w->timer = 1;
        Play(SONG_SYS_CLICK);
        // The filter takes effect as the cursor moves, with no confirmation, and the grid is
        // rebuilt for it at once.
        w->categoryFilter = u8(w->cursorCol);
        DrawDeckFilterTab(w->categoryFilter);
        CreateDeckGridCards(w);
    } else if (trg == B_BUTTON || rep == DPAD_DOWN) {
        // Rebuilt lists are entered at their top left card. categoryFilter is left alone, so the
        // chosen filter stays in force in the grid.
        w->cursorCol = 0;
        w->cursorRow = 0;
        w->timer = 1;
        Play(SONG_SYS_CLICKI04B);
        w->thumbX = 72 << 8;
        w->thumbY = 40 << 8;
        w->scrollRowEnd = 4;
        // The remove grid is entered directly, while the deck grid goes through its short entry
        // state.
        if (fromRemove) {
            w->view = DECK_MENU_VIEW_REMOVE_GRID;
            ShowDeckCardPreview(w);
            SetTaskUpdate(task, UpdateDeckMenuRemoveGrid);
        } else {
            w->view = DECK_MENU_VIEW_DECK_GRID;
            SetTaskUpdate(task, UpdateDeckMenuEnterDeckGrid);
        }
        return 1;
    } else if (trg == START_BUTTON) {
        if (DeckMenuTryLeave(w, task, 16)) return 1;
    } else if (trg == R_BUTTON) {
        FreeKindList(w);
        Play(SONG_SYS_CANSEL);
        DeckMenuOpenAddMode(w, task);
        return 1;
    } else if (trg == L_BUTTON && !fromRemove) {
        Play(SONG_SYS_CANSEL);
        DeckMenuOpenRemoveMode(w, task);
        return 1;
    }
    DeckMenuMoveHandHalf(w, sDeckFilterTabX[w->cursorCol % 5], 30);
    DeckMenuUpdatePools(w);
    return 1;
}

// ---- Command menu ----

static u8 UpdateDeckMenuOpenCommands(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    DeckMenuLoadCommands(w);
    DeckMenuSetCursorFrame(w, 1);
    w->view = DECK_MENU_VIEW_COMMANDS;
    // The menu opens on command 0, equip, each time.
    w->commandCursor = 0;
    SetTaskUpdate(task, UpdateDeckMenuCommands);
    return 1;
}

static s16 CommandHandX() {
    switch (gLanguage) {
        case LANGUAGE_FRENCH:
        case LANGUAGE_ITALIAN: return 98;
        case LANGUAGE_GERMAN:
        case LANGUAGE_SPANISH: return 94;
        default: return 102;
    }
}

static u8 UpdateDeckMenuCommands(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    // DeckMenuCommonFrame is not used in this state, so the pop-up has to be tested here; an open
    // one closes the command menu.
    if (w->popupActive) {
        w->view = DECK_MENU_VIEW_DECK_SELECT;
        DeckMenuSetHandAnim(w, 2);
        SetTaskUpdate(task, UpdateDeckMenuCloseCommands);
        DeckMenuUpdatePools(w);
        return 1;
    }
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    if (rep == DPAD_DOWN || rep == DPAD_UP) {
        // Wraps both ways: from 5 down gives 6 % 6 = 0, from 0 up gives 5 % 6 = 5. Adding 5
        // instead of subtracting 1 avoids a negative remainder.
        w->commandCursor = u8(rep == DPAD_DOWN ? (w->commandCursor + 1) % 6 : (w->commandCursor + 5) % 6);
        w->timer = 1;
        Play(SONG_SYS_CLICK);
    } else if (trg == A_BUTTON) {
        switch (w->commandCursor) {
            case 0:
                // The notice is now open; the command menu closes behind it, and the deck list
                // then waits until it is dismissed.
                EquipShownDeck(w);
                SetTaskUpdate(task, UpdateDeckMenuCloseCommands);
                break;
            case 1:
                Play(SONG_SYS_KETTEI);
                // The keyboard takes over the screen, so the grid cards end and the command
                // graphics are released here; this way does not pass through
                // UpdateDeckMenuCloseCommands.
                EndAllGridCards(w);
                w->step = 0;
                LoadDeckNameGlyphs(w);
                FadeStartIn(FADE_MODE_BLACK, 16);
                DeckMenuReleaseCommands(w);
                SetTaskUpdate(task, UpdateDeckMenuOpenKeyboard);
                return 1;
            case 2:
                Play(SONG_SYS_KETTEI);
                w->view = DECK_MENU_VIEW_CLEAR_PROMPT;
                OpenPopup(w, &gTaskDescDeckClear);
                // The question starts on No, so pressing A straight away leaves the deck
                // untouched.
                w->promptChoice = 1;
                SetTaskUpdate(task, UpdateDeckMenuClearPrompt);
                return 1;
            case 3:
                Play(SONG_SYS_KETTEI);
                DeckMenuOpenAddMode(w, task);
                return 1;
            case 4:
                Play(SONG_SYS_KETTEI);
                DeckMenuOpenRemoveMode(w, task);
                return 1;
            default:
                Play(SONG_SYS_KETTEI);
                DeckMenuOpenDeleteMode(w, task);
                return 1;
        }
    } else if (trg == START_BUTTON) {
        // Only files the request. The deck list state runs next, and its DeckMenuCommonFrame
        // checks the deck and either fades out or shows the notice.
        w->exitRequested = 1;
        w->result = DECK_MENU_RESULT_RETURN_TO_MAP;
        w->timer = 1;
        Play(SONG_SYS_CLOSE);
        SetTaskUpdate(task, UpdateDeckMenuCloseCommands);
    } else if (trg == B_BUTTON) {
        w->timer = 1;
        w->view = DECK_MENU_VIEW_DECK_SELECT;
        DeckMenuSetHandAnim(w, 2);
        Play(SONG_SYS_CLOSE);
        SetTaskUpdate(task, UpdateDeckMenuCloseCommands);
    }
    DeckMenuMoveHandHalf(w, CommandHandX(), sDeckCommandY[w->commandCursor % 6]);
    DeckMenuUpdatePools(w);
    return 1;
}

static u8 UpdateDeckMenuCloseCommands(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    // Runs for a single update: it releases the command graphics, restores the cursor frame and
    // hands over to the deck list.
    DeckMenuReleaseCommands(w);
    DeckMenuSetCursorFrame(w, 0);
    w->view = DECK_MENU_VIEW_DECK_SELECT;
    w->timer = 4;
    SetTaskUpdate(task, UpdateDeckMenuDeckSelect);
    DeckMenuUpdatePools(w);
    return 1;
}

static void BackToCommands(DeckMenuWork* w, Task* task) {
    w->view = DECK_MENU_VIEW_COMMANDS;
    DeckMenuSetHandAnim(w, 2);
    SetTaskUpdate(task, UpdateDeckMenuCommands);
}

static u8 UpdateDeckMenuClearPrompt(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    // The dialog closes itself on A or B, while this state reads the same press to learn the
    // answer, so the two must accept the same keys.
    u16 trg = GetKeysPressed();
    if (trg == DPAD_LEFT || trg == DPAD_RIGHT) {
        w->promptChoice = trg == DPAD_LEFT ? 0 : 1;
        w->timer = 1;
        Play(SONG_SYS_CLICK);
    } else if (trg == A_BUTTON && w->promptChoice == 1) {
        Play(SONG_SYS_CANSEL);
        BackToCommands(w, task);
    } else if (trg == A_BUTTON) {
        Play(SONG_SYS_KETTEI);
        // Clears the deck on show, which need not be the equipped one.
        Deck* d = GetDeck(w->deckIndex);
        u16 bit = u16(CARD_FLAG_IN_DECK_1 << w->deckIndex);
        for (u16& slot : d->cards) {
            if (slot == DECK_SLOT_HOLE) continue;
            // Entries holding the empty-slot marker are skipped, since clearing a bit could turn
            // the marker into another value. The slot still becomes a hole.
            if (slot < CARD_COLLECTION_SIZE && gCardCollection[slot] != CARD_ID_EMPTY_SLOT)
                gCardCollection[slot] &= u16(~bit);
            slot = DECK_SLOT_HOLE;
        }
        d->cpCost = 0;
        d->cardCount = 0;
        // Everything drawn from the deck's contents is refreshed: its panel, the totals and the
        // category counts. The grid cards end because no card is left to show.
        DrawDeckInfo(w, w->deckIndex);
        DrawCardTotals();
        RecountDeckCategories(w);
        DrawDeckCategoryCounts(w);
        EndAllGridCards(w);
        BackToCommands(w, task);
    } else if (trg == B_BUTTON) {
        Play(SONG_SYS_CANSEL);
        BackToCommands(w, task);
    } else {
        DeckMenuMoveHandHalf(w, sDeckPromptChoiceX[w->promptChoice & 1], PROMPT_CHOICE_Y);
    }
    DeckMenuUpdatePools(w);
    return 1;
}

// ---- Leaving ----

static u8 UpdateDeckMenuStartSlideOut(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    // Loads the sprites that the slide-in released and puts them at its end positions, so the way
    // out starts from the picture the way in finished with.
    DeckMenuLoadBars(w, ASSET_DECK_TITLE_BANNER_TILES_BY_LANGUAGE);
    if (const void* map = DeckAsset(ASSET_DECK_MENU_MAP)) LoadBgMap(3, map, 2048);
    w->topBarX = 120 << 8;
    w->topBarY = 0;
    w->bottomBarX = 164 << 8;
    w->bottomBarY = 152 << 8;
    w->bannerX = 0;
    w->barSlideTimer = w->bannerSlideTimer = 16;
    w->handVisible = 0;
    SetTaskUpdate(task, UpdateDeckMenuSlideOut);
    DeckMenuUpdatePools(w);
    return 1;
}

u8 UpdateDeckMenuSlideOut(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    // Reverses the slide-in: the banner leaves in 16 frames, then the bars in 16 more, then a
    // short fade.
    if (w->bannerSlideTimer > 0) {
        ApproachValue(&w->bannerX, -128 << 8, w->bannerSlideTimer--);
    } else if (w->barSlideTimer > 0) {
        ApproachValue(&w->topBarY, -8 << 8, w->barSlideTimer);
        // Both bars must see the same remaining count, so the timer is lowered in the second call
        // only.
        ApproachValue(&w->bottomBarY, 160 << 8, w->barSlideTimer--);
    } else {
        FadeStartOut(FADE_MODE_BLACK, 4);
        SetTaskUpdate(task, UpdateDeckMenuFadeOut);
    }
    DeckMenuUpdatePools(w);
    return 1;
}

u8 UpdateDeckMenuFadeOut(void* work, Task*) {
    DeckMenuWork* w = W(work);
    // Keys are no longer read here, but the cards keep running until the fade is over. Returning 0
    // then ends the task and leads to DeckMenuDestroy.
    DeckMenuUpdatePools(w);
    return FadeIsActive() ? 1 : 0;
}

static void DeckMenuDestroy(void* work) {
    DeckMenuWork* w = W(work);
    PortClearBgTextTiles();
    // The cards end before their pool is destroyed below. A dialog still open lowers popupActive
    // when it goes, so both pools must be destroyed while this work still exists.
    EndAllGridCards(w);
    FreeDeckNameGlyphs(w);
    FreeTextSlots(w->textSlots6, DECK_NAME_SLOTS);
    ReleaseObjTiles(w->tiles11);
    ReleaseObjGfx(&w->tiles13, &w->palette7);
    w->tiles11 = w->tiles13 = nullptr;
    w->palette7 = nullptr;
    DeckMenuReleaseSprites(w);
    TaskPoolDestroy(&w->taskpool);
    TaskPoolDestroy(&w->cardpool);
    FreeKindList(w);
    // The creator may pass no result byte; if it does, it gets the value stored by whichever exit
    // was taken.
    if (w->resultOut) *w->resultOut.get() = w->result;
}

// Deckmenu2_1 is only the first update function; SetTaskUpdate replaces it as the states change.
const TaskDesc gTaskDescDeckmenu2 = {"Deckmenu2", Deckmenu2_0,     Deckmenu2_1,
                                     Deckmenu2_2, DeckMenuDestroy, sizeof(DeckMenuWork)};
