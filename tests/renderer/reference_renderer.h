#pragma once
// The reference GBA renderer (mGBA's software renderer) as a test oracle.
#include <cstdint>

#include "video_state.h"

// Loads the state, then draws one frame of it (for timing).
void ReferenceLoad(const VideoState& s);
void ReferenceDraw();
// Renders the state at 240x160 into out as 15-bit colours (row-major).
void ReferenceRender(const VideoState& s, uint16_t* out);
