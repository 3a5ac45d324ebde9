#pragma once
// The title screen: intro zoom, logo, press-start and the main menu, with
// its four tasks (logo, developer line and press-start sprite, menu, and the
// brightness control).
#include "gba/ptr.h"
#include "msg/engine_calls.h"
#include "taskpool.h"

enum TitleState : u8 {
    TITLE_STATE_FADE_IN = 0,
    TITLE_STATE_ZOOM = 1,
    TITLE_STATE_WHITE_OUT = 2,
    TITLE_STATE_LOGO_IN = 3,
    TITLE_STATE_CROSSFADE_BG = 4,
    TITLE_STATE_PRESS_START = 5,
    TITLE_STATE_MENU_IN = 6,
    TITLE_STATE_MENU_OUT = 7,  // never entered
    TITLE_STATE_MENU = 8,
    TITLE_STATE_FADE_OUT = 9,
};

enum TitleMenuChoice : s16 {
    TITLE_MENU_NEW_GAME = 0,
    TITLE_MENU_CONTINUE = 1,
    TITLE_MENU_LINK_BATTLE = 2,
    TITLE_MENU_RESUME = 3,
    TITLE_MENU_NEW_GAME_KELDAN = 4,
    TITLE_MENU_NEW_GAME_DORRAN = 5,
    TITLE_MENU_CHOICE_COUNT = 6,
};

enum TitleMenuLayout : u8 {
    TITLE_MENU_LAYOUT_BASIC = 0,
    TITLE_MENU_LAYOUT_SINGLE_NEW_GAME = 1,
    TITLE_MENU_LAYOUT_SINGLE_RESUME = 2,
    TITLE_MENU_LAYOUT_FULL = 3,
    TITLE_MENU_LAYOUT_NEW_GAME = 4,
};

#define TITLE_PALETTE_BUFFER_SIZE 1024

extern u8 sTitleState;
extern u16 sTitleTimer;
extern u16 sTitleBlendStep;
extern s16 sTitleMenuChoice;
extern u8 sTitleCancelled;
extern u8 sTitleLogoScaleDone;
extern u8 sTitleObjSlideDone;
extern TaskPool sTitleTaskPool;
extern Task* sTitleLogoTask;
extern Task* sTitleObjTask;
extern Task* sTitleMenuTask;
extern u16* sTitlePaletteBuffer;
extern s32 gTitleBgX, gTitleBgY, gTitleBgScale;
extern const s16 sTitleMenuChoiceOrder[4];

extern const TaskDesc gTaskDescTitleLogo;
extern const TaskDesc gTaskDescTitleObj;
extern const TaskDesc gTaskDescTitleMenu;
extern const TaskDesc gTaskDescTitleLumichange;

bool IsTitleSecondArt();
bool IsTitleLogoShown();
bool IsTitleIntroDone();
// The menu's first choice from the save: resume, continue or new game.
s16 TitleFirstMenuChoice();
// The menu layout for a first choice; may turn a new game into the first
// story's when the second story is open.
u8 TitleMenuLayoutFor(s16* choice);
// One step of the menu's cursor for the keys newly pressed.
void TitleMenuMove(u8 layout, s16* choice, u16 pressed);
// The brightness effect after L or R: along -7, 0, 3.
s32 TitleNextBrightness(s32 effect, s32 direction);

struct TitleMenuWork {
    GbaPtr<ObjTiles> entryTiles;
    GbaPtr<ObjPalette> entryPalette;
    GbaPtr<ObjTiles> layerTiles[3];
    GbaPtr<ObjPalette> layerPalette[3];
    GbaPtr<s16> choice;
    TaskPool pool;
    u8 layout;
    s16 x;
    AnimState anim;
};
static_assert(sizeof(TitleMenuWork) == 84);

// Frame tables of the menu entries and highlighted entries by language;
// cartridge addresses from the data layer (0 where unknown).
extern const u32 gTitleMenuEntryFrameTables[5];
extern const u32 gTitleMenuHighlightFrameTables[5];
