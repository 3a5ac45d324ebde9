// Localized words and prompts of the message windows and file screens
// (English, French, German, Italian, Spanish).
//
// The yes and no words' English is the game's; their other languages and
// the file menu's prompt are PLACEHOLDER DATA in the same shape (the
// cartridge's own records replace the words when found).
#include "msg/msgwin.h"
#include "title/file_screens.h"

const LocalizedText gYesChoiceTextByLanguage = {{"Yes", "Oui", "Ja", "Si", "Si"}};
const LocalizedText gNoChoiceTextByLanguage = {{"No", "Non", "Nein", "No", "No"}};
const LocalizedText gNewGameSlotMenuTextByLanguage = {
    {"CHOOSE A FILE", "CHOISIR UN FICHIER", "DATEI WAEHLEN", "SCEGLI UN FILE", "ELIGE UN ARCHIVO"}};
