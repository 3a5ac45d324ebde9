// The character message window: a background window that slides open with a
// talking portrait, types its text page by page, waits for A, and can end
// with a vertical yes/no box.
#include <cstring>

#include "gba/io_reg.h"
#include "gba/memory.h"
#include "key.h"
#include "msgwin_internal.h"
#include "port/port.h"

// Runs the character window as a task whose update function is swapped from state to state.
// msgwin_0 fills the work and msgwin_1 loads the background; text, face and the opening slide
// follow. A normal window then goes between typing and waiting until its pages run out, and ends
// through the choice or straight in msgwin_Close. A persistent one types once and stays in
// msgwin_Persistent until keepOpen is cleared. msgwin_2 draws whatever the states have left in the
// work, and msgwin_3 gives the resources back.
static u8 msgwin_LoadText(void* work, Task* task);
static u8 msgwin_LoadFace(void* work, Task* task);
static u8 msgwin_Open(void* work, Task* task);
static u8 msgwin_Typing(void* work, Task* task);
static u8 msgwin_WaitInput(void* work, Task* task);
static u8 msgwin_Choice(void* work, Task* task);
static u8 msgwin_Close(void* work, Task* task);
static u8 msgwin_TypingPersistent(void* work, Task* task);
static u8 msgwin_Persistent(void* work, Task* task);

static CardMsgWinWork* W(void* work) { return static_cast<CardMsgWinWork*>(work); }

// Null for a missing message, a portrait outside 0-61 or a record that fails its checks, so
// callers test the result. It is looked up anew at each call and follows a change of messageDef.
static const MsgFaceAnim* FaceOf(const CardMsgWinWork* w) {
    const CardMessageDef* def = w->messageDef;
    if (!def || def->portraitId < 0 || def->portraitId >= PORTRAIT_NONE) return nullptr;
    return MsgFaceExpression(u32(def->portraitId), def->expressionId);
}

// Does nothing until msgwin_LoadFace has loaded the tiles. Animation 1 runs while a page is typed,
// animation 0 once it is complete.
static void StartFaceAnim(CardMsgWinWork* w, u16 id) {
    const MsgFaceAnim* face = FaceOf(w);
    if (face && w->faceTiles) AnimStart(AsAnim(w->faceAnim), id, face->animFlags);
}

// The window's map blocks are streamed at the scroll; a layer without them only scrolls.
static void ScrollWindow(const CardMsgWinWork* w) {
    // The mask keeps the layer within the four backgrounds before it indexes gBgWork.
    const u8 bg = u8(w->args.bg & 3);
    if (gBgWork && gBgWork->entries[bg].map)
        ScrollBgMapTo(bg, s16(w->x), 0);
    else
        SetBgScroll(bg, s16(w->x), 0);
}

static void msgwin_0(void* work, const void* arg) {
    CardMsgWinWork* w = W(work);
    // Later states lean on these zeroes: a null nextText means start at the message's own text,
    // and null tiles mean not loaded yet.
    memset(w, 0, sizeof *w);
    w->glyphPaletteIndex = InitCardMsgGlyphSprites(TEXT_PALETTE_BROWN, 0);
    // Copied whole, because CreateWindow's arguments live in its own stack frame.
    w->args = *static_cast<const CardMessageArgs*>(arg);
    w->messageDef = GetCardMessageDef(w->args.messageId);
    w->position = CardMessagePosition(w->messageDef);
    w->x = gMsgwinClosedScrollX[w->position];
    w->steps = MSGWIN_OPEN_STEPS;
    // Nothing shows yet: the icon is drawn once its tiles are loaded, after the first page is
    // typed.
    w->waitIconVisible = 1;
    w->keepOpen = 1;
    // Positions 0 and 1 have the face on the right, where it is drawn mirrored.
    w->faceFlip = w->position <= MSG_WIN_POSITION_BOTTOM_FACE_RIGHT;
    gMessageWindowOpen = 1;
    gMessageWindowAnswerYes = 0;
    u8 bg = u8(w->args.bg & 3);
    SetBgScroll(bg, 0, 0);
    // Priority 0 puts the layer in front of backgrounds with a higher number; the two sprite
    // window modes leave it as it is.
    if (w->args.mode <= CARD_MESSAGE_MODE_BG_WINDOW_PERSISTENT) SetBgPriority(bg, 0);
    // From here on the replace and close calls in msgwin_common.cpp can reach this window.
    sActiveCardMsgwin = w;
}

