#pragma once
// The monster bosses' defeat shows drawn on background art: the boss lit and
// darkened, its tiles dissolved pixel by pixel while its palettes whiten, a
// white flash, the prizes, then a rising light. One show runs at a time.
// Also the queued copies of tile and map rows.
#include <cstddef>

#include "btl/btl_obj.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

typedef void CharaCallback();

struct CharaObj {
    u32 x, y, z;
    u32 tilesAddr;
    u16 tileCount;
    u32 tilesAddr2;
    u16 tileCount2;
    u32 tilesAddr3;
    u16 tileCount3;
    u32 paletteAddr;
    u16 paletteSize;
    u32 tilesAddr4;
    u16 tileCount4;
    u32 paletteAddr2;
    u16 paletteSize2;
    s16 fadeLevel;  // in 32nds
    s32 bgFxVz;
    s16 fadeTick;
    s16 timer;
    u8 state;
    u16 savedPalette[1024];  // the first 512 colours are used
    u16 fadedPalette[1024];  // the short show's second copy
    GbaPtr<CharaCallback> callback;
    GbaPtr<BtlObj> prizeObj;
    u16 bankFadeEnabled[32];  // 0-15 background, 16-31 sprite
    u16 flags;                // bit 0: no closing light
};
static_assert(offsetof(CharaObj, savedPalette) == 70);
static_assert(sizeof(CharaObj) == 4244);

#define CHARA_FLAG_NO_LIGHT 1

struct CharaObjParam {
    u32 tilesAddr;
    u16 tileCount;
    u32 tilesAddr2;
    u16 tileCount2;
    u32 tilesAddr3;
    u16 tileCount3;
    u32 paletteAddr;
    u16 paletteSize;
    u32 tilesAddr4;
    u16 tileCount4;
    u32 paletteAddr2;
    u16 paletteSize2;
    u32 x, y, z;
    CharaCallback* callback;
    BtlObj* prizeObj;
    u16 flags;
};

struct CharaObjParam2 {
    u32 tilesAddr;
    u16 tileCount;
    u32 paletteAddr;
    u16 paletteSize;
    u32 x, y, z;
    CharaCallback* callback;
    BtlObj* prizeObj;
};

// The full show (up to four tile sets, two palettes) and the short one (one of each).
void CharaObjInitDefeat(const CharaObjParam* param);
u8 CharaObjUpdateDefeat();  // 1 running (also on the finishing call), 0 after
void CharaObjInitDefeat2(const CharaObjParam2* param);
u8 CharaObjUpdateDefeat2();
void CharaObjFree();
void CharaObjSetBankFadeEnabled(u16 bank, u8 enabled);
// The current show's record, or none (tests and viewers).
const CharaObj* CharaObjCurrent();

void RequestTileRowsCopy(u32 src, u32 dst, u16 size, s16 count);
void RequestMapRowsCopy(u32 src, u32 dst, u16 size, s16 count);

// The pixel dissolve of a run of 4-bit tiles (a step every stepDelay + 1 frames).
#define MASK_FADE_MAX_TILES 500
#define MASK_FADE_PATTERNS 5
#define MASK_FADE_STEPS 9
struct MaskFadeArgs {
    u32 tiles;
    u16 tileCount;
    u16 stepDelay;
};
struct MaskFadeWork {
    GbaPtr<u8> tiles;
    u16 tileCount;
    u16 stepDelay;
    s16 step;
    s16 timer;
    u8 tileBuffer[32];
    u8 maskedTile[32];
    s8 patterns[MASK_FADE_MAX_TILES];
};
static_assert(sizeof(MaskFadeWork) == 576);
extern const TaskDesc gTaskDescCharaMaskFade;
// Mask bytes: pattern, step, byte of a tile; every nibble 0x0 or 0xF.
extern const u8 (&sMaskFadeTileMasks)[MASK_FADE_PATTERNS][MASK_FADE_STEPS][32];

// A card picture owned by its creator, flown away from a target and back onto
// it through the creator's fields (no code of the game creates it yet).
struct ChgCardObjParam {
    s32* x;
    s32* y;
    s32* scaleX;
    s32* scaleY;
    u8* angle;
    u8* visible;
    s32 targetX, targetY;
    u16 delay;
};
struct ChgCardObjWork {
    s16 timer;
    s8 state;
    GbaPtr<s32> x, y, scaleX, scaleY;
    GbaPtr<u8> angle, visible;
    s32 targetX, targetY;
    s16 delay;
    u8 flipAngleY, flipAngleX;
    s16 scale;
    s32 decel, speed;
    s32 dirX, dirY;
    s32 distance;
};
extern const TaskDesc gTaskDescChgCardObj;
