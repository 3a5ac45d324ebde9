#pragma once
// The notice screens and the save check of the first one.
#include "gba/types.h"

extern u8 sCopyrightExtraScreen;    // 1 while page A is shown
extern u8 sCopyrightSaveCorrupted;  // 1 when the check cleared a record

// Checks every save record in order (header, the four files, the suspend
// record) and clears the damaged ones; sets sCopyrightSaveCorrupted if any.
void CheckSaveRecords();
