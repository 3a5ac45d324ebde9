/*
 * Draws one standing figure and files it under the animation families that the two field player
 * tables name, then adds the ground shadow and the gimmicks' art. PutFldPlayerAnims first gathers
 * the table rows into families, then lays out each family's tiles, frame records, pointers and
 * animation headers, with one cursor that climbs from kScratch. PutFieldSprites keeps its own
 * frame and header just below kScratch, where that cursor does not reach them.
 */
#include "fld_player_cart.h"

#include <map>
#include <vector>

#include "asset_addresses.h"
#include "gmk_cart.h"
#include "fld_assets.h"
#include "fld_player_anims.h"

namespace {

// Sprite frames and animation headers go after the family slots.
constexpr uint32_t kScratch = FLD_PLAYER_ASSET_ADDR(FLD_PLAYER_FAMILY_SLOTS);

struct Family {
    uint32_t frames, anims, tiles;
    std::vector<uint16_t> lengths;  // by animation id
    bool second;                    // the second character's
};

// The figure, 16 x 32 from the top: hair, face, scarf, tunic and arms, belt,
// trousers and boots.
constexpr char kFigure[32][17] = {
    "................", "......hhhh......", "....hhHHHHhh....", "...hHHHHHHHHh...", "...hHhhhhhhHh...",
    "...hhsssssshh...", "....sseSSess....", "....ssssssss....", ".....sSSSSs.....", "......ssss......",
    "....wwwwwwww....", "...tTwwwwwwTt...", "..tttTttttTttt..", "..sttTttttTtts..", "..sstTttttTtss..",
    "..ss.TttttT.ss..", "..ss.tttttt.ss..", "..ss.bbobbb.ss..", "...s.tttttt.s...", ".....TttttT.....",
    "....pppppppp....", "....pppPPppp....", "....ppp..ppp....", "....ppp..ppp....", "....ppP..Ppp....",
    "....ppP..Ppp....", "....ppp..ppp....", "....PPp..pPP....", "...kkkk..kkkk...", "...kKKk..kKKk...",
    "..kkkkk..kkkkk..", "................",
};

// The figure's tiles (16 x 32, 1D) in the field players' palette; the
// second character's tunic in other shades.
std::vector<uint8_t> FigureTiles(bool second) {
    // 16 x 32 pixels at 4 bits each make 256 bytes. A '.' matches no case and stays 0, the clear
    // colour.
    std::vector<uint8_t> t(256, 0);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 16; x++) {
            int v = 0;
            switch (kFigure[y][x]) {
                case 'h': v = 11; break;
                case 'H': v = 13; break;
                case 's': v = 10; break;
                case 'S': v = 9; break;
                case 'e': v = 11; break;
                case 'w': v = 1; break;
                case 't': v = second ? 8 : 3; break;
                case 'T': v = second ? 6 : 5; break;
                case 'b': v = 7; break;
                case 'o': v = 1; break;
                case 'p': v = 14; break;
                case 'P': v = 15; break;
                case 'k': v = 12; break;
                case 'K': v = 11; break;
            }
            SetTilePixel(t, 0, 2, x, y, v);
        }
    return t;
}

}  // namespace

