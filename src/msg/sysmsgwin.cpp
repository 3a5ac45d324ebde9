// The system message window (no portrait, each page shown whole, drawn as a
// background or a sprite frame) and the choice window (a centred question
// with a horizontal yes/no that B cancels).
#include <cstring>

#include "game_state_services.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "key.h"
#include "msgwin_internal.h"
#include "port/port.h"

// Runs two window tasks that share one kind of work record, the frame loaders, the closing delay
// and the teardown. The _0 functions fill the record and lay out the text; the _1 functions load
// the frame once, then hand over with SetTaskUpdate to the state functions, which return 1 to go
// on and 0 to finish. The _2 functions draw from the record and sysmsgwin_3 releases everything.
// The answer is left in gMessageWindowAnswerYes, while a persistent window is steered through
// messagePending and keepOpen.
static const s32 sSysmsgwinTextY[4] = {14 * 256, 108 * 256, 14 * 256, 108 * 256};
// The choice question's x by language: English, French, German, Italian, Spanish.
static const s32 sChoiceTextX[5] = {77 * 256, 77 * 256, 65 * 256, 70 * 256, 68 * 256};

static SysMsgWinWork* W(void* work) { return static_cast<SysMsgWinWork*>(work); }
// Must agree with sSysmsgwinTextY, where entries 0 and 2 are the upper text row and 1 and 3 the
// lower one.
static bool IsTop(const SysMsgWinWork* w) { return w->position == 0 || w->position == 2; }
// Relies on the order of the mode values: the sprite modes must stay numbered from
// CARD_MESSAGE_MODE_SPRITE_WINDOW upwards.
static bool IsSpriteMode(const SysMsgWinWork* w) { return w->args.mode >= CARD_MESSAGE_MODE_SPRITE_WINDOW; }
static bool IsPersistent(const SysMsgWinWork* w) {
    return w->args.mode == CARD_MESSAGE_MODE_BG_WINDOW_PERSISTENT ||
           w->args.mode == CARD_MESSAGE_MODE_SPRITE_WINDOW_PERSISTENT;
}

// Takes x and y in 8.8 fixed point. Setting shownChars to the full count makes the page appear at
// once, and nextText stays null unless the layout reports a further page.
static void LayoutWhole(SysMsgWinWork* w, s32 x, s32 y, const u8* text) {
    const u8* next = nullptr;
    w->charCount = LayoutCardMsgGlyphsPage(x, y, text, &next);
    w->nextText = next;
    w->shownChars = w->charCount;
}

static void LayoutSysPage(SysMsgWinWork* w, const u8* text) {
    LayoutWhole(w, 46 * 256, sSysmsgwinTextY[w->position] - 2 * 256, text);
}

static void StartCommon(SysMsgWinWork* w, const void* arg, u8 useCyan) {
    // Clearing comes first because the later steps rely on it: pieces not loaded yet are null, and
    // fallbackFrame, messagePending and choiceVisible start off.
    memset(w, 0, sizeof *w);
    w->args = *static_cast<const CardMessageArgs*>(arg);
    w->messageDef = GetCardMessageDef(w->args.messageId);
    w->position = CardMessagePosition(w->messageDef);
    w->glyphPaletteIndex = InitCardMsgGlyphSprites(TEXT_PALETTE_WHITE, useCyan);
    w->steps = MSGWIN_OPEN_STEPS;
    w->waitIconVisible = 1;
    w->keepOpen = 1;
    gMessageWindowOpen = 1;
    gMessageWindowAnswerYes = 0;
    sActiveSysmsgwin = w;
}

static void sysmsgwin_0(void* work, const void* arg) {
    SysMsgWinWork* w = W(work);
    const CardMessageArgs* args = static_cast<const CardMessageArgs*>(arg);
    const CardMessageDef* def = GetCardMessageDef(args->messageId);
    // The definition is looked up before StartCommon because the highlight colour is needed there,
    // when the glyph sprites are set up. A null definition means no cyan.
    StartCommon(w, arg, def && (def->flags & CARD_MSG_FLAG_ALT_HIGHLIGHT) ? 1 : 0);
    LayoutSysPage(w, GetCardMessageText(w->messageDef));
    u8 bg = u8(w->args.bg & 3);
    // Persistent windows don't wait for A, so they load no wait icon.
    if (w->args.mode == CARD_MESSAGE_MODE_BG_WINDOW || w->args.mode == CARD_MESSAGE_MODE_SPRITE_WINDOW)
        MsgwinLoadWaitIcon(&w->parts, ROM_BSTATES_PALETTE);
    if (!IsSpriteMode(w)) SetBgPriority(bg, 0);
}

