#include "btl_end_cart.h"

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "asset_addresses.h"
#include "btl_cart.h"

namespace {

void ExpectFree(const SyntheticCart& cart, uint32_t at, uint32_t bytes) {
    for (uint32_t a = at; a < at + bytes; a += 4)
        if (cart.Get32(a) != 0) throw std::runtime_error("battle end art: the cartridge is not free there");
}

uint32_t Count(const std::vector<uint16_t>& lengths) {
    uint32_t n = 0;
    for (uint16_t l : lengths) n += l;
    return n;
}

// An animation set built at `scratch`, its graphics and animation tables then
// copied to the addresses the game reads.
// Tables at the dump's own addresses may already hold another screen's copy
// of the same asset, so only the scratch rows must be free.
void PutAnimSetAt(SyntheticCart& cart, uint32_t scratch, uint32_t scratchBytes, uint32_t gfxTable, uint32_t animTable,
                  const std::vector<uint16_t>& lengths) {
    ExpectFree(cart, scratch, scratchBytes);
    const CartAnimSet set = PutAnimSet(cart, scratch, lengths);
    if (set.end > scratch + scratchBytes) throw std::runtime_error("battle end art: the animation set is too large");
    for (uint32_t i = 0; i < Count(lengths); i++) cart.Put32(gfxTable + 4 * i, cart.Get32(set.gfxTable + 4 * i));
    for (uint32_t i = 0; i < lengths.size(); i++) cart.Put32(animTable + 4 * i, cart.Get32(set.anims + 4 * i));
}

// A graphics table of `n` frames at `table`, built at `scratch`.
void PutFramesAt(SyntheticCart& cart, uint32_t scratch, uint32_t table, uint32_t n) {
    ExpectFree(cart, scratch, 0x100);
    ExpectFree(cart, table, 4 * n);
    const CartAnimSet set = PutAnimSet(cart, scratch, {uint16_t(n)});
    for (uint32_t i = 0; i < n; i++) cart.Put32(table + 4 * i, cart.Get32(set.gfxTable + 4 * i));
}

void PutTiles(SyntheticCart& cart, uint32_t at, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; i++) cart.Put8(at + i, uint8_t(0x11 * (1 + (i / 32 + at / 64) % 15)));
}

void PutPalette(SyntheticCart& cart, uint32_t at) {
    for (uint32_t i = 1; i < 16; i++) cart.Put16(at + 2 * i, uint16_t(0x7C00 | (i * 2) << 5 | (31 - i)));
}

}  // namespace

// Reds and yellows with no blue, unlike the selection cursor's blues.
uint16_t LevelUpChosenCursorColour(uint32_t index) { return uint16_t(31 | (index * 2) << 5); }

namespace {

void PutChosenCursorPalette(SyntheticCart& cart, uint32_t at) {
    for (uint32_t i = 1; i < 16; i++) cart.Put16(at + 2 * i, LevelUpChosenCursorColour(i));
}

}  // namespace

