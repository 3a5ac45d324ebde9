/*
 * Defines the state, tuning data and entry points shared by the boss task, the giant and the
 * smaller tasks around it. ZqWork owns both battle objects and the current state; the giant, lamp,
 * rock and smoke line each keep a pointer back to it, and the giant and rock take their facing and
 * state from there. Pillar levels are globals, so attack heights and the rock's collision test
 * read the same values. Positions are 8.8 fixed point, with z negative above the ground, and
 * BosZqPillarTop converts a level to that scale. After BosZqSetPillarLevels, the giant's code
 * calls BosZqDrawPillars to show the change.
 */
#pragma once
// The sorcerer boss: a giant drawn on background 1 at one end of an arena of
// three stone pillars whose heights change after each attack, and a lamp
// carried by a bird that holds the hit points.
#include <cstddef>

#include "anim.h"
#include "btl/btl_obj.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

// The values index the giant's table of twelve handlers, so a new or moved state needs the same
// change in kStates and in the bound tested by MajinUpdate.
enum BosZqState : u32 {
    BOS_ZQ_STATE_IDLE = 0,
    BOS_ZQ_STATE_SWITCH_SIDE = 1,
    BOS_ZQ_STATE_ROCK_THROW = 2,
    BOS_ZQ_STATE_SLAM = 3,
    BOS_ZQ_STATE_BEAM = 4,
    BOS_ZQ_STATE_SWEEP_BEAM = 5,
    BOS_ZQ_STATE_SHIFT_PILLARS = 6,
    BOS_ZQ_STATE_CARD_BROKEN = 7,
    BOS_ZQ_STATE_UNUSED = 8,
    BOS_ZQ_STATE_DEFEATED = 9,
    BOS_ZQ_STATE_EVENT_IDLE = 10,
    BOS_ZQ_STATE_GIMMICK = 11,
};
enum ZqFlag : s16 {
    ZQ_FLAG_HURT = 1,
    ZQ_FLAG_DEFEAT_DONE = 2,
    ZQ_FLAG_GIMMICK_PENDING = 4,
    ZQ_FLAG_IN_EVENT = 8,
    // Raised at the start of each giant update and cleared when a picture is loaded; if it is
    // still up at the end, the clipped map may have to be copied again.
    ZQ_FLAG_NEEDS_BG_CLIP = 16,
};
// With the lamp at half its hit points or more, the phases alternate between START and STAIRS.
// Below half they run START, FLAT, STAIRS and back to START.
enum BosZqPillarPhase : s16 {
    BOS_ZQ_PILLAR_PHASE_START = 0,
    BOS_ZQ_PILLAR_PHASE_STAIRS = 1,
    BOS_ZQ_PILLAR_PHASE_GIMMICK = 2,
    BOS_ZQ_PILLAR_PHASE_FLAT = 3,
};
enum BosZqPillarShape : s16 {
    BOS_ZQ_PILLAR_SHAPE_DESCENDING = 0,
    BOS_ZQ_PILLAR_SHAPE_VALLEY = 1,
    BOS_ZQ_PILLAR_SHAPE_LEFT_HIGH = 2,
    BOS_ZQ_PILLAR_SHAPE_PEAK = 3,
    BOS_ZQ_PILLAR_SHAPE_ASCENDING = 4,
    BOS_ZQ_PILLAR_SHAPE_LEFT_LOW = 5,
    BOS_ZQ_PILLAR_SHAPE_RIGHT_LOW = 6,
    BOS_ZQ_PILLAR_SHAPE_RIGHT_HIGH = 7,
    BOS_ZQ_PILLAR_SHAPE_FLAT = 8,
};
enum BosZqPillar : u8 { BOS_ZQ_PILLAR_LEFT = 0, BOS_ZQ_PILLAR_MIDDLE = 1, BOS_ZQ_PILLAR_RIGHT = 2 };
enum BosZqPillarDistance : u8 {
    BOS_ZQ_PILLAR_DISTANCE_NEAR = 0,
    BOS_ZQ_PILLAR_DISTANCE_MIDWAY = 1,
    BOS_ZQ_PILLAR_DISTANCE_FAR = 2
};
enum BosZqLampState : u8 {
    BOS_ZQ_LAMP_FLY_OUT = 0,
    BOS_ZQ_LAMP_HOVER_OUT = 1,
    BOS_ZQ_LAMP_FLY_BACK = 2,
    BOS_ZQ_LAMP_HOVER_BACK = 3,
    BOS_ZQ_LAMP_LOW_PATROL = 4,
    BOS_ZQ_LAMP_DEFEATED = 5,
};
// The order matters: the rock counts as live while its state is at most BOS_ZQ_ROCK_FLY, and only
// a live rock can be interrupted.
enum BosZqRockState : u8 {
    BOS_ZQ_ROCK_RISE = 0,
    BOS_ZQ_ROCK_THROW = 1,
    BOS_ZQ_ROCK_FLY = 2,
    BOS_ZQ_ROCK_EXPLODE = 3,
    BOS_ZQ_ROCK_OUT_OF_BOUNDS = 4,
    BOS_ZQ_ROCK_INTERRUPTED = 5,
};
enum BosZqRockHit : u8 { BOS_ZQ_ROCK_HIT_NONE = 0, BOS_ZQ_ROCK_HIT_PILLAR = 1, BOS_ZQ_ROCK_HIT_OUT_OF_BOUNDS = 2 };

