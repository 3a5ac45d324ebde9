#pragma once
// Key state of the game: held, newly pressed and repeat masks, per-key hold
// and release counters, and chord readers; one record per link player too.
#include "gba/types.h"

struct KeyState {
    u16 held;
    u16 trg;
    u16 rep;
    u16 chordLatch;
    u8 on[10];   // frames held: 1..32, then 29..32 again
    u8 off[10];  // frames since release, saturating at 255
};
static_assert(sizeof(KeyState) == 28);

void UpdateKeyState();
void ResetKeyState();
u16 GetKeysHeld();
u16 GetKeysPressed();
u16 GetKeysRepeat();
u8 GetKeyHoldTime(u16 key);
u8 GetKeyReleaseTime(u16 key);
u16 ReadKeyChord(u16 key1, u16 key2);
u16 ReadDpadChord();

// The same operations on any record.
void KeyStateClear(KeyState* s);
void KeyStateUpdate(KeyState* s, u16 keys);
u16 KeyGetHeld(const KeyState* s);
u16 KeyGetPressed(const KeyState* s);
u16 KeyGetRepeat(const KeyState* s);
u8 KeyGetHoldFrames(const KeyState* s, u16 key);
u8 KeyGetOffFrames(const KeyState* s, u16 key);
u16 KeyReadChord(KeyState* s, u16 key1, u16 key2);
u16 KeyReadDpadChord(KeyState* s);

// The two link players' records, fed with the keys exchanged over the link.
void SioKeyInit();
void SioKeyFree();
void SioKeyStateUpdateA(u16 keys);
void SioKeyStateUpdateB(u16 keys);
u16 SioKeyGetHeldA();
u16 SioKeyGetHeldB();
u16 SioKeyGetPressedA();
u16 SioKeyGetPressedB();
u16 SioKeyGetRepeatA();
u16 SioKeyGetRepeatB();
u16 SioKeyReadChordA(u16 key1, u16 key2);
u16 SioKeyReadChordB(u16 key1, u16 key2);

// Song queries kept beside the link key records.
bool IsSongPlaying(u16 song);
void StopSong(u16 song);
