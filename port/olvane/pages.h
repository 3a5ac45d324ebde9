// The five pages of the launcher; each draws into the current region and acts at once.
#pragma once

#include <string>

void PageHome();
void PageGraphics();
void PageSound();
void PageEnhancements();
void PageControls();

// Gives every keyboard and gamepad binding its default back.
void ResetControls();

// The save line of the Home page for the selected version.
std::string SaveLine(bool& exists);
