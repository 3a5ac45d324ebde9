// Keys the frame cycle handles itself: save states, slots, fullscreen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frame/frame.h"
#include "port/config.h"
#include "frame/state.h"
#include "gba/io_reg.h"
#include "input/input.h"
#include "ui/ui.h"
#include "temp_dir.h"

namespace {

// Queues a key press that takes effect at the next PortPumpEvents. The modifiers travel in the
// event itself, so Alt needs no press of its own.
void PushKey(SDL_Keycode key, int repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = Uint8(repeat);
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// Serves and so clears any queued save-state request.
void ClearStateRequests() {
    // Requests are served only while this flag is set. A queued save is really carried out, so the
    // data path should already point at a temporary folder.
    gPortInMainLoop = 1;
    PortStateService();
    gPortInMainLoop = 0;
}

// Slots run from 1 to 9: F7 on 9 goes to 1, and F6 on 1 goes to 9.
TEST(FrameEvents, SlotKeysWrapBothWays) {
    struct Case {
        int slot;
        SDL_Keycode key;
        int repeat;
        int expected;
    } cases[] = {
        {9, SDLK_F7, 0, 1}, {1, SDLK_F6, 0, 9}, {4, SDLK_F7, 0, 5},
        {4, SDLK_F6, 0, 3}, {8, SDLK_F7, 1, 9},  // repeats count
    };
    for (const Case& c : cases) {
        gPortStateSlot = c.slot;
        PushKey(c.key, c.repeat);
        PortPumpEvents();
        EXPECT_EQ(gPortStateSlot, c.expected) << "slot " << c.slot << " key " << SDL_GetKeyName(c.key);
    }
    // The slot is a global, so later tests get slot 1 back.
    gPortStateSlot = 1;
}

TEST(FrameEvents, SaveAndLoadKeysQueueTheCurrentSlot) {
    TempDir dir;  // serving the requests writes and reads the slot's file
    PortConfigSetDataPath(dir.path.c_str());
    struct Case {
        SDL_Keycode key;
        int repeat;
        int save, load;
    } cases[] = {
        {SDLK_F5, 0, 1, 0},
        {SDLK_F9, 0, 0, 1},
        {SDLK_F5, 1, 0, 0},  // a repeat is an ordinary key
        {SDLK_F9, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // A request left by the case before would be reported as this one's. Pumping events only
        // queues, since the main loop flag is off, so the request can still be read below.
        ClearStateRequests();
        gPortStateSlot = 3;
        PushKey(c.key, c.repeat);
        PortPumpEvents();
        int save, load;
        std::string path = PortStatePending(&save, &load);
        EXPECT_EQ(save, c.save) << SDL_GetKeyName(c.key) << " repeat " << c.repeat;
        EXPECT_EQ(load, c.load) << SDL_GetKeyName(c.key) << " repeat " << c.repeat;
        if (c.save || c.load) {
            EXPECT_NE(path.find("states/slot3.vlst"), std::string::npos) << path;
        }
    }
    // Done while the folder still exists, because the last request may write or read there.
    ClearStateRequests();
    gPortStateSlot = 1;
}

void PushKeyUp(SDL_Keycode key) {
    SDL_Event e = {};
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// Start goes to the game; Select while it is held opens the overlay, which
// takes the release of Start but lets the key mapping see it.
TEST(FrameEvents, NoKeyStaysHeldBehindTheOverlay) {
    // Stands for the physical state of the Start key, which pushed events do not change. It is
    // static so that the lambdas below can read it without a capture.
    static int sStartHeld;
    static constexpr PortUiHeldQuery kQuery = {[](int key) { return int(key == SDLK_RETURN && sStartHeld); },
                                               [](int, int) { return 0; }};
    PortConfigReset();
    PortInputReset();
    PortUiSetHeldQuery(&kQuery);
    PushKey(SDLK_RETURN);
    PortPumpEvents();
    // Raised after the press is pumped and lowered after the release, as a real key would read.
    sStartHeld = 1;
    EXPECT_EQ(PortInputKeys() & START_BUTTON, START_BUTTON);
    PushKey(SDLK_BACKSPACE);
    PortPumpEvents();
    // Select, here Backspace, opened the overlay because Start was still held.
    EXPECT_EQ(PortUiActive(), 1);
    EXPECT_EQ(PortInputKeys() & SELECT_BUTTON, 0) << "the opening press is the overlay's";
    PushKeyUp(SDLK_RETURN);
    PushKeyUp(SDLK_BACKSPACE);
    PortPumpEvents();
    sStartHeld = 0;
    // The overlay takes both releases. If the key mapping missed that of Return, Start would stay
    // pressed in the game.
    EXPECT_EQ(PortInputKeys(), 0);
    // The overlay and the held query are global, so both are undone for the tests that follow.
    PortUiForceClose();
    PortUiSetHeldQuery(nullptr);
}

// A key or button that goes down takes the held notices of unwritten files
// away and still reaches the game; a repeat or a release leaves them.
TEST(FrameEvents, APressTakesTheHeldNoticesAway) {
    PortConfigReset();
    PortInputReset();
    SDL_Event button = {};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    struct Case {
        const char* name;
        std::function<void()> push;
        bool goes;
    } cases[] = {
        {"key", [] { PushKey(SDLK_x); }, true},
        {"repeat", [] { PushKey(SDLK_x, 1); }, false},
        {"release", [] { PushKeyUp(SDLK_x); }, false},
        {"button", [&button] { SDL_PushEvent(&button); }, true},
    };
    for (const Case& c : cases) {
        // Both notices are raised anew for each case, since a case that takes them away leaves
        // none for the next.
        PortUiUnsavedShow(PORT_UI_UNSAVED_BATTERY, "tavro.sav", "Is a directory");
        PortUiUnsavedShow(PORT_UI_UNSAVED_SETTINGS, "tavro.ini", "Is a directory");
        c.push();
        PortPumpEvents();
        // The answer is whether a notice is shown, not how many: two are up and 1 is expected.
        EXPECT_EQ(PortUiUnsavedShown(), c.goes ? 0 : 1) << c.name;
        // Lets go of the key, so that the next case starts with nothing held.
        PushKeyUp(SDLK_x);
        PortPumpEvents();
    }
    PushKey(SDLK_x);  // the game's A
    PortPumpEvents();
    EXPECT_EQ(PortInputKeys() & A_BUTTON, A_BUTTON);
    PushKeyUp(SDLK_x);
    PortPumpEvents();
    PortUiUnsavedDismiss();
}

TEST(FrameEvents, RequestsAreServedOnlyFromTheMainLoop) {
    TempDir dir;
    PortConfigSetDataPath(dir.path.c_str());
    ClearStateRequests();
    PortStateRequestSave(nullptr);
    // The main loop flag is off here, so this call must leave the request queued.
    PortStateService();
    int save, load;
    PortStatePending(&save, &load);
    EXPECT_EQ(save, 1);
    // The same service call, now with the flag set, takes the request off the queue.
    ClearStateRequests();
    PortStatePending(&save, &load);
    EXPECT_EQ(save, 0);
}

TEST(FrameEvents, FullscreenToggleIsSaved) {
    TempDir dir;
    PortConfigSetDataPath(dir.path.c_str());
    // clang-format off
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        int repeat;
        bool toggles;
    } cases[] = {
        {SDLK_F11, KMOD_NONE, 0, true},
        {SDLK_F11, KMOD_NONE, 1, true},
        {SDLK_RETURN, KMOD_LALT, 0, true},
        {SDLK_RETURN, KMOD_RALT, 0, true},
        {SDLK_RETURN, KMOD_NONE, 0, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The setting carries over from case to case, so each one is compared with the value just
        // before it.
        int before = gPortConfig.fullscreen;
        PushKey(c.key, c.repeat, c.mod);
        PortPumpEvents();
        EXPECT_EQ(gPortConfig.fullscreen != before, c.toggles) << SDL_GetKeyName(c.key) << " mod " << c.mod;
        std::string expected = "fullscreen=" + std::to_string(gPortConfig.fullscreen) + "\n";
        if (c.toggles) {
            // The new value must be in the file right after the key, not only when the program
            // ends.
            EXPECT_NE(dir.Read("tavro.ini").find(expected), std::string::npos);
        }
    }
    gPortConfig.fullscreen = 0;
}

// Alt+F4 quits as the window's close button does (the settings written),
// also without a window manager; F4 alone is the game's.
TEST(FrameEvents, AltF4Quits) {
    TempDir dir;
    PortConfigSetDataPath(dir.path.c_str());
    PushKey(SDLK_F4);
    PortPumpEvents();
    // F4 alone writes no settings, so the file found at the end can only come from the quit.
    EXPECT_FALSE(dir.Exists("tavro.ini"));
    // The quit ends the process, so it runs in a child. The child writes to the same folder, which
    // lets the parent find the file afterwards.
    EXPECT_EXIT(
        {
            PushKey(SDLK_F4, 0, KMOD_LALT);
            PortPumpEvents();
        },
        testing::ExitedWithCode(0), "");
    EXPECT_TRUE(dir.Exists("tavro.ini"));
}

// With a period of 1000 the next target is the old one plus a period, even if that is already
// past: 50000 gives 51000 at 53900. Beyond four periods late (54100), with no target yet (0) or
// with the clock behind the target by far (20000), it restarts at now plus one period, so a long
// stall is not followed by a burst of frames.
TEST(FramePace, NextTargetResynchronisesInsteadOfCatchingUp) {
    const uint64_t p = 1000;
    struct Case {
        const char* name;
        uint64_t next, now, expected;
    } cases[] = {
        {"first frame", 0, 50000, 51000},
        {"on time", 50000, 50400, 51000},
        {"late but within four periods", 50000, 53900, 51000},
        {"stalled more than four periods", 50000, 54100, 55100},
        {"suspended for seconds", 50000, 2050000, 2051000},
        {"counter went back", 50000, 20000, 21000},
    };
    for (const Case& c : cases) EXPECT_EQ(PortPaceNext(c.next, c.now, p), c.expected) << c.name;
}

}  // namespace
