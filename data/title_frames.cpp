// Frame tables of the title menu's entries and highlighted entries, by
// language (English, French, German, Italian, Spanish), indexed by the menu
// choice.
//
// PLACEHOLDER DATA: their cartridge addresses are not known yet; these rows
// lie in an unused stretch of the cartridge (six entries of four bytes a
// table), where synthetic cartridges put their frames.
#include "title/title.h"

#define TITLE_MENU_FRAME_TABLE(kind, lang) (0x09E7B000u + 0x100u * (kind) + 0x20u * (lang))  // placeholder

const u32 gTitleMenuEntryFrameTables[5] = {TITLE_MENU_FRAME_TABLE(0, 0), TITLE_MENU_FRAME_TABLE(0, 1),
                                           TITLE_MENU_FRAME_TABLE(0, 2), TITLE_MENU_FRAME_TABLE(0, 3),
                                           TITLE_MENU_FRAME_TABLE(0, 4)};
const u32 gTitleMenuHighlightFrameTables[5] = {TITLE_MENU_FRAME_TABLE(1, 0), TITLE_MENU_FRAME_TABLE(1, 1),
                                               TITLE_MENU_FRAME_TABLE(1, 2), TITLE_MENU_FRAME_TABLE(1, 3),
                                               TITLE_MENU_FRAME_TABLE(1, 4)};
