#pragma once
// Save images for the screen tests, made with the game's own save code in
// the save memory: blank, files in given worlds, a suspend record, the first
// story cleared, and damaged records.
#include <cstring>

#include "game_state.h"
#include "game_state_services.h"
#include "gba/memory.h"
#include "save.h"

struct SaveFixture {
    bool keldanClear = false;
    int largeFileWorld[2] = {-1, -1};  // -1: no file
    int smallFileWorld[2] = {-1, -1};
    u32 playTime = 0;  // of every file written
    bool suspend = false;
    bool damageLarge0 = false;
    bool damageHeader = false;
};

inline void BuildSave(const SaveFixture& f) {
    memset(GBA_PTR(u8, SRAM_START), 0xFF, SRAM_SIZE);
    ResetGameState();
    gLanguage = 0;
    if (f.keldanClear) gGameState.flags |= GAME_FLAG_KELDAN_CLEAR;
    // A file's summary goes to the entry its story and file flags name.
    u32 story = gGameState.flags;
    gGameState.playTime = f.playTime;
    for (u8 i = 0; i < 2; i++) {
        gGameState.flags = story | (i ? u32(GAME_FLAG_SECOND_FILE) : 0u);
        if (f.largeFileWorld[i] >= 0) {
            gGameState.world = u8(f.largeFileWorld[i]);
            SaveWriteFileLarge(i);
        }
        gGameState.flags |= GAME_FLAG_DORRAN;
        if (f.smallFileWorld[i] >= 0) {
            gGameState.world = u8(f.smallFileWorld[i]);
            SaveWriteFileSmall(i);
        }
    }
    gGameState.flags = story;
    SaveWriteHeader(-1);
    if (f.suspend) SaveWriteSystem();
    if (f.damageLarge0)
        for (u8 c = 0; c < 2; c++) SaveSetFileLargeState(0, c, SAVE_STATUS_CORRUPT);
    if (f.damageHeader)
        for (u8 c = 0; c < 2; c++) SaveSetHeaderState(c, SAVE_STATUS_CORRUPT);
    ResetGameState();
}
