#pragma once
// The field's test-harness commands (handed to the platform in PortGame).
// 1 done, 0 refused or its condition not met, -1 not a field command.
int MapHarnessCommand(const char* name, int arg);
