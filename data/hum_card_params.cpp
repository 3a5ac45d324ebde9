// The humanoid opponents' card decision parameters (interval, reach box,
// recipe at start, recipe after a stock-count stock).
#include "hum_card_params.h"

// battle, interval, enraged interval, offset, width, depth, recipe at start
// (0 none, 1 A, 2 B, 3 A or B), new recipe
const HumCardParams gHumCardParams[HUM_CARD_PARAM_COUNT] = {
    {161, 20, 0, 40, 40, 20, 0, HUM_RECIPE_KEEP},   // rival
    {168, 15, 0, 40, 40, 20, 1, HUM_RECIPE_A},
    {171, 15, 0, 40, 40, 20, 1, HUM_RECIPE_A},
    {169, 10, 0, 40, 40, 20, 1, HUM_RECIPE_A},
    {170, 3, 0, 40, 40, 20, 1, HUM_RECIPE_A_OR_B},
    {172, 3, 0, 40, 40, 20, 1, HUM_RECIPE_A_OR_B},
    {166, 30, 0, 80, 80, 24, 1, HUM_RECIPE_KEEP},   // darkness boss
    {177, 2, 0, 80, 80, 24, 1, HUM_RECIPE_A_OR_B},
    {162, 20, 0, 40, 40, 24, 1, HUM_RECIPE_A},      // fire boss
    {173, 5, 0, 40, 40, 24, 1, HUM_RECIPE_A_OR_B},
    {159, 8, 0, 32, 32, 24, 1, HUM_RECIPE_A_OR_B},  // swordsman
    {160, 15, 3, 40, 40, 24, 1, HUM_RECIPE_KEEP},   // arena villain: its attacks set the recipe
    {158, 13, 0, 40, 40, 24, 3, HUM_RECIPE_A_OR_B}, // pirate
    {163, 15, 0, 80, 80, 50, 1, HUM_RECIPE_A},      // lightning boss
    {174, 5, 0, 80, 80, 50, 1, HUM_RECIPE_A_OR_B},
    {167, 3, 0, 40, 40, 20, 1, HUM_RECIPE_KEEP},    // rock boss
    {165, 4, 0, 40, 40, 24, 2, HUM_RECIPE_A_OR_B},  // scythe boss
    {164, 30, 0, 40, 40, 24, 1, HUM_RECIPE_A},      // ice boss
    {175, 5, 0, 40, 40, 24, 1, HUM_RECIPE_A_C_D},
    {176, 30, 0, 40, 40, 24, 1, HUM_RECIPE_A_B_D},
};
