// BIOS RegisterRamReset: clears memory areas and register groups.
#include <cstring>

#include "gba/bios.h"
#include "gba/io_reg.h"

static void Clear(u32 address, u32 size) { memset(GbaMem(address), 0, size); }

void RegisterRamReset(u32 flags) {
    if (flags & 0x01) Clear(EWRAM_START, EWRAM_SIZE);
    // The top 0x200 bytes of IWRAM (interrupt words, BIOS stack) are kept.
    if (flags & 0x02) Clear(IWRAM_START, IWRAM_SIZE - 0x200);
    if (flags & 0x04) Clear(PLTT_START, PLTT_SIZE);
    if (flags & 0x08) Clear(VRAM_START, VRAM_SIZE);
    if (flags & 0x10) Clear(OAM_START, OAM_SIZE);
    // Bit 5 (serial registers) clears nothing.
    if (flags & 0x40) Clear(REG_ADDR(REG_OFFSET_SOUND1CNT_L), 0xA8 - 0x60);
    if (flags & 0x80) {
        // Display, DMA, timer and interrupt registers; KEYINPUT lies outside these.
        Clear(REG_ADDR(0x000), 0x60);
        Clear(REG_ADDR(0x0B0), 0x110 - 0xB0);
        Clear(REG_ADDR(0x200), 0x10);
        REG16(REG_OFFSET_BG2PA) = 0x0100;
        REG16(REG_OFFSET_BG2PD) = 0x0100;
        REG16(REG_OFFSET_BG3PA) = 0x0100;
        REG16(REG_OFFSET_BG3PD) = 0x0100;
    }
    REG_DISPCNT = 0x0080;  // forced blank
}
