// The stock help window, its page text task and the status screen's help task.
#include "menu/stock_mes_disp.h"

#include <cstring>

#include "bg.h"
#include "card/level_up.h"
#include "gba/io_reg.h"
#include "key.h"
#include "lib/m4a.h"
#include "menu/menu_assets.h"
#include "menu/menu_trace.h"
#include "menu/status.h"
#include "player_progression.h"
#include "port/port.h"


// Shows paged help text in a window with a name banner and page arrows, and drives that window for
// the status screen. The window task owns a pool holding one text task, and a page turn kills that
// task and creates another for the new page. The status help task sits above it: while its
// caller's open flag is set, it replaces the window whenever the selected item changes. The
// current page number passes between windows through the shared gStockMesDispWork pointer, so it
// has to be read before the old window is torn down.
#define SONG_PAGE 103
#define TEXT_DX 6
#define TEXT_DY 16
#define NAME_DX 14
#define NAME_DY (-4)
#define RIGHT_ARROW_DX 136
#define ARROW_TILE_BYTES 256
#define STATUS_HELP_X 88
#define STATUS_HELP_Y 98
#define STATUS_ITEM_COUNT 73
#define STATUS_ITEM_FALLBACK_HELP 46

StockMesDispWork* gStockMesDispWork;

// ---- Page text ------------------------------------------------------------------------------

static void StatusMessage_0(void* work, const void* arg) {
    StatusMessageWork* w = static_cast<StatusMessageWork*>(work);
    const StatusMessageParam* p = static_cast<const StatusMessageParam*>(arg);
    InitTextSlots(w->slots, STOCK_MES_TEXT_SLOTS);
    // Zero count and a loaded palette are set before the text check, so a page without text draws
    // nothing and still tears down normally.
    w->count = 0;
    w->x = p->x;
    w->y = p->y;
    w->palette = LoadTextPalette(TEXT_PALETTE_WHITE);
    const u8* text = CheckText(p->text.get());
    if (!text) return;
    // Lay at most as many characters as there are slots.
    u8 buf[STOCK_MES_TEXT_SLOTS + 1];
    // Counts bytes up to the terminator or the slot limit; buf has one byte more than the slots,
    // so the terminator fits even when the text is cut.
    u32 len = 0;
    while (len < STOCK_MES_TEXT_SLOTS && text[len]) len++;
    memcpy(buf, text, len);
    buf[len] = 0;
    w->count = LoadTextSlots(buf, w->slots);
}

// The text is laid out once at creation, so there is nothing to update; a page turn replaces the
// whole task.
static u8 StatusMessage_1(void*, Task*) { return 1; }

static void StatusMessage_2(void* work) {
    StatusMessageWork* w = static_cast<StatusMessageWork*>(work);
    if (w->count) DrawTextSlots(w->x, w->y, w->slots, w->palette, 3, w->count);
}

static void StatusMessage_3(void* work) {
    StatusMessageWork* w = static_cast<StatusMessageWork*>(work);
    FreeTextSlots(w->slots, w->count);
    if (ObjPalette* p = w->palette) ReleaseObjPalette(p);
}

static const TaskDesc sTaskDescStatusMessage = {"StatusMessage", StatusMessage_0, StatusMessage_1,
                                                StatusMessage_2, StatusMessage_3, sizeof(StatusMessageWork)};

Task* CreateStatusMessageTask(TaskPool* pool, s16 x, s16 y, const u8* text) {
    StatusMessageParam p{};
    p.text = text;
    p.x = x;
    p.y = y;
    return TaskCreate(pool, &sTaskDescStatusMessage, &p);
}

// ---- Window -----------------------------------------------------------------------------------

static void StockMesDispShowPage(StockMesDispWork* w) {
    const char* text = GetCardHelpText(w->helpIndex, w->textIndex);
    w->task = CreateStatusMessageTask(&w->tasks, s16(w->x + TEXT_DX), s16(w->y + TEXT_DY),
                                      reinterpret_cast<const u8*>(text));
}

