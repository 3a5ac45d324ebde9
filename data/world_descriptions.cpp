// The worlds' descriptions by id (rows) and language (English, French,
// German, Italian, Spanish).
//
// PLACEHOLDER DATA: the real texts are not known yet; every language shows
// the English lines with the description id. Lines break at the text
// encoding's 0x1F, as in the cartridge's texts.
#include "world_descriptions.h"

#define WORLD_DESCRIPTION_ROW(text) {{text, text, text, text, text}}
#define BREAK "\x1F"  // the text encoding's line break

const LocalizedText gWorldDescriptions[WORLD_DESCRIPTION_COUNT] = {
    WORLD_DESCRIPTION_ROW("A WORLD TO VISIT." BREAK "STORY 0"),  WORLD_DESCRIPTION_ROW("A WORLD TO VISIT." BREAK "STORY 1"),
    WORLD_DESCRIPTION_ROW("A WORLD TO VISIT." BREAK "STORY 2"),  WORLD_DESCRIPTION_ROW("A WORLD TO VISIT." BREAK "STORY 3"),
    WORLD_DESCRIPTION_ROW("A WORLD TO VISIT." BREAK "STORY 4"),  WORLD_DESCRIPTION_ROW("A WORLD TO VISIT." BREAK "STORY 5"),
    WORLD_DESCRIPTION_ROW("A WORLD TO VISIT." BREAK "STORY 6"),  WORLD_DESCRIPTION_ROW("A WORLD TO VISIT." BREAK "STORY 7"),
    WORLD_DESCRIPTION_ROW("A WORLD TO VISIT." BREAK "STORY 8"),  WORLD_DESCRIPTION_ROW("A WORLD TO VISIT." BREAK "STORY 9"),
    WORLD_DESCRIPTION_ROW("A WORLD TO VISIT." BREAK "STORY 10"),  WORLD_DESCRIPTION_ROW("A WORLD TO VISIT." BREAK "STORY 11"),
    WORLD_DESCRIPTION_ROW("A WORLD TO VISIT." BREAK "STORY 12"),  WORLD_DESCRIPTION_ROW("A WORLD TO VISIT." BREAK "STORY 13"),
};
