#pragma once
// The worlds' names (0-13), one text per language.
#include "msg/text.h"

#define MAP_WORLD_NAME_ROWS 14

extern const LocalizedText gMapWorldNames[MAP_WORLD_NAME_ROWS];
