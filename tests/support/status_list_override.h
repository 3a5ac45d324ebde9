#pragma once
// The status screen's list as other tasks read it (the selected row and its
// item), set by a test while an override lives; otherwise the screen answers.
// The test program wraps both queries at link time.
#include "gba/types.h"

struct StatusListOverride {
    StatusListOverride(s16 selected, s32 item);
    ~StatusListOverride();
    void Set(s16 selected, s32 item);
};
