// Cartridge words of the European image that must point at native tables and
// functions of this program.
#include "brm/brm_map_tables.h"
#include "map/map_fixed_tables.h"
#include "port/memory.h"
#include "sroll/sroll_blit.h"

const PortRomReloc gPortRomRelocs[48] = {
    {0x090582D8, gBrmBg3MapBlocks},     {0x090582DC, gBrmBg2MapBlocks},
    {0x090582E0, gBrmBg1MapBlocks},     {0x09058308, gBrmBg3MapBlocks},
    {0x0905830C, gBrmBg2MapBlocks},     {0x09058310, gBrmBg1MapBlocks},
    {0x09058338, gBrmBg3MapBlocks},     {0x0905833C, gBrmBg2MapBlocks},
    {0x09058340, gBrmBg1MapBlocks},
    {0x0983367C, gMapFixed0Bg3Blocks},  {0x09833680, gMapFixed0Bg2Blocks},
    {0x09833684, gMapFixed0Bg1Blocks},  {0x0983368C, gMapFixed0CellTypes},
    {0x09833724, gMapFixed1Bg3Blocks},  {0x09833728, gMapFixed1Bg2Blocks},
    {0x09833734, gMapFixed1CellTypes},
    {0x098337D8, gMapFixed2Bg3Blocks},  {0x098337DC, gMapFixed2Bg2Blocks},
    {0x098337E8, gMapFixed2CellTypes},
    {0x09833880, gMapFixed3Bg3Blocks},  {0x09833884, gMapFixed3Bg2Blocks},
    {0x09833890, gMapFixed3CellTypes},
    {0x09833910, gMapFixed4Bg3Blocks},  {0x09833914, gMapFixed4Bg2Blocks},
    {0x09833918, gMapFixed4Bg1Blocks},  {0x09833920, gMapFixed4CellTypes},
    // The sixth hall shares the second hall's BG3 blocks and cell types.
    {0x09833964, gMapFixed1Bg3Blocks},  {0x09833968, gMapFixed5Bg2Blocks},
    {0x09833974, gMapFixed1CellTypes},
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
