// Cartridge table reads shared by the first screens.
#include "screens_common.h"

#include <cstring>

#include "port/port.h"

const u16* RomTableEntry(u32 table, u32 index) {
    if (!RomPtr(table) || !RomPtr(table + 4 * index + 3)) return nullptr;
    u32 entry;
    memcpy(&entry, GBA_PTR(const u8, table + 4 * index), 4);
    return RomPtr(entry) ? GBA_PTR(const u16, entry) : nullptr;
}

void ScreenLogStart(const char* name, s32 arg) { PortLog("mode: %s arg %d", name, int(arg)); }

void FadeOutSong(u16 song, u16 speed) {
    // Null for a bad song table entry in the cartridge or a player without its block.
    if (MusicPlayerInfo* mp = m4aSongPlayer(song)) m4aMPlayFadeOut(mp, speed);
}
