#pragma once
// The game's test-harness commands (PortGame.harnessCommand): 1 done, -1 when
// no command carried it out (the platform then tries the mode names).
int HarnessCommand(const char* name, int arg);
