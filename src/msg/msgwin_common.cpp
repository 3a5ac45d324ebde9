// What the three message windows share: the open and answer flags, the
// active window, creation and replacement, the window geometry and the
// yes/no pieces.
#include <cstring>

#include "engine_math.h"
#include "gba/memory.h"
#include "lib/m4a.h"
#include "msgwin_internal.h"
#include "port/port.h"
#include "port/wideview.h"
#include "rom_tables.h"
#include "rom_texts.h"

// Holds the state and services that the message windows have in common. The create functions pick
// a task for a message by its portrait and flags. Replace and close calls do not act on a window
// themselves: they leave a mark in the work of the active one, which the window's own update picks
// up later. The geometry tables are indexed by position 0-3. The functions on MsgwinParts load,
// draw and release the wait icon, the cursor and the yes/no box, with null tiles standing for a
// piece that is not loaded.
u8 gMessageWindowOpen;
u8 gMessageWindowAnswerYes;
CardMsgWinWork* sActiveCardMsgwin;
SysMsgWinWork* sActiveSysmsgwin;

// Positions 0 and 1 open by scrolling up from 0 to 255, positions 2 and 3 by scrolling down from
// 255 to 0. MsgwinWideShift relies on the two tables being a pair.
const u16 gMsgwinClosedScrollX[4] = {0, 0, 255, 255};
const u16 gMsgwinOpenScrollX[4] = {255, 255, 0, 0};
const s32 gMsgwinTextX[4] = {16 * 256, 16 * 256, 72 * 256, 72 * 256};
const s32 gMsgwinTextY[4] = {14 * 256, 110 * 256, 14 * 256, 110 * 256};
// In 8.8 fixed point like the text positions: the hidden values lie outside the 240 pixel screen,
// to the right for positions 0 and 1 and to the left for 2 and 3.
const s32 gMsgfaceHiddenX[4] = {449 * 256, 449 * 256, -299 * 256, -299 * 256};
const s32 gMsgfaceShownX[4] = {206 * 256, 206 * 256, 36 * 256, 36 * 256};
const s32 gMsgfaceY[4] = {56 * 256, 128 * 256, 56 * 256, 128 * 256};
const MsgPoint gMsgwaitIconPos[4] = {
    {102 * 256, 62 * 256}, {102 * 256, 158 * 256}, {144 * 256, 62 * 256}, {144 * 256, 158 * 256}};
// Index 0 is yes and 1 is no, matching `choice` in msgwin_Choice.
const s32 gMsgwaitYesnoCursorY[2] = {63 * 256, 78 * 256};
const s32 gSysmsgwinChoiceCursorX[2] = {80 * 256, 128 * 256};

// The windows span the handheld's screen: docked to the canvas's edge they
// would hang off the picture by the margin. They slide in from that edge and
// come to rest where the screen puts them.
int MsgwinWideShift(u32 position, s32 scrollX) {
    position &= 3;
    const s32 open = gMsgwinOpenScrollX[position], closed = gMsgwinClosedScrollX[position];
    // Taken as a distance, because the scroll runs upward for some positions and downward for
    // others.
    const s32 travel = closed > open ? closed - open : open - closed;
    s32 away = scrollX > open ? scrollX - open : open - scrollX;
    // Keeps a scroll beyond the closed position from shifting the window by more than the margin.
    if (away > travel) away = travel;
    const s32 margin = PortWideMarginX();
    // With a margin of 40 and position 0 at scroll 204, the window is 51 of 255 away from open and
    // the shift is 40 * 51 / 255 = 8. Position 2 at scroll 51 gives -8.
    const s32 shift = travel ? margin * away / travel : 0;
    return position <= MSG_WIN_POSITION_BOTTOM_FACE_RIGHT ? shift : -shift;
}

u8 IsMessageWindowOpen() { return gMessageWindowOpen; }
u8 IsMessageWindowAnswerYes() { return gMessageWindowAnswerYes; }
void ResetMessageWindowFlags() {
    gMessageWindowOpen = 0;
    gMessageWindowAnswerYes = 0;
}

