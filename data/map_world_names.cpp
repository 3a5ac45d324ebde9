// The worlds' names by world (rows) and language (English, French, German,
// Italian, Spanish).
//
// PLACEHOLDER DATA: the real names are not known yet; every language shows
// a plain English name of the world's kind of place.
#include "map_world_names.h"

#define WORLD_NAME_ROW(text) {{text, text, text, text, text}}

const LocalizedText gMapWorldNames[MAP_WORLD_NAME_ROWS] = {
    WORLD_NAME_ROW("Castle Hall"),  // no world chosen yet
    WORLD_NAME_ROW("Ember Vale"),
    WORLD_NAME_ROW("Tide Cove"),
    WORLD_NAME_ROW("Sand Town"),
    WORLD_NAME_ROW("Low Fen"),
    WORLD_NAME_ROW("Deep Wood"),
    WORLD_NAME_ROW("Sky Port"),
    WORLD_NAME_ROW("Bell Tower"),
    WORLD_NAME_ROW("Mire Lake"),
    WORLD_NAME_ROW("Star Field"),
    WORLD_NAME_ROW("Gatehouse"),  // the first world of a new game
    WORLD_NAME_ROW("Dusk Keep"),
    WORLD_NAME_ROW("Last Spire"),
    WORLD_NAME_ROW("Picture Book"),  // the picture-book world
};
