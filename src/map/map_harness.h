#pragma once
// The field's test-harness commands (handed to the platform in PortGame).
// 1 done, 0 refused or its condition not met, -1 not a field command.
int MapHarnessCommand(const char* name, int arg);
// Puts the player before the first closed door of the room (a story door
// when eventDoor is not 0; with HARNESS_DOOR_POSE_EXIT_HALL the door into
// the exit hall, open or not) and adds a map card of every kind; 1 done.
#define HARNESS_DOOR_POSE_EXIT_HALL 2
int PortHarnessDoorPose(int eventDoor);
// A new game of the current story placed on `floor` in `world` at the step
// whose door starts `event` (in the room the door returns to), or at the
// list's end step in the floor's exit room; the caller plays the event. 1
// done, 0 refused (logged). Event MAP_STORY_NO_EVENT places the story at the
// step of the world's boss door and requests its battle: 2 done.
int MapHarnessPlaceStory(int event, int floor, int world);
