#pragma once
// The ice boss: he hovers and slides in a zigzag, guards physical blows while
// he faces the player, lunges, casts a blizzard, trails homing ice needles,
// drains the player under a long ice fall, lays slippery patches, encases the
// player in ice, and revives once under the opponent's auto-life effect.
#include <cstddef>

#include "bos/hum_common.h"
#include "btl/btl_collider.h"

enum HumCalderState : u32 {
    HUM_CALDER_STATE_LUNGE = HUM_STATE_OWN + 2,  // 19 and 20 are not his
    HUM_CALDER_STATE_BLIZZARD,
    HUM_CALDER_STATE_NEEDLE_WINDUP,
    HUM_CALDER_STATE_NEEDLE_CHARGE,
    HUM_CALDER_STATE_NEEDLE_RELEASE,
    HUM_CALDER_STATE_NEEDLE_TRAIL,
    HUM_CALDER_STATE_NEEDLE_END,
    HUM_CALDER_STATE_ICE_FALL,
    HUM_CALDER_STATE_GROUND_ICE_WINDUP,
    HUM_CALDER_STATE_GROUND_ICE_CHARGE,
    HUM_CALDER_STATE_GROUND_ICE_RELEASE,
    HUM_CALDER_STATE_GROUND_ICE,
    HUM_CALDER_STATE_FREEZE_WINDUP,
    HUM_CALDER_STATE_FREEZE_CHARGE,
    HUM_CALDER_STATE_FREEZE_RELEASE,
    HUM_CALDER_STATE_FREEZE,
    HUM_CALDER_STATE_REVIVE,
};

constexpr u32 kMoveCalderNeedles = 4114435923u;
constexpr u32 kMoveCalderIceFall = 4114435933u;
constexpr u32 kMoveCalderFreeze = 4114446163u;
constexpr u32 kMoveCalderGroundIce = 4124921683u;

enum CalderFlag : u16 { CALDER_FLAG_SLIDE_DOWN = 1 };

enum HumCalderIceState : u32 {
    HUM_CALDER_ICE_STATE_GROW = 0,
    HUM_CALDER_ICE_STATE_IDLE = 1,
    HUM_CALDER_ICE_STATE_GLINT = 2,
    HUM_CALDER_ICE_STATE_INACTIVE = 3,
};
enum HumCalderFrzState : u32 {
    HUM_CALDER_FRZ_STATE_CAST = 0,
    HUM_CALDER_FRZ_STATE_ENCASE = 1,
    HUM_CALDER_FRZ_STATE_FROZEN = 2,
    HUM_CALDER_FRZ_STATE_SHATTER = 3,
    HUM_CALDER_FRZ_STATE_MISS = 4,
    HUM_CALDER_FRZ_STATE_MISS_SHATTER = 5,
    HUM_CALDER_FRZ_STATE_DONE = 6,
};
// Which player the ice is drawn around.
enum HumCalderFrzVariant : u16 {
    HUM_CALDER_FRZ_KELDAN = 0,
    HUM_CALDER_FRZ_DORRAN = 1,
    HUM_CALDER_FRZ_DARK_DORRAN = 2,
};

#define CALDER_POOL 15
#define CALDER_PATCHES 3
#define CALDER_FRAGMENTS 15
#define CALDER_NEEDLE_BYTES 2016
#define CALDER_FRAGMENT_BYTES 1216
#define CALDER_PATCH_BYTES 2048
#define CALDER_SLOT_BYTES 2112  // the second story's own slot for needles, freeze and fragments

// One ground patch, shared between the boss and its patch task.
struct CalderSub {
    u8 pending;  // a change waits for the patch task
    u8 active;   // on the ground
    u16 pad;
    s32 x, y;
};

struct CalderWork {
    HumWork h;
    s32 hoverZ;
    s32 needleX, needleY;  // the trail's point
    u16 angle;             // the trail's heading, 8-bit in the low byte
    u16 flags;             // CalderFlag
    TaskPool tasks;        // patches, needles and the freeze
    GbaPtr<Task> task;     // the freeze of the current freeze move
    u8 needleCount;
    u8 pad[3];
    s32 slideSpeed;
    CalderSub sub[CALDER_PATCHES];
    ObjTiles needleTiles;  // the needles' graphics in the battle's second shared slot
    GbaPtr<const HumCardParams> params;
    s32 goalX;  // the slide's goal
};
static_assert(offsetof(CalderWork, hoverZ) == 400);

struct CalderNdlWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    s32 x, y, z;
    u8 hitPhase;  // 0 to 7
    u8 hitDone;
    u8 flipped;
    u8 pad;
    GbaPtr<const u16> gfx;
};

struct CalderIceWork {
    u32 state;  // HumCalderIceState
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    GbaPtr<CalderSub> sub;
    Collider collider;
    s16 stateTimer;
    u16 steps;
    u16 lifetime;
    u16 pad;
    s32 scale, targetScale;  // 8.8
    GbaPtr<const u16> gfx;
};

struct CalderFrzWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    s32 x, y, z;
    u32 state;  // HumCalderFrzState
    s16 timer;
    u16 variant;  // HumCalderFrzVariant
    u16 flipped;
    u16 pad;
    GbaPtr<const u16> gfx;
};

struct CalderFrgSub {
    GbaPtr<const u16> frame;
    s32 x, y, z, vz, vx, vy;
    u16 spriteFlags;
    u16 pad;
};

struct CalderFrgWork {
    ObjTiles objTiles;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    s16 timer;
    u8 blinking;
    u8 pad;
    CalderFrgSub sub[CALDER_FRAGMENTS];
};

struct CalderFrgDef {
    s16 x, z;  // px
    u16 frame;
    u16 spriteFlags;
};
extern const CalderFrgDef sCalderFrgDefs[CALDER_FRAGMENTS];

// What a needle is created with.
struct CalderNdlArgs {
    s32 x, y, z;
    GbaPtr<ObjTiles> tiles;
    s32 hitPhase;
};

extern const TaskDesc sTaskDescHumCalderNdl, sTaskDescHumCalderIce, sTaskDescHumCalderFrz, sTaskDescHumCalderFrg;

// The move table: the state a card move enters, or -1.
s32 CalderStateForMove(u32 move);
// The three patches placed anew on the arena (each waits for its task).
void CalderPlaceGroundIce(CalderWork* w);
// The three patch tasks, each with its sub cleared.
void CalderCreateIceTasks(CalderWork* w);
void CalderHover(CalderWork* w, s32 hoverZ);
// The front guard: on exactly when he faces the player.
void CalderUpdateGuard(CalderWork* w);
// The variant of the freeze for the story and the battle's dark flag.
u16 CalderFrzVariant();
