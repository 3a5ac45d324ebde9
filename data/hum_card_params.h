#pragma once
// Each humanoid opponent's card decision parameters, by battle id, and the
// stock recipes they collect.
#include "bos/hum_common.h"

#define HUM_CARD_PARAM_COUNT 20
extern const HumCardParams gHumCardParams[HUM_CARD_PARAM_COUNT];

// Recipes A-D: three move ids stocked in this order.
#define HUM_RECIPE_COUNT 4
extern const u32 gHumStockRecipes[HUM_RECIPE_COUNT][3];
