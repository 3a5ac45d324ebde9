#pragma once
// The field's test-harness commands (handed to the platform in PortGame).
// 1 done, 0 refused or its condition not met, -1 not a field command.
int MapHarnessCommand(const char* name, int arg);
// Puts the player before the first closed door of the room (a story door
// when eventDoor is not 0) and adds a map card of every kind; 1 done.
int PortHarnessDoorPose(int eventDoor);
// A new game of the current story placed on `floor` in `world` at the step
// whose door starts `event` (in the room the door returns to), or at the
// list's end step in the floor's exit room; the caller plays the event. 1
// done, 0 refused (logged).
int MapHarnessPlaceStory(int event, int floor, int world);
