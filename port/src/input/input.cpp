// Input mapping: keyboard and gamepad bindings of the settings to the platform
// key word, the dodge, stock and unstock actions, and the virtual pad.
#include "input/input.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "gba/io_reg.h"
#include "port/config.h"
#include "port/input.h"
#include "port/port.h"

// Turns keyboard and gamepad state into one key word, then into the game's own keys. Events keep
// the keyboard word current, while gamepads are polled each time PortInputKeys merges both
// sources. PortInputResolve takes such a word, folds the PC actions into GBA bits and opens short
// windows for dodge and unstock, which PortTakeDodge and PortTakeUnstock use up. The windows are
// counted in PortInputResolve calls, so its call rate sets their length.
static constexpr uint16_t sActionBits[PORT_ACTION_COUNT] = {
    A_BUTTON,  B_BUTTON,  L_BUTTON,   R_BUTTON,       START_BUTTON,   SELECT_BUTTON,    DPAD_UP,
    DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT, PORT_KEY_STOCK, PORT_KEY_DODGE, PORT_KEY_UNSTOCK,
};

// A script name stands for either a button (axis is -1) or a full push of an axis (button is -1),
// with sign giving the direction.
struct PadName {
    const char* name;
    int button;
    int axis;
    int sign;
};
static constexpr PadName kNames[16] = {
    {"SOUTH", 0, -1, 0},    {"EAST", 1, -1, 0},     {"WEST", 2, -1, 0},   {"NORTH", 3, -1, 0},
    {"START", 6, -1, 0},    {"BACK", 4, -1, 0},     {"LB", 9, -1, 0},     {"RB", 10, -1, 0},
    {"UP", 11, -1, 0},      {"DOWN", 12, -1, 0},    {"LEFT", 13, -1, 0},  {"RIGHT", 14, -1, 0},
    {"RS_LEFT", -1, 2, -1}, {"RS_RIGHT", -1, 2, 1}, {"RS_UP", -1, 3, -1}, {"RS_DOWN", -1, 3, 1},
};

#define PAD_BUTTONS 26
#define PAD_AXES 6

// Held keys are latched here between events, because SDL reports only changes.
static uint16_t sKeyboard;
static int sSuppress;
// Held tracks the previous call so that a new press can be told from a hold; pending counts the
// PortInputResolve calls for which a press can still be taken.
static int sDodgeHeld, sDodgePending;
static int sUnstockHeld, sUnstockPending;
static SDL_Joystick* sVirtualPad;

void PortInputReset() {
    sKeyboard = 0;
    sSuppress = 0;
    sDodgeHeld = sDodgePending = 0;
    sUnstockHeld = sUnstockPending = 0;
}

void PortInputInit() {
    SDL_GameControllerEventState(SDL_ENABLE);
    // Without the variable sVirtualPad stays null, and PortInputKeys then skips the script
    // altogether.
    if (!getenv("TAVRO_VPAD")) return;
    SDL_VirtualJoystickDesc desc;
    memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = PAD_AXES;
    desc.nbuttons = PAD_BUTTONS;
    desc.name = "TAVRO virtual pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) sVirtualPad = SDL_JoystickOpen(index);
    PortLog("vpad: %s", sVirtualPad ? "attached" : SDL_GetError());
}

void PortInputHandleEvent(const SDL_Event* e) {
    switch (e->type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e->key.repeat) break;
            // The search goes on after a match, so one key bound to several actions drives them
            // all.
            for (int i = 0; i < PORT_ACTION_COUNT; i++) {
                for (int k = 0; k < 2; k++) {
                    int code = gPortConfig.keys[i][k];
                    if (code == 0 || code != e->key.keysym.sym) continue;
                    if (e->type == SDL_KEYDOWN)
                        sKeyboard |= sActionBits[i];
                    else
                        sKeyboard &= uint16_t(~sActionBits[i]);
                }
            }
            break;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus never arrive, so held keys
            // would otherwise stick.
            if (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST) sKeyboard = 0;
            break;
        // Here `which` is a device index; in the removal event it is an instance id, hence the
        // different lookup.
        case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(e->cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // An unplugged pad's buttons stop counting at once.
            if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e->cdevice.which)) SDL_GameControllerClose(c);
            break;
        default: break;
    }
}

uint16_t PortInputPadBits(const PortPadState& pad) {
    uint16_t keys = 0;
    for (int i = 0; i < PORT_ACTION_COUNT; i++) {
        int button = gPortConfig.pad[i];
        // A button outside 0 to 31 counts as unbound, which also keeps the shift within the 32-bit
        // mask.
        if (button < 0 || button >= 32 || !(pad.buttons & (1u << button))) continue;
        uint16_t bit = sActionBits[i];
        if (bit == PORT_KEY_DODGE && !gPortConfig.dodgeButton) bit = B_BUTTON;
        if (bit == PORT_KEY_STOCK && !gPortConfig.stockButton) bit = A_BUTTON;
        keys |= bit;
    }
    const int16_t* a = pad.axes;
    // Fixed axis mappings add to the bound buttons. Axes reach about 32767, so triggers count from
    // roughly half way, the left stick from over a third and the right stick only from nearly
    // three quarters. Negative y is up.
    if (a[4] > 16000) keys |= L_BUTTON;
    if (a[5] > 16000) keys |= R_BUTTON;
    if (a[0] < -12000) keys |= DPAD_LEFT;
    if (a[0] > 12000) keys |= DPAD_RIGHT;
    if (a[1] < -12000) keys |= DPAD_UP;
    if (a[1] > 12000) keys |= DPAD_DOWN;
    if (a[2] < -24000) keys |= L_BUTTON;
    if (a[2] > 24000) keys |= R_BUTTON;
    if (a[3] < -24000) keys |= L_BUTTON | R_BUTTON;
    if (a[3] > 24000) keys |= PORT_KEY_UNSTOCK;
    return keys;
}

