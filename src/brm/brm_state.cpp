// The picture-book world's persistent record. Ids beyond a bit field's width
// are ignored: the fields are fixed in the save file.
#include "brm/brm_state.h"

#include <cstring>

#include "brm/brm_mode.h"
#include "port/port.h"
#include "save_slices.h"

// Holds the world's one record, gBrmState, and the accessors through which it is read and changed.
// Positions, gauge and wheel place are copied out and in whole, while events, flags and dropped
// prizes are single bits reached by number, a number out of range reading as unset. The live gauge
// pair stands apart from the record: loading a record with SetBrmState leaves it alone, so it has
// to be brought over separately, while a progress reset writes both.
static_assert(sizeof(BrmState) == BRM_STATE_SIZE);

BrmState gBrmState;
u16 gBrambleGauge;
u16 gBrambleGaugeTimer;

#define PX(v) ((v) << 8)

// Flags, positions and the wheel's place survive this; InitBrmState clears the flags as well, but
// leaves the positions to SetBrmStartPositions.
void ResetBrmProgress() {
    ClearBrmPrizesDropped();
    gBrmState.eventsDone = 0;
    gBrmState.gauge = BRM_GAUGE_FULL;
    gBrmState.gaugeTimer = BRM_GAUGE_TIMER_FULL;
    gBrambleGauge = BRM_GAUGE_FULL;
    gBrambleGaugeTimer = BRM_GAUGE_TIMER_FULL;
}

void InitBrmState() {
    gBrmState.flags = 0;
    ResetBrmProgress();
}

// Little-endian host: the record's bytes are its stored form.
void GetBrmState(u8* out) { memcpy(out, &gBrmState, sizeof gBrmState); }
void SetBrmState(const u8* in) { memcpy(&gBrmState, in, sizeof gBrmState); }

void GetBrmStatePos2(BrmPos* pos) { *pos = gBrmState.pos2; }
void SetBrmStatePos2(const BrmPos* pos) { gBrmState.pos2 = *pos; }

void GetBrmStateBramble(BrmPos* pos, s32* action) {
    *pos = gBrmState.pos;
    *action = gBrmState.brambleAction;
}

void SetBrmStateBramble(const BrmPos* pos, s32 action) {
    gBrmState.pos = *pos;
    gBrmState.brambleAction = action;
}

void GetBrmStateGauge(u16* gauge, u16* timer) {
    *gauge = gBrmState.gauge;
    *timer = gBrmState.gaugeTimer;
}

void SetBrmStateGauge(u16 gauge, u16 timer) {
    gBrmState.gauge = gauge;
    gBrmState.gaugeTimer = timer;
}

void GetBrmStateWheelPos(u16* x, u16* y) {
    *x = gBrmState.wheelX;
    *y = gBrmState.wheelY;
}

void SetBrmStateWheelPos(u16 x, u16 y) {
    gBrmState.wheelX = x;
    gBrmState.wheelY = y;
}

bool IsBrmEventDone(u32 id) { return id < 16 && (gBrmState.eventsDone >> id & 1); }
void SetBrmEventDone(u32 id) {
    if (id >= 16) return;
    gBrmState.eventsDone |= u16(1u << id);
    if (BrmTraceOn()) PortLog("trace: bramble event bit %u", unsigned(id));
}

bool AreAllBrmEventsDone() {
    // (1 << 6) - 1 is 63, bits 0 to 5, so the sunken wagon in bit 6 neither counts nor gets in the
    // way.
    const u16 friends = (1u << BRM_FRIEND_EVENT_COUNT) - 1;
    return (gBrmState.eventsDone & friends) == friends;
}

bool IsBrmFlagSet(u32 n) { return n < 32 && (gBrmState.flags >> n & 1); }
void SetBrmFlag(u32 n) {
    if (n < 32) gBrmState.flags |= 1u << n;
}
void ClearBrmFlag(u32 n) {
    if (n < 32) gBrmState.flags &= ~(1u << n);
}

bool IsBrmPrizeDropped(u32 id) { return id < BRM_PRIZE_COUNT && (gBrmState.droppedPrizes[id >> 5] >> (id & 31) & 1); }

void SetBrmPrizeDropped(u32 id) {
    // Id 70 is bit 6 of word 2: 70 >> 5 is 2 and 70 & 31 is 6.
    if (id < BRM_PRIZE_COUNT) gBrmState.droppedPrizes[id >> 5] |= 1u << (id & 31);
}

void ClearBrmPrizesDropped() { memset(gBrmState.droppedPrizes, 0, sizeof gBrmState.droppedPrizes); }

bool IsBrmAltImageActive() {
    if (IsBrmFlagSet(BRM_FLAG_LEFT_FINISHED)) return true;
    u32 done = 0;
    for (u32 id = 0; id < BRM_FRIEND_EVENT_COUNT; id++) done += IsBrmEventDone(id);
    // Five of the six friends are enough, one fewer than AreAllBrmEventsDone asks for.
    return done >= 5;
}

static void PlaceAt(BrmPos* pos, s32 x, s32 y) { *pos = {PX(x), PX(y), 0, 0}; }

void SetBrmStartPositions() {
    PlaceAt(&gBrmState.pos2, 304, 232);
    PlaceAt(&gBrmState.pos, 272, 248);
    gBrmState.brambleAction = BRM_ACTION_IDLE;
}

void SetBrmReentryPositions() {
    PlaceAt(&gBrmState.pos2, 2900, 1502);
    // Without the flag Bramble keeps the place and action already in the record.
    if (IsBrmFlagSet(BRM_FLAG_LOWER_EXIT)) {
        PlaceAt(&gBrmState.pos, 2868, 1518);
        gBrmState.brambleAction = BRM_ACTION_IDLE;
    }
}
