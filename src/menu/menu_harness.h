#pragma once
// Harness commands of the field menus.
#include "gba/types.h"

// Every stock learned; every stock marked new when `arg` is not 0, else none.
int MenuHarnessStatusNew(int arg);
// Floors 0 to `arg` - 1 without a world get worlds 1, 2, ...; worlds 11-13
// become available to choose.
int MenuHarnessWorldFloors(int arg);
