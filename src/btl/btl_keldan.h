#pragma once
// The player's battle actor (task "task_btl_keldan"): one task per playable
// body, a state machine on `state` run once a frame after its hit reaction,
// then the common physics tail. The moves a card action starts (combos,
// spells, items, summons, sleights) are states of the same machine, each
// family in its own file.
#include <cstddef>

#include "anim.h"
#include "btl/btl_actor_common.h"
#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

struct ObjTiles;
struct ObjPalette;

enum BtlKeldanState : u32 {
    BTL_KELDAN_STATE_ENTER = 0,
    BTL_KELDAN_STATE_IDLE = 1,
    BTL_KELDAN_STATE_JUMP = 2,
    BTL_KELDAN_STATE_AIRBORNE = 3,
    BTL_KELDAN_STATE_LAND = 4,
    BTL_KELDAN_STATE_DASH_CHAIN = 5,
    BTL_KELDAN_STATE_FIRE = 6,
    BTL_KELDAN_STATE_BLIZZARD = 7,
    BTL_KELDAN_STATE_THUNDER = 8,
    BTL_KELDAN_STATE_GRAVITY = 9,
    BTL_KELDAN_STATE_CURE = 10,
    BTL_KELDAN_STATE_STOP = 11,
    BTL_KELDAN_STATE_ITEM = 12,
    BTL_KELDAN_STATE_HURT = 13,
    BTL_KELDAN_STATE_DEFEATED = 14,
    BTL_KELDAN_STATE_ESCAPE = 15,
    BTL_KELDAN_STATE_COMBO = 16,
    BTL_KELDAN_STATE_SUMMON = 17,
    BTL_KELDAN_STATE_SUMMON_IDLE = 18,
    BTL_KELDAN_STATE_SUMMON_JUMP = 19,
    BTL_KELDAN_STATE_SUMMON_AIRBORNE = 20,
    BTL_KELDAN_STATE_SUMMON_LAND = 21,
    BTL_KELDAN_STATE_SUMMON_DODGE = 22,
    BTL_KELDAN_STATE_SUMMON_TAKEOFF = 23,
    BTL_KELDAN_STATE_SUMMON_EXIT = 24,
    BTL_KELDAN_STATE_SUMMON_OFFSCREEN = 25,
    BTL_KELDAN_STATE_SUMMON_RETURN = 26,
    BTL_KELDAN_STATE_SUMMON_RETURN_LAND = 27,
    BTL_KELDAN_STATE_CAST_POSE = 28,
    BTL_KELDAN_STATE_CARD_BROKEN = 29,
    BTL_KELDAN_STATE_DODGE = 30,
    BTL_KELDAN_STATE_RAID = 31,
    BTL_KELDAN_STATE_RAID_CATCH = 32,
    BTL_KELDAN_STATE_GUARDED = 33,
    BTL_KELDAN_STATE_STUNNED = 34,
    BTL_KELDAN_STATE_FIELD_HIDDEN = 35,
    BTL_KELDAN_STATE_SLIP = 36,
    BTL_KELDAN_STATE_SLIP_RECOVER = 37,
    BTL_KELDAN_STATE_HAZARD = 38,
    BTL_KELDAN_STATE_CENTRE_BLAST = 39,
    BTL_KELDAN_STATE_CENTRE_BLAST_LEAP = 40,
    BTL_KELDAN_STATE_CENTRE_BLAST_CHARGE = 41,
    BTL_KELDAN_STATE_CENTRE_BLAST_FIRE = 42,
    BTL_KELDAN_STATE_STOPPED = 43,
    BTL_KELDAN_STATE_WARP = 44,
    BTL_KELDAN_STATE_HOVER_SHOT = 45,
    BTL_KELDAN_STATE_HOVER_SHOT_JUMP = 46,
    BTL_KELDAN_STATE_HOVER_SHOT_HOVER = 47,
    BTL_KELDAN_STATE_HOVER_SHOT_CHARGE = 48,
    BTL_KELDAN_STATE_HOVER_SHOT_FIRE = 49,
    BTL_KELDAN_STATE_MULTI_SLASH = 50,
    BTL_KELDAN_STATE_MULTI_SLASH_FINISH = 51,
    BTL_KELDAN_STATE_LEAP_STRIKE = 52,
    BTL_KELDAN_STATE_LEAP_STRIKE_HIT = 53,
    BTL_KELDAN_STATE_STUN_BLAST = 55,
    BTL_KELDAN_STATE_SLIDE_DASH = 56,
    BTL_KELDAN_STATE_SLIDE_DASH_SLIDE = 57,
    BTL_KELDAN_STATE_SLIDE_DASH_END = 58,
    BTL_KELDAN_STATE_VOIDSEVER = 59,
    BTL_KELDAN_STATE_VOIDSEVER_SLASH = 60,
    BTL_KELDAN_STATE_VOIDSEVER_END = 61,
    BTL_KELDAN_STATE_FIRE_BURST = 62,
    BTL_KELDAN_STATE_FIRE_EXPLOSION = 63,
    BTL_KELDAN_STATE_WATER_SPRAY = 64,
    BTL_KELDAN_STATE_WATER_SPRAY_JUMP = 65,
    BTL_KELDAN_STATE_WATER_SPRAY_HOVER = 66,
    BTL_KELDAN_STATE_WATER_SPRAY_FIRE = 67,
    BTL_KELDAN_STATE_HEAL_ALL = 68,
    BTL_KELDAN_STATE_HOMING_FIRE = 69,
    BTL_KELDAN_STATE_HOMING_BLIZZARD = 70,
    BTL_KELDAN_STATE_QUAKE = 71,
    BTL_KELDAN_STATE_SYNC = 72,
    BTL_KELDAN_STATE_SHOCKWAVE = 73,
    BTL_KELDAN_STATE_TELEPORT = 74,
    BTL_KELDAN_STATE_TELEPORT_ARRIVE = 75,
    BTL_KELDAN_STATE_BLINKFLUX = 76,
    BTL_KELDAN_STATE_TERROR = 77,
    BTL_KELDAN_STATE_HOLY = 78,
    BTL_KELDAN_STATE_TORNADO = 79,
    BTL_KELDAN_STATE_CONFUSE = 80,
    BTL_KELDAN_STATE_BIND = 81,
    BTL_KELDAN_STATE_RECOVER = 82,
    BTL_KELDAN_STATE_FROZEN = 83,
    BTL_KELDAN_STATE_REVIVE = 84,
    BTL_KELDAN_STATE_END_BATTLE = 85,
    BTL_KELDAN_STATE_AERO = 86,
    BTL_KELDAN_STATE_GRAVITY_SQUASH = 87,
    BTL_KELDAN_STATE_GRAVITY_HOLD = 88,
    BTL_KELDAN_STATE_GRAVITY_RECOVER = 89,
    BTL_KELDAN_STATE_COUNT = 90,
};


