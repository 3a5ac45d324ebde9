#pragma once
// The continue screen after a lost battle: continue goes back to the field,
// quit to the title through a soft reset.
#include <cstddef>

#include "anim.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

struct ObjTiles;
struct ObjPalette;

enum ContinueState : u8 {
    CONTINUE_STATE_FADE_IN = 0,
    CONTINUE_STATE_CHOOSE = 1,
    CONTINUE_STATE_FADE_OUT = 2,
    CONTINUE_STATE_DONE = 3,
};

enum ContinueCursor : s32 {
    CONTINUE_CURSOR_CONTINUE = 0,
    CONTINUE_CURSOR_QUIT = 1,
};

struct ContinueWork {
    GbaPtr<ObjTiles> tiles;  // the menu cursor
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles2;  // the player character
    GbaPtr<ObjPalette> palette2;
    GbaPtr<ObjTiles> tiles3;  // the menu line
    GbaPtr<ObjPalette> palette3;
    GbaPtr<const u16> gfx, gfx2;
    AnimState anim, anim2;
    s32 x, y;    // the cursor, 24.8
    s32 cursor;  // ContinueCursor
    u16 blendAlpha;
    u8 state;  // ContinueState
    s8 steps;
};
static_assert(offsetof(ContinueWork, anim) == 32);
static_assert(offsetof(ContinueWork, x) == 80);
static_assert(sizeof(ContinueWork) == 96);

extern const TaskDesc gTaskDescContinueKeldan;
extern const TaskDesc gTaskDescContinueDorran;
void LoadContinueCursorPalette(s32 cursor);
// The continue task of the running screen, or null.
ContinueWork* GetContinueWork();
