#pragma once
// The worlds' descriptions shown by world inspect (ids 0-13), one text per
// language.
#include "msg/text.h"

#define WORLD_DESCRIPTION_COUNT 14

extern const LocalizedText gWorldDescriptions[WORLD_DESCRIPTION_COUNT];