void PutBattleEndArt(SyntheticCart& cart) {
    // The orbs: ten frames over their tiles, frame 0 the ground shadow.
    PutTiles(cart, AssetAddr(ASSET_BTL_PRIZE_TILES), 832);
    PutFramesAt(cart, AssetAddr(ASSET_BTL_PRIZE_FRAMES) + 0x100, AssetAddr(ASSET_BTL_PRIZE_FRAMES), 10);
    // The premium card's tiles: one colour throughout, so its frames show as
    // whole squares of it.
    ExpectFree(cart, AssetAddr(ASSET_BTL_PREMIRE_TILES), 832);
    for (uint32_t i = 0; i < 832; i++) cart.Put8(AssetAddr(ASSET_BTL_PREMIRE_TILES) + i, 0x11 * kPremireCardColour);

    // The premium pickup spins through animation 10. Both sets are built in
    // the rows after its animation table.
    const uint32_t premireAnims = AssetAddr(ASSET_BTL_PREMIRE_ANIMS);
    PutAnimSetAt(cart, premireAnims + 0x100, 0x700, AssetAddr(ASSET_BTL_PREMIRE_GFX), premireAnims,
                 std::vector<uint16_t>(11, 2));
    // The small hand cursor: the roulette plays animation 0, the level-up
    // screen animation 2. Then the roulette's selection box, A-button icon,
    // bars and title.
    PutAnimSetAt(cart, premireAnims + 0x800, 0x500, AssetAddr(ASSET_SMALL_HAND_CURSOR_FRAMES),
                 AssetAddr(ASSET_SMALL_HAND_CURSOR_ANIMS), {2, 2, 2});
    PutAnimSetAt(cart, premireAnims + 0xD00, 0x300, AssetAddr(ASSET_CARD_SELECT_BOX_FRAMES),
                 AssetAddr(ASSET_CARD_SELECT_BOX_ANIMS), {2});
    // The chosen-row cursor (one 16x16 frame, animation 0) and the bars
    // (frames 0 and 1), built after the sets above.
    PutAnimSetAt(cart, AssetAddr(ASSET_LEVEL_UP_CHOSEN_CURSOR_TILES) + 0x100, 0x100,
                 AssetAddr(ASSET_LEVEL_UP_CHOSEN_CURSOR_FRAMES), AssetAddr(ASSET_LEVEL_UP_CHOSEN_CURSOR_ANIMS), {2});
    PutTiles(cart, AssetAddr(ASSET_LEVEL_UP_CHOSEN_CURSOR_TILES), 128);
    PutChosenCursorPalette(cart, AssetAddr(ASSET_LEVEL_UP_CHOSEN_CURSOR_PALETTE));
    PutFramesAt(cart, AssetAddr(ASSET_LEVEL_UP_BAR_TILES) + 0x400, AssetAddr(ASSET_LEVEL_UP_BAR_FRAMES), 2);
    PutTiles(cart, AssetAddr(ASSET_LEVEL_UP_BAR_TILES), 960);

    PutFramesAt(cart, AssetAddr(ASSET_A_BUTTON_ICON_FRAMES) + 0x100, AssetAddr(ASSET_A_BUTTON_ICON_FRAMES), 1);
    PutFramesAt(cart, AssetAddr(ASSET_PREMIRE_CHANCE_BAR_FRAMES) + 0x100, AssetAddr(ASSET_PREMIRE_CHANCE_BAR_FRAMES),
                2);
    PutTiles(cart, AssetAddr(ASSET_SMALL_HAND_CURSOR_TILES), 288);
    for (AssetId tiles : {ASSET_CARD_SELECT_BOX_TILES, ASSET_A_BUTTON_ICON_TILES, ASSET_PREMIRE_CHANCE_BAR_TILES})
        PutTiles(cart, AssetAddr(tiles), 960);
    for (AssetId palette :
         {ASSET_SMALL_HAND_CURSOR_PALETTE, ASSET_CARD_SELECT_BOX_PALETTE, ASSET_PREMIRE_CHANCE_PALETTE})
        PutPalette(cart, AssetAddr(palette));
    // One title (tiles and a frame table) serves every language.
    const uint32_t titleTiles = AssetAddr(ASSET_PREMIRE_CHANCE_TITLE_TILES_BY_LANGUAGE);
    const uint32_t titles = AssetAddr(ASSET_PREMIRE_CHANCE_TITLES_BY_LANGUAGE);
    PutTiles(cart, titleTiles + 0x100, 960);
    PutFramesAt(cart, titles + 0x200, titles + 0x100, 1);
    for (uint32_t l = 0; l < 5; l++) {
        cart.Put32(titleTiles + 4 * l, titleTiles + 0x100);
        cart.Put32(titles + 4 * l, titles + 0x100);
    }
}
