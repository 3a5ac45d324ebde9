// The worlds' names by world (rows) and language (English, French, German,
// Italian, Spanish).
//
// PLACEHOLDER DATA: the real names are not known yet; every language shows
// the world number.
#include "map_world_names.h"

#define WORLD_NAME_ROW(text) {{text, text, text, text, text}}

const LocalizedText gMapWorldNames[MAP_WORLD_NAME_ROWS] = {
    WORLD_NAME_ROW("WORLD 0"),  WORLD_NAME_ROW("WORLD 1"),  WORLD_NAME_ROW("WORLD 2"),  WORLD_NAME_ROW("WORLD 3"),
    WORLD_NAME_ROW("WORLD 4"),  WORLD_NAME_ROW("WORLD 5"),  WORLD_NAME_ROW("WORLD 6"),  WORLD_NAME_ROW("WORLD 7"),
    WORLD_NAME_ROW("WORLD 8"),  WORLD_NAME_ROW("WORLD 9"),  WORLD_NAME_ROW("WORLD 10"), WORLD_NAME_ROW("WORLD 11"),
    WORLD_NAME_ROW("WORLD 12"), WORLD_NAME_ROW("WORLD 13"),
};
