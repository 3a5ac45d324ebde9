#pragma once
// The display engine as the runtime core sees it: shadow registers and the
// transfer queue, backgrounds, sprites, palettes, fades and the mosaic.
#include "bg.h"
#include "engine_regs.h"
#include "fade.h"
#include "fade_mosaic.h"
#include "pallet.h"
#include "sprite.h"
#include "vtrans.h"
