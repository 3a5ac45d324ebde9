#pragma once
// The picture-book world's persistent record, kept across visits and saved
// whole, and the position record every actor of the world uses.
#include <cstddef>

#include "gba/types.h"

// 8.8 fixed point on the map plane; z is height, negative above the ground.
struct BrmPos {
    s32 x;
    s32 y;
    s32 z;
    s32 ground;
};
static_assert(sizeof(BrmPos) == 16);

struct BrmState {
    BrmPos pos;            // Bramble's, written when his task ends
    BrmPos pos2;           // the player's, written when his task ends
    s32 brambleAction;     // Bramble's action when his task ended
    u32 flags;             // BRM_FLAG_* bits
    u16 eventsDone;        // bit n: friend event n played
    u8 reserved[2];        // never written here; copied through unchanged
    u32 droppedPrizes[4];  // one bit per prize source
    u16 gauge;             // Bramble's energy, 0-3
    u16 gaugeTimer;        // walking frames before the gauge drops a step
    u16 wheelX;            // the wagon wheel's resting place, whole pixels
    u16 wheelY;
};
static_assert(sizeof(BrmState) == 68);
static_assert(offsetof(BrmState, pos2) == 16);
static_assert(offsetof(BrmState, brambleAction) == 32);
static_assert(offsetof(BrmState, flags) == 36);
static_assert(offsetof(BrmState, eventsDone) == 40);
static_assert(offsetof(BrmState, reserved) == 42);
static_assert(offsetof(BrmState, droppedPrizes) == 44);
static_assert(offsetof(BrmState, gauge) == 60);
static_assert(offsetof(BrmState, gaugeTimer) == 62);
static_assert(offsetof(BrmState, wheelX) == 64);
static_assert(offsetof(BrmState, wheelY) == 66);

enum BrmFlag : u32 {
    BRM_FLAG_LEFT_EARLY = 0,     // left by the lower exit with Bramble, friends unfinished
    BRM_FLAG_LEFT_FINISHED = 1,  // the same after all six friend events
    BRM_FLAG_LOGO_SHOWN = 2,
    BRM_FLAG_LOWER_EXIT = 3,  // the last exit was the lower one with Bramble in view
};

enum BrmEventId : u32 {
    BRM_EVENT_NUBBIN = 0,
    BRM_EVENT_BOUNDER = 1,
    BRM_EVENT_GRIZZLE = 2,
    BRM_EVENT_STRIX = 3,
    BRM_EVENT_BURROW = 4,
    BRM_EVENT_KIP = 5,
    BRM_EVENT_WAGON = 6,  // the wagon has sunk; not a friend event
    BRM_FRIEND_EVENT_COUNT = 6,
};

#define BRM_PRIZE_COUNT 128
#define BRM_ACTION_IDLE 0
#define BRM_GAUGE_FULL 3
#define BRM_GAUGE_TIMER_FULL 1851

extern BrmState gBrmState;
// Bramble's live gauge, loaded from the record by his task and written back
// when it ends.
extern u16 gBrambleGauge;
extern u16 gBrambleGaugeTimer;

void InitBrmState();
void ResetBrmProgress();
void GetBrmState(u8* out);
void SetBrmState(const u8* in);
void GetBrmStatePos2(BrmPos* pos);
void SetBrmStatePos2(const BrmPos* pos);
void GetBrmStateBramble(BrmPos* pos, s32* action);
void SetBrmStateBramble(const BrmPos* pos, s32 action);
void GetBrmStateGauge(u16* gauge, u16* timer);
void SetBrmStateGauge(u16 gauge, u16 timer);
void GetBrmStateWheelPos(u16* x, u16* y);
void SetBrmStateWheelPos(u16 x, u16 y);
bool IsBrmEventDone(u32 id);
void SetBrmEventDone(u32 id);
bool AreAllBrmEventsDone();
bool IsBrmFlagSet(u32 n);
void SetBrmFlag(u32 n);
void ClearBrmFlag(u32 n);
bool IsBrmPrizeDropped(u32 id);
void SetBrmPrizeDropped(u32 id);
void ClearBrmPrizesDropped();
bool IsBrmAltImageActive();
void SetBrmStartPositions();
void SetBrmReentryPositions();
