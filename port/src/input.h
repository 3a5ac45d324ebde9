#pragma once
// Keyboard and gamepad input mapped to the GBA keys.

void PortInputInit();
