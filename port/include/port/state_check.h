#pragma once
// What a loaded state file is checked against before the game runs on it.
#include <cstddef>
#include <cstdint>

// 1 when p is the entry of a function of this program.
bool PortIsFunctionEntry(const void* p);
// The entries PortIsFunctionEntry accepts, sorted (`*count` of them).
const uintptr_t* PortFunctionEntries(size_t* count);
// 1 when p is a whole element (or all) of a constant or global record of this
// program whose elements are `size` bytes.
bool PortIsObjectElement(const void* p, size_t size);

// 1 when [p, p + size) lies within one global or constant record of this
// program (never across its end).
bool PortIsWithinObject(const void* p, size_t size);

// 1 when [p, p + size) lies in one of the handheld's memory areas that game
// records may live in (EWRAM, IWRAM, palette, VRAM, OAM, cartridge, save
// memory) and p is a multiple of align.
bool PortIsHandheldRange(const void* p, uint32_t size, uint32_t align = 1);
// 1 when [p, p + size) lies in handheld memory or in the game's own globals,
// aligned to align: where a record the game made can be.
bool PortIsGameMemory(const void* p, uint32_t size, uint32_t align);
