// Texts of the deck screens' dialogs, by language (English, French, German,
// Italian, Spanish).
//
// PLACEHOLDER DATA: the real texts are not known yet; these stand in with
// the shapes the dialogs lay out (one line, or two split by 0x1F). The card
// deletion question and refusal have the game's English in every language
// (the cartridge's own records give the other four when found).
#include "card/deck_menu.h"

#define SAME5(s) {{s, s, s, s, s}}

const LocalizedText gDeckEquipTextByLanguage = SAME5("EQUIPPED");
const LocalizedText gDeckErrorCpTextByLanguage = SAME5("NOT ENOUGH CP\x1F" "FOR THIS DECK");
const LocalizedText gDeckErrorNoAttackCardTextByLanguage = SAME5("THE DECK NEEDS\x1F" "AN ATTACK CARD");
const LocalizedText gDeckErrorLastAttackCardTextByLanguage = SAME5("You can't delete any\x1F" "more cards.");
const LocalizedText gDeckErrorDeckFullTextByLanguage = SAME5("DECK FULL");
const LocalizedText gDeleteCardConfirmTextByLanguage = SAME5("Delete this card?");
const LocalizedText gDeckClearConfirmTextByLanguage = SAME5("CLEAR THIS DECK?");
