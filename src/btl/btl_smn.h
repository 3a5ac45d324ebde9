/*
 * Lays out the states, work blocks and task descriptors of eight summons and of the sparkle. A
 * summon task receives SmnArgs, and SmnCreate copies the side and level into its work block. From
 * then on the update steps through the state numbers, the draw reads the embedded body, and the
 * destroy clears the side's active flag. The templates in btl_smn_common.h reach the blocks by
 * field name, so fields such as stateTimer, mainSide and animating must keep their names.
 */
#pragma once
// Summons: creatures a summon card brings into the battle for a few seconds.
// Each is a task in the actor pool; while one lives its side's battle work
// carries BTL_FLAG_SUMMON_ACTIVE, and BTL_FLAG_DISMISS_SUMMONS ends it on its
// next frame. The work blocks share their leading fields (tiles .. steps).
#include "anim.h"
#include "btl/btl_obj.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

// Also used as a table index: the lamp spirit looks up its spell count with it, so the values must
// stay 0 to 3.
enum SummonLevel : u16 {
    SUMMON_LEVEL_SINGLE = 0,
    SUMMON_LEVEL_PAIR = 1,
    SUMMON_LEVEL_TRIPLE = 2,
    SUMMON_LEVEL_SLEIGHT = 3,
};

// The creation argument of every summon and friend task.
struct SmnArgs {
    u16 variant;  // SummonLevel
    u8 mainSide;  // 1: gBtlWork's, 0: gDorranBtlWork's
};
static_assert(sizeof(SmnArgs) == 4);

// The tiles are borrowed from a battle work's shared slot, and SmnDestroy releases only the
// palette. The body's address is stored in body.self and handed to the shadow task, so a block
// must not move while its task lives. The last field has no semicolon because the user of the
// macro writes it.
#define SMN_COMMON_FIELDS       \
    GbaPtr<ObjTiles> tiles;     \
    GbaPtr<ObjPalette> palette; \
    AnimState anim;             \
    TaskPool tasks;             \
    u32 state;                  \
    BtlObj body

enum SmnFawnletState : u32 {
    // SmnCreate starts a summon in state 0, so the appear state has to keep that value.
    SMN_FAWNLET_STATE_APPEAR = 0,
    SMN_FAWNLET_STATE_HOP = 1,
    SMN_FAWNLET_STATE_STOMP = 2,
    SMN_FAWNLET_STATE_VANISH = 3,
};
struct SmnFawnletWork {
    SMN_COMMON_FIELDS;
    // Signed because SmnSetState stores -1, which SmnEndFrame raises to 0 for the new state's
    // first frame.
    s16 stateTimer;
    s16 steps;
    s16 hopTimer;
    s32 scale;
    u8 angle;
    s32 vz;
    // While animating is 0 the picture stands still. SmnAppear sets it once the summon is full
    // size.
    u8 variant, mainSide, animating;
    GbaPtr<BtlObj> target;
    s16 targetIndex;
    s32 targetX, targetY;
};
// A changed field that alters the block's size stops the build here.
static_assert(sizeof(SmnFawnletWork) == 376);

enum SmnRavikState : u32 {
    SMN_RAVIK_STATE_APPEAR = 0,
    SMN_RAVIK_STATE_TRIPLE_SLASH = 1,
    SMN_RAVIK_STATE_DOUBLE_SLASH = 2,
    SMN_RAVIK_STATE_RISE = 3,
    SMN_RAVIK_STATE_DIVE = 4,
    SMN_RAVIK_STATE_VANISH = 5,
    SMN_RAVIK_STATE_TELEPORT_OUT = 6,
    SMN_RAVIK_STATE_TELEPORT_IN = 7,
};
enum SmnRavikAttackPhase : u16 { SMN_RAVIK_ATTACK_PHASE_OPENER = 0, SMN_RAVIK_ATTACK_PHASE_FINISHER = 1 };
struct SmnRavikWork {
    SMN_COMMON_FIELDS;
    s16 stateTimer;
    s16 steps;
    s32 speed;
    // Separate scales can be driven together through the optional second scale of SmnAppear and
    // SmnVanish.
    s32 scaleX, scaleY;
    s32 vz;
    u16 attackPhase;  // SmnRavikAttackPhase
    u8 variant, mainSide, animating;
    GbaPtr<BtlObj> target;
    s16 targetIndex;
    s32 targetX, targetY, targetZ;
    u16 attackCount;
};
static_assert(sizeof(SmnRavikWork) == 392);

enum SmnFlapwingState : u32 {
    SMN_FLAPWING_STATE_APPEAR = 0,
    SMN_FLAPWING_STATE_VANISH = 1,
    SMN_FLAPWING_STATE_SPLASH_WINDUP = 2,
    SMN_FLAPWING_STATE_SPLASH = 3,
    SMN_FLAPWING_STATE_SPLASH_END = 4,
};
struct SmnFlapwingWork {
    SMN_COMMON_FIELDS;
    s16 stateTimer;
    s16 steps;
    s32 scale;
    u8 variant, mainSide, animating;
};
static_assert(sizeof(SmnFlapwingWork) == 352);

