// Frame tables of the title menu's entries and highlighted entries, by
// language (English, French, German, Italian, Spanish), indexed by the menu
// choice.
//
// PLACEHOLDER DATA: their cartridge addresses are not known yet; 0 draws
// nothing.
#include "title/title.h"

const u32 gTitleMenuEntryFrameTables[5] = {0, 0, 0, 0, 0};
const u32 gTitleMenuHighlightFrameTables[5] = {0, 0, 0, 0, 0};
