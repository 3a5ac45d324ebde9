// Held and newly pressed keys (see keys.h).
#include "keys.h"

#include "gba/io_reg.h"

// Turns the active-low key register into a mask of held keys and a mask of those that went down
// since the previous update.
static u16 sKeysHeld;
static u16 sKeysPressed;

void UpdateKeyState() {
    u16 held = u16(REG_KEYINPUT ^ KEYS_MASK) & KEYS_MASK;
    sKeysPressed = held & u16(~sKeysHeld);
    sKeysHeld = held;
}

void ResetKeyState() {
    sKeysHeld = 0;
    sKeysPressed = 0;
}

u16 GetKeysHeld() { return sKeysHeld; }
u16 GetKeysPressed() { return sKeysPressed; }
void SioKeyInit() {}
