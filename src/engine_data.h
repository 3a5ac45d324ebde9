#pragma once
// Checks on pointers the engine reads from cartridge data.
#include "gba/types.h"

// 1 when [p, p + size) lies in the GBA region or in the program's own image,
// the only places game data can live.
bool IsGameDataRange(const void* p, u32 size);
