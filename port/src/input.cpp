// Input mapping.
#include "input.h"

void PortInputInit() {}