// One swing of a weapon combo (constant).
struct KeldanAttackDef {
    s32 animId;            // first of five entries, one per speed class
    const s32* attackIds;  // 18, by weapon index
    u16 swingSound;
    u16 hitSound;
    s32 vz;
    u16 flags;                    // ComboFlag
    const KeldanAttackDef* next;  // ground counterpart of an aerial swing
};

// The link versus battle's creation argument.
struct BtlTaskArg {
    s32 side;
    u8 mainSide;
};

// Besides the humanoid actors' shared bits (BtlActorFlag, two named here too).
enum BtlKeldanFlag : u16 {
    BTL_KELDAN_FLAG_HIDDEN = BTL_ACTOR_FLAG_HIDDEN,
    BTL_KELDAN_FLAG_ON_PLATFORM = BTL_ACTOR_FLAG_ON_PLATFORM,
    BTL_KELDAN_FLAG_UC_STATUS = 0x400,
};

struct BtlKeldanWork {
    GbaPtr<ObjTiles> tiles;  // the battle's shared player slot, not owned
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    AnimState anim;
    TaskPool tasks;  // shadow, status icon, level-up spark, thrown weapon
    u32 state;       // BtlKeldanState
    u32 nextState;
    BtlObj actor;
    s32 vz;
    u16 stateTimer;
    s16 steps;
    u16 timer;
    u16 flags;  // BtlKeldanFlag
    s32 speed;
    u8 angle;
    u8 comboCount;
    u8 variant[2];
    GbaPtr<const KeldanAttackDef> attacks[3];
    u8 tapTimers[2];  // Left, Right
    u8 mainSide;
    u8 sioKeysA;
    u16 platformPriority;
    s32 platformX, platformY, platformZ;
    GbaPtr<const u16> groundSongs;  // left step, right step, jump, land
    GbaPtr<Task> task;
    GbaPtr<const TaskDesc> summonDesc;
    u8 swingSpeed;
    u8 breakAnim;
    u8 lockbrand;
    s32 moveParam;
    s32 targetY;
    s32 scaleX, scaleY;
    GbaPtr<BtlObj> target;
    u16 frameCount;
};
static_assert(offsetof(BtlKeldanWork, anim) == 12);
static_assert(offsetof(BtlKeldanWork, state) == 56);
static_assert(offsetof(BtlKeldanWork, actor) == 64);
static_assert(offsetof(BtlKeldanWork, vz) == 344);
static_assert(offsetof(BtlKeldanWork, attacks) == 364);
static_assert(offsetof(BtlKeldanWork, moveParam) == 412);
static_assert(sizeof(BtlKeldanWork) == 440);

