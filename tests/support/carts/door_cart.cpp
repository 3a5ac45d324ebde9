// Doors, key lists and the map-card selection on a synthetic cartridge.
#include "door_cart.h"

#include <initializer_list>

#include "card/map_card.h"
#include "door_assets.h"
#include "map_select_assets.h"

namespace {

struct Piece {
    uint8_t shape, size;  // OAM shape (0 square, 1 wide, 2 tall) and size
    int16_t x, y;
    uint16_t tile;
};

// Where PutFrame and PutAnim write next. PutDoorCart sets it before anything is placed, and
// PutDoors points it at fixed addresses for a while.
uint32_t sNextFrame;

// A sprite frame in the cartridge's frame area; returns its address.
uint32_t PutFrame(SyntheticCart& cart, std::initializer_list<Piece> pieces) {
    uint32_t at = sNextFrame;
    cart.Put16(at, uint16_t(pieces.size()));
    uint32_t p = at + 2;
    for (const Piece& pc : pieces) {
        // Negative offsets are cut to the field's width, 8 bits for y and 9 for x: y -56 becomes
        // 0xC8 and x -16 becomes 0x1F0. Without the masks the sign bits would spill into shape and
        // size.
        cart.Put16(p, uint16_t((pc.y & 0xFF) | (pc.shape << 14)));
        cart.Put16(p + 2, uint16_t((pc.x & 0x1FF) | (pc.size << 14)));
        cart.Put16(p + 4, pc.tile);
        p += 6;
    }
    // Keeps the next record on a word boundary: one piece takes 8 bytes, two take 14 and are
    // padded to 16.
    sNextFrame = (p + 3) & ~3u;
    return at;
}

// A frame list of one frame.
void PutFrameList(SyntheticCart& cart, uint32_t list, uint32_t frame) { cart.Put32(list, frame); }

// An animation table of one looping animation showing frame 0.
void PutAnim(SyntheticCart& cart, uint32_t anims, uint32_t frames, uint32_t frame) {
    // A PutFrame call among the arguments has run by now and moved the cursor, so the header lands
    // after that frame and not on top of it.
    uint32_t header = sNextFrame;
    cart.Put16(header, 0);
    cart.Put16(header + 2, 0);
    cart.Put16(header + 4, 1);
    cart.Put16(header + 6, 0);
    cart.Put16(header + 8, 8);
    // The header is five halfwords, 10 bytes; 12 keeps the cursor word-aligned.
    sNextFrame += 12;
    cart.Put32(anims, header);
    cart.Put32(frames, frame);
}

// In 4-bit tiles a byte holds two pixels, the left one in the low half: 0x22 is solid colour 2,
// while 0x12 alternates colours 2 and 1.
void Fill(SyntheticCart& cart, uint32_t at, uint32_t size, uint8_t byte) {
    for (uint32_t i = 0; i < size; i++) cart.Put8(at + i, byte);
}

void PutPalette(SyntheticCart& cart, uint32_t at, uint32_t colours, uint16_t seed) {
    for (uint32_t i = 0; i < colours; i++) cart.Put16(at + 2 * i, DoorCartColour(seed, i));
}

void PutDoors(SyntheticCart& cart) {
    // Doors of 32x64 tiles: closed colour 2, open colour 5; emblems 32x16.
    const uint32_t closed = 0x09EE0800u, open = closed + MAP_DOOR_TILE_BYTES;
    Fill(cart, closed, MAP_DOOR_TILE_BYTES, 0x22);
    Fill(cart, open, MAP_DOOR_TILE_BYTES, 0x55);
    const uint32_t palette = 0x09EE0280u;
    PutPalette(cart, palette, 16, 7);
    // Ties the constant to the seed passed above: 7 * 5 * 0x0421 is 0x9083, which the mask cuts to
    // 0x1083. A new seed needs a new constant, or the build stops here.
    static_assert(kDoorCartClosedColour == ((7 * (2 + 3) * 0x0421u) & 0x7FFF), "colour 2 of seed 7");
    for (uint32_t w = 0; w < 14; w++) {
        // A record is 36 bytes: one palette word, then four pairs of closed and open tile
        // addresses. All 14 records share the same art.
        uint32_t at = MAP_DOOR_GFX_ADDR + 36 * w;
        cart.Put32(at, palette);
        for (uint32_t k = 0; k < 4; k++) {
            cart.Put32(at + 4 + 8 * k, closed);
            cart.Put32(at + 8 + 8 * k, open);
        }
    }
    // Doors in the back walls stand tall above their place. Doors in the
    // near walls (sides 1 and 2) are drawn in front of the player who comes
    // in by one and stands just inside, so only their head shows (the top
    // 32x16 of a tall door), above that player's figure.
    uint32_t saved = sNextFrame;
    for (uint32_t side = 0; side < 4; side++) {
        // PutFrame writes wherever the cursor stands, so moving the cursor puts the frame at the
        // address fixed for this side.
        sNextFrame = MAP_DOOR_SIDE_FRAME_ADDR(side);
        if (side == 1 || side == 2)
            PutFrame(cart, {{1, 2, -16, -56, 0}});
        else
            PutFrame(cart, {{2, 3, -16, -56, 0}});
    }
    sNextFrame = MAP_DOOR_EMBLEM_SIDE01_FRAME;
    PutFrame(cart, {{1, 2, -16, -40, 0}});
    sNextFrame = MAP_DOOR_EMBLEM_SIDE23_FRAME;
    PutFrame(cart, {{1, 2, -16, -40, 0}});
    // Back to the frame area; otherwise the frames of the selection screen would follow the emblem
    // frame.
    sNextFrame = saved;
    PutPalette(cart, MAP_DOOR_EMBLEM_PALETTE, 16, 11);
    Fill(cart, MAP_DOOR_EMBLEM_TILES, 4 * MAP_DOOR_EMBLEM_TILE_BYTES, 0x33);
    // Effects: a sheet of colour 1 and eight maps using its first tiles.
    PutPalette(cart, ROMCRI_EFF_PALETTE, 16, 13);
    PutPalette(cart, ROMCRI_EFF2_PALETTE, 16, 17);
    // Starts at tile 1, because the maps below use entry 0, tile 0, outside their band. The eight
    // tiles filled are the ones that 1 + i % 8 can name.
    Fill(cart, ROMCRI_EFF_UP_TILES + 32, 32 * 8, 0x11);
    // Each map is a band of eight rows, one row lower than the map before: rows 4 to 11 for frame
    // 0, rows 11 to 18 for frame 7.
    for (uint32_t f = 0; f < 8; f++)
        for (uint32_t i = 0; i < 1024; i++)
            cart.Put16(ROMCRI_MAP_FRAMES + ROMCRI_MAP_BYTES * f + 2 * i,
                       uint16_t((i / 32 >= 4 + f && i / 32 < 12 + f) ? (12 << 12) | (1 + i % 8) : 0));
}

void PutKeyLists(SyntheticCart& cart) {
    PutEventKeyList(cart, 0, {{EVENT_KEY_KIND_ANY, 0, EVENT_KEY_RULE_TOTAL, 7}, {22, 0, EVENT_KEY_RULE_NONE, 0}});
    PutEventKeyList(cart, 1, {{EVENT_KEY_KIND_ANY, MAP_CARD_COLOR_RED, EVENT_KEY_RULE_AT_LEAST, 5}});
}

void PutSelection(SyntheticCart& cart) {
    // The panel: tile 1 of each sheet, palette 12, over rows 4-17.
    for (uint32_t tiles : {MAP_SELECT_TILES, MAP_SELECT_VALUES_TILES}) Fill(cart, tiles + 32, 64, 0x34);
    // The 64 bytes filled in each sheet cover tiles 1 and 2, since the first map points at tile 1
    // and the values map at tile 2.
    for (uint32_t map : {MAP_SELECT_MAP, MAP_SELECT_VALUES_MAP})
        for (uint32_t i = 0; i < 1024; i++)
            cart.Put16(map + 2 * i,
                       uint16_t(i / 32 >= 4 && i / 32 < 18 ? (12 << 12) | (map == MAP_SELECT_MAP ? 1 : 2) : 0));
    PutPalette(cart, MAP_SELECT_BG_PALETTES, 16, kMapSelectPanelSeed);
    PutPalette(cart, MAP_SELECT_BG_PALETTES2, 32, 5);
    PutPalette(cart, MAP_SELECT_GRID_PALETTES, 96, 9);
    // Multiplying by 0x11 puts the colour in both pixels of a byte: digit 0 is solid colour 1 and
    // digit 9 is 0xAA, colour 10. No digit gets colour 0, which a sprite would not show.
    for (uint32_t d = 0; d < 10; d++)
        Fill(cart, MAP_SELECT_COUNT_DIGIT_TILES + 32 * d, 32, uint8_t(0x11 * (d % 15 + 1)));
    for (uint32_t b = 0; b < 13; b++)
        Fill(cart, MAP_SELECT_REQUIREMENT_TILES + 128 * b, 128, uint8_t(0x11 * (b % 15 + 1)));
    uint32_t one = PutFrame(cart, {{0, 1, -8, -8, 0}});
    // A 16x16 piece uses four tiles, so the pieces side by side start at tiles 0, 4 and 8.
    uint32_t two = PutFrame(cart, {{0, 1, -16, -8, 0}, {0, 1, 0, -8, 4}});
    uint32_t three = PutFrame(cart, {{0, 1, -24, -8, 0}, {0, 1, -8, -8, 4}, {0, 1, 8, -8, 8}});
    // Entry 0 has one piece, entries 1 and 2 have two, and entry 3 has three.
    for (uint32_t f : {0u, 1u, 2u, 3u})
        PutFrameList(cart, MAP_SELECT_KEY_VALUE_FRAMES + 4 * f, f == 0 ? one : f == 3 ? three : two);
    uint32_t card = PutFrame(cart, {{0, 2, -16, -16, 0}});  // 32x32
    Fill(cart, CARD_OUTLINE_WHITE_TILES, 768, 0x66);
    // This outline is read at a fixed address and not through a list, so the frame itself is
    // copied there. Eight bytes are exactly one single-piece frame, and bytes is indexed from the
    // cartridge base 0x08000000.
    cart.PutBytes(CARD_OUTLINE_WHITE_FRAME, &cart.bytes[card - 0x08000000u], 8);
    PutPalette(cart, DOOR_CARD_PALETTE, 16, kDoorCardSeed);
    // The left pixel of each pair is colour 0, so what lies behind the box shows through in
    // stripes. The value box below uses 0x07, which leaves the right pixel clear instead.
    Fill(cart, CARD_SELECT_BOX_TILES, 960, 0x70);
    PutPalette(cart, CARD_SELECT_BOX_PALETTE, 16, 21);
    PutAnim(cart, CARD_SELECT_BOX_ANIMS, CARD_SELECT_BOX_FRAMES, card);
    Fill(cart, MAP_SELECT_VALUE_BOX_TILES, 480, 0x07);
    PutAnim(cart, MAP_SELECT_VALUE_BOX_ANIMS, MAP_SELECT_VALUE_BOX_FRAMES, PutFrame(cart, {{1, 2, -16, -8, 0}}));
    Fill(cart, SMALL_HAND_CURSOR_TILES, 288, 0x88);
    PutPalette(cart, SMALL_HAND_CURSOR_PALETTE, 16, 23);
    PutAnim(cart, SMALL_HAND_CURSOR_ANIMS, SMALL_HAND_CURSOR_FRAMES, PutFrame(cart, {{0, 1, -8, -8, 0}}));
    Fill(cart, MAP_SELECT_BAR_TILES, 192, 0x99);
    uint32_t bar = PutFrame(cart, {{1, 1, -16, 0, 0}});
    PutFrameList(cart, MAP_SELECT_BAR_FRAMES, bar);
    PutFrameList(cart, MAP_SELECT_BAR_FRAMES + 4, bar);
    Fill(cart, MAP_SELECT_SCROLL_BAR_TILES, 32, 0xAA);
    PutFrameList(cart, DECK_SCROLL_THUMB_FRAMES, PutFrame(cart, {{0, 0, 0, 0, 0}}));
    Fill(cart, kMapSelectTitleTiles[0], MAP_SELECT_TITLE_TILE_BYTES, 0xBB);
    PutFrameList(cart, kMapSelectTitleSprites[0], PutFrame(cart, {{1, 3, 0, 0, 0}}));
    Fill(cart, CARD_VALUE_DIGIT_TILES, 480, 0xCC);
    Fill(cart, kSelmapEventKeyTitleTiles[0], SELMAP_EVKEY_TITLE_TILE_BYTES, 0xDD);
    PutAnim(cart, kSelmapEventKeyTitleAnims[0], kSelmapEventKeyTitleFrames[0], PutFrame(cart, {{1, 3, -32, -16, 0}}));
    // The glow behind gold cards and the colour marks of the story-door view.
    Fill(cart, MAP_CARD_GLOW_TILES, 640, 0x12);
    PutAnim(cart, MAP_CARD_GLOW_ANIMS, MAP_CARD_GLOW_FRAMES, PutFrame(cart, {{0, 2, -16, -16, 0}}));
    Fill(cart, kMapCardUiExtraTiles[0], MAP_CARD_UI_EXTRA_TILE_BYTES, 0x23);
    uint32_t mark = PutFrame(cart, {{0, 0, 0, 0, 0}});
    // Only entries 3 to 8 are written, and they share one 8x8 frame.
    for (uint32_t f = 3; f <= 8; f++) PutFrameList(cart, kMapCardUiSprites[0] + 4 * f, mark);
    // The catalog's faces and borders: 32x32 blocks, a colour per group.
    for (uint32_t id = 0; id < MAP_CARD_DEF_COUNT; id += 10) {
        // One record in ten is read, the first of its group. Id 20 gets solid colour 3 and palette
        // seed 4, so both the index and the palette tell groups apart.
        const MapCardDef& d = gMapCardDefs[id];
        Fill(cart, d.tiles, 512, uint8_t(0x11 * (id / 10 % 14 + 1)));
        PutPalette(cart, d.palette, 16, uint16_t(id / 10 + 2));
        // The frame built for the outline serves again here and for the backs; changing its piece
        // changes them all.
        PutFrameList(cart, d.sprites, card);
    }
    for (const MapCardBackDef& b : gMapCardBackDefs) {
        Fill(cart, b.tiles, 512, 0xEE);
        PutPalette(cart, b.palette, 16, kMapCardBackSeed);
        PutFrameList(cart, b.sprites, card);
    }
}

}  // namespace

void PutEventKeyList(SyntheticCart& cart, uint8_t index, const std::vector<EventKey>& keys) {
    uint32_t at = EVENT_KEY_LISTS_ADDR + sizeof(EventKeyList) * index;
    // Each list has 0x100 bytes for its keys, room for 64 of 4 bytes; a longer one would run into
    // the data of the next index.
    uint32_t data = DOOR_CART_KEYS_ADDR + 0x100u * index;
    // The record holds the count in its first byte and the address of the keys at offset 4. An
    // empty list still gets an address, with count 0.
    cart.Put8(at, uint8_t(keys.size()));
    cart.Put32(at + 4, data);
    for (size_t i = 0; i < keys.size(); i++) cart.PutBytes(data + 4 * uint32_t(i), &keys[i], 4);
}

void PutDoorCart(SyntheticCart& cart) {
    // Must come before the three steps, which all place frames through the cursor or save it.
    // Starting over on each call gives every cartridge the same layout.
    sNextFrame = DOOR_CART_FRAMES_ADDR;
    PutDoors(cart);
    PutKeyLists(cart);
    PutSelection(cart);
}
