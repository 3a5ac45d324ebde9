// Stand-ins for the presentation marks (port/present_hooks.h) until side
// panels, narrow scenes and menu headers are presented.
#include "port/present_hooks.h"

void PortMenuPanelSide(int) {}
void PortMenuHeaderSource(void*, void*, void*) {}
void PortSideStyle(int) {}
void PortSceneNarrow(int) {}
void PortCoverIntro() {}
