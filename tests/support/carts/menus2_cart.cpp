/*
 * Builds placeholder art for a set of menu screens, one function per screen, from shared helpers
 * for tiles, palettes, maps, sprite frames and animations. Frame records and animation headers
 * come from two running counters, sNext and sNextAnim, which the screen functions share, so
 * PutMenus2Art resets both before calling them. A frame's address is stored in a pointer table,
 * and animations refer to it by its index there. Two lookup functions read such tables back from
 * memory to tell which frames an animation shows, so they need a loaded cartridge.
 */
#include "menus2_cart.h"

#include <cstring>
#include <initializer_list>

#include "asset_addresses.h"
#include "btl_hud_cart.h"
#include "menu_anim_cart.h"

namespace {

// Frames can grow up to the spin header at 0x09AF8000, which is 2048 slots.
constexpr uint32_t kFrames = 0x09AF0000u;  // frame records, 0x10 apart
constexpr uint32_t kSpinAnim = 0x09AF8000u;
constexpr uint32_t kAnims = 0x09AF9000u;  // the screens' animation headers, 0x10 apart
uint32_t sNext, sNextAnim;

// A frame of one 32x32 piece at (-16, -16) showing tile `tile` on.
uint32_t Frame(SyntheticCart& cart, int tile) {
    uint32_t at = sNext;
    sNext += 0x10;
    cart.PutSpriteFrame(at, {{-16, -16, 0, 2, tile}});
    return at;
}

// Entry `index` of a frame table.
void FrameAt(SyntheticCart& cart, AssetId table, uint32_t index, uint32_t frame) {
    cart.Put32(AssetAddr(table) + 4 * index, frame);
}

// The 14-byte header fits the 0x10 step. `first` and `second` are indices into the screen's frame
// table, not addresses, so those entries have to be filled as well.
void Anim(SyntheticCart& cart, AssetId table, uint32_t id, uint16_t first, uint16_t second) {
    PutMenuAnim(cart, AssetAddr(table), id, sNextAnim, first, second);
    sNextAnim += 0x10;
}

void Table(SyntheticCart& cart, AssetId id, uint32_t count, uint32_t frame) {
    for (uint32_t i = 0; i < count; i++) cart.Put32(AssetAddr(id) + 4 * i, frame);
}

void Fill(SyntheticCart& cart, uint32_t at, uint32_t size, uint8_t byte) {
    for (uint32_t i = 0; i < size; i++) cart.Put8(at + i, byte);
}

// Colours 1-15 of a palette bank, each distinct.
void Palette(SyntheticCart& cart, uint32_t at, Menus2Palette p) {
    // Banks are 32 bytes apart and entry 0 of each is not written. Bank 1, colour 3 lands at byte
    // 38.
    for (int b = 0; b < p.banks; b++)
        for (int c = 1; c < 16; c++) cart.Put16(at + 32 * uint32_t(b) + 2 * uint32_t(c), Menus2Colour(p, b, c));
}

// Tiles 1-8 filled with colours 1-8 (tile 0 stays clear).
void Tiles(SyntheticCart& cart, AssetId id, uint32_t size) {
    // The size test stops before a tile that would run past the asset. 288 bytes are enough for
    // all eight.
    for (uint32_t t = 1; t < 9 && t * 32 + 32 <= size; t++) Fill(cart, AssetAddr(id) + t * 32, 32, uint8_t(0x11 * t));
}

// A map of bands: rows [y0, y1) of tile `tile`.
void Map(SyntheticCart& cart, uint32_t at, uint32_t y0, uint32_t y1, uint16_t tile) {
    // `tile` is the whole map entry, so a caller can add palette bits: 2 | 0x1000 is tile 2 in
    // palette 1. Rows outside the band keep what they had, which lets several calls stack bands in
    // one map.
    for (uint32_t y = y0; y < y1; y++)
        for (uint32_t x = 0; x < 32; x++) cart.Put16(at + 2 * (y * 32 + x), tile);
}

// `stride` is the size of one digit: 32 bytes for one tile, 64 for two. Digits 7, 8 and 9 repeat
// the colours of 0, 1 and 2.
void Digits(SyntheticCart& cart, AssetId id, uint32_t stride) {
    for (uint32_t d = 0; d < 10; d++) Fill(cart, AssetAddr(id) + d * stride, stride, uint8_t(0x11 * (d % 7 + 1)));
}

// A block is 512 bytes, the 16 tiles of one 32x32 piece. Byte 1024 starts block 2 and gets 0x33;
// block 7 is back to colour 1.
void Sheet(SyntheticCart& cart, AssetId id, uint32_t size) {
    for (uint32_t b = 0; b < size; b++) cart.Put8(AssetAddr(id) + b, uint8_t(0x11 * ((b / 512) % 7 + 1)));
}

// An animation set of `count` looping animations of two frames, 4 display
// frames each: animation a shows the frames of graphics 2a and 2a + 1, which
// are 32x32 pieces at tiles (2a mod `pictures`) x 16 and the next 16 along, so
// that the two frames differ in colour (Sheet's colours change every 16 tiles).
// `corner`: 16x16 pieces at (-16, -16) instead, clear of a card's digit.
void AnimSetAt(SyntheticCart& cart, uint32_t anims, uint32_t frames, uint32_t count, uint32_t pictures,
               bool corner = false) {
    for (uint32_t a = 0; a < count; a++) {
        PutMenuAnim(cart, anims, a, sNextAnim, uint16_t(2 * a), uint16_t(2 * a + 1), 4);
        sNextAnim += 0x20;
    }
    // With six pictures, animation 2 uses graphics 4 and 5, at tiles 64 and 80. Each graphic gets
    // its own record even where the picture repeats, so the two frame addresses of an animation
    // differ.
    for (uint32_t g = 0; g < 2 * count; g++) {
        // `pictures` should not exceed the whole blocks in the sheet: 3424 bytes hold six.
        const int tile = int(16 * (g % pictures));
        uint32_t at = sNext;
        if (corner) {
            // Frame makes 32x32 pieces only, so the small one takes its slot from the counter
            // here.
            sNext += 0x10;
            cart.PutSpriteFrame(at, {{-16, -16, 0, 1, tile}});
        } else {
            at = Frame(cart, tile);
        }
        cart.Put32(frames + 4 * g, at);
    }
}

void AnimSet(SyntheticCart& cart, AssetId anims, AssetId frames, uint32_t count, uint32_t pictures,
             bool corner = false) {
    AnimSetAt(cart, AssetAddr(anims), AssetAddr(frames), count, pictures, corner);
}

void Status(SyntheticCart& cart) {
    Digits(cart, ASSET_STATUS_DIGIT_TILES, 32);
    Tiles(cart, ASSET_STATUS_BG3_TILES, 8288);
    Palette(cart, AssetAddr(ASSET_STATUS_BG_PALETTE), kStatusBgPalette);
    // Twenty rows cover the 160-pixel height of the screen.
    Map(cart, AssetAddr(ASSET_STATUS_PLAIN_MAP), 0, 20, 1);
    Map(cart, AssetAddr(ASSET_STATUS_TITLE_MAP), 0, 2, 2);
    Map(cart, AssetAddr(ASSET_STATUS_TITLE_MAP), 2, 20, 1);
    // The two characters' maps mark the same rows, 4-7, and differ only in the tile.
    Map(cart, AssetAddr(ASSET_STATUS_KELDAN_MAP), 4, 8, 2 | 0x1000);
    Map(cart, AssetAddr(ASSET_STATUS_DORRAN_MAP), 4, 8, 3 | 0x1000);
    Map(cart, AssetAddr(ASSET_STATUS_HELP_FRAME_MAP), 12, 20, 4);
    Sheet(cart, ASSET_STATUS_SPRITE_TILES, 4096);
    Palette(cart, AssetAddr(ASSET_STATUS_SPRITE_PALETTE), kStatusSpritePalette);
    // The 4096-byte sheet has eight blocks, so the index wraps: frame 9 shows block 1.
    for (uint32_t i = 0; i < 18; i++)
        cart.Put32(AssetAddr(ASSET_STATUS_FRAMES) + 4 * i, Frame(cart, int(16 * (i % 8))));
    // Each language's new mark and tabs 0-3, a block on per language (English's are the shared ones).
    for (uint32_t lang = 0; lang < 5; lang++)
        for (uint32_t e = 0; e < 5; e++)
            cart.Put32(AssetAddr(ASSET_STATUS_LANGUAGE_FRAMES) + 4 * (5 * lang + e),
                       Frame(cart, int(16 * ((3 + e + lang) % 8))));
    // Cursor, row bar and the two characters alternate with the next block's colour.
    const uint16_t animated[] = {kStatusCursorFrame, kStatusRowBarFrame, kStatusKeldanFrame, kStatusDorranFrame};
    for (uint16_t a = 0; a < 4; a++) {
        // Animation a pairs its still entry with entry kStatusAltFrames + a, whose picture is one
        // block further on; after block 7 comes block 0.
        const uint16_t still = animated[a], alt = uint16_t(kStatusAltFrames + a);
        FrameAt(cart, ASSET_STATUS_FRAMES, alt, Frame(cart, int(16 * ((still + 1) % 8))));
        Anim(cart, ASSET_STATUS_ANIMS, a, still, alt);
    }
    // Name sprites: one frame over 512 bytes of the status sheet.
    uint32_t name = Frame(cart, 0);
    // Each 12-byte record is a frame, a tile address and a byte count. The frame is shared and
    // only the tile address moves, so record 13 reads block 5. PutFieldMenuScreensArt writes the
    // same table, so on a shared cart the later call decides its contents.
    for (uint32_t i = 0; i < 85 * 5; i++) {
        uint32_t at = AssetAddr(ASSET_STOCK_HELP_NAME_SPRITES) + 12 * i;
        cart.Put32(at, name);
        cart.Put32(at + 4, AssetAddr(ASSET_STATUS_SPRITE_TILES) + 512 * (i % 8));
        cart.Put32(at + 8, 512);
    }
}

void Shop(SyntheticCart& cart) {
    Palette(cart, AssetAddr(ASSET_MS_SHOP_BG_PALETTE), kShopBgPalette);
    Tiles(cart, ASSET_MS_SHOP_BG_TILES, 26720);
    Map(cart, AssetAddr(ASSET_MS_SHOP_MAP), 0, 20, 1);
    Map(cart, AssetAddr(ASSET_MS_SHOP_LABEL_MAP), 0, 6, 3);
    Map(cart, AssetAddr(ASSET_MS_SHOP_ATTACK_PACK_MAP), 0, 32, 4);
    Map(cart, AssetAddr(ASSET_MS_SHOP_ITEM_PACK_MAP), 0, 32, 5);
    // Each map is 2048 bytes, 32 x 32 entries. k / 2 picks the band: maps 0 and 1 mark rows 3-10,
    // maps 2 and 3 mark rows 11-18.
    for (uint32_t k = 0; k < 4; k++)
        Map(cart, AssetAddr(ASSET_MS_SHOP_SELECTION_MAPS) + 2048 * k, 3 + 8 * (k / 2), 11 + 8 * (k / 2), 6);
    Map(cart, AssetAddr(ASSET_MS_SHOP_INFO_MAP), 12, 20, 7);
    Digits(cart, ASSET_MS_SHOP_POINT_DIGIT_TILES, 32);
    Digits(cart, ASSET_MS_SHOP_PRICE_DIGIT_TILES, 64);
    Sheet(cart, ASSET_MS_SHOP_SPRITE_TILES, 3360);
    Palette(cart, AssetAddr(ASSET_MS_SHOP_SPRITE_PALETTE), kShopSpritePalette);
    for (uint32_t i = 0; i < 5; i++) cart.Put32(AssetAddr(ASSET_MS_SHOP_FRAMES) + 4 * i, Frame(cart, int(16 * i)));
    // The cursor's tiles are fewer than a block: it alternates with a 16x16 piece.
    const uint32_t small = sNext;
    sNext += 0x10;
    cart.PutSpriteFrame(small, {{-8, -8, 0, 1, 0}});
    // Entry 5 comes after the five block frames, and animation 0 switches between it and entry 0.
    FrameAt(cart, ASSET_MS_SHOP_FRAMES, 5, small);
    Anim(cart, ASSET_MS_SHOP_ANIMS, 0, 0, 5);
    Palette(cart, AssetAddr(ASSET_MS_SHOP_TIER_PALETTES), kShopTierPalettes);
    Sheet(cart, ASSET_MS_PACK_SPIN_TILES, 7552);
    Palette(cart, AssetAddr(ASSET_MS_PACK_SPIN_PALETTES), kPackSpinPalettes);
    // The spin: nine frames of 2 display frames, so that it passes frames 3 and 8.
    uint32_t spin = Frame(cart, 0);
    cart.Put32(AssetAddr(ASSET_MS_PACK_SPIN_GFX), spin);
    cart.Put32(AssetAddr(ASSET_MS_PACK_SPIN_ANIMS), kSpinAnim);
    cart.Put16(kSpinAnim, 0);
    cart.Put16(kSpinAnim + 2, 0);
    cart.Put16(kSpinAnim + 4, 9);
    // Each entry is a frame index and a duration, 4 bytes, from byte 6 on. All nine show index 0,
    // the one entry written to the table, for 18 display frames in total.
    for (uint32_t f = 0; f < 9; f++) {
        cart.Put16(kSpinAnim + 6 + 4 * f, 0);
        cart.Put16(kSpinAnim + 8 + 4 * f, 2);
    }
    Fill(cart, AssetAddr(ASSET_MS_PACK_HOSI_TILES), 480, 0x77);
    // Frame runs once, before Table, so the six entries share one record.
    Table(cart, ASSET_MS_PACK_HOSI_FRAMES, 6, Frame(cart, 0));
    Tiles(cart, ASSET_MS_PACK_INFO_TILES, 5120);
    Palette(cart, AssetAddr(ASSET_MS_PACK_INFO_PALETTES), kPackInfoPalettes);
}

void Top(SyntheticCart& cart) {
    Palette(cart, AssetAddr(ASSET_MS_TOP_BG_PALETTE), kTopBgPalette);
    Tiles(cart, ASSET_MS_TOP_BG_TILES, 9408);
    Map(cart, AssetAddr(ASSET_MS_TOP_ROOM_MAP), 0, 20, 1);
    Map(cart, AssetAddr(ASSET_MS_TOP_SPOT_MAP), 4, 16, 2);
    for (uint32_t lang = 0; lang < 5; lang++) {
        // The plain map has a band in row 0 only, while the bar map has two rows at the top and
        // two at the bottom of the 20-row screen.
        Map(cart, AssetAddr(ASSET_MS_TOP_PLAIN_MAPS) + 2048 * lang, 0, 1, 3);
        Map(cart, AssetAddr(ASSET_MS_TOP_BAR_MAPS) + 2048 * lang, 0, 2, 3);
        Map(cart, AssetAddr(ASSET_MS_TOP_BAR_MAPS) + 2048 * lang, 18, 20, 3);
    }
    Sheet(cart, ASSET_MS_TOP_SPRITE_TILES, 8192);
    Palette(cart, AssetAddr(ASSET_MS_TOP_SPRITE_PALETTES), kTopSpritePalette);
    // This palette starts one bank, 32 bytes, after the first.
    Palette(cart, AssetAddr(ASSET_MS_TOP_SPRITE_PALETTES) + 32, kTopSpritePalette2);
    for (uint32_t i = 0; i < 14; i++)
        cart.Put32(AssetAddr(ASSET_MS_TOP_FRAMES) + 4 * i, Frame(cart, int(16 * (i % 16))));
    // The player's shadow, drawn in front of him, only at his feet: a 32x8 strip.
    const uint32_t shadow = sNext;
    sNext += 0x10;
    // At y 8-15 the strip lies in the lowest quarter of a 32x32 piece centred on the origin. Tile
    // 160 is the start of block 10.
    cart.PutSpriteFrame(shadow, {{-16, 8, 1, 1, 160}});
    // The loop above gave entry 10 an ordinary block, so this has to come after it.
    FrameAt(cart, ASSET_MS_TOP_FRAMES, 10, shadow);
    // Each animation alternates its still frame with one of a later block, a block per animation.
    struct TopAnim {
        AssetId table;
        uint32_t id;
        // `still` is an entry of ASSET_MS_TOP_FRAMES; `blocksOn` is how many blocks further on the
        // alternate picture lies.
        uint16_t still, blocksOn;
    } const anims[] = {
        {ASSET_MS_TOP_ARROW_ANIMS, 0, 8, 1},   {ASSET_MS_TOP_ARROW_ANIMS, 1, 7, 1},
        {ASSET_MS_TOP_PLAYER_ANIMS, 0, 9, 1},  {ASSET_MS_TOP_POMKIN_ANIMS, 0, 11, 1},
        {ASSET_MS_TOP_POMKIN_ANIMS, 1, 11, 2}, {ASSET_MS_TOP_PACK_ANIMS, 0, 12, 1},
        {ASSET_MS_TOP_SELLER_ANIMS, 0, 13, 1}, {ASSET_MS_TOP_SELLER_ANIMS, 1, 13, 2},
        {ASSET_MS_TOP_SELLER_ANIMS, 2, 13, 3},
    };
    uint16_t alt = kTopAltFrames;
    // The nine alternates take consecutive entries from kTopAltFrames. For still 13 and blocksOn 3
    // the picture wraps to block 0, as the sheet has 16 blocks.
    for (const TopAnim& a : anims) {
        FrameAt(cart, ASSET_MS_TOP_FRAMES, alt, Frame(cart, int(16 * ((a.still + a.blocksOn) % 16))));
        // `alt` moves on only here, after FrameAt has filled the entry that this animation names.
        Anim(cart, a.table, a.id, a.still, alt++);
    }
}

void Viewers(SyntheticCart& cart) {
    Tiles(cart, ASSET_CHKEFF_BACKDROP_TILES, 2048);
    // Tiles 1 and 2 alternate with the parity of x + y, which makes a checkerboard.
    for (uint32_t y = 0; y < 32; y++)
        for (uint32_t x = 0; x < 32; x++)
            cart.Put16(AssetAddr(ASSET_CHKEFF_BACKDROP_MAP) + 2 * (y * 32 + x),
                       uint16_t(0x4000 | (1 + (x + y) % 2)));  // palette 4
    Palette(cart, AssetAddr(ASSET_CHKEFF_BACKDROP_PALETTE), kChkeffBackdropPalette);
}

void Text(SyntheticCart& cart, uint32_t at, const char* text) {
    for (uint32_t i = 0; text[i]; i++) cart.Put8(at + i, uint8_t(text[i]));
    // The loop stops before the terminating zero, so it is written here, for an empty string too.
    cart.Put8(at + uint32_t(strlen(text)), 0);
}

void MapInspect(SyntheticCart& cart) {
    Tiles(cart, ASSET_MAP_INSPECT_TILES, 0x2C00);
    Palette(cart, AssetAddr(ASSET_MAP_INSPECT_PALETTES), kMapInspectPalettes);
    Map(cart, AssetAddr(ASSET_MAP_INSPECT_BG_MAP), 0, 20, 1);
    Map(cart, AssetAddr(ASSET_MAP_INSPECT_BG_HEADER_MAP), 0, 2, 3);
    Map(cart, AssetAddr(ASSET_MAP_INSPECT_BG_HEADER_MAP), 2, 20, 1);
    // Tab t has rows 2t and 2t + 1. Tabs 3 and 4 reuse tiles 4 and 5, but no two neighbouring tabs
    // share a tile.
    for (uint32_t tab = 0; tab < 5; tab++)
        Map(cart, AssetAddr(ASSET_MAP_INSPECT_TABS_MAP), 2 * tab, 2 * tab + 2, uint16_t(4 + tab % 3));
    // The ordinary value band is five rows, 2-6; the premium one below is row 2 alone.
    Map(cart, AssetAddr(ASSET_MAP_INSPECT_VALUES_MAP), 2, 7, 2);
    Map(cart, AssetAddr(ASSET_MAP_INSPECT_PREMIUM_VALUES_MAP), 2, 3, 2);
    Digits(cart, ASSET_MAP_INSPECT_DIGIT_TILES, 32);
    Fill(cart, AssetAddr(ASSET_MAP_INSPECT_ZERO_TILES), 32, 0x11);
    Palette(cart, AssetAddr(ASSET_MAP_INSPECT_CATEGORY_BG_PALETTES), kCategoryBgPalettes);
    cart.Put16(AssetAddr(ASSET_MAP_INSPECT_VALUE_COLOURS), 0x7FFF);
    cart.Put16(AssetAddr(ASSET_MAP_INSPECT_VALUE_COLOURS) + 2, 0x294A);
    Sheet(cart, ASSET_MAP_INSPECT_SPRITE_TILES, 4096);
    Palette(cart, AssetAddr(ASSET_MAP_INSPECT_SPRITE_PALETTE), kMapInspectSpritePalette);
    Palette(cart, AssetAddr(ASSET_MAP_INSPECT_CATEGORY_PALETTES), kMapInspectCategoryPalettes);
    for (uint32_t i = 0; i < 11; i++)
        cart.Put32(AssetAddr(ASSET_MAP_INSPECT_FRAMES) + 4 * i, Frame(cart, int(16 * (i % 8))));
    Sheet(cart, ASSET_MAP_INSPECT_HIGHLIGHT_TILES, 3424);
    AnimSet(cart, ASSET_MAP_INSPECT_HIGHLIGHT_ANIMS, ASSET_MAP_INSPECT_HIGHLIGHT_FRAMES, 2, 6);
    // The hand cursor: one set of five animations for every language.
    const uint32_t cursorAnims = sNextAnim, cursorFrames = cursorAnims + 0x20;  // 5 and 10 words
    // The two tables use 0x60 bytes of the header area: 20 bytes of animation pointers and, from
    // 0x20, 40 bytes of frame pointers. The counter has to move past them before AnimSetAt, which
    // takes its headers from the same place.
    sNextAnim += 0x60;
    AnimSetAt(cart, cursorAnims, cursorFrames, 5, 7);
    for (uint32_t lang = 0; lang < 5; lang++) {
        cart.Put32(AssetAddr(ASSET_MAP_INSPECT_CURSOR_ANIMS) + 4 * lang, cursorAnims);
        cart.Put32(AssetAddr(ASSET_MAP_INSPECT_CURSOR_FRAMES) + 4 * lang, cursorFrames);
    }
    // One description for every kind in every language.
    const uint32_t table = AssetAddr(ASSET_MAP_CARD_DESCRIPTIONS), kinds = table + 0x20, text = kinds + 4 * 26;
    // The area holds five language pointers, then 26 kind pointers from byte 0x20, and the text
    // right after them at byte 0x88.
    Text(cart, text, "A ROOM OF THE FLOOR.");
    for (uint32_t lang = 0; lang < 5; lang++) cart.Put32(table + 4 * lang, kinds);
    for (uint32_t k = 0; k < 26; k++) cart.Put32(kinds + 4 * k, text);
}

void Charge(SyntheticCart& cart) {
    Palette(cart, AssetAddr(ASSET_MS_CHARGE_BG_PALETTE), kChargeBgPalette);
    Tiles(cart, ASSET_MS_CHARGE_BG_TILES, 25024);
    for (uint32_t lang = 0; lang < 5; lang++) {
        Map(cart, AssetAddr(ASSET_MS_CHARGE_BG_MAPS) + 2048 * lang, 0, 20, 1);
        // The value band is rows 8-12 and the enemy band row 8 alone, so the two maps can be told
        // apart by height.
        Map(cart, AssetAddr(ASSET_MS_CHARGE_VALUE_MAPS) + 2048 * lang, 8, 13, 2);
        Map(cart, AssetAddr(ASSET_MS_CHARGE_ENEMY_VALUE_MAPS) + 2048 * lang, 8, 9, 2);
        Map(cart, AssetAddr(ASSET_MS_CHARGE_TAB_MAPS) + 2048 * lang, 0, 4, 3);
    }
    Map(cart, AssetAddr(ASSET_MS_CHARGE_WINDOW_MAP), 8, 13, 4);
    Digits(cart, ASSET_MS_CHARGE_DIGIT_TILES, 32);
    Palette(cart, AssetAddr(ASSET_MS_CHARGE_CATEGORY_BG_PALETTES), kCategoryBgPalettes);
    cart.Put16(AssetAddr(ASSET_MS_CHARGE_VALUE_COLOURS), 0x7FFF);
    cart.Put16(AssetAddr(ASSET_MS_CHARGE_VALUE_COLOURS) + 2, 0x294A);
    Sheet(cart, ASSET_MS_CHARGE_SPRITE_TILES, 4096);
    Palette(cart, AssetAddr(ASSET_MS_CHARGE_SPRITE_PALETTE), kChargeSpritePalette);
    Palette(cart, AssetAddr(ASSET_MS_CHARGE_CATEGORY_PALETTES), kChargeCategoryPalettes);
    for (uint32_t i = 0; i < 8; i++)
        cart.Put32(AssetAddr(ASSET_MS_CHARGE_FRAMES) + 4 * i, Frame(cart, int(16 * (i % 8))));
    Sheet(cart, ASSET_MS_CHARGE_HIGHLIGHT_TILES, 4064);
    // Three animations have six graphics, so each one gets a picture of its own.
    AnimSet(cart, ASSET_MS_CHARGE_HIGHLIGHT_ANIMS, ASSET_MS_CHARGE_HIGHLIGHT_FRAMES, 3, 6);
    Sheet(cart, ASSET_MS_CHARGE_POMKIN_TILES, 2368);
    Palette(cart, AssetAddr(ASSET_POMKIN_PALETTE), kPomkinPalette);
    AnimSet(cart, ASSET_MS_CHARGE_POMKIN_ANIMS, ASSET_MS_CHARGE_POMKIN_FRAMES, 4, 4);
    Sheet(cart, ASSET_POMKIN_FL00_TILES, 512);
    // The 512-byte sheet holds a single block, hence one picture: both frames show tile 0 and
    // differ only in the address of their record.
    AnimSetAt(cart, AssetAddr(ASSET_POMKIN_FL00_ANIMS), AssetAddr(ASSET_POMKIN_FL00_FRAMES), 1, 1, true);
}

void PackOpening(SyntheticCart& cart) {
    Sheet(cart, ASSET_MS_PACK_PREMIUM_TILES, 2464);
    // The sheet has four whole blocks, of which this one animation shows the first two, as 16x16
    // pieces.
    AnimSet(cart, ASSET_MS_PACK_PREMIUM_ANIMS, ASSET_MS_PACK_PREMIUM_FRAMES, 1, 4, true);
    Palette(cart, AssetAddr(ASSET_MS_PACK_PREMIUM_DIGIT_PALETTE), kPackSpinPalettes);
    AnimSet(cart, ASSET_MS_PACK_CURSOR_ANIMS, ASSET_MS_PACK_CURSOR_FRAMES, 1, 1);
    Palette(cart, AssetAddr(ASSET_MS_PACK_CATEGORY_PALETTES), kPackCategoryPalettes);
}

}  // namespace

