// Localized words and prompts of the message windows and file screens
// (English, French, German, Italian, Spanish).
//
// PLACEHOLDER DATA: the game's own strings are not known yet; these stand in
// for them in the same shape.
#include "msg/msgwin.h"
#include "title/file_screens.h"

const LocalizedText gYesChoiceTextByLanguage = {{"YES", "OUI", "JA", "SI", "SI"}};
const LocalizedText gNoChoiceTextByLanguage = {{"NO", "NON", "NEIN", "NO", "NO"}};
const LocalizedText gNewGameSlotMenuTextByLanguage = {
    {"CHOOSE A FILE", "CHOISIR UN FICHIER", "DATEI WAEHLEN", "SCEGLI UN FILE", "ELIGE UN ARCHIVO"}};
