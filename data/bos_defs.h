#pragma once
// The bosses' and humanoid opponents' body records, one per task.
#include "bos/bos_body.h"

enum BosDefId : u8 {
    BOS_DEF_GA,
    BOS_DEF_ZQ,
    BOS_DEF_JG,
    BOS_DEF_NETHRA,
    BOS_DEF_PC,
    BOS_DEF_GH,
    BOS_DEF_GCS,
    BOS_DEF_GRUBWELL,
    BOS_DEF_LST,
    BOS_DEF_ARDWYN,
    BOS_DEF_SKARROW,
    BOS_DEF_RAVIK,
    BOS_DEF_MORVATH,
    BOS_DEF_DORRAN,
    BOS_DEF_BRANNOCH,
    BOS_DEF_YSOLDE,
    BOS_DEF_CALDER,
    BOS_DEF_TESSALY,
    BOS_DEF_VEYRAD,
    BOS_DEF_GRUMMOND,
    BOS_DEF_ROBE,
    BOS_DEF_COUNT
};

extern const BosDef gBosDefs[BOS_DEF_COUNT];