// The banner of a help index in the current language, when the cartridge has one.
static void StockMesDispLoadName(StockMesDispWork* w) {
    // Records are 12 bytes, five languages per help index: help index 3 with language 2 is record
    // 3 * 5 + 2 = 17, 204 bytes past the table start.
    const u32 at = AssetAddr(ASSET_STOCK_HELP_NAME_SPRITES) + (u32(w->helpIndex) * 5 + MenuLanguage()) * 12;
    const StockNameSpriteDef* def = static_cast<const StockNameSpriteDef*>(MenuRom(at));
    // Both ends of the record and the index are checked before def is read. Returning here leaves
    // nameFrame null from the memset, which makes the draw skip the banner.
    if (!def || !MenuRom(at + 11) || w->helpIndex >= CARD_HELP_TOPICS) return;
    w->nameFrame = static_cast<const u16*>(MenuRom(def->frame));
    const void* tiles = MenuRom(def->tiles);
    // The last tile byte is checked as well as the first. nameFrame doubles as the "banner loaded"
    // flag, so it goes back to null when the tiles can't be used.
    if (!w->nameFrame || !tiles || !MenuRom(def->tiles + def->tileBytes - 1)) {
        w->nameFrame = nullptr;
        return;
    }
    w->tiles = LoadObjTiles(tiles, def->tileBytes);
    w->palette = LoadObjPalette(MenuAsset(ASSET_STOCK_HELP_NAME_PALETTE), 32);
}

static void stock_mes_disp_0(void* work, const void* arg) {
    StockMesDispWork* w = static_cast<StockMesDispWork*>(work);
    const StatusMesParam* p = static_cast<const StatusMesParam*>(arg);
    memset(w, 0, sizeof *w);
    // Teardown clears this pointer only if it still points to its own record, so a window opened
    // later keeps its entry.
    gStockMesDispWork = w;
    // Coordinates are stored unsigned and cast back to s16 when used, so -4 is held as 65532 and
    // comes back as -4.
    w->x = u16(p->x);
    w->y = u16(p->y);
    w->textIndex = u8(p->textIndex);
    w->helpIndex = u16(p->helpIndex);
    w->textCount = GetCardHelpTextCount(w->helpIndex);
    // The requested page may come from another item's help with more pages: page 4 of a 3-page
    // text becomes page 2. With no pages the index is left alone.
    if (w->textCount > 0 && w->textIndex >= w->textCount) w->textIndex = u8(w->textCount - 1);
    StockMesDispLoadName(w);
    TaskPoolInit(&w->tasks, 1);
    StockMesDispShowPage(w);
    const void* arrowTiles = MenuAsset(ASSET_STOCK_HELP_ARROW_TILES);
    const void* arrowPalette = MenuAsset(ASSET_STOCK_HELP_ARROW_PALETTE);
    w->tiles2 = LoadObjTiles(arrowTiles, ARROW_TILE_BYTES);
    w->palette2 = LoadObjPalette(arrowPalette, 32);
    w->gfx = MenuFrame(ASSET_STOCK_HELP_ARROW_FRAMES, 0);
    // Each arrow holds its own tile and palette handles, even though the source data is the same,
    // and teardown releases each pair separately.
    w->tiles3 = LoadObjTiles(arrowTiles, ARROW_TILE_BYTES);
    w->palette3 = LoadObjPalette(arrowPalette, 32);
    w->gfx2 = MenuFrame(ASSET_STOCK_HELP_ARROW_FRAMES, 1);
    w->frame = 0;
    MenuTrace("stockhelp open help %u page %u of %u", w->helpIndex, w->textIndex, w->textCount);
}

