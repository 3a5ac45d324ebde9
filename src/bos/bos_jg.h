#pragma once
// The jointed boss: a container record shared by four part tasks (body, legs,
// arms with their clubs, and the arena's table). The body reads the hits and
// picks the actions; the arms run the attacks and say when they are done.
#include <cstddef>

#include "anim.h"
#include "btl/btl_collider.h"
#include "btl/btl_obj.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

enum JgFlag : u16 {
    JG_FLAG_HURT = 1,
    JG_FLAG_ATTACK_DONE = 2,
    JG_FLAG_HURT_NO_RECOIL = 4,
    JG_FLAG_IN_EVENT = 8,
    JG_FLAG_TABLE_JUST_RAISED = 16,
    JG_FLAG_FACING_LEFT = 32,
    JG_FLAG_SWITCHING_SIDES = 64,
    JG_FLAG_GIMMICK_DROP_ROLLED = 128,
};

enum BosJgState : s32 {
    BOS_JG_STATE_IDLE = 0,
    BOS_JG_STATE_FIRE = 1,
    BOS_JG_STATE_SLAM_TABLE = 2,
    BOS_JG_STATE_SLAM_GROUND = 3,
    BOS_JG_STATE_WALK_LEFT = 4,
    BOS_JG_STATE_WALK_LEFT_SETTLE = 5,
    BOS_JG_STATE_WALK_RIGHT = 6,
    BOS_JG_STATE_WALK_RIGHT_SETTLE = 7,
    BOS_JG_STATE_RESUME_WALK = 8,
    BOS_JG_STATE_SPIN = 9,
    BOS_JG_STATE_FIRE_TWICE = 10,
    BOS_JG_STATE_SLAM_GROUND_SLOW = 11,
    BOS_JG_STATE_RECOIL = 12,
    BOS_JG_STATE_DEFEATED = 13,
    BOS_JG_STATE_CARD_BROKEN = 14,
    BOS_JG_STATE_EVENT_IDLE = 15,
    BOS_JG_STATE_NONE = 16,  // only as resumeState
};

enum BosJgTableState : s8 { BOS_JG_TABLE_STATE_DOWN = 0, BOS_JG_TABLE_STATE_MOVING = 1, BOS_JG_TABLE_STATE_UP = 2 };
enum BosJgTblState : u32 {
    BOS_JG_TBL_STATE_DOWN = 0,
    BOS_JG_TBL_STATE_UP = 1,
    BOS_JG_TBL_STATE_RISING = 2,
    BOS_JG_TBL_STATE_SINKING = 3,
};

struct JgWork;

struct JgArmSrc {
    s32 x, y, z;     // shoulder of arm 1
    s32 x2, y2, z2;  // shoulder of arm 0
    GbaPtr<JgWork> jg;
};

struct JgWork {
    u16 x, y, z;  // start position, px
    s32 baseX, baseY, baseZ;
    s32 x2, y2, z2;  // body anchor
    s32 vx, vy;
    u16 flags;  // JgFlag
    u32 state;  // BosJgState
    s16 hitCount;
    s16 hurtTimer;
    s16 step, stepTimer;
    s16 stateTimer;
    s8 tableState;  // BosJgTableState
    u8 reserved;
    s32 resumeState;
    u16 tileIndex, tileCount;
    u16 paletteIndex;
    JgArmSrc arm;
    u32 tracedState;  // the state last written to the trace
};

// A sprite of a part: only x, y, z of its BtlObj are used, except the hit object's.
struct JgSprite {
    BtlObj obj;
    u32 reserved;
    GbaPtr<const u16> gfx;
    u8 angle;
};

struct JgBodyWork {
    GbaPtr<JgWork> jg;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette, palette2;
    JgSprite body, body2, body3, body4;
    s16 angleStep, angleTimer;
    s16 hp, prevHp;
    u32 reserved[2];
};

struct JgFootWork {
    u32 reserved[2];
    u8 footFrame, footFrame2;
    GbaPtr<ObjTiles> tiles, tiles2, tiles3;
    GbaPtr<ObjPalette> palette, palette2;
    JgSprite body, body2, body3, body4;
    GbaPtr<JgWork> jg;
    s32 reserved2;
    u8 walking;  // the upper legs show the walking picture
};

struct JgTblWork {
    GbaPtr<JgWork> jg;
    Collider collider;
    u16 height;
    u8 reserved;
    u8 frame;
    u8 raisePending;
    u32 state;  // BosJgTblState
};

struct JgArmJoint {
    s32 curX, curY;  // drawn, relative to the shoulder (y adds to its z)
    u8 angle;
    s32 x, y;  // chain position this frame
    u16 targetAngle;
    AnimState anim;
    GbaPtr<const u16> gfx;
};

