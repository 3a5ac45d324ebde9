#pragma once
// Keyboard and gamepads mapped to the platform key word (GBA key bits, 1 =
// held, plus the PC actions of port/input.h).
#include <SDL.h>

#include <cstdint>

void PortInputInit();
// Offers one window event to the input mapping.
void PortInputHandleEvent(const SDL_Event* e);
// The host key word of this frame: keyboard, gamepads and the virtual pad.
uint16_t PortInputKeys();
// The ten GBA bits for KEYINPUT after the PC actions are applied.
uint16_t PortInputResolve(uint16_t keys);
// Reports no keys until everything is released.
void PortInputSuppressUntilRelease();

// One gamepad's state: buttons by standard number and the six axes
// (left x, left y, right x, right y, left trigger, right trigger).
struct PortPadState {
    uint32_t buttons;
    int16_t axes[6];
};
// The key bits one gamepad gives under the current settings.
uint16_t PortInputPadBits(const PortPadState& pad);
// The virtual pad's state at a frame under a "TAVRO_VPAD" script.
PortPadState PortInputVirtualPad(const char* script, unsigned frame);
// Clears the mapping's state (tests).
void PortInputReset();
