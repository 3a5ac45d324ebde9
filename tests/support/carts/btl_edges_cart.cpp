#include "btl_edges_cart.h"

#include <cstdint>
#include <vector>

#include "asset_addresses.h"
#include "msg/msgwin_internal.h"

namespace {

constexpr uint32_t kTablesEnd = 0x400;  // frames and headers follow the table in the row

// A 16x16 sprite of one piece at tile `tile`, centred on the draw point.
uint32_t PutFrame(SyntheticCart& cart, uint32_t at, uint16_t tile) {
    cart.PutSpriteFrame(at, {{-8, -8, 0, 1, tile}});
    return at + 8;
}

void PutFrameTableAt(SyntheticCart& cart, uint32_t at, uint32_t frame, uint32_t count) {
    for (uint32_t i = 0; i < count; i++) {
        cart.Put32(at + 4 * i, frame);
        frame = PutFrame(cart, frame, uint16_t(4 * (i % 8)));
    }
}

void PutFrameTable(SyntheticCart& cart, AssetId table, uint32_t count) {
    PutFrameTableAt(cart, AssetAddr(table), AssetAddr(table) + kTablesEnd, count);
}

void PutPattern(SyntheticCart& cart, uint32_t at, uint32_t bytes, uint8_t seed) {
    for (uint32_t i = 0; i < bytes; i++) cart.Put8(at + i, uint8_t(0x11 * (1 + (i / 32 + seed) % 15)));
}

void PutPalette(SyntheticCart& cart, uint32_t at, uint32_t colours) {
    for (uint32_t i = 0; i < colours; i++)
        cart.Put16(at + 2 * i, i % 16 == 0 ? 0 : uint16_t((i * 3 & 0x1F) | (0x1F - (i & 0x1F)) << 10 | 0x10 << 5));
}

// Six tile blocks (five languages and the fallback) in the row after the table.
void PutLanguageTiles(SyntheticCart& cart, AssetId table, uint32_t bytes) {
    uint32_t at = AssetAddr(table);
    for (uint32_t i = 0; i < 6; i++) {
        uint32_t block = at + kTablesEnd + i * bytes;
        cart.Put32(at + 4 * i, block);
        PutPattern(cart, block, bytes, uint8_t(i));
    }
}

// Animation i has lengths[i] frames of four display frames each.
// The graphics table at `frames` (its frames at `frameArea`), the animation
// table at `anims` (its headers at `headerArea`).
void PutAnimsAt(SyntheticCart& cart, uint32_t anims, uint32_t headerArea, uint32_t frames, uint32_t frameArea,
                const std::vector<uint16_t>& lengths) {
    uint32_t total = 0;
    for (uint16_t n : lengths) total += n;
    PutFrameTableAt(cart, frames, frameArea, total);
    uint32_t table = anims, header = headerArea;
    uint16_t next = 0;
    for (size_t a = 0; a < lengths.size(); a++) {
        cart.Put32(table + uint32_t(4 * a), header);
        cart.Put16(header, 8);
        cart.Put16(header + 2, 8);
        cart.Put16(header + 4, lengths[a]);
        for (uint16_t i = 0; i < lengths[a]; i++) {
            cart.Put16(header + 6 + 4 * i, next++);
            cart.Put16(header + 8 + 4 * i, 4);
        }
        header = (header + 6 + 4 * lengths[a] + 3) & ~3u;
    }
}

void PutAnims(SyntheticCart& cart, AssetId anims, AssetId frames, const std::vector<uint16_t>& lengths) {
    PutAnimsAt(cart, AssetAddr(anims), AssetAddr(anims) + kTablesEnd, AssetAddr(frames), AssetAddr(frames) + kTablesEnd,
               lengths);
}

}  // namespace

