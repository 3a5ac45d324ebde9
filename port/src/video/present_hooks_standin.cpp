// Stand-ins for the presentation marks (port/present_hooks.h) until narrow
// scenes and menu headers are presented.
#include "port/present_hooks.h"

void PortMenuHeaderSource(void*, void*, void*) {}
void PortSceneNarrow(int) {}
