#pragma once
// The picture-book world's small tasks: shadows, the gauge, sleep marks,
// sparks, butterflies, the bee and butterfly sources, leaves, dandelions, the
// scenery that wobbles when swiped, and the prizes they drop.
#include "anim.h"
#include "brm/brm_sprite.h"
#include "brm/brm_state.h"
#include "btl/btl_collider.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

#define BRM_SHADOW_SCALE 166
#define BRM_SHADOW_SCALE_MIN 25
#define BRM_KEY_SHADOW 0xFFF0
#define BRM_KEY_SCENERY 0xFFF1
#define BRM_DEPTH_BASE 4100  // map sprites sort by -4 y - BRM_DEPTH_BASE

// Display classes for DrawSprite's flags; bit 0 mirrors.
#define BRM_DRAW_MAP 0x800
#define BRM_DRAW_OVER_SCENERY 0x400
#define BRM_DRAW_OVER_BG3 0xC00

// Written by the owner every frame: priority 0 hides the shadow; z is the
// floor it lies on.
struct BrmShadowInfo {
    u16 priority;
    s32 z;
};

// Arguments of the three shadow tasks: the plain one reads only `pos`, the
// scaled one `pos` and `scale`, the platform one `pos` and `shadowInfo`.
struct BrmShadowArgs {
    const BrmPos* pos;
    const BrmShadowInfo* shadowInfo;
    s32 scale;  // 256: full size
};

extern const TaskDesc gTaskDescBrmShadow;
extern const TaskDesc gTaskDescBrmShadowdodai;
extern const TaskDesc gTaskDescBrmShadowscale;
extern const TaskDesc gTaskDescBrmZzz;    // argument: a u8, Bramble's mirror flag
extern const TaskDesc gTaskDescBrmSpark;  // argument: a BrmPos
extern const TaskDesc gTaskDescBrmMapbee;
extern const TaskDesc gTaskDescBrmMapbutterfly;

Task* CreateBrmShadowscaleTask(TaskPool* pool, const BrmPos* pos, s32 scale);
// The scaled shadow's size for an owner at z above its floor (both 8.8).
s32 GetBrmShadowScale(s32 base, s32 z, s32 floor);
// The platform shadow's size, by the same rule with its own cut-off.
s32 GetBrmShadowdodaiScale(s32 z, s32 floor);

// The gauge frame shown for the live gauge and a blink counter.
u32 GetBrmGaugeFrame(u32 timer);
// True while the gauge shows its warning palette.
bool IsBrmGaugeWarning();

// ---- Butterflies ----

// One butterfly flying to and fro between A and B.
struct BrmBflyPart {
    BrmSprite sprite;
    s32 x, y, z;
    s32 pointAX, pointAY, pointBX, pointBY;
    s32 targetX, targetY;
    u8 angle;  // heads for A from 128 on, for B below
    u8 dirIndex;
    u8 flipped;
    u16 timer;
};

#define BRM_BFLY_LEG_FRAMES 96

void BrmBflyPartInit(BrmBflyPart* part, s32 x, s32 y, s32 z, s32 ax, s32 ay, s32 bx, s32 by, u8 angle);
void BrmBflyPartUpdate(BrmBflyPart* part);
void BrmBflyPartDraw(const BrmBflyPart* part, ObjPalette* palette);
void BrmBflyPartSetDir(BrmBflyPart* part);
void BrmBflyPartSetAnimation(BrmBflyPart* part);
void BrmBflyPartRelease(BrmBflyPart* part);

enum BrmMapBeeState : u16 {
    BRM_MAP_BEE_STATE_APPEAR = 0,
    BRM_MAP_BEE_STATE_FLY_AWAY = 1,
};

// ---- Prizes ----

enum BrmPrizeKind : u32 {
    BRM_PRIZE_KIND_HP_LARGE = 1,    // 10 hit points
    BRM_PRIZE_KIND_SHOP_SMALL = 2,  // 4 shop points; every source of the map drops this kind
    BRM_PRIZE_KIND_SHOP_LARGE = 3,  // 10 shop points
};                                  // any other kind: 3 hit points

struct BrmPrizeWork {
    s32 x, y, z, ground;
    Collider collider;
    BrmSprite sprite;
    GbaPtr<const u16> gfx2;  // the ground shadow frame
    u16 kind;
    u16 timer;
    s32 vz;
    s32 speed;
    u8 angle;
    u8 spin;
    s32 scale;
    u16 amount;
    u8 visible;
    u8 collected;
};

u16 GetBrmPrizeAmount(u32 kind);
// Hit points up to the maximum, or shop points up to 99999.
void GiveBrmPrize(u32 kind, u32 amount);
u8 BrmPrizeUpdateBounce(void* work, Task* task);
u8 BrmPrizeUpdateCollect(void* work, Task* task);
