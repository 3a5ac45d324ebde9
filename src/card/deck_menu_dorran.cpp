// The second character's deck menu: the deck editor's screen, view only. The
// equipped deck's cards are packed three to a row and can be scrolled
// through with a preview; B or START leaves.
#include <cstring>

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

// Runs a view-only deck screen as one task whose update function is swapped from phase to phase:
// load backgrounds, load deck info, slide the bars in, enter the grid, browse, then slide out on B
// or fade out on START. The phases share one DeckMenuWork, and each leaves the step, timer and
// positions that the next one starts from. Cards are placed once at start, and scrolling changes
// their row numbers rather than moving a background. The chosen result stays in the work until the
// task is destroyed, which is when the caller gets it.
static u8 UpdateDorranDeckMenuLoadBgs(void* work, Task* task);
static u8 UpdateDorranDeckMenuLoadDeckInfo(void* work, Task* task);
static u8 UpdateDorranDeckMenuSlideIn(void* work, Task* task);
static u8 UpdateDorranDeckMenuEnterDeckGrid(void* work, Task* task);
static u8 UpdateDorranDeckMenuDeckGrid(void* work, Task* task);
static u8 UpdateDorranDeckMenuStartSlideOut(void* work, Task* task);

#define DORRAN_CARD_TASKS 99

static DeckMenuWork* W(void* work) { return static_cast<DeckMenuWork*>(work); }
static void Play(u16 song) { m4aSongNumStart(song); }

// Packs the deck by counting only the cards placed, so empty slots leave no holes. With slots 0,
// 2, 5 and 6 filled, n runs 0 to 3 and the cards land at columns 0, 1, 2 of row 0 and column 0 of
// row 1. The slot pointer passed along still names the original slot.
static void CreateDorranCards(DeckMenuWork* w) {
    Deck* d = GetDeck(w->deckIndex);
    u16 n = 0;
    for (u16 i = 0; i < DECK_CARD_CAPACITY; i++) {
        u16 id = DeckSlotCardId(d->cards[i]);
        if (id == CARD_ID_NONE) continue;
        CreateDeckCard(w, id, s16(n % 3), s16(n / 3), DECK_CARD2_PANEL_DECK, &d->cards[i]);
        n++;
    }
}

static void DorranDeckMenuInit(void* work, const void* arg) {
    DeckMenuWork* w = W(work);
    memset(w, 0, sizeof *w);
    PortClearBgTextTiles();
    // The argument is the address of the caller's result byte, which must outlive this task
    // because it is written in the destroy step.
    w->resultOut = static_cast<u8*>(const_cast<void*>(arg));
    SetBgMode0();
    SetBackdropColor(0, 0, 0);
    static const u8 sScreenBlocks[4] = {31, 29, 28, 30};
    for (s32 bg = 0; bg < 4; bg++) {
        SetupBg(bg, 0, sScreenBlocks[bg], 0);
        RequestDma3Clear(GetBgCharBase(bg), 0x4000);
    }
    for (s32 bg = 0; bg < 3; bg++) SetBgPriority(bg, u16(bg));
    FadeStartIn(FADE_MODE_BLACK, 16);
    ListPoolInit(&w->pool);
    TaskPoolInit(&w->taskpool, DORRAN_CARD_TASKS);
    TaskPoolInit(&w->cardpool, 1);
    w->deckIndex = GetActiveDeckIndex();
    // Reads w->deckIndex and fills w->pool, so both must be set up before this call.
    CreateDorranCards(w);
    // Positions are fixed point with 8 fraction bits: 72 << 8 is stored and the draw code shifts
    // it back to pixel 72.
    w->thumbX = 72 << 8;
    w->thumbY = 40 << 8;
    // One past the last visible row: the window starts on rows 0 to 3, and scrolling down ends
    // when this reaches DECK_GRID_ROWS.
    w->scrollRowEnd = 4;
    w->rowCount = DECK_GRID_ROWS;
    w->handX = 116 << 8;
    w->handY = 56 << 8;
    w->handVisible = 0;
    w->timer = 4;
    w->deckAttackCount = CountActiveDeckCardsOfCategory(CARD_CATEGORY_ATTACK);
    w->deckMagicCount = CountActiveDeckCardsOfCategory(CARD_CATEGORY_MAGIC);
    w->deckItemCount = CountActiveDeckCardsOfCategory(CARD_CATEGORY_ITEM);
    w->deckEnemyCount = CountActiveDeckCardsOfCategory(CARD_CATEGORY_ENEMY);
    // The bars begin away from their resting places: the slide-in takes the top bar from -8 to 0,
    // the bottom bar from 160 to 152 and the banner from -128 to 0.
    w->topBarX = 120 << 8;
    w->topBarY = -8 << 8;
    w->bottomBarX = 164 << 8;
    w->bottomBarY = 160 << 8;
    w->bannerX = -128 << 8;
    DeckMenuLoadBars(w, ASSET_DORRAN_DECK_TITLE_BANNER_TILES_BY_LANGUAGE);
    w->descriptionX = 94;
    w->descriptionY = 126;
    InitTextSlots(w->textSlots, DECK_NAME_SLOTS);
    InitTextSlots(w->textSlots2, DECK_NAME_SLOTS);
    InitTextSlots(w->textSlots3, DECK_NAME_SLOTS);
    InitTextSlots(w->textSlots4, DECK_CARD_NAME_SLOTS);
    InitTextSlots(w->textSlots5, DORRAN_DESCRIPTION_SLOTS);
    w->previewShown = 0;
    w->view = DECK_MENU_VIEW_DECK_GRID;
    DeckMenuLoadSprites(w);
}