// Works for tables filled by AnimSetAt, where animation a owns entries 2a and 2a + 1: animation 3
// reads the 8 bytes from byte 24. The cartridge address is used directly as a pointer, so the art
// must already be loaded there.
std::set<uint32_t> Menus2AnimFrames(AssetId frames, uint32_t anim) {
    uint32_t table[2];
    memcpy(table, reinterpret_cast<const void*>(uintptr_t(AssetAddr(frames) + 8 * anim)), sizeof table);
    return {table[0], table[1]};
}

// Follows the first language's pointer only, which is enough for the map-inspect cursor because
// MapInspect points every language at one table.
std::set<uint32_t> Menus2LanguageAnimFrames(AssetId framesByLanguage, uint32_t anim) {
    uint32_t table, frames[2];
    memcpy(&table, reinterpret_cast<const void*>(uintptr_t(AssetAddr(framesByLanguage))), 4);
    memcpy(frames, reinterpret_cast<const void*>(uintptr_t(table + 8 * anim)), sizeof frames);
    return {frames[0], frames[1]};
}

void PutMenus2Art(SyntheticCart& cart) {
    // With both counters reset, repeated calls place frames and headers at the same addresses.
    // Reordering the calls below moves them.
    sNext = kFrames;
    sNextAnim = kAnims;
    Status(cart);
    Shop(cart);
    Top(cart);
    Viewers(cart);
    MapInspect(cart);
    Charge(cart);
    PackOpening(cart);
}

void LoadMenus2CardScreensCart() {
    // The cart is local to this function, so both sets of art have to be put in before
    // LoadIntoRom.
    SyntheticCart cart;
    PutMenus2Art(cart);
    PutBattleHudArt(cart);
    cart.LoadIntoRom();
}
