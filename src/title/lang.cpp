// The language choice: five rows, a blinking confirmation, and the save
// header written only when the language really changed.
#include "lang.h"

#include "gba/io_reg.h"
#include "key.h"
#include "main.h"
#include "heap.h"
#include "mode_table.h"
#include "port/port.h"
#include "port/present_hooks.h"
#include "save.h"
#include "screens_common.h"

// Runs the language menu as one mode. mode_lang_0 loads the save header, allocates the work block
// and loads the graphics; mode_lang_1 steps a small state machine and then draws the cursor;
// mode_lang_2 releases what was loaded. They share sLangWork, which stays null when the allocation
// fails and turns the later calls into no-ops. Confirming and backing out both end in
// gModeCopyright1.
static constexpr u32 LANG_BG_PALETTE = 0x08F6A6FCu;
static constexpr u32 LANG_BG_TILES = 0x08F77180u;
static constexpr u32 LANG_MENU_MAP = 0x08F7EFB0u;
static constexpr u32 LANG_BG_MAP = 0x08F7EBF8u;
static constexpr u32 LANG_CURSOR_TILES = 0x08C9CA58u;
static constexpr u32 LANG_CURSOR_PALETTE = 0x08F6A6DCu;
static constexpr u32 LANG_CURSOR_FRAMES[LANG_ROW_COUNT] = {0x08C9C97Cu, 0x08C9C99Eu, 0x08C9C9C0u, 0x08C9C9E2u,
                                                           0x08C9CA04u};

// Maps a row to its language and is the inverse of gLanguageLangRows: row 1 gives language 3, and
// language 3 gives row 1. Change both tables together, or the cursor opens on the wrong row.
const u8 gLangRowLanguages[LANG_ROW_COUNT] = {0, 3, 1, 4, 2};
const u8 gLanguageLangRows[LANG_ROW_COUNT] = {0, 2, 4, 1, 3};

static LangWork* sLangWork;

LangWork* GetLangWork() { return sLangWork; }

static void mode_lang_0(s32 arg) {
    ScreenLogStart("mode_lang", arg);
    PortSideStyle(SIDE_STYLE_LANGUAGE);
    LangWork* w = static_cast<LangWork*>(EwramAlloc(sizeof(LangWork)));
    sLangWork = w;
    SaveLoadHeader();
    // gLanguage indexes a five-entry table below, so a larger value falls back to 0. Doing this
    // before the memory check gives the next mode a value in range too.
    if (gLanguage > 4) gLanguage = 0;
    if (!w) {
        PortLog("lang: no memory for the language screen; keeping the stored language");
        ModeRequest(&gModeCopyright1, 0);
        return;
    }
    *w = {};
    SetBgMode0();
    ScreenSetBg(0, 0, 29, 0);
    ScreenSetBg(1, 0, 30, 1);
    LoadBgTilesLz77(0, RomPtr(LANG_BG_TILES));
    LoadBgPalette(0, RomPtr(LANG_BG_PALETTE), 64);
    LoadBgMapLz77(0, RomPtr(LANG_MENU_MAP));
    LoadBgMapLz77(1, RomPtr(LANG_BG_MAP));
    EnableBg(0);
    EnableBg(1);
    w->tiles = LoadObjTiles(RomPtr(LANG_CURSOR_TILES), 416);
    w->palette = LoadObjPalette(RomPtr(LANG_CURSOR_PALETTE), 32);
    w->language = u8(gLanguage);
    w->cursor = gLanguageLangRows[gLanguage];
    w->state = LANG_STATE_FADE_IN;
    FadeStartIn(FADE_MODE_BLACK, 16);
}

static void mode_lang_1() {
    LangWork* w = sLangWork;
    if (!w) return;
    switch (w->state) {
        case LANG_STATE_FADE_IN:
            if (!FadeIsActive()) w->state = LANG_STATE_SELECT;
            break;
        case LANG_STATE_SELECT: {
            u16 rep = GetKeysRepeat();
            u16 trg = GetKeysPressed();
            if (rep & DPAD_UP) {
                // Up from row 0 wraps to row 4. A pressed in the same update confirms the row just
                // moved to.
                w->cursor = w->cursor == 0 ? LANG_ROW_COUNT - 1 : w->cursor - 1;
                PlaySe(SE_CURSOR);
            } else if (rep & DPAD_DOWN) {
                w->cursor = w->cursor == LANG_ROW_COUNT - 1 ? 0 : w->cursor + 1;
                PlaySe(SE_CURSOR);
            }
            if (trg & A_BUTTON) {
                w->state = LANG_STATE_CONFIRM;
                w->timer = 0;
                PlaySe(SE_CONFIRM);
            } else if (trg & B_BUTTON) {
                w->state = LANG_STATE_FADE_OUT;
                w->timer = 0;
                PlaySe(SE_BACK);
            }
            break;
        }
        case LANG_STATE_CONFIRM:
            // The choice is applied once, on the first confirm pass. w->language still holds the
            // starting value for the comparison.
            if (w->timer == 0) {
                gLanguage = gLangRowLanguages[w->cursor];
                if (gLanguage != w->language) SaveWriteHeader(-1);
            }
            // Timer values 0 and 1 show the cursor, 2 and 3 hide it, and so on up to 29.
            if (w->timer % 4 >= 2)
                w->flags |= LANG_FLAG_HIDE_CURSOR;
            else
                w->flags &= ~LANG_FLAG_HIDE_CURSOR;
            if (++w->timer >= 30) {
                w->flags &= ~LANG_FLAG_HIDE_CURSOR;
                // The fade-out state acts on timer 0 or 1; left at 30, it would never start the
                // fade or leave the screen.
                w->timer = 0;
                w->state = LANG_STATE_FADE_OUT;
            }
            break;
        case LANG_STATE_FADE_OUT:
            // timer 0: start the fade; 1: fading; 2: the next mode is requested.
            if (w->timer == 0) {
                FadeStartOut(FADE_MODE_BLACK, 16);
                w->timer = 1;
            } else if (w->timer == 1 && !FadeIsActive()) {
                ModeRequest(&gModeCopyright1, 0);
                w->timer = 2;
            }
            break;
    }
    if (!(w->flags & LANG_FLAG_HIDE_CURSOR) && w->tiles) {
        const u16* frame = RomSprite(LANG_CURSOR_FRAMES[w->cursor]);
        // Rows are 16 pixels apart, from y 88 for row 0 to y 152 for row 4.
        if (frame) DrawSprite(96, s16(88 + 16 * w->cursor), frame, w->tiles, w->palette, nullptr, 0, 0);
    }
}

static void mode_lang_2() {
    LangWork* w = sLangWork;
    if (!w) return;
    ReleaseObjGfx(&w->tiles, &w->palette);
    EwramFree(w);
    sLangWork = nullptr;
}

const Mode gModeLang = {"mode_lang", mode_lang_0, mode_lang_1, mode_lang_2};
