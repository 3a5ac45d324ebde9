// Stand-ins for the display engine (see engine.h); they keep the screen blank.
#include "engine.h"

void VTransInit() {}
void VTransReset() {}
void FlushDma3Queue() {}
void FlushDma3QueueWithCpu() {}
void InitDisplayRegs() {}
void CommitDisplayRegs() {}
void BgInit() {}
void BgReset() {}
void SpriteInit() {}
void SpriteReset() {}
void SortSprites() {}
void UpdateSpriteOam() {}
void FadeInit() {}
void FadeReset() {}
void FadeUpdate() {}
u16 FadeGetColor() { return 0; }
void MosaicReset() {}
void MosaicUpdate() {}
void PalletInit() {}
void ResetPaletteEffect() {}
