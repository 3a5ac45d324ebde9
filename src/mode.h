#pragma once
// Modes: every screen of the game is a constant record of a name and three
// functions. A requested switch runs at the next frame's update; the display
// stays blanked for two frames while the new mode builds its screen.
#include "gba/types.h"

struct Mode {
    const char* name;
    void (*init)(s32 arg);
    void (*update)();
    void (*exit)();
};

typedef void (*ModeFunc)();

enum ModeFlag : u8 {
    MODE_FLAG_BLANK_PENDING = 1,
    MODE_FLAG_DISPLAY_HELD = 2,
    MODE_FLAG_TRANSITION_ACTIVE = 4,
    MODE_FLAG_STARTED = 8,
    MODE_FLAG_HEAP_RESET = 16,
};

#define SOFT_RESET_MARKER 0xFEDCBA98u
#define SOFT_RESET_FLAGS 0xFD
#define DEBUG_MODE_COUNT 24

extern const Mode* gCurrentMode;
extern ModeFunc gCurrentModeUpdate;
extern const Mode* gPendingMode;
extern s32 gPendingModeArg;
extern u8 gModeFlags;
extern u16 gModeBlankColor;
extern ModeFunc gModeTransitionCallback;
extern ModeFunc gModeVBlankCallback;
extern u16 gDebugModeIndex;

void ModeInit(u8 softReset);
void ModeRequest(const Mode* mode, s32 arg);
void ModeRequestHeapReset(const Mode* mode, s32 arg);
// The current mode's name, or null before the first.
const char* GetModeName();
// 1 while the current screen shows its menu background only (the status,
// map-inspect and deck screens), for the platform's side bars.
int PortMenuBackgroundOnly();
void ModeUpdate();
void ModeStart(const Mode* mode, s32 arg);
void ModeFlushDisplay();
void ModeRunVBlankCallbacks();
void ModeSetTransitionCallback(ModeFunc init, ModeFunc update);
void ModeClearTransitionCallback();
void ModeSetVBlankCallback(ModeFunc f);
void ModeClearVBlankCallback();
bool IsModeStarted();
void SetModeUpdate(ModeFunc f);
void ModeCallExit();
void ModeBlankDisplay();
// What a mode start clears: the transfer queue, backgrounds, sprites, fades, mosaic.
void ModeResetEngine();
[[noreturn]] void DoSoftReset();
void UpdateDebugModeSelect();
