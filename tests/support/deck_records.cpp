#include "deck_records.h"

#include <cstring>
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

// One 8x8 piece at tile 0.
void Frame(const Writer& w, uint32_t at) {
    w.W16(at, 1);
    w.W16(at + 2, 0);
    w.W16(at + 4, 0);
    w.W16(at + 6, 0);
}

// A table of up to `entries` entries leading to one frame. A table at the
// dump's own address stops short of the next asset there, and its frame lies
// in the deck rows' scratch room (`spare`), clear of the dump's tables.
void FrameTable(const Writer& w, AssetId id, uint32_t entries, uint32_t& spare) {
    uint32_t base = AssetAddr(id), frame = base + 0x200;
    if (!gAssetAddresses[id].placeholder) {
        for (const AssetAddress& row : gAssetAddresses)
            if (!row.placeholder && row.addr > base && row.addr < base + 4 * entries) entries = (row.addr - base) / 4;
        frame = spare;
        spare += 0x10;
    }
    for (uint32_t i = 0; i < entries; i++) w.W32(base + 4 * i, frame);
    Frame(w, frame);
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
    for (AssetId id : {ASSET_HAND_CURSOR_FRAMES, ASSET_DECK_CARD_CURSOR_FRAMES, ASSET_DECK_ROW_CURSOR_FRAMES,
                       ASSET_CARD_VALUE_DIGIT_FRAMES, ASSET_CARD_PREMIUM_FRAMES, ASSET_CARD_PREMIUM_SMALL_FRAMES,
                       ASSET_DIALOG_BOX_FRAMES})
        FrameTable(w, id, 16, spare);
    for (AssetId id :
         {ASSET_DECK_EQUIP_MARKER_TILES_BY_LANGUAGE, ASSET_DECK_TITLE_BANNER_TILES_BY_LANGUAGE,
          ASSET_DECK_COMMAND_MENU_TILES_BY_LANGUAGE, ASSET_DECK_BUTTON_LABEL_TILES_BY_LANGUAGE,
          ASSET_DECK_KEYBOARD_CURSOR_TILES_BY_LANGUAGE, ASSET_DECK_KEYBOARD_TEXT_TILES_BY_LANGUAGE,
          ASSET_DORRAN_DECK_TITLE_BANNER_TILES_BY_LANGUAGE, ASSET_DORRAN_DECK_EQUIP_MARKER_TILES_BY_LANGUAGE})
        ByLanguage(w, id);
    // Key cursor sprites: per language a table of two frames.
    uint32_t sprites = AssetAddr(ASSET_DECK_KEYBOARD_CURSOR_SPRITES_BY_LANGUAGE);
    for (uint32_t l = 0; l < 5; l++) w.W32(sprites + 4 * l, sprites + 0x100);
    w.W32(sprites + 0x100, sprites + 0x200);
    w.W32(sprites + 0x104, sprites + 0x200);
    Frame(w, sprites + 0x200);
    // Kind descriptions: five language tables of 143 texts, all "KIND".
    uint32_t desc = AssetAddr(ASSET_CARD_KIND_DESCRIPTIONS);
    for (uint32_t l = 0; l < 5; l++) w.W32(desc + 4 * l, desc + 0x100);
    for (uint32_t k = 0; k < 143; k++) w.W32(desc + 0x100 + 4 * k, desc + 0x1000);
    w.Bytes(desc + 0x1000, "KIND", 5);
}

}  // namespace

void AddDeckRecords(SyntheticCart& cart) { Write(Writer{&cart}); }
void InstallDeckRecordsIntoRom() { Write(Writer{nullptr}); }
