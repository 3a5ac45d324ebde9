#pragma once
// Harness commands of the field menus.
#include "gba/types.h"

// Every stock learned; every stock marked new when `arg` is not 0, else none.
int MenuHarnessStatusNew(int arg);
