// The launcher's life: start-up, the frame loop, screenshot mode and shutdown.
#pragma once

#include <filesystem>

union SDL_Event;

// Runs the launcher with root as its data folder; the process exit status.
int RunLauncher(const std::filesystem::path& root);

// The binding-capture rules: true when the event was consumed by a capture in progress.
bool CaptureHandleEvent(const SDL_Event& event);
