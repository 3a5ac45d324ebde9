#pragma once
// The level-up screen shown after a won battle, one choice per level gained,
// and its decorations: the spark effect and rising logo, the stat message and
// the sleight information that teaches the first story's next sleight.
#include <cstddef>

#include "anim.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "msg/text.h"
#include "records/battle_obj.h"
#include "taskpool.h"

struct ObjTiles;
struct ObjPalette;

#define LEVEL_UP_ROWS 3
#define LEVEL_UP_ROW_NONE (-1)
#define LEVEL_UP_RESULT_FRAMES 180
#define LEVEL_UP_MILESTONES_STOCK 11
#define LEVEL_UP_AP_LEVELS 20

enum LevelUpState : u8 {
    LEVEL_UP_STATE_SLIDE_IN = 0,
    LEVEL_UP_STATE_SELECT = 1,
    LEVEL_UP_STATE_RESULT = 2,
    LEVEL_UP_STATE_SLIDE_OUT = 3,
};

enum LevelUpStat : u8 {
    LEVEL_UP_STAT_LEVEL = 0,
    LEVEL_UP_STAT_MAX_HP = 1,
    LEVEL_UP_STAT_CP = 2,
    LEVEL_UP_STAT_DP = 3,
    LEVEL_UP_STAT_AP = 4,
};

enum StatIncreaseFlag : u16 {
    STAT_INCREASE_FLAG_DP = 0x4000,
    STAT_INCREASE_FLAG_MAX_HP = 0x8000,
};

extern const s16 sLevelUpApLevels[LEVEL_UP_AP_LEVELS];
extern const u16 sLevelUpStockLevels[12];
extern const u8 sLevelUpStocks[12];
extern const u16 sLevelUpStockHelpIndices[12];
extern const s16 sLevelUpCursorY[LEVEL_UP_ROWS];

struct LevelUpWork {
    GbaPtr<ObjTiles> tilesPalettes[8];
    GbaPtr<ObjTiles> tiles5[3];
    GbaPtr<ObjPalette> palette, palette2;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette3;
    GbaPtr<ObjTiles> tiles2;
    TaskPool pool;
    AnimState anim, anim2;
    GbaPtr<const u16> gfx2, gfx;
    GbaPtr<ObjTiles> tiles4;
    GbaPtr<ObjPalette> palette5;
    GbaPtr<ObjPalette> palette4;  // header palette
    s16 bonusX[3], bonusY[3], textX[3], textY[3];
    s32 topBarX, bottomBarX, topBarY, bottomBarY;
    s16 cursorX, cursorY, headerX, bgScrollX, statsOffsetX;
    s32 playerX, playerY;
    u16 levelDigits[3], maxHpDigits[4], cpDigits[4], dpDigits[4], apDigits[4];
    s16 timer;
    s8 cursor;
    s8 headerSteps, optionSteps[3], slideSteps, cursorSteps;
    u8 textSlotCounts[6];
    u8 state;  // LevelUpState
    u8 blinkTimer, barSteps, playerSteps, blinkOn;
    u8 loaded[2];
    u8 messageActive;
    u8 effectShown;
    u8 bossBattle;
    u8 applied;
    u8 optionEnabled[3];
    u8 closing;  // 1 when the last level closes the screen, 2 when the next level follows
    u8 nextStep;
    u8 bgLayer;  // the layer the screen's background is drawn on
    GbaPtr<ObjPalette> picturePalettes[2];
};
static_assert(sizeof(LevelUpWork) == 292);

// 1 when the row's stat may be raised now (the story decides the stats).
u8 IsLevelUpRowAvailable(u8 row);
u8 IsLevelUpStockUnlocked();
u8 IsLevelUpApUnlocked();

extern const TaskDesc gTaskDescLevelUp;

// ---- Decorations -------------------------------------------------------------------

struct LevelUpEffectArgs {
    s32 x, y;
    u8 spare;
    GbaPtr<BtlObj> target;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
};
static_assert(sizeof(LevelUpEffectArgs) == 24);

struct LevelUpEffectWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<BtlObj> target;
    s32 centerX[4], centerY[4];
    s32 radius;
    s32 x[4], y[4];
    s16 targetX, targetY;
    s32 vy[4], speed[4];
    u16 angle[4];
    s8 frame;
    u8 timer, gatherSteps;
    u8 ownsTiles;
    TaskPool pool;
};
static_assert(sizeof(LevelUpEffectWork) == 148);

struct StatIncreaseDisplayArgs {
    GbaPtr<u8> done;
    u32 flagsAndAmount;  // low 16 bits StatIncreaseFlag, high 16 bits the amount
};
static_assert(sizeof(StatIncreaseDisplayArgs) == 8);

#define LVUP_MSG_SLOTS 20
struct LvupMsgWork {
    TextSlot slots[4][LVUP_MSG_SLOTS];  // stat name, amount, verb, period
    u8 counts[4];
    GbaPtr<ObjPalette> textPalette;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    u16 amount;
    s32 x, x2, x3, x4;  // name, amount, verb, period (8.8)
    s32 y, y2;          // box, text (8.8)
    s8 slideSteps;
    u8 soundPlayed;
    GbaPtr<u8> active;
};
static_assert(sizeof(LvupMsgWork) == 692);

// Where the stat message's parts stand, in pixels from the text's start.
struct LvupMsgLayout {
    s16 name, amount, verb, period;  // period -1: none
    s16 width;
};
LvupMsgLayout LayOutLvupMsg(u32 language, s16 nameWidth, s16 amountWidth, s16 verbWidth, s16 periodWidth);

struct StockInfoWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    s32 x, y;
    s8 timer;
    GbaPtr<u8> active;
    TaskPool pool;
};
static_assert(sizeof(StockInfoWork) == 44);

// A help topic: `textCount` lines of five language strings.
struct CardHelpDef {
    const LocalizedText* const* texts;
    u8 textCount;
};
#define CARD_HELP_TOPICS 85
extern const CardHelpDef* const gCardHelpDefs[CARD_HELP_TOPICS];
const char* GetCardHelpText(u16 helpIndex, u8 line);
u8 GetCardHelpTextCount(u16 helpIndex);

extern const LocalizedText gLvupMsgHpTextByLanguage;
extern const LocalizedText gLvupMsgCpTextByLanguage;
extern const LocalizedText gLvupMsgDpTextByLanguage;
extern const LocalizedText gLvupMsgApTextByLanguage;
extern const LocalizedText gLvupMsgIncreasedTextByLanguage;
extern const LocalizedText gLvupMsgHpIncreasedTextByLanguage;

u8 CreateLevelUpEffectTask(BtlObj* target, TaskPool* pool);
void TrackLevelUpEffectTarget(LevelUpEffectWork* work);
extern u8 sLvupLogoActive;

extern const TaskDesc gTaskDescLVUPEFFECT;
extern const TaskDesc gTaskDescLvupLogo;
extern const TaskDesc gTaskDescLvupMsg;
extern const TaskDesc gTaskDescStockInfo;