#define BOS_ZQ_FRAME_COUNT 49
// The highest level in the pillar patterns. Its top is -(14 + 1) * 0x800 = -0x7800, which is 120
// pixels above the ground.
#define BOS_ZQ_MAX_LEVEL 14

struct ZqWork {
    BtlObj body;  // the giant; hits pass to the lamp
    BtlObj sub;   // the lamp: the boss's hit points
    s32 subX, subY, subZ;
    s32 bodyX, bodyY, bodyZ;
    u32 state;        // BosZqState
    u32 attackState;  // started on the card action
    u16 hitCount;
    s16 hurtTimer;
    // stateStep 0 means the state has not run its entry yet. Code that wants a state to start over
    // writes 0 here.
    s16 stateStep, stepTimer;
    s16 bgFrame, bgFrameTimer;
    s16 flags;  // ZqFlag
    s16 pillarPhase;
    s16 gimmickTimer;
    TaskPool tasks;
};

struct ZqMapWork {
    s16 paletteTimer, paletteFrame;
};

struct ZqShadowWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    GbaPtr<BtlObj> actor;
};

struct ZqLampWork {
    GbaPtr<ZqWork> zq;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<const u16> gfx;
    GbaPtr<ObjTiles> tiles2;
    GbaPtr<const u16> gfx2;
    GbaPtr<ObjPalette> palette, palette2;
    s16 tiles2Frame, tiles2Timer;
    s16 voiceInterval, voiceTimer;
    s32 vx;
    u8 onFlatGround;
    s16 moveSteps;
    u8 state;  // BosZqLampState
    s16 stateTimer;
    s32 targetX;
    u16 angle;
    TaskPool tasks;
};

struct ZqMajinWork {
    GbaPtr<ZqWork> zq;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette, palette2;
    GbaPtr<const u16> gfx;
    AnimState anim;
    u8 spriteVisible;
    s16 idleStep;
    s16 headY;  // head offset from the idle table
    // moveSteps counts down the frames left of an approach, while stepTimer counts up within the
    // current sub-step.
    s16 moveSteps, stepTimer;
    u8 step;
    u8 beamAngle;
    s16 beamLength;
    u32 beamScale;
    s32 x, y2, z;  // move targets
    s16 baseFrame;
    s16 leftLevel, middleLevel, rightLevel;
    u16 leftTarget, middleTarget, rightTarget;
    s8 extraClipRows;
    TaskPool tasks;
    GbaPtr<Task> task;  // the running rock
};

