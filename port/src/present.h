#pragma once
// Presentation of the canvas in the window.

void PortPresent();
