// Cartridge records read through the engine's checked readers: the input's
// words are an animation table and its frames in the cartridge, the bytes
// after the 64 words pick where the records start and the animations shown.
#include <cstring>

#include "anim.h"
#include "fuzz_target.h"
#include "gba/memory.h"
#include "gba/ptr.h"
#include "sprite.h"

VL_FUZZ_TARGET(cart_records) {
    const u32 base = ROM_START + 0x100000;
    u32 words[64] = {};
    if (size) memcpy(words, data, size < sizeof words ? size : sizeof words);
    memcpy(GbaMem(base), words, sizeof words);
    uint8_t pick[20] = {};
    if (size > sizeof words) memcpy(pick, data + sizeof words, std::min(size - sizeof words, sizeof pick));
    AnimState anim;
    AnimInit(&anim, GBA_PTR(const AnimTableEntry, base + (pick[0] & 7u)),
             GBA_PTR(const AnimGfxEntry, base + (pick[1] & 7u)));
    for (int step = 0; step < 8; step++) {
        AnimChange(&anim, u16(pick[2 + 2 * step] & 7u), u16(pick[3 + 2 * step] & 7u));
        AnimUpdate(&anim);
        AnimGetGfx(&anim);
    }
    GetSpriteTileBytes(GbaPtrFrom<const u16>(words[pick[18] & 63u]));
    return 0;
}
