#pragma once
// Field calls of the developer modes. Until the field lands they are weak
// defaults in field_standin.cpp; the field's own header replaces this one.
#include "gba/types.h"

void AdvanceFloorStory();
