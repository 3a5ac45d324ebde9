/*
 * Expands a table by macro: the column picks a family's addresses and the row becomes the
 * animation id, so row 3, column 2 is family 2 with id 3.
 */
#include "brm_keldan_anims.h"

#define P(n, id) {BRM_KELDAN_FAMILY_ADDR(n), BRM_KELDAN_FAMILY_ADDR(n) + 0x100u, BRM_KELDAN_FAMILY_ADDR(n) + 0x200u, (id)}
#define ROW(id) {P(0, id), P(1, id), P(2, id), P(3, id), P(4, id)}

// Placeholder rows.
const BrmAnimDesc gBrmKeldanAnimDescs[BRM_KELDAN_ANIM_ROWS][BRM_KELDAN_ANIM_COLUMNS] = {
    ROW(0), ROW(1), ROW(2), ROW(3), ROW(4), ROW(5), ROW(6), ROW(7), ROW(8), ROW(9), ROW(10),
};

#undef ROW
#undef P
