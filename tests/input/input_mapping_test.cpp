/*
 * Checks how keyboard, gamepad and scripted pad input become GBA key bits, and how the port-only
 * bits turn into timed actions. SDL events change the held keys that PortInputKeys reports, while
 * PortInputPadBits maps a pad state on its own. Each PortInputResolve call counts as one frame: it
 * strips the port-only bits and runs the timers behind PortTakeDodge and PortTakeUnstock. That
 * state lives between calls, so the number and order of calls matter.
 */
#include <gtest/gtest.h>

#include "gba/io_reg.h"
#include "input/input.h"
#include "port/config.h"
#include "port/input.h"

namespace {

// Tests write gPortConfig directly and input state outlives a call, so both are reset before each
// test; the config is reset again afterwards so that later tests do not inherit it.
struct InputTest : testing::Test {
    void SetUp() override {
        PortConfigReset();
        PortInputReset();
    }
    void TearDown() override { PortConfigReset(); }

    // The event is zeroed and only the key symbol is set, so a binding has to match by symbol, not
    // by scancode.
    static void Key(SDL_EventType type, int sym, int repeat = 0) {
        SDL_Event e = {};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = uint8_t(repeat);
        PortInputHandleEvent(&e);
    }
};

TEST_F(InputTest, KeyboardBindingsAndRepeat) {
    Key(SDL_KEYDOWN, 'x');          // a
    Key(SDL_KEYDOWN, SDLK_RSHIFT);  // select, second binding
    EXPECT_EQ(PortInputKeys(), A_BUTTON | SELECT_BUTTON);
    Key(SDL_KEYUP, 'x', 1);  // a repeat changes nothing
    EXPECT_EQ(PortInputKeys(), A_BUTTON | SELECT_BUTTON);
    Key(SDL_KEYUP, 'x');
    EXPECT_EQ(PortInputKeys(), SELECT_BUTTON);
    // Right shift is still down and gets no key-up here; losing the focus must release it.
    SDL_Event focus = {};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    PortInputHandleEvent(&focus);
    EXPECT_EQ(PortInputKeys(), 0);
}

TEST_F(InputTest, OppositeDirectionsCancel) {
    Key(SDL_KEYDOWN, SDLK_LEFT);
    Key(SDL_KEYDOWN, SDLK_RIGHT);
    Key(SDL_KEYDOWN, SDLK_UP);
    EXPECT_EQ(PortInputKeys(), DPAD_UP);
}

TEST_F(InputTest, PadBits) {
    struct Case {
        uint32_t buttons;
        int16_t axes[6];
        int dodgeOn, stockOn;
        uint16_t expected;
    };
    // The limits are exclusive: 16001 on axes[4] presses L while 16000 on axes[5] presses nothing,
    // and the first two axes act at 12001 but not at 12000.
    const Case cases[] = {
        {1u << 0, {}, 1, 1, A_BUTTON},
        {1u << 11 | 1u << 14, {}, 1, 1, DPAD_UP | DPAD_RIGHT},
        {1u << 2, {}, 1, 1, PORT_KEY_DODGE},
        {1u << 2, {}, 0, 1, B_BUTTON},
        {1u << 3, {}, 1, 1, PORT_KEY_STOCK},
        {1u << 3, {}, 1, 0, A_BUTTON},
        {1u << 25, {}, 1, 1, 0},  // accepted in the settings, never pressed
        {0, {0, 0, 0, 0, 16001, 16000}, 1, 1, L_BUTTON},
        {0, {-12001, 12001, 0, 0, 0, 0}, 1, 1, DPAD_LEFT | DPAD_DOWN},
        {0, {12000, -12000, 0, 0, 0, 0}, 1, 1, 0},
        {0, {0, 0, 24001, 0, 0, 0}, 1, 1, R_BUTTON},
        {0, {0, 0, 0, -24001, 0, 0}, 1, 1, L_BUTTON | R_BUTTON},
        {0, {0, 0, 0, 24001, 0, 0}, 1, 1, PORT_KEY_UNSTOCK},
    };
    for (const Case& c : cases) {
        gPortConfig.dodgeButton = c.dodgeOn;
        gPortConfig.stockButton = c.stockOn;
        PortPadState pad = {c.buttons, {}};
        for (int i = 0; i < 6; i++) pad.axes[i] = c.axes[i];
        EXPECT_EQ(PortInputPadBits(pad), c.expected) << std::hex << c.buttons;
    }
}

TEST_F(InputTest, VirtualPadScript) {
    // Both ends of a range count: 15 falls in 10-20 and in 15-15, so button and stick are both
    // set, while 21 is past the first range.
    const char* script = "10-20:SOUTH,15-15:RS_UP,30-40:LEFTX,50-60:EAST";
    PortPadState a = PortInputVirtualPad(script, 15);
    EXPECT_EQ(a.buttons, 1u << 0);
    EXPECT_EQ(a.axes[3], -32767);
    EXPECT_EQ(PortInputVirtualPad(script, 21).buttons, 0u);
    // An unknown name presses nothing; later entries still count.
    EXPECT_EQ(PortInputVirtualPad(script, 35).buttons, 0u);
    EXPECT_EQ(PortInputVirtualPad(script, 55).buttons, 1u << 1);
    // Parsing stops at the first entry that does not parse.
    EXPECT_EQ(PortInputVirtualPad("bad,1-9:SOUTH", 1).buttons, 0u);
}

TEST_F(InputTest, DodgeWindow) {
    PortInputResolve(PORT_KEY_DODGE);  // pressed for one frame
    for (int f = 0; f < 5; f++) PortInputResolve(0);
    // The press and five idle frames make six calls, after which the dodge can still be taken. A
    // held direction wins over the second argument.
    EXPECT_EQ(PortTakeDodge(DPAD_RIGHT, 1), DPAD_RIGHT);
    EXPECT_EQ(PortTakeDodge(0, 0), 0);  // taken once

    // Held: the window runs out after 6 frames and is not re-armed.
    for (int f = 0; f < 7; f++) PortInputResolve(PORT_KEY_DODGE);
    EXPECT_EQ(PortTakeDodge(0, 1), 0);
    PortInputResolve(0);
    PortInputResolve(PORT_KEY_DODGE);
    EXPECT_EQ(PortTakeDodge(0, 1), DPAD_LEFT);

    gPortConfig.dodgeButton = 0;
    // The button was held last, so a released frame comes first; otherwise the zero could come
    // from the missing new press and not from the setting.
    PortInputResolve(0);
    PortInputResolve(PORT_KEY_DODGE);
    EXPECT_EQ(PortTakeDodge(0, 0), 0);
}

TEST_F(InputTest, StockAddsShouldersAndPcBitsNeverReachTheGame) {
    EXPECT_EQ(PortInputResolve(PORT_KEY_STOCK | A_BUTTON), A_BUTTON | L_BUTTON | R_BUTTON);
    gPortConfig.stockButton = 0;
    EXPECT_EQ(PortInputResolve(PORT_KEY_STOCK), 0);
    EXPECT_EQ(PortInputResolve(PORT_KEY_UNSTOCK | PORT_KEY_DODGE), 0);
}

TEST_F(InputTest, UnstockArmsOnTheThirtiethFrame) {
    for (int f = 0; f < 29; f++) PortInputResolve(PORT_KEY_UNSTOCK);
    EXPECT_EQ(PortTakeUnstock(), 0);
    PortInputResolve(PORT_KEY_UNSTOCK);
    EXPECT_EQ(PortTakeUnstock(), 1);
    EXPECT_EQ(PortTakeUnstock(), 0);
    // Holding on offers nothing more until released.
    for (int f = 0; f < 40; f++) PortInputResolve(PORT_KEY_UNSTOCK);
    // Those 40 frames exceed the 30 needed to arm, so a counter that restarted while held would
    // show here.
    EXPECT_EQ(PortTakeUnstock(), 0);
    // An untaken unstock expires after 6 frames.
    PortInputResolve(0);
    for (int f = 0; f < 30; f++) PortInputResolve(PORT_KEY_UNSTOCK);
    for (int f = 0; f < 6; f++) PortInputResolve(0);
    EXPECT_EQ(PortTakeUnstock(), 0);
}

TEST_F(InputTest, SuppressUntilRelease) {
    Key(SDL_KEYDOWN, 'x');
    PortInputSuppressUntilRelease();
    EXPECT_EQ(PortInputKeys(), 0);
    EXPECT_EQ(PortInputKeys(), 0);
    Key(SDL_KEYUP, 'x');
    EXPECT_EQ(PortInputKeys(), 0);  // the release frame clears the latch
    Key(SDL_KEYDOWN, 'z');
    EXPECT_EQ(PortInputKeys(), B_BUTTON);
}

}  // namespace
