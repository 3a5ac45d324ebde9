/*
 * Assembles a synthetic battle cartridge by running a list of writers over one SyntheticCart, each
 * placing its records at fixed addresses. Stage pictures are gathered first, then sorted and
 * checked against each other as they are written. PutAnimSet instead lays out a whole sprite set
 * behind a moving cursor and returns where its parts landed, so callers can point other tables at
 * them. Later writers overwrite earlier ones where they share an address, which makes the order in
 * MakeBattleCart matter.
 */
#include "btl_cart.h"

#include "bos_cart.h"
#include "emy_cart.h"
#include "story_cart.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

#include "asset_addresses.h"
#include "btl_dorran_cart.h"
#include "btl_keldan_cart.h"
#include "btl_hud_cart.h"
#include "btl_edges_cart.h"
#include "btl_end_cart.h"
#include "btl_stages.h"
#include "gba_compress.h"
#include "smn_cart.h"

namespace {

// 8-bit tiles: sixteen plain tiles of colours 1-16 (colour 0 shows the backdrop).
std::vector<uint8_t> StageTiles(size_t bytes) {
    std::vector<uint8_t> tiles(bytes);
    for (size_t i = 0; i < bytes; i++) tiles[i] = uint8_t(1 + (i / 64) % 16);
    return tiles;
}

// A 64x64 affine map of flagstones, four tiles a side, each of one of a few
// near shades, with darker joints between them.
std::vector<uint8_t> StageMap() {
    std::vector<uint8_t> map(64 * 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            // Modulo 5, a step right adds 2 and a step down adds 3, so stones sharing an edge
            // always differ. The stone at x 4-7, y 0-3 gives 7 % 5 = 2, hence colour 3 + 2 * 2 =
            // 7.
            const int stone = (x / 4 * 7 + y / 4 * 13) % 5;
            map[size_t(y * 64 + x)] = uint8_t(x % 4 == 0 || y % 4 == 0 ? 1 : 3 + 2 * stone);
        }
    return map;
}

// Dark slate shades, colour k a little lighter than k - 1; every colour has
// some blue, none much red or green, so that the fighters and the battle's
// white text stand out.
std::vector<uint8_t> StagePalette(size_t bytes) {
    std::vector<uint8_t> pal(bytes);
    // Starts at byte 2, leaving colour 0 black; each colour is stored low byte first.
    for (size_t i = 2; i + 1 < bytes; i += 2) {
        const uint16_t c = BattleStageColour(int(i / 2));
        pal[i] = uint8_t(c);
        pal[i + 1] = uint8_t(c >> 8);
    }
    return pal;
}

struct Placement {
    uint32_t address;
    std::vector<uint8_t> bytes;
};

}  // namespace

void PutBattleStages(SyntheticCart& cart) {
    std::vector<Placement> items;
    std::set<uint32_t> seen;
    for (const BtlStageDef& s : gBtlStageDefs) {
        // A tilesSize of zero marks tiles that are stored as an LZ77 stream. Stage rows may share
        // an address: the first row to name it decides the contents and size.
        if (seen.insert(s.tiles).second)
            items.push_back({s.tiles, s.tilesSize ? StageTiles(s.tilesSize) : EncodeLz77(StageTiles(16 * 64))});
        if (seen.insert(s.map).second) items.push_back({s.map, EncodeLz77(StageMap())});
        if (seen.insert(s.palette).second) items.push_back({s.palette, StagePalette(s.paletteSize)});
    }
    // Once sorted, each item need only be compared with its successor. Items may touch exactly; on
    // a throw, the items before the failing one are already written.
    std::sort(items.begin(), items.end(), [](const Placement& a, const Placement& b) { return a.address < b.address; });
    for (size_t i = 0; i < items.size(); i++) {
        if (i + 1 < items.size() && items[i].address + items[i].bytes.size() > items[i + 1].address)
            throw std::length_error("battle stage data overlaps the next asset");
        cart.PutBytes(items[i].address, items[i].bytes.data(), items[i].bytes.size());
    }
}

