// Picture renderer: the answers of the HD-layer capture while it is not
// built: no glyphs, no HUD layer, no sprite mask.
#include <cstring>

#include "ppu/ppu_internal.h"

// The renderer's hooks: no sprite is left to another layer, no HUD layer.
int ExtHudLayer() { return 0; }
int ExtObjSkip(int) { return 0; }
int ExtObjSmallText(int) { return 0; }

void PortClearBgTextTiles() {}
void PortRegisterBgTextTile(void*, int, int, const void*) {}
int PortPpuTextGlyphs(PortTextGlyph*, int, int) { return 0; }
void PortPpuRenderHud(uint32_t*) {}
int PortPpuHudActive() { return ExtHudLayer(); }
int PortPpuHudDigits(PortHudDigit*, int) { return 0; }
int PortPpuHudDigitVisible(int, int, int) { return 0; }
int PortPpuHudSpriteVisible(int, int, int) { return 0; }
int PortPpuPlayerHudBarVisible(int, int) { return 0; }
int PortPpuEnemyHudBarVisible(int, int) { return 0; }
int PortPpuPlayerHudBar(int*, uint32_t*) { return 0; }
int PortPpuEnemyHudBar(int*, uint32_t*) { return 0; }
int PortPpuPlayerHudFrame(int*) { return 0; }
int PortPpuEnemyHudRect(int*) { return 0; }
int PortPpuEnemyHudLabel(int*, uint32_t*) { return 0; }
int PortPpuPlayerHudFullHp() { return 0; }

// No sprite is redrawn by a post-processing layer: every canvas pixel is 0.
void PortPpuSpriteMask(uint8_t* out) {
    memset(out, 0, size_t(gPortScreen.width) * size_t(gPortScreen.height));
}
