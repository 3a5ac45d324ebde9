#pragma once
// The GBA address region, the cartridge image and the BIOS substitute area.
#include <cstddef>
#include <cstdint>

struct PortRomReloc {
    uint32_t romAddress;
    const void* target;
};

extern uint8_t gPortBiosArea[65536];
extern const PortRomReloc gPortRomRelocs[28];

// Maps the region 0x02000000-0x0E010000 (once) and checks that it covers the
// GBA range; stops through PortFatal otherwise. Also holds the mirror range
// above the program's heap room inaccessible (PortMirrorGuard). Returns 1.
int PortMemoryInit();
// The inaccessible part [*start, *end) of the top-nibble-1 mirrors
// (0x10000000-0x1FFFFFFF), where the program image and its brk heap room are
// not; 0 when none could be held.
int PortMirrorGuard(uintptr_t* start, uintptr_t* end);
// Loads and relocates the cartridge dump; stops through PortFatal when none
// is acceptable.
int PortRomLoad();
// 1 when the file at path is an acceptable dump and was read in at
// 0x08000000 (a copy: later changes to the file do not reach the game).
int TryRom(const char* path);
// TryRom, and when the file is refused, why ("missing", "not a regular file",
// "16777216 bytes, not 32 MiB", ...) in why.
int TryRomWhy(const char* path, char* why, size_t whySize);
// Rewrites the relocated cartridge words (after a load).
void PortRomApplyRelocs(const PortRomReloc* relocs);
void PortBiosAreaRefresh();

#define PORT_ROM_SIZE 33554432u
#define PORT_ROM_GAME_CODE "Q4XP"
// calloc for the large picture buffers, asking the kernel for huge pages
// under them: their rows are a page apart, and the renderer's threads walk
// them every frame.
void* PortPictureCalloc(size_t n, size_t size);
