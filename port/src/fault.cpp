// Memory-fault completion.
#include "fault.h"

void PortBiosFaultInstall() {}
