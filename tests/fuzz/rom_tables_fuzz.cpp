// The searches for the game's tables in the cartridge: the test cartridge's
// tables, damaged by the input, searched for and, when taken, read through
// as the game reads them.
//   byte 0: the table; byte 1: bit 0 set, the image ends inside or just
//           after the table, at the offset in bytes 2-3 (else it holds
//           everything the tables lead to)
//   then edits: offset into the table (4 bytes, little-endian), new byte
#include <algorithm>
#include <cstring>

#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "card/card_def.h"
#include "card/enemy_card.h"
#include "evt/evt_data.h"
#include "fuzz_target.h"
#include "gba/memory.h"
#include "gba/ptr.h"
#include "msg/msgwin.h"
#include "rom_table.h"
#include "rom_tables.h"
#include "rom_tables_cart.h"
#include "sroll/sroll_mode.h"
#include "sroll_data.h"
#include "synthetic_cart.h"

namespace fuzz_rom_tables {

constexpr u32 kLo = ROM_START + 0x00100000u, kHi = ROM_START + 0x00900000u;  // where the test cartridge puts them
RomTablesPlaced sTables;
std::vector<uint8_t> sCart;

void ReadThrough(RomTableId id) {
    for (int i = 0; i < 8; i++) {
        if (id == ROM_TABLE_CARD_DEFS) {
            const CardDef* def = GetCardDef(u16(i * 97 % CARD_DEF_COUNT));
            if (def->name) (void)*GBA_PTR(const volatile u8, def->name);
            if (def->tiles2) (void)GBA_PTR(const volatile u8, def->tiles2)[511];
        } else if (id == ROM_TABLE_CARD_MESSAGES) {
            const u8* text = GetCardMessageText(GetCardMessageDef(u16(i * 31 % CARD_MSG_COUNT)));
            if (text) (void)*reinterpret_cast<const volatile u8*>(text);
        } else if (id == ROM_TABLE_ENEMY_CARD_LISTS) {
            const u16 kind = u16(i * 7 % ENEMY_KIND_CARD_LISTS);
            if (const s32* ids = EnemyCardIdsOf(kind))
                if (!GetCardDef(u16(ids[gEnemyCardCounts[kind] - 1])))
                    FuzzFault("rom_tables", "an enemy card past the catalogue");
        } else if (id == ROM_TABLE_STAFF_ROLL_LINES) {
            if (const u32 line = StaffRollLineAddr(u32(i * 13 % STAFF_ROLL_LINE_COUNT)))
                (void)*GBA_PTR(const volatile u8, line);
        } else if (id == ROM_TABLE_ATTACKS) {
            BtlHitEffectFunc* const ours[] = {nullptr,           BgFxStartDorranHit,   BgFxStartKeldanHit,
                                              BgFxStartFriendHit, BgFxStartEnemyHit,   BgFxStartFireHit,
                                              BgFxStartBlizzardHit, BgFxStartThunderHit, BgFxStartFlashHit};
            BtlHitEffectFunc* effect = GetBattleAttackDef(s32(i * 11 % BATTLE_ATTACK_COUNT))->hitEffect;
            if (std::find(std::begin(ours), std::end(ours), effect) == std::end(ours))
                FuzzFault("rom_tables", "a hit effect that is none of our routines");
        } else if (const EventBackgroundDef* bg = GetEventBackground(u32(i * 17 % EVENT_COUNT))) {
            if (bg->maps) (void)*reinterpret_cast<const volatile u32*>(bg->maps.get());
            if (bg->mapObjects) (void)*reinterpret_cast<const volatile u8*>(bg->mapObjects.get());
        }
    }
}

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
    const u32 tables[ROM_TABLE_COUNT] = {sTables.cardDefs, sTables.cardMessages, sTables.eventBackgrounds,
                                         sTables.attacks, sTables.staffRollLines, sTables.enemyCardLists};
    const u32 table = tables[id];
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
    char why[128];
    if (found.addr && RomTableAccept(shape, found.addr, why, sizeof why)) {
        gRomTableAddr[id] = found.addr;
        ReadThrough(id);
        gRomTableAddr[id] = 0;
    }
    return 0;
}
