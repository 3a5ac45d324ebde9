#pragma once
// The GBA address space as the game sees it. These addresses are real process
// addresses: the platform maps the region 0x02000000-0x0E010000 at start-up.
#include "gba/types.h"

#define EWRAM_START 0x02000000u
#define EWRAM_SIZE 0x40000u
#define IWRAM_START 0x03000000u
#define IWRAM_SIZE 0x8000u
#define IO_START 0x04000000u
#define IO_SIZE 0x400u
#define PLTT_START 0x05000000u
#define PLTT_SIZE 0x400u
#define BG_PLTT PLTT_START
#define OBJ_PLTT (PLTT_START + 0x200u)
#define VRAM_START 0x06000000u
#define VRAM_SIZE 0x18000u
#define BG_VRAM VRAM_START
#define OBJ_VRAM0 (VRAM_START + 0x10000u)
#define OBJ_VRAM1 (VRAM_START + 0x14000u)
#define OAM_START 0x07000000u
#define OAM_SIZE 0x400u
#define ROM_START 0x08000000u
#define ROM_SIZE 0x02000000u
#define ROM_END (ROM_START + ROM_SIZE)
#define SRAM_START 0x0E000000u
#define SRAM_SIZE 0x10000u

// Bounds of the fixed region of the process that holds all of the above.
#define GBA_SPACE_START 0x02000000u
#define GBA_SPACE_END 0x0E010000u

// BIOS words the interrupt code uses, at the top of IWRAM.
#define INTR_CHECK_ADDR 0x03007FF8u
#define INTR_VECTOR_ADDR 0x03007FFCu

#define GBA_PTR(type, addr) (reinterpret_cast<type*>(static_cast<uintptr_t>(addr)))

static inline u8* GbaMem(u32 address) { return GBA_PTR(u8, address); }
static inline u8* RomBase() { return GBA_PTR(u8, ROM_START); }
static inline u8* SramBase() { return GBA_PTR(u8, SRAM_START); }
static inline u16* PlttBase() { return GBA_PTR(u16, PLTT_START); }
static inline u8* VramBase() { return GBA_PTR(u8, VRAM_START); }
static inline u8* OamBase() { return GBA_PTR(u8, OAM_START); }

static inline u32 RomRead32(u32 address) {
    const u8* p = GbaMem(address);
    return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
}
static inline void RomWrite32(u32 address, u32 value) {
    u8* p = GbaMem(address);
    p[0] = u8(value);
    p[1] = u8(value >> 8);
    p[2] = u8(value >> 16);
    p[3] = u8(value >> 24);
}
// A cartridge range, optionally aligned for the record read there.
static inline bool IsRomAddress(u32 address, u32 size = 1, u32 align = 1) {
    return address >= ROM_START && address < ROM_END && size <= ROM_END - address && address % align == 0;
}
