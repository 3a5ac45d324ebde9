#pragma once
// The display engine's entry points that the runtime core calls: transfer
// queue and shadow registers, backgrounds, sprites, fades and palettes.
// engine.cpp holds do-nothing stand-ins until the display engine lands.
#include "gba/types.h"

void VTransInit();
void VTransReset();
void FlushDma3Queue();
void FlushDma3QueueWithCpu();
void InitDisplayRegs();
void CommitDisplayRegs();
void BgInit();
void BgReset();
void SpriteInit();
void SpriteReset();
void SortSprites();
void UpdateSpriteOam();
void FadeInit();
void FadeReset();
void FadeUpdate();
u16 FadeGetColor();
void MosaicReset();
void MosaicUpdate();
void PalletInit();
void ResetPaletteEffect();
