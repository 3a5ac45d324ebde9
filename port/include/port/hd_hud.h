#pragma once
// What the battle HUD asks of the redrawn HUD layer: whether it shows a
// gauge or digit itself, so that the game tags the sprites it replaces.

// Nonzero when `visible` is nonzero and the redrawn HUD is on, loaded, scaled
// and not behind the options overlay. The enemy gauge passes its ratio and
// layer; other callers pass 1 only to learn whether to tag.
int PortHdHudEnemy(int visible, int ratio, int layer);
// Nonzero when the developer switch TAVRO_HDHUD_FRAME_PROBE is set and the
// redrawn HUD is on, ready and not behind the overlay.
int PortHdHudPlayerFrameReady();
