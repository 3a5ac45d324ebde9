// The engine's mix buffer, kept by the platform across soft resets.
#include "port/sound_glue.h"

PortMixBuffer gPortMix = {{}, {}, 0, 0, 0, 0, 1.0f, 1.0f};
