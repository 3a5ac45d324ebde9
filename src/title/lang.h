#pragma once
// The language-select screen.
#include "gba/ptr.h"
#include "msg/engine_calls.h"

#define LANG_ROW_COUNT 5

enum LangState : u8 {
    LANG_STATE_FADE_IN = 0,
    LANG_STATE_SELECT = 1,
    LANG_STATE_CONFIRM = 2,
    LANG_STATE_FADE_OUT = 3,
};

enum LangFlag : u8 {
    LANG_FLAG_HIDE_CURSOR = 1,
};

struct LangWork {
    s16 cursor;
    s16 timer;
    u8 state;
    u8 flags;
    u8 language;  // the language when the screen started
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
};
static_assert(sizeof(LangWork) == 16);

// Rows top to bottom: English, Italian, French, Spanish, German.
extern const u8 gLangRowLanguages[LANG_ROW_COUNT];
extern const u8 gLanguageLangRows[LANG_ROW_COUNT];

LangWork* GetLangWork();
