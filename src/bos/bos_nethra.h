/*
 * Lays out the boss fight as nested tasks that share state through work blocks. The boss block has
 * a task pool and links to the two front tentacles. The body animation block has a second pool and
 * one link to the current bubble volley or thunder, and a volley has a third pool for its single
 * bubbles. The attack choosers and BosNethraStartAttack pass attacks as plain u32 numbers, while
 * the accessors let code outside a task reach the live blocks.
 */
#pragma once
// The sea-witch boss: a body drawn on background 0 and animated by tile
// swaps, guarded by two tentacles in front of her, with bubble volleys, a
// charged beam and a thunder strike. Her gimmick sinks her below the water.
#include <cstddef>

#include "anim.h"
#include "bg.h"
#include "bos/bos_mapanime.h"
#include "btl/btl_collider.h"
#include "btl/btl_obj.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

// The work blocks store these values as bare u32, so the compiler can't catch a mix-up between
// enums: BOS_NETHRA_STATE_HURT and BOS_NETHRA_ATTACK_THUNDER are both 3.
enum BosNethraState : u32 {
    BOS_NETHRA_STATE_IDLE = 0,
    BOS_NETHRA_STATE_ATTACK = 1,
    BOS_NETHRA_STATE_CANCEL = 2,
    BOS_NETHRA_STATE_HURT = 3,
    BOS_NETHRA_STATE_DEFEATED = 4,
    BOS_NETHRA_STATE_MOVE = 5,
};
enum BosNethraAttack : u32 {
    BOS_NETHRA_ATTACK_NONE = 0,
    BOS_NETHRA_ATTACK_BUBBLE = 1,
    BOS_NETHRA_ATTACK_CHARGE = 2,
    BOS_NETHRA_ATTACK_THUNDER = 3,
    BOS_NETHRA_ATTACK_BUSY = 4,
};
// Values rise as health falls, so a test for >= BOS_NETHRA_HP_PHASE_MID covers both the middle and
// the low phase.
enum BosNethraHpPhase : u32 {
    BOS_NETHRA_HP_PHASE_HIGH = 0,
    BOS_NETHRA_HP_PHASE_MID = 1,
    BOS_NETHRA_HP_PHASE_LOW = 2,
};
enum BosNethraTakoState : u32 {
    BOS_NETHRA_TAKO_STATE_IDLE = 0,
    BOS_NETHRA_TAKO_STATE_HURT = 1,
    BOS_NETHRA_TAKO_STATE_COLLAPSE = 2,
    BOS_NETHRA_TAKO_STATE_DOWN = 3,
    BOS_NETHRA_TAKO_STATE_SUBMERGED = 4,
    BOS_NETHRA_TAKO_STATE_RESURFACE = 5,
    BOS_NETHRA_TAKO_STATE_RESURFACE_WAIT = 6,
    BOS_NETHRA_TAKO_STATE_ATTACK = 7,
};
enum BosNethraBubbleSingleState : u32 {
    BOS_NETHRA_BUBBLE_SINGLE_STATE_LAUNCH = 0,
    BOS_NETHRA_BUBBLE_SINGLE_STATE_HOMING = 1,
    BOS_NETHRA_BUBBLE_SINGLE_STATE_POP = 2,
};

#define BOS_NETHRA_KIND 35
// Sizes the volley's task array. The ten-bubble volley fills indices 0 to 9 exactly, so a larger
// volley needs this raised first.
#define BOS_NETHRA_BUBBLES_MAX 10

struct NethraWork {
    u32 state;  // BosNethraState
    s16 timer;
    TaskPool tasks;
    GbaPtr<Task> tako, tako2;  // left and right front tentacles
    BtlObj obj;
    GbaPtr<const BgMapBlock> mapBlocks;
    s32 bobZ, bobTarget;
    // Unsigned, unlike the s16 timer above: counting down from 0 gives 65535, not -1, so test for
    // zero before decrementing.
    u16 bobTimer;
    u16 gimmickTimer;
    s32 gimmickCameraX, gimmickViewY, gimmickCameraY;
    s32 sinkZ;
    u16 sinkSteps, riseSteps, holdSteps, gimmickDelay;
    u8 takoRecoverPending;
    // Holds at most 32767, while the phase functions take health as s32.
    s16 tracedHp;
};

struct NethraMapanimeWork {
    BosMapanimeState anim;
    u32 attack;  // BosNethraAttack
    TaskPool tasks;
    // One slot serves both attack kinds, so the pointer alone doesn't tell which work block lies
    // behind it.
    GbaPtr<Task> task;  // the bubble volley or the thunder
    u8 attackSpawned;
};

struct NethraMapWork {
    s32 viewYMax, viewYMaxTarget;
    u16 viewYMaxSteps;
};

struct NethraBorderWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
};

