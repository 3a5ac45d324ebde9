// What the platform calls of this game, handed to it by the program's main.
#include "btl/btl_bot_view.h"
#include "main.h"
#include "port/font.h"
#include "port/game.h"
#include "port/memory.h"
#include "port/sound_glue.h"

const PortGame gPortGame = {
    AgbMain,  gPortRomRelocs,       m4aPcmRing,         m4aTimingRead, m4aPsgVoiceIsBgm,
    &gLanguage, PortLatinGlyphWidths, &gPortMenuArtSource, BtlGimmickUsed, BtlBotBattle, BtlBotStatus,
};
