#pragma once
// The stock help window: a sleight's name banner and its help text page by
// page, L and R turning the pages, arrows where earlier or later pages exist.
// The status screen's help task shows one for the selected list entry.
#include <cstddef>

#include "gba/types.h"
#include "msg/text.h"
#include "sprite.h"
#include "taskpool.h"

#define STOCK_MES_TEXT_SLOTS 100
#define STATUS_ITEM_NONE 72

// The window's task argument.
struct StatusMesParam {
    u32 x : 16;
    u32 y : 16;
    u32 textIndex : 8;
    u32 helpIndex : 16;
};

struct StockMesDispWork {
    GbaPtr<ObjTiles> tiles;  // name banner
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles2;  // left arrow
    GbaPtr<ObjPalette> palette2;
    GbaPtr<const u16> gfx;
    GbaPtr<ObjTiles> tiles3;  // right arrow
    GbaPtr<ObjPalette> palette3;
    GbaPtr<const u16> gfx2;
    GbaPtr<const u16> nameFrame;
    u16 frame;
    TaskPool tasks;
    GbaPtr<Task> task;  // the page's text
    u16 x, y;
    u8 textIndex;  // current page
    u16 helpIndex;
    u8 textCount;
};
static_assert(offsetof(StockMesDispWork, tasks) == 40);
static_assert(sizeof(StockMesDispWork) == 76);

// A name banner on the cartridge, by help index and language (placeholder shape).
struct StockNameSpriteDef {
    u32 frame;
    u32 tiles;
    u32 tileBytes;
};
static_assert(sizeof(StockNameSpriteDef) == 12);

struct StatusMessageParam {
    GbaPtr<const u8> text;
    s16 x, y;
};
static_assert(sizeof(StatusMessageParam) == 8);

struct StatusMessageWork {
    TextSlot slots[STOCK_MES_TEXT_SLOTS];
    u8 count;
    GbaPtr<ObjPalette> palette;
    s16 x, y;
};

// What the status screen's help task keeps.
struct StatusMeswindowWork {
    TaskPool tasks;
    GbaPtr<Task> window;
    s32 item;  // STATUS_ITEM_NONE: none shown
    GbaPtr<const u8> open;
    u8 textIndex;
};

// The window created last; null once it is destroyed or the all-map takes it.
extern StockMesDispWork* gStockMesDispWork;
extern const TaskDesc gTaskDescStockMesDisp;
// The status screen's help task; its argument is the screen's help-open flag (const u8*).
extern const TaskDesc gTaskDescStatusMeswindow;

Task* CreateStockMesDispTask(TaskPool* pool, u16 helpIndex, u16 textIndex, s16 x, s16 y);
u8 GetStockMesDispTextIndex();
Task* CreateStatusMessageTask(TaskPool* pool, s16 x, s16 y, const u8* text);
