// The deck-name keyboard: two pages of keys, an END key that stores the name
// and a row of page tabs; at most 8 characters.
#include <cstring>

#include "card/deck_menu.h"
#include "engine.h"
#include "engine_math.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/port.h"
#include "system_songs.h"

// Runs the name-entry screen as task states that hand over to each other through SetTaskUpdate.
// The open state loads graphics one step per call and copies the deck's name into nameBuffer; the
// key state edits that buffer; the tab state switches pages or goes back to the keys. Pressing A
// on END writes the buffer back to the deck and leads to the close state, which frees the name's
// slots, tiles and palette and returns to the deck grid. keyboardPage, keyCol, keyRow and onEndKey
// together describe the selection and must stay consistent.
static u8 UpdateDeckMenuCloseKeyboard(void* work, Task* task);

#define KEYBOARD_PAGE_LETTERS 2
#define KEYBOARD_PAGE_SYMBOLS 3
// Stored in keyCol while END is selected. The last row of each page stops at column 9 or 1, so the
// value can't be mistaken for a character there.
#define END_KEY_COL 14
#define LANGUAGE_GERMAN 2
#define LANGUAGE_ITALIAN 3

// Cells past a row's lastKey are zero, and a zero code put in the name would end it, so cursor
// moves must stay within lastKey.
struct KeyboardPage {
    u8 rows;
    u8 lastKey[8];   // last column of each row
    u8 keys[8][15];  // character codes
    s16 keyX[15];
    s16 keyY[8];
};

static constexpr KeyboardPage sLetters = {
    8,
    {14, 10, 14, 10, 14, 9, 14, 9},
    {
        {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F},
        {0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A},
        {0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F},
        {0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A},
        {0xA1, 0xBF, 0xC0, 0xC1, 0xC2, 0xC4, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD1},
        {0xD2, 0xD3, 0xD4, 0xD6, 0xD9, 0xDA, 0xDB, 0xDC, 0xDF, 0x20},
        {0xE0, 0xE1, 0xE2, 0xE4, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF1, 0xF2, 0xF3},
        {0xF4, 0xF5, 0xF9, 0xFA, 0xFB, 0xFC, 0xB0, 0x96, 0x93, 0x94},
    },
    {5, 19, 33, 47, 60, 83, 97, 111, 126, 140, 163, 177, 191, 205, 219},
    {33, 47, 61, 76, 92, 110, 128, 143},
};

static constexpr KeyboardPage sSymbols = {
    7,
    {14, 5, 14, 14, 2, 14, 1},
    {
        {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x2A, 0x86, 0x87, 0x83, 0xA7},
        {0x2B, 0x2D, 0xB1, 0xD7, 0x3D, 0x25},
        {0x3F, 0x21, 0xB7, 0x3A, 0x5F, 0x2F, 0x7E, 0x07, 0x08, 0x09, 0x23, 0x26, 0x06, 0x97, 0x7C},
        {0x0E, 0x16, 0x0F, 0x17, 0x10, 0x11, 0x14, 0x15, 0x13, 0x12, 0x0A, 0x0B, 0x0C, 0x0D, 0x3B},
        {0x2E, 0x2C, 0x84},
        {0x7B, 0x7D, 0x5B, 0x5D, 0xA6, 0x01, 0x02, 0x03, 0x04, 0x85, 0x28, 0x29, 0x3C, 0x3E, 0x20},
        {0x91, 0x92},
        {},
    },
    {4, 18, 32, 46, 60, 83, 97, 109, 123, 137, 164, 177, 191, 205, 219},
    {40, 56, 70, 86, 102, 118, 134, 0},
};

static const s16 gKeyboardPageTabXEu[2] = {1, 15};

static DeckMenuWork* W(void* work) { return static_cast<DeckMenuWork*>(work); }
static void Play(u16 song) { m4aSongNumStart(song); }
static const KeyboardPage& Page(const DeckMenuWork* w) {
    return w->keyboardPage == KEYBOARD_PAGE_SYMBOLS ? sSymbols : sLetters;
}
static s16 LastRow(const DeckMenuWork* w) { return s16(Page(w).rows - 1); }
// The modulo keeps a row from the taller page inside this one: row 7 on the symbols reads row 0.
static s16 LastKey(const DeckMenuWork* w, s16 row) { return Page(w).lastKey[row % Page(w).rows]; }

static s16 EndKeyX() {
    if (gLanguage == LANGUAGE_GERMAN) return 200;
    if (gLanguage == LANGUAGE_ITALIAN) return 209;
    return 211;
}

