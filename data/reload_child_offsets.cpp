// The stand-alone reload gauge's child cards: their offsets from the gauge,
// by side and slot (px).
//
// PLACEHOLDER DATA: the offsets are not known here; these rows put the four
// slots around the card, mirrored for the second side.
#include "card/card_reload_gage.h"

const s8 sKeldanReloadChildOffsetX[4] = {-14, 14, -10, 10};
const s8 sDorranReloadChildOffsetX[4] = {14, -14, 10, -10};
const s8 sReloadChildOffsetY[4] = {-10, -10, 10, 10};
