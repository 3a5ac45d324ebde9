#pragma once
// The second playable character's battle actor (task "task_btl_dorran"): the
// player's body in the second story. Same frame as the first actor's (reaction,
// state, physics tail); its own moves are the weapon chain, a roll, items, the
// king summon and the dark form with its afterimages.
#include <cstddef>

#include "anim.h"
#include "btl/btl_actor_common.h"
#include "btl/btl_keldan.h"
#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

// The first five are every humanoid actor's (BtlActorState).
enum BtlDorranState : u32 {
    BTL_DORRAN_STATE_ENTER = BTL_ACTOR_STATE_ENTER,
    BTL_DORRAN_STATE_IDLE = BTL_ACTOR_STATE_IDLE,
    BTL_DORRAN_STATE_JUMP = BTL_ACTOR_STATE_JUMP,
    BTL_DORRAN_STATE_AIRBORNE = BTL_ACTOR_STATE_AIRBORNE,
    BTL_DORRAN_STATE_LAND = BTL_ACTOR_STATE_LAND,
    BTL_DORRAN_STATE_ITEM = 5,
    BTL_DORRAN_STATE_HURT = 6,
    BTL_DORRAN_STATE_DEFEATED = 7,
    BTL_DORRAN_STATE_ESCAPE = 8,
    BTL_DORRAN_STATE_COMBO = 9,
    BTL_DORRAN_STATE_ITEM_POSE = 10,
    BTL_DORRAN_STATE_CARD_BROKEN = 11,
    BTL_DORRAN_STATE_GUARDED = 12,
    BTL_DORRAN_STATE_STUNNED = 13,
    BTL_DORRAN_STATE_FIELD_HIDDEN = 14,
    BTL_DORRAN_STATE_HAZARD = 15,
    BTL_DORRAN_STATE_DARK_HAZARD = 16,
    BTL_DORRAN_STATE_STOPPED = 17,
    BTL_DORRAN_STATE_RECOVER = 18,
    BTL_DORRAN_STATE_DARK_RECOVER = 19,
    BTL_DORRAN_STATE_REVIVE = 20,
    BTL_DORRAN_STATE_END_BATTLE = 21,
    BTL_DORRAN_STATE_DODGE = 22,
    BTL_DORRAN_STATE_DODGE_LAND = 23,
    BTL_DORRAN_STATE_SUMMON_TAKEOFF = 24,
    BTL_DORRAN_STATE_SUMMON_EXIT = 25,
    BTL_DORRAN_STATE_SUMMON_OFFSCREEN = 26,
    BTL_DORRAN_STATE_SUMMON_RETURN = 27,
    BTL_DORRAN_STATE_SUMMON_RETURN_LAND = 28,
    BTL_DORRAN_STATE_FROZEN = 30,
    BTL_DORRAN_STATE_DARK_MODE_START = 31,
    BTL_DORRAN_STATE_DARK_MODE_TRANSFORM = 32,
    BTL_DORRAN_STATE_DARK_MODE_END = 33,
    BTL_DORRAN_STATE_DARK_MODE_REVERT = 34,
    BTL_DORRAN_STATE_DARK_IDLE = 35,
    BTL_DORRAN_STATE_DARK_HURT = 36,
    BTL_DORRAN_STATE_DARK_JUMP = 37,
    BTL_DORRAN_STATE_DARK_AIRBORNE = 38,
    BTL_DORRAN_STATE_DARK_LAND = 39,
    BTL_DORRAN_STATE_DARK_DOUBLE_SLASH = 40,
    BTL_DORRAN_STATE_DARK_AIR_SLASH = 41,
    BTL_DORRAN_STATE_DARK_VERTICAL_SLASH = 42,
    BTL_DORRAN_STATE_DARK_DIVE = 43,
    BTL_DORRAN_STATE_DARK_DIVE_RISE = 44,
    BTL_DORRAN_STATE_DARK_DIVE_FALL = 45,
    BTL_DORRAN_STATE_DARK_DIVE_REBOUND = 46,
    BTL_DORRAN_STATE_DARK_DIVE_END = 47,
    BTL_DORRAN_STATE_DARK_FIREBALL = 48,
    BTL_DORRAN_STATE_DARK_LIMIT = 49,
    BTL_DORRAN_STATE_DARK_LIMIT_JUMP = 50,
    BTL_DORRAN_STATE_DARK_LIMIT_EXIT = 51,
    BTL_DORRAN_STATE_DARK_LIMIT_ENTRY = 52,
    BTL_DORRAN_STATE_DARK_LIMIT_DASH = 53,
    BTL_DORRAN_STATE_DARK_LIMIT_FINISH = 54,
    BTL_DORRAN_STATE_DARK_CARD_BROKEN = 55,
    BTL_DORRAN_STATE_DARK_LEAP = 56,
    BTL_DORRAN_STATE_DARK_DASH = 57,
    BTL_DORRAN_STATE_DARK_DASH_VERTICAL = 58,
    BTL_DORRAN_STATE_DARK_DASH_LAND = 59,
    BTL_DORRAN_STATE_DARK_SLASH = 60,
    BTL_DORRAN_STATE_DARK_LUNGE_SLASH = 61,
    BTL_DORRAN_STATE_DARK_STUNNED = 62,
};


// One swing of the weapon chain (constant).
struct DorranAttackDef {
    s32 animId;
    s16 hitFrame;
    const s32* attackIds;
    u16 swingSound;
    u16 song;
    s32 vz;
    u16 flags;                    // ComboFlag
    const DorranAttackDef* next;  // ground counterpart of an aerial swing
};

// One afterimage snapshot.
enum BtlDrawInfoFlag : u16 {
    BTL_DRAW_INFO_FLAG_FACING_LEFT = 1,
};

