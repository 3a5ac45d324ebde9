// The worlds' names by world (rows) and language (English, French, German,
// Italian, Spanish).
//
// PLACEHOLDER DATA: the real names are not known yet; every language shows
// a plain English name of the world's kind of place. The file screens draw a
// name from x 100 up to the file's play time, so each is at most 49 pixels
// wide in the game's font and ends a blank before the time.
#include "map_world_names.h"

#define WORLD_NAME_ROW(text) {{text, text, text, text, text}}

const LocalizedText gMapWorldNames[MAP_WORLD_NAME_ROWS] = {
    WORLD_NAME_ROW("Castle"),  // no world chosen yet
    WORLD_NAME_ROW("Fire Vale"),
    WORLD_NAME_ROW("Tide Cove"),
    WORLD_NAME_ROW("Sand Hold"),
    WORLD_NAME_ROW("Low Fen"),
    WORLD_NAME_ROW("Old Wood"),
    WORLD_NAME_ROW("Sky Port"),
    WORLD_NAME_ROW("Belfry"),
    WORLD_NAME_ROW("Mire Lake"),
    WORLD_NAME_ROW("Star Field"),
    WORLD_NAME_ROW("Gateway"),  // the first world of a new game
    WORLD_NAME_ROW("Dusk Fort"),
    WORLD_NAME_ROW("Top Spire"),
    WORLD_NAME_ROW("Tale Book"),  // the picture-book world
};
