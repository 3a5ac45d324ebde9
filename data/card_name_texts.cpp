// The premium roulette's result message by language, and the suffix each
// language sets at the card's name.
//
// PLACEHOLDER DATA: the message texts are not known; the suffixes are the
// known ones (French " est" after the name, Spanish mark 0xA1 before it).
#include "card/card_name_display.h"

const LocalizedText gPremiumCardMessageTextByLanguage = {
    {"BECAME PREMIUM", "BECAME PREMIUM", "BECAME PREMIUM", "BECAME PREMIUM", "BECAME PREMIUM"}};
const LocalizedText gPremiumCardNameSuffixByLanguage = {{"", " est", "", "", "\xA1"}};
