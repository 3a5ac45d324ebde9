// Finding the song table in the user's cartridge. The table's address is not
// part of the program, so it is looked for by its shape: 962 rows of {song
// header pointer, player index, a value equal in every row}, each header
// itself shaped like a song header.
#include <cstring>

#include "m4a_internal.h"
#include "port/port.h"

u32 gSongTableAddr;
static bool sSearchPending;

namespace {

struct RomView {
    const u8* bytes;
    u32 base, size;

    bool Holds(u32 addr, u32 len) const { return addr - base < size && len <= size - (addr - base); }
    u32 Word(u32 addr) const {
        u32 v;
        memcpy(&v, bytes + (addr - base), 4);
        return v;
    }
    u16 Half(u32 addr) const {
        u16 v;
        memcpy(&v, bytes + (addr - base), 2);
        return v;
    }
};

// A song header: a track count the engine can hold, and its voice group and
// every track inside the cartridge.
bool LooksLikeSongHeader(const RomView& rom, u32 header) {
    if ((header & 3) || !rom.Holds(header, 8)) return false;
    u32 tracks = rom.bytes[header - rom.base];
    if (tracks > MAX_MUSICPLAYER_TRACKS || !rom.Holds(header + 8, 4 * tracks)) return false;
    if (!rom.Holds(rom.Word(header + 4), 1)) return false;
    for (u32 t = 0; t < tracks; t++)
        if (!rom.Holds(rom.Word(header + 8 + 4 * t), 1)) return false;
    return true;
}

// The cheap part of a row's check: an aligned pointer into the cartridge and a
// player that exists.
inline bool RowShape(const RomView& rom, u32 row) {
    u32 header = rom.Word(row);
    return !(header & 3) && header - rom.base < rom.size && rom.Half(row + 4) < NUM_MUSIC_PLAYERS;
}

}  // namespace

SongTableSearch m4aSearchSongTable(const u8* bytes, u32 base, u32 size) {
    SongTableSearch result = {0, 0};
    RomView rom = {bytes, base, size & ~3u};
    const u32 tableBytes = NUM_SONGS * sizeof(Song);
    if (rom.size < tableBytes) return result;
    u32 end = base + rom.size;
    const u32 quick = 4;  // rows checked for shape alone before the full check
    for (u32 at = base; at + quick * sizeof(Song) <= end; at += 4) {
        u16 me = rom.Half(at + 6);
        // The last fields of two rows agreeing is the rarest part of the shape: test it first.
        if (rom.Half(at + 14) != me) continue;
        u32 shaped = 0;
        while (shaped < quick && RowShape(rom, at + 8 * shaped) && rom.Half(at + 8 * shaped + 6) == me) shaped++;
        if (shaped < quick) continue;
        u32 rows = 0;
        for (u32 row = at; row + sizeof(Song) <= end; row += sizeof(Song), rows++)
            if (!RowShape(rom, row) || rom.Half(row + 6) != me || !LooksLikeSongHeader(rom, rom.Word(row))) break;
        if (rows >= NUM_SONGS) {
            // A longer run is still one table; its first row is where it starts.
            if (result.candidates++ == 0) result.addr = at;
        }
        // Rows of this run cannot start another one.
        if (rows > 1) at += (rows - 1) * sizeof(Song);
    }
    if (result.candidates != 1) result.addr = 0;
    return result;
}

void m4aLocateSongTable() {
    sSearchPending = false;
    SongTableSearch found = m4aSearchSongTable(GBA_PTR(const u8, ROM_START), ROM_START, ROM_SIZE);
    gSongTableAddr = found.addr;
    if (found.addr)
        PortLog("Sound: song table at 0x%08X", found.addr);
    else
        PortLog("Sound: song table not found in the cartridge (%u candidates); using 0x%08X", found.candidates,
                AssetAddr(ASSET_SONG_TABLE));
}

void m4aDeferSongTableSearch() { sSearchPending = true; }

u32 m4aSongTableAddr() {
    if (sSearchPending) {
        sSearchPending = false;
        if (!gSongTableAddr) m4aLocateSongTable();
    }
    return gSongTableAddr ? gSongTableAddr : AssetAddr(ASSET_SONG_TABLE);
}
