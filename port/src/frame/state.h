#pragma once
// Save states: requests are queued and served at the main loop's VBlank wait.
#include "gba/types.h"

// The current slot, 1-9.
extern int gPortStateSlot;

// The slot's file "states/slotN.vlst" in the data folder (N = slot mod 10);
// creates the "states" folder. The text lives in a buffer of its own.
const char* PortStatePath(int slot);
// Queue a save or a load; without a path, the current slot's file. Both share
// one path: a later request replaces the path of one not yet served.
void PortStateRequestSave(const char* path);
void PortStateRequestLoad(const char* path);
// Serves the queued requests (only from the main loop's wait): the save
// first, then the load.
void PortStateService();
// The queued request: its path (empty when none) and which kinds wait.
const char* PortStatePending(int* save, int* load);
// This build's identifier, as written into every state file.
u32 PortStateBuildId();
// The notice the last served request showed ("State 3 saved", ...).
const char* PortStateLastNotice();
