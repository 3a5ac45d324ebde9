// What the platform calls of this game, handed to it by the program's main.
#include "main.h"
#include "msg/text.h"
#include "port/game.h"
#include "port/memory.h"
#include "port/sound_glue.h"

static const uint16_t* LatinGlyphWidths() { return PortLatinGlyphWidths()->widths; }

const PortGame gPortGame = {
    AgbMain, gPortRomRelocs, m4aPcmRing, m4aTimingRead, m4aPsgVoiceIsBgm, LatinGlyphWidths,
};
