// Pointer checks for data read from the cartridge.
#include "engine_data.h"

#include "port/port.h"
#include "port/state_check.h"

bool IsGameDataRange(const void* p, u32 size, u32 align) {
    if (PortIsHandheldRange(p, size, align)) return true;
    // Relocated cartridge words and the data layer name the program's own
    // constant tables: a record must lie whole inside one of them.
    if (align > 1 && reinterpret_cast<uintptr_t>(p) % align != 0) return false;
    char *data, *bss;
    size_t dataSize, bssSize;
    PortGameSections(&data, &dataSize, &bss, &bssSize);
    const char* c = static_cast<const char*>(p);
    if ((c >= data && c < data + dataSize) || (c >= bss && c < bss + bssSize)) return false;  // the game's state
    return PortIsWithinObject(p, size);
}
