/*
 * Builds a save in the emulated save memory: the caller sets up the game state between the two
 * calls, and the second stores it and copies the memory out to a file.
 */
#include "resume_save.h"

#include <cstring>

#include "game_state.h"
#include "gba/memory.h"
#include "main.h"
#include "save.h"

void BeginResumeSave() {
    memset(GBA_PTR(u8, SRAM_START), 0xFF, SRAM_SIZE);
    ResetGameState();
    gLanguage = 0;
    SaveWriteHeader(-1);
}

void WriteResumeSave(const TempDir& dir) {
    SaveWriteSystem();
    dir.Write("tavro.sav", std::string(GBA_PTR(const char, SRAM_START), SRAM_SIZE));
    ResetGameState();
}

std::string PulseKeys(int first, int last, const char* key) {
    std::string keys;
    // From 0 up to 16 with key A this gives "0-1:A,8-9:A,".
    for (int f = first; f < last; f += 8) keys += std::to_string(f) + "-" + std::to_string(f + 1) + ":" + key + ",";
    return keys;
}