const CardMessageDef* GetCardMessageDef(u16 id) {
    if (id < CARD_MSG_COUNT) {
        const u32 found = RomTableAddr(ROM_TABLE_CARD_MESSAGES);
        return found ? CardMessageDefInCartridge(found, id) : &gCardMessageDefs[id];
    }
    PortLog("msgwin: message %u out of range", unsigned(id));
    return nullptr;
}

const u8* GetCardMessageText(const CardMessageDef* def) {
    if (!def) return nullptr;
    return CheckText(GetLocalizedString(def->text));
}

// Rows keep positions 0-3; anything else (the unused "keep") reads as 0.
u8 CardMessagePosition(const CardMessageDef* def) { return def && def->positionIndex < 4 ? u8(def->positionIndex) : 0; }

// Refuses an unknown message before a task is made, so a window starts with an id that was in
// range. Null means either a bad id or a pool without room; both are logged.
static Task* CreateWindow(TaskPool* pool, const TaskDesc* desc, u32 bg, u16 id, u8 mode) {
    if (!GetCardMessageDef(id)) return nullptr;
    // Lives on the stack for the length of TaskCreate, so a window has to copy what it wants to
    // keep, as msgwin_0 does.
    CardMessageArgs args = {bg & 3, id, 0, mode};
    Task* task = TaskCreate(pool, desc, &args);
    if (!task) PortLog("msgwin: no room for the window of message %u", unsigned(id));
    return task;
}

// Reads `def` without a test, as SystemDesc does; the callers have already turned null away.
static bool HasPortrait(const CardMessageDef* def) { return def->portraitId >= 0 && def->portraitId < PORTRAIT_NONE; }

static const TaskDesc* SystemDesc(const CardMessageDef* def) {
    return def->flags & CARD_MSG_FLAG_CHOICE_WINDOW ? &gTaskDescSysmsgwinChoice : &gTaskDescSysmsgwin;
}

Task* CreateCardMessageTask(TaskPool* pool, u32 bg, u16 id) {
    const CardMessageDef* def = GetCardMessageDef(id);
    if (!def) return nullptr;
    // A portrait decides first: a message that has one gets the character window even when its
    // choice window flag is set.
    const TaskDesc* desc = HasPortrait(def) ? &gTaskDescCardMsgwin : SystemDesc(def);
    return CreateWindow(pool, desc, bg, id, CARD_MESSAGE_MODE_BG_WINDOW);
}

// Ignores a portrait, unlike CreateCardMessageTask, and lets the flag choose between the two
// system windows.
Task* CreateSysmsgwinTask(TaskPool* pool, u16 id) {
    const CardMessageDef* def = GetCardMessageDef(id);
    if (!def) return nullptr;
    return CreateWindow(pool, SystemDesc(def), 0, id, CARD_MESSAGE_MODE_SPRITE_WINDOW);
}

// Takes the plain system window even for a message flagged for the choice window. CreateWindow
// does the check of the id.
Task* CreatePersistentSysmsgwinTask(TaskPool* pool, u16 id) {
    return CreateWindow(pool, &gTaskDescSysmsgwin, 0, id, CARD_MESSAGE_MODE_SPRITE_WINDOW_PERSISTENT);
}

// Opens a window, or hands the message to the one that is already open. Null is therefore no sign
// of failure: it is also the result when an open window took the message.
Task* ShowPersistentCardMessage(TaskPool* pool, u32 bg, u16 id) {
    const CardMessageDef* def = GetCardMessageDef(id);
    if (!def) return nullptr;
    if (!gMessageWindowOpen) {
        const TaskDesc* desc = HasPortrait(def) ? &gTaskDescCardMsgwin : &gTaskDescSysmsgwin;
        return CreateWindow(pool, desc, bg, id, CARD_MESSAGE_MODE_BG_WINDOW_PERSISTENT);
    }
    CardMessageArgs args = {bg & 3, id, 0, CARD_MESSAGE_MODE_BG_WINDOW_PERSISTENT};
    // Tries the character window first and turns to the system window when that one is not active.
    if (!ReplaceCardMsgwinMessage(&args)) ReplaceSysmsgwinMessage(&args);
    return nullptr;
}