static u8 stock_mes_disp_1(void* work, Task*) {
    StockMesDispWork* w = static_cast<StockMesDispWork*>(work);
    const u16 pressed = GetKeysPressed();
    u8 page = w->textIndex;
    // R wins when both buttons are pressed, even on the last page where it does nothing. Pages
    // don't wrap at either end.
    if (pressed & R_BUTTON) {
        if (page + 1 < w->textCount) page++;
    } else if (pressed & L_BUTTON) {
        if (page > 0) page--;
    }
    if (page != w->textIndex) {
        w->textIndex = page;
        m4aSongNumStart(SONG_PAGE);
        // The old page goes before the new one is created, because w->task tracks a single text
        // task.
        if (Task* t = w->task) TaskKill(&w->tasks, t);
        StockMesDispShowPage(w);
        MenuTrace("stockhelp page %u", page);
    }
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void stock_mes_disp_2(void* work) {
    StockMesDispWork* w = static_cast<StockMesDispWork*>(work);
    const s16 x = s16(w->x), y = s16(w->y);
    if (w->nameFrame) DrawSprite(s16(x + NAME_DX), s16(y + NAME_DY), w->nameFrame, w->tiles, w->palette, nullptr, 0, 5);
    // The arrows move out by 0-3 px and back in a 32-frame cycle.
    const s16 b = s16((w->frame / 8) % 4);
    // At frame 20 the offset is 2, so the left arrow sits at x - 2 and the right one at x + 138. A
    // single page at index 0 shows neither.
    if (w->textIndex > 0 && w->gfx) DrawSprite(s16(x - b), y, w->gfx, w->tiles2, w->palette2, nullptr, 0, 2);
    if (w->textIndex + 1 < w->textCount && w->gfx2)
        DrawSprite(s16(x + RIGHT_ARROW_DX + b), y, w->gfx2, w->tiles3, w->palette3, nullptr, 0, 3);
    TaskPoolDraw(&w->tasks);
    // The arrow animation advances per draw, not per update.
    w->frame++;
}

static void stock_mes_disp_3(void* work) {
    StockMesDispWork* w = static_cast<StockMesDispWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
    ReleaseObjGfx(&w->tiles2, &w->palette2);
    ReleaseObjGfx(&w->tiles3, &w->palette3);
    TaskPoolDestroy(&w->tasks);
    // Readers of the shared pointer must not see a freed window.
    if (gStockMesDispWork == w) gStockMesDispWork = nullptr;
}

const TaskDesc gTaskDescStockMesDisp = {"StockMesDisp",   stock_mes_disp_0, stock_mes_disp_1,
                                        stock_mes_disp_2, stock_mes_disp_3, sizeof(StockMesDispWork)};

Task* CreateStockMesDispTask(TaskPool* pool, u16 helpIndex, u16 textIndex, s16 x, s16 y) {
    StatusMesParam p{};
    p.x = u16(x);
    p.y = u16(y);
    p.textIndex = u8(textIndex);
    p.helpIndex = helpIndex;
    return TaskCreate(pool, &gTaskDescStockMesDisp, &p);
}

u8 GetStockMesDispTextIndex() { return gStockMesDispWork ? gStockMesDispWork->textIndex : 0; }

// ---- Status screen's help task ----------------------------------------------------------------

static void StatusMeswindow_0(void* work, const void* arg) {
    StatusMeswindowWork* w = static_cast<StatusMeswindowWork*>(work);
    memset(w, 0, sizeof *w);
    TaskPoolInit(&w->tasks, 2);
    // Starting from the "none" value makes the first real item count as a change, which opens the
    // first window.
    w->item = STATUS_ITEM_NONE;
    // The pointer itself is kept and read again on every update and draw, so the caller's flag
    // must outlive this task.
    w->open = static_cast<const u8*>(arg);
}

static u8 StatusMeswindow_1(void* work, Task*) {
    StatusMeswindowWork* w = static_cast<StatusMeswindowWork*>(work);
    const u8* open = w->open;
    // While closed, the window is neither updated nor destroyed; reopening on the same item
    // continues with the same window and page.
    if (!open || !*open) return 1;
    const s16 index = GetStatusSelectedIndex();
    const s32 item = index >= 0 ? GetStatusListItem(index) : STATUS_ITEM_NONE;
    // With no row selected (a negative index) the last window stays up and keeps updating.
    if (index >= 0 && item != w->item) {
        w->item = item;
        if (Task* t = w->window) {
            // Read before the kill, since teardown clears the shared pointer and the getter would
            // then return 0. This carries the page over: leaving an item on page 1 opens the next
            // one on page 1, or on its last page if it has fewer.
            w->textIndex = GetStockMesDispTextIndex();
            TaskKill(&w->tasks, t);
        }
        w->window = CreateStockMesDispTask(&w->tasks, GetStatusItemStockIndex(item), w->textIndex, STATUS_HELP_X,
                                           STATUS_HELP_Y);
        ClearStockNew(u32(item));
    }
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void StatusMeswindow_2(void* work) {
    StatusMeswindowWork* w = static_cast<StatusMeswindowWork*>(work);
    const u8* open = w->open;
    if (open && *open) {
        // Background 0 follows the open flag on every draw, so it is switched off as soon as the
        // flag clears, even though the window task still exists.
        EnableBg(0);
        TaskPoolDraw(&w->tasks);
    } else {
        DisableBg(0);
    }
}

static void StatusMeswindow_3(void* work) { TaskPoolDestroy(&static_cast<StatusMeswindowWork*>(work)->tasks); }

const TaskDesc gTaskDescStatusMeswindow = {"StatusMeswindow", StatusMeswindow_0, StatusMeswindow_1,
                                           StatusMeswindow_2, StatusMeswindow_3, sizeof(StatusMeswindowWork)};
