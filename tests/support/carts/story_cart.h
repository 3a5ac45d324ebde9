#pragma once
// The story's records on a synthetic cartridge: a background record for every
// event that has one (a plain text picture by default, or any kind a test asks
// for: affine, raw or LZ77 tiles and maps, second layers, blending, map
// objects), the event characters' palette and animation set, the shadows, the
// silhouette palette, the message window's layer and the background effects.
#include <cstdint>
#include <vector>

#include "synthetic_cart.h"

struct StoryBgOptions {
    bool affine = false;
    bool lz77Tiles = false;
    bool lz77Maps = false;
    bool tiles2 = false;  // a second tile set (for BG1, or BG2 on the mini-game map)
    bool maps2 = false;   // BG2 map
    bool maps3 = false;   // BG1 map
    bool alphaBlend = false;
    bool bramble = false;
    int32_t mapAnim = 5;
    uint32_t mapObjects = 0;        // address of a map-object record (PutStoryMapObjects), 0 none
    uint8_t width = 1, height = 1;  // map blocks
    // Bad input for the checks: a pointer outside the cartridge, a size too large.
    uint32_t tilesOverride = 0;
    uint16_t tilesSizeOverride = 0;  // both tile sets
};

// Writes one 48-byte background record at `addr` over the shared pictures.
void PutStoryBackground(SyntheticCart& cart, uint32_t addr, const StoryBgOptions& spec);

struct StoryMapObject {
    int32_t x, y;
    uint8_t sprite;
};
// A map-object record at `addr` (its lists follow it) with one 16x16 sprite
// per index 0-9 and the given placements.
void PutStoryMapObjects(SyntheticCart& cart, uint32_t addr, const std::vector<StoryMapObject>& placements);
#define STORY_MAP_OBJECTS_ADDR 0x09B03000u

// The talking portraits' picture and the message window's map blocks (any
// cartridge whose screens show a portrait window).
void PutPortraitArt(SyntheticCart& cart);

// The characters' assets, shadows, silhouette, message layer and effects.
void PutStoryAssets(SyntheticCart& cart);

// A short container at each movie's address (the opening 360 frames at 60 per
// second, movie 2 40, the others 90; 64x48, no sound) and the movie palettes.
void PutStoryMovies(SyntheticCart& cart);
// World select's art at the data layer's addresses: a coloured 32x32 picture
// per world, the card, its flip frames, bars, titles, name strips, maps and
// the palette cycle.
void PutWorldselectArt(SyntheticCart& cart);
// Colour c (1-15) of a palette of that art written from `base` (each of its
// sprites' tiles shows every colour): the worlds' pictures, the card and its
// flip frames.
constexpr uint16_t WorldselectColour(uint16_t base, uint32_t c) {
    return c ? uint16_t((base + c * 0x0843u) & 0x7FFF) : 0;
}
constexpr uint16_t WorldselectPictureBase(uint32_t row) { return uint16_t(0x0400 * row + 0x11); }
constexpr uint16_t kWorldselectCardBase = 0x5294;
constexpr uint16_t kWorldselectFlipBase = 0x3DEF;

// Every logo's picture (the maze world's cards with frames at 0x09A4C000),
// the logos' sprites (PutWorldLogoSprites) and the logo viewer's list
// background.
void PutWorldLogoArt(SyntheticCart& cart);
// The logos' sprite tiles and animation tables: every animation has
// kWlogoCartAnimFrames frames of kWlogoCartFrameTime each, one 32x32 frame;
// the arena's sparkle stands at (100, 60).
constexpr uint16_t kWlogoCartAnimFrames = 3;
constexpr uint16_t kWlogoCartFrameTime = 4;
constexpr uint32_t kWlogoCartScratch = 0x09A4D000u;
void PutWorldLogoSprites(SyntheticCart& cart);

// Every background record of the event table (the plain text picture), the
// Latin font, the movies, world select's art and a logo picture, on top of the battle
// cartridge so that events can lead into battles.
SyntheticCart MakeStoryCart();
// The same, built once per process.
const SyntheticCart& StoryCart();
