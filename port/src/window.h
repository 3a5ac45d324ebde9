#pragma once
// View size and window mode.

void ApplyWindowMode();
// Recomputes the canvas size and the presentation scales (every frame cycle).
void UpdateResolution();
// Scale of the fit presentation (0 when not fitting) and of the automatic view.
float PortFitScale();
int PortAutoScale();
