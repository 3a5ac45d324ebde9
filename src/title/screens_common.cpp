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
    if (song >= NUM_SONGS) return;
    u16 player = gSongTable[song].ms;
    if (player >= NUM_MUSIC_PLAYERS) return;  // a bad song table entry in the cartridge
    m4aMPlayFadeOut(gMPlayTable[player].info, speed);
}