// Gives the cursor's destination in 8.8 fixed point: column 0, row 0 of the letters is x = 5 << 8
// = 1280, y = 33 << 8 = 8448. END isn't in the key tables and has the same place on both pages.
static void KeyTarget(const DeckMenuWork* w, s32* x, s32* y) {
    if (w->onEndKey) {
        *x = EndKeyX() << 8;
        *y = 140 << 8;
        return;
    }
    const KeyboardPage& p = Page(w);
    *x = p.keyX[w->keyCol % 15] << 8;
    *y = p.keyY[w->keyRow % p.rows] << 8;
}

// Takes the row from the current page, 7 on letters and 6 on symbols, so keyboardPage must be set
// first. The sprite's position is left to KeyTarget's callers.
static void SetOnEnd(DeckMenuWork* w) {
    w->keyCol = END_KEY_COL;
    w->keyRow = LastRow(w);
    DeckMenuSetKeyCursorAnim(w, 1);
    w->onEndKey = 1;
}

static void SetOnKey(DeckMenuWork* w, s16 col, s16 row) {
    w->keyCol = col;
    w->keyRow = row;
    DeckMenuSetKeyCursorAnim(w, 0);
    w->onEndKey = 0;
}

static u8 NameLength(const DeckMenuWork* w) {
    u8 n = 0;
    while (n < DECK_NAME_SIZE && w->nameBuffer[n]) n++;
    return n;
}

// The old slots are freed before the load reuses their array. The caret goes right after the text:
// a width of 24 gives (131 + 24) << 8 = 39680.
static void ReloadName(DeckMenuWork* w) {
    FreeTextSlots(w->textSlots6, DECK_NAME_SLOTS);
    w->textSlotCount6 = LoadTextSlotsBounded(w->nameBuffer, w->textSlots6, DECK_NAME_SLOTS);
    w->caretX = (131 + GetTextSlotsWidth(w->textSlots6, w->textSlotCount6)) << 8;
}

static void LoadPageMap(DeckMenuWork* w) {
    AssetId map = w->keyboardPage == KEYBOARD_PAGE_SYMBOLS ? ASSET_DECK_KEYBOARD_SYMBOL_MAP : ASSET_DECK_KEYBOARD_MAP;
    if (const void* m = DeckAsset(map)) LoadBgMap(3, m, 2048);
}

static const void* ByLanguage(AssetId id) { return DeckAssetByLanguage(id); }

// Step must be 0 on entry, or the name and sprite loads of case 0 are skipped. The default case,
// reached at step 6, sets the starting selection and resets step.
u8 UpdateDeckMenuOpenKeyboard(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    FadeStartIn(FADE_MODE_BLACK, 16);
    w->handVisible = 0;
    w->onEndKey = 0;
    u8* bg3 = GetBgCharBase(3);
    switch (w->step) {
        case 0: {
            w->view = DECK_MENU_VIEW_KEYBOARD;
            DeckMenuSetHandAnim(w, 0);
            DisableBg(0);
            DisableBg(1);
            DisableBg(2);
            w->tiles11 = LoadObjTiles(ByLanguage(ASSET_DECK_KEYBOARD_CURSOR_TILES_BY_LANGUAGE), 1024);
            w->palette7 = LoadObjPalette(DeckAsset(ASSET_DECK_MENU_TEXT_PALETTE), 32);
            w->tiles13 = LoadObjTiles(DeckAsset(ASSET_DECK_KEYBOARD_CARET_TILES), 128);
            DeckMenuLoadKeyCursor(w);
            FreeDeckNameGlyphs(w);
            ReleaseCardPreview(w);
            memcpy(w->nameBuffer, GetDeckName(w->deckIndex), DECK_NAME_KEPT);
            // Two zeros behind the 18 copied bytes end the name even when all 18 are used.
            w->nameBuffer[DECK_NAME_KEPT] = 0;
            w->nameBuffer[DECK_NAME_KEPT + 1] = 0;
            ReloadName(w);
            break;
        }
        case 1:
            if (const void* t = DeckAsset(ASSET_DECK_KEYBOARD0_TILES)) RequestDma3Copy(t, bg3, 0x1000);
            break;
        case 2:
            if (const void* t = DeckAsset(ASSET_DECK_KEYBOARD1_TILES)) RequestDma3Copy(t, bg3 + 0x1000, 0x1000);
            break;
        case 3:
            // 11840 bytes from 0x2000 reach 0x4E40, past the 0x4800 where case 4 puts the
            // language's text tiles, so this copy must come first or it would overwrite them.
            if (const void* t = DeckAsset(ASSET_DECK_KEYBOARD2_TILES)) RequestDma3Copy(t, bg3 + 0x2000, 11840);
            break;
        case 4:
            if (gLanguage >= 1 && gLanguage <= 4)
                if (const void* t = ByLanguage(ASSET_DECK_KEYBOARD_TEXT_TILES_BY_LANGUAGE))
                    RequestDma3Copy(t, bg3 + 0x4800, 0x800);
            break;
        case 5:
            w->keyboardPage = KEYBOARD_PAGE_LETTERS;
            LoadPageMap(w);
            if (const void* pal = DeckAsset(ASSET_DECK_KEYBOARD_PALETTES)) LoadPalette(pal, PlttBase(), 5 * 32);
            break;
        default: {
            w->keyCursorX = 5 << 8;
            w->keyCursorY = 33 << 8;
            w->keyCursorSteps = 4;
            w->keyboardPage = KEYBOARD_PAGE_LETTERS;
            SetOnKey(w, 0, 0);
            // Replaces 64 bytes near the start of case 1's tiles, so it must follow that copy.
            // Each deck has 64 bytes in the source: deck 2 starts at offset 128.
            if (const u8* t = static_cast<const u8*>(DeckAsset(ASSET_DECK_KEYBOARD_DECK_NUMBER_TILES)))
                RequestDma3Copy(t + 64 * (w->deckIndex % 3), bg3 + 32, 64);
            w->step = 0;
            SetTaskUpdate(task, UpdateDeckMenuKeyboard);
            return 1;
        }
    }
    w->step++;
    return 1;
}

