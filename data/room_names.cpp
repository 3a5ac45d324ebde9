// Localized room names by room-name id (rows: the map-card kinds, then the
// unknown place and the hidden chamber) and language (English, French,
// German, Italian, Spanish).
//
// PLACEHOLDER DATA: the real names are not known yet; every language shows
// the id.
#include "card/map_card.h"

const char* const gRoomNames[ROOM_NAME_COUNT][5] = {
    {"ROOM 0", "ROOM 0", "ROOM 0", "ROOM 0", "ROOM 0"},
    {"ROOM 1", "ROOM 1", "ROOM 1", "ROOM 1", "ROOM 1"},
    {"ROOM 2", "ROOM 2", "ROOM 2", "ROOM 2", "ROOM 2"},
    {"ROOM 3", "ROOM 3", "ROOM 3", "ROOM 3", "ROOM 3"},
    {"ROOM 4", "ROOM 4", "ROOM 4", "ROOM 4", "ROOM 4"},
    {"ROOM 5", "ROOM 5", "ROOM 5", "ROOM 5", "ROOM 5"},
    {"ROOM 6", "ROOM 6", "ROOM 6", "ROOM 6", "ROOM 6"},
    {"ROOM 7", "ROOM 7", "ROOM 7", "ROOM 7", "ROOM 7"},
    {"ROOM 8", "ROOM 8", "ROOM 8", "ROOM 8", "ROOM 8"},
    {"ROOM 9", "ROOM 9", "ROOM 9", "ROOM 9", "ROOM 9"},
    {"ROOM 10", "ROOM 10", "ROOM 10", "ROOM 10", "ROOM 10"},
    {"ROOM 11", "ROOM 11", "ROOM 11", "ROOM 11", "ROOM 11"},
    {"ROOM 12", "ROOM 12", "ROOM 12", "ROOM 12", "ROOM 12"},
    {"ROOM 13", "ROOM 13", "ROOM 13", "ROOM 13", "ROOM 13"},
    {"ROOM 14", "ROOM 14", "ROOM 14", "ROOM 14", "ROOM 14"},
    {"ROOM 15", "ROOM 15", "ROOM 15", "ROOM 15", "ROOM 15"},
    {"ROOM 16", "ROOM 16", "ROOM 16", "ROOM 16", "ROOM 16"},
    {"ROOM 17", "ROOM 17", "ROOM 17", "ROOM 17", "ROOM 17"},
    {"ROOM 18", "ROOM 18", "ROOM 18", "ROOM 18", "ROOM 18"},
    {"ROOM 19", "ROOM 19", "ROOM 19", "ROOM 19", "ROOM 19"},
    {"ROOM 20", "ROOM 20", "ROOM 20", "ROOM 20", "ROOM 20"},
    {"ROOM 21", "ROOM 21", "ROOM 21", "ROOM 21", "ROOM 21"},
    {"ROOM 22", "ROOM 22", "ROOM 22", "ROOM 22", "ROOM 22"},
    {"ROOM 23", "ROOM 23", "ROOM 23", "ROOM 23", "ROOM 23"},
    {"ROOM 24", "ROOM 24", "ROOM 24", "ROOM 24", "ROOM 24"},
    {"ROOM 25", "ROOM 25", "ROOM 25", "ROOM 25", "ROOM 25"},
    {"ROOM 26", "ROOM 26", "ROOM 26", "ROOM 26", "ROOM 26"},  // the unknown place
    {"ROOM 27", "ROOM 27", "ROOM 27", "ROOM 27", "ROOM 27"},  // the hidden chamber
};
