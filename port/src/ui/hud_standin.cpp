// The redrawn HUD while it is not built: no replacement pictures, nothing
// drawn around the HUD layer, no export buffer.
#include "hd/hd_hud.h"
#include "ui/ui.h"

void PortHdHudPrepare(SDL_Renderer*) {}
void PortHdHudSpriteBegin() {}
int PortHdHudSpriteRegister(const uint32_t*, int, int, int, int, int, int, int) { return 0; }
void PortHdHudDraw(SDL_Renderer*, int, int) {}
void PortHdHudDrawSprites(SDL_Renderer*, int, int) {}
void PortHdHudDrawBar(SDL_Renderer*, int, int) {}
void PortHdHudDrawLabel(SDL_Renderer*, int, int) {}
int PortHdHudPlayerFrameReady() { return 0; }
int PortHdHudLettersReady() { return 0; }
uint32_t* PortHdHudExportBuffer() { return nullptr; }
void PortHdHudExportSprite(int, int, int, int, int) {}
void PortHdHudShutdown() {}
