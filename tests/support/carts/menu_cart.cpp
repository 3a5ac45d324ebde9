/*
 * Fills a synthetic cartridge with flat-coloured art for the all-map and the sleight help window.
 * PutFieldMenuScreensArt calls PutAllmapArt, then adds the help banner and arrows. Tiles, palettes
 * and maps go to asset addresses or to fixed data areas, while sprite frames are built first so
 * that their addresses can be stored in the frame tables. All-map frames take slots from
 * sNextFrame, which PutAllmapArt resets; the three help frames have fixed addresses below that
 * range.
 */
#include "menu_cart.h"

#include <initializer_list>

#include "asset_addresses.h"

namespace {

// Frame records and banner tiles, after the table rows.
constexpr uint32_t kFrames = 0x09AAE000u;
// The all-map frames grow towards this address from 0x09AAE100, which leaves room for 60 slots of
// 0x40 bytes.
constexpr uint32_t kBannerTiles = 0x09AAF000u;
constexpr uint32_t kBannerTileBytes = 8 * 32;  // one 64 x 8 sprite
constexpr int kHelpTopics = 85;

// A frame of one sprite: shape (0 square, 1 wide), size, first tile.
uint32_t PutOneSpriteFrame(SyntheticCart& cart, uint32_t at, int shape, int size, int tile) {
    cart.PutSpriteFrame(at, {{0, 0, shape, size, tile}});
    return at;
}

// Each byte holds two 4-bit pixels, so ink 3 becomes 0x33. The ink must stay within 0-15, or the
// two pixels no longer match.
void FillTiles(SyntheticCart& cart, uint32_t at, uint32_t bytes, int ink) {
    for (uint32_t i = 0; i < bytes; i++) cart.Put8(at + i, uint8_t(ink * 0x11));
}

// Entry 0 is left alone, as it is transparent. The other 15 share one colour, so inks look
// different only where a caller then overwrites single entries.
void PutPalette(SyntheticCart& cart, uint32_t at, uint16_t colour) {
    for (int i = 1; i < 16; i++) cart.Put16(at + 2 * uint32_t(i), colour);
}

// Frames of one or more sprites, 0x40 apart from kAllmapFrames.
constexpr uint32_t kAllmapFrames = 0x09AAE100u;
// World tiles start at offset 0, the world map at 0x2000, its palette at 0x2300, floor titles at
// 0x2400 and the bar map at 0x3600. The last ends at 0x3B00, below the help frames.
constexpr uint32_t kAllmapData = 0x09AAA000u;  // world backdrop, floor titles, bar maps
uint32_t sNextFrame;

using Piece = SpritePiece;

uint32_t PutFrame(SyntheticCart& cart, std::initializer_list<Piece> pieces) {
    const uint32_t at = sNextFrame;
    sNextFrame += 0x40;
    cart.PutSpriteFrame(at, pieces);
    return at;
}

// An animation table of `count` one-frame animations (animation i shows frame i),
// 64 bytes after the frame table at `frames`.
void PutOneFrameAnims(SyntheticCart& cart, uint32_t frames, int count) {
    // With four animations the pointers take bytes 64-79 after `frames` and the headers start at
    // byte 80. The frame table itself must stay within 64 bytes, or 16 entries.
    const uint32_t headers = frames + 64 + 4 * uint32_t(count);
    for (int i = 0; i < count; i++) {
        const uint32_t h = headers + 12 * uint32_t(i);
        cart.Put32(frames + 64 + 4 * uint32_t(i), h);
        cart.Put16(h, 0);
        cart.Put16(h + 2, 0);
        // One entry follows: the frame index, then its duration of 8.
        cart.Put16(h + 4, 1);
        cart.Put16(h + 6, uint16_t(i));
        cart.Put16(h + 8, 8);
    }
}

void PutMapEntries(SyntheticCart& cart, uint32_t at, int entries, uint16_t entry) {
    for (int i = 0; i < entries; i++) cart.Put16(at + 2 * uint32_t(i), entry);
}

void PutAllmapArt(SyntheticCart& cart) {
    sNextFrame = kAllmapFrames;
    // Rooms: shape s is a 32 x 32 block of colour s % 13 + 2, its first tile of colour 1.
    const uint32_t roomTiles = AssetAddr(ASSET_ALLMAP_ROOM_TILES);
    for (int shape = 0; shape < 18; shape++) {
        FillTiles(cart, roomTiles + uint32_t(shape) * 16 * 32, 16 * 32, shape % 13 + 2);
        // This has to follow the full fill, which would otherwise wipe out the marked tile.
        FillTiles(cart, roomTiles + uint32_t(shape) * 16 * 32, 32, 1);
        cart.Put32(AssetAddr(ASSET_ALLMAP_ROOM_FRAMES) + 4 * uint32_t(shape),
                   PutFrame(cart, {{0, 0, 0, 2, shape * 16}}));
    }
    static const uint16_t kRoomInks[7] = {0x4210, 0x001F, 0x7FFF, 0x03E0, 0x7C00, 0x03FF, 0x7C1F};
    // Each bank has one colour throughout, so with these palettes a room's colour tells its bank
    // and not its shape.
    for (uint32_t p = 0; p < 7; p++) PutPalette(cart, AssetAddr(ASSET_ALLMAP_ROOM_PALETTES) + 32 * p, kRoomInks[p]);
    // Backdrop (BG3, palette 7), world backdrop (BG2 tile 256, palette 10), floor title (tiles 1-10).
    FillTiles(cart, AssetAddr(ASSET_ALLMAP_BACKDROP_TILES) + 32, 32, 1);
    // The backdrop map below uses tile 1 only; tile 2 is for the bar rows written further down.
    FillTiles(cart, AssetAddr(ASSET_ALLMAP_BACKDROP_TILES) + 64, 32, 2);
    PutMapEntries(cart, AssetAddr(ASSET_ALLMAP_BACKDROP_MAP), 640, 0x7001);
    PutPalette(cart, AssetAddr(ASSET_ALLMAP_BG_PALETTES) + 7 * 32, 0x2884);
    // Colour 2 of bank 7 is replaced after the fill, so that tile 2 stands out from tile 1.
    cart.Put16(AssetAddr(ASSET_ALLMAP_BG_PALETTES) + 7 * 32 + 4, 0x5EF7);
    const uint32_t worldTiles = kAllmapData, worldMap = kAllmapData + 0x2000, worldPalette = kAllmapData + 0x2300;
    FillTiles(cart, worldTiles + 32, 32, 1);
    // 384 entries are 12 rows of 32. Tile 257 is tile 1 of a set that starts at tile 256.
    PutMapEntries(cart, worldMap, 384, 0xA000 | 257);
    PutPalette(cart, worldPalette, 0x1A66);
    // Every world's record is three pointers, 12 bytes, to the same map, tiles and palette.
    for (uint32_t w = 0; w < 14; w++) {
        const uint32_t set = AssetAddr(ASSET_ALLMAP_WORLD_BGS) + 12 * w;
        cart.Put32(set, worldMap);
        cart.Put32(set + 4, worldTiles);
        cart.Put32(set + 8, worldPalette);
    }
    const uint32_t floorTiles = kAllmapData + 0x2400;  // 13 floors of 320 bytes
    FillTiles(cart, floorTiles, 13 * 320, 3);
    for (uint32_t l = 0; l < 5; l++) {
        cart.Put32(AssetAddr(ASSET_ALLMAP_FLOOR_TILES_BY_LANGUAGE) + 4 * l, floorTiles);
        cart.Put32(AssetAddr(ASSET_ALLMAP_DORRAN_FLOOR_TILES_BY_LANGUAGE) + 4 * l, floorTiles);
    }
    // A map row is 64 bytes, so the title's ten tiles form two rows of five: 1-5 above 6-10.
    for (uint32_t i = 0; i < 5; i++) {
        cart.Put16(AssetAddr(ASSET_ALLMAP_FLOOR_TITLE_MAP) + 2 * i, uint16_t(0xA000 | (1 + i)));
        cart.Put16(AssetAddr(ASSET_ALLMAP_FLOOR_TITLE_MAP) + 64 + 2 * i, uint16_t(0xA000 | (6 + i)));
    }
    // Door sprites: an 8 x 8 square at each side's corner, one animation per side.
    for (AssetId tiles : {ASSET_ALLMAP_HALL_DOOR_TILES, ASSET_ALLMAP_CLOSED_DOOR_TILES})
        FillTiles(cart, AssetAddr(tiles), 1280, tiles == ASSET_ALLMAP_HALL_DOOR_TILES ? 4 : 6);
    for (AssetId frames : {ASSET_ALLMAP_HALL_DOOR_FRAMES, ASSET_ALLMAP_CLOSED_DOOR_FRAMES}) {
        // Offsets 0 and 24 keep each 8 x 8 square inside a 32 x 32 room block.
        const int corner[4][2] = {{0, 0}, {24, 0}, {0, 24}, {24, 24}};  // animations 0-3: sides 3, 0, 1, 2
        for (uint32_t i = 0; i < 4; i++)
            cart.Put32(AssetAddr(frames) + 4 * i, PutFrame(cart, {{corner[i][0], corner[i][1], 0, 0, 0}}));
        PutOneFrameAnims(cart, AssetAddr(frames), 4);
    }
    // Cursor, prompt, arrows, bars: single-colour sprites of the object palette.
    FillTiles(cart, AssetAddr(ASSET_ALLMAP_CURSOR_TILES), 192, 2);
    cart.Put32(AssetAddr(ASSET_ALLMAP_CURSOR_FRAMES), PutFrame(cart, {{0, 0, 0, 1, 0}}));
    PutOneFrameAnims(cart, AssetAddr(ASSET_ALLMAP_CURSOR_FRAMES), 1);
    PutPalette(cart, AssetAddr(ASSET_ALLMAP_OBJ_PALETTE), 0x7FFF);
    // Colours 2 and 3 are set apart after the fill has made the whole bank white. Ink 2 serves the
    // cursor and arrows, ink 3 the prompt and bar title, while the band's ink 1 stays white.
    cart.Put16(AssetAddr(ASSET_ALLMAP_OBJ_PALETTE) + 4, kAllmapCursorColour);
    cart.Put16(AssetAddr(ASSET_ALLMAP_OBJ_PALETTE) + 6, 0x7C00);
    FillTiles(cart, AssetAddr(ASSET_ALLMAP_PUSHA_TILES), 128, 3);
    cart.Put32(AssetAddr(ASSET_ALLMAP_PUSHA_FRAMES), PutFrame(cart, {{0, 0, 0, 1, 0}}));
    FillTiles(cart, AssetAddr(ASSET_ALLMAP_DOORINFO_ARROW_TILES), 128, 2);
    const int arrow[4][2] = {{-8, 40}, {40, 40}, {40, -8}, {-8, -8}};
    for (uint32_t j = 0; j < 4; j++)
        cart.Put32(AssetAddr(ASSET_ALLMAP_DOORINFO_ARROW_FRAMES) + 4 * j,
                   PutFrame(cart, {{arrow[j][0], arrow[j][1], 0, 0, 0}}));
    FillTiles(cart, AssetAddr(ASSET_ALLMAP_BAR_TITLE_TILES), 3520, 3);
    FillTiles(cart, AssetAddr(ASSET_ALLMAP_BAR_BAND_TILES), 192, 1);
    // One 64 x 32 sprite, the first 32 tiles, serves every language.
    const uint32_t title = PutFrame(cart, {{0, 0, 1, 3, 0}});
    for (uint32_t l = 0; l < 5; l++) cart.Put32(AssetAddr(ASSET_ALLMAP_BAR_SPRITES) + 4 * l, title);
    for (uint32_t b = 0; b < 2; b++)
        cart.Put32(AssetAddr(ASSET_ALLMAP_BAR_BAND_FRAMES) + 4 * b, PutFrame(cart, {{-128, 0, 1, 1, 0},
                                                                                    {-96, 0, 1, 1, 0},
                                                                                    {-64, 0, 1, 1, 0},
                                                                                    {-32, 0, 1, 1, 0},
                                                                                    {0, 0, 1, 1, 0},
                                                                                    {32, 0, 1, 1, 0},
                                                                                    {64, 0, 1, 1, 0},
                                                                                    {96, 0, 1, 1, 0}}));
    // The bars drawn into BG3 once they are in: rows 0 and 19 in tile 2.
    const uint32_t barMap = kAllmapData + 0x3600;
    PutMapEntries(cart, barMap, 640, 0x7001);
    // The order matters: the whole map is filled first, then row 0 and row 19, at byte 19 * 64,
    // are overwritten.
    PutMapEntries(cart, barMap, 32, 0x7002);
    PutMapEntries(cart, barMap + 19 * 64, 32, 0x7002);
    for (uint32_t l = 0; l < 5; l++) cart.Put32(AssetAddr(ASSET_ALLMAP_BAR_BG_MAPS_BY_LANGUAGE) + 4 * l, barMap);
    // Room-name label: four palettes; the frame rows in tile 2, palette 11, after 16 blank entries.
    for (uint32_t p = 0; p < 4; p++) {
        // Each step takes 2 from red, green and blue, so bank 3 is 0x6739. The background banks
        // rise by 1 instead, from 0x0C63 to 0x18C6.
        PutPalette(cart, AssetAddr(ASSET_ALLMAP_ROOMNAME_PALETTES) + 32 * p, uint16_t(0x7FFF - 0x0842 * p));
        PutPalette(cart, AssetAddr(ASSET_ALLMAP_ROOMNAME_BG_PALETTES) + 32 * p, uint16_t(0x0C63 + 0x0421 * p));
    }
    for (uint32_t row = 0; row < 3; row++)
        PutMapEntries(cart, AssetAddr(ASSET_ALLMAP_ROOMNAME_FRAME_MAP) + 64 * row, 16, 0xB002);
}

}  // namespace

