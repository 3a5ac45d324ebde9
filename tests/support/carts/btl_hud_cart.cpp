#include "btl_hud_cart.h"

#include <stdexcept>
#include <tuple>
#include <vector>

#include "asset_addresses.h"
#include "card_back_cart.h"
#include "fld_assets.h"

namespace {

// Art that no asset address names lives here, placed one after another.
constexpr uint32_t kScratch = 0x09DA0000u, kScratchEnd = 0x09E00000u;

// One OAM piece: shape and size bits, width and height in pixels.
struct Piece {
    uint16_t shape, size;
    int w, h;
};

struct Writer {
    SyntheticCart& cart;
    uint32_t next = kScratch;

    uint32_t Take(uint32_t bytes) {
        uint32_t at = next;
        next = (next + bytes + 3) & ~3u;
        return at;
    }
    // `count` tiles; tile i is filled with colour (first + i) % 15 + 1.
    void TilesAt(uint32_t at, uint32_t count, uint8_t first) {
        for (uint32_t t = 0; t < count; t++) {
            const uint8_t c = uint8_t((first + t) % 15 + 1);
            for (uint32_t b = 0; b < 32; b++) cart.Put8(at + 32 * t + b, uint8_t(c | c << 4));
        }
    }
    uint32_t Tiles(uint32_t count, uint8_t first) {
        uint32_t at = Take(32 * count);
        TilesAt(at, count, first);
        return at;
    }
    // One centred piece of OAM shape/size at `tile`.
    void FrameAt(uint32_t at, Piece p, uint16_t tile) {
        cart.PutSpriteFrame(at, {{-p.w / 2, -p.h / 2, p.shape, p.size, tile}});
    }
    // `n` frames, frame i at tile (i * tilesPerFrame) % tileCount; returns their addresses.
    std::vector<uint32_t> Frames(uint32_t n, Piece p, uint32_t tileCount) {
        std::vector<uint32_t> out;
        const uint32_t per = uint32_t(p.w / 8 * (p.h / 8));
        for (uint32_t i = 0; i < n; i++) {
            out.push_back(Take(8));
            FrameAt(out.back(), p, uint16_t((i * per) % tileCount));
        }
        return out;
    }
    void TableAt(uint32_t at, const std::vector<uint32_t>& words) {
        for (size_t i = 0; i < words.size(); i++) cart.Put32(at + uint32_t(4 * i), words[i]);
    }
    uint32_t Table(const std::vector<uint32_t>& words) {
        uint32_t at = Take(uint32_t(4 * words.size()));
        TableAt(at, words);
        return at;
    }
    // Animation a shows frame min(a, frames - 1) and the next one, 8 display frames each.
    uint32_t Anims(uint32_t count, uint32_t frames) { return Table(AnimHeaders(count, frames)); }
    void AnimsAt(AssetId id, uint32_t count, uint32_t frames) { TableAt(AssetAddr(id), AnimHeaders(count, frames)); }
    std::vector<uint32_t> AnimHeaders(uint32_t count, uint32_t frames) {
        std::vector<uint32_t> headers;
        for (uint32_t a = 0; a < count; a++) {
            const uint16_t f = uint16_t(a < frames ? a : frames - 1);
            const uint32_t h = Take(6 + 8);
            cart.Put16(h, 0);
            cart.Put16(h + 2, 0);
            cart.Put16(h + 4, 2);
            cart.Put16(h + 6, f);
            cart.Put16(h + 8, 8);
            cart.Put16(h + 10, uint16_t(uint32_t(f) + 1 < frames ? f + 1 : f));
            cart.Put16(h + 12, 8);
            headers.push_back(h);
        }
        return headers;
    }
    void Palette(uint32_t at, uint16_t tint) {
        for (uint32_t i = 0; i < 16; i++) cart.Put16(at + 2 * i, BattleHudColour(tint, int(i)));
    }
    // A frame table at the asset's address.
    void FrameTable(AssetId id, uint32_t n, Piece p, uint32_t tileCount) {
        TableAt(AssetAddr(id), Frames(n, p, tileCount));
    }
    // Five language tables that all point at one table of `n` frames, and the tile tables likewise.
    void ByLanguage(AssetId tiles, AssetId frames, uint32_t n, Piece p, uint8_t colour) {
        const uint32_t src = Tiles(16, colour);
        const uint32_t table = Table(Frames(n, p, 16));
        TableAt(AssetAddr(tiles), std::vector<uint32_t>(5, src));
        TableAt(AssetAddr(frames), std::vector<uint32_t>(5, table));
    }
    // An animated set as three words {a, b, c} in the order the record asks for.
    struct Set {
        uint32_t tiles, gfx, anims;
    };
    Set AnimSet(uint32_t frames, uint32_t anims, Piece p, uint8_t colour) {
        Set s;
        s.tiles = Tiles(16, colour);
        s.gfx = Table(Frames(frames, p, 16));
        s.anims = Anims(anims, frames);
        return s;
    }
};

}  // namespace