struct JgAnimFrame {
    s16 duration;
    u16 reserved;
    u32 targets[4];  // low byte of each
};
static_assert(sizeof(JgAnimFrame) == 20);

struct JgAnim {
    s16 timer, frame, frameCount;
    GbaPtr<const JgAnimFrame> frames;
};

struct JgArmPos {
    s32 x, y, z;
    u16 angle;
};

enum BosJgClbMoveMode : u32 {
    BOS_JG_CLB_MOVE_MODE_FOLLOW = 0,
    BOS_JG_CLB_MOVE_MODE_HOLD = 1,
    BOS_JG_CLB_MOVE_MODE_HOLD_LEFT = 2,
    BOS_JG_CLB_MOVE_MODE_HOLD_RIGHT_HIGH = 3,
    BOS_JG_CLB_MOVE_MODE_THROWN = 4,
};
enum BosJgClbSpinMode : u32 {
    BOS_JG_CLB_SPIN_MODE_TWIRL = 0,
    BOS_JG_CLB_SPIN_MODE_ALIGN = 1,
    BOS_JG_CLB_SPIN_MODE_LOCKED = 2,
};
enum BosJgClbHoldMode : u32 {
    BOS_JG_CLB_HOLD_ARM1_FACING_LEFT = 0,
    BOS_JG_CLB_HOLD_ARM0_FACING_LEFT = 1,
    BOS_JG_CLB_HOLD_ARM1_FACING_RIGHT = 2,
    BOS_JG_CLB_HOLD_ARM0_FACING_RIGHT = 3,
};

struct JgClbArg {
    u32 moveMode;  // BosJgClbMoveMode
    u32 spinMode;  // BosJgClbSpinMode
    GbaPtr<JgArmPos> src;
    s32 vz;
    GbaPtr<ObjTiles> tiles;  // club head, shared by both clubs
    GbaPtr<const u16> gfx;
};

struct JgClbWork {
    GbaPtr<JgClbArg> arg;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    u16 angle;
    s32 x, y, z;
};

struct JgArmWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette, palette2;
    GbaPtr<JgArmSrc> src;
    JgArmJoint arms[2][4];  // arm 0, then arm 1
    u16 timer;              // arm 1's updates in the state
    u16 timer2;             // arm 0's
    TaskPool tasks;
    JgClbArg clb;                  // club 1, held by arm 1
    JgClbArg clb2;                 // club 2, held by arm 0
    JgArmPos tips[2];              // tip of arm 1, tip of arm 0
    JgAnim jointAnim, jointAnim2;  // arm 1's, arm 0's
    u8 clbSwapped;
    u32 prevState;
    GbaPtr<ObjTiles> tiles2;
    AnimState anim;
    u8 paletteStep;
};

extern const TaskDesc gTaskDescBosJgBody;
extern const TaskDesc gTaskDescBosJgFoot;
extern const TaskDesc gTaskDescBosJgArm;
extern const TaskDesc gTaskDescBosJgTbl;
extern const TaskDesc sTaskDescBosJgClb;

extern BtlObj gBosJgBodyObjCopy;
extern s16 gBosJgActorY, gBosJgActorZ, gBosJgActorOriginZ, gBosJgBossY;

void BosJgSetArmPositions(JgWork* w);
void BosJgDestroyParts();
s32 GetAbsoluteDifference(s32 a, s32 b);
// The card value for the hit object's hit points (1-8).
u8 BosJgBodyRollBossCard(const JgBodyWork* body);
void BosJgBodyChooseAction(JgBodyWork* body);

// Arms.
void BosJgArmUpdateJoints(JgArmJoint* joints, u8 shift);
void BosJgArmComputeJointPositions(JgArmJoint* joints);
void BosJgArmSetTargetAngles(JgArmJoint* joints, const u32* angles);
void BosJgArmStartJointAnim(JgAnim* anim, const JgAnimFrame* frames, s16 frameCount, JgArmJoint* joints);
void BosJgArmStepJointAnim(JgArmJoint* joints, JgAnim* anim);
// The segment length after a joint for its sprite animation's frame (clamped).
s32 BosJgArmSegmentLength(const JgArmJoint* joint);
Task* CreateBosJgClbTask(TaskPool* pool, JgClbArg* arg, JgArmPos* tip);
void BosJgClbThrow(JgClbArg* arg, JgArmPos* tip, s32 vz);
void BosJgClbHoldSpinning(JgClbArg* arg, JgArmPos* tip);
void BosJgClbHold(JgClbArg* arg, JgArmPos* tip, u32 holdMode);

// The running parts' work blocks, or none (viewers and tests).
JgBodyWork* BosJgGetBody();
JgArmWork* BosJgGetArm();
JgTblWork* BosJgGetTbl();
