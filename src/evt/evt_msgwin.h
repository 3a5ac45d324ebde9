#pragma once
// The event message window: plays the event's message script. At an entry's
// frame it holds the clock, slides the window in with the speaker's portrait
// (or shows a centred narration box), types the text page by page, waits for
// A on a blinking icon or asks yes/no, and slides out, releasing the clock.
#include <cstddef>

#include "evt/evt_data.h"
#include "gba/ptr.h"
#include "msg/msgwin_internal.h"
#include "taskpool.h"

#define MSGWIN_EVENT_STEPS 8
#define MSGWIN_FOCUS_STEPS 32
#define MSGWAIT_CLOSE_FRAMES 16
#define MSG_SCRIPT_NONE 255

enum MsgfaceCommand : u8 {
    MSGFACE_COMMAND_NONE = 0,
    MSGFACE_COMMAND_SLIDE_IN = 1,
    MSGFACE_COMMAND_SLIDE_OUT = 2,
    MSGFACE_COMMAND_CHANGE_PORTRAIT = 3,
    MSGFACE_COMMAND_FLIP = 4,
};

enum EventMsgSound : u16 {
    SE_MSG_YESNO_OPEN = 103,
};

struct MsgFaceControl {
    u8 portraitId, expressionId, command, silhouette;
    u32 positionIndex;
    u8 shown;
};

struct MsgWinWork {
    TaskPool tasks;  // the portrait and the wait icon
    GbaPtr<ObjPalette> palette;
    s32 scrollX;
    u16 glyphPaletteIndex;
    u8 steps;
    u32 position;
    u8 shownChars, charTimer, charCount;
    u8 scriptIndex, eventId;
    u8 textLoaded, started, waitCreated;
    MsgFaceControl face;
    u8 bg;
    GbaPtr<const MessageScriptEntry> script;
    GbaPtr<const u8> nextText;
    u8 nextPosition;  // the wait task's argument
    u8 narration;     // the loaded entry is narration
    u8 textMissing;   // the loaded entry's text cannot be read
    u8 page;          // of the entry's text, for the trace
};

struct MsgFaceWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    AnimState anim;
    s32 x, y, scaleX;
    u8 steps, arrived, talking, flipX, visible;
    GbaPtr<MsgFaceControl> face;
    GbaPtr<const MsgFaceAnim> expression;
};

struct MsgWaitWork {
    MsgwinParts parts;
    s32 x, y;
    u8 cursor;  // 0 yes, 1 no
    u8 timer;
    u8 nextPosition;
    u8 choiceShown;
    u8 eventId;
};

extern const TaskDesc gTaskDescEvtMsgwin;
extern const TaskDesc sTaskDescMsgface;
extern const TaskDesc sTaskDescMsgwait;
extern const TaskDesc gTaskDescMsgwaitYesno;

void msgwin_0(void* work, const void* arg);
u8 msgwin_1(void* work, Task* task);
u8 MsgwinContinueUpdate(void* work, Task* task);
u8 MsgwinOpenUpdate(void* work, Task* task);
u8 MsgwinTypeUpdate(void* work, Task* task);
u8 MsgwinCloseUpdate(void* work, Task* task);
// Loads the current entry; 0 when there is none or it is refused (logged).
u8 MsgwinLoadEntry(MsgWinWork* work);
// The running event's window, or null.
MsgWinWork* GetEventMsgwin();
// The cursor of the event's yes/no choice while it is shown (0 yes, 1 no),
// else -1.
int GetEventYesNoCursor();
// One frame of typing; 1 once the page is complete.
u8 MsgwinTypeStep(MsgWinWork* work);

Task* CreateMsgfaceTask(TaskPool* pool, MsgFaceControl* control, u8 portrait, u8 expression, u32 position);
void SetMsgfacePortrait(MsgFaceControl* control, u8 portrait, u8 expression, u32 position);
void RequestMsgfaceSlideIn(MsgFaceControl* control);
void RequestMsgfaceSlideOut(MsgFaceControl* control);

// The expression of a portrait (62, narration, uses the first portrait's
// first), or null for indexes out of range or a missing table.
const MsgFaceAnim* GetMsgfaceExpression(u32 portrait, u32 expression);
// The entry's text in the current language, or null when its pointers lead
// outside the cartridge or it has no end.
const u8* GetMessageScriptText(const MessageScriptEntry* entry);
