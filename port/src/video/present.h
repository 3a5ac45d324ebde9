#pragma once
// Presentation of the canvas in the window.

// Shows the rendered canvas in the window (once per frame cycle and per pass
// of the options loop).
void PortPresent();
