// Cartridge words of the European image that must point at native tables and
// functions of this program.
#include "brm/brm_map_tables.h"
#include "port/memory.h"
#include "sroll/sroll_blit.h"

// Pairs cartridge word addresses with the native objects that stand in for them, so data read from
// the image can lead to this program's tables and functions. Three groups 0x30 bytes apart each
// take the same BG3, BG2 and BG1 block tables. The blitters fill one unbroken run of words, 1bpp
// widths 0-8 and then 2bpp, so row order must follow the width: 2bpp width 3 sits at 0x09AB2A24 +
// 3 * 4 = 0x09AB2A30. Function pointers need the casts because they do not convert implicitly to
// const void*. The bound 28 counts 27 pairs plus the closing zero row, so adding a pair means
// raising it.
const PortRomReloc gPortRomRelocs[28] = {
    {0x090582D8, gBrmBg3MapBlocks},     {0x090582DC, gBrmBg2MapBlocks},
    {0x090582E0, gBrmBg1MapBlocks},     {0x09058308, gBrmBg3MapBlocks},
    {0x0905830C, gBrmBg2MapBlocks},     {0x09058310, gBrmBg1MapBlocks},
    {0x09058338, gBrmBg3MapBlocks},     {0x0905833C, gBrmBg2MapBlocks},
    {0x09058340, gBrmBg1MapBlocks},
    {0x09AB2A00, reinterpret_cast<const void*>(SrollBlit1bppWidth0)},
    {0x09AB2A04, reinterpret_cast<const void*>(SrollBlit1bppWidth1)},
    {0x09AB2A08, reinterpret_cast<const void*>(SrollBlit1bppWidth2)},
    {0x09AB2A0C, reinterpret_cast<const void*>(SrollBlit1bppWidth3)},
    {0x09AB2A10, reinterpret_cast<const void*>(SrollBlit1bppWidth4)},
    {0x09AB2A14, reinterpret_cast<const void*>(SrollBlit1bppWidth5)},
    {0x09AB2A18, reinterpret_cast<const void*>(SrollBlit1bppWidth6)},
    {0x09AB2A1C, reinterpret_cast<const void*>(SrollBlit1bppWidth7)},
    {0x09AB2A20, reinterpret_cast<const void*>(SrollBlit1bppWidth8)},
    {0x09AB2A24, reinterpret_cast<const void*>(SrollBlit2bppWidth0)},
    {0x09AB2A28, reinterpret_cast<const void*>(SrollBlit2bppWidth1)},
    {0x09AB2A2C, reinterpret_cast<const void*>(SrollBlit2bppWidth2)},
    {0x09AB2A30, reinterpret_cast<const void*>(SrollBlit2bppWidth3)},
    {0x09AB2A34, reinterpret_cast<const void*>(SrollBlit2bppWidth4)},
    {0x09AB2A38, reinterpret_cast<const void*>(SrollBlit2bppWidth5)},
    {0x09AB2A3C, reinterpret_cast<const void*>(SrollBlit2bppWidth6)},
    {0x09AB2A40, reinterpret_cast<const void*>(SrollBlit2bppWidth7)},
    {0x09AB2A44, reinterpret_cast<const void*>(SrollBlit2bppWidth8)},
    {0, nullptr},
};
