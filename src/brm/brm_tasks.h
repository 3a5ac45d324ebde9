/*
 * Makes the world's task descriptors known to code that creates tasks, and lays out the arguments
 * some of them start with. A descriptor carries a name, callbacks for set-up, update, drawing and
 * end, and the size of its work block; an update that returns 0 ends the task. Arguments reach the
 * set-up callback as an untyped pointer, so nothing checks that the struct passed is the one the
 * task expects.
 */
#pragma once
// The task families of the picture-book world, by descriptor.
#include "brm/brm_effects.h"
#include "brm/brm_state.h"
#include "taskpool.h"

extern const TaskDesc gTaskDescBrmMap;
extern const TaskDesc gTaskDescBrmNubbin;
extern const TaskDesc gTaskDescBrmBeeAfterEvent;
extern const TaskDesc gTaskDescBrmGrizzletail;
extern const TaskDesc gTaskDescBrmBee;
extern const TaskDesc gTaskDescBrmGrizzle;
extern const TaskDesc gTaskDescBrmHoneycomb;
extern const TaskDesc gTaskDescBrmStrix;
extern const TaskDesc gTaskDescBrmStrixballoon;
extern const TaskDesc gTaskDescBrmWagon;
extern const TaskDesc gTaskDescBrmWagonwheel;
extern const TaskDesc gTaskDescBrmBurrowAfterEvent;
extern const TaskDesc gTaskDescBrmCabbageAfterEvent;
extern const TaskDesc gTaskDescBrmBurrow;
extern const TaskDesc gTaskDescBrmCabbageborn;
extern const TaskDesc gTaskDescBrmCabbage;
extern const TaskDesc gTaskDescBrmVegetable;
extern const TaskDesc gTaskDescBrmBounder;
extern const TaskDesc gTaskDescBrmKipFootmark;
extern const TaskDesc gTaskDescBrmBounderkip;
extern const TaskDesc gTaskDescBrmKip;
extern const TaskDesc gTaskDescBrmBramble;
extern const TaskDesc gTaskDescBrmGauge;
extern const TaskDesc gTaskDescBrmPrize;
// Placed by the map.
extern const TaskDesc gTaskDescBrmHoney;
extern const TaskDesc gTaskDescBrmTrapballoon;
extern const TaskDesc gTaskDescBrmPitAndButterfly;
extern const TaskDesc gTaskDescBrmTrap;
extern const TaskDesc gTaskDescBrmBounderstump;
extern const TaskDesc gTaskDescBrmBounderBoard;
extern const TaskDesc gTaskDescBrmBramblestump;
extern const TaskDesc gTaskDescBrmLeaf;
extern const TaskDesc gTaskDescBrmTanpopo;
extern const TaskDesc gTaskDescBrmButterfly;
extern const TaskDesc gTaskDescBrmButterflyRight;
extern const TaskDesc gTaskDescBrmButterflyLeft;
extern const TaskDesc gTaskDescBrmMapbeeborn;
extern const TaskDesc gTaskDescBrmMapbutterflyborn;
extern const TaskDesc gTaskDescBrmMapobjhit;
extern const TaskDesc gTaskDescBrmPile;
extern const TaskDesc gTaskDescBrmMapanime;

// Arguments of the placed objects.
struct BrmSpawnArgs {
    BrmPos pos;
    // The record has bits for ids 0 to 127; IsBrmPrizeDropped answers false for anything above.
    u32 prizeId;
};
// kind sits where BrmSpawnArgs has prizeId, right after the 16-byte position, so the two structs
// can't stand in for each other.
struct BrmMapobjhitArgs {
    BrmPos pos;
    u32 kind;
    u32 prizeId;
};
struct BrmPileArgs {
    BrmPos pos;
    u32 stage;  // 8: random
};
// Same layout as BrmPileArgs, but the last word is a kind, not a stage.
struct BrmPrizeArgs {
    BrmPos pos;
    u32 kind;
};
// Shadows, sleep marks and sparks: brm/brm_effects.h.
// The luring objects and Bramble's balloons.
extern const TaskDesc gTaskDescBrmBalloon;
extern const TaskDesc gTaskDescBrmFreeballoon;