static u8 UpdateDorranDeckMenuLoadBgs(void*, Task* task) {
    u8* bg3 = GetBgCharBase(3);
    if (const void* t = DeckAsset(ASSET_DECK_MENU_TILES)) RequestDma3Copy(t, bg3, 0x5400);
    static const AssetId sText[5] = {ASSET_DECK_MENU_TEXT_TILES, ASSET_DECK_MENU_TEXT_FRENCH_TILES,
                                     ASSET_DECK_MENU_TEXT_GERMAN_TILES, ASSET_DECK_MENU_TEXT_ITALIAN_TILES,
                                     ASSET_DECK_MENU_TEXT_SPANISH_TILES};
    // The base sheet fills 0x5400 bytes and the translated text replaces its tail, 0x3800 + 0x1C00
    // = 0x5400, so it must be copied second. Language 0 keeps the tail that came with the sheet.
    if (gLanguage >= 1 && gLanguage <= 4)
        if (const void* t = DeckAsset(sText[gLanguage])) RequestDma3Copy(t, bg3 + 0x3800, 0x1C00);
    if (const void* p = DeckAsset(ASSET_DECK_MENU_PALETTES)) LoadPalette(p, PlttBase(), 15 * 32);
    if (const void* m = DeckAsset(ASSET_DORRAN_DECK_MENU_MAP)) LoadBgMap(3, m, 2048);
    if (const void* m = DeckAsset(ASSET_DEFAULT_BG_MAP))
        for (s32 bg = 0; bg < 3; bg++) LoadBgMap(bg, m, 2048);
    SetBgScroll(0, -88, -108);
    SetBgScroll(1, -88, -16);
    SetTaskUpdate(task, UpdateDorranDeckMenuLoadDeckInfo);
    return 1;
}

static u8 UpdateDorranDeckMenuLoadDeckInfo(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    if (const void* p = DeckAsset(ASSET_DECK_TAB_HIGHLIGHT_PALETTE)) LoadPalette(p, PlttBase() + 16 * 8, 32);
    if (const u8* t = static_cast<const u8*>(DeckAssetByLanguage(ASSET_DORRAN_DECK_EQUIP_MARKER_TILES_BY_LANGUAGE)))
        RequestDma3Copy(t + 32, GetBgCharBase(1) + 0x2D80, 480);
    if (const void* m = DeckAsset(ASSET_DECK_DESCRIPTION_WINDOW_MAP)) LoadBgMap(0, m, 2048);
    // 384 bytes are six map rows of 32 two-byte entries; the rows below keep the default map
    // loaded in the previous phase.
    if (const void* m = DeckAsset(ASSET_DORRAN_DECK_PANEL_MAP)) LoadBgMap(1, m, 384);
    // Plain digits here, also for 0.
    const u16 counts[4] = {w->deckAttackCount, w->deckMagicCount, w->deckItemCount, w->deckEnemyCount};
    const u8* digits = static_cast<const u8*>(DeckAsset(ASSET_DECK_CATEGORY_DIGIT_TILES));
    // Digit d sits one tile into the strip, at tile d + 1, so a count of 27 copies tiles 3 and 8.
    // Hundreds are dropped, and without the strip nothing is copied.
    for (u8 c = 0; c < 4 && digits; c++) {
        PortCopyDeckCategoryDigit(digits + 32 * (counts[c] / 10 % 10 + 1), GetBgCharBase(3) + 864 + 64 * c);
        PortCopyDeckCategoryDigit(digits + 32 * (counts[c] % 10 + 1), GetBgCharBase(3) + 864 + 64 * c + 32);
    }
    DrawDeckCardCount(0, GetDeck(0)->cardCount);
    DrawCardTotals();
    w->thumbX = 72 << 8;
    w->thumbY = 40 << 8;
    w->cursorRow = w->deckIndex;
    w->view = DECK_MENU_VIEW_DECK_SELECT;
    LoadDeckNameGlyphs(w);
    w->step = 0;
    w->timer = 16;
    SetTaskUpdate(task, UpdateDorranDeckMenuSlideIn);
    return 1;
}

