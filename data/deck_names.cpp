// Default names of the three decks, by language (English, French, German,
// Italian, Spanish).
//
// PLACEHOLDER DATA: the real names are not known yet. Each fits the 18
// bytes the deck editor keeps.
#include "card/deck.h"

const char* const gDefaultDeckName0TextByLanguage[] = {"DECK 1", "DECK 1", "DECK 1", "DECK 1", "DECK 1"};
const char* const gDefaultDeckName1TextByLanguage[] = {"DECK 2", "DECK 2", "DECK 2", "DECK 2", "DECK 2"};
const char* const gDefaultDeckName2TextByLanguage[] = {"DECK 3", "DECK 3", "DECK 3", "DECK 3", "DECK 3"};
