#pragma once
// Save files for whole-program runs that the title's RESUME continues: the
// game state set up between the two calls is kept in a suspend record.
#include <string>

#include "temp_dir.h"

// Blanks the save memory, resets the game state and writes the header.
void BeginResumeSave();
// Writes the suspend record, copies the save memory to the folder's
// tavro.sav and resets the game state again.
void WriteResumeSave(const TempDir& dir);
// A key script pressing KEY for two frames in every eight from FIRST up to
// LAST (without the closing "0"): enough to step through the title's screens.
std::string PulseKeys(int first, int last, const char* key = "A");