CartAnimSet PutAnimSet(SyntheticCart& cart, uint32_t at, const std::vector<uint16_t>& lengths, uint16_t duration) {
    CartAnimSet set{};
    uint32_t cursor = at;
    set.tiles = cursor;
    set.tileBytes = 4 * 32;  // a 16x16 sprite in 4-bit colour
    // Multiplying by 0x11 puts the same colour in both 4-bit pixels of a byte, so the four tiles
    // are plain colours 1 to 4.
    for (uint32_t i = 0; i < set.tileBytes; i++) cart.Put8(cursor + i, uint8_t(0x11 * (1 + (i / 32) % 15)));
    cursor += set.tileBytes;
    uint32_t frames = 0;
    for (uint16_t n : lengths) frames += n;
    // Sprite frames: one piece, centred, square 16x16 at tile 0.
    std::vector<uint32_t> gfx;
    for (uint32_t f = 0; f < frames; f++) {
        gfx.push_back(cursor);
        cart.PutSpriteFrame(cursor, {{-8, -8, 0, 1, 0}});
        cursor += 8;
    }
    set.gfxTable = cursor;
    for (uint32_t a : gfx) cart.Put32(cursor, a), cursor += 4;
    std::vector<uint32_t> headers;
    // Runs on across animations, so each frame shows its own graphic: lengths {2, 3} number them
    // 0-1 and 2-4.
    uint32_t next = 0;
    for (uint16_t n : lengths) {
        headers.push_back(cursor);
        cart.Put16(cursor, 8);
        cart.Put16(cursor + 2, 8);
        cart.Put16(cursor + 4, n);
        for (uint16_t i = 0; i < n; i++) {
            cart.Put16(cursor + 6 + 4 * i, uint16_t(next++));
            cart.Put16(cursor + 8 + 4 * i, duration);
        }
        // A header takes 6 bytes plus 4 per frame, rounded up to a word: two frames take 14 bytes,
        // so the next header starts 16 further on.
        cursor = (cursor + 6 + 4 * n + 3) & ~3u;
    }
    set.anims = cursor;
    for (uint32_t h : headers) cart.Put32(cursor, h), cursor += 4;
    set.end = cursor;
    return set;
}

const std::vector<uint16_t> kBattleCartTutorialIds = {0x0003, 0x0015, 0x80B4};

void PutTutorialDeck(SyntheticCart& cart, const std::vector<uint16_t>& entries, const std::vector<uint16_t>& ids,
                     uint16_t count) {
    const uint32_t deck = AssetAddr(ASSET_TUTORIAL_DECK), table = AssetAddr(ASSET_TUTORIAL_DECK_CARD_IDS);
    // Fills all 99 slots, 0xFFFF marking those past the entries; entries beyond 99 are dropped.
    for (uint32_t i = 0; i < 99; i++) cart.Put16(deck + 2 * i, i < entries.size() ? entries[i] : 0xFFFF);
    cart.Put16(deck + 220, count);  // cardCount
    for (size_t i = 0; i < ids.size(); i++) cart.Put16(table + uint32_t(2 * i), ids[i]);
}

void PutLessonTutorialDeck(SyntheticCart& cart) {
    std::vector<uint16_t> entries;
    for (uint16_t i = 0; i < 15; i++) entries.push_back(i % 3);
    PutTutorialDeck(cart, entries, kBattleCartTutorialIds, uint16_t(entries.size()));
}

SyntheticCart MakeBattleCart() {
    SyntheticCart cart;
    PutBattleStages(cart);
    PutTutorialDeck(cart, {0, 1, 2, 1}, kBattleCartTutorialIds, 4);
    PutEnemyAnims(cart);
    PutBosArt(cart);
    PutBattleEdgeArt(cart);  // before the actors, whose own palettes win
    PutKeldanAnims(cart);
    PutSummonArt(cart);
    PutBattleHudArt(cart);
    PutDorranAnims(cart);
    // Throws if its scratch rows already hold nonzero words, so writers that run before it must
    // keep out of them.
    PutBattleEndArt(cart);
    PutPortraitArt(cart);  // the tutorial's messages
    return cart;
}
