#pragma once
// The objects that stop or lure Bramble: traps, pits, balloons, honey pots,
// leaf piles, the vegetable patch, and the balloons of his rides.
#include "brm/brm_state.h"
#include "gba/types.h"

enum BrmPileStage : u16 {
    BRM_PILE_STAGE_HEIGHT_4 = 0,
    BRM_PILE_STAGE_HIT_TO_3 = 1,
    BRM_PILE_STAGE_HEIGHT_3 = 2,
    BRM_PILE_STAGE_HIT_TO_2 = 3,
    BRM_PILE_STAGE_HEIGHT_2 = 4,
    BRM_PILE_STAGE_HIT_TO_1 = 5,
    BRM_PILE_STAGE_HEIGHT_1 = 6,
    BRM_PILE_STAGE_FLAT = 7,
    BRM_PILE_STAGE_RANDOM = 8,
};

enum BrmHoneyState : u32 {
    BRM_HONEY_STATE_WAIT_BRAMBLE = 0,
    BRM_HONEY_STATE_WAIT_EAT = 1,
    BRM_HONEY_STATE_EATEN = 2,
};

#define BRM_VEGETABLE_X 0x1AC00
#define BRM_VEGETABLE_Y 0x18000
#define BRM_STRIX_BALLOON_X 0x3FD00
#define BRM_STRIX_BALLOON_Y 0x21B00

u16 GetRandomBrmPileStage();
u16 NextBrmPileStage(u16 stage);
s32 GetBrmPileHeight(u16 stage);  // pixels
bool IsBrmNearScreen(s32 x, s32 y);
