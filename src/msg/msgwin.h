#pragma once
// Message windows: the character window (portrait, typed text, yes/no box),
// the system window (a whole page at once, as background or sprite frame)
// and the choice window (a centred question with a horizontal yes/no), all
// chosen from the fixed messages of gCardMessageDefs.
#include <cstddef>

#include "engine_calls.h"
#include "taskpool.h"
#include "text.h"

#define PORTRAIT_NONE 62

enum MsgWinPosition : u32 {
    MSG_WIN_POSITION_TOP_FACE_RIGHT = 0,
    MSG_WIN_POSITION_BOTTOM_FACE_RIGHT = 1,
    MSG_WIN_POSITION_TOP_FACE_LEFT = 2,
    MSG_WIN_POSITION_BOTTOM_FACE_LEFT = 3,
    MSG_WIN_POSITION_KEEP = 4,
};

enum CardMessageFlag : u16 {
    CARD_MSG_FLAG_CHOICE_AT_END = 1,
    CARD_MSG_FLAG_CHOICE_WINDOW = 2,
    CARD_MSG_FLAG_ALT_HIGHLIGHT = 4,
};

enum CardMessageMode : u8 {
    CARD_MESSAGE_MODE_BG_WINDOW = 0,
    CARD_MESSAGE_MODE_BG_WINDOW_PERSISTENT = 1,
    CARD_MESSAGE_MODE_SPRITE_WINDOW = 2,
    CARD_MESSAGE_MODE_SPRITE_WINDOW_PERSISTENT = 3,
};

enum CardMessageId : u16 {
    CARD_MSG_LEAVE_PICTURE_BOOK = 69,
    CARD_MSG_EVENT_SAVE_CONFIRM = 166,
    CARD_MSG_SAVE_DATA_LOST = 176,
    CARD_MSG_QUICK_SAVE_COMPLETE = 178,
    CARD_MSG_COUNT = 179,
};

// One fixed message (constant program data).
struct CardMessageDef {
    s32 portraitId;
    u32 positionIndex;
    u16 expressionId;
    u8 charDelay;
    const LocalizedText* text;
    u16 flags;
};

struct CardMessageArgs {
    u32 bg;
    u16 messageId;
    u8 spare;
    u8 mode;
};
static_assert(sizeof(CardMessageArgs) == 8);

// The data layer's rows; GetCardMessageDef reads the cartridge's own when they were found.
extern const CardMessageDef gCardMessageDefs[CARD_MSG_COUNT];
// The rows' shape in the cartridge, 20 bytes each, for finding them there.
extern const struct RomTableShape gCardMessageTableShape;
// Row `id` of the table found at `table`, read into the form above.
const CardMessageDef* CardMessageDefInCartridge(u32 table, u16 id);
extern const LocalizedText gYesChoiceTextByLanguage;
extern const LocalizedText gNoChoiceTextByLanguage;

extern const TaskDesc gTaskDescCardMsgwin;
extern const TaskDesc gTaskDescSysmsgwin;
extern const TaskDesc gTaskDescSysmsgwinChoice;

extern u8 gMessageWindowOpen;
extern u8 gMessageWindowAnswerYes;

// Window geometry by position 0-3 (8.8 fixed point except the scrolls).
extern const u16 gMsgwinClosedScrollX[4];
extern const u16 gMsgwinOpenScrollX[4];
extern const s32 gMsgwinTextX[4];
extern const s32 gMsgwinTextY[4];
extern const s32 gMsgfaceHiddenX[4];
extern const s32 gMsgfaceShownX[4];
extern const s32 gMsgfaceY[4];
struct MsgPoint {
    s32 x, y;
};
extern const MsgPoint gMsgwaitIconPos[4];
extern const s32 gMsgwaitYesnoCursorY[2];
extern const s32 gSysmsgwinChoiceCursorX[2];

// The wide view's shift of a window at `position` (0-3) scrolled to
// `scrollX`: the whole margin toward the side it slides in from while it is
// closed, none once it is open, in proportion between.
int MsgwinWideShift(u32 position, s32 scrollX);

Task* CreateCardMessageTask(TaskPool* pool, u32 bg, u16 id);
Task* CreateSysmsgwinTask(TaskPool* pool, u16 id);
Task* CreatePersistentSysmsgwinTask(TaskPool* pool, u16 id);
Task* ShowPersistentCardMessage(TaskPool* pool, u32 bg, u16 id);
u8 ReplaceCardMsgwinMessage(const CardMessageArgs* args);
u8 ReplaceSysmsgwinMessage(const CardMessageArgs* args);
u8 CloseMessageWindow();
u8 CloseSysmsgwin();
u8 IsMessageWindowOpen();
u8 IsMessageWindowAnswerYes();
void ResetMessageWindowFlags();

// The row of a message id, or null (logged) for an id out of range.
const CardMessageDef* GetCardMessageDef(u16 id);
// The row's text in the current language, checked.
const u8* GetCardMessageText(const CardMessageDef* def);
u8 CardMessagePosition(const CardMessageDef* def);