static u8 sysmsgwin_WaitInput(void* work, Task* task);
static u8 sysmsgwin_Choice(void* work, Task* task);
static u8 sysmsgwin_Close(void* work, Task* task);
static u8 sysmsgwin_Persistent(void* work, Task* task);
static u8 sysmsgwinChoice_Setup(void* work, Task* task);
static u8 sysmsgwinChoice_Input(void* work, Task* task);

// The large sprite frame, or the small one when sprite VRAM has no room.
static void LoadSpriteFrame(SysMsgWinWork* w, s32 x, s32 y, u32 tiles, u32 size) {
    w->frameTiles = LoadObjTiles(GBA_PTR(const void, tiles), size);
    // Only the large frame has a smaller substitute. The flag must be set with it, since
    // FrameSprite uses it to pick the frame table that matches the loaded tiles.
    if (!w->frameTiles && tiles == ROM_LARGE_DIALOG_BOX_TILES) {
        w->frameTiles = LoadObjTiles(GBA_PTR(const void, ROM_SYS_MSG_WIN_FALLBACK_TILES), 1664);
        w->fallbackFrame = 1;
    }
    w->framePalette = LoadObjPalette(GBA_PTR(const void, ROM_CARD00_PALETTE), 32);
    w->frameX = x;
    w->frameY = y;
}

static void LoadBgWindow(SysMsgWinWork* w, u32 tiles, u32 map, s16 x, s16 y) {
    u8 bg = u8(w->args.bg & 3);
    LoadBgTiles(bg, GBA_PTR(const void, tiles), 320);
    LoadBgMap(bg, GBA_PTR(const void, map), 2048);
    // Bank 15 starts 15 * 32 = 480 (0x1E0) bytes into background palette memory, so these 32 bytes
    // replace just that bank.
    LoadPalette(GBA_PTR(const void, ROM_CARD00_PALETTE), GBA_PTR(void, MSGWIN_BG_PALETTE_BANK15), 32);
    SetBgScroll(bg, x, y);
    EnableBg(bg);
}

static u8 sysmsgwin_1(void* work, Task* task) {
    SysMsgWinWork* w = W(work);
    // The background is placed by scrolling, so negative values move it right and down: -24 shifts
    // it 24 pixels right, and -94 puts the lower window 94 pixels down.
    if (IsSpriteMode(w))
        LoadSpriteFrame(w, 120, IsTop(w) ? 34 : 126, ROM_LARGE_DIALOG_BOX_TILES, 6144);
    else
        LoadBgWindow(w, ROM_SYS_MSG_WIN_TILES, ROM_SYS_MSG_WIN_MAP, -24, IsTop(w) ? 0 : -94);
    SetTaskUpdate(task, IsPersistent(w) ? sysmsgwin_Persistent : sysmsgwin_WaitInput);
    return 1;
}

static void StartClose(SysMsgWinWork* w, Task* task) {
    w->closeTimer = 0;
    SetTaskUpdate(task, sysmsgwin_Close);
}

static u8 sysmsgwin_WaitInput(void* work, Task* task) {
    SysMsgWinWork* w = W(work);
    if (!(GetKeysPressed() & A_BUTTON)) return 1;
    MsgwinPlaySound(SE_MSG_CONFIRM);
    const CardMessageDef* def = w->messageDef;
    // The order matters: remaining pages come first, the yes/no question appears only after the
    // last page, and closing is left for messages without one.
    if (w->nextText) {
        LayoutSysPage(w, w->nextText);
    } else if (def && (def->flags & CARD_MSG_FLAG_CHOICE_AT_END)) {
        MsgwinReleaseWaitIcon(&w->parts);
        MsgwinLoadChoice(&w->parts);
        w->choice = 1;  // the system window starts on no
        w->x = 88 * 256;
        w->cursorY = 73 * 256;
        w->choiceVisible = 1;
        SetTaskUpdate(task, sysmsgwin_Choice);
    } else {
        AnimStart(AsAnim(w->parts.waitAnim), MSGWIN_WAIT_CLOSE_ANIM, 0);
        StartClose(w, task);
    }
    return 1;
}

