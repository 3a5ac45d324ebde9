// View size and window mode: fixed view, windowed, until they are built.
#include "window.h"

void ApplyWindowMode() {}
void UpdateResolution() {}
float PortFitScale() { return 0; }
int PortAutoScale() { return 0; }
