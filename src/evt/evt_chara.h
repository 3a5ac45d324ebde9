#pragma once
// Event characters: one task per character track. It owns the character's
// event object, steps through the track's keyframes as the event clock passes
// them, moves and draws the character, and for a boss chara creates a real
// boss actor inside a battle work record of its own.
#include <cstddef>

#include "btl/btl_obj.h"
#include "evt/evt_obj.h"
#include "taskpool.h"

#define EVENT_CHARA_POOL_SIZE 8
#define EVENT_CHARA_ANIM_BOSS_HIT 935    // the first battle body takes its pending hit
#define EVENT_CHARA_ANIM_LST_SIGNAL 939  // BosLstAdvanceEventStep
#define EVENT_CHARA_ANIM_PC_SIGNAL 943   // BosPcStartEventAnim

enum EventCharaMoveMode : u8 {
    EVENT_CHARA_MOVE_MODE_WALK = 1,
    EVENT_CHARA_MOVE_MODE_RUN = 2,
};

struct EventCharaWork {
    GbaPtr<const EventCharaKeyframe> keyframes;
    TaskPool tasks;  // the event object, its shadow and effects attached to it
    u32 arg;         // EventSeqArg
    EvtObj obj;
    BtlObj actor;  // the player body boss actors and the battle view use
    s32 animId;
    s32 hopVelocity, hopAccel, startX, startZ, baseZ;
    s32 speed;
    u32 keyframe;
    s32 steps;  // frames left in the current keyframe (glide counter)
    u8 waitTimer, effectLevel, effectTimer;
    u8 angle, lastAngle;
    u8 moveMode, lastMoveMode, jumpPhase;
    u8 bobPhase;
    u8 callbackActive;
    u8 usesBtlWork;
    u8 hasObj;
    u8 finished;
    u8 visible;
};
static_assert(offsetof(EventCharaWork, obj) == 28);
static_assert(offsetof(EventCharaWork, actor) == 72);

static inline u16 EventCharaEventId(const EventCharaWork* w) { return u16(w->arg); }
static inline u8 EventCharaChara(const EventCharaWork* w) { return u8(w->arg >> 16); }
static inline u8 EventCharaTrackIndex(const EventCharaWork* w) { return u8(w->arg >> 24); }

extern const TaskDesc sTaskDescEventChara;

void event_chara_0(void* work, const void* arg);
u8 event_chara_1(void* work, Task* task);
void event_chara_2(void* work);
void event_chara_3(void* work);
u8 AdvanceEventCharaKeyframe(EventCharaWork* work);
void UpdateEventCharaMotion(EventCharaWork* work);
void ApplyEventCharaDrawFlags(EventCharaWork* work);
void SetupEventCharaShadow(EventCharaWork* work);
void SetEventCharaEndAnim(EventCharaWork* work);

// The z offset floating adds to the drawn height this frame (0 when still).
s32 EventCharaBobOffset(const EventCharaWork* work);

// The boss tracks' set-up, by chara (95-101, 103, 104); null for other charas.
struct EventBossTrack {
    u8 chara;
    const TaskDesc* desc;
    u8 arg;     // EventBossArg
    u8 layers;  // EventBossLayers
    u8 view;    // EventBossView
    u8 storesBossTask;
    u8 hasArena;
    s16 arena[4];  // x min, x max, y min, y max
};
enum EventBossArg : u8 { BOSS_ARG_ZERO, BOSS_ARG_OBJ, BOSS_ARG_POOL, BOSS_ARG_ONE };
enum EventBossLayers : u8 {
    BOSS_LAYERS_UNCHANGED,
    BOSS_LAYERS_PC,
    BOSS_LAYERS_GRUBWELL,
    BOSS_LAYERS_LST,
    BOSS_LAYERS_ZQ
};
enum EventBossView : u8 {
    BOSS_VIEW_STANDARD,
    BOSS_VIEW_PC_CAMERA,
    BOSS_VIEW_JG,
    BOSS_VIEW_FADE,
    BOSS_VIEW_ZQ,
    BOSS_VIEW_GCS
};
const EventBossTrack* GetEventBossTrack(u32 chara);
