#pragma once
// A small running game to save states of, for the state-file fuzzers: the
// heaps, a pool of three tasks, the interrupt table and the title mode.
#include "taskpool.h"

// Sets it up with `task` in the pool and `callback` as the mode's update and
// VBlank callback; returns the pool (in EWRAM).
TaskPool* SetUpStateSeedGame(const TaskDesc* task, void (*callback)());