// Stores the request and returns 1, which means accepted, not yet shown: msgwin_Persistent lays
// the text out when it next runs. A second request before then overwrites the first.
u8 ReplaceCardMsgwinMessage(const CardMessageArgs* args) {
    if (!sActiveCardMsgwin || !args || !GetCardMessageDef(args->messageId)) return 0;
    sActiveCardMsgwin->args = *args;
    sActiveCardMsgwin->messagePending = 1;
    return 1;
}

u8 ReplaceSysmsgwinMessage(const CardMessageArgs* args) {
    if (!sActiveSysmsgwin || !args || !GetCardMessageDef(args->messageId)) return 0;
    sActiveSysmsgwin->args = *args;
    sActiveSysmsgwin->messagePending = 1;
    return 1;
}

// The window is not gone on return; it sees the cleared keepOpen in its own update. 0 means there
// was no system window to tell.
u8 CloseSysmsgwin() {
    if (!sActiveSysmsgwin) return 0;
    sActiveSysmsgwin->keepOpen = 0;
    return 1;
}

u8 CloseMessageWindow() {
    // An active character window takes the request alone; a system window is asked to close when
    // there is none.
    if (sActiveCardMsgwin) {
        sActiveCardMsgwin->keepOpen = 0;
        return 1;
    }
    return CloseSysmsgwin();
}

// Follows entry `index` of a table of 4-byte addresses, so index 1 is read at table + 4. An
// address outside the cartridge gives null, which callers test before drawing. The index itself is
// not checked, so it has to be one the table has.
const u16* RomFrame(u32 table, u32 index) {
    u32 frame;
    memcpy(&frame, GBA_PTR(const u8, table + 4 * index), 4);
    if (frame < ROM_START || frame >= ROM_END) return nullptr;
    return GBA_PTR(const u16, frame);
}

void MsgwinPlaySound(u16 se) { m4aSongNumStart(se); }

void MsgwinApproach(s32* value, s32 target, u8 steps) { ApproachValue(value, target, steps); }

void MsgwinLoadWaitIcon(MsgwinParts* parts, u32 palette) {
    // Makes repeated calls harmless: msgwin_Typing calls this after each page, and a second load
    // would take another reference and restart the animation.
    if (parts->waitTiles) return;
    parts->waitTiles = LoadObjTiles(GBA_PTR(const void, ROM_FEVENT_TILES), 64);
    parts->waitPalette = LoadObjPalette(GBA_PTR(const void, palette), 32);
    AnimInit(AsAnim(parts->waitAnim), GBA_PTR(const AnimTableEntry, ROM_FEVENT_ANIMS),
             GBA_PTR(const AnimGfxEntry, ROM_FEVENT_FRAMES));
    AnimStart(AsAnim(parts->waitAnim), MSGWIN_WAIT_ANIM, ANIM_FLAG_LOOP);
}

void MsgwinReleaseWaitIcon(MsgwinParts* parts) { ReleaseObjGfx(&parts->waitTiles, &parts->waitPalette); }

// Loads at most the slots' room of a word; longer words are cut.
static u8 LoadWord(const LocalizedText* table, TextSlot* slots) {
    const u8* word = CheckText(GetLocalizedString(table));
    if (!word) return 0;
    // One entry longer than the slots and zeroed, so a word cut at MSGWIN_WORD_SLOTS still ends in
    // a zero.
    u8 buffer[MSGWIN_WORD_SLOTS + 1] = {};
    for (int i = 0; i < MSGWIN_WORD_SLOTS && word[i]; i++) buffer[i] = word[i];
    return LoadLatinTextSlots(buffer, slots);
}

