#include "bos_ga_cart.h"

#include <vector>

#include "btl_cart.h"

namespace {

constexpr uint32_t kScratch = 0x093B8000;  // headers and sprite frames before their copy

struct GaArt {
    uint32_t anims, gfxTable, owner;
    std::vector<uint16_t> lengths;  // frames per animation; they add up to the frame table's length
};

// Torso, head, near hand, far hand, near foot, far foot and the torso's overlay.
const GaArt kArt[] = {
    {0x09F85120, 0x09F85100, 0x09999CB6, {3, 3, 2}}, {0x09F85144, 0x09F8512C, 0x0999C158, {3, 3}},
    {0x09F85168, 0x09F8514C, 0x0999CE3E, {4, 3}},    {0x09F8518C, 0x09F85170, 0x0999E220, {4, 3}},
    {0x09F85198, 0x09F85194, 0x0999F500, {1}},       {0x09F851A0, 0x09F8519C, 0x0999F8B8, {1}},
    {0x09F851B4, 0x09F851A4, 0x0999FC68, {2, 2}},
};

}  // namespace

void PutBosGaArt(SyntheticCart& cart) {
    uint32_t at = kScratch;
    for (const GaArt& a : kArt) {
        const CartAnimSet set = PutAnimSet(cart, at, a.lengths, 6);
        uint32_t frames = 0;
        for (uint16_t n : a.lengths) frames += n;
        for (uint32_t i = 0; i < a.lengths.size(); i++) cart.Put32(a.anims + 4 * i, cart.Get32(set.anims + 4 * i));
        for (uint32_t i = 0; i < frames; i++) cart.Put32(a.gfxTable + 4 * i, cart.Get32(set.gfxTable + 4 * i));
        for (uint32_t i = 0; i < set.tileBytes; i += 4) {
            const uint32_t v = cart.Get32(set.tiles + i);
            for (uint32_t k = 0; k < 4; k++) cart.Put8(a.owner + i + k, uint8_t(v >> (8 * k)));
        }
        at = (set.end + 0xFF) & ~0xFFu;
    }
    for (uint32_t i = 1; i < 16; i++) cart.Put16(0x09A9A360 + 2 * i, kBosGaColour);
    // The stage: tile 1 solid colour 1 of bank 0, every map entry tile 1.
    for (uint32_t i = 0; i < 32; i++) cart.Put8(0x099B6920 + 32 + i, 0x11);
    for (uint32_t i = 1; i < 160; i++) cart.Put16(0x09A9A220 + 2 * i, kBosGaStageColour);
    for (uint32_t block : {0x09A6FCA0u, 0x09A70CA0u, 0x09A704A0u, 0x09A714A0u})
        for (uint32_t i = 0; i < 1024; i++) cart.Put16(block + 2 * i, 1);
}
