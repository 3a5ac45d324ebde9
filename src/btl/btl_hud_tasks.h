#pragma once
// The battle's small HUD tasks: the lock-on cursor (and its versus twin), the
// escape gauge, the EXP counter, the pause overlay and the developers' area
// marker. Positions are 24.8 unless marked px.
#include <cstddef>

#include "anim.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

struct BtlObj;
struct ObjTiles;
struct ObjPalette;

struct BtlLockonWork {
    GbaPtr<ObjTiles> tiles;  // 384 bytes
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;  // the current frame
    AnimState anim;
    s16 timer;
};
static_assert(offsetof(BtlLockonWork, anim) == 12);
static_assert(sizeof(BtlLockonWork) == 40);

#define BTL_ESCAPE_PROGRESS_MAX 23040
#define BTL_ESCAPE_DELAY 16  // pushing frames before the gauge shows

struct BtlEscapeWork {
    GbaPtr<ObjTiles> tiles;  // 576 bytes
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx, gfx2, gfx3;  // label facing left, label facing right, bar
    s32 progressRatio;                  // 8.8
    s32 progressMax;
    s32 progress;
    s16 timer;
    u8 visible;
};
static_assert(offsetof(BtlEscapeWork, progressRatio) == 20);
static_assert(sizeof(BtlEscapeWork) == 36);

enum BtlExpState : u32 {
    BTL_EXP_STATE_HIDDEN = 0,
    BTL_EXP_STATE_GAIN = 1,
    BTL_EXP_STATE_NEXT_LEVEL = 2,
    BTL_EXP_STATE_LEVEL_UP = 3,
};
#define BTL_EXP_PLACES 5
#define BTL_EXP_SPRITES 6  // five digit places and the suffix

struct BtlExpWork {
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles;                    // the label
    GbaPtr<ObjTiles> tiles2[BTL_EXP_SPRITES];  // the digits
    GbaPtr<const u16> gfx;                     // the label frame
    GbaPtr<const u16> gfx2[BTL_EXP_SPRITES];   // digit frames, null = blank
    s16 timer;
    u8 level;  // the last level shown
    u16 gainedExp;
    u32 lastExp;
    u32 state;  // BtlExpState
};
static_assert(offsetof(BtlExpWork, gfx) == 32);
static_assert(offsetof(BtlExpWork, timer) == 60);
static_assert(sizeof(BtlExpWork) == 76);

struct BtlPauseWork {
    GbaPtr<ObjTiles> tiles;  // 384 bytes
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx, gfx2;  // the banner's halves
    s32 x, y, x2, y2;
    s16 steps;
    u8 visible;
};
static_assert(sizeof(BtlPauseWork) == 36);

// The developer attack-area marker, which no part of the game creates: for
// BTL_AREA_FRAMES frames after each recorded attack box it marks the box's four
// floor corners, centre, top and bottom, and the hit boxes (four corners,
// centre, top) of the enemies while the player owns the play, else of the
// playable body.
#define BTL_AREA_FRAMES 20
struct BtlAreaWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    s16 timer;
    u8 visible;
    u8 enabled;
};
static_assert(sizeof(BtlAreaWork) == 12);

extern const TaskDesc gTaskDescBtlLockon;
extern const TaskDesc gTaskDescBtlVslockon;
extern const TaskDesc gTaskDescBtlEscape;
extern const TaskDesc gTaskDescBtlExp;
extern const TaskDesc gTaskDescBtlPause;
extern const TaskDesc gTaskDescBtlArea;

// Chooses the lock-on target (`actor2` of gBtlWork) around the playable body.
void SelectLockonTarget();
// Lays out `value` (0-99999) in the digit sprites.
void BtlExpSetNumber(BtlExpWork* w, u32 value);
// The counter's next-level label.
const u16* BtlExpNextLevelFrame();
// The frame of `digit`, or null for a 0 that is still leading.
const u16* GetExpDigitGfx(u8 digit, u8 leading);