void PutFieldMenuScreensArt(SyntheticCart& cart) {
    PutAllmapArt(cart);
    // Help window: one banner (wide, 64 x 8) serves every topic and language.
    const uint32_t banner = PutOneSpriteFrame(cart, kFrames, 1, 3, 0);
    FillTiles(cart, kBannerTiles, kBannerTileBytes, kMenuBannerInk);
    for (int topic = 0; topic < kHelpTopics; topic++)
        for (int lang = 0; lang < 5; lang++) {
            // Records are 12 bytes, five languages to a topic: topic 2, language 3 is record 13,
            // at byte 156.
            const uint32_t at = AssetAddr(ASSET_STOCK_HELP_NAME_SPRITES) + uint32_t(topic * 5 + lang) * 12;
            cart.Put32(at, banner);
            cart.Put32(at + 4, kBannerTiles);
            cart.Put32(at + 8, kBannerTileBytes);
        }
    PutPalette(cart, AssetAddr(ASSET_STOCK_HELP_NAME_PALETTE), 0x03FF);
    // Arrows: 8 x 8 squares, left from tile 0, right from tile 1.
    FillTiles(cart, AssetAddr(ASSET_STOCK_HELP_ARROW_TILES), 256, kMenuArrowInk);
    PutPalette(cart, AssetAddr(ASSET_STOCK_HELP_ARROW_PALETTE), 0x7C1F);
    // The help frames sit 0x10 apart, at 0, 0x10 and 0x20, and must stay below the all-map frames
    // at 0x100.
    cart.Put32(AssetAddr(ASSET_STOCK_HELP_ARROW_FRAMES), PutOneSpriteFrame(cart, kFrames + 0x10, 0, 0, 0));
    cart.Put32(AssetAddr(ASSET_STOCK_HELP_ARROW_FRAMES) + 4, PutOneSpriteFrame(cart, kFrames + 0x20, 0, 0, 1));
}
