#pragma once
// What the language, notice, title and file screens share: sounds, fade
// modes, the side styles they set and a cartridge frame reader.
#include "gba/memory.h"
#include "lib/m4a.h"
#include "msg/engine_calls.h"

enum ScreenSound : u16 {
    SE_CURSOR = 101,
    SE_CONFIRM = 102,
    SE_BACK = 103,
    SE_CANCEL = 104,
    SE_ERROR = 105,
    SE_NEW_GAME = 147,
    SE_FILE_CHOSEN = 211,
};

#define SONG_SILENCE 0
#define SONG_TITLE 6

static inline void PlaySe(u16 se) { m4aSongNumStart(se); }

// Fades out the music player that the song table gives `song`.
void FadeOutSong(u16 song, u16 speed);

// Logs the start of a screen, as every mode start of these screens does.
void ScreenLogStart(const char* name, s32 arg);

// A cartridge address as a pointer, or null outside the cartridge.
static inline const void* RomPtr(u32 addr) {
    return addr >= ROM_START && addr < ROM_END ? GBA_PTR(const void, addr) : nullptr;
}

// A sprite frame at a cartridge address, or null outside the cartridge.
static inline const u16* RomSprite(u32 addr) { return RomPtr(addr) ? GBA_PTR(const u16, addr) : nullptr; }

// Entry `index` of a cartridge table of frame pointers, or null.
const u16* RomTableEntry(u32 table, u32 index);

// Places a background layer: character and screen base, priority; the
// layer keeps its palette bank unless one is given.
static inline void ScreenSetBg(s32 bg, u8 charBase, u8 screenBase, u8 priority, s32 paletteBank = -1) {
    SetupBg(bg, charBase, screenBase, paletteBank < 0 ? gBgPaletteBank[bg & 3] : u8(paletteBank));
    SetBgPriority(bg, priority);
}
