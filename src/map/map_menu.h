#pragma once
// The field's two overlay menus, tasks in the field's main pool over the
// darkened room: the pause menu (Start) with its seven entries and the quick
// save, and the save-point menu that writes the play-through to its file.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "msg/text.h"
#include "sprite.h"
#include "mode.h"
#include "taskpool.h"

enum MapMenuItem : u8 {
    MAP_MENU_ITEM_DECK = 0,
    MAP_MENU_ITEM_MAP = 1,
    MAP_MENU_ITEM_MAP_CARDS = 2,
    MAP_MENU_ITEM_WORLDS = 3,
    MAP_MENU_ITEM_STATUS = 4,
    MAP_MENU_ITEM_JOURNAL = 5,
    MAP_MENU_ITEM_QUICK_SAVE = 6,
    MAP_MENU_ITEM_COUNT = 7,
};

enum MapConfirmCursor : u8 {
    MAP_CONFIRM_CURSOR_NONE = 0,
    MAP_CONFIRM_CURSOR_YES = 1,
    MAP_CONFIRM_CURSOR_NO = 2,
};

#define MAP_MENU_CLOSED 255  // gGameState.mapMenuCursor while no pause menu is open or pending

enum MapMenuSound : u16 {
    MAP_MENU_SE_CURSOR = 101,
    MAP_MENU_SE_CONFIRM = 102,
    MAP_MENU_SE_OPEN = 103,
    MAP_MENU_SE_CLOSE = 104,
    MAP_MENU_SE_REFUSED = 105,
    MAP_MENU_SE_SAVED = 211,
};

// The panels of the pause menu, in drawing order of the slide.
enum MapMenuPanel : u8 {
    MAP_MENU_PANEL_TITLE,
    MAP_MENU_PANEL_CHARA_WIN,
    MAP_MENU_PANEL_STATUS,
    MAP_MENU_PANEL_FRIENDS,
    MAP_MENU_PANEL_DECK,
    MAP_MENU_PANEL_COMMANDS,
    MAP_MENU_PANEL_COUNT,
};

#define MAP_MENU_FRIEND_MAX 3  // friend cards beside the status panel

struct MapMenuWork;
typedef u8 (*MapMenuState)(MapMenuWork* w);

struct MapMenuWork {
    GbaPtr<ObjTiles> tiles;        // the panel sheet
    GbaPtr<ObjTiles> digitTiles;   // the status panel's numbers
    GbaPtr<ObjPalette> palette;    // panels
    GbaPtr<ObjPalette> highlight;  // the marked entry
    GbaPtr<ObjPalette> textPalette;
    GbaPtr<ObjTiles> shadowTiles;  // the field shadow under the player's copy
    GbaPtr<ObjPalette> shadowPalette;
    GbaPtr<ObjTiles> friendTiles[MAP_MENU_FRIEND_MAX];
    GbaPtr<ObjPalette> friendPalettes[MAP_MENU_FRIEND_MAX];
    GbaPtr<const u16> friendGfx[MAP_MENU_FRIEND_MAX];
    u32 friendCount;
    s32 playerStartX, playerStartY;  // the player on screen, 8.8
    s32 playerX, playerY;
    s32 barY, barY2;
    s32 panelX[MAP_MENU_PANEL_COUNT];  // 8.8, without the wide view's margin
    s32 cursorY;
    s32 confirmX;
    TextSlot deckName[24];
    TextSlot question[66];
    TextSlot yes[6];
    TextSlot no[9];
    u8 deckNameLength, questionLength, yesLength, noLength;
    u8 cursor;  // MapMenuItem
    u8 confirmCursor;
    u16 steps;
    u8 cursorVisible;
    u8 panelsVisible;
    u8 reopened;
    u8 cursorFrame;
    u16 frames;
    GbaPtr<u8(MapMenuWork*)> update;
};
static_assert(sizeof(MapMenuWork) % 4 == 0);

struct MapSaveWork;
typedef u8 (*MapSaveState)(MapSaveWork* w);

struct MapSaveWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjPalette> textPalette;
    GbaPtr<ObjTiles> partyTiles[3];
    GbaPtr<ObjPalette> partyPalettes[3];
    s32 playerStartX, playerStartY;
    s32 playerX, playerY;
    s32 barY, barY2;
    s32 titleX;
    s32 cursorX;
    TextSlot worldName[36];
    TextSlot question[54];
    TextSlot yes[6];
    TextSlot no[9];
    u8 worldNameLength, questionLength, yesLength, noLength;
    GbaPtr<u8(MapSaveWork*)> update;
    u8 confirmCursor;
    u8 saved;
    u16 steps;
    u8 dialogVisible;
    u8 slot;  // the file this play-through writes
    u8 pad[2];
    TaskPool tasks;
};
static_assert(sizeof(MapSaveWork) % 4 == 0);

extern const TaskDesc gTaskDescMapMenu;
extern const TaskDesc gTaskDescMapSave;

// The texts of the two menus (data layer).
extern const LocalizedText gMapMenuQuickSaveTextByLanguage;
extern const LocalizedText gMapSaveQuestionTextByLanguage;
extern const LocalizedText gMapSaveDoneTextByLanguage;

// The pause menu's entry -> screen: the mode and its argument.
const Mode* MapMenuSubMode(u8 item, s32* arg);
// The file slot this play-through saves to: 0/1 first story, 2/3 second.
u8 MapSaveGetSlot();
// Writes value's last 3 or 5 decimal digits as digit tiles at tile `offset`.
void MapMenuWriteDigits3(u8* tiles, u32 offset, u32 value);
void MapMenuWriteDigits5(u8* tiles, u32 offset, u32 value);

void MapMenuSetPanelPalettesExcluded(MapMenuWork* w, u8 excluded);
void MapMenuSetCharaPalettesExcluded(u8 excluded);
void MapMenuInitConfirm(MapMenuWork* w);
void MapMenuFreeConfirm(MapMenuWork* w);
void MapSaveShowSummary(MapSaveWork* w, u8 slot);

// Pause-menu states (exposed for the trace and the tests).
u8 MapMenuOpen(MapMenuWork* w);
u8 MapMenuSlideInY(MapMenuWork* w);
u8 MapMenuSlideInX(MapMenuWork* w);
u8 MapMenuResume(MapMenuWork* w);
u8 MapMenuKeldanInput(MapMenuWork* w);
u8 MapMenuDorranInput(MapMenuWork* w);
u8 MapMenuConfirmInput(MapMenuWork* w);
u8 MapMenuOpenSubMode(MapMenuWork* w);
u8 MapMenuSlideOutX(MapMenuWork* w);
u8 MapMenuSlideOutY(MapMenuWork* w);

u8 MapSaveSlideInY(MapSaveWork* w);
u8 MapSaveSlideInX(MapSaveWork* w);
u8 MapSaveInput(MapSaveWork* w);
u8 MapSaveWaitClose(MapSaveWork* w);
u8 MapSaveSlideOutX(MapSaveWork* w);
u8 MapSaveSlideOutY(MapSaveWork* w);

// Shared by both menus: the field player's sprite and the panel art.
struct FldWork;
FldWork* MapMenuPlayerWork();
// The player's copy at a screen point (the menus hide the field player): the
// character's standing frame from the front, streamed into the field player's
// own tile block, whose source is put back for the player's next frame.
void MapMenuDrawPlayerCopy(s32 x, s32 y);
void MapMenuDrawBars(const u16* top, const u16* bottom, ObjTiles* tiles, ObjPalette* palette, s32 y, s32 y2);
const u16* MapMenuFrame(u32 table, u32 index);
