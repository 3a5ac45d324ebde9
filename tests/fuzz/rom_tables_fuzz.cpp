// The searches for the game's tables in the cartridge: the test cartridge's
// tables, damaged by the input, searched for and, when taken, read through
// as the game reads them.
//   byte 0: the table; byte 1: bit 0 set, the image ends inside or just
//           after the table, at the offset in bytes 2-3 (else it holds
//           everything the tables lead to)
//   then edits: offset into the table (4 bytes, little-endian), new byte
#include <cstring>

#include "fuzz_target.h"
#include "gba/memory.h"
#include "rom_table.h"
#include "rom_tables.h"
#include "rom_tables_cart.h"
#include "synthetic_cart.h"

namespace fuzz_rom_tables {

constexpr u32 kLo = ROM_START + 0x00100000u, kHi = ROM_START + 0x00900000u;  // where the test cartridge puts them
RomTablesPlaced sTables;
std::vector<uint8_t> sCart;

void Fault(const char* what) { FuzzFault("rom_tables", what); }

}  // namespace fuzz_rom_tables

VL_FUZZ_TARGET(rom_tables) {
    using namespace fuzz_rom_tables;
    if (size < 4) return 0;
    if (sCart.empty()) {
        SyntheticCart cart;
        sTables = PutRomTables(cart, 17);
        sCart = std::move(cart.bytes);
    }
    memcpy(GbaMem(kLo), sCart.data() + (kLo - ROM_START), kHi - kLo);
    const RomTableId id = RomTableId(data[0] % ROM_TABLE_COUNT);
    const RomTableShape& shape = RomTableShapeOf(id);
    const u32 table = PlacedTableAddr(sTables, id);
    const u32 tableBytes = shape.stride * shape.count;
    for (size_t at = 4; at + 5 <= size; at += 5) {
        u32 offset;
        memcpy(&offset, data + at, 4);
        *GbaMem(table + offset % tableBytes) = data[at + 4];
    }
    const u32 cutAt = u32(data[2]) | u32(data[3]) << 8;
    const u32 end = data[1] & 1 ? table + tableBytes - 64 + cutAt % 4160 : kHi;
    const RomTableFind found = RomTableSearch(shape, RomView{GbaMem(ROM_START), ROM_START, end - ROM_START});
    if (found.addr && (found.candidates != 1 || found.addr + tableBytes > end))
        FuzzFault("rom_tables", "a table taken outside the image or beside another");
    if (found.addr) ReadFoundTable(id, found.addr, data[1], Fault);
    return 0;
}