static u8 msgwin_1(void* work, Task* task) {
    CardMsgWinWork* w = W(work);
    u8 bg = u8(w->args.bg & 3);
    LoadBgTiles(bg, GBA_PTR(const void, ROM_MSGWIN_TILES), 1280);
    LoadBgPalette(bg, GBA_PTR(const void, ROM_MSGWIN_PALETTE), 32);
    if (gMsgwinMapBlocks[w->position])
        SetBgMapBlocks(bg, GBA_PTR(const BgMapBlock, gMsgwinMapBlocks[w->position]), 2, 1);
    // Moves the layer from the 0 set in msgwin_0 to the closed scroll, where the slide starts.
    ScrollWindow(w);
    SetTaskUpdate(task, msgwin_LoadText);
    return 1;
}

// Lays out one page and sets what the typing works towards: charCount is the page's length, and
// nextText doubles as the sign that more pages follow. The text sits 2 pixels above the table's
// value, so 14 becomes 12.
static void LayoutPage(CardMsgWinWork* w, const u8* text) {
    const u8* next = nullptr;
    w->charCount = LayoutCardMsgGlyphsPage(gMsgwinTextX[w->position], gMsgwinTextY[w->position] - 2 * 256, text, &next);
    w->nextText = next;
}

static u8 msgwin_LoadText(void* work, Task* task) {
    CardMsgWinWork* w = W(work);
    LayoutPage(w, w->nextText ? w->nextText.get() : GetCardMessageText(w->messageDef));
    FreeTextSlots(w->parts.yesSlots, MSGWIN_WORD_SLOTS);
    FreeTextSlots(w->parts.noSlots, MSGWIN_WORD_SLOTS);
    SetTaskUpdate(task, msgwin_LoadFace);
    return 1;
}

static u8 msgwin_LoadFace(void* work, Task* task) {
    CardMsgWinWork* w = W(work);
    // Still draws no text, since shownChars is 0 until typing begins.
    w->textVisible = 1;
    const MsgFaceAnim* face = FaceOf(w);
    // Without a face the tiles stay null and the window runs on with its text alone.
    if (face) {
        w->faceTiles = AllocObjTiles(3456, GBA_PTR(const void, face->tiles));
        w->facePalette = LoadObjPalette(GBA_PTR(const void, face->palette), 32);
        AnimInit(AsAnim(w->faceAnim), GBA_PTR(const AnimTableEntry, face->anims),
                 GBA_PTR(const AnimGfxEntry, face->gfxTable));
        AnimStart(AsAnim(w->faceAnim), 0, face->animFlags);
    }
    // The face starts beyond the screen's edge, on the side it slides in from.
    w->faceX = gMsgfaceHiddenX[w->position];
    w->faceY = gMsgfaceY[w->position];
    SetTaskUpdate(task, msgwin_Open);
    return 1;
}

// Moves the layer and the face together, passing the frames that remain, so both arrive when steps
// reaches 0. The mode then decides whether the window waits for keys after typing or stays open.
static u8 msgwin_Open(void* work, Task* task) {
    CardMsgWinWork* w = W(work);
    MsgwinApproach(&w->x, gMsgwinOpenScrollX[w->position], w->steps);
    MsgwinApproach(&w->faceX, gMsgfaceShownX[w->position], w->steps);
    ScrollWindow(w);
    if (--w->steps) return 1;
    const MsgFaceAnim* face = FaceOf(w);
    // A face with a single animation has no number 1 and keeps running number 0.
    if (face && face->animCount > 1) StartFaceAnim(w, 1);
    SetTaskUpdate(task,
                  w->args.mode == CARD_MESSAGE_MODE_BG_WINDOW_PERSISTENT ? msgwin_TypingPersistent : msgwin_Typing);
    return 1;
}

// One frame of typing; true when the page is complete.
static bool TypeStep(CardMsgWinWork* w) {
    // A shows the rest of the page at once, and no typing sound follows because no character is
    // left to add.
    if (GetKeysPressed() & A_BUTTON) w->shownChars = w->charCount;
    const CardMessageDef* def = w->messageDef;
    u8 delay = def ? def->charDelay : 1;
    // With a charDelay of 3 the timer counts 1, 2, 3 and a character appears each third frame; 0
    // and 1 both give one a frame.
    if (++w->charTimer >= delay) {
        w->charTimer = 0;
        if (w->shownChars < w->charCount) {
            w->shownChars++;
            MsgwinPlaySound(SE_MSG_TYPE);
        }
    }
    // An empty page has a charCount of 0 and so is complete on its first frame.
    if (w->shownChars < w->charCount) return false;
    StartFaceAnim(w, 0);
    return true;
}

