#pragma once
// The versus battle's lock-step input: each side's L and R timing read from
// the keys both units apply in the same frame, and the stage's song.
#include "gba/types.h"

#define VS_SIDES 2
#define VS_CHORD_R 0x100
#define VS_CHORD_L 0x200
#define VS_CHORD_LR 0x300
#define VS_HOLD_EVENT_FRAME 5
#define VS_HOLD_CYCLE_END 33  // the hold count runs 29-32 after its first 32 frames
#define VS_HOLD_CYCLE_START 29
#define VS_CHORD_RELEASE_FRAMES 2
#define VS_AUTO_SCROLL_FRAME 33

struct VsKeyCounters {
    u16 holdL[VS_SIDES], releaseL[VS_SIDES];
    u16 holdR[VS_SIDES], releaseR[VS_SIDES];
    u16 chordLatch[VS_SIDES];
    u16 reloadTimer[VS_SIDES];  // 5 while the side charges its reload, then counts down
};
extern VsKeyCounters gVsKeyCounters;

void VsKeyCountersReset();
// One side's L/R event this frame: 0, VS_CHORD_R, VS_CHORD_L or VS_CHORD_LR.
u16 ReadVsKeyChord(u16 held, u16 pressed, u32 side);
// The counter half of ReadVsKeyChord, without events; nothing in the game
// calls it apart from ReadVsKeyChord.
void UpdateVsKeyHoldTimes(u16 held, u32 side);
// The battle song of a stage (1-13); any other stage plays song 3.
u16 VsBattleSong(u32 stage);
void PlayVsBattleBgm();

// The mode's pieces (gModeVsbattle): both work records cleared for a versus
// battle, one side's card keys, the referee of one frame, and whether the
// local player lost (a double fall counts against the parent on both units).
void VsBtlWorkInit();
void HandleVsKeldanCardInput();
void HandleVsDorranCardInput();
void VsBattleUpdate();
// The card-play phase's end step: once neither actor is inside a card action,
// a sleight goes on with its next move or the play ends in IDLE. The phase
// step runs it on every frame no play started; nothing else calls it.
void VsEndCardPlay();
bool VsBattleLocalLost();

// The versus arena (the battle launcher's reset sets it too).
extern u16 gVsBattleHalfWidth;
extern u16 gVsBattleMinY;
extern u16 gVsBattleMaxY;
