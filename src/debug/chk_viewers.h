#pragma once
// The developer viewers: background effects, movies, objects, songs and the
// character messages. Each is a mode entered from the developer menu; the
// first four print through one print task and leave with B.
#include <array>
#include <cstddef>

#include "anim.h"
#include "bg_anim.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "mode.h"
#include "sprite.h"
#include "taskpool.h"

#define CHKEFF_EFFECT_COUNT 83
#define CHKEFF_SCALE_MIN 10
#define CHKEFF_SCALE_MAX 2560
#define CHKEFF_SCALE_STEP 8
#define CHKEFF_SCALE_START 256
#define CHKEFF_ALPHA_MAX 16
#define MOVIE_DEBUG_ENTRY_COUNT 5
#define CHKOBJ_CATEGORY_COUNT 10
#define CHKOBJ_TILE_BYTES 8192
#define CHKOBJ_ANGLE_START 0x80A0
#define CHKSND_ENTRY_COUNT 633
#define TEXT_CHECK_MESSAGE_LAST 178

struct ChkEffWork {
    TaskPool pool;
    s16 effectIndex;
    u8 paused;
    u16 scrollX, scrollY;
    u8 rotation;
    s32 scale;  // 8.8
    u16 alphaA, alphaB;
};
static_assert(sizeof(ChkEffWork) == 40);

struct MovieDebugEntry {
    s32 movie;
    const char* label;
};
struct MovieDebugWork {
    TaskPool pool;
    s16 index;
};

// Asset references are cartridge addresses (0: none).
struct ObjDef {
    u32 gfxTable, anims, tiles;
    u16 animCount;
    u32 palette;
    const char* aobName;
    const char* aclName;
    u16 paletteSize;
};
struct ChkObjEntry {
    const ObjDef* defs;
    u16 count;
    const char* name;
};
struct ChkObjWork {
    TaskPool pool;
    s16 defIndex;
    s16 animId;
    s16 category;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    GbaPtr<const u16> gfx;
    u8 paused;
    u16 angle;
    s16 maxTiles;
    s16 y;
};

struct ChkSndEntry {
    const char* name;
    u16 songNum;
};

// Where the object viewer stands: category, definition and animation.
struct ChkObjCursor {
    s16 category, defIndex, animId;
};

extern const BgAnimationDef* const gChkEffBgAnimations[CHKEFF_EFFECT_COUNT];
extern const MovieDebugEntry gMovieDebugEntriesEu[MOVIE_DEBUG_ENTRY_COUNT];
extern const ChkObjEntry sChkObjEntries[CHKOBJ_CATEGORY_COUNT];
extern const std::array<ChkSndEntry, CHKSND_ENTRY_COUNT> sChkSndEntries;

extern const Mode gModeChkeff;
extern const Mode gModeMovieDebugEu;
extern const Mode gModeChkobj;
extern const Mode gModeChksnd;
extern const Mode gModeTextCheck;

// The running viewers' work (null while their mode is not running).
extern ChkEffWork* gChkEffWork;
extern MovieDebugWork* gMovieDebugWork;
extern ChkObjWork* gChkObjWork;
extern s16 sChkSndIndex;
extern u32 sTextCheckMessageId;

// One step (dir +1 or -1) over every animation of every definition of every
// category of `entries`, wrapping at both ends.
void ChkObjStep(ChkObjCursor* c, s32 dir, const ChkObjEntry* entries, u32 categories);
