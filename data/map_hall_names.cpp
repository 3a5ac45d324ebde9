// The floors' names by floor and language (English, French, German, Italian,
// Spanish).
//
// PLACEHOLDER DATA: the real names are not known yet; every language shows
// the floor number.
#include "map_hall_art.h"

#define FLOOR_NAME_ROW(text) {{text, text, text, text, text}}

const LocalizedText gFloorNames[MAP_FLOOR_NAME_COUNT] = {
    FLOOR_NAME_ROW("FLOOR 1"),  FLOOR_NAME_ROW("FLOOR 2"),  FLOOR_NAME_ROW("FLOOR 3"),  FLOOR_NAME_ROW("FLOOR 4"),
    FLOOR_NAME_ROW("FLOOR 5"),  FLOOR_NAME_ROW("FLOOR 6"),  FLOOR_NAME_ROW("FLOOR 7"),  FLOOR_NAME_ROW("FLOOR 8"),
    FLOOR_NAME_ROW("FLOOR 9"),  FLOOR_NAME_ROW("FLOOR 10"), FLOOR_NAME_ROW("FLOOR 11"), FLOOR_NAME_ROW("FLOOR 12"),
    FLOOR_NAME_ROW("FLOOR 13"),
};

const LocalizedText gBasementFloorNames[MAP_BASEMENT_FLOOR_NAME_COUNT] = {
    FLOOR_NAME_ROW("BASEMENT 1"),  FLOOR_NAME_ROW("BASEMENT 2"),  FLOOR_NAME_ROW("BASEMENT 3"),
    FLOOR_NAME_ROW("BASEMENT 4"),  FLOOR_NAME_ROW("BASEMENT 5"),  FLOOR_NAME_ROW("BASEMENT 6"),
    FLOOR_NAME_ROW("BASEMENT 7"),  FLOOR_NAME_ROW("BASEMENT 8"),  FLOOR_NAME_ROW("BASEMENT 9"),
    FLOOR_NAME_ROW("BASEMENT 10"), FLOOR_NAME_ROW("BASEMENT 11"), FLOOR_NAME_ROW("BASEMENT 12"),
};
