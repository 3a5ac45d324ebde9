#pragma once
// The screen mosaic transition: the mosaic size of backgrounds and sprites
// moves towards a target over a number of frames.
#include "gba/types.h"

void MosaicStartIn(u16 frames, u32 size);
void MosaicStartOut(u16 frames, u32 size);
u8 MosaicIsActive();
void MosaicReset();
void MosaicUpdate();
