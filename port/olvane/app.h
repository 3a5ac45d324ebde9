// The launcher's life: start-up, the frame loop, screenshot mode and shutdown.
#pragma once

#include <filesystem>

union SDL_Event;

// Runs the launcher with root as its data folder; the process exit status.
int RunLauncher(const std::filesystem::path& root);

// Where the window opens: its design size (1180 x 760 at the interface scale) and
// its minimum (960 x 640), each cut to the display's usable area where it does not
// fit, centred in that area.
struct WindowPlace {
    int x, y, w, h, minW, minH;
};
WindowPlace PlaceWindow(float scale, int usableX, int usableY, int usableW, int usableH);

// True for the events that close the launcher: a quit, the window's close, Alt+F4.
bool IsQuitEvent(const SDL_Event& event);

// The binding-capture rules: true when the event was consumed by a capture in progress.
bool CaptureHandleEvent(const SDL_Event& event);

// At rest: after kSettleFrames frames without an event the loop waits for one, waking at
// least every kIdleWakeMs and when the notice is due to go.
constexpr int kSettleFrames = 3;
constexpr int kIdleWakeMs = 2000;
// How long the loop may wait for an event after quietFrames frames without one (0: draw now).
int IdleWaitMs(int quietFrames);
