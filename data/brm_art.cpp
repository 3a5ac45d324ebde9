#include "brm_art.h"

// Placeholder rows: the column is the row.
const uint8_t gTrap01AnimDefs[5] = {0, 1, 2, 3, 4};
