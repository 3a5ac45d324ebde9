#pragma once
// The level-up screen and its decorations.
#include "gba/types.h"
#include "taskpool.h"

extern const TaskDesc gTaskDescLevelUp;
