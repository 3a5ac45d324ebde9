// Presentation to the window.
#include "present.h"

void PortPresent() {}