void PutFldPlayerAnims(SyntheticCart& cart) {
    std::map<uint32_t, Family> families;
    for (const auto* table : {gFldKeldanAnimDefs, gFldDorranAnimDefs})
        for (int row = 0; row < FLD_ANIM_ACTIONS; row++)
            for (int col = 0; col < FLD_ANIM_COLUMNS; col++) {
                const FldAnimRef& r = table[row][col];
                // Rows with the same anims address merge into one family, so its tiles and headers
                // are written once.
                Family& f = families[r.anims];
                f.frames = r.frames, f.anims = r.anims, f.tiles = r.tiles;
                f.second = table == gFldDorranAnimDefs;
                // Ids that the tables skip get one frame, so each id up to the highest has a
                // header to point at: with ids 0 and 3 in use, 1 and 2 get length 1.
                if (f.lengths.size() <= r.animId) f.lengths.resize(r.animId + 1u, 1);
                f.lengths[r.animId] = kFldPlayerCartFrames[row];
            }
    uint32_t cursor = kScratch;
    for (auto& [addr, f] : families) {
        const std::vector<uint8_t> figure = FigureTiles(f.second);
        cart.PutBytes(f.tiles, figure.data(), figure.size());
        uint32_t frames = 0;
        for (uint16_t n : f.lengths) frames += n;
        std::vector<uint32_t> gfx;
        for (uint32_t i = 0; i < frames; i++) {
            gfx.push_back(cursor);
            cart.PutSpriteFrame(cursor, {{-8, -32, 2, 2, 0}});  // tall, 16x32
            cursor += 8;
        }
        // The real standing family leaves room for one frame only.
        for (size_t i = 0; i < gfx.size() && (f.frames != 0x09F5998Cu || i == 0); i++)
            cart.Put32(f.frames + 4 * i, gfx[i]);
        // Frame numbers run on through the family's animations: lengths 1 and 4 give frame 0, then
        // frames 1 to 4. In the standing family they all stay 0, as only pointer 0 is written
        // there.
        uint32_t next = 0;
        for (size_t id = 0; id < f.lengths.size(); id++) {
            uint32_t header = cursor;
            uint16_t n = f.lengths[id];
            cart.Put16(header, 8);
            cart.Put16(header + 2, 32);
            cart.Put16(header + 4, n);
            for (uint16_t i = 0; i < n; i++) {
                cart.Put16(header + 6 + 4 * i, uint16_t(f.frames == 0x09F5998Cu ? 0 : next++));
                cart.Put16(header + 8 + 4 * i, kFldPlayerCartFrameTime);
            }
            // A header takes 6 bytes and 4 more per frame. Rounding up keeps the next one word
            // aligned: 2 frames take 14 bytes, so the cursor moves 16.
            cursor = (header + 6 + 4 * n + 3) & ~3u;
            cart.Put32(f.anims + 4 * id, header);
        }
    }
}

void PutFieldSprites(SyntheticCart& cart) {
    // The shadow: an oval of colour 1 in a 32x16 frame under the body.
    std::vector<uint8_t> oval(256, 0);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 32; x++) {
            // Distances from the centre are doubled to stay whole numbers. On row 7 dy is -1,
            // which allows dx up to 23 either way, so x runs from 4 to 27.
            const int dx = 2 * x - 31, dy = 2 * y - 15;  // radii 12.5 and 3.5
            if (dx * dx * 49 + dy * dy * 625 <= 625 * 49) SetTilePixel(oval, 0, 4, x, y, 1);
        }
    cart.PutBytes(AssetAddr(ASSET_BTL_SHADOW_TILES), oval.data(), oval.size());
    // The remainder keeps each 5-bit channel from carrying into the next: 8 * 3 = 24 still fits, 8
    // * 4 would not.
    for (uint32_t i = 0; i < 16; i++)
        cart.Put16(AssetAddr(ASSET_COMMON_OBJ_PALETTE) + 2 * i, uint16_t(i ? kFieldCartShadowColour * (i % 4) : 0));
    uint32_t frame = FLD_PLAYER_ASSET_ADDR(FLD_PLAYER_FAMILY_SLOTS) - 0x40;
    cart.PutSpriteFrame(frame, {{-16, -8, 1, 2, 0}});  // wide, 32x16
    cart.Put32(AssetAddr(ASSET_BTL_SHADOW_FRAMES), frame);
    uint32_t header = frame + 0x10;
    cart.Put16(header, 16);
    cart.Put16(header + 2, 8);
    cart.Put16(header + 4, 1);
    cart.Put16(header + 6, 0);
    cart.Put16(header + 8, 8);
    cart.Put32(FLD_SHADOW_ANIMS, header);
    PutGmkArt(cart);
}
