#pragma once
// The story's step lists of every world, for both stories, on a synthetic
// cartridge (the lists the worlds' room definitions point at).
//
// PLACEHOLDER DATA: the lists are chosen for the floor fixture's doors
// (floor_fixture.h) and follow the event table's routing: each step's event
// (or the world's boss battle, for a boss door) ends in exactly one move of
// the floor's story, and the world's last door is followed by the end step.
#include <cstdint>

#include "synthetic_cart.h"

struct StoryStep {
    uint8_t door;   // event-door index on the floor, or 255 for the end step
    uint8_t event;  // the event the door starts (not read for boss doors)
};

// The steps of world `world` (0-13) in one story, the end step included.
struct StoryStepList {
    const StoryStep* steps;
    uint32_t count;
};
StoryStepList StorySteps(bool dorran, int world);

// The world the test road takes on each floor (world select's choice), as
// the events' world grants allow: floor 0-12 of the first story, 0-11 of the
// second; -1 past the story's floors.
int StoryRoadWorld(bool dorran, int floor);

// Where the world's list lies on the cartridge.
uint32_t StoryStepListAddr(bool dorran, int world);

// Writes every world's two lists and points the worlds' room definitions at them.
void PutStoryStepLists(SyntheticCart& cart);
