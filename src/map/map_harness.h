#pragma once
// The field's test-harness commands (handed to the platform in PortGame).
// 1 done, 0 refused or its condition not met, -1 not a field command.
int MapHarnessCommand(const char* name, int arg);
// Puts the player before the first closed door of the room (a story door
// when eventDoor is not 0) and adds a map card of every kind; 1 done.
int PortHarnessDoorPose(int eventDoor);