static u8 sysmsgwin_Choice(void* work, Task* task) {
    SysMsgWinWork* w = W(work);
    u16 rep = GetKeysRepeat();
    // Keys are compared for equality, so a direction held with another button is ignored. The
    // choice doesn't wrap: up works only from no (1), down only from yes (0).
    if ((rep == DPAD_UP && w->choice == 1) || (rep == DPAD_DOWN && w->choice == 0)) {
        w->choice ^= 1;
        w->cursorSteps = MSGWIN_CURSOR_STEPS;
        MsgwinPlaySound(SE_MSG_CURSOR);
    }
    if (w->cursorSteps) {
        // cursorSteps is the number of moves left, passed as 4, 3, 2, 1. Changing the choice
        // midway restarts at 4 from wherever the cursor is.
        MsgwinApproach(&w->cursorY, gMsgwaitYesnoCursorY[w->choice] - 5 * 256, w->cursorSteps);
        w->cursorSteps--;
    }
    if (rep == A_BUTTON || rep == START_BUTTON) {
        MsgwinPlaySound(SE_MSG_CONFIRM);
        // Choice 0 is yes, so the answer is the inverse of the index.
        gMessageWindowAnswerYes = w->choice == 0;
        StartClose(w, task);
    }
    return 1;
}

// From a timer of 0 this returns 1 for 15 calls and 0 on the 16th, so the window stays drawn
// briefly after the last key.
static u8 sysmsgwin_Close(void* work, Task*) { return ++W(work)->closeTimer < MSGWIN_CLOSE_FRAMES; }

static u8 sysmsgwin_Persistent(void* work, Task*) {
    SysMsgWinWork* w = W(work);
    // Tested before messagePending, so a window told to close doesn't lay out a waiting message
    // first.
    if (!w->keepOpen) return 0;
    if (w->messagePending) {
        w->messagePending = 0;
        const CardMessageDef* def = GetCardMessageDef(w->args.messageId);
        // If the new id has no definition, the previous one stays and its text is laid out again.
        if (def) w->messageDef = def;
        LayoutSysPage(w, GetCardMessageText(w->messageDef));
    }
    return 1;
}

static void DrawWords(SysMsgWinWork* w, s16 yesX, s16 yesY, s16 noX, s16 noY) {
    MsgwinParts* p = &w->parts;
    DrawTextSlots(yesX, yesY, p->yesSlots, p->textPalette, 5, p->yesCount);
    DrawTextSlots(noX, noY, p->noSlots, p->textPalette, 5, p->noCount);
}

static const u16* FrameSprite(const SysMsgWinWork* w, u32 frames) {
    // Tiles and frame table must come from the same set, hence the override whenever the
    // substitute tiles were loaded.
    return RomFrame(w->fallbackFrame ? ROM_SYS_MSG_WIN_FALLBACK_FRAMES : frames, 0);
}

static void sysmsgwin_2(void* work) {
    SysMsgWinWork* w = W(work);
    DrawCardMsgGlyphs(w->shownChars);
    // Without frame tiles the text is still drawn, just with no frame behind it.
    if (IsSpriteMode(w) && w->frameTiles) {
        const u16* frame = FrameSprite(w, ROM_LARGE_DIALOG_BOX_FRAMES);
        if (frame) DrawSprite(s16(w->frameX), s16(w->frameY), frame, w->frameTiles, w->framePalette, nullptr, 0, 10);
    }
    if (w->waitIconVisible) MsgwinDrawWaitIcon(&w->parts, 120, s16(gMsgwaitIconPos[w->position].y / 256), 5);
    MsgwinDrawCursor(&w->parts, s16(w->x / 256), s16(w->cursorY / 256), 5);
    if (w->choiceVisible) {
        MsgwinDrawBox(&w->parts, 120, 75, 10);
        MsgwinParts* p = &w->parts;
        // Each word is centred on the 240-pixel screen by its own width: one 40 pixels wide starts
        // at x 100.
        DrawWords(w, s16((240 - GetTextSlotsWidth(p->yesSlots, p->yesCount)) / 2), 62,
                  s16((240 - GetTextSlotsWidth(p->noSlots, p->noCount)) / 2), 77);
    }
}