// Carries the selection over to a page whose rows have other lengths. It reads the old keyRow and
// onEndKey, so neither may be changed beforehand. END stays END, and a column beyond the new row
// drops to its last key: column 10, row 1 of the letters becomes column 5.
void ClampKeyboardCursorToPage(DeckMenuWork* w, u8 page) {
    s16 col = w->keyCol, row = w->keyRow;
    if (page == KEYBOARD_PAGE_SYMBOLS) {
        if (row == 1 && col > 5) col = 5;
        if (row == 4 && col > 2) col = 2;
        // The letters have a real key at column 14 of row 6. The flag tells it from END, so it
        // falls back to column 1.
        if (row == 6) {
            if (w->onEndKey)
                col = END_KEY_COL;
            else if (col > 1)
                col = 1;
        }
        // Symbols have no row 7: END keeps its column, while column 4, row 7 becomes column 0, row
        // 6.
        if (row == 7) {
            row = 6;
            col = col == END_KEY_COL ? END_KEY_COL : 0;
        }
    } else {
        if ((row == 1 || row == 3) && col > 10) col = 10;
        if (row == 5 && col > 9) col = 9;
        if (row == 6 && w->onEndKey) {
            row = 7;
            col = END_KEY_COL;
        }
        // Column 14 is left out because it stands for END in this row.
        if (row == 7 && col >= 10 && col <= 13) col = 9;
    }
    w->keyboardPage = page;
    w->keyCol = col;
    w->keyRow = row;
    w->onEndKey = row == (page == KEYBOARD_PAGE_SYMBOLS ? 6 : 7) && col == END_KEY_COL;
    DeckMenuSetKeyCursorAnim(w, w->onEndKey);
}

static void ChangePage(DeckMenuWork* w, u8 page) {
    w->keyboardPage = page;
    LoadPageMap(w);
    ClampKeyboardCursorToPage(w, page);
    Play(SONG_SYS_CANSEL);
}

