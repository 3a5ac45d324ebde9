#pragma once
// What the game's battle HUD asks of the redrawn HUD: whether to tag its
// sprites for the high-resolution pictures.

// Nonzero when visible, the redrawn HUD is on with its art loaded, a HUD
// scale is set and the options overlay is closed.
int PortHdHudEnemy(int visible, int ratio, int layer);
// Nonzero when the redrawn player frame is ready (developer switch).
int PortHdHudPlayerFrameReady();
