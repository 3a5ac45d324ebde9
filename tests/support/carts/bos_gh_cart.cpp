#include "bos_gh_cart.h"

#include <set>

#include "bos/bos_gh.h"

namespace {

constexpr uint32_t kFireFrames = 0x09630100, kStackFrames = 0x09630200;  // frames the tables point at
constexpr uint16_t kStageTile = 600;  // past the dragon's tiles, which share the character block

// One piece, 16x16, centred, at tile 0.
void PutFrame(SyntheticCart& cart, uint32_t at) { cart.PutSpriteFrame(at, {{-8, -8, 0, 1, 0}}); }

// `count` 4-bit tiles of solid colour 1.
void PutSolidTiles(SyntheticCart& cart, uint32_t at, uint32_t count) {
    for (uint32_t i = 0; i < 32 * count; i++) cart.Put8(at + i, 0x11);
}

void PutColours(SyntheticCart& cart, uint32_t at, uint16_t colour) {
    for (uint32_t i = 1; i < 16; i++) cart.Put16(at + 2 * i, colour);
}

}  // namespace

void PutBosGhArt(SyntheticCart& cart) {
    // Poses: tile 1 of each picture solid; its fourth block a 16x16-tile body.
    std::set<uint32_t> frames, sources;
    for (const GhFrameDef& d : sGhFrameDefs) {
        PutSolidTiles(cart, d.tiles + 32, 1);
        for (uint32_t b = 2; b < 4; b++) {
            if (d.blocks[b] == d.blocks[0]) continue;
            for (uint32_t row = 8; row < 24; row++)
                for (uint32_t col = 8; col < 24; col++) cart.Put16(d.blocks[b] + 2 * (32 * row + col), 1);
        }
        for (const GhFrameSprite& s : d.desc) frames.insert(s.sprite), sources.insert(s.src);
    }
    for (uint32_t f : frames) PutFrame(cart, f);
    for (uint32_t s : sources) PutSolidTiles(cart, s, 4);
    PutColours(cart, 0x09A9A440, kBosGhColour);

    // Fires: one animation of four frames.
    PutColours(cart, 0x09A9A460, 0x001F);
    PutSolidTiles(cart, 0x099F1600, 4);
    cart.Put32(0x09F8582C, kBosGhFireHeader);
    cart.Put16(kBosGhFireHeader, 8);
    cart.Put16(kBosGhFireHeader + 2, 8);
    cart.Put16(kBosGhFireHeader + 4, 4);
    for (uint32_t i = 0; i < 4; i++) {
        cart.Put16(kBosGhFireHeader + 6 + 4 * i, uint16_t(i));
        cart.Put16(kBosGhFireHeader + 8 + 4 * i, 6);
        PutFrame(cart, kFireFrames + 8 * i);
        cart.Put32(0x09F8581C + 4 * i, kFireFrames + 8 * i);
    }

    // Platforms and debris: the falling block's frames, then the table of two
    // debris frames whose second entry starts the stacked frames by level.
    PutColours(cart, 0x09A9A480, 0x7C00);
    PutSolidTiles(cart, 0x099A018C, 4);
    PutFrame(cart, 0x099A00C8);
    PutFrame(cart, 0x099A00D8);
    for (uint32_t i = 0; i < 5; i++) {
        PutFrame(cart, kStackFrames + 8 * i);
        cart.Put32(0x09F851BC + 4 * i, kStackFrames + 8 * i);
    }

    // The stage: one solid tile in palette bank 1 over all four blocks.
    PutSolidTiles(cart, 0x099BA900 + 32 * kStageTile, 1);
    PutColours(cart, 0x09A9A380 + 32, kBosGhStageColour);
    for (uint32_t block : {0x09A724A0u, 0x09A72CA0u, 0x09A734A0u, 0x09A73CA0u})
        for (uint32_t i = 0; i < 1024; i++) cart.Put16(block + 2 * i, uint16_t(kStageTile | (1 << 12)));
}