// Two moves of 16 frames each, first both bars and then the banner. The timer is lowered after
// use, so ApproachValue gets 16 down to 1. Nothing moves during the fade, which would otherwise
// use up the slide unseen.
static u8 UpdateDorranDeckMenuSlideIn(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    if (FadeIsActive()) {
        DeckMenuUpdatePools(w);
        return 1;
    }
    if (w->step == 0) {
        ApproachValue(&w->topBarY, 0, w->timer);
        ApproachValue(&w->bottomBarY, 152 << 8, w->timer);
        if (--w->timer == 0) {
            w->step = 1;
            w->timer = 16;
        }
    } else {
        ApproachValue(&w->bannerX, 0, w->timer);
        if (--w->timer == 0) {
            // The grid map replaces the menu map and the bars give up their tiles here, which is
            // why leaving with B has to load both again.
            if (const void* m = DeckAsset(ASSET_DECK_REVIEW_GRID_MAP)) LoadBgMap(3, m, 2048);
            DeckMenuReleaseBars(w);
            w->step = 0;
            SetTaskUpdate(task, UpdateDorranDeckMenuEnterDeckGrid);
        }
    }
    DeckMenuUpdatePools(w);
    return 1;
}

static void ShowDorranDeckCardPreview(DeckMenuWork* w) {
    DeckCard2Work* card = FindGridCard(w, w->cursorCol, w->cursorRow);
    ReleaseCardPreview(w);
    // On an empty cell the release above has already cleared previewShown, so only the cost is
    // left to reset.
    if (!card || card->args.cardId == CARD_ID_NONE) {
        DrawCpCost(0);
        return;
    }
    u16 id = card->args.cardId;
    const CardDef* def = GetCardDef(id);
    LoadCardPreview(w, id, def && def->category != CARD_CATEGORY_ENEMY, DORRAN_DESCRIPTION_SLOTS);
    w->previewCp = def ? def->cpCost : 0;
    DrawCpCost(w->previewCp);
}

// Turns the cursor cell into a fixed-point position. The row is the one on screen, not the row
// within the deck; the modulo and mask keep the lookups within three columns and four rows.
static void HandTarget(const DeckMenuWork* w, s32* x, s32* y) {
    *x = gDeckGridColumnX[w->cursorCol % 3] << 8;
    *y = gDeckGridRowY[w->cursorRow & 3] << 8;
}

static u8 UpdateDorranDeckMenuEnterDeckGrid(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    w->cursorCol = 0;
    w->cursorRow = 0;
    HandTarget(w, &w->handX, &w->handY);
    w->view = DECK_MENU_VIEW_DECK_GRID;
    DeckMenuSetHandAnim(w, 0);
    ShowDorranDeckCardPreview(w);
    w->handVisible = 1;
    SetTaskUpdate(task, UpdateDorranDeckMenuDeckGrid);
    DeckMenuUpdatePools(w);
    return 1;
}

// Shifts all cards by delta and releases the graphics of those outside rows 0 to 3. The unsigned
// cast lets one comparison catch both sides, since row -1 becomes 65535.
static void MoveDorranRows(DeckMenuWork* w, s16 delta) {
    for (auto* c = static_cast<DeckCard2Work*>(ListPoolFirst(&w->pool)); c;
         c = static_cast<DeckCard2Work*>(ListPoolNext(&c->node))) {
        c->args.row = s16(c->args.row + delta);
        if (u16(c->args.row) > 3) DeckCard2ReleaseGfx(c);
    }
}

static void ScrollDorranGridUp(DeckMenuWork* w) {
    auto* first = static_cast<DeckCard2Work*>(ListPoolFirst(&w->pool));
    if (!first) {
        w->thumbY = w->thumbY - (3 << 8) < (40 << 8) ? 40 << 8 : w->thumbY - (3 << 8);
        return;
    }
    // The list's first card tells how far the grid has scrolled: at row 0 it is at the top, while
    // after two steps down it stands at row -2.
    if (first->args.row == 0) return;
    MoveDorranRows(w, 1);
    Play(SONG_SYS_CLICKI04B);
    w->scrollRowEnd--;
    // The thumb moves 3 pixels per row and is held at 40 or below on the screen; from 42 it goes
    // to 40, not 39.
    w->thumbY = w->thumbY - (3 << 8) < (40 << 8) ? 40 << 8 : w->thumbY - (3 << 8);
}

