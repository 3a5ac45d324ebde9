// Cartridge table reads shared by the first screens.
#include "screens_common.h"

#include <cstring>

const u16* RomTableEntry(u32 table, u32 index) {
    if (!RomPtr(table) || !RomPtr(table + 4 * index + 3)) return nullptr;
    u32 entry;
    memcpy(&entry, GBA_PTR(const u8, table + 4 * index), 4);
    return RomPtr(entry) ? GBA_PTR(const u16, entry) : nullptr;
}
