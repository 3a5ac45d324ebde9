#pragma once
// The developer flag screen: a list of switches of gDebugFlags, each shown
// ON or OFF and toggled with Left or Right.
#include "gba/types.h"

struct DebugFlag {
    const char* name;  // full-width label, colon included
    u32 mask;
};

#define DEBFLAG_FULL_COUNT 14
#define DEBFLAG_MAP_COUNT 7

extern u8 gDebflagReturnToMap;