static u8 msgwin_Typing(void* work, Task* task) {
    CardMsgWinWork* w = W(work);
    if (!TypeStep(w)) return 1;
    // Loads the icon after the first page; on later pages the call finds the tiles there and
    // returns, and the flag below shows the icon again.
    MsgwinLoadWaitIcon(&w->parts, ROM_COMMON_OBJ_PALETTE);
    w->waitIconVisible = 1;
    SetTaskUpdate(task, msgwin_WaitInput);
    return 1;
}

// `steps` is the length of the slide in frames; 0 makes msgwin_Close finish without one.
static void StartClose(CardMsgWinWork* w, Task* task, u8 steps) {
    w->closeTimer = 0;
    w->steps = steps;
    SetTaskUpdate(task, msgwin_Close);
}

static u8 msgwin_WaitInput(void* work, Task* task) {
    CardMsgWinWork* w = W(work);
    if (!(GetKeysPressed() & A_BUTTON)) return 1;
    MsgwinPlaySound(SE_MSG_CONFIRM);
    const CardMessageDef* def = w->messageDef;
    // Further pages come before the choice flag, so the question is put after the last page.
    if (w->nextText) {
        LayoutPage(w, w->nextText);
        w->shownChars = 0;
        w->charTimer = 0;
        const MsgFaceAnim* face = FaceOf(w);
        if (face && face->animCount > 1) StartFaceAnim(w, 1);
        // Hides the icon while the next page is typed but keeps its tiles loaded.
        w->waitIconVisible = 0;
        SetTaskUpdate(task, msgwin_Typing);
    } else if (def && (def->flags & CARD_MSG_FLAG_CHOICE_AT_END)) {
        MsgwinReleaseWaitIcon(&w->parts);
        MsgwinLoadChoice(&w->parts);
        w->choice = 0;
        w->cursorX = 88 * 256;
        // The same height as gMsgwaitYesnoCursorY[0], so the cursor starts beside yes without a
        // move.
        w->cursorY = 63 * 256;
        w->cursorSteps = 0;
        SetTaskUpdate(task, msgwin_Choice);
    } else {
        AnimStart(AsAnim(w->parts.waitAnim), MSGWIN_WAIT_CLOSE_ANIM, 0);
        StartClose(w, task, MSGWIN_OPEN_STEPS);
    }
    return 1;
}

static u8 msgwin_Choice(void* work, Task* task) {
    CardMsgWinWork* w = W(work);
    u16 rep = GetKeysRepeat();
    // Either direction flips between the two answers. The exact comparison ignores a direction
    // held together with another key.
    if (rep == DPAD_UP || rep == DPAD_DOWN) {
        w->choice ^= 1;
        w->cursorSteps = MSGWIN_CURSOR_STEPS;
    }
    if (w->cursorSteps) {
        MsgwinApproach(&w->cursorY, gMsgwaitYesnoCursorY[w->choice], w->cursorSteps);
        w->cursorSteps--;
    }
    if (rep == A_BUTTON || rep == START_BUTTON) {
        MsgwinPlaySound(SE_MSG_CONFIRM);
        // The answer comes from `choice`, not from where the cursor is drawn, so a press during
        // its move counts for the new line. Choice 0 is yes.
        gMessageWindowAnswerYes = w->choice == 0;
        StartClose(w, task, 0);  // the box vanishes without the slide
    }
    return 1;
}

// Holds the finished page for MSGWIN_CLOSE_FRAMES, then hides the text and icon and slides out.
// Returns 1 while there is more to do and 0 when done.
static u8 msgwin_Close(void* work, Task*) {
    CardMsgWinWork* w = W(work);
    if (++w->closeTimer < MSGWIN_CLOSE_FRAMES) return 1;
    w->textVisible = 0;
    w->waitIconVisible = 0;
    // Has to leave before the countdown below, where steps would wrap from 0 to 255.
    if (w->steps == 0) return 0;
    MsgwinApproach(&w->x, gMsgwinClosedScrollX[w->position], w->steps);
    MsgwinApproach(&w->faceX, gMsgfaceHiddenX[w->position], w->steps);
    ScrollWindow(w);
    return --w->steps != 0;
}

