#pragma once
// The sprites a frame drew, read from the sprite table after the mode's
// update and before the VBlank that turns them into OAM.
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

struct DrawnSprite {
    int x, y;
    uint32_t frame;    // the frame record's address
    uint32_t tiles;    // the source of its tiles
    uint32_t palette;  // the source of its palette
    int priority;
    uint16_t flags;
    bool affine;
};

std::vector<DrawnSprite> DrawnSprites();
// Those drawn at (x, y).
std::vector<DrawnSprite> DrawnAt(const std::vector<DrawnSprite>& all, int x, int y);
// Those whose tiles come from `tiles`.
std::vector<DrawnSprite> DrawnFrom(const std::vector<DrawnSprite>& all, uint32_t tiles);

// One main-loop frame without keys, and the sprites it drew.
std::vector<DrawnSprite> FrameSprites();
// The frame records shown over `frames` such frames (or frames of `step`) by
// the sprites `which` picks.
std::set<uint32_t> FramesShown(int frames, const std::function<bool(const DrawnSprite&)>& which,
                               const std::function<std::vector<DrawnSprite>()>& step = FrameSprites);
// Picks the sprites over tiles from `tiles` at sort priority `priority`.
std::function<bool(const DrawnSprite&)> DrawnWith(uint32_t tiles, int priority);
