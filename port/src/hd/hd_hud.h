#pragma once
// The redrawn HUD: replacement pictures drawn around the HUD layer. The
// picture renderer offers it HUD sprites while it renders that layer; the
// presentation has it draw its frames, sprites, bars and label.
#include <SDL.h>

#include <cstdint>

#include "port/hd_hud.h"

void PortHdHudPrepare(SDL_Renderer* r);
void PortHdHudSpriteBegin();
// 1 when the sprite (pixels 0xAARRGGBB) has a replacement and is left out of the HUD layer.
int PortHdHudSpriteRegister(const uint32_t* pixels, int w, int h, int slot, int x, int y, int flip, int alpha);
void PortHdHudDraw(SDL_Renderer* r, int width, int height);
void PortHdHudDrawSprites(SDL_Renderer* r, int width, int height);
void PortHdHudDrawBar(SDL_Renderer* r, int width, int height);
void PortHdHudDrawLabel(SDL_Renderer* r, int width, int height);
int PortHdHudLettersReady();
// A 4,096-pixel scratch buffer for a sprite's pixels, or null.
uint32_t* PortHdHudExportBuffer();
void PortHdHudExportSprite(int w, int h, int part, int ax, int ay);
// Frees the HUD pictures and their textures (before the renderer goes).
void PortHdHudShutdown();

// Test seams: the picture of a sprite hash, and the queued draws.
uint64_t PortHdHudHash(const uint32_t* pixels, int w, int h);
int PortHdHudQueued(int index, int* asset, int* x, int* y, int* w, int* h, int* flip);
