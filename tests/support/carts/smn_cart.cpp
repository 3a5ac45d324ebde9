#include "smn_cart.h"

#include <iterator>
#include <vector>

#include "btl_frd_anims.h"

namespace {

// One animation set: the graphics table with room for gfxRoom entries and
// the animation table with `anims` entries.
struct ArtSet {
    uint32_t gfx, anims;
    uint16_t animCount, gfxRoom;
    uint16_t frames = kSmnCartFrames, length = kSmnCartFrameLength;
};

// The tables sit close together on the cartridge; the rooms stop each one
// before the next.
const ArtSet kSets[] = {
    {0x09F59304, 0x09F5932C, 2, 10}, {0x09F59338, 0x09F59364, 2, 11},  // swordsman
    {0x09F5936C, 0x09F59378, 1, 3},  {0x09F5937C, 0x09F59398, 1, 7},  {0x09F5939C, 0x09F593BC, 1, 8},
    {0x09F593C0, 0x09F593E4, 1, 9},  {0x09F593E8, 0x09F59408, 1, 8},  // fawn
    {0x09F5940C, 0x09F5943C, 3, 12},                                  // sparkle
    {0x09F59448, 0x09F59468, 1, 8},                                   // lion
    {0x09F5946C, 0x09F5948C, 4, 8},                                   // dragon
    {0x09F594A0, 0x09F594C4, 3, 9},                                   // elephant
    {0x09F594D0, 0x09F594F0, 2, 8},                                   // lamp spirit
    {0x09F594F8, 0x09F59518, 3, 8},                                   // king
    {0x09F7A80C, 0x09F7A840, 4, 13},                                  // fairy
};

const FrdAnimSet* const kFriendSets[] = {&sFrdQuillanAnimDefs,  &sFrdTumbrelAnimDefs, &sFrdRashadelAnimDefs,
                                         &sFrdLirienneAnimDefs, &sFrdGrimsbyAnimDefs, &sFrdLarkAnimDefs,
                                         &sFrdGrawlAnimDefs,    &sFrdBrambleAnimDefs};

constexpr uint32_t kScratch = 0x09FD0000;  // sprite frames and animation headers

}  // namespace

void PutSummonArt(SyntheticCart& cart) {
    uint32_t cursor = kScratch;
    // One 16x16 sprite frame for every graphics entry.
    const uint32_t sprite = cursor;
    cart.PutSpriteFrame(cursor, {{-8, -8, 0, 1, 0}});
    cursor += 8;
    std::vector<ArtSet> sets(std::begin(kSets), std::end(kSets));
    for (const FrdAnimSet* f : kFriendSets) {
        // The knight's charge hurts from its 40th frame: its animations run longer.
        const uint16_t length = f == &sFrdTumbrelAnimDefs ? kFrdCartKnightFrameLength : kFrdCartFrameLength;
        sets.push_back({f->gfxTable, f->anims, f->animCount, 8, kFrdCartFrames, length});
    }
    for (const ArtSet& s : sets) {
        for (uint16_t g = 0; g < s.gfxRoom; g++) cart.Put32(s.gfx + 4 * g, sprite);
        const uint32_t header = cursor;
        cart.Put16(cursor, 8);
        cart.Put16(cursor + 2, 8);
        cart.Put16(cursor + 4, s.frames);
        for (uint16_t i = 0; i < s.frames; i++) {
            cart.Put16(cursor + 6 + 4 * i, uint16_t(i % s.gfxRoom));
            cart.Put16(cursor + 8 + 4 * i, s.length);
        }
        cursor = (cursor + 6 + 4 * s.frames + 3) & ~3u;
        for (uint16_t a = 0; a < s.animCount; a++) cart.Put32(s.anims + 4 * a, header);
    }
}
