#pragma once
// The file screens: choose the file of a new game, load a saved file, and
// the blank screen that shows one system message.
#include "msg/text.h"

extern const LocalizedText gNewGameSlotMenuTextByLanguage;