// Entries are separated by commas and both frame bounds are inclusive. With
// "10-20:SOUTH,15-15:RS_LEFT", frame 15 gives buttons = 1 and axes[2] = -32767, while frame 16
// gives only the button. An unknown name presses nothing.
PortPadState PortInputVirtualPad(const char* script, unsigned frame) {
    PortPadState pad = {};
    const char* p = script;
    while (p && *p) {
        unsigned first, last;
        char name[16];
        int used = 0;
        // %n is not counted in the result, so a whole entry yields 3. A malformed entry ends
        // parsing but keeps what earlier ones set.
        if (sscanf(p, "%u-%u:%15[A-Z_]%n", &first, &last, name, &used) != 3) break;
        if (first <= frame && frame <= last) {
            for (const PadName& n : kNames) {
                if (strcmp(n.name, name) != 0) continue;
                if (n.button >= 0)
                    pad.buttons |= 1u << n.button;
                else
                    pad.axes[n.axis] = int16_t(n.sign * 32767);
            }
        }
        p += used;
        if (*p != ',') break;
        p++;
    }
    return pad;
}

static PortPadState ReadController(SDL_GameController* c) {
    PortPadState pad = {};
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; b++) {
        if (SDL_GameControllerGetButton(c, SDL_GameControllerButton(b))) pad.buttons |= 1u << b;
    }
    for (int a = 0; a < PAD_AXES; a++) pad.axes[a] = SDL_GameControllerGetAxis(c, SDL_GameControllerAxis(a));
    return pad;
}

uint16_t PortInputKeys() {
    uint16_t keys = sKeyboard;
    if (sVirtualPad) {
        PortPadState v = PortInputVirtualPad(getenv("TAVRO_VPAD"), PortFrameCount());
        for (int b = 0; b < PAD_BUTTONS; b++) SDL_JoystickSetVirtualButton(sVirtualPad, b, (v.buttons >> b) & 1);
        for (int a = 0; a < PAD_AXES; a++) SDL_JoystickSetVirtualAxis(sVirtualPad, a, v.axes[a]);
        // Makes the state just set visible to the polling below, which reads the virtual pad like
        // a real one.
        SDL_JoystickUpdate();
    }
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; i++) {
        if (!SDL_IsGameController(i)) continue;
        // Looks for an already open controller first, since each further open would add a
        // reference.
        SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (!c) c = SDL_GameControllerOpen(i);
        if (!c) continue;
        keys |= PortInputPadBits(ReadController(c));
    }
    // Opposite directions cancel after merging, so left on the keyboard and right on a pad give
    // neither.
    if ((keys & (DPAD_LEFT | DPAD_RIGHT)) == (DPAD_LEFT | DPAD_RIGHT)) keys &= ~(DPAD_LEFT | DPAD_RIGHT);
    if ((keys & (DPAD_UP | DPAD_DOWN)) == (DPAD_UP | DPAD_DOWN)) keys &= ~(DPAD_UP | DPAD_DOWN);
    if (sSuppress) {
        if (keys == 0) sSuppress = 0;
        return 0;
    }
    return keys;
}

void PortInputSuppressUntilRelease() { sSuppress = 1; }

// A new dodge press sets the window to 6 and later calls count it down, so it can be taken after
// the pressing call or the next five. Holding the button does not renew it.
uint16_t PortInputResolve(uint16_t keys) {
    int d = gPortConfig.dodgeButton && (keys & PORT_KEY_DODGE);
    if (d && !sDodgeHeld)
        sDodgePending = 6;
    else if (sDodgePending > 0)
        sDodgePending--;
    sDodgeHeld = d;

    if (gPortConfig.stockButton && (keys & PORT_KEY_STOCK)) keys |= L_BUTTON | R_BUTTON;

    bool armed = false;
    if (gPortConfig.unstockButton && (keys & PORT_KEY_UNSTOCK)) {
        // Fires on the 30th held call in a row; the equality test makes one hold fire once.
        // `armed` spares the new window this call's countdown, giving it the full six calls.
        if (++sUnstockHeld == 30) {
            sUnstockPending = 6;
            armed = true;
        }
    } else {
        sUnstockHeld = 0;
    }
    if (!armed && sUnstockPending > 0) sUnstockPending--;
    return keys & KEYS_MASK;
}

// Clears the window so that one press gives one dodge. A held direction beats the facing, and left
// is tested first.
int PortTakeDodge(int held, int facingLeft) {
    if (sDodgePending <= 0) return 0;
    sDodgePending = 0;
    if (held & DPAD_LEFT) return DPAD_LEFT;
    if (held & DPAD_RIGHT) return DPAD_RIGHT;
    return facingLeft ? DPAD_LEFT : DPAD_RIGHT;
}

int PortTakeUnstock() {
    if (sUnstockPending <= 0) return 0;
    sUnstockPending = 0;
    return 1;
}
