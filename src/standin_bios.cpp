// Stand-ins for CpuSet (32-bit fills and copies) and RegisterRamReset.
#include "standin_bios.h"

#include <cstring>

#include "gba/io_reg.h"

// The count is in 32-bit words whatever width ctrl names: a count of 3 moves 12 bytes.
void CpuSet(const void* src, void* dst, u32 ctrl) {
    u32 count = ctrl & CPU_SET_COUNT_MASK;
    u32* d = static_cast<u32*>(dst);
    const u32* s = static_cast<const u32*>(src);
    for (u32 i = 0; i < count; i++) d[i] = (ctrl & CPU_SET_FILL) ? s[0] : s[i];
}

void RegisterRamReset(u32) {
    memset(GbaMem(EWRAM_START), 0, EWRAM_SIZE);
    // The top 0x200 bytes stay, as with the BIOS call, because stacks and the interrupt vector
    // live there.
    memset(GbaMem(IWRAM_START), 0, IWRAM_SIZE - 0x200);
    memset(GbaMem(PLTT_START), 0, PLTT_SIZE);
    memset(GbaMem(VRAM_START), 0, VRAM_SIZE);
    memset(GbaMem(OAM_START), 0, OAM_SIZE);
    REG_DISPCNT = 0x80;
}
