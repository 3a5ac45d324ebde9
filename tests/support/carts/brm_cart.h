#pragma once
// The picture-book world on a synthetic cartridge: a plain map (a walkable
// field with a patch of blocked ground, the upper and the lower exit), its
// tiles and palette, and the player's palette and animation families with
// known frame counts.
#include <cstdint>

#include "synthetic_cart.h"

// Map tiles of the BG3 layer the rules read.
constexpr uint16_t kBrmCartWalkTile = 1;
constexpr uint16_t kBrmCartBlockedTile = 100;
constexpr uint16_t kBrmCartExitTile = 960;
// The first tile of the map animation's first stretch (BG3 offset 0x2080); the
// lower rows of the blocked patch show it. Frame f of the animation paints it
// in colour kBrmCartAnimColours[f] (BG3 palette 0, indices 7-10).
constexpr uint16_t kBrmCartAnimTile = 0x2080 / 32;
constexpr uint16_t kBrmCartAnimColours[4] = {0x7C1F, 0x03FF, 0x7FE0, 0x4210};

// Areas in pixels, [x0, x1) x [y0, y1).
struct BrmCartArea {
    int32_t x0, y0, x1, y1;
};
constexpr BrmCartArea kBrmCartBlocked = {160, 192, 224, 288};
constexpr BrmCartArea kBrmCartAnimated = {160, 256, 224, 288};  // inside the blocked patch
constexpr BrmCartArea kBrmCartUpperExit = {256, 96, 384, 128};
constexpr BrmCartArea kBrmCartLowerExit = {2944, 1600, 3072, 1664};

// Frames of each row of the player (every frame lasts kBrmKeldanCartFrameTime).
constexpr uint16_t kBrmKeldanCartFrames[11] = {1, 1, 8, 2, 2, 2, 2, 2, 2, 6, 6};
constexpr uint16_t kBrmKeldanCartFrameTime = 3;

// The friends' sprite families (data/brm_art.h): four 16x16 graphics,
// rows of kBrmFriendCartFrames frames of kBrmFriendCartFrameTime each, except
// the hop rows (2 and 3) of Bounder and Kip: kBrmHopCartFrames frames.
constexpr uint16_t kBrmFriendCartFrames = 2;
constexpr uint16_t kBrmFriendCartFrameTime = 4;
constexpr uint16_t kBrmHopCartFrames = 8;
// The small sprites' families: every row has kBrmArtCartRowFrames frames of
// kBrmArtCartFrameTime, frame i showing graphic i; a still frame table of
// kBrmArtCartStills 16x16 frames.
constexpr uint16_t kBrmArtCartRows = 9;
constexpr uint16_t kBrmArtCartRowFrames = 4;
constexpr uint16_t kBrmArtCartFrameTime = 3;
constexpr uint16_t kBrmArtCartStills = 8;
// Bramble's rows: frames per action (graphic i on frame i), each lasting
// kBrmBrambleCartFrameTime; walk rows show graphics 0-9. Head rows: 1 frame.
extern const uint16_t kBrmBrambleCartFrames[40];
constexpr uint16_t kBrmBrambleCartFrameTime = 2;
// The stump jump's frames last longer: the row outlasts his arc from one ring
// stump to the next, so he lands before it ends.
constexpr uint16_t kBrmBrambleCartStumpJumpFrameTime = 8;
// The objects' rows: honey eating rows 0-2 show graphics 1-13, one frame each;
// pile rows: 1 frame for the standing heights, 3 for the hits.
constexpr uint16_t kBrmLureCartFrameTime = 2;
constexpr uint16_t kBrmPileCartHitFrames = 3;

// Colour i (1-15) of Bramble's palette p (BGR555).
constexpr uint16_t BrmBrambleCartColour(uint32_t p, uint32_t i) {
    return uint16_t((0x3E0 * (p + 1) + 0x421 * i) & 0x7FFF);
}

void PutBrmCart(SyntheticCart& cart);
// Bramble and the luring objects only (part of PutBrmCart).
void PutBrmBrambleCart(SyntheticCart& cart);
