#pragma once
// Checks on pointers the engine reads from cartridge data.
#include "gba/types.h"

// 1 when [p, p + size) lies in the cartridge or a handheld memory area game
// data may live in, or whole inside one constant table of the program (never
// across its end, never the game's globals), and p is a multiple of align.
bool IsGameDataRange(const void* p, u32 size, u32 align = 1);

// 1 when count records of T can be read at p: in game data and aligned for T.
template <typename T>
bool IsGameRecord(const T* p, u32 count = 1) {
    return IsGameDataRange(p, count * u32(sizeof(T)), u32(alignof(T)));
}
