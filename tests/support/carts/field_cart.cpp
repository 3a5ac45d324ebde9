// The room generator's cartridge records for tests and the test cartridge.
#include "field_cart.h"

#include <vector>

#include "asset_addresses.h"
#include "hall_art_cart.h"
#include "map_enm_cart.h"
#include "map_menu_cart.h"
#include "story_steps_cart.h"
#include "debug/mapchk.h"
#include "map/map_dev_room.h"
#include "map/map_doors.h"
#include "map/map_dump.h"
#include "map/map_floor.h"
#include "map/map_grid.h"
#include "map/map_pieces.h"
#include "random.h"

namespace {

constexpr uint32_t kSheetBase = 0x09B90000u;  // per world: 0x4000 bytes of sheets
constexpr uint32_t kSheetStride = 0x4000u;
constexpr uint32_t kMap3Offset = 0x0000u, kMap2Offset = 0x0800u, kMap1Offset = 0x2400u;
constexpr uint32_t kTiles = 0x09BD0000u;
constexpr uint32_t kPalette = 0x09BD1000u;
constexpr uint32_t kFloorLinks = 0x09BD3000u;
constexpr uint32_t kFloorEventDoors = 0x09BD3100u;
constexpr uint32_t kWorldNames = 0x09BD4000u;
constexpr int kTileCount = 32;

// BG2 piece rows skip sheet row 13, whose first tile is the filler entry 832.
int Bg2Row(int piece) { return piece < 13 ? piece : piece + 1; }

int Bg3Variants(int p) { return p == 0 ? 3 : p == 4 ? 1 : 2; }
int Bg2Variants(int p) { return (p >= 23 && p <= 36) || (p >= 4 && p <= 6) ? 1 : 2; }

void PutPiece(SyntheticCart& cart, uint32_t sheet, int col, int row, int columns, uint16_t value) {
    for (int ty = 0; ty < 2; ty++)
        for (int tx = 0; tx < 4 * columns; tx++)
            cart.Put16(sheet + 2u * uint32_t((2 * row + ty) * 32 + 4 * col + tx), value);
}

// BG1 pieces that stand in the cells above a near rim (the rows behind it,
// where actors on the rim show): only the rim's thin lip along their foot.
bool AboveRimPiece(int p) {
    return p == 5 || p == 11 || p == 13 || p == 23 || p == 25 || (p >= 30 && p <= 33) || p == 36 || p == 37;
}

// Tile kLipTile + i: the colour of BG1 tile 16 + i in its bottom kLipRows
// pixel rows, clear above.
constexpr int kLipTile = 24, kLipRows = 2;

// Such a piece: a clear top tile row over a row of lip tiles.
void PutAboveRimPiece(SyntheticCart& cart, uint32_t sheet, int p, uint16_t solid) {
    const uint32_t top = sheet + 2u * uint32_t(2 * (p / 4) * 32 + 4 * (p % 4));
    for (uint32_t tx = 0; tx < 4; tx++) {
        cart.Put16(top + 2 * tx, 0);
        cart.Put16(top + 2 * (32 + tx), uint16_t(solid + (kLipTile - 16)));
    }
}

}  // namespace

// Form 15, which no room type takes and no random form draws, is the
// two-column room: its base floor has no 2 x 2 block for a chest.
const FieldCartForm kFieldCartForms[28] = {
    {0, 12, 20, 3, 6, 4, 10}, {1, 15, 15, 3, 5, 4, 10}, {2, 15, 15, 3, 6, 3, 9},  {3, 24, 32, 3, 6, 4, 12},
    {4, 20, 28, 3, 5, 4, 10}, {5, 20, 28, 3, 5, 4, 10}, {6, 16, 24, 3, 6, 4, 12}, {7, 20, 30, 2, 4, 4, 10},
    {9, 16, 24, 3, 5, 3, 8},  {3, 48, 48, 3, 6, 4, 12}, {0, 12, 20, 3, 6, 4, 10}, {2, 8, 10, 2, 8, 3, 20},
    {4, 10, 12, 4, 6, 5, 6},  {6, 40, 48, 2, 3, 6, 8},  {7, 36, 40, 5, 8, 3, 5},  {0, 2, 2, 3, 3, 3, 3},
    {1, 15, 15, 3, 5, 4, 10}, {2, 15, 15, 3, 6, 3, 9},  {3, 24, 32, 3, 6, 4, 12}, {4, 20, 28, 3, 5, 4, 10},
    {5, 20, 28, 3, 5, 4, 10}, {6, 16, 24, 3, 6, 4, 12}, {7, 20, 30, 2, 4, 4, 10}, {3, 48, 48, 3, 6, 4, 12},
    {0, 20, 20, 4, 4, 6, 6},  {2, 30, 30, 3, 3, 5, 7},  {4, 32, 36, 6, 9, 4, 9},  {7, 24, 24, 2, 6, 3, 12},
};

