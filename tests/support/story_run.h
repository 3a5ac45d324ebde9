#pragma once
// Whole-program story runs: the game started headless on the story cartridge
// at an event (TAVRO_STORY) with the story and mode traces on.
#include <string>

#include "btl_run.h"

// Writes the story cartridge into `dataDir` and returns the options of a run
// starting at `event` (power-on when negative), with key script `keys` (none when empty) and the quit frame.
ChildOptions StoryRunOptions(const std::string& dataDir, int event, const std::string& keys, int quitFrame);

// The frame of the first "harness: frame N mode NAME" line for the mode, -1 if none.
int ModeEntryFrame(const std::string& log, const std::string& mode);

// A key script pressing `key` for one frame every `step` frames from `first` to
// `last` ("30:A,45:A,..."), to page through an event's messages.
std::string StoryKeyTaps(const std::string& key, int first, int last, int step);
