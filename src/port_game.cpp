// What the platform calls of this game, handed to it by the program's main.
#include "main.h"
#include "map/map_dev_room.h"
#include "map/map_harness.h"
#include "port/font.h"
#include "port/game.h"
#include "port/memory.h"
#include "port/sound_glue.h"

const PortGame gPortGame = {
    AgbMain,  gPortRomRelocs,       m4aPcmRing,         m4aTimingRead, m4aPsgVoiceIsBgm,
    &gLanguage, PortLatinGlyphWidths, &gPortMenuArtSource, MapDevGenerateRoom, MapHarnessCommand,
};
