// The premium roulette's result message by language, and the suffix each
// language sets at the card's name.
//
// PLACEHOLDER DATA: the message texts are not known (each language has
// words of its own that read on after the name and its suffix); the
// suffixes are the known ones (French " est" after the name, Spanish mark
// 0xA1 before it).
#include "card/card_name_display.h"

const LocalizedText gPremiumCardMessageTextByLanguage = {
    {"BECAME PREMIUM", "DEVENUE PREMIUM", "IST JETZT PREMIUM", "ORA \xC8 PREMIUM", "YA ES PREMIUM!"}};
const LocalizedText gPremiumCardNameSuffixByLanguage = {{"", " est", "", "", "\xA1"}};
