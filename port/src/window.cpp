// View size and window mode.
#include "window.h"

void ApplyWindowMode() {}