uint16_t BattleHudColour(uint16_t tint, int i) {
    return uint16_t(((i * 2) & 31) | ((31 - i * 2) & 31) << 5 | (tint & 31) << 10);
}

void PutBattleHudArt(SyntheticCart& cart) {
    Writer w{cart};
    const Piece card{0, 2, 32, 32}, small{0, 1, 16, 16}, digit{0, 0, 8, 8}, bar{1, 1, 32, 8}, word{1, 2, 32, 16};

    // Cards: the placeholder art is a frame, its tiles and its palette at once.
    const uint32_t art = AssetAddr(ASSET_CARD_ART_PLACEHOLDER);
    w.TilesAt(art, 32, 1);
    w.FrameAt(art, card, 0);
    PutCardBacks(cart);  // the backs' art opens the scratch area
    w.next = CardBackArtEnd();
    for (auto [tiles, frames, colour] :
         {std::tuple{ASSET_CARD_VALUE_DIGIT_TILES, ASSET_CARD_VALUE_DIGIT_FRAMES, 2},
          std::tuple{ASSET_CARD_PREMIUM_VALUE_DIGIT_TILES, ASSET_CARD_PREMIUM_VALUE_DIGIT_FRAMES, 6},
          std::tuple{ASSET_CARD_MODIFIED_VALUE_DIGIT_TILES, ASSET_CARD_MODIFIED_VALUE_DIGIT_FRAMES, 11}}) {
        w.TilesAt(AssetAddr(tiles), 10, uint8_t(colour));
        w.FrameTable(frames, 10, digit, 10);
    }
    for (auto [tiles, frames, anims] :
         {std::tuple{ASSET_CARD_PREMIUM_TILES, ASSET_CARD_PREMIUM_FRAMES, ASSET_CARD_PREMIUM_ANIMS},
          std::tuple{ASSET_CARD_PREMIUM_SMALL_TILES, ASSET_CARD_PREMIUM_SMALL_FRAMES,
                     ASSET_CARD_PREMIUM_SMALL_ANIMS}}) {
        w.TilesAt(AssetAddr(tiles), 20, 7);
        w.FrameTable(frames, 4, digit, 20);
        w.AnimsAt(anims, 1, 4);
    }
    w.Palette(AssetAddr(ASSET_CARD00_PALETTE), kBattleHudCard00Tint);
    w.Palette(AssetAddr(ASSET_BSTATES_PALETTE), 20);
    // The stock-value digit: 27 images of four tiles, image i at tile 4i.
    w.TilesAt(AssetAddr(ASSET_STOCK_VALUE_TILES), 4 * 27, 5);
    w.FrameTable(ASSET_STOCK_VALUE_FRAMES, 27, small, 4 * 27);

    // The reload card: counter digits 0-18, the green card, the red strip.
    w.TilesAt(AssetAddr(ASSET_RELOAD_COUNTER_TILES), 4, 3);
    w.FrameTable(ASSET_RELOAD_COUNTER_FRAMES, 19, digit, 4);
    w.AnimsAt(ASSET_RELOAD_COUNTER_ANIMS, 19, 19);
    w.TilesAt(AssetAddr(ASSET_RELOAD_CARD_TILES), 20, 10);
    w.TilesAt(AssetAddr(ASSET_RELOAD_GAUGE_TILES), 16, 12);
    w.FrameTable(ASSET_RELOAD_GAUGE_FRAMES, 26, bar, 16);
    w.AnimsAt(ASSET_RELOAD_GAUGE_ANIMS, 10, 26);

    // Counters and banners.
    w.TilesAt(AssetAddr(ASSET_REV_COUNT_TILES), 16, 5);
    w.FrameTable(ASSET_REV_COUNT_FRAMES, 99, digit, 16);
    w.Palette(AssetAddr(ASSET_REV_COUNT_PALETTE), 8);
    const Writer::Set reload = w.AnimSet(2, 1, bar, 13);
    w.TableAt(AssetAddr(ASSET_RELOAD_BANNER_TILES), {reload.tiles, reload.tiles, reload.tiles});
    w.TableAt(AssetAddr(ASSET_RELOAD_BANNER_FRAMES), {reload.gfx, reload.gfx, reload.gfx});
    w.TableAt(AssetAddr(ASSET_RELOAD_BANNER_ANIMS), {reload.anims, reload.anims, reload.anims});
    w.TilesAt(AssetAddr(ASSET_DARK_POINT_TILES), 18, 1);
    w.FrameTable(ASSET_DARK_POINT_FRAMES, 11, digit, 18);
    w.ByLanguage(ASSET_STOCK_NAME_TILES_BY_LANGUAGE, ASSET_STOCK_NAME_FRAMES_BY_LANGUAGE, 106, bar, 2);
    w.ByLanguage(ASSET_UC_EFFECT_NAME_TILES_BY_LANGUAGE, ASSET_UC_EFFECT_NAME_FRAMES_BY_LANGUAGE, 55, bar, 6);
    w.ByLanguage(ASSET_UC_EFFECT_COUNT_UNIT_TILES_BY_LANGUAGE, ASSET_UC_EFFECT_COUNT_UNIT_SPRITES_BY_LANGUAGE, 7, digit,
                 9);
    w.TilesAt(AssetAddr(ASSET_BTL_EXP_NEXT_TILES), 27, 3);
    w.FrameTable(ASSET_BTL_EXP_NEXT_FRAMES, 16, digit, 27);
    w.TilesAt(AssetAddr(ASSET_NUMBER_PLUS_TILES), 4, 14);
    w.FrameTable(ASSET_NUMBER_PLUS_FRAMES, 1, small, 4);

    // Gauges: the enemy gauge's 41 frames (fills 0, 7, 8, 9 and the cap 13
    // small), the player's 30 gauge frames with animations 0-12, portraits.
    w.TilesAt(AssetAddr(ASSET_BTL_HPENM_TILES), 16, 4);
    {
        std::vector<uint32_t> frames;
        for (uint32_t f = 0; f < 41; f++) {
            const bool fill = f == 0 || f == 7 || f == 8 || f == 9 || f == 13;
            frames.push_back(w.Take(8));
            w.FrameAt(frames.back(), fill ? digit : bar, uint16_t(fill ? 4 + f % 8 : 0));
        }
        w.TableAt(AssetAddr(ASSET_BTL_HPENM_FRAMES), frames);
    }
    w.TilesAt(AssetAddr(ASSET_BTL_HPPLY_GAUGE_TILES), 20, 8);
    {
        std::vector<uint32_t> frames;
        for (uint32_t f = 0; f < 30; f++) {
            const bool fill = f == 0 || f == 26 || f == 28 || f == 29;
            frames.push_back(w.Take(8));
            w.FrameAt(frames.back(), fill ? digit : bar, uint16_t(fill ? 4 : (f % 4) * 4));
        }
        w.TableAt(AssetAddr(ASSET_BTL_HPPLY_GAUGE_FRAMES), frames);
        w.AnimsAt(ASSET_BTL_HPPLY_GAUGE_ANIMS, 13, 30);
    }
    std::vector<uint32_t> portraits;
    for (uint32_t p = 0; p < 2; p++) {
        const Writer::Set s = w.AnimSet(3, 3, card, uint8_t(2 + 5 * p));
        const uint32_t palette = w.Take(32);
        w.Palette(palette, uint16_t(10 + p));
        for (uint32_t v : {s.tiles, s.gfx, s.anims, palette}) portraits.push_back(v);
    }
    w.TableAt(AssetAddr(ASSET_BTL_PORTRAIT_SETS), portraits);
    w.Palette(AssetAddr(ASSET_BTL_HPOTH_PALETTE), 28);

    // Pops: four words in five languages, numbers per language.
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < 20; i++) {
        const Writer::Set s = w.AnimSet(2, 1, word, uint8_t(1 + i % 4));
        for (uint32_t v : {s.tiles, s.anims, s.gfx}) words.push_back(v);
    }
    w.TableAt(AssetAddr(ASSET_BTL_POP_WORD_SETS), words);
    std::vector<uint32_t> numbers;
    for (uint32_t l = 0; l < 5; l++) {
        const uint32_t tiles = w.Tiles(16, uint8_t(l));
        numbers.push_back(tiles);
        numbers.push_back(w.Table(w.Frames(11, small, 16)));
    }
    w.TableAt(AssetAddr(ASSET_BTL_POP_NUMBER_SETS), numbers);

    // Shadows (normal, large, small) and the five status icons.
    // Each shadow at its own rows (tiles, and a frame table whose first frame is
    // the shadow), unless another part of the cartridge already put one there:
    // a 32x8 bar of one colour, wider than the other blocks of this art.
    const std::tuple<AssetId, AssetId, uint32_t> shadows[] = {
        {ASSET_BTL_SHADOW_TILES, ASSET_BTL_SHADOW_FRAMES, 256},
        {ASSET_BTL_SHADOW_LARGE_TILES, ASSET_BTL_SHADOW_LARGE_FRAMES, 320},
        {ASSET_BTL_SHADOW_SMALL_TILES, ASSET_BTL_SHADOW_SMALL_FRAMES, 512}};
    for (const auto& [tiles, frames, bytes] : shadows) {
        if (cart.Get32(AssetAddr(frames))) continue;
        for (uint32_t b = 0; b < bytes; b++) cart.Put8(AssetAddr(tiles) + b, 0x66);
        w.TableAt(AssetAddr(frames), {w.Frames(1, bar, bytes / 32)[0]});
    }
    std::vector<uint32_t> icons;
    for (uint32_t i = 0; i < 5; i++) {
        const Writer::Set s = w.AnimSet(2, 1, small, uint8_t(3 * i));
        for (uint32_t v : {s.gfx, s.anims, s.tiles}) icons.push_back(v);
    }
    w.TableAt(AssetAddr(ASSET_BTL_BADSTATUS_SETS), icons);
    // The stun stars at their own addresses, two frames of one animation.
    if (!cart.Get32(FLD_STUN_ANIMS)) {
        w.TilesAt(FLD_STUN_TILES, 4, 5);
        w.TableAt(FLD_STUN_FRAMES, w.Frames(2, small, 4));
        w.TableAt(FLD_STUN_ANIMS, w.AnimHeaders(1, 2));
    }
    if (w.next > kScratchEnd) throw std::length_error("battle HUD art overflows its area");
}
