#pragma once
// The machine as a state body holds it: the handheld's memory regions, the
// game library's data and bss, and the devices' own blocks.
#include <cstddef>
#include <cstdint>
#include <vector>

extern const uint32_t kMachineRegions[6][2];  // start, size

std::vector<char> MachineBytes();
// The same into a buffer kept between calls (no allocation once it is big enough).
void MachineBytesInto(std::vector<char>& out);
void PutMachineBytes(const std::vector<char>& bytes);

// The machine as the test program found it before its first test; a test
// that saves and loads states starts from it, whatever earlier tests left.
void CaptureFreshMachine();
const std::vector<char>& FreshMachineBytes();
// The game library's data and bss as the test program found them: what a
// power-on gives the game (a soft reset does the same).
void PutFreshGameSections();
