// The enemies' card lists as the cartridge holds them: one address per enemy
// kind, each leading to as many card ids as the kind's fixed count.
#include <iterator>

#include "card/card_def.h"
#include "card/enemy_card.h"
#include "gba/memory.h"
#include "rom_table.h"
#include "rom_tables.h"

namespace {

constexpr u32 kBossFirst = 32, kBossLast = 40, kBossRunsStart = 565, kBossRunsEnd = 655;
constexpr u32 kHumanoidRunStart = 595, kHumanoidRunEnd = 605;
constexpr u32 kEnemyCardsStart = CARD_PLAYER_INDEX_END, kEnemyCardsEnd = 655;

bool IsHumanoid(u32 kind) { return (kind >= 41 && kind <= 45) || (kind >= 48 && kind <= 52); }

// Every id of a kind's list lies where the kind's cards lie: the humanoid
// opponents' in one run, a monster boss's in ten consecutive ids, the others
// among the enemy cards.
bool ListRowOk(const RomView& rom, u32, u32 row, u32 kind) {
    const u32 count = gEnemyCardCounts[kind];
    if (!count) return true;
    const u32 list = rom.Word(row);
    if ((list & 3) || !rom.Holds(list, 4 * count)) return false;
    const u32 first = rom.Word(list);
    for (u32 i = 0; i < count; i++) {
        const u32 id = rom.Word(list + 4 * i);
        if (IsHumanoid(kind)) {
            if (id < kHumanoidRunStart || id >= kHumanoidRunEnd) return false;
        } else if (kind >= kBossFirst && kind <= kBossLast) {
            if (id != first + i || first < kBossRunsStart || first + count > kBossRunsEnd) return false;
        } else if (id < kEnemyCardsStart || id >= kEnemyCardsEnd) {
            return false;
        }
    }
    return true;
}

// Kinds 7 and 8 share one list.
bool ListWordsOk(const RomView& rom, u32 table) { return rom.Word(table + 4 * 7) == rom.Word(table + 4 * 8); }

// The nine bosses' runs are nine different ones.
bool ListTableOk(const RomView& rom, u32 table) {
    u32 runs = 0;  // bit r: the run starting at kBossRunsStart + 10 r
    for (u32 kind = kBossFirst; kind <= kBossLast; kind++) {
        const u32 first = rom.Word(rom.Word(table + 4 * kind));
        if ((first - kBossRunsStart) % 10) return false;
        runs |= 1u << ((first - kBossRunsStart) / 10);
    }
    return runs == (1u << (kBossLast - kBossFirst + 1)) - 1;
}

// The list addresses the game reads; kind 53 has none.
constexpr RomPointerField kPointers[] = {{0, 4, 1, 4, nullptr, 0}};
constexpr RomAnchor kAnchors[] = {
    ROM_ANCHOR_ROM_WORD(0),
    ROM_ANCHOR_ROM_WORD(4 * 32),
    ROM_ANCHOR_ROM_WORD(4 * 52),
};

}  // namespace

// clang-format off
const RomTableShape gEnemyCardListTableShape = {
    "enemy card lists", 4, ENEMY_KIND_CARD_LISTS, kAnchors, std::size(kAnchors), kPointers, std::size(kPointers),
    ListRowOk, ListTableOk, nullptr, nullptr, 0, ListWordsOk,
};
// clang-format on

const s32* EnemyCardIdsOf(u16 kind) {
    if (kind >= ENEMY_KIND_CARD_LISTS || !gEnemyCardCounts[kind]) return nullptr;
    if (const u32 found = RomTableAddr(ROM_TABLE_ENEMY_CARD_LISTS))
        return GBA_PTR(const s32, GBA_PTR(const u32, found)[kind]);
    return gEnemyCardIds[kind];
}