uint32_t FieldCartMap3(int world) { return kSheetBase + kSheetStride * uint32_t(world) + kMap3Offset; }
uint32_t FieldCartMap2(int world) { return kSheetBase + kSheetStride * uint32_t(world) + kMap2Offset; }
uint32_t FieldCartMap1(int world) { return kSheetBase + kSheetStride * uint32_t(world) + kMap1Offset; }

uint16_t FieldCartPieceTile(int layer, int piece, int world) {
    int tile = layer == 3 ? 1 + piece % 7 : layer == 2 ? 8 + piece % 7 : 16 + piece % 7;
    return uint16_t(tile | ((world % 4) << 12));
}

void PutFieldCart(SyntheticCart& cart) {
    for (uint32_t f = 0; f < 28; f++) {
        const FieldCartForm& k = kFieldCartForms[f];
        const uint8_t rec[8] = {k.layout, k.minWidth, k.maxWidth, k.minHeight, k.maxHeight, k.minDepth, k.maxDepth, 0};
        cart.PutBytes(MAP_FORM_DEFS_ADDR + 8 * f, rec, 8);
    }
    // Room shapes: type t takes form t (types 15-23 take 0-8), type 11 the random form.
    // The guarded chest (type 3) puts all its doors on its last platform,
    // which in form 3 mostly has no wall for them: it takes form 6. The
    // three chests (type 10) take form 7, whose main platform has room for
    // the three on its floor.
    // Battle offsets t % 12 to t % 12 + 2, the lowest at most 7: a world has
    // ten ordinary battles (its base + 0-9), so no field enemy starts an
    // event battle (120-124) or one past the second story's castle world.
    for (uint32_t t = 0; t < MAP_ROOM_SHAPE_COUNT; t++) {
        uint8_t form = t == 11 ? MAP_FORM_RANDOM : t == ROOM_TYPE_GUARDED_CHEST ? 6 : t == 10 ? 7 : uint8_t(t % 15);
        const uint8_t lo = uint8_t(t % 12 < kFieldCartBattleOffsetMax - 2 ? t % 12 : kFieldCartBattleOffsetMax - 2);
        const uint8_t rec[8] = {form, 3, uint8_t(1 + t % 4), lo, uint8_t(lo + 2), 0, uint8_t(t % 3), 0};
        cart.PutBytes(MAP_ROOM_SHAPES_ADDR + 8 * t, rec, 8);
    }
    for (int p = 0; p < MAP_BG3_PIECE_COUNT; p++) {
        const uint8_t rec[4] = {0, 0, uint8_t(p), uint8_t(Bg3Variants(p))};
        cart.PutBytes(MAP_BG3_PIECES_ADDR + 4u * uint32_t(p), rec, 4);
    }
    for (int p = 0; p < MAP_BG2_PIECE_COUNT; p++) {
        // Face edges live in the BG3 sheet below the BG3 pieces.
        bool face = p >= 4 && p <= 6;
        const uint8_t rec[4] = {uint8_t(face ? 0 : 1), 0, uint8_t(face ? p + 2 : Bg2Row(p)), uint8_t(Bg2Variants(p))};
        cart.PutBytes(MAP_BG2_PIECES_ADDR + 4u * uint32_t(p), rec, 4);
    }
    for (int p = 0; p < MAP_BG1_PIECE_COUNT; p++) {
        const uint8_t rec[4] = {0, uint8_t(p % 4), uint8_t(p / 4), 1};
        cart.PutBytes(MAP_BG1_PIECES_ADDR + 4u * uint32_t(p), rec, 4);
    }
    // Plain tiles: tile k is colour k % 15 + 1 all over; tile 0 is clear; the
    // lip tiles clear but for their bottom rows.
    for (int k = 1; k < kTileCount; k++) {
        const bool lip = k >= kLipTile && k < kLipTile + 7;
        const int colour = lip ? (k - kLipTile + 16) % 15 + 1 : k % 15 + 1;
        for (int b = 0; b < 32; b++) {
            const bool clear = lip && b / 4 < 8 - kLipRows;
            cart.Put8(kTiles + 32u * uint32_t(k) + uint32_t(b), uint8_t(clear ? 0 : colour * 0x11));
        }
    }
    for (int c = 0; c < 64; c++) cart.Put16(kPalette + 2u * uint32_t(c), FieldCartRoomColour(c));
    for (int w = 0; w < 13; w++) {
        for (int p = 0; p < MAP_BG3_PIECE_COUNT; p++)
            PutPiece(cart, FieldCartMap3(w), 0, p, 3, FieldCartPieceTile(3, p, w));
        for (int p = 4; p <= 6; p++) PutPiece(cart, FieldCartMap3(w), 0, p + 2, 4, FieldCartPieceTile(2, p, w));
        for (int p = 0; p < MAP_BG2_PIECE_COUNT; p++)
            PutPiece(cart, FieldCartMap2(w), 0, Bg2Row(p), 8, FieldCartPieceTile(2, p, w));
        cart.Put16(FieldCartMap2(w) + 2 * 832, kFieldCartBg2Filler);
        for (int p = 0; p < MAP_BG1_PIECE_COUNT; p++) {
            if (AboveRimPiece(p))
                PutAboveRimPiece(cart, FieldCartMap1(w), p, FieldCartPieceTile(1, p, w));
            else
                PutPiece(cart, FieldCartMap1(w), p % 4, p / 4, 1, FieldCartPieceTile(1, p, w));
        }
        cart.Put16(FieldCartMap1(w) + 2 * 272, kFieldCartBg1Filler);

        const uint32_t def = gMapRoomDefs[w];
        cart.Put32(def + 0, kPalette);
        cart.Put16(def + 4, 128);
        cart.Put32(def + 8, kTiles);
        cart.Put16(def + 12, 32 * kTileCount);
        cart.Put32(def + 16, kTiles);
        cart.Put16(def + 20, 32 * kTileCount);
        cart.Put32(def + 24, FieldCartMap3(w));
        cart.Put32(def + 28, FieldCartMap2(w));
        cart.Put32(def + 32, FieldCartMap1(w));
        cart.Put16(def + 56, uint16_t(100 + w));
    }
    PutStoryStepLists(cart);
    PutMapEnmAnims(cart);
    PutHallArt(cart);
    PutMapMenuArt(cart);
}