// Loads the cursor, the box and both words in one go. It has no test for pieces already loaded, so
// call it once and pair it with MsgwinReleaseAll before another load.
void MsgwinLoadChoice(MsgwinParts* parts) {
    parts->cursorTiles = LoadObjTiles(GBA_PTR(const void, ROM_HAND_CURSOR_TILES), 288);
    parts->cursorPalette = LoadObjPalette(GBA_PTR(const void, ROM_DIALOG_BOX_PALETTE), 32);
    // The bank number comes from the loaded palette, so there is none to fill when the load
    // failed.
    if (parts->cursorPalette)
        LoadObjPaletteBank(u8(parts->cursorPalette->index), GBA_PTR(const void, ROM_DIALOG_BOX_PALETTE));
    AnimInit(AsAnim(parts->cursorAnim), GBA_PTR(const AnimTableEntry, ROM_HAND_CURSOR_ANIMS),
             GBA_PTR(const AnimGfxEntry, ROM_HAND_CURSOR_FRAMES));
    AnimStart(AsAnim(parts->cursorAnim), MSGWIN_CURSOR_ANIM, ANIM_FLAG_LOOP);
    parts->boxTiles = LoadObjTiles(GBA_PTR(const void, ROM_MSG_BOX_TILES), 4032);
    parts->boxPalette = LoadObjPalette(GBA_PTR(const void, ROM_CARD00_PALETTE), 32);
    parts->textPalette = LoadTextPalette(TEXT_PALETTE_WHITE);
    // The slots are made ready before LoadWord puts letters in them.
    InitTextSlots(parts->yesSlots, MSGWIN_WORD_SLOTS);
    InitTextSlots(parts->noSlots, MSGWIN_WORD_SLOTS);
    // The counts tell the drawing how many slots to use and how far to move the word left; a
    // missing word gives 0.
    parts->yesCount = LoadWord(&CartridgeText(gYesChoiceTextByLanguage), parts->yesSlots);
    parts->noCount = LoadWord(&CartridgeText(gNoChoiceTextByLanguage), parts->noSlots);
}

// Runs at the end of a window whether or not a choice was shown, so some pieces may not have been
// loaded.
void MsgwinReleaseAll(MsgwinParts* parts) {
    MsgwinReleaseWaitIcon(parts);
    ReleaseObjGfx(&parts->cursorTiles, &parts->cursorPalette);
    ReleaseObjGfx(&parts->boxTiles, &parts->boxPalette);
    ReleaseObjPalette(parts->textPalette);
    FreeTextSlots(parts->yesSlots, MSGWIN_WORD_SLOTS);
    FreeTextSlots(parts->noSlots, MSGWIN_WORD_SLOTS);
    // Null tiles make the draw functions below return early and keep msgwin_2 from drawing the box
    // and its words.
    parts->cursorTiles = nullptr;
    parts->cursorPalette = nullptr;
    parts->boxTiles = nullptr;
    parts->boxPalette = nullptr;
    parts->textPalette = nullptr;
    parts->yesCount = parts->noCount = 0;
}

// Does nothing until the icon is loaded, so a window can call it in each state. The animation
// moves on with each draw, so a hidden icon stands still.
void MsgwinDrawWaitIcon(MsgwinParts* parts, s16 x, s16 y, u16 priority) {
    if (!parts->waitTiles) return;
    parts->waitGfx = AnimUpdate(AsAnim(parts->waitAnim));
    if (parts->waitGfx) DrawSprite(x, y, parts->waitGfx, parts->waitTiles, parts->waitPalette, nullptr, 0, priority);
}

void MsgwinDrawCursor(MsgwinParts* parts, s16 x, s16 y, u16 priority) {
    if (!parts->cursorTiles) return;
    parts->cursorGfx = AnimUpdate(AsAnim(parts->cursorAnim));
    // A null frame skips the draw for this call alone; the next one asks the animation again.
    if (parts->cursorGfx)
        DrawSprite(x, y, parts->cursorGfx, parts->cursorTiles, parts->cursorPalette, nullptr, SPRITE_FLAG_HFLIP,
                   priority);
}

void MsgwinDrawBox(MsgwinParts* parts, s16 x, s16 y, u16 priority) {
    if (!parts->boxTiles) return;
    // The box is a single still frame, entry 1 of its table, and so needs no animation state.
    const u16* frame = RomFrame(ROM_MSG_BOX_FRAMES, 1);
    if (frame) DrawSprite(x, y, frame, parts->boxTiles, parts->boxPalette, nullptr, 0, priority);
}
