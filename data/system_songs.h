#pragma once
// Song numbers of the menu and system sounds.
//
// PLACEHOLDER DATA: the numbers are not known yet but for the grid cursor's,
// which the map-card grid plays by number; each other row is a marked
// placeholder inside the song table's range. A complete data set replaces the
// values, not the code that plays them.
#include <cstdint>

enum SongSys : uint16_t {
    SONG_SYS_CLICK = 101,       // placeholder
    SONG_SYS_KETTEI = 102,      // placeholder
    SONG_SYS_CLOSE = 103,       // placeholder
    SONG_SYS_CANSEL = 104,      // placeholder
    SONG_SYS_BEEP = 105,        // placeholder
    SONG_SYS_CLICKI04B = 121,   // grid cursor moved or scrolled
    SONG_SYS_DECKSET = 107,     // placeholder
    SONG_SYS_KETEI2 = 108,      // placeholder
    SONG_SYS_CARD_DELETE = 109, // placeholder
};
