#include "deck_records.h"

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "asset_addresses.h"
#include "card_back_cart.h"
#include "gba/memory.h"

namespace {

struct Writer {
    SyntheticCart* cart;  // null: the live cartridge region
    void Bytes(uint32_t a, const void* p, size_t n) const {
        if (cart)
            cart->PutBytes(a, p, n);
        else
            memcpy(GBA_PTR(uint8_t, a), p, n);
    }
    void W16(uint32_t a, uint16_t v) const { Bytes(a, &v, 2); }
    void W32(uint32_t a, uint32_t v) const { Bytes(a, &v, 4); }
    void Fill(uint32_t a, uint8_t v, size_t n) const {
        std::vector<uint8_t> b(n, v);
        Bytes(a, b.data(), n);
    }
};

void Strip(const Writer& w, AssetId id, uint8_t fill, uint32_t first) {
    for (uint32_t d = 0; d < 10; d++) w.Fill(AssetAddr(id) + 32 * (d + first), uint8_t(fill + d), 32);
}

// One 8x8 piece at `tile`.
void Frame(const Writer& w, uint32_t at, uint16_t tile = 0) {
    w.W16(at, 1);
    w.W16(at + 2, 0);
    w.W16(at + 4, 0);
    w.W16(at + 6, tile);
}

// The entries a table at `base` may hold: one at the dump's own address stops
// short of the next asset there.
uint32_t EntriesBefore(AssetId id, uint32_t entries) {
    const uint32_t base = AssetAddr(id);
    if (!gAssetAddresses[id].placeholder)
        for (const AssetAddress& row : gAssetAddresses)
            if (!row.placeholder && row.addr > base && row.addr < base + 4 * entries) entries = (row.addr - base) / 4;
    return entries;
}

// A table of up to `entries` entries leading to one frame. A table at the
// dump's own address has its frame in the deck rows' scratch room (`spare`),
// clear of the dump's tables.
void FrameTable(const Writer& w, AssetId id, uint32_t entries, uint32_t& spare) {
    uint32_t base = AssetAddr(id), frame = base + 0x200;
    entries = EntriesBefore(id, entries);
    if (!gAssetAddresses[id].placeholder) {
        frame = spare;
        spare += 0x10;
    }
    for (uint32_t i = 0; i < entries; i++) w.W32(base + 4 * i, frame);
    Frame(w, frame);
}

// A frame table whose every entry leads to a frame of its own, so that the
// sprite table tells the frames apart: the even ones show tile 0, the odd
// ones tile 1. Frames of a table at the dump's own address lie in `spare`.
void DistinctFrameTable(const Writer& w, AssetId id, uint32_t entries, uint32_t& spare) {
    uint32_t base = AssetAddr(id), frames = base + 0x200;
    entries = EntriesBefore(id, entries);
    if (!gAssetAddresses[id].placeholder) {
        frames = spare;
        spare += 8 * entries;
    }
    for (uint32_t i = 0; i < entries; i++) {
        w.W32(base + 4 * i, frames + 8 * i);
        Frame(w, frames + 8 * i, uint16_t(i % 2));
    }
}

// An animation table at `table` whose animation a shows frames gfx[a][0]
// and gfx[a][1], kDeckAnimStep display frames each; headers from `headers`.
void AnimTable(const Writer& w, uint32_t table, uint32_t headers, std::initializer_list<std::pair<int, int>> gfx) {
    uint32_t a = 0;
    for (auto [first, second] : gfx) {
        uint32_t h = headers + 16 * a;
        w.W32(table + 4 * a, h);
        w.W16(h, 0);
        w.W16(h + 2, 0);
        w.W16(h + 4, 2);
        w.W16(h + 6, uint16_t(first));
        w.W16(h + 8, kDeckAnimStep);
        w.W16(h + 10, uint16_t(second));
        w.W16(h + 12, kDeckAnimStep);
        a++;
    }
}

void ByLanguage(const Writer& w, AssetId id) {
    uint32_t base = AssetAddr(id);
    for (uint32_t l = 0; l < 5; l++) w.W32(base + 4 * l, base + 0x100);
}

void Write(const Writer& w) {
    Strip(w, ASSET_DECK_CATEGORY_DIGIT_TILES, DECK_CATEGORY_DIGIT_FILL, 1);
    w.Fill(AssetAddr(ASSET_DECK_CATEGORY_ZERO_TILES), DECK_CATEGORY_ZERO_FILL, 32);
    Strip(w, ASSET_DECK_COUNT_DIGIT_TILES, DECK_COUNT_DIGIT_FILL, 1);
    Strip(w, ASSET_DECK_VALUE_DIGIT_TILES, DECK_VALUE_DIGIT_FILL, 3);
    w.Fill(AssetAddr(ASSET_DECK_VALUE_ZERO_TILES), DECK_VALUE_ZERO_FILL, 32);
    w.W16(AssetAddr(ASSET_UNK_09614406), DECK_DIMMED_COLOUR);
    // The placeholder card art is both a frame and its tiles.
    uint32_t art = AssetAddr(ASSET_CARD_ART_PLACEHOLDER);
    Frame(w, art);
    PutCardBacks([&w](uint32_t at, const void* bytes, size_t n) { w.Bytes(at, bytes, n); });
    uint32_t spare = AssetAddr(ASSET_DECK_ROW_CURSOR_FRAMES) + 0x400;
    for (AssetId id : {ASSET_CARD_VALUE_DIGIT_FRAMES, ASSET_DIALOG_BOX_FRAMES}) FrameTable(w, id, 16, spare);
    for (AssetId id : {ASSET_HAND_CURSOR_FRAMES, ASSET_DECK_MENU_SPRITE_FRAMES, ASSET_DECK_CARD_CURSOR_FRAMES,
                       ASSET_DECK_ROW_CURSOR_FRAMES, ASSET_CARD_PREMIUM_FRAMES, ASSET_CARD_PREMIUM_SMALL_FRAMES})
        DistinctFrameTable(w, id, 16, spare);
    // The hand's animations 0-4 (frames 2a and 2a + 1); the cursor frames'
    // and the sparkles' animation 0 (frames 0 and 1). The hand's headers sit
    // right after its table.
    const uint32_t hand = AssetAddr(ASSET_HAND_CURSOR_ANIMS);
    AnimTable(w, hand, hand + 0x20, {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}});
    for (AssetId id : {ASSET_DECK_CARD_CURSOR_ANIMS, ASSET_DECK_ROW_CURSOR_ANIMS, ASSET_CARD_PREMIUM_ANIMS,
                       ASSET_CARD_PREMIUM_SMALL_ANIMS})
        AnimTable(w, AssetAddr(id), AssetAddr(id) + 0x40, {{0, 1}});
    // Category palettes: colours 1 and 2 of category c are kDeckCategoryInk + 2c, + 1.
    for (uint16_t c = 0; c < 4; c++) {
        w.W16(AssetAddr(ASSET_CARD_CATEGORY_PALETTES) + 32 * c + 2, uint16_t(kDeckCategoryInk + 2 * c));
        w.W16(AssetAddr(ASSET_CARD_CATEGORY_PALETTES) + 32 * c + 4, uint16_t(kDeckCategoryInk + 2 * c + 1));
    }
    w.W16(AssetAddr(ASSET_DECK_MENU_TEXT_PALETTE) + 2, kDeckTextFace);
    w.W16(AssetAddr(ASSET_DECK_MENU_TEXT_PALETTE) + 4, kDeckTextShadow);
    for (AssetId id :
         {ASSET_DECK_EQUIP_MARKER_TILES_BY_LANGUAGE, ASSET_DECK_TITLE_BANNER_TILES_BY_LANGUAGE,
          ASSET_DECK_COMMAND_MENU_TILES_BY_LANGUAGE, ASSET_DECK_BUTTON_LABEL_TILES_BY_LANGUAGE,
          ASSET_DECK_KEYBOARD_CURSOR_TILES_BY_LANGUAGE, ASSET_DECK_KEYBOARD_TEXT_TILES_BY_LANGUAGE,
          ASSET_DORRAN_DECK_TITLE_BANNER_TILES_BY_LANGUAGE, ASSET_DORRAN_DECK_EQUIP_MARKER_TILES_BY_LANGUAGE})
        ByLanguage(w, id);
    // Key cursor sprites: per language a table of four frames; animation 0
    // (a character key) shows frames 0 and 1, animation 1 (END) 2 and 3.
    uint32_t sprites = AssetAddr(ASSET_DECK_KEYBOARD_CURSOR_SPRITES_BY_LANGUAGE);
    for (uint32_t l = 0; l < 5; l++) w.W32(sprites + 4 * l, sprites + 0x100);
    for (uint32_t f = 0; f < 4; f++) {
        w.W32(sprites + 0x100 + 4 * f, sprites + 0x200 + 8 * f);
        Frame(w, sprites + 0x200 + 8 * f);
    }
    uint32_t keyAnims = AssetAddr(ASSET_DECK_KEYBOARD_CURSOR_ANIMS_BY_LANGUAGE);
    for (uint32_t l = 0; l < 5; l++) w.W32(keyAnims + 4 * l, keyAnims + 0x100);
    AnimTable(w, keyAnims + 0x100, keyAnims + 0x140, {{0, 1}, {2, 3}});
    // Kind descriptions: five language tables of 143 texts, all "KIND".
    uint32_t desc = AssetAddr(ASSET_CARD_KIND_DESCRIPTIONS);
    for (uint32_t l = 0; l < 5; l++) w.W32(desc + 4 * l, desc + 0x100);
    for (uint32_t k = 0; k < 143; k++) w.W32(desc + 0x100 + 4 * k, desc + 0x1000);
    w.Bytes(desc + 0x1000, "KIND", 5);
}

}  // namespace

void AddDeckRecords(SyntheticCart& cart) { Write(Writer{&cart}); }
void InstallDeckRecordsIntoRom() { Write(Writer{nullptr}); }