struct NethraTakoWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette, palette2;
    AnimState anim;
    s16 animBase;
    BtlObj obj;
    u32 state;  // BosNethraTakoState
    u16 timer;
    u8 isLeft;
    Collider collider;   // the top platform
    Collider collider2;  // the fallen tentacle
    s32 collider2OffsetX;
    s32 offsetX, offsetZ;
};

struct NethraBacktakoWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    s16 animBase;
    u8 isLeft;
    s32 offsetX, offsetZ;
    s32 x, y, z, x2, y2, z2;
};

struct NethraBubbleWork {
    TaskPool tasks;
    GbaPtr<Task> bubbles[BOS_NETHRA_BUBBLES_MAX];
    u16 bubbleCount;
    // One animation state for the whole volley: switching it to 1 affects every bubble that draws
    // from it, not just the one that popped.
    AnimState anim;  // shared: 0 floating, 1 pop
};

struct NethraBubbleSingleWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette, palette2;
    BtlObj obj;
    u16 timer;
    u32 state;               // BosNethraBubbleSingleState
    // A quarter turn is 64. The u16 doesn't wrap at 256, so 250 + 10 gives 260, the same heading
    // as 4; reduce both angles to 0..255 before comparing them.
    u16 angle, targetAngle;  // 256 steps a turn
    s32 speed;
};

struct NethraThunderWork {
    u16 strikeStarted;
    s32 x, y, z;
};

extern const TaskDesc gTaskDescBosNethraBubble;
extern const TaskDesc gTaskDescBosNethraThunder;
extern const TaskDesc sTaskDescBosNethraTako;
extern const TaskDesc sTaskDescBosNethraBacktako;
extern const TaskDesc sTaskDescBosNethraBubbleSingle;
extern const TaskDesc sTaskDescBosNethraMapanime;
extern const TaskDesc sTaskDescBosNethraMap;
extern const TaskDesc sTaskDescBosNethraBorder;

// Globals rather than work fields, so they can be read even while BosNethraWork() returns null.
extern u8 gBosNethraActive;
extern s32 gBosNethraBaseZ;

// The live work blocks; null while no boss or volley lives.
NethraWork* BosNethraWork();
NethraMapanimeWork* BosNethraMapanimeWork();
NethraBubbleWork* BosNethraBubbleWork();
NethraTakoWork* BosNethraTako(Task* tako);

void BosNethraStartAttack(u32 attack);
u32 BosNethraChooseAttack(NethraWork* w);
u32 BosNethraChooseAttackPhase0(s32 dx);
u32 BosNethraChooseAttackPhase1(s32 dx);
// Unlike the other two phase choosers, this one also takes the player's z, so height can affect
// the choice.
u32 BosNethraChooseAttackPhase2(s32 dx, s32 playerZ);
void BosNethraUpdateMapBlocks(NethraWork* w);
void BosNethraUpdateBob(NethraWork* w);
bool BosNethraMoveForward(NethraWork* w);

u32 BosNethraHpPhaseOf(s32 hp, s32 maxHp);
u32 BosNethraGetHpPhase();
u16 BosNethraGetCardInterval();
bool BosNethraIsFacingLeft();
bool BosNethraIsDefeated();
bool BosNethraIsGimmickActive();
bool BosNethraIsGimmickInProgress();
bool BosNethraIsGimmickStarting();
bool BosNethraObjectsGone();
bool BosNethraIsGuarded(NethraWork* w);
bool BosNethraIsAttacking();
bool BosNethraIsCharging();

bool BosNethraTakoIsBusy(Task* tako);
bool BosNethraTakoIsStoodOn(Task* tako);
void BosNethraTakoEndDown(Task* tako);
void BosNethraUpdateTakoRecovery(NethraWork* w);
void BosNethraRecoverPendingTakos(NethraWork* w);

void BosNethraTakoGetPosition(s32* x, s32* y, s32* z, const NethraTakoWork* tako);
void BosNethraBacktakoGetPosition(s32* x, s32* y, s32* z, const NethraBacktakoWork* backtako, bool mirrored);
u16 BosNethraGetTakoPlatformRadius(u8 isLeft);
u16 BosNethraSpawnThreeBubbles(NethraBubbleWork* volley);
u16 BosNethraSpawnSixBubbles(NethraBubbleWork* volley);
u16 BosNethraSpawnTenBubbles(NethraBubbleWork* volley);
void BosNethraPopBubbles(NethraBubbleWork* volley);
void BosNethraBubblePop(NethraBubbleSingleWork* bubble);
void BosNethraBubbleAnimChange(u16 id, u16 flags);
u16 BosNethraBubbleAnimGetId();
u8 BosNethraBubbleAnimIsFinished();
const u16* BosNethraBubbleAnimGetGfx();
// The launch angles of a volley of `count` (3, 6 or 10) for the facing; null for another count.
const u8* BosNethraBubbleAngles(u16 count);
