#pragma once
// Entry points of the game that the platform calls. The platform also reads
// the game's interrupt table gIntrTable (14 handlers, one slot per interrupt
// source), gSoftResetMarker and gFrameCounter (port/src/machine/game_globals.h).

#include <cstdint>

struct PortRomReloc;
struct M4aTiming;
struct GlyphWidthTable;
struct PortMenuArtSource;

// The game's main loop; never returns.
void AgbMain();

// What the platform calls of the game, handed over by the program's main
// (PortMain) or a test's set-up, so the platform library needs nothing of a
// game library at link time. Any field may be null: that part is left out.
struct PortGame {
    void (*agbMain)();                            // the main loop
    const PortRomReloc* romRelocs;                // the cartridge relocation table
    int (*pcmRing)(uint32_t* start, uint32_t* end);  // sound glue (port/sound_glue.h)
    void (*timingRead)(M4aTiming* out);
    int (*psgVoiceIsBgm)(int voice);
    // The options overlay (port/font.h): the game's language, its Latin
    // font's advances and the menu picture's cartridge addresses.
    const uint32_t* language;
    const GlyphWidthTable* (*latinGlyphWidths)();
    const PortMenuArtSource* menuArt;
    // After a state file is put in place: null when the game's globals hold
    // together, else what does not (the load is then undone).
    const char* (*stateCheck)();
};
// This game's record (src/port_game.cpp).
extern const PortGame gPortGame;
// The record in use; set by PortMain and PortSetGame.
extern const PortGame* gPortGameCalls;
void PortSetGame(const PortGame* game);

// Modes, for the test harness: the game's mode records are opaque here.
struct Mode;
void ModeRequest(const Mode* mode, int32_t arg);
// The current mode's name, or null before the first.
const char* GetModeName();

// 1 while the current screen shows its menu background only (the status,
// map-inspect and deck screens). For the side bars' sliding menu header;
// not asked until the header sources are presented.
int PortMenuBackgroundOnly();
