#pragma once
// Each humanoid opponent's card decision parameters, by battle id.
#include "bos/hum_common.h"

#define HUM_CARD_PARAM_COUNT 20
extern const HumCardParams gHumCardParams[HUM_CARD_PARAM_COUNT];
