#pragma once
// Save states.

void PortStateRequestLoad(const char* path);
