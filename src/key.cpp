// Keys: one update per frame from KEYINPUT, repeat pulses and chords.
#include "key.h"

#include "gba/io_reg.h"

// Counter slot of each key bit (Left, Right, Up, Down, A, B, L, R, Start, Select).
static constexpr u16 kKeyBits[10] = {DPAD_LEFT, DPAD_RIGHT, DPAD_UP,  DPAD_DOWN,    A_BUTTON,
                                     B_BUTTON,  L_BUTTON,   R_BUTTON, START_BUTTON, SELECT_BUTTON};

// The local player's record, behind all the functions that take no KeyState.
static KeyState sKeys;

// The slot of a single key bit, or -1 when key is not exactly one key.
static int KeySlot(u16 key) {
    for (int i = 0; i < 10; i++)
        if (kKeyBits[i] == key) return i;
    return -1;
}

void KeyStateClear(KeyState* s) {
    s->held = s->trg = s->rep = s->chordLatch = 0;
    for (int i = 0; i < 10; i++) {
        s->on[i] = 0;
        // 255 stands for long released, so no key looks freshly let go after a clear.
        s->off[i] = 255;
    }
}

void KeyStateUpdate(KeyState* s, u16 keys) {
    u16 held = keys & KEYS_MASK;
    // Needs the previous frame's held mask, so it comes before held is replaced.
    s->trg = held & ~s->held;
    s->held = held;
    u16 rep = 0;
    for (int i = 0; i < 10; i++) {
        if (held & kKeyBits[i]) {
            s->off[i] = 0;
            // Going back to 29 gives a repeat on frames 1, 32, 36, 40 and so on, every fourth
            // frame.
            if (++s->on[i] == 33) s->on[i] = 29;
        } else {
            s->on[i] = 0;
            // Stops at 255; wrapping round would pass 1 and 2 again and look like a new release.
            if (s->off[i] != 255) s->off[i]++;
        }
        if (s->on[i] == 1 || s->on[i] == 32) rep |= kKeyBits[i];
    }
    s->rep = rep;
}

u16 KeyGetHeld(const KeyState* s) { return s->held; }
u16 KeyGetPressed(const KeyState* s) { return s->trg; }
u16 KeyGetRepeat(const KeyState* s) { return s->rep; }

u8 KeyGetHoldFrames(const KeyState* s, u16 key) {
    int i = KeySlot(key);
    return i < 0 ? 0 : s->on[i];
}

u8 KeyGetOffFrames(const KeyState* s, u16 key) {
    int i = KeySlot(key);
    // 0 also means the key is down, so a mask of several keys reads like a held key.
    return i < 0 ? 0 : s->off[i];
}

// A key that is not exactly one key bit counts as latched: it never reports alone.
u16 KeyReadChord(KeyState* s, u16 key1, u16 key2) {
    int i1 = KeySlot(key1), i2 = KeySlot(key2);
    // The latch is dropped one frame after the release frame, on which a short tap is still
    // reported. This needs one call per key update, or the count of 2 is missed.
    if (i1 >= 0 && s->off[i1] == 2) s->chordLatch &= ~key1;
    if (i2 >= 0 && s->off[i2] == 2) s->chordLatch &= ~key2;
    u16 result = 0;
    // With A down on frame 1 and B on frame 3, frame 3 returns both, and the latch then keeps A
    // from reporting alone on frame 5.
    if (((s->trg & key1) && (s->held & key2)) || ((s->trg & key2) && (s->held & key1))) {
        s->chordLatch |= key1 | key2;
        result = key1 | key2;
    }
    // A single key waits for its fifth held frame or its release, leaving time for the second key.
    if (i1 >= 0 && !(s->chordLatch & key1) && (s->on[i1] == 5 || s->off[i1] == 1)) {
        s->chordLatch |= key1;
        result = key1;
    }
    if (i2 >= 0 && !(s->chordLatch & key2) && (s->on[i2] == 5 || s->off[i2] == 1)) {
        s->chordLatch |= key2;
        result = key2;
    }
    return result;
}

// Same scheme as KeyReadChord over four directions, with a wait of 10 frames instead of 5. The
// directions share chordLatch with the other chords.
u16 KeyReadDpadChord(KeyState* s) {
    static constexpr u16 kDirs[4] = {DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT};
    static constexpr u16 kPairs[4][2] = {
        {DPAD_UP, DPAD_LEFT}, {DPAD_UP, DPAD_RIGHT}, {DPAD_DOWN, DPAD_LEFT}, {DPAD_DOWN, DPAD_RIGHT}};
    for (u16 d : kDirs)
        if (s->off[KeySlot(d)] == 2) s->chordLatch &= ~d;
    u16 result = 0;
    for (const auto& p : kPairs) {
        if (((s->trg & p[0]) && (s->held & p[1])) || ((s->trg & p[1]) && (s->held & p[0]))) {
            s->chordLatch |= p[0] | p[1];
            result = p[0] | p[1];
        }
    }
    for (u16 d : kDirs) {
        int i = KeySlot(d);
        if (!(s->chordLatch & d) && (s->off[i] == 1 || s->on[i] == 10)) {
            s->chordLatch |= d;
            result = d;
        }
    }
    return result;
}

// KEYINPUT has a 0 bit for a pressed key; the XOR turns that into 1.
void UpdateKeyState() { KeyStateUpdate(&sKeys, REG_KEYINPUT ^ KEYS_MASK); }
void ResetKeyState() { KeyStateClear(&sKeys); }
u16 GetKeysHeld() { return sKeys.held; }
u16 GetKeysPressed() { return sKeys.trg; }
u16 GetKeysRepeat() { return sKeys.rep; }
u8 GetKeyHoldTime(u16 key) { return KeyGetHoldFrames(&sKeys, key); }
u8 GetKeyReleaseTime(u16 key) { return KeyGetOffFrames(&sKeys, key); }
u16 ReadKeyChord(u16 key1, u16 key2) { return KeyReadChord(&sKeys, key1, key2); }
u16 ReadDpadChord() { return KeyReadDpadChord(&sKeys); }
