/*
 * Gathers the sprite sets that the animation lists name, keyed by animation table address, then
 * gives each one a frame table, animation headers and tiles at the addresses the set holds. Sizes
 * are worked out first, because the gap to the next table limits what may be written. The headers,
 * and the one sprite frame that every frame table leads to, are laid out by a cursor moving up
 * from kHeap.
 */
#include "btl_keldan_cart.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

#include "btl_keldan_anims.h"

namespace {

// Sprite frames and animation headers live here, after the tables.
constexpr uint32_t kHeap = 0x09F60000;
constexpr uint32_t kTileBytes = 16 * 32;  // 32x32 in 4-bit colour

struct Table {
    uint32_t address;
    uint32_t entries;  // needed
    bool anims;
    uint32_t tiles;
};

}  // namespace

uint32_t KeldanAnimHeader(const SyntheticCart& cart, uint32_t animTable, uint16_t animId) {
    return cart.Get32(animTable + 4u * animId);
}

void PutKeldanAnims(SyntheticCart& cart, uint16_t frames, uint16_t duration) {
    // How many animations each set needs.
    std::map<uint32_t, uint32_t> animCount;  // by animation table
    std::map<uint32_t, const KeldanAnimSet*> sets;
    for (const KeldanAnimRef& r : gKeldanAnims) {
        const KeldanAnimSet& s = gKeldanAnimSets[r.set];
        // Ids may have gaps, so the highest one sets the size: ids 0 and 6 need seven entries, and
        // the five between get headers too.
        animCount[s.anims] = std::max(animCount[s.anims], uint32_t(r.animId) + 1);
        sets[s.anims] = &s;
    }
    for (int i = 0; i < KELDAN_DIR_SET_COUNT; i++) {
        const KeldanAnimSet& s = gKeldanDirSets[i];
        animCount[s.anims] = i < KELDAN_DIR_COLUMNS ? 1 : 5;
        sets[s.anims] = &s;
    }
    animCount[gKeldanBladeSet.anims] = 1;
    sets[gKeldanBladeSet.anims] = &gKeldanBladeSet;
    std::vector<uint32_t> starts;
    for (const auto& [anims, set] : sets) starts.push_back(set->frames), starts.push_back(anims);
    std::sort(starts.begin(), starts.end());
    auto room = [&](uint32_t at) {
        // Strictly greater, so a table shared by two sets does not end at itself. Starts 16 bytes
        // apart leave room for four words; the last table, with no neighbour, counts as 64.
        auto next = std::upper_bound(starts.begin(), starts.end(), at);
        return next == starts.end() ? 64u : (*next - at) / 4;
    };

    uint32_t cursor = kHeap;
    // One shared sprite frame: a 32x32 block standing on the origin.
    const uint32_t sprite = cursor;
    cart.PutSpriteFrame(cursor, {{-16, -32, 0, 2, 0}});
    cursor += 8;
    for (const auto& [anims, set] : sets) {
        const uint32_t gfxCount = std::min<uint32_t>(room(set->frames), 4);
        if (gfxCount == 0) throw std::length_error("no room for a frame table");
        for (uint32_t i = 0; i < gfxCount; i++) cart.Put32(set->frames + 4 * i, sprite);
        if (animCount[anims] > room(anims)) throw std::length_error("animation table overlaps the next table");
        for (uint32_t a = 0; a < animCount[anims]; a++) {
            cart.Put32(anims + 4 * a, cursor);
            cart.Put16(cursor, 16);
            cart.Put16(cursor + 2, 32);
            cart.Put16(cursor + 4, frames);
            for (uint16_t f = 0; f < frames; f++) {
                // The index wraps to stay inside the frame table: with two entries the frames run
                // 0, 1, 0, 1.
                cart.Put16(cursor + 6 + 4 * f, uint16_t(f % gfxCount));
                cart.Put16(cursor + 8 + 4 * f, duration);
            }
            // Six header bytes and four per frame, rounded up to a word: ten frames take 46 bytes,
            // so the next header starts 48 on.
            cursor = (cursor + 6 + 4 * frames + 3) & ~3u;
        }
        // Colour 1 (green) with a top row of colour 2 (red) per tile; the stage has no colour without blue.
        for (uint32_t t = 0; t < kTileBytes; t++) cart.Put8(set->tiles + t, t % 32 < 4 ? 0x22 : 0x11);
    }
    for (uint32_t palette : {KELDAN_PALETTE_ADDR, KELDAN_OTHER_SIDE_PALETTE_ADDR, KELDAN_HIT_FLASH_PALETTE_ADDR}) {
        cart.Put16(palette + 2, kKeldanCartColours[0]);
        cart.Put16(palette + 4, kKeldanCartColours[1]);
    }
}
