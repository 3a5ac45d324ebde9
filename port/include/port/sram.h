#pragma once
// Battery-save files: the 64 KiB of save memory kept in "tavro.sav" and the
// bank files beside it.

void PortSramLoad();
void PortSramSyncIfDirty();
void PortSramSwitchBank();
const char* PortSaveName();
int PortSramBank();
