#pragma once
// Battery-save files: the 64 KiB of save memory kept in "tavro.sav" and the
// bank files beside it.
#include <cstddef>
#include <cstdint>

void PortSramLoad();
void PortSramSyncIfDirty();
void PortSramSwitchBank();
const char* PortSaveName();
// The file name of a save bank (1-5).
const char* PortSaveBankFileName(int bank);
int PortSramBank();
// 1 when a save image holds at least one intact save record.
int PortSramHoldsRecord(const uint8_t* image, size_t size);
