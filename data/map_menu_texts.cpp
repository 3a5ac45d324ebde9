// The prompts of the field's pause menu and save-point menu (English, French,
// German, Italian, Spanish).
//
// PLACEHOLDER DATA: the game's own strings are not known yet; these stand in
// for them in the same shape.
#include "map/map_menu.h"

const LocalizedText gMapMenuQuickSaveTextByLanguage = {
    {"QUICK SAVE AND QUIT?", "SAUVEGARDE RAPIDE ?", "SCHNELL SPEICHERN?", "SALVATAGGIO RAPIDO?", "GUARDADO RAPIDO?"}};
const LocalizedText gMapSaveQuestionTextByLanguage = {
    {"SAVE YOUR PROGRESS?", "SAUVEGARDER ?", "SPEICHERN?", "SALVARE?", "GUARDAR?"}};
const LocalizedText gMapSaveDoneTextByLanguage = {
    {"SAVED.", "SAUVEGARDE FAITE.", "GESPEICHERT.", "SALVATO.", "GUARDADO."}};