enum SmnDjarroState : u32 {
    SMN_DJARRO_STATE_APPEAR = 0,
    SMN_DJARRO_STATE_VANISH = 1,
    SMN_DJARRO_STATE_IDLE = 2,
    SMN_DJARRO_STATE_FOLLOW = 3,
    // The three casts must stay consecutive and in this order, because Cast subtracts the first
    // from the state to index its songs.
    SMN_DJARRO_STATE_CAST_THUNDER = 4,
    SMN_DJARRO_STATE_CAST_GRAVITY = 5,
    SMN_DJARRO_STATE_CAST_STOP = 6,
};
struct SmnDjarroWork {
    SMN_COMMON_FIELDS;
    s16 stateTimer;
    s16 steps;
    s32 scale;
    u8 variant, mainSide, animating;
    // Kept across frames while the enemy may leave the battle, so check it with SmnTargetAlive
    // before reading it.
    GbaPtr<BtlObj> target;
    s16 targetIndex;
    // Goes down when a target is chosen, not when the spell is launched.
    s16 attacksLeft;
    u8 fired;
    // The current step limits, which grow while the spirit is far from its goal.
    s32 speedX, speedY;
};
static_assert(sizeof(SmnDjarroWork) == 368);

enum SmnKingState : u32 {
    SMN_KING_STATE_APPEAR = 0,
    SMN_KING_STATE_VANISH = 1,
    SMN_KING_STATE_FALL = 2,
    SMN_KING_STATE_FLASH = 4,
    SMN_KING_STATE_WAIT = 5,
};
struct SmnKingWork {
    SMN_COMMON_FIELDS;
    s16 stateTimer;
    s16 steps;
    s32 scale;
    u32 vz;
    u8 variant, mainSide, animating;
};
static_assert(sizeof(SmnKingWork) == 352);

// The numbers are not the running order: the windup (3) comes before the fire (2).
enum SmnEmberlinState : u32 {
    SMN_EMBERLIN_STATE_APPEAR = 0,
    SMN_EMBERLIN_STATE_VANISH = 1,
    SMN_EMBERLIN_STATE_FIRE = 2,
    SMN_EMBERLIN_STATE_FIRE_WINDUP = 3,
};
// The one summon block without a field called steps, so SmnSteps has a specialisation for it.
struct SmnEmberlinWork {
    SMN_COMMON_FIELDS;
    s16 stateTimer;
    s16 scaleSteps;  // the appear and vanish steps, then the fire's length
    s32 scale;
    u8 variant, mainSide, animating;
    GbaPtr<BtlObj> actor;  // the summoner
};
static_assert(sizeof(SmnEmberlinWork) == 352);

enum SmnMahrexState : u32 {
    SMN_MAHREX_STATE_APPEAR = 0,
    SMN_MAHREX_STATE_ROAR = 1,
    SMN_MAHREX_STATE_VANISH = 2,
};
struct SmnMahrexWork {
    SMN_COMMON_FIELDS;
    s16 stateTimer;
    s16 steps;
    s32 scale;
    u8 variant, mainSide, animating;
};
static_assert(sizeof(SmnMahrexWork) == 352);

enum SmnFizState : u32 {
    SMN_FIZ_STATE_APPEAR = 0,
    SMN_FIZ_STATE_VANISH = 1,
    SMN_FIZ_STATE_HOVER = 2,
    SMN_FIZ_STATE_ORBIT = 3,
    SMN_FIZ_STATE_LOOP_THE_LOOP = 4,
};
struct SmnFizWork {
    SMN_COMMON_FIELDS;
    s16 stateTimer;
    s16 steps;
    s32 scale;
    u8 variant, mainSide, animating;
    s32 hoverZ;
    s32 speed;
    u16 flyAngle;
    s16 healFrames;
    s16 frameCount;
    s32 healTarget;        // 8.8 hit points
    s32 healHp;            // 8.8 hit points
    GbaPtr<BtlObj> actor;  // the summoner
};
static_assert(sizeof(SmnFizWork) == 376);

// The fairy's sparkle; also made by two friends.
struct SmnFizeffWork {
    // Owned by the speck, which has no pool, body or common fields.
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    s32 x, y, z, vz;
};
static_assert(sizeof(SmnFizeffWork) == 48);

extern const TaskDesc gTaskDescSmnFawnlet;
extern const TaskDesc gTaskDescSmnRavik;
extern const TaskDesc gTaskDescSmnFlapwing;
extern const TaskDesc gTaskDescSmnDjarro;
extern const TaskDesc gTaskDescSmnKing;
extern const TaskDesc gTaskDescSmnEmberlin;
extern const TaskDesc gTaskDescSmnMahrex;
extern const TaskDesc gTaskDescSmnFiz;
// Takes a pointer to the source BtlObj instead of SmnArgs, and reads it only at creation.
extern const TaskDesc gTaskDescSmnFizeff;
