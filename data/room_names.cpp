// Localized room names by room-name id (rows: the map-card kinds, then the
// unknown place and the hidden chamber) and language (English, French,
// German, Italian, Spanish).
//
// PLACEHOLDER DATA: the real names are not known yet; every language shows
// a plain English room name.
#include "card/map_card.h"

const char* const gRoomNames[ROOM_NAME_COUNT][5] = {
    {"Quiet Room", "Quiet Room", "Quiet Room", "Quiet Room", "Quiet Room"},
    {"Guard Room", "Guard Room", "Guard Room", "Guard Room", "Guard Room"},
    {"Long Hall", "Long Hall", "Long Hall", "Long Hall", "Long Hall"},
    {"Store Room", "Store Room", "Store Room", "Store Room", "Store Room"},
    {"Stair Well", "Stair Well", "Stair Well", "Stair Well", "Stair Well"},
    {"Exit Room", "Exit Room", "Exit Room", "Exit Room", "Exit Room"},  // also the exit room
    {"Bright Room", "Bright Room", "Bright Room", "Bright Room", "Bright Room"},
    {"Dark Room", "Dark Room", "Dark Room", "Dark Room", "Dark Room"},
    {"Lucky Room", "Lucky Room", "Lucky Room", "Lucky Room", "Lucky Room"},
    {"Card Room", "Card Room", "Card Room", "Card Room", "Card Room"},
    {"Treasure Room", "Treasure Room", "Treasure Room", "Treasure Room", "Treasure Room"},
    {"Garden", "Garden", "Garden", "Garden", "Garden"},
    {"Library", "Library", "Library", "Library", "Library"},
    {"Gallery", "Gallery", "Gallery", "Gallery", "Gallery"},
    {"Armory", "Armory", "Armory", "Armory", "Armory"},
    {"Chapel", "Chapel", "Chapel", "Chapel", "Chapel"},
    {"Kitchen", "Kitchen", "Kitchen", "Kitchen", "Kitchen"},
    {"Cellar", "Cellar", "Cellar", "Cellar", "Cellar"},
    {"Balcony", "Balcony", "Balcony", "Balcony", "Balcony"},
    {"Courtyard", "Courtyard", "Courtyard", "Courtyard", "Courtyard"},
    {"Study", "Study", "Study", "Study", "Study"},
    {"Workshop", "Workshop", "Workshop", "Workshop", "Workshop"},
    {"Tower Room", "Tower Room", "Tower Room", "Tower Room", "Tower Room"},
    {"Crossing", "Crossing", "Crossing", "Crossing", "Crossing"},
    {"Old Room", "Old Room", "Old Room", "Old Room", "Old Room"},
    {"Hidden Path", "Hidden Path", "Hidden Path", "Hidden Path", "Hidden Path"},
    {"Unknown Place", "Unknown Place", "Unknown Place", "Unknown Place", "Unknown Place"},  // the unknown place
    {"Hidden Chamber", "Hidden Chamber", "Hidden Chamber", "Hidden Chamber", "Hidden Chamber"},  // the hidden chamber
};
