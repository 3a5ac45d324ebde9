#include "bos_jg_cart.h"

#include <initializer_list>

namespace {

constexpr uint32_t kScratch = 0x096D0000;  // sprite frames and headers the tables point at

// A one-piece square sprite frame (size 1: 16x16, 2: 32x32) at tile 0 of its tiles.
void PutFrame(SyntheticCart& cart, uint32_t at, uint16_t size = 2) {
    const int half = size == 2 ? 16 : 8;
    cart.PutSpriteFrame(at, {{-half, -half, 0, size, 0}});
}

void PutTable(SyntheticCart& cart, uint32_t table, uint32_t count, uint32_t frame) {
    for (uint32_t i = 0; i < count; i++) cart.Put32(table + 4 * i, frame);
}

// An animation table of one animation of `frames` frames cycling through `gfx` pictures.
void PutAnim(SyntheticCart& cart, uint32_t table, uint32_t header, uint16_t frames, uint16_t gfx) {
    cart.Put32(table, header);
    cart.Put16(header, 8);
    cart.Put16(header + 2, 8);
    cart.Put16(header + 4, frames);
    for (uint16_t i = 0; i < frames; i++) {
        cart.Put16(header + 6 + 4 * i, uint16_t(i % gfx));
        cart.Put16(header + 8 + 4 * i, 4);
    }
}

void Fill(SyntheticCart& cart, uint32_t at, uint32_t bytes, uint8_t v) {
    for (uint32_t i = 0; i < bytes; i++) cart.Put8(at + i, v);
}

}  // namespace

void PutBosJgArt(SyntheticCart& cart) {
    const uint32_t frame = kScratch, headFrame = kScratch + 0x10;
    PutFrame(cart, frame);
    PutFrame(cart, headFrame, 1);  // the club heads' slot holds 10 tiles
    PutFrame(cart, 0x095F8728);    // hand
    PutFrame(cart, 0x095F87C0);    // club handle
    // Body, hips, upper legs (standing, walking), joints and club heads.
    PutTable(cart, 0x09F7EC44, 2, frame);
    PutTable(cart, 0x09F7EC4C, 2, frame);
    PutTable(cart, 0x09F7EC54, 7, frame);
    PutTable(cart, 0x09F7EC70, 9, frame);
    PutTable(cart, 0x09F7EC94, 5, frame);
    PutTable(cart, 0x09F7ECD0, 7, frame);
    PutTable(cart, 0x09F7ECEC, 8, headFrame);
    PutTable(cart, 0x09F7ED10, 10, frame);
    PutAnim(cart, 0x09F7ECA8, kBosJgJointHeader, 6, 5);
    PutAnim(cart, 0x09F7ED0C, kBosJgJointHeader + 0x40, 4, 8);
    // Tiles: the body's in colour 1; the leg pictures' first tiles and the club heads likewise.
    Fill(cart, 0x0961CE0C, 7552, 0x11);
    Fill(cart, 0x0961EB8C, 16 * 32, 0x11);
    Fill(cart, 0x09622B8C, 16 * 32, 0x11);
    Fill(cart, 0x09621B8C, 320, 0x11);
    for (uint32_t bank = 0; bank < 3; bank++)
        for (uint32_t i = 1; i < 16; i++) cart.Put16(0x096C87CC + 32 * bank + 2 * i, kBosJgColour);
    for (uint32_t p = 0; p < 8; p++)
        for (uint32_t i = 1; i < 16; i++) cart.Put16(0x096C882C + 32 * p + 2 * i, kBosJgColour);
    // The stage: tile 1 in colour 1, tile 2 in colour 2 (the table); every map entry tile 1.
    Fill(cart, 0x09614E0C + 32, 32, 0x11);
    Fill(cart, 0x09614E0C + 64, 32, 0x22);
    for (uint32_t i = 1; i < 160; i++) cart.Put16(0x096C868C + 2 * i, kBosJgStageColour);
    cart.Put16(0x096C868C + 4, kBosJgTableColour);
    for (uint32_t i = 0; i < 1024; i++) cart.Put16(0x0968798C + 2 * i, 1);
    // The table's nine maps: a block of tile 2 growing with the table.
    for (uint32_t m = 0; m < 9; m++) {
        const uint32_t map = 0x0968C18C - 0x800 * m;
        for (uint32_t i = 0; i < 1024; i++) {
            const uint32_t row = i / 32, col = i % 32;
            const bool on = col >= 10 && col < 18 && row >= 14 - m / 2 && row < 16;
            cart.Put16(map + 2 * i, on ? 2 : 0);
        }
    }
}
