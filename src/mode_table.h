#pragma once
// Every mode record of the game, and the table that lists them.
#include "mode.h"

extern const Mode gModeLang;
extern const Mode gModeCopyright1;
extern const Mode gModeCopyright2;
extern const Mode gModeTitle;
extern const Mode gModeMenuNew;
extern const Mode gModeMenuLoad;
extern const Mode gModeMenuMsg;
extern const Mode gModeRouletteTest;  // "WORLDSELECT"
extern const Mode gModeDeck;
extern const Mode gModeDorranBtlTutorial;
extern const Mode gModeDorranDeckTutorial;
extern const Mode gModeBattle;
extern const Mode gModeContinue;
extern const Mode gModePremire;
extern const Mode gModeMapFld;
extern const Mode gModeMapFix;
extern const Mode gModeMapDbg;
extern const Mode gModeEvent;
extern const Mode gModeEventDebug;
extern const Mode gModeEventselect;
extern const Mode gModeMovie;
extern const Mode gModeWLogo;
extern const Mode gModeStaffRoll;
extern const Mode gModeAllmap;
extern const Mode gModePipwick;
extern const Mode gModeMapinspect;
extern const Mode gModeWorldinspect;
extern const Mode gModeWorldselect;
extern const Mode gModeWorldwarp;
extern const Mode gModeStatus;
extern const Mode gModeMsTop;
extern const Mode gModeMsShop;
extern const Mode gModeMsCharge;
extern const Mode gModeDebug;
extern const Mode gModeBackupstat;
extern const Mode gModeChkbtl;
extern const Mode gModeChkeff;
extern const Mode gModeMovieDebugEu;
extern const Mode gModeChkobj;
extern const Mode gModeChksnd;
extern const Mode gModeDebflag;
extern const Mode gModeDummy;
extern const Mode gModeMapChk;
extern const Mode gModeSioDbgFlg;
extern const Mode gModeTextCheck;
extern const Mode gModeBramble;
extern const Mode gModeSioBattle;
extern const Mode gModeSioBtlConnect;
extern const Mode gModeSioBtlOption;
extern const Mode gModeSioBtlCardget;
extern const Mode gModeSioError;
extern const Mode gModeVsbattle;

#define MODE_COUNT 52
extern const Mode* const gModeTable[MODE_COUNT];

// The requests of the two modes whose record depends on the state: the field
// (the hall or the room mode, by the floor state; map/fld_scene.cpp) and an
// event (evt/evt_mode.cpp). Every screen that hands over to them calls these.
void RequestMapMode();
void RequestEventMode(u16 eventId);
// Back to the field from a screen it opened, to its menu when returnToMenu is 1
// (map/fld_scene.cpp).
void ReturnToMap(s32 returnToMenu);
// The field after moving the floor's story on a step (a story battle won;
// map/map_story.cpp).
void RequestMapModeAfterStoryStep();
// The link menu with no file loaded for it (the title's link battle;
// sio/sio_battle.cpp).
void RequestSioBattleWithoutFile();
