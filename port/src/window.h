#pragma once
// View size and window mode.

void ApplyWindowMode();
