#pragma once
// Presentation of the canvas in the window.

// Shows the rendered canvas in the window (once per frame cycle and per pass
// of the options loop).
void PortPresent();
// Before a frame is rendered: where the last present only copied the canvas
// into the window, the frame's rows go straight there too (gPortRowSink).
void PortPresentBeforeRender();