// The limit is the size of the grid and not the number of cards, so a small deck can be scrolled
// on to empty rows.
static void ScrollDorranGridDown(DeckMenuWork* w) {
    if (w->scrollRowEnd >= DECK_GRID_ROWS) return;
    MoveDorranRows(w, -1);
    Play(SONG_SYS_CLICKI04B);
    w->scrollRowEnd++;
    w->thumbY = w->thumbY + (3 << 8) > (124 << 8) ? 124 << 8 : w->thumbY + (3 << 8);
}

static u8 UpdateDorranDeckMenuDeckGrid(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    DeckMenuAnimate(w);
    if (FadeIsActive()) {
        DeckMenuUpdatePools(w);
        return 1;
    }
    // The keys are compared as a whole value, so two keys reported together match no branch.
    u16 rep = GetKeysRepeat();
    if (rep == B_BUTTON) {
        w->result = DECK_MENU_RESULT_RETURN_TO_MENU;
        Play(SONG_SYS_CANSEL);
        SetTaskUpdate(task, UpdateDorranDeckMenuStartSlideOut);
        return 1;
    }
    if (rep == START_BUTTON) {
        w->result = DECK_MENU_RESULT_RETURN_TO_MAP;
        Play(SONG_SYS_CANSEL);
        FadeStartOut(FADE_MODE_BLACK, 4);
        SetTaskUpdate(task, UpdateDeckMenuFadeOut);
        return 1;
    }
    bool moved = true;
    if (rep == DPAD_RIGHT) {
        if (w->cursorCol < 2) w->cursorCol++;
    } else if (rep == DPAD_LEFT) {
        if (w->cursorCol > 0) w->cursorCol--;
    } else if (rep == DPAD_UP) {
        if (w->cursorRow > 0)
            w->cursorRow--;
        else
            ScrollDorranGridUp(w);
    } else if (rep == DPAD_DOWN) {
        if (w->cursorRow < 3)
            w->cursorRow++;
        else
            ScrollDorranGridDown(w);
    } else {
        moved = false;
    }
    // Scrolling leaves the cursor cell as it is but puts another card under it, so the preview is
    // reloaded for any direction key, not just when the cursor changes. The timer restarts the
    // hand's glide over 4 frames.
    if (moved) {
        w->timer = 4;
        Play(SONG_SYS_CLICKI04B);
        ShowDorranDeckCardPreview(w);
    }
    // Must come before the next assignment, which overwrites last frame's card.
    w->prevCursorCard = w->cursorCard;
    w->cursorCard = FindGridCard(w, w->cursorCol, w->cursorRow);
    w->prevCursor[0] = u8(w->cursorCol);
    w->prevCursor[1] = u8(w->cursorRow);
    s32 x, y;
    HandTarget(w, &x, &y);
    ApproachValue(&w->handX, x, w->timer);
    ApproachValue(&w->handY, y, w->timer);
    if (w->timer > 1) w->timer--;
    DeckMenuUpdatePools(w);
    return 1;
}

// Rebuilds the picture that the slide-in ended with, bars at rest over the menu map, and sets
// 16-frame timers before handing over to the shared slide-out.
static u8 UpdateDorranDeckMenuStartSlideOut(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    DeckMenuLoadBars(w, ASSET_DORRAN_DECK_TITLE_BANNER_TILES_BY_LANGUAGE);
    if (const void* m = DeckAsset(ASSET_DORRAN_DECK_MENU_MAP)) LoadBgMap(3, m, 2048);
    w->topBarY = 0;
    w->bottomBarY = 152 << 8;
    w->bannerX = 0;
    w->barSlideTimer = w->bannerSlideTimer = 16;
    w->handVisible = 0;
    SetTaskUpdate(task, UpdateDeckMenuSlideOut);
    DeckMenuUpdatePools(w);
    return 1;
}

static void DorranDeckMenuDestroy(void* work) {
    DeckMenuWork* w = W(work);
    PortClearBgTextTiles();
    EndAllGridCards(w);
    FreeDeckNameGlyphs(w);
    DeckMenuReleaseSprites(w);
    TaskPoolDestroy(&w->taskpool);
    TaskPoolDestroy(&w->cardpool);
    // Mode_Deck_1 polls this byte, so writing it only here keeps the mode running until the
    // leaving animation is over.
    if (w->resultOut) *w->resultOut.get() = w->result;
}

// The update entry is only the first phase; later ones are installed with SetTaskUpdate.
const TaskDesc gTaskDescDeckmenu2Dorran = {"Deckmenu2",        DorranDeckMenuInit,    UpdateDorranDeckMenuLoadBgs,
                                           DorranDeckMenuDraw, DorranDeckMenuDestroy, sizeof(DeckMenuWork)};
