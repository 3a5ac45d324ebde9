#pragma once
// Whole-program runs of the story's steps on the test cartridge (as
// make_test_cart writes it): the game placed on a floor at a step by
// TAVRO_STORY=EVENT:FLOOR:WORLD, with the field, story and mode traces.
#include <string>

#include "btl_run.h"

// Writes the test cartridge into `dataDir` and returns the options of a run
// of `story` ("EVENT:FLOOR:WORLD") that quits at `quitFrame` (or once
// `doneLine` shows, when given). Without `keys` the player presses A every 10
// frames and holds RIGHT in between (through messages, the result screens
// and the exit hall to its upward stair); `modes` is TAVRO_MODE.
ChildOptions StoryStepRunOptions(const std::string& dataDir, const std::string& story, int quitFrame,
                                 const std::string& doneLine = "", const std::string& keys = "",
                                 const std::string& modes = "");

// "battleend" every 50 frames from `first` to `last`: each battle on the way
// ends soon after it starts (the command does nothing outside a battle).
std::string BattleEnds(int first, int last);
