// Texts of the level-up screen's stat message and the sleights' help topics,
// by language (English, French, German, Italian, Spanish).
//
// PLACEHOLDER DATA: the real words and help texts are not known yet; these
// stand in with the shapes the message and the help window lay out (the
// German verb follows the amount, the Spanish maximum-HP verb has its own form).
#include "card/level_up.h"

const LocalizedText gLvupMsgHpTextByLanguage = {{"MAX HP", "PV MAX", "MAX KP", "PS MAX", "PV MAX"}};
const LocalizedText gLvupMsgCpTextByLanguage = {{"CP", "PC", "KP", "PC", "PC"}};
const LocalizedText gLvupMsgDpTextByLanguage = {{"DP", "PD", "DP", "PD", "PD"}};
const LocalizedText gLvupMsgApTextByLanguage = {{"AP", "PA", "AP", "PA", "PA"}};
const LocalizedText gLvupMsgIncreasedTextByLanguage = {{"UP BY", "PLUS", "MEHR", "PIU", "SUBE"}};
const LocalizedText gLvupMsgHpIncreasedTextByLanguage = {{"UP BY", "PLUS", "MEHR", "PIU", "SUBEN"}};

static const LocalizedText sHelpLine = {{"SLEIGHT HELP", "SLEIGHT HELP", "SLEIGHT HELP", "SLEIGHT HELP",
                                         "SLEIGHT HELP"}};
static const LocalizedText* const sHelpLines[] = {&sHelpLine};
static const CardHelpDef sHelpTopic = {sHelpLines, 1};

#define T &sHelpTopic
#define T10 T, T, T, T, T, T, T, T, T, T
const CardHelpDef* const gCardHelpDefs[CARD_HELP_TOPICS] = {T10, T10, T10, T10, T10, T10, T10, T10, T, T, T, T, T};
