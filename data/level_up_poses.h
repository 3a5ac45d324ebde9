#pragma once
// The character's sprite on the level-up screen, as numbered battle
// animations of each playable character: the stand pose it shows while a
// stat is chosen and the cheer it plays once one is.
//
// PLACEHOLDER DATA: the cheering animation's number is not known; the
// entrance animation stands in for it until it is.
#define LEVEL_UP_KELDAN_POSE_ANIM 1    // stand
#define LEVEL_UP_KELDAN_CHEER_ANIM 0   // placeholder: the entrance
#define LEVEL_UP_DORRAN_POSE_ANIM 0    // stand
#define LEVEL_UP_DORRAN_CHEER_ANIM 11  // placeholder: the entry
