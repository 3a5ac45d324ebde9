// PLACEHOLDER DATA. The effects' name art and starting counts are not known:
// every row but effect 0 (no effect, count 0) is a placeholder with no art,
// name frame = effect id and a count of 3. Replace the rows, not the code
// that reads them.
#include "uc_effect_defs.h"

#define NO_EFFECT {0, {}, 0, 0}
#define E(id) {0, {}, id, 3}

const UcEffectDef gUcEffectDefs[UC_EFFECT_DEF_COUNT] = {
    NO_EFFECT, E(1),  E(2),  E(3),  E(4),  E(5),  E(6),  E(7),  E(8),  E(9),  E(10),
    E(11),     E(12), E(13), E(14), E(15), E(16), E(17), E(18), E(19), E(20), E(21),
    E(22),     E(23), E(24), E(25), E(26), E(27), E(28), E(29), E(30), E(31), E(32),
    E(33),     E(34), E(35), E(36), E(37), E(38), E(39), E(40), E(41), E(42), E(43),
    E(44),     E(45), E(46), E(47), E(48), E(49), E(50), E(51), E(52), E(53), E(54),
};
