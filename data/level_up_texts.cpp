// Texts of the level-up screen's stat message and the sleights' help topics,
// by language (English, French, German, Italian, Spanish).
//
// PLACEHOLDER DATA: the real words and help texts are not known yet; these
// stand in with the shapes the message and the help window lay out (the
// German verb follows the amount, the Spanish maximum-HP verb has its own form).
// The message sets the amount 6 pixels after the verb, so the verbs that
// come first end with a colon, which that wider gap follows as a reader
// expects ("CP UP: 25.").
#include "card/level_up.h"

const LocalizedText gLvupMsgHpTextByLanguage = {{"MAX HP", "PV MAX", "MAX KP", "PS MAX", "PV MAX"}};
const LocalizedText gLvupMsgCpTextByLanguage = {{"CP", "PC", "KP", "PC", "PC"}};
const LocalizedText gLvupMsgDpTextByLanguage = {{"DP", "PD", "DP", "PD", "PD"}};
const LocalizedText gLvupMsgApTextByLanguage = {{"AP", "PA", "AP", "PA", "PA"}};
const LocalizedText gLvupMsgIncreasedTextByLanguage = {{"UP:", "PLUS :", "MEHR", "PI\xD9:", "SUBE:"}};
const LocalizedText gLvupMsgHpIncreasedTextByLanguage = {{"UP:", "PLUS :", "MEHR", "PI\xD9:", "SUBEN:"}};

// Topics of one, two and three pages in turn, so that the help window's
// paging has every shape to show.
static const LocalizedText sHelpPage1 = {{"SLEIGHT HELP", "SLEIGHT HELP", "SLEIGHT HELP", "SLEIGHT HELP",
                                          "SLEIGHT HELP"}};
static const LocalizedText sHelpPage2 = {{"PAGE TWO", "PAGE TWO", "PAGE TWO", "PAGE TWO", "PAGE TWO"}};
static const LocalizedText sHelpPage3 = {{"PAGE THREE", "PAGE THREE", "PAGE THREE", "PAGE THREE", "PAGE THREE"}};
static const LocalizedText* const sHelpLines[] = {&sHelpPage1, &sHelpPage2, &sHelpPage3};
static const CardHelpDef sHelpTopic1 = {sHelpLines, 1};
static const CardHelpDef sHelpTopic2 = {sHelpLines, 2};
static const CardHelpDef sHelpTopic3 = {sHelpLines, 3};

#define T3 &sHelpTopic1, &sHelpTopic2, &sHelpTopic3
#define T15 T3, T3, T3, T3, T3
const CardHelpDef* const gCardHelpDefs[CARD_HELP_TOPICS] = {T15, T15, T15, T15, T15, T3, T3, T3, &sHelpTopic1};