extern const TaskDesc gTaskDescBtlKeldan;
extern const BtlActorTraits gBtlKeldanTraits;

// Shared by the actor's files.
// Enter a state (counters from 0); Set also clears the action flags.
void EnterBtlKeldanState(BtlKeldanWork* work, u32 state);
void SetBtlKeldanState(BtlKeldanWork* work, u32 state);
void SetBtlKeldanStateNoReset(BtlKeldanWork* work, u32 state);
// This frame does not count in stateTimer (a move waiting for the landing).
void HoldBtlKeldanStateTimer();
void SetBtlKeldanAnimation(BtlKeldanWork* work, u16 index, u16 flags);
void SetBtlKeldanDirAnimation(BtlKeldanWork* work, u16 row, u16 flags);
u8 BtlKeldanFacingLeft(const BtlKeldanWork* work);
u8 BtlKeldanInAir(const BtlKeldanWork* work);
void UpdateBtlKeldanWalk(BtlKeldanWork* work, u16 held);
void StartBtlKeldanKnockback(BtlKeldanWork* work);
BtlObj* PickBtlKeldanTarget(BtlKeldanWork* work);
BtlObj* GetBtlKeldanActiveOpponent(BtlKeldanWork* work);
void FocusBtlKeldanCameraOnTarget(BtlKeldanWork* work);
void FocusBtlKeldanCameraOnBgFx(BtlKeldanWork* work);
void LoadBtlKeldanPalette(BtlKeldanWork* work);
void EnableBtlKeldanPassThrough(BtlKeldanWork* work);
void DisableBtlKeldanPassThrough(BtlKeldanWork* work);
void StopBtlKeldanLoopingSong(BtlKeldanWork* work);
void TraceBtlKeldan(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Weapon combos.
void StartBtlKeldanCombo(BtlKeldanWork* work);
u16 GetBtlKeldanComboType(BtlKeldanWork* work);
void UpdateBtlKeldanCombo(BtlKeldanWork* work);

// States that are not card moves, and the physics tail.
void RunBtlKeldanState(BtlKeldanWork* work, const BtlActorKeys* keys);
void UpdateBtlKeldanPhysics(BtlKeldanWork* work, const BtlActorKeys* keys);

// Card moves other than combos: 1 when the state is one of theirs (and was run).
u8 RunBtlKeldanMagicState(BtlKeldanWork* work, const BtlActorKeys* keys);
u8 RunBtlKeldanSleightState(BtlKeldanWork* work, const BtlActorKeys* keys);
// The card action's second half: the move table's state for a resolved move
// id (IDLE with the action flags cleared for none), facing the target.
void StartBtlKeldanCardMove(BtlKeldanWork* work, s32 move);

// What the shared actor frame calls.
inline void EnterBtlActorState(BtlKeldanWork* w, u32 state) { EnterBtlKeldanState(w, state); }
inline void SetBtlActorAnimation(BtlKeldanWork* w, u16 index, u16 flags) { SetBtlKeldanAnimation(w, index, flags); }
inline void SetBtlActorDirAnimation(BtlKeldanWork* w, u16 row, u16 flags) { SetBtlKeldanDirAnimation(w, row, flags); }
inline void LoadBtlActorPalette(BtlKeldanWork* w) { LoadBtlKeldanPalette(w); }