uint32_t FieldCartFloorLinks() { return kFloorLinks; }

void PutGeneratorFloor(SyntheticCart& cart, const uint8_t (&links)[4]) {
    const uint32_t def = MAP_FLOOR_DEFS_ADDR;
    cart.Put8(def + 0, 0);
    cart.Put8(def + 1, 1);
    cart.Put32(def + 4, kFloorLinks);
    cart.Put32(def + 8, kFloorEventDoors);
    for (uint32_t i = 0; i < 4 * MAP_FLOOR_ROOM_COUNT; i++) cart.Put8(kFloorLinks + i, i < 4 ? links[i] : 255);
    cart.Put8(kFloorEventDoors, EVENT_DOOR_END);
}

void PutMapLauncherArt(SyntheticCart& cart) {
    for (uint32_t row = 0; row < MAPCHK_WORLD_COUNT; row++) {
        cart.Put32(AssetAddr(ASSET_MAPCHK_WORLD_NAMES) + 8 * row, row + 1);
        cart.Put32(AssetAddr(ASSET_MAPCHK_WORLD_NAMES) + 8 * row + 4, kWorldNames);
    }
    cart.PutBytes(kWorldNames, "\x82\x60\x82\x61", 5);
    for (int c = 0; c < 16; c++)
        cart.Put16(AssetAddr(ASSET_DEBUG_FONT_PALETTE) + 2u * uint32_t(c), uint16_t(c ? 0x7FFF - c : 0));
    // Every glyph of every debug font: a frame with a cross, in colour 15.
    const uint32_t rows[8] = {0xFFFFFFFFu, 0xF00F00FFu, 0xF0F00F0Fu, 0xFF0000FFu,
                              0xFF0000FFu, 0xF0F00F0Fu, 0xF00F00FFu, 0xFFFFFFFFu};
    for (AssetId font : {ASSET_DEBUG_FONT_8PX, ASSET_DEBUG_FONT_10PX, ASSET_DEBUG_FONT2_BANK0, ASSET_DEBUG_FONT2_BANK1})
        for (uint32_t g = 0; g < 1024; g++) cart.PutDebugGlyph(AssetAddr(font), g, rows);
}

std::string DumpMapGrid() {
    std::vector<char> buf(MAP_DUMP_MAX_BYTES);
    u32 n = MapDumpGrid(buf.data(), u32(buf.size()));
    return std::string(buf.data(), n);
}

std::string GenerateRoomText(int world, int roomType, uint32_t seed, uint32_t* draws) {
    std::vector<char> buf(MAP_DUMP_MAX_BYTES);
    uint64_t digest = 0;
    uint32_t n = 0;
    int len = MapDevGenerateRoom(world, roomType, seed, buf.data(), buf.size(), &digest, &n);
    if (draws) *draws = n;
    return len > 0 ? std::string(buf.data(), size_t(len)) : std::string();
}