void PutBattleEdgeArt(SyntheticCart& cart) {
    // The status palette comes with the battle HUD's art.
    PutPalette(cart, AssetAddr(ASSET_KELDAN_PALETTE), 16);
    PutPalette(cart, AssetAddr(ASSET_DORRAN_PALETTE), 16);
    PutPalette(cart, AssetAddr(ASSET_CONTINUE_MENU_PALETTES), 64);
    PutPalette(cart, AssetAddr(ASSET_CONTINUE_CURSOR_PALETTE), 16);
    PutPalette(cart, AssetAddr(ASSET_CONTINUE_LINE_PALETTE), 16);
    for (AssetId tiles :
         {ASSET_BTL_LOCKON_TILES, ASSET_BTL_EXP_DIGIT_TILES, ASSET_FIELD_TRANSITION_TILES, ASSET_CONTINUE_CURSOR_TILES,
          ASSET_CONTINUE_LINE_TILES, ASSET_CONTINUE_KELDAN_TILES, ASSET_CONTINUE_DORRAN_TILES,
          ASSET_TUTORIAL_ARROW_TILES, ASSET_GULPGAGE_TILES, ASSET_BTL_AREA_TILES})
        PutPattern(cart, AssetAddr(tiles), 4096, uint8_t(tiles));
    PutLanguageTiles(cart, ASSET_BTL_ESCAPE_TILES_BY_LANGUAGE, 576);
    PutLanguageTiles(cart, ASSET_BTL_EXP_LABEL_TILES_BY_LANGUAGE, 384);
    PutLanguageTiles(cart, ASSET_BTL_PAUSE_TILES_BY_LANGUAGE, 384);
    PutLanguageTiles(cart, ASSET_CONTINUE_MENU_TILES_BY_LANGUAGE, 1024);
    PutFrameTable(cart, ASSET_BTL_ESCAPE_FRAMES, 3);
    PutFrameTable(cart, ASSET_BTL_EXP_DIGIT_FRAMES, 11);
    PutFrameTable(cart, ASSET_BTL_EXP_LABEL_FRAMES, 3);
    PutFrameTable(cart, ASSET_BTL_PAUSE_FRAMES, 2);
    PutFrameTable(cart, ASSET_BTL_AREA_FRAMES, 1);
    PutFrameTable(cart, ASSET_GULPGAGE_FRAMES, 5);
    PutAnims(cart, ASSET_BTL_LOCKON_ANIMS, ASSET_BTL_LOCKON_FRAMES, {2});
    PutAnims(cart, ASSET_FIELD_TRANSITION_ANIMS, ASSET_FIELD_TRANSITION_FRAMES, {2, 2, 2, 2, 2});
    PutAnims(cart, ASSET_CONTINUE_CURSOR_ANIMS, ASSET_CONTINUE_CURSOR_FRAMES, {2});
    PutAnims(cart, ASSET_CONTINUE_KELDAN_ANIMS, ASSET_CONTINUE_KELDAN_FRAMES, {2});
    PutAnims(cart, ASSET_CONTINUE_DORRAN_ANIMS, ASSET_CONTINUE_DORRAN_FRAMES, {2});
    PutAnims(cart, ASSET_TUTORIAL_ARROW_ANIMS, ASSET_TUTORIAL_ARROW_FRAMES, {2, 2});
    // The message windows' wait icon (animations 0-3), which the tutor's lines
    // show; its frames and headers go to a free stretch of the battle's rows.
    const uint32_t spare = AssetAddr(ASSET_GULPGAGE_FRAMES) + 0x1000;
    PutAnimsAt(cart, ROM_FEVENT_ANIMS, spare, ROM_FEVENT_FRAMES, spare + 0x200, {2, 2, 2, 2});
    // The continue screen's menu picture: a 32x32 map of tiles 0-31 by row.
    uint32_t map = AssetAddr(ASSET_CONTINUE_BG_MAP);
    for (uint32_t i = 0; i < 1024; i++) cart.Put16(map + 2 * i, uint16_t((i / 32 < 12) ? i % 32 : 0));
}
