#pragma once
// The tutorial battles: one task runs a lesson as a script of numbered steps,
// showing the tutor's lines and instruction windows, freezing the actors while
// a line is read, opening the controls one at a time through the tutorial lock
// bits of gBtlWork, and finally asking the battle to end.
#include <cstddef>

#include "anim.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

struct ObjTiles;
struct ObjPalette;

// The tutors' lines in the card message table.
#define CARD_MSG_ROBE_TUTORIAL_00 72     // to _22 (94)
#define CARD_MSG_ARDWYN_TUTORIAL_00 114  // to _14 (128)

enum TutorialFlag : u16 {
    TUTORIAL_FLAG_CARD_ACTION_ACTIVE = 2,  // a player card action was seen running
    TUTORIAL_FLAG_SHOW_ARROW = 4,
};

enum TutorialKind : u8 {
    TUTORIAL_KIND_ROBE = 0,    // battle 178
    TUTORIAL_KIND_ARDWYN = 1,  // battles 179-184
};

enum TutorialState : u32 {
    TUTORIAL_STATE_WAIT = 0,
    TUTORIAL_STATE_MESSAGE_DELAY = 1,
    TUTORIAL_STATE_MESSAGE = 2,
    TUTORIAL_STATE_PERSISTENT_DELAY = 3,
    TUTORIAL_STATE_PERSISTENT_MESSAGE = 4,
    // The robed tutor's lesson.
    TUTORIAL_STATE_SAY_FRIENDS_ARE_CARDS = 5,
    TUTORIAL_STATE_DROP_FRIEND_CARD = 6,
    TUTORIAL_STATE_SAY_PICK_UP_FRIENDS = 7,
    TUTORIAL_STATE_HELP_MOVE = 9,
    TUTORIAL_STATE_PICK_UP_FRIEND_CARD = 10,
    TUTORIAL_STATE_SELECT_FRIEND_CARD = 11,
    TUTORIAL_STATE_SAY_CARDS_ON_TOP = 12,
    TUTORIAL_STATE_HELP_USE_FRIEND_CARD = 13,
    TUTORIAL_STATE_USE_FRIEND_CARD = 14,
    TUTORIAL_STATE_SAY_CARDS_REAPPEAR = 15,
    TUTORIAL_STATE_SAY_CARDS_RULE = 16,
    TUTORIAL_STATE_HELP_JUMP_AND_DODGE = 17,
    TUTORIAL_STATE_JUMP_AND_DODGE = 18,
    TUTORIAL_STATE_SAY_MOVE_THEN_USE = 19,
    TUTORIAL_STATE_HELP_USE_THREE_CARDS = 20,
    TUTORIAL_STATE_USE_THREE_CARDS = 21,
    TUTORIAL_STATE_SAY_CARDS_DISAPPEAR = 22,
    TUTORIAL_STATE_SAY_CARDS_RUN_OUT = 23,
    TUTORIAL_STATE_SAY_USE_UP_CARDS = 25,
    TUTORIAL_STATE_USE_UP_CARDS = 26,
    TUTORIAL_STATE_SAY_NO_CARDS_LEFT = 27,
    TUTORIAL_STATE_SAY_FOCUS = 29,
    TUTORIAL_STATE_HELP_RELOAD = 30,
    TUTORIAL_STATE_RELOAD = 31,
    TUTORIAL_STATE_SAY_CARDS_RETURNED = 32,
    TUTORIAL_STATE_SAY_CARDS_LIMITED = 33,
    TUTORIAL_STATE_HELP_CYCLE_CARDS = 34,
    TUTORIAL_STATE_CYCLE_CARDS = 35,
    TUTORIAL_STATE_SAY_CARD_CATEGORIES = 36,
    TUTORIAL_STATE_SAY_CATEGORY_CONTENTS = 37,
    TUTORIAL_STATE_HELP_SWITCH_CATEGORY = 38,
    TUTORIAL_STATE_SWITCH_CATEGORY = 39,
    TUTORIAL_STATE_SAY_ATTACK_OR_DEFEND = 40,
    TUTORIAL_STATE_ROBE_FINISH = 41,
    TUTORIAL_STATE_ROBE_END = 42,
    // Ardwyn's lesson.
    TUTORIAL_STATE_ARDWYN_START = 43,
    TUTORIAL_STATE_SAY_CARD_VALUES = 44,
    TUTORIAL_STATE_PRACTICE_BREAKS = 45,
    TUTORIAL_STATE_PRACTICE_END = 46,
    TUTORIAL_STATE_SAY_CARD_BREAK = 47,
    TUTORIAL_STATE_SAY_DEFLECTED = 48,
    TUTORIAL_STATE_SAY_ZERO_SPECIAL = 49,
    TUTORIAL_STATE_SAY_ZERO_BREAKS_ALL = 50,
    TUTORIAL_STATE_SAY_ZERO_LAST = 51,
    TUTORIAL_STATE_SAY_DECK_COST = 52,
    TUTORIAL_STATE_SAY_STOCK_INTRO = 53,
    TUTORIAL_STATE_SAY_STOCKING = 54,
    TUTORIAL_STATE_SAY_STOCK_THREE = 55,
    TUTORIAL_STATE_HELP_STOCK_CARDS = 56,
    TUTORIAL_STATE_STOCK_CARDS = 57,
    TUTORIAL_STATE_SAY_STOCK_SUM = 58,
    TUTORIAL_STATE_HELP_USE_STOCK = 59,
    TUTORIAL_STATE_USE_STOCK = 60,
    TUTORIAL_STATE_SAY_SLEIGHTS = 61,
    TUTORIAL_STATE_SAY_SLEIGHT_COST = 62,
    TUTORIAL_STATE_ARDWYN_FINISH = 63,
    TUTORIAL_STATE_ARDWYN_END = 64,
};

struct TutorialWork {
    u16 flags;    // TutorialFlag
    u16 message;  // the line queued by the last message step
    u32 state;    // TutorialState
    u32 nextState;
    s16 timer;
    s16 count;  // a wait's length or a practice step's counter
    s16 inputCooldown;
    u16 arrowX, arrowY;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
};
static_assert(offsetof(TutorialWork, timer) == 12);
static_assert(offsetof(TutorialWork, tiles) == 24);
static_assert(sizeof(TutorialWork) == 56);

extern const TaskDesc gTaskDescTutorial;

void TutorialQueueMessage(TutorialWork* w, u16 message, u32 nextState);
void TutorialQueuePersistentMessage(TutorialWork* w, u16 message, u32 nextState);
void TutorialWait(TutorialWork* w, s16 count, u32 nextState);
void TutorialShowArrow(TutorialWork* w, u16 x, u16 y, u16 animId);
void TutorialHideArrow(TutorialWork* w);
void TutorialOpenMessage(u16 message);
void TutorialOpenPersistentMessage(u16 message);
void TutorialRestoreBgMode();
void TutorialCloseMessage();