static void sysmsgwin_3(void* work) {
    SysMsgWinWork* w = W(work);
    // Serves both tasks, so it must cope with windows that never loaded a choice or a sprite
    // frame. The background is switched off only in the modes that switched it on.
    if (!IsSpriteMode(w)) DisableBg(u8(w->args.bg & 3));
    FreeCardMsgGlyphSprites();
    MsgwinReleaseAll(&w->parts);
    ReleaseObjGfx(&w->frameTiles, &w->framePalette);
    gMessageWindowOpen = 0;
    // A newer window may have taken over the pointer, so it is cleared only while it still refers
    // to this one.
    if (sActiveSysmsgwin == w) sActiveSysmsgwin = nullptr;
}

const TaskDesc gTaskDescSysmsgwin = {"sysmsgwin", sysmsgwin_0, sysmsgwin_1,
                                     sysmsgwin_2, sysmsgwin_3, sizeof(SysMsgWinWork)};

static void sysmsgwinChoice_0(void* work, const void* arg) {
    SysMsgWinWork* w = W(work);
    StartCommon(w, arg, 0);
    // Undoes the setting from StartCommon, as this window never loads a wait icon.
    w->waitIconVisible = 0;
    // Keeps the index inside the five-entry table; an unknown language uses the English position.
    u32 language = gLanguage < 5 ? gLanguage : 0;
    LayoutWhole(w, sChoiceTextX[language], 64 * 256, GetCardMessageText(w->messageDef));
}

static u8 sysmsgwinChoice_1(void* work, Task* task) {
    SysMsgWinWork* w = W(work);
    if (IsSpriteMode(w))
        LoadSpriteFrame(w, 120, IsTop(w) ? 32 : 130, ROM_DIALOG_BOX_TILES, 3072);
    else
        LoadBgWindow(w, ROM_CONFIRM_WIN_TILES, ROM_CONFIRM_WIN_MAP, 0, 0);
    SetTaskUpdate(task, sysmsgwinChoice_Setup);
    return 1;
}

static u8 sysmsgwinChoice_Setup(void* work, Task* task) {
    SysMsgWinWork* w = W(work);
    MsgwinLoadChoice(&w->parts);
    // Starts on no, so pressing A straight away doesn't answer yes.
    w->choice = 1;
    w->x = 133 * 256;
    w->cursorY = 80 * 256;
    w->choiceVisible = 1;
    SetTaskUpdate(task, sysmsgwinChoice_Input);
    return 1;
}

static u8 sysmsgwinChoice_Input(void* work, Task* task) {
    SysMsgWinWork* w = W(work);
    u16 rep = GetKeysRepeat();
    u8 choice = w->choice;
    if (rep == DPAD_RIGHT) choice = 1;
    if (rep == DPAD_LEFT) choice = 0;
    // Left and right set the choice outright instead of toggling it, so pressing towards the
    // current word changes nothing and plays no sound.
    if (choice != w->choice) {
        w->choice = choice;
        MsgwinPlaySound(SE_MSG_CURSOR);
    }
    // The cursor jumps straight to its word here, without the stepped movement of
    // sysmsgwin_Choice.
    w->x = gSysmsgwinChoiceCursorX[w->choice];
    if (rep == START_BUTTON || rep == A_BUTTON) {
        MsgwinPlaySound(SE_MSG_CONFIRM);
        gMessageWindowAnswerYes = w->choice == 0;
        StartClose(w, task);
    } else if (rep == B_BUTTON) {
        MsgwinPlaySound(SE_MSG_CANCEL);
        // B answers no whichever word the cursor is on.
        gMessageWindowAnswerYes = 0;
        StartClose(w, task);
    }
    return 1;
}

static void sysmsgwinChoice_2(void* work) {
    SysMsgWinWork* w = W(work);
    DrawCardMsgGlyphs(w->shownChars);
    if (IsSpriteMode(w) && w->frameTiles) {
        const u16* frame = FrameSprite(w, ROM_DIALOG_BOX_FRAMES);
        if (frame) DrawSprite(s16(w->frameX), s16(w->frameY), frame, w->frameTiles, w->framePalette, nullptr, 0, 20);
    }
    MsgwinDrawCursor(&w->parts, s16(w->x / 256), s16(w->cursorY / 256), 10);
    if (w->choiceVisible) DrawWords(w, 89, 86, 135, 86);
}

// Reuses sysmsgwin_3 for teardown, so both tasks have to keep the same work record layout.
const TaskDesc gTaskDescSysmsgwinChoice = {"sysmsgwin",       sysmsgwinChoice_0, sysmsgwinChoice_1,
                                           sysmsgwinChoice_2, sysmsgwin_3,       sizeof(SysMsgWinWork)};
