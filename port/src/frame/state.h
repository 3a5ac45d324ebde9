#pragma once
// Save states: requests are queued and served at the main loop's VBlank wait.
#include <cstddef>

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
// A state file: magic "VLST", version, build identifier, then the keyed
// digest (HMAC-SHA-256) of those 12 bytes and the body, under this data
// folder's key ("state.key", made at first need). Only states this
// installation wrote load.
enum { PORT_STATE_HEADER_SIZE = 44, PORT_STATE_KEY_SIZE = 32 };
// Writes the keyed digest of a whole state file (header and body) into its
// header; false, with nothing changed, when the key cannot be had.
bool PortStateSeal(void* file, size_t size);
// Where a state file keeps the bytes at `p` (handheld memory or a game
// global); 0 when a state holds no such bytes.
size_t PortStateFileOffset(const void* p);
