#pragma once
// The battle core's HUD pieces: the enemy, player and opponent HP gauges, the
// word and number pops, and every body's drop shadow and status icon.
#include <cstddef>

#include "anim.h"
#include "btl/btl_obj.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

// ---- Enemy HP gauge -----------------------------------------------------------------

enum BtlHpenmGaugeLayer : u32 {
    BTL_HPENM_GAUGE_LAYER_GREEN = 0,
    BTL_HPENM_GAUGE_LAYER_BLUE = 1,
    BTL_HPENM_GAUGE_LAYER_YELLOW = 2,
    BTL_HPENM_GAUGE_LAYER_RED = 3,
};
#define BTL_HPENM_LAYER_HP 560
#define BTL_HPENM_DRAIN 5

struct BtlHpenmWork {
    GbaPtr<ObjTiles> tiles;   // frame
    GbaPtr<ObjTiles> tiles2;  // fill
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles3;  // cap
    s32 hpRatio;              // 0-256
    u8 visible;
    GbaPtr<BtlObj> actor;
    s16 gaugeSize;  // 0-7
    s16 displayHp;
    u32 gaugeLayer;  // BtlHpenmGaugeLayer
};
static_assert(sizeof(BtlHpenmWork) == 36);

extern const TaskDesc gTaskDescBtlHpenm;
void task_btl_hpenm_0(void* work, const void* arg);
u8 task_btl_hpenm_1(void* work, Task* task);
void task_btl_hpenm_2(void* work);
void task_btl_hpenm_3(void* work);
// The gauge frame for a layer, a gauge size and a language.
u16 GetBtlHpenmFrame(u32 layer, s16 gaugeSize, u32 language);
// The fill length of a ratio for a gauge size.
s32 GetBtlHpenmFillLength(s32 hpRatio, s16 gaugeSize);

// ---- Player and opponent HP gauges ---------------------------------------------------

enum BtlHpplyGaugeMode : u32 {
    BTL_HPPLY_GAUGE_MODE_SINGLE = 0,
    BTL_HPPLY_GAUGE_MODE_EXTRA_BAR = 1,
    BTL_HPPLY_GAUGE_MODE_MAIN_BAR = 2,
};
enum BtlHpothGaugeMode : u32 {
    BTL_HPOTH_GAUGE_MODE_SINGLE = 0,
    BTL_HPOTH_GAUGE_MODE_EXTRA_BAR = 1,
    BTL_HPOTH_GAUGE_MODE_MAIN_BAR = 2,
};
#define BTL_HPPLY_MAIN_BAR_HP 280
#define BTL_HPPLY_DRAIN 3
#define BTL_HPPLY_HURT_FRAMES 44
#define BTL_SONG_LOW_HP_ALARM 146

struct BtlHpplyWork {
    s32 hpRatio;
    u8 firstUpdate;
    GbaPtr<ObjPalette> palette2;  // status palette
    GbaPtr<ObjPalette> palette;   // portrait
    GbaPtr<ObjTiles> tiles;       // portrait
    GbaPtr<ObjTiles> tiles2;      // frame
    GbaPtr<ObjTiles> tiles3;      // extra bar
    GbaPtr<ObjTiles> tiles4;      // fill
    GbaPtr<const u16> gfx, gfx2, gfx3;
    AnimState anim2;  // gauge frame
    AnimState anim;   // portrait
    u8 unk;
    u8 alarmPlaying;
    s16 timer;
    s16 prevHp;
    s16 displayHp;
    s16 gaugeSize;
    u32 gaugeMode;  // BtlHpplyGaugeMode
};
static_assert(sizeof(BtlHpplyWork) == 108);
// The opponent's gauge keeps the same record; its alarm byte stays 0.
typedef BtlHpplyWork BtlHpothWork;

extern const TaskDesc gTaskDescBtlHpply;
extern const TaskDesc gTaskDescBtlHpoth;
void task_btl_hpply_0(void* work, const void* arg);
u8 task_btl_hpply_1(void* work, Task* task);
void task_btl_hpply_2(void* work);
void task_btl_hpply_3(void* work);
void task_btl_hpoth_0(void* work, const void* arg);
u8 task_btl_hpoth_1(void* work, Task* task);
void task_btl_hpoth_2(void* work);
void task_btl_hpoth_3(void* work);
// The fill length of a ratio for a gauge mode and size class.
s32 GetBtlHpplyFillLength(s32 hpRatio, u32 gaugeMode, s16 gaugeSize);

// ---- Pops ------------------------------------------------------------------------------

#define BTL_POP_FRAMES 50
#define BTL_POP_RISE 192

struct BtlPopWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    AnimState anim;
    s32 x, y, z;
    s16 timer;
};
static_assert(sizeof(BtlPopWork) == 52);

struct BtlPopCbWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    s32 x, y, z;
    s16 timer;
};
static_assert(sizeof(BtlPopCbWork) == 28);

extern const TaskDesc gTaskDescBtlPop;
extern const TaskDesc gTaskDescBtlPopCb;
// The word art shown for a pop kind: 0 GUARD, 1 MISS, 2 RECOVER, 3 CARD BREAK.
u8 GetBtlPopWord(s16 kind);
// Bytes of tiles a word pop takes for a word and language.
u32 GetBtlPopWordTileBytes(u8 word, u32 language);

// ---- Shadow and status icon -------------------------------------------------------------

struct BtlShadowWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<BtlObj> actor;
    GbaPtr<const u16> gfx;
};
static_assert(sizeof(BtlShadowWork) == 16);

struct BtlBadStatusWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;   // status palette
    GbaPtr<ObjPalette> palette2;  // card palette
    AnimState anim;
    GbaPtr<BtlObj> actor;
    u32 status;  // BadStatus shown, 0 none
    GbaPtr<ObjPalette> palette3;
};
static_assert(sizeof(BtlBadStatusWork) == 48);

extern const TaskDesc gTaskDescBtlShadow;
extern const TaskDesc gTaskDescBtlBadstatus;
// The shadow's scale for a body (0: drawn without a matrix).
s32 GetBtlShadowScale(const BtlObj* body);
// The icon (0-4) of a bad status.
u8 GetBtlBadstatusIcon(s32 status);
