#pragma once
// The one reset every test starts from: the state the test program found
// before its first test, so that a test runs as it does alone in a process
// whatever earlier tests left. The test main captures that state and runs the
// resets; a fixture needs no reset of its own for what they cover.

// Captures the fresh state; once, before the first test.
void CaptureFreshStateForTest();
// Before every test (after its suite's set-up, which only loads a cartridge):
// the machine (memory, I/O, the game's globals, the devices), the save
// memory (no bank file loaded), the settings and the start-up switches as
// captured, and no notice of a file left unwritten.
void ResetStateForTest();
// Before every suite (before its set-up): no cartridge in the slot.
void EmptyCartridgeSlotForTest();
// A cold boot of the game in this process, as at power-on with no developer
// start point: no soft-reset marker, frame 0, the system set up, no key held,
// VBlank on.
void ColdBootForTest();
