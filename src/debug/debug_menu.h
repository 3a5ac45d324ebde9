#pragma once
// The developer menu: nineteen items on three pages, each starting a part of
// the game or a developer screen, and the brightness of everything it loads.
#include "anim.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"

#define DEBUG_MENU_ITEM_COUNT 19
#define DEBUG_MENU_PAGE_ROWS 9
#define DEBUG_MENU_PAGE_COUNT 3
#define DEBUG_MENU_EFFECT_LIMIT 24

enum DebugMenuItem : s8 {
    DEBUG_ITEM_MAIN,
    DEBUG_ITEM_OBJECT,
    DEBUG_ITEM_MAP,
    DEBUG_ITEM_EFFECT,
    DEBUG_ITEM_SOUND,
    DEBUG_ITEM_EVENT,
    DEBUG_ITEM_LINK,
    DEBUG_ITEM_BATTLE,
    DEBUG_ITEM_BRAMBLE,
    DEBUG_ITEM_FLAG,
    DEBUG_ITEM_LOGO,
    DEBUG_ITEM_DEL_SAVE,
    DEBUG_ITEM_OPE_SAVE,
    DEBUG_ITEM_MOVIE,
    DEBUG_ITEM_ENDROLL,
    DEBUG_ITEM_LANGUAGE,
    DEBUG_ITEM_JOURNAL,
    DEBUG_ITEM_WORLDSEL,
    DEBUG_ITEM_CONTINUE,
};

struct DebugWork {
    s8 cursor;  // 0-18
    s8 page;    // 0-2
    u8 pad_02[2];
    GbaPtr<ObjTiles> cursorTiles;
    GbaPtr<ObjPalette> cursorPalette;
    AnimState cursorAnim;
};
static_assert(offsetof(DebugWork, cursorTiles) == 4);
static_assert(offsetof(DebugWork, cursorAnim) == 12);
static_assert(sizeof(DebugWork) == 36);

// The build tag "E041220b" in a 12-byte field; the card battle's version
// display reads it.
extern const char gVersionString[12];

// The menu's work while it runs, else null.
const DebugWork* GetDebugWork();
