#pragma once
// What the monster bosses share: the stage map task (a static arena picture on
// background 0 and the camera kept inside the arena), the arena camera's start
// and the ground shadow that follows one battle body.
#include "btl/btl_obj.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

struct BosMapConfig {
    u32 tiles;  // ROM addresses
    u16 tilesSize;
    u32 palette;
    u16 paletteSize;
    u32 maps[4];                               // 32 x 32 screen blocks, 2 x 2
    s32 cameraX = 0x10000, cameraY = 0x14000;  // the view's start (8.8)
};

struct BosMapWork {
    u32 unused;
};

struct BosShadowWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<BtlObj> actor;
};

extern const TaskDesc gTaskDescBosMap;     // argument: const BosMapConfig*
extern const TaskDesc gTaskDescBosShadow;  // argument: the BtlObj to follow

// The arena camera's start: the view at (x, y) (8.8), unzoomed and unturned,
// with no shake. The caller scrolls its background to it.
void BosMapStartCamera(s32 x, s32 y);
// The limits of the view's centre (8.8); where an arena is narrower than
// them, the low limit wins.
struct BosCameraBounds {
    s32 xLo, xHi, yLo, yHi;
};
// The view's limits that keep the screen inside the arena; the view may pass
// the arena's right edge by `rightSlack` (8.8).
BosCameraBounds BosArenaCameraBounds(s32 rightSlack = 0);
// A boss camera's frame: the battle shake steps, the camera eases an eighth
// of the way to its target (x by at most 5 px a frame, y too where
// `clampStepY`), the view is held within `bounds` and the shake is added to
// its y.
void BosStepCamera(const BosCameraBounds& bounds, bool clampStepY = false);
// One camera step of the stage map within the arena; returns the background
// scroll.
void BosMapStepCamera(s32* scrollX, s32* scrollY, s32 rightSlack = 0);
// The shadow's scale at a height above the ground (units), 256 more for a large shadow.
s32 BosShadowScale(s32 height, bool large);
