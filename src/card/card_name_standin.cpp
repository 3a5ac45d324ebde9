// Stand-in for what the premium result message needs of the roulette, built
// elsewhere: the card it stopped on. Weak, so the roulette's definition replaces it.
#include "card/card_name_display.h"

__attribute__((weak)) const CardDef* GetPremireSelectedCardDef() { return nullptr; }