struct BtlDrawInfo {
    s32 x, y, z;
    u16 flags;  // BtlDrawInfoFlag
    AnimState anim;
    GbaPtr<const u8> tileSrc;
    s32 scale;
};

#define BTL_DORRAN_DRAW_INFO_COUNT 9

// Besides the humanoid actors' shared bits (BtlActorFlag, two named here too).
enum BtlDorranFlag : u16 {
    BTL_DORRAN_FLAG_FIRE_LAUNCHED = 0x400,
    BTL_DORRAN_FLAG_AFTERIMAGE = 0x800,
    BTL_DORRAN_FLAG_UC_STATUS = 0x1000,
    BTL_DORRAN_FLAG_DASH_UP = 0x2000,
    BTL_DORRAN_FLAG_SWING_HIT = BTL_ACTOR_FLAG_SWING_HIT,
    BTL_DORRAN_FLAG_HIDDEN = BTL_ACTOR_FLAG_HIDDEN,
};

struct BtlDorranWork {
    GbaPtr<ObjTiles> tiles;            // the battle's shared player slot, not owned
    GbaPtr<ObjTiles> afterimageTiles;  // own slot for the afterimages
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    AnimState anim;
    TaskPool tasks;  // shadow, status icon, level-up spark
    u32 state;       // BtlDorranState
    BtlObj actor;
    s32 vz;
    s16 stateTimer;
    s16 steps;
    u16 flags;  // BtlDorranFlag
    s32 speed;
    u8 angle;
    u8 comboCount;
    u8 variant[2];
    GbaPtr<const DorranAttackDef> attacks[3];
    u8 tapTimers[4];  // left, right, up, down
    u8 mainSide;
    u8 sioKeysA;
    u16 platformPriority;
    s32 platformX, platformY, platformZ;
    GbaPtr<const u16> groundSongs;  // left step, right step, jump, land
    GbaPtr<const TaskDesc> summonDesc;
    s32 dashSpeed;
    s32 scaleX, scaleY;
    GbaPtr<BtlObj> target;
    u16 frameCount;
    u32 paletteData;
    u16 limitDashCount;
    s32 targetX, targetY;
    s16 drawCount;
    BtlDrawInfo drawInfo[BTL_DORRAN_DRAW_INFO_COUNT];
    GbaPtr<BtlObj> actor2;
};
static_assert(sizeof(BtlDorranWork) == 880);
static_assert(sizeof(BtlDrawInfo) == 48);
static_assert(offsetof(BtlDorranWork, actor) % 4 == 0);

extern const TaskDesc gTaskDescBtlDorran;
extern const BtlActorTraits gBtlDorranTraits;

// Shared by the actor's files.
void SetBtlDorranState(BtlDorranWork* work, u32 state);  // also clears the action flags
void EnterBtlDorranState(BtlDorranWork* work, u32 state);
// This frame does not count in stateTimer (a move waiting for the landing).
void HoldBtlDorranStateTimer();
// Frames the target; while airborne holds the state timer and says so.
u8 WaitBtlDorranLanding(BtlDorranWork* work);
void SetBtlDorranAnimation(BtlDorranWork* work, u16 index, u16 flags);
void SetBtlDorranDirAnimation(BtlDorranWork* work, u16 row, u16 flags);
u8 BtlDorranIsDark();
void LoadBtlDorranPalette(BtlDorranWork* work);
void ReloadBtlDorranPalette(BtlDorranWork* work);  // into the slot it has
void FocusBtlDorranCameraOnTarget(BtlDorranWork* work);
void FocusBtlDorranCameraOnBgFx(BtlDorranWork* work);
void StartBtlDorranKnockback(BtlDorranWork* work);
BtlObj* GetBtlDorranActiveOpponent(BtlDorranWork* work);
void LoseBtlDorranEffectCounts(BtlDorranWork* work);  // per-attack enemy-card effects

// Movement, combo, hit and status states.
void UpdateBtlDorranWalk(BtlDorranWork* work, u16 held);
void StartBtlDorranCombo(BtlDorranWork* work);
u16 GetBtlDorranComboType(BtlDorranWork* work);
void RunBtlDorranState(BtlDorranWork* work, const BtlActorKeys* keys);
void EnterBtlDorranFrozen(BtlDorranWork* work);
void SteerBtlDorranInAir(BtlDorranWork* work, const BtlActorKeys* keys);
void StartBtlDorranCardMove(BtlDorranWork* work, s32 move);  // the card action's move table

// Dark form.
void AddDarkPoints(s32 points);
void EndDorranDarkMode(BtlDorranWork* work);
void UpdateBtlDorranDarkWalk(BtlDorranWork* work, u16 held);
BtlObj* FindHighestEnemy();
BtlObj* PickBtlDorranTarget(BtlDorranWork* work);
void StartBtlDorranDarkSlash(BtlDorranWork* work);
u8 RunBtlDorranDarkState(BtlDorranWork* work, const BtlActorKeys* keys);  // 1 when the state is a dark one
void SaveBtlDorranAfterimage(BtlDorranWork* work, BtlDrawInfo* out);
void DrawBtlDorranAfterimage(BtlDorranWork* work, const BtlDrawInfo* info);

// What the shared actor frame calls.
inline void EnterBtlActorState(BtlDorranWork* w, u32 state) { EnterBtlDorranState(w, state); }
inline void SetBtlActorAnimation(BtlDorranWork* w, u16 index, u16 flags) { SetBtlDorranAnimation(w, index, flags); }
inline void SetBtlActorDirAnimation(BtlDorranWork* w, u16 row, u16 flags) { SetBtlDorranDirAnimation(w, row, flags); }
inline void LoadBtlActorPalette(BtlDorranWork* w) { LoadBtlDorranPalette(w); }
