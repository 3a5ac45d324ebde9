#pragma once
// The field lock-on: every frame the object the player faces within 48 pixels
// on its own floor level becomes gFieldState->lockonTarget, and a small
// animated cursor is drawn over it. Also two 2D vector helpers the battle
// shares.
#include "anim.h"
#include "btl/btl_collider.h"  // FldObj
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

#define LOCKON_SLOTS 8
#define LOCKON_MAX_CANDIDATES 7
#define LOCKON_RANGE 0x3000       // 48 pixels
#define LOCKON_AXIS_LIMIT 0x7FFF  // per axis, before the distance
#define LOCKON_FRONT_DOT 20       // about 85 degrees either side
#define LOCKON_FIXTURE_FRONT_DOT 100

// Cartridge art of the cursor (its palette: the shared object palette).
#define LOCKON_CURSOR_TILES 0x091A730Cu
#define LOCKON_CURSOR_ANIMS 0x09F77850u
#define LOCKON_CURSOR_FRAMES 0x09F77844u
#define LOCKON_CURSOR_TILE_BYTES 128

struct LockonWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    GbaPtr<FldObj> targets[LOCKON_SLOTS];
    u8 targetCount;
    s8 selected;  // -1: none
    s8 prevSelected;
    AnimState anim;
};
static_assert(sizeof(LockonWork) == 72);

// A fixture's position (x, y, z) while the task lives, else null.
extern s32* gLockonDoorPosition;

extern const TaskDesc gTaskDescLockon;

void LockonClearTargets(LockonWork* w);
u8 LockonIsInFront(u8 angle, s32 px, s32 py, const FldObj* target);
s8 LockonPickNearest(s32 px, s32 py, const LockonWork* w, s32 n, const s8* list);
void LockonGetDoorScreenPos(s32* x, s32* y);

// |x| and |y| at most 46340, so that the squares add up below 2^32.
s32 VectorLength2D(s32 x, s32 y);
s32 NormalizeVector2D8(s32* x, s32* y);
