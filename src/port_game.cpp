// What the platform calls of this game, handed to it by the program's main.
#include "main.h"
#include "port/font.h"
#include "port/game.h"
#include "port/memory.h"
#include "port/sound_glue.h"
#include "state_check.h"

const PortGame gPortGame = {
    AgbMain,  gPortRomRelocs,       m4aPcmRing,         m4aTimingRead, m4aPsgVoiceIsBgm,
    &gLanguage, PortLatinGlyphWidths, &gPortMenuArtSource, GameStateCheck,
};
