#pragma once
// The options overlay and the HD layers as the rest of the platform sees them.

void PortUiInit();
int PortUiActive();
void PortUiNotice(const char* text);
void PortHdHudShutdown();