// Moves of the key cursor; 1 when UP from row 0 asks for the page tabs.
static u8 KeyboardDirection(DeckMenuWork* w, u16 rep) {
    s16 last = LastRow(w);
    s16 col = w->keyCol, row = w->keyRow;
    // Each test wants a single direction, so a diagonal matches none and causes no move or sound.
    if (rep == DPAD_RIGHT) {
        // RIGHT cycles within the row, and on the last row END follows the last key: letters go
        // from column 9 to END, then to column 0. LEFT runs the same cycle backwards.
        if (w->onEndKey)
            SetOnKey(w, 0, row);
        else if (col + 1 <= LastKey(w, row))
            SetOnKey(w, s16(col + 1), row);
        else if (row == last)
            SetOnEnd(w);
        else
            SetOnKey(w, 0, row);
    } else if (rep == DPAD_LEFT) {
        if (w->onEndKey)
            SetOnKey(w, LastKey(w, last), last);
        else if (col > 0)
            SetOnKey(w, s16(col - 1), row);
        else if (row == last)
            SetOnEnd(w);
        else
            SetOnKey(w, LastKey(w, row), row);
    } else if (rep == DPAD_UP) {
        // Returns before the step count and sound below; the caller sets both itself.
        if (row == 0) return 1;
        // Skips rows too short for the column: from column 12, row 2 of the letters, row 1 ends at
        // 10, so the cursor lands on row 0.
        s16 r = s16(row - 1);
        while (r > 0 && LastKey(w, r) < col) r--;
        SetOnKey(w, col > LastKey(w, r) ? LastKey(w, r) : col, r);
    } else if (rep == DPAD_DOWN) {
        if (w->onEndKey || row == last) {
            SetOnKey(w, col > LastKey(w, 0) ? LastKey(w, 0) : col, 0);
        } else {
            // The same search downwards, with END standing in when the last row is too short:
            // column 12, row 6 of the letters goes to END.
            s16 r = s16(row + 1);
            while (r < last && LastKey(w, r) < col) r++;
            if (r == last && LastKey(w, r) < col)
                SetOnEnd(w);
            else
                SetOnKey(w, col, r);
        }
    } else {
        return 0;
    }
    w->keyCursorSteps = 1;
    Play(SONG_SYS_CLICKI04B);
    return 0;
}

void SaveDeckNameFromBuffer(DeckMenuWork* w) {
    u8* name = GetDeckName(w->deckIndex);
    memcpy(name, w->nameBuffer, DECK_NAME_KEPT);
    name[DECK_NAME_KEPT] = 0;
    name[DECK_NAME_KEPT + 1] = 0;
}

// Uses up one of keyCursorSteps per call and stops at 0, so a changed selection needs a new count
// before the cursor glides to it.
static void MoveKeyCursor(DeckMenuWork* w, bool snapOnEnd) {
    if (w->keyCursorSteps == 0) return;
    s32 x, y;
    KeyTarget(w, &x, &y);
    if (snapOnEnd && w->onEndKey) {
        w->keyCursorX = x;
        w->keyCursorY = y;
    } else {
        ApproachValue(&w->keyCursorX, x, w->keyCursorSteps);
        ApproachValue(&w->keyCursorY, y, w->keyCursorSteps);
    }
    w->keyCursorSteps--;
}

// The key cursor and the hand move on one frame.
static void AnimateKeyboard(DeckMenuWork* w) {
    w->gfx9 = AnimUpdate(&w->anim4);
    DeckMenuAnimate(w);
}

// Directions are tested before buttons, so a repeating direction hides a button press in the same
// frame. Buttons are compared for equality, so two pressed at once match nothing.
u8 UpdateDeckMenuKeyboard(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    AnimateKeyboard(w);
    if (FadeIsActive()) {
        DeckMenuUpdatePools(w);
        return 1;
    }
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    if (rep & (DPAD_RIGHT | DPAD_LEFT | DPAD_UP | DPAD_DOWN)) {
        if (KeyboardDirection(w, rep)) {
            w->keyCursorSteps = 1;
            Play(SONG_SYS_CLICKI04B);
            SetTaskUpdate(task, UpdateDeckMenuKeyboardPageTabs);
            return 1;
        }
    } else if (trg == A_BUTTON) {
        u8 len = NameLength(w);
        if (w->onEndKey) {
            SaveDeckNameFromBuffer(w);
            Play(SONG_SYS_KETTEI);
            FadeStartIn(FADE_MODE_BLACK, 16);
            SetTaskUpdate(task, UpdateDeckMenuCloseKeyboard);
            return 1;
        }
        // At 8 characters the press only beeps and selects END. At 7 the character goes to index 7
        // and the zero to index 8.
        if (len >= DECK_KEYBOARD_NAME_MAX) {
            Play(SONG_SYS_BEEP);
            SetOnEnd(w);
            w->keyCursorSteps = 1;
        } else {
            Play(SONG_SYS_KETTEI);
            const KeyboardPage& p = Page(w);
            w->nameBuffer[len] = p.keys[w->keyRow % p.rows][w->keyCol % 15];
            w->nameBuffer[len + 1] = 0;
            ReloadName(w);
        }
    } else if (trg == B_BUTTON) {
        u8 len = NameLength(w);
        if (len == 0) {
            Play(SONG_SYS_BEEP);
        } else {
            // Clears from the last character to the buffer's end: length 3 zeroes index 2 onward.
            // Length 0 is caught above, since len - 1 would point before the buffer.
            memset(w->nameBuffer + len - 1, 0, DECK_NAME_SIZE - (len - 1));
            Play(SONG_SYS_CLOSE);
        }
        ReloadName(w);
    } else if (trg == SELECT_BUTTON) {
        w->keyCursorSteps = 1;
        Play(SONG_SYS_CLICKI04B);
        // SELECT places the hand on the current tab at once, x = 9 or 23. UP from row 0 leaves it
        // beside the key, and the tab state moves it from there.
        w->handX = (gKeyboardPageTabXEu[w->keyboardPage - KEYBOARD_PAGE_LETTERS] + 8) << 8;
        w->handY = 26 << 8;
        SetTaskUpdate(task, UpdateDeckMenuKeyboardPageTabs);
        return 1;
    } else if (trg == START_BUTTON) {
        SetOnEnd(w);
        // Writing the target straight into the position skips the glide. SetOnEnd must come first
        // because KeyTarget reads onEndKey.
        KeyTarget(w, &w->keyCursorX, &w->keyCursorY);
        Play(SONG_SYS_CLICKI04B);
    } else if (trg == R_BUTTON && w->keyboardPage == KEYBOARD_PAGE_LETTERS) {
        ChangePage(w, KEYBOARD_PAGE_SYMBOLS);
    } else if (trg == L_BUTTON && w->keyboardPage == KEYBOARD_PAGE_SYMBOLS) {
        ChangePage(w, KEYBOARD_PAGE_LETTERS);
    }
    MoveKeyCursor(w, false);
    w->handX = w->keyCursorX + (8 << 8);
    w->handY = w->keyCursorY + (8 << 8);
    DeckMenuUpdatePools(w);
    return 1;
}

