#pragma once
// Cartridge assets that the game knows by name but whose address the game
// program does not carry. One table for all of them.
//
// PLACEHOLDER DATA: rows marked `placeholder` hold an address chosen for
// synthetic cartridges, not the dump's own; a complete data set replaces the
// value without touching the code that reads it. Subsystems add their rows in
// their own section, keeping the enumeration and the table in the same order.
#include <cstddef>
#include <cstdint>

enum AssetId : uint16_t {
    // Sound
    ASSET_SONG_TABLE,

    // Battle
    ASSET_TUTORIAL_DECK,           // a Deck whose cards index the id table below
    ASSET_TUTORIAL_DECK_CARD_IDS,  // u16 card ids

    ASSET_COUNT
};

struct AssetAddress {
    AssetId id;
    const char* name;
    uint32_t addr;
    bool placeholder;
};

inline constexpr AssetAddress gAssetAddresses[] = {
    // Sound
    {ASSET_SONG_TABLE, "gSongTable", 0x08F00000u, true},

    // Battle
    {ASSET_TUTORIAL_DECK, "gTutorialDeck", 0x08E00000u, true},
    {ASSET_TUTORIAL_DECK_CARD_IDS, "gTutorialDeckCardIds", 0x08E00100u, true},
};

static_assert(sizeof(gAssetAddresses) / sizeof(gAssetAddresses[0]) == ASSET_COUNT, "one row per asset");

constexpr bool AssetTableInOrder() {
    for (size_t i = 0; i < ASSET_COUNT; i++)
        if (gAssetAddresses[i].id != i) return false;
    return true;
}
static_assert(AssetTableInOrder(), "rows in enumeration order");

constexpr uint32_t AssetAddr(AssetId id) { return gAssetAddresses[id].addr; }
