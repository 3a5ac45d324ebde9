#pragma once
// World select: the available worlds as cards on a turning carousel; the
// front card's world becomes the floor's world.
#include "gba/types.h"

struct ObjPalette;
struct ObjTiles;

#define WORLDSELECT_WORLD_COUNT 13
#define WORLDSELECT_MAX_SLOTS 5
#define WORLDSELECT_NAME_BUFFER_SIZE 1728
#define WORLDSELECT_ALT_ROW 12
#define WORLDSELECT_MAP_CARD 221

struct WorldselectWorldDef {
    u16 worldBit;
    s16 world;
    s16 eventId;
    s16 dorranEventId;
    u16 nameTilesOffset;
};
const WorldselectWorldDef& WorldselectWorldDefOf(u32 row);

// A world's card picture and the language's name strips: the cartridge's
// rows when they were found, else the data layer's.
struct WorldselectArt {
    u32 palette, tiles, gfx;
};
WorldselectArt WorldselectWorldArt(u32 row);
u32 WorldselectNameTiles(u32 language);
extern const struct RomTableShape gWorldselectTableShape;

struct WorldselectSlot {
    s16 listIndex;
    u8 angle;
    ObjPalette* palette;
    ObjTiles* tiles;
    const u16* gfx;
};

enum WorldselectRotation : u8 {
    WORLDSELECT_ROTATION_NONE = 0,
    WORLDSELECT_ROTATION_RIGHT = 1,
    WORLDSELECT_ROTATION_LEFT = 2,
};

enum WorldselectStep : u8 {
    WORLDSELECT_STEP_BARS_IN = 0,
    WORLDSELECT_STEP_TITLE_IN = 1,
    WORLDSELECT_STEP_TUTORIAL = 2,
    WORLDSELECT_STEP_SELECT = 3,
    WORLDSELECT_STEP_START_ANIM = 4,
    WORLDSELECT_STEP_TITLE_OUT = 5,
    WORLDSELECT_STEP_BARS_OUT = 6,
    WORLDSELECT_STEP_FADE_OUT = 7,
    WORLDSELECT_STEP_WAIT_FADE = 8,
    WORLDSELECT_STEP_ENTER_WORLD = 9,
    WORLDSELECT_STEP_DONE = 10,  // the mode has made its request
};

enum WorldselectNameMode : u8 {
    WORLDSELECT_NAME_MODE_IDLE = 0,
    WORLDSELECT_NAME_MODE_SHOW = 1,
    WORLDSELECT_NAME_MODE_HIDE = 2,
};

#define TUTORIAL_FLAG_WORLDSELECT 1
#define CARD_MSG_WORLDSELECT_TUTORIAL_0 70
#define CARD_MSG_WORLDSELECT_TUTORIAL_1 71

void mode_worldselect_0(s32 arg);
void mode_worldselect_1();
void mode_worldselect_2();
void WorldselectHandleInput();
void WorldselectDraw();
void WorldselectDrawName(s16 row, s16 width);
void WorldselectLoadSlotPalette(s16 row, s32 slot);
void WorldselectLoadSlotTiles(s16 row, s32 slot);
void WorldselectSetSlotGfx(s16 row, s32 slot);
void WorldselectSetBgMode0();
void WorldselectSetBgMode1();
void WorldselectCyclePalette();

// What tests read of the screen.
struct WorldselectView {
    const s16* worlds;
    s16 worldCount, slotCount, cursor;
    u8 rotation, step;
    s16 timer;
    u8 firstVisit, cancelled, nameMode;
    s16 nameWidth, nameWorld;
    const WorldselectSlot* slots;
    const u8* nameBuffer;
};
WorldselectView GetWorldselectView();
