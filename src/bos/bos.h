#pragma once
// Bosses and humanoid opponents as the battle sees them: the task of each
// (created in the actor pool without argument; each runs its whole fight),
// the humanoids' card key handlers (hum_common.h) and battle 149's bounds.
#include "bos/hum_common.h"
#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "gba/types.h"
#include "taskpool.h"

extern const TaskDesc gTaskDescBosGa;
extern const TaskDesc gTaskDescBosZq;
extern const TaskDesc gTaskDescBosJg;
extern const TaskDesc gTaskDescBosNethra;
extern const TaskDesc gTaskDescBosPc;
extern const TaskDesc gTaskDescBosGh;
extern const TaskDesc gTaskDescBosGcs;
extern const TaskDesc gTaskDescBosGrubwell;
extern const TaskDesc gTaskDescBosLst;    // argument: a cut-scene's pool, or none in battle
extern const TaskDesc gTaskDescPcAcddmg;  // argument: the playable body
extern const TaskDesc gTaskDescHumArdwyn;
extern const TaskDesc gTaskDescHumSkarrow;
extern const TaskDesc gTaskDescHumRavik;
extern const TaskDesc gTaskDescHumMorvath;
extern const TaskDesc gTaskDescHumDorran;
extern const TaskDesc gTaskDescHumBrannoch;
extern const TaskDesc gTaskDescHumYsolde;
extern const TaskDesc gTaskDescHumCalder;
extern const TaskDesc gTaskDescHumTessaly;
extern const TaskDesc gTaskDescHumVeyrad;
extern const TaskDesc gTaskDescHumGrummond;
extern const TaskDesc gTaskDescHumRobe;

// Battle 149's bounds: the pillar tops as the floor under x, walls where a
// body below a higher pillar's top meets it; nonzero when x was pushed.
u8 ClampBosZqBounds(s32* x, s32* y, s32* z, s32* floorZ);
