#pragma once
// Battery-save files: the 64 KiB of save memory kept in "tavro.sav" and the
// bank files beside it.
#include <cstddef>
#include <cstdint>

void PortSramLoad();
// Writes the bank's file when save memory changed; 1 when file and memory
// agree. A failed write is retried at the next call; it is logged and held
// on the window, once for each image of the game's that could not be
// written, until a key or a write that succeeds.
int PortSramSyncIfDirty();
// The quit sequence's write: a save left unwritten is logged and shown again.
int PortSramQuitSync();
// 1 while save memory holds what the bank's file does not.
int PortSramUnwritten();
// 1 while the window holds the notice of a battery save left unwritten.
int PortSramNoticeShown();
// Tests: no bank loaded, nothing written until the next load.
void PortSramUnload();
void PortSramSwitchBank();
const char* PortSaveName();
// The file name of a save bank (1-5).
const char* PortSaveBankFileName(int bank);
int PortSramBank();
// 1 when a save image holds at least one intact save record.
int PortSramHoldsRecord(const uint8_t* image, size_t size);