struct ZqRockWork {
    GbaPtr<ZqWork> zq;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    AnimState anim;
    s16 paletteFrame, paletteTimer;
    BtlObj body;
    s32 targetX, targetY, targetZ;
    s32 vx, vy, vz, accelZ;
    s16 animIndex;
    u8 visible;
    s16 riseSteps;
    // Counts the short wait before the release, then restarts from 0 to count frames of flight.
    s16 throwTimer;
    u8 state;  // BosZqRockState
    GbaPtr<ObjTiles> tiles2;
    GbaPtr<ObjPalette> palette2;
    GbaPtr<const u16> gfx2;
    s32 x2, y2, z2;
    u8 visible2;
    s16 gfx2Index;
    TaskPool tasks;
    u8 shadowVisible;
    u8 exploded;
};

struct ZqBorderlineWork {
    GbaPtr<ZqWork> zq;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anims[5];
    GbaPtr<const u16> frames[5];
    s32 x, y, z;
    s32 offsetX, offsetY, offsetZ;
    u8 wide;
};

extern const TaskDesc gTaskDescBosZqMap;
extern const TaskDesc gTaskDescBosZqLamp;
extern const TaskDesc gTaskDescBosZqShadow;
extern const TaskDesc gTaskDescBosZqMajin;
extern const TaskDesc gTaskDescBosZqRock;
extern const TaskDesc gTaskDescBosZqBorderline;

extern s16 gBosZqLeftPillarLevel, gBosZqMiddlePillarLevel, gBosZqRightPillarLevel;
extern s16 gBosZqPillarShape;
extern s16 gBosZqActorX, gBosZqActorY, gBosZqActorZ;
extern s8 gBosZqShakeActive;
extern s16 gBosZqShakeTimer, gBosZqShakeDuration, gBosZqShakeStep;
extern s32 gBosZqShakeOffset;

extern const s16 gBosZqMajinFrameDurations[BOS_ZQ_FRAME_COUNT];
extern const u8 gBosZqPillarPatterns[16][3];
extern const u16 gBosZqMajinBeamScales[27];

// The top of a pillar of `level` (8.8, negative above the ground).
constexpr s32 BosZqPillarTop(s32 level) { return -(level + 1) * 0x800; }
s16 BosZqClassifyPillars(s16 left, s16 middle, s16 right);
u8 BosZqGetGroundZ(s32* x, s32* y, s32* z, s32* groundZ);
void BosZqDrawPillars();
void BosZqStartShake(s16 duration);
s32 BosZqUpdateShake();
s32 BosZqLampChooseTargetX(ZqLampWork* lamp);
u8 BosZqGetActorPillar();
void BosZqSetPillarLevels(s16 left, s16 middle, s16 right);

// The giant's pieces a test reaches.
ZqMajinWork* BosZqMajinWork(ZqWork* w);
u8 BosZqMajinGetActorPillarDistance(ZqMajinWork* m);
void BosZqMajinChooseAttack(ZqMajinWork* m);
// Returns 1 only when the level already equals the target on entry, so the call that makes the
// last step still returns 0.
u8 BosZqStepPillarLevel(s16* level, s16 target, u8 actorPillar, u8 pillar);
u8 BosZqRockTestPillars(s32 x, s32 y, s32 z);
// The rows of the giant's picture cut off at body height z (8.8) with `extra` more.
s32 BosZqMajinClipRows(s32 z, s32 extra);
void BosZqMajinCopyBgMap(s32 frame, ZqMajinWork* m);
bool BosZqMajinSetBgFrame(s32 frame, u16 tileCount, ZqMajinWork* m);
// The giant's picture buffer (32 x 32 entries) and the pillar screen block.
const u16* BosZqMajinMapBuffer();
