/*
 * Writes the journal's backgrounds and sprites as drawn boxes and solid-ink tiles, with palettes
 * whose colour numbers match those inks. PutPipwickArt does the backgrounds first and then the
 * sprites. Sprite frames go into slots handed out by PutFrame from the shared counter sNext, and
 * the frame tables at the asset addresses are then filled with pointers to those slots. PutSprites
 * resets the counter, so writing the art again uses the same slots.
 */
#include "pipwick_cart.h"

#include <initializer_list>
#include <vector>

#include "asset_addresses.h"
#include "box_art.h"

namespace {

constexpr uint32_t kFrames = 0x09460000u;  // sprite frames, 0x40 apart
constexpr uint16_t kBoxTile = 16;          // after the page digits' tiles 1-6
// Address of the next free frame slot. It is zero until PutSprites sets it, so PutFrame must not
// be called earlier.
uint32_t sNext;

using Piece = SpritePiece;

// Writes one frame and returns its address for a frame table. A frame must fit in its 0x40 bytes
// or the next one overwrites its end; the longest here has eight pieces.
uint32_t PutFrame(SyntheticCart& cart, std::initializer_list<Piece> pieces) {
    const uint32_t at = sNext;
    sNext += 0x40;
    cart.PutSpriteFrame(at, pieces);
    return at;
}

// Two 4-bit pixels share a byte, so ink 3 becomes 0x33. The ink must be 0 to 15.
void Fill(SyntheticCart& cart, uint32_t at, uint32_t bytes, int ink) {
    for (uint32_t i = 0; i < bytes; i++) cart.Put8(at + i, uint8_t(ink * 0x11));
}

// Starts at colour 1, since colour 0 of a bank is the transparent one, and leaves the colours
// after the list as they were.
void PutPalette(SyntheticCart& cart, uint32_t at, std::initializer_list<uint16_t> colours) {
    uint32_t i = 1;
    for (uint16_t c : colours) cart.Put16(at + 2 * i++, c);
}

// Fills a 32 x 32 map with the plain back tile and draws one box on it, corners in tiles. The
// offset picks one of several maps stored back to back under a single asset.
void PutMap(SyntheticCart& cart, AssetId id, int x0, int y0, int x1, int y1, int bank, uint32_t offset = 0) {
    std::vector<uint16_t> map(1024, uint16_t(kBoxTile + BOX_BACK_A));
    DrawBox(map, kBoxTile, x0, y0, x1, y1, bank);
    for (uint32_t i = 0; i < 1024; i++) cart.Put16(AssetAddr(id) + offset + 2 * i, map[i]);
}

// Animations 0..count-1, each one frame of the frame table at `frames`, 64 bytes on.
void PutOneFrameAnims(SyntheticCart& cart, uint32_t frames, int count) {
    // The frame table gets 64 bytes, room for 16 pointers, then come the animation pointers and
    // the 12-byte headers. With count 2 the pointers are at +64 and +68 and the headers at +72 and
    // +84.
    const uint32_t headers = frames + 64 + 4 * uint32_t(count);
    for (int i = 0; i < count; i++) {
        const uint32_t h = headers + 12 * uint32_t(i);
        cart.Put32(frames + 64 + 4 * uint32_t(i), h);
        cart.Put16(h, 0);
        cart.Put16(h + 2, 0);
        cart.Put16(h + 4, 1);
        // Animation i shows frame i of the table, held for the 8 written next.
        cart.Put16(h + 6, uint16_t(i));
        cart.Put16(h + 8, 8);
    }
}

void PutBackgrounds(SyntheticCart& cart) {
    std::vector<uint8_t> tiles(0x2F60);
    PaintBoxTiles(tiles, kBoxTile, {1, 2, 3, 4});
    cart.PutBytes(AssetAddr(ASSET_PIPWICK_BG_TILES), tiles.data(), tiles.size());
    for (uint32_t l = 0; l < 4; l++) Fill(cart, AssetAddr(ASSET_PIPWICK_BG_LANGUAGE_TILES) + 4096 * l, 4096, 2);
    const uint32_t pal = AssetAddr(ASSET_PIPWICK_BG_PALETTE);
    PutPalette(cart, pal, {0x2108, 0x318C, 0x5EF7, 0x0010});
    // The second bank of 16 colours, 32 bytes on, which the maps drawn with bank 1 use.
    PutPalette(cart, pal + 32, {0x2108, 0x318C, 0x6F7B, 0x4000});
    PutMap(cart, ASSET_PIPWICK_COVER_MAP, 4, 3, 25, 16, 0);
    PutMap(cart, ASSET_PIPWICK_MESSAGE_MAP, 1, 14, 28, 19, 1);
    PutMap(cart, ASSET_PIPWICK_DORRAN_ROOT_MAP, 12, 6, 27, 13, 1);
    PutMap(cart, ASSET_PIPWICK_DETAIL_OVERLAY_MAP, 18, 0, 29, 1, 1);
    PutMap(cart, ASSET_PIPWICK_CHARACTER_DETAIL_OVERLAY_MAP, 1, 3, 8, 10, 1);
    PutMap(cart, ASSET_PIPWICK_STORY_DETAIL_MAP, 0, 6, 29, 15, 0);
    PutMap(cart, ASSET_PIPWICK_CARD_DETAIL_MAP, 0, 6, 20, 15, 0);
    PutMap(cart, ASSET_PIPWICK_CHARACTER_DETAIL_MAP, 0, 6, 21, 15, 0);
    // Entry maps are 2048 bytes apart. Maps 0 to 13 have their box from column 12 and the rest
    // from column 10, and maps 0 and 14 end two rows higher: map 14 lies at offset 28672 with a
    // box from (10, 6) to (27, 13).
    for (uint32_t e = 0; e < 21; e++)
        PutMap(cart, ASSET_PIPWICK_ENTRY_MAPS, e < 14 ? 12 : 10, 6, 27, e == 0 || e == 14 ? 13 : 15, 0, 2048 * e);
    for (AssetId plates : {ASSET_PIPWICK_NAME_PLATE_MAP, ASSET_PIPWICK_CHARACTER_NAME_PLATE_MAP})
        for (uint32_t i = 0; i < 960; i++)
            cart.Put16(AssetAddr(plates) + 2 * i, uint16_t(0x1000 | (kBoxTile + BOX_FILL)));
    // The ink cycles through 1 to 4, so neighbouring digits differ in colour: digit 3 has ink 4
    // and digit 4 has ink 1 again.
    for (uint32_t d = 0; d < 10; d++) Fill(cart, AssetAddr(ASSET_PIPWICK_DIGIT_TILES) + 32 * d, 32, 1 + int(d % 4));
    // The story backdrop on BG3 (palette 14 from its 64 bytes).
    Fill(cart, AssetAddr(ASSET_PIPWICK_BACKDROP_TILES) + 32, 32, 3);
    // 0xE001 is tile 1 in palette bank 14, which is why the fill above starts 32 bytes in, after
    // tile 0.
    for (uint32_t i = 0; i < 1024; i++) cart.Put16(AssetAddr(ASSET_PIPWICK_BACKDROP_MAP) + 2 * i, 0xE001);
    PutPalette(cart, AssetAddr(ASSET_PIPWICK_BACKDROP_PALETTE), {0x1084, 0x2108, 0x14A5});
}

void PutSprites(SyntheticCart& cart) {
    sNext = kFrames;
    const uint32_t frames = AssetAddr(ASSET_PIPWICK_FRAMES);
    auto frame = [&](uint32_t index, uint32_t at) { cart.Put32(frames + 4 * index, at); };
    // Title: a 64 x 32 block; the other languages' sheet is filled the same way.
    Fill(cart, AssetAddr(ASSET_PIPWICK_TITLE_TILES), 2176, 3);
    Fill(cart, AssetAddr(ASSET_PIPWICK_TITLE_LOCALIZED_TILES), 6016, 3);
    PutPalette(cart, AssetAddr(ASSET_PIPWICK_TITLE_PALETTE), {0x7FFF, 0x03FF, 0x7C00});
    const uint32_t title = PutFrame(cart, {{0, 0, 1, 3, 0}});
    // All ten title entries share this frame, so a title differs only by the tiles loaded for it.
    for (uint32_t i = 0; i < 10; i++) frame(i, title);
    // Sheet tiles by ink: 0-7 ink 1 (bands), 8-15 ink 2 (ring), 16-19 ink 3 (arrows),
    // 20-23 ink 4 (marks), 24-27 ink 5 (cursor), 28-31 ink 3 (the cursor's second frame).
    const uint32_t sheet = AssetAddr(ASSET_PIPWICK_SPRITE_TILES);
    for (uint32_t t = 0; t < 32; t++)
        Fill(cart, sheet + 32 * t, 32, t < 8 ? 1 : t < 16 ? 2 : t < 20 ? 3 : t < 24 ? 4 : t < 28 ? 5 : 3);
    PutPalette(cart, AssetAddr(ASSET_PIPWICK_SPRITE_PALETTE), {0x4A52, 0x56B5, 0x03E0, 0x001F, 0x7FE0});
    // Eight 32 x 8 pieces side by side span x from -128 to 127, enough for the 240-pixel screen
    // when the band is centred. All reuse tiles 0-3.
    const uint32_t band = PutFrame(cart, {{-128, 0, 1, 1, 0},
                                          {-96, 0, 1, 1, 0},
                                          {-64, 0, 1, 1, 0},
                                          {-32, 0, 1, 1, 0},
                                          {0, 0, 1, 1, 0},
                                          {32, 0, 1, 1, 0},
                                          {64, 0, 1, 1, 0},
                                          {96, 0, 1, 1, 0}});
    for (uint32_t i = 10; i < 14; i++) frame(i, band);
    frame(14, PutFrame(cart, {{0, 0, 1, 1, 8}}));
    for (uint32_t i = 0; i < 4; i++) frame(15 + i, PutFrame(cart, {{0, 0, 0, 0, int(16 + i)}}));
    for (uint32_t i = 0; i < 6; i++) frame(19 + i, PutFrame(cart, {{0, 0, 0, 0, i == 0 ? 20 : 21}}));
    frame(25, PutFrame(cart, {{0, 0, 0, 1, 24}}));
    // The hand cursor's set: animations 0 and 1 still, 2 (the one played) two frames of 8.
    const uint32_t cursorFrames = AssetAddr(ASSET_PIPWICK_CURSOR_FRAMES),
                   cursorAnims = AssetAddr(ASSET_PIPWICK_CURSOR_ANIMS);
    // Reads back the pointer stored for frame 25, so the cursor's first frame is the same record.
    // That entry must be written before this line.
    cart.Put32(cursorFrames, cart.Get32(frames + 4 * 25));
    cart.Put32(cursorFrames + 4, PutFrame(cart, {{0, 0, 0, 1, 28}}));
    for (uint32_t a = 0; a < 3; a++) {
        // The headers start after the pointers and are 16 bytes apart: the longest, with two
        // frames, needs 6 + 2 * 4 = 14.
        const uint32_t h = cursorAnims + 16 + 16 * a;
        const uint16_t count = a == 2 ? 2 : 1;
        cart.Put32(cursorAnims + 4 * a, h);
        cart.Put16(h, 0);
        cart.Put16(h + 2, 0);
        cart.Put16(h + 4, count);
        for (uint16_t f = 0; f < count; f++) {
            cart.Put16(h + 6 + 4 * f, f);
            cart.Put16(h + 8 + 4 * f, 8);
        }
    }
    for (AssetId id : {ASSET_PIPWICK_ROOT_LIST_PALETTE, ASSET_PIPWICK_LIST_PALETTE})
        PutPalette(cart, AssetAddr(id), {kPipwickTextColour, kPipwickTextColour, 0x0000, 0x7FFF, 0x4210});
    // Portrait: a 32 x 32 block, still (animation 0) and talking (1).
    Fill(cart, AssetAddr(ASSET_PIPWICK_KELDAN_PORTRAIT_TILES), 2048, 2);
    Fill(cart, AssetAddr(ASSET_PIPWICK_DORRAN_PORTRAIT_TILES), 2048, 3);
    PutPalette(cart, AssetAddr(ASSET_PIPWICK_PORTRAIT_PALETTE), {0x2D7F, 0x03EF, 0x7E10});
    const uint32_t portrait = AssetAddr(ASSET_PIPWICK_PORTRAIT_FRAMES);
    cart.Put32(portrait, PutFrame(cart, {{-16, -16, 0, 2, 0}}));
    // A 32 x 32 piece takes 16 tiles, so the second frame starts at tile 16. Both frames look
    // alike because the whole sheet has one ink.
    cart.Put32(portrait + 4, PutFrame(cart, {{-16, -16, 0, 2, 16}}));
    PutOneFrameAnims(cart, portrait, 2);
    // Detail pictures: a 64 x 64 main picture and a 32 x 32 layer.
    Fill(cart, AssetAddr(ASSET_PIPWICK_PICTURE_TILES), 8192, 4);
    PutPalette(cart, AssetAddr(ASSET_PIPWICK_PICTURE_PALETTE), {0x1234, 0x2345, 0x3456, 0x0E7F});
    const uint32_t picture = AssetAddr(ASSET_PIPWICK_PICTURE_FRAME);
    // This frame and the layer's are written at their own asset addresses, without a table or a
    // PutFrame slot.
    cart.PutSpriteFrame(picture, {{-32, -32, 0, 3, 0}});
    Fill(cart, AssetAddr(ASSET_PIPWICK_LAYER_TILES), 2048, 2);
    PutPalette(cart, AssetAddr(ASSET_PIPWICK_LAYER_PALETTE), {0x6318, 0x7E00});
    const uint32_t layer = AssetAddr(ASSET_PIPWICK_LAYER_FRAME);
    cart.PutSpriteFrame(layer, {{-16, -16, 0, 2, 0}});
}

}  // namespace

void PutPipwickArt(SyntheticCart& cart) {
    PutBackgrounds(cart);
    PutSprites(cart);
}
