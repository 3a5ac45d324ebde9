#pragma once
// Save states: requests are queued and served at the main loop's VBlank wait.

// The current slot, 1-9.
extern int gPortStateSlot;

// Queue a save or a load; without a path, the current slot's file.
void PortStateRequestSave(const char* path);
void PortStateRequestLoad(const char* path);
// Serves the queued requests (only from the main loop's wait).
void PortStateService();
// The queued request: its path (empty when none) and which kinds wait.
const char* PortStatePending(int* save, int* load);
