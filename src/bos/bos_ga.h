#pragma once
// The armour boss: six separately moving parts (torso, head, two hands, two
// feet) around one boss position; limbs break off one by one, then the torso
// fights with its own body.
#include <cstddef>

#include "anim.h"
#include "btl/btl_obj.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

enum BosGaState : s32 {
    BOS_GA_STATE_ASSEMBLE = 0,
    BOS_GA_STATE_IDLE = 1,
    BOS_GA_STATE_WALK = 2,
    BOS_GA_STATE_STOMP = 3,
    BOS_GA_STATE_THRUST = 4,
    BOS_GA_STATE_ORBIT = 5,
    BOS_GA_STATE_JUMP = 6,
    BOS_GA_STATE_BODY_CHASE = 7,
    BOS_GA_STATE_BODY_DASH = 8,
    BOS_GA_STATE_BODY_JUMP = 9,
    BOS_GA_STATE_GIMMICK = 10,
    BOS_GA_STATE_DEFEATED = 11,
};
enum BosGaPhase : u32 { BOS_GA_PHASE_ENTER = 0, BOS_GA_PHASE_UPDATE = 1, BOS_GA_PHASE_EXIT = 2 };
enum BosGaPart : u32 {
    BOS_GA_PART_TORSO = 0,
    BOS_GA_PART_HEAD = 1,
    BOS_GA_PART_NEAR_HAND = 2,
    BOS_GA_PART_FAR_HAND = 3,
    BOS_GA_PART_NEAR_FOOT = 4,
    BOS_GA_PART_FAR_FOOT = 5,
    BOS_GA_PART_COUNT = 6,
};
enum GaFlag : u16 { GA_FLAG_STATE_REQUESTED = 1 };
enum GaEntryFlag : u16 {
    GA_ENTRY_FLAG_NO_BOB = 1,
    GA_ENTRY_FLAG_HURT = 2,
    GA_ENTRY_FLAG_DESTROYED = 4,
    GA_ENTRY_FLAG_STEPPING = 8,
    GA_ENTRY_FLAG_RELEASED = 16,
};
enum BosGaEntryMode : s32 { BOS_GA_ENTRY_MODE_FOLLOW = 0, BOS_GA_ENTRY_MODE_FALL = 1, BOS_GA_ENTRY_MODE_DESTROYED = 3 };

struct GaEntryWork {
    BtlObj actor;
    u8 rotation;
    u16 landSteps;
    s32 rotationFixed;
    s32 mode;  // BosGaEntryMode
    s32 vz;
    s32 baseX, baseY, baseZ;
    s32 reserved[3];
    s32 bobZ;
    s32 offsetX, offsetY;
    s32 baseVx, baseVy, baseVz, baseAccelZ;
    u8 bobAngle;
    u16 flags;  // GaEntryFlag
    s16 counter;
    u16 x2, y2;
    s32 vx, vy;
    TaskPool tasks;
    AnimState anim;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<const u16> gfx;
    u32 index;
    u8 orbitAngle;
    s16 flashTimer;
};

struct GaWork {
    s32 state, nextState;
    u32 statePhase;
    u16 step;
    u16 flags;
    s16 timer, stepsLeft;
    s16 hurtTimer;
    s32 flipped;
    u8 angle;
    GaEntryWork entries[BOS_GA_PART_COUNT];
    AnimState anim;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<const u16> gfx;
    GbaPtr<ObjPalette> palette, palette2;
    s32 vx, vy, vz, vzDelta;
    s32 orbitRadius;
    s32 attackToggle;
    s16 cardTimer;
    u8 cardActionSeen;
};
static_assert(offsetof(GaEntryWork, rotation) == 280);
static_assert(sizeof(GaEntryWork) % 4 == 0);
static_assert(offsetof(GaWork, entries) == 32);

u16 BosGaAtan(s32 ratio);
u32 BosGaGetAngle(s32 x0, s32 y0, s32 x1, s32 y1);
void BosGaRequestState(GaWork* w, s32 state);
void BosGaReleaseBody();
// The live boss's state (-1 without one in a battle) and since when, the
// frames before its body, up in the air, comes down (-1 when it is not in
// the air) and where it stands (8.8), for the automatic player.
s32 BosGaBotMove(u32* frames, s32* landIn, s32* x, s32* y);
// Steps a walk would take to a target dx, dy (8.8) away.
s32 BosGaWalkSteps(s32 dx, s32 dy);
