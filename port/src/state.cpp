// Save states.
#include "state.h"

void PortStateRequestLoad(const char*) {}
