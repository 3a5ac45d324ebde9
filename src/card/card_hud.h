#pragma once
// The card battle's small HUD tasks: the cards-left counter, the RELOAD
// banner, the dark-point counter, the sleight-name and enemy-card effect
// banners and the value popup, with the effect table they read.
#include <cstddef>

#include "anim.h"
#include "card/card_battle.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "card/card_play.h"
#include "sprite.h"
#include "uc_effect_defs.h"

// ---- Cards-left counter -------------------------------------------------------------

struct RevCountArgs {
    GbaPtr<s8> shownList;
    GbaPtr<s16> count;
    GbaPtr<u8> visible;
    u8 list;
    u8 side;
};
static_assert(sizeof(RevCountArgs) == 16);

struct RevCountWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    AnimState anim;
    u8 list;
    u16 shownCount;
    u8 steps;
    RevCountArgs args;
    s32 x, y;
};
static_assert(sizeof(RevCountWork) == 68);

extern const TaskDesc gTaskDescREVCOUNT;
Task* CreateREVCOUNTTask(TaskPool* pool, s8* shownList, s16* count, u8* visible, u8 side);
// The number frame for a count of a list (0 when out of range).
u16 GetRevCountFrame(u8 list, s32 count);
bool IsRevCountInRange(u8 list, s32 count);

// ---- RELOAD banner -------------------------------------------------------------------

// Argument: ReloadArgs (card_battle.h).

struct ReloadWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    AnimState anim;
    s32 x, y;
    ReloadArgs args;
    u8 steps;
};
static_assert(sizeof(ReloadWork) == 56);

extern const TaskDesc gTaskDescRELOAD;

// ---- Dark-point counter ----------------------------------------------------------------

struct DarkPointWork {
    GbaPtr<ObjTiles> tiles;
    s32 x;
    s8 slideTimer;
    u8 thousands, hundreds, tens, ones;
};
static_assert(sizeof(DarkPointWork) == 16);

extern const TaskDesc gTaskDescDarkPoint;
// The x offset of each digit drawn for a point count: hundreds, tens, ones (-1: not drawn).
void GetDarkPointDigitX(u16 points, s8 out[3]);

// ---- Enemy-card effects -------------------------------------------------------------------

#define UC_EFFECT_COUNT 55  // effect ids: UcEffectId (card_play.h)

enum UcEffectCountUnit : u8 {
    UC_EFFECT_COUNT_UNIT_ATTACKS = 0,
    UC_EFFECT_COUNT_UNIT_BREAKS = 1,
    UC_EFFECT_COUNT_UNIT_CARDS = 2,
    UC_EFFECT_COUNT_UNIT_HITS = 3,
    UC_EFFECT_COUNT_UNIT_USES = 4,
    UC_EFFECT_COUNT_UNIT_SLEIGHTS = 5,
    UC_EFFECT_COUNT_UNIT_RELOADS = 6,
};

// The effects' definitions (name frame, starting count): gUcEffectDefs.
static_assert(UC_EFFECT_COUNT == UC_EFFECT_DEF_COUNT);

// ---- Banners and the value popup ------------------------------------------------------------

struct StockNameWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    u8 stockNameIndex;
    u32 stockName;
    s32 stockNames[6];
    u8 cycling;
    u8 visible;
};
static_assert(sizeof(StockNameWork) == 44);

struct UcEffectNameWork {
    s16 x;
    GbaPtr<ObjTiles> tiles2;  // name
    GbaPtr<ObjTiles> tiles3;  // unit word
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles;  // digits
    u8 side;
    u16 timer;
    u16 blinkInterval;
    u16 effect;
    u16 randomIndex;
    u8 countThousands, countHundreds, countTens, countOnes;
    u8 countUnit;
    u8 visible;
};
static_assert(sizeof(UcEffectNameWork) == 36);

// The 28 bytes of a card display from its cardDef on.
struct NumberPlusArgs {
    GbaPtr<const CardDef> cardDef;
    s32 x, y;
    s32 scaleX, scaleY;
    u32 more[2];
};
static_assert(sizeof(NumberPlusArgs) == 28);

struct NumberPlusWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    NumberPlusArgs args;
    s16 x, y;
    u8 steps;
};
static_assert(sizeof(NumberPlusWork) == 44);

extern const TaskDesc gTaskDescStockNameKeldan;
extern const TaskDesc gTaskDescStockNameDorran;
extern const TaskDesc gTaskDescUCEffectName;
extern const TaskDesc gTaskDescNumberPlus;

u8 GetUcEffectCountUnit(void* work, u16 effect);
u8 IsUcEffectNameShuffling(void* work);
// The blink interval of an effect banner for a count and the effect in force.
u16 GetUcEffectBlinkInterval(u16 count, s32 effectInForce);