u8 UpdateDeckMenuKeyboardPageTabs(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    w->handVisible = 1;
    u16 rep = GetKeysRepeat();
    if (rep == SELECT_BUTTON || rep == DPAD_DOWN) {
        w->keyCursorSteps = 1;
        w->view = DECK_MENU_VIEW_KEYBOARD;
        Play(SONG_SYS_CLICKI04B);
        w->handVisible = 0;
        SetTaskUpdate(task, UpdateDeckMenuKeyboard);
        DeckMenuUpdatePools(w);
        return 1;
    }
    if (rep == DPAD_RIGHT && w->keyboardPage == KEYBOARD_PAGE_LETTERS) {
        w->keyCursorSteps = 1;
        ChangePage(w, KEYBOARD_PAGE_SYMBOLS);
    } else if (rep == DPAD_LEFT && w->keyboardPage == KEYBOARD_PAGE_SYMBOLS) {
        w->keyCursorSteps = 1;
        ChangePage(w, KEYBOARD_PAGE_LETTERS);
    }
    // The key cursor moves here too, since a page change can shift the selected key; END is
    // reached in one jump.
    MoveKeyCursor(w, true);
    DeckMenuMoveHandHalf(w, gKeyboardPageTabXEu[(w->keyboardPage - KEYBOARD_PAGE_LETTERS) & 1] + 8, 26);
    AnimateKeyboard(w);
    DeckMenuUpdatePools(w);
    return 1;
}

// Reverses the open state's setup, including backgrounds 0 to 2. The view is set before
// DeckMenuHandAnimForView reads it, and the filter is cleared before the grid's cards are created.
static u8 UpdateDeckMenuCloseKeyboard(void* work, Task* task) {
    DeckMenuWork* w = W(work);
    FadeStartIn(FADE_MODE_BLACK, 16);
    w->view = DECK_MENU_VIEW_DECK_GRID;
    DeckMenuSetCursorFrame(w, 0);
    DeckMenuSetHandAnim(w, DeckMenuHandAnimForView(w->view));
    FreeTextSlots(w->textSlots6, DECK_NAME_SLOTS);
    w->textSlotCount6 = 0;
    ReleaseObjTiles(w->tiles11);
    ReleaseObjGfx(&w->tiles13, &w->palette7);
    w->tiles11 = w->tiles13 = nullptr;
    w->palette7 = nullptr;
    w->step = 0;
    w->categoryFilter = 0;
    CreateDeckGridCards(w);
    for (s32 bg = 0; bg < 3; bg++) EnableBg(bg);
    w->handVisible = 1;
    SetTaskUpdate(task, UpdateDeckMenuLoadBgs);
    return 1;
}
