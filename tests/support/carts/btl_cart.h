#pragma once
// The battle's records on a synthetic cartridge: every stage picture of the
// stage table at its address (tiles raw or as a small LZ77 stream, an LZ77
// map, a palette): dark, calm flagstones that show on screen.
#include <cstdint>
#include <vector>

#include "synthetic_cart.h"

// Colour k (1-16) of every stage's palette (BGR555).
constexpr uint16_t BattleStageColour(int k) {
    return uint16_t((16 + 3 * ((k - 1) % 16)) >> 3 | ((20 + 3 * ((k - 1) % 16)) >> 3) << 5 |
                    ((40 + 5 * ((k - 1) % 16)) >> 3) << 10);
}

// Writes every stage row's tiles, map and palette. Throws when a stream would
// not fit before the next asset.
void PutBattleStages(SyntheticCart& cart);

// A sprite animation set placed on the cartridge: a graphics table of one-piece
// 16x16 sprite frames sharing one 4-bit tile block, and an animation table whose
// animation i has lengths[i] frames of `duration` display frames each.
struct CartAnimSet {
    uint32_t anims;     // animation table (one address per animation)
    uint32_t gfxTable;  // graphics table (one address per sprite frame)
    uint32_t tiles;     // the tile block, tileBytes long
    uint32_t tileBytes;
    uint32_t end;  // first address after the set
};
CartAnimSet PutAnimSet(SyntheticCart& cart, uint32_t at, const std::vector<uint16_t>& lengths, uint16_t duration = 4);

// The tutorial deck record: `entries` index the card-id table `ids`; the
// record's cardCount is `count` (entries.size() unless a test wants it wrong).
void PutTutorialDeck(SyntheticCart& cart, const std::vector<uint16_t>& entries, const std::vector<uint16_t>& ids,
                     uint16_t count);
// The battle cartridge's tutorial deck: entries {0, 1, 2, 1} of these ids.
extern const std::vector<uint16_t> kBattleCartTutorialIds;
// A tutorial deck of 15 cards (entries 0, 1, 2 in turn) for the blade lesson:
// seven practice plays, the cards the opponent's answers break, and three
// left to stock without a reload.
void PutLessonTutorialDeck(SyntheticCart& cart);

// A cartridge with the battle's records, ready to load or write.
SyntheticCart MakeBattleCart();