// Goes on without loading the wait icon or asking for A; other code decides when this window
// closes.
static u8 msgwin_TypingPersistent(void* work, Task* task) {
    CardMsgWinWork* w = W(work);
    if (TypeStep(w)) SetTaskUpdate(task, msgwin_Persistent);
    return 1;
}

static u8 msgwin_Persistent(void* work, Task* task) {
    CardMsgWinWork* w = W(work);
    // CloseMessageWindow clears keepOpen. Closing is tested before a pending message, so when both
    // arrive in one frame the message is not shown.
    if (!w->keepOpen) {
        StartClose(w, task, MSGWIN_OPEN_STEPS);
        return 1;
    }
    if (w->messagePending) {
        w->messagePending = 0;
        const CardMessageDef* def = GetCardMessageDef(w->args.messageId);
        if (def) w->messageDef = def;
        u8 position = w->position;
        // Borrows the new message's position for the layout, as the text coordinates depend on it.
        // An index of 4 or more keeps the current one.
        if (def && def->positionIndex < 4) w->position = u8(def->positionIndex);
        LayoutPage(w, w->nextText ? w->nextText.get() : GetCardMessageText(w->messageDef));
        w->position = position;  // the window itself stays where it is
        // A replacement appears whole instead of being typed.
        w->shownChars = w->charCount;
    }
    return 1;
}

static void msgwin_2(void* work) {
    CardMsgWinWork* w = W(work);
    // Worked out from the current scroll, so the sprites keep pace with the layer during the
    // slide.
    const int shift = MsgwinWideShift(w->position, w->x);
    PortDockBg(int(w->args.bg & 3), shift);
    gPortSpriteShiftX = shift;
    if (w->textVisible) DrawCardMsgGlyphs(w->shownChars);
    const MsgFaceAnim* face = FaceOf(w);
    if (face && w->faceTiles) {
        // The animation moves on here, once a draw, whichever state the task is in.
        w->faceGfx = AnimUpdate(AsAnim(w->faceAnim));
        if (w->faceGfx)
            DrawSprite(s16(w->faceX / 256), s16(w->faceY / 256), w->faceGfx, w->faceTiles, w->facePalette, nullptr,
                       w->faceFlip ? SPRITE_FLAG_HFLIP : 0, 0);
    }
    if (face && w->waitIconVisible) {
        const MsgPoint& at = gMsgwaitIconPos[w->position];
        MsgwinDrawWaitIcon(&w->parts, s16(at.x / 256), s16(at.y / 256), 10);
    }
    MsgwinDrawCursor(&w->parts, s16(w->cursorX / 256), s16(w->cursorY / 256), 9);
    // Has to be back at 0 before the box, which is drawn at its own fixed centre, and so that
    // later sprites of other code are not moved.
    gPortSpriteShiftX = 0;
    if (w->parts.boxTiles) {
        MsgwinDrawBox(&w->parts, 120, 80, 10);
        // The words lie over their box: sprites of one priority come in no set order.
        DrawTextSlots(s16(120 - 5 * w->parts.yesCount), 67, w->parts.yesSlots, w->parts.textPalette, 9,
                      w->parts.yesCount);
        // Each letter moves the start 5 pixels left of the centre, so a word of two begins at 110.
        // The two words lie 15 pixels apart, as the cursor's two heights do.
        DrawTextSlots(s16(120 - 5 * w->parts.noCount), 82, w->parts.noSlots, w->parts.textPalette, 9, w->parts.noCount);
    }
}

// gMessageWindowAnswerYes is left alone, so the answer can still be read once the window is gone.
static void msgwin_3(void* work) {
    CardMsgWinWork* w = W(work);
    FreeCardMsgGlyphSprites();
    MsgwinReleaseAll(&w->parts);
    ReleaseObjGfx(&w->faceTiles, &w->facePalette);
    gMessageWindowOpen = 0;
    // Cleared just when it is still this window's, so that a newer window keeps its entry.
    if (sActiveCardMsgwin == w) sActiveCardMsgwin = nullptr;
}

const TaskDesc gTaskDescCardMsgwin = {"msgwin", msgwin_0, msgwin_1, msgwin_2, msgwin_3, sizeof(CardMsgWinWork)};
